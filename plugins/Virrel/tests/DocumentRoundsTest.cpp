// Saving, opening and emptying documents in the real program, once per kind of object a user can
// make: the start-up routine in this process with every plug-in of <build>/bin/plugins, on an X
// server of its own with openbox. For every class that a layer offers to its "Nuovo" button, and
// for the model objects (a wall of piles with an anchor, a stratigraphy, a groundwater, loads),
// a document holding one such object is saved, opened, emptied with "Nuovo", opened again, and
// the object is back each time; at the end the program quits. The palettes and lists of every
// layer look on all the while, so a view that kept a freed object would read it here (run under
// the sanitizer build to see such a read: scripts/test.sh --sanitize DocumentRounds).

#include "product/app/veskMain.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/ui/mKarvoMainUI.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace {

const char* const MainUI = "dEdivoru";

// The model objects the tools make, by class name; the anchor hangs under the wall.
const char* const ModelClasses[] = {"pPileSheetPilingGroup", "mStratigrafiaMonteGroup", "mGroundwaterGroup",
                                    "mCaricoUniformeGroup",  "mCaricoLineareGroup",     "mCoppiaConcentrataGroup"};

std::size_t countOf(const char* layerName, const std::string& className) {
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    iClassNameSet classes{className};
    iNodeList nodes;
    if (layer)
        layer->getObjectsList(layer->getObjects(), nodes, &classes);
    return nodes.size();
}

void rounds(const QString& folder) {
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    QStringList warnings;
    mKarvoMainUI::prompts().warning = [&](QWidget*, const QString& text) { warnings << text; };

    // Every class a layer offers to its "Nuovo" button (the catalogues and the calculations).
    struct Kind {
        std::string layer;
        std::string className;
    };
    std::vector<Kind> kinds;
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    for (iNodeLayer* layer : layers)
        for (const std::string& name : layer->getInstantiableClasses())
            kinds.push_back({layer->getModelId(), name});
    ASSERT_GE(kinds.size(), 10u); // nine catalogues and the calculations, at least
    for (const char* name : ModelClasses) {
        ASSERT_TRUE(Kestrum::findClass(name)) << name;
        kinds.push_back({"iGeometricsLayer", name});
    }
    kinds.push_back({"iGeometricsLayer", "pAnchorGroup"});

    int n = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.layer + " " + kind.className);
        ui->newAction()->trigger();
        QTest::qWait(50);
        iNodeLayer* layer = iLayersManager::getLayer(kind.layer);
        ASSERT_NE(layer, nullptr);
        osg::ref_ptr<iNodeGroup> object = dynamic_cast<iNodeGroup*>(Kestrum::newClass(kind.className));
        ASSERT_NE(object, nullptr);
        object->set_name("Oggetto " + kind.className);
        if (kind.className == "pAnchorGroup") {
            osg::ref_ptr<iNodeGroup> wall = dynamic_cast<iNodeGroup*>(Kestrum::newClass("pPileSheetPilingGroup"));
            ASSERT_NE(wall, nullptr);
            layer->addObject(wall.get(), true);
            layer->addChildObject(wall.get(), object.get(), true);
        } else {
            layer->addObject(object.get(), true);
        }
        layer->addObjectSelection(object.get());
        object = nullptr; // the document alone holds it from here
        QTest::qWait(50);

        const QString path = QDir(folder).filePath(QString("documento%1.vsk").arg(++n));
        mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
        mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
        ui->saveAsAction()->trigger();
        ASSERT_TRUE(QFileInfo::exists(path));
        for (int again = 0; again < 2; ++again) {
            ui->openAction()->trigger();
            QTest::qWait(50);
            EXPECT_EQ(countOf(kind.layer.c_str(), kind.className), 1u) << "opened " << again + 1;
            ui->newAction()->trigger();
            QTest::qWait(50);
            EXPECT_EQ(countOf(kind.layer.c_str(), kind.className), 0u) << "emptied " << again + 1;
        }
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(" | ").toStdString();
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

} // namespace

TEST(DocumentRounds, EveryKindOfObjectIsSavedOpenedAndEmptiedWhileThePalettesLookOn) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            rounds(home.path());
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
