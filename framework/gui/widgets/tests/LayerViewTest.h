#pragma once
// The fixture of the layer view tests: a layers manager of its own with small layers of a few
// registered test objects, undo snapshots in a fresh temporary folder, and class icons drawn
// into that folder.

#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include "platform/nodwell/sigslot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <osg/ref_ptr>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (int i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}

// Document object classes of the tests (registered by LayerViewTestClasses.cpp).
#define LV_OBJECT_CLASS(Name, Parent)                                                                        \
    class Name : public Parent {                                                                             \
        KORRIN_CLASS(Name, Parent, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : Parent(source, copyop) {}                                                                      \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

LV_OBJECT_CLASS(lvWall, iNodeGroup)
LV_OBJECT_CLASS(lvAnchor, iNodeGroup)
LV_OBJECT_CLASS(lvTieback, lvAnchor) // a kind of anchor
LV_OBJECT_CLASS(lvWide, iNodeGroup)  // its icon is 800 by 200 pixels

// Counts the emissions of a model signal without arguments.
class EmissionCounter : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    void hit() { ++count; }
    int count = 0;
};

class LayerViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
        manager = makeManager();
        Kestrum::setClassAlias("lvWall", "Paratia");
        Kestrum::setClassAlias("lvAnchor", "Tirante");
        Kestrum::setClassAlias("lvTieback", "Tirante attivo");
        Kestrum::setClassAlias("lvWide", "Largo");
        iOverrideClassIcon("lvWall", icon("wall", QSize(32, 32), Qt::darkCyan));
        iOverrideClassIcon("lvAnchor", icon("anchor", QSize(32, 32), Qt::darkRed));
        iOverrideClassIcon("lvTieback", icon("tieback", QSize(32, 32), Qt::darkGreen));
        iOverrideClassIcon("lvWide", icon("wide", QSize(800, 200), Qt::darkBlue));
        walls = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
        ASSERT_NE(walls, nullptr);
    }
    void TearDown() override {
        widgets.clear();
        manager->freeLayerObjects();
        manager.reset();
        qunsetenv("TEMP");
    }

    // The process-wide layers manager of the test.
    virtual std::unique_ptr<iLayersManager> makeManager() { return std::make_unique<iLayersManager>(); }

    // A new object of `className` named `name` in `layer` (the name set after adding, so that an
    // empty name stays empty).
    osg::Node* add(iNodeLayer* layer, const char* className, const std::string& name) {
        osg::ref_ptr<iNodeGroup> object = dynamic_cast<iNodeGroup*>(Kestrum::newClass(className));
        EXPECT_NE(object, nullptr) << className;
        if (!object)
            return nullptr;
        layer->addObject(object.get(), false);
        object->set_name(name);
        return object.get();
    }

    // A picture file of one colour, for a class icon.
    QString icon(const QString& name, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = temp.filePath(name + ".png");
        image.save(path);
        return path;
    }

    // Keeps a widget until the end of the test (deleted before the layers).
    template <class W> W* keep(W* widget) {
        widgets.emplace_back(widget);
        return widget;
    }

    static void saveScreenshot(QWidget& widget, const QString& name) {
        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        widget.grab().save(folder + "/" + name + ".png");
    }

    QTemporaryDir temp;
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* walls = nullptr;
    std::vector<std::unique_ptr<QWidget>> widgets;
};
