#pragma once
// The fixture of the palette and repository-scanner tests: the layer view fixture with a second
// layer, a home folder of its own for the state files, two small project files written by the
// layers manager (objects in both layers) and one file that is no project file.
//   a.vsk:  Paratie "Paratia A1", "Paratia A2";  Tiranti "Tirante A"
//   b.vsk:  Paratie "Paratia B1";                Tiranti "Tirante B"
// The open document starts with both layers empty and no undo step.

#include "framework/gui/widgets/tests/LayerViewTest.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <set>

class LayerPaletteTest : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        anchors = iLayersManager::registerNodeLayerClass("iNodeLayer", "Tiranti");
        ASSERT_NE(anchors, nullptr);
        fileA = temp.filePath("a.vsk");
        fileB = temp.filePath("b.vsk");
        notProject = temp.filePath("note.vsk");
        add(walls, "lvWall", "Paratia A1");
        add(walls, "lvWall", "Paratia A2");
        add(anchors, "lvAnchor", "Tirante A");
        ASSERT_TRUE(manager->saveAs(fileA.toStdString()));
        manager->emptyAllLayers();
        add(walls, "lvWall", "Paratia B1");
        add(anchors, "lvAnchor", "Tirante B");
        ASSERT_TRUE(manager->saveAs(fileB.toStdString()));
        manager->emptyAllLayers();
        QFile note(notProject);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("Non e' un progetto.\n");
    }
    void TearDown() override {
        widgets.clear();
        if (answerer)
            delete answerer.data();
        LayerViewTest::TearDown();
        qputenv("HOME", previousHome);
    }

    // The attributes of the root of a state file, read with Qt's stream reader (not with the
    // settings class that wrote them); empty when the file is missing.
    static std::map<QString, QString> stateFile(const QString& name) {
        std::map<QString, QString> values;
        QFile file(iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(name));
        if (!file.open(QIODevice::ReadOnly))
            return values;
        QXmlStreamReader xml(&file);
        if (xml.readNextStartElement()) {
            EXPECT_EQ(xml.name().toString(), "property");
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                values[attribute.name().toString()] = attribute.value().toString();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return values;
    }

    static void storeState(const QString& key, const QString& value) {
        iSettings("iDBScannerOptions", iSettings::iOpenReadWrite).write(key, value);
    }

    // The names of the objects of a layer, sorted.
    static QStringList names(iBaseModel* layer) {
        iNodeList objects;
        layer->getObjectsList(layer->getObjects(), objects);
        QStringList out;
        for (const osg::ref_ptr<osg::Node>& node : objects)
            out << QString::fromStdString(dynamic_cast<iNodeGroup*>(node.get())->get_name());
        out.sort();
        return out;
    }

    // Answers the next file dialog with `files` (the name field filled as a user types several
    // names), polling for at most 60 s; a dialog that never comes is a failure, not a hang.
    void answerFileDialog(const QStringList& files) {
        auto* timer = new QTimer;
        answerer = timer;
        answered = false;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, files, clock] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) {
                    QStringList quoted;
                    for (const QString& file : files)
                        quoted << '"' + file + '"';
                    edit->setText(quoted.join(' '));
                }
                QMetaObject::invokeMethod(dialog, "accept");
                if (dialog->isVisible())
                    return; // again on the next tick
                answered = true;
            } else if (clock->elapsed() < 60000) {
                return;
            } else {
                ADD_FAILURE() << "no file dialog came";
            }
            timer->stop();
            timer->deleteLater();
        });
        timer->start(10);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    iNodeLayer* anchors = nullptr;
    QString fileA, fileB, notProject;
    QPointer<QTimer> answerer;
    bool answered = false;
};
