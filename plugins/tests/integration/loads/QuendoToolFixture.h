#pragma once
// The document of the load-tool and panel tests: a geometrics layer with two test walls (with
// FEM element sets), the embankment profile (a layer by points with the profile (0,0), (5,1),
// (12,1)) and a straight soil layer; "mLoadConditionsLayer" with two conditions; the real
// interactor manager and, for the panels, the real control bar. The tools' aliases and panel
// bindings are those of the plug-in's tables. Selection goes through the layer's API.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"
#include "plugins/Quendo/QuendoTables.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "plugins/Quendo/mQuendoTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using ferrow_test::tTestWall;

// The test wall with two FEM element sets (registered by the test program, with tTestWall).
class tFemWall : public tTestWall {
    KORRIN_CLASS(tFemWall, tTestWall, 1)

public:
    tFemWall() = default;
    tFemWall(const tFemWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tTestWall(source, copyop) {}

    bool getFemElements(std::vector<mFemElement>& elements) override {
        elements = {{"Paratia", {{0, 0, 0}, {0, -10, 0}}}, {"Cordolo", {{-0.3f, 0, 0}, {0.3f, 0, 0}}}};
        return true;
    }

protected:
    ~tFemWall() override = default;
};

namespace quendo_test {

struct Counter : sigslot::has_slots<sigslot::multi_threaded_local> {
    int calls = 0;
    void count() { ++calls; }
    void onDouble(Kestrum*, double) { ++calls; }
    void onInt(Kestrum*, int) { ++calls; }
};

class ToolDocument : public testing::Test {
public:
    explicit ToolDocument(bool withBar = false) {
        EXPECT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("TEMP", QFile::encodeName(home.path()));
        static const bool registered = [] {
            for (const quendo::ToolBinding& binding : quendo::toolBindings()) {
                Kestrum::setClassAlias(binding.interactorClass, binding.alias);
                iControlBarManager::registerInteractorItemClass(binding.interactorClass, binding.panelClass);
            }
            return true;
        }();
        (void)registered;
        layers = std::make_unique<iLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        first = addCondition("Permanenti");
        second = addCondition("Variabili");
        wall = add<tFemWall>("Paratia");
        otherWall = add<tFemWall>("Paratia 2");
        profile = add<mStratoPerPuntiGroup>("Terrapieno");
        profile->set_profile({{0, 0}, {5, 1}, {12, 1}});
        straight = add<mStratoRettilineoGroup>("Strato");
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
        if (withBar) {
            bar = std::make_unique<iControlBarManager>();
            manager->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
            manager->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        }
    }
    ~ToolDocument() override {
        bar.reset();
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        layers->freeLayerObjects();
        layers.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("HOME", previousHome);
        qunsetenv("TEMP");
    }

    template <class T> T* add(const std::string& name) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        geometrics->addObject(object.get(), true);
        return object.get();
    }
    mLoadConditionGroup* addCondition(const std::string& name) {
        osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
        condition->set_name(name);
        conditions->addObject(condition.get(), true);
        return condition.get();
    }
    // Only these objects selected.
    void select(std::initializer_list<osg::Node*> objects) {
        geometrics->clearObjectSelection();
        for (osg::Node* object : objects)
            geometrics->addObjectSelection(object);
    }
    // A new tool of class T pushed and started, as a first event in the view starts it.
    template <class T> T* run() {
        auto* tool = new T;
        EXPECT_TRUE(manager->pushInteractor(tool, false));
        tool->start();
        return tool;
    }
    // "Ok": the manager closes the current tool, and its loop removes it.
    void accept() {
        manager->closeCurrentInteractor();
        manager->loop();
    }
    // The tool ends (the control bar saves the panel's state) and is removed.
    void finish() {
        manager->getCurrentInteractor()->end();
        manager->loop();
    }
    std::size_t undoSteps() const { return layers->getUndoRedoManager()->getUndoList().size(); }
    std::string lastUndoName() const {
        const auto& list = layers->getUndoRedoManager()->getUndoList();
        return list.empty() ? std::string() : list.front()->getName();
    }
    static QString stateFile(const char* panel, const char* tool) {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(QString(panel) + "_" + tool);
    }
    static void saveShot(QWidget* widget, const QString& name) {
        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        EXPECT_TRUE(widget->grab().save(folder + "/" + name));
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    iNodeLayer* conditions = nullptr;
    mLoadConditionGroup* first = nullptr;
    mLoadConditionGroup* second = nullptr;
    tFemWall* wall = nullptr;
    tFemWall* otherWall = nullptr;
    mStratoPerPuntiGroup* profile = nullptr;
    mStratoRettilineoGroup* straight = nullptr;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<iControlBarManager> bar;
};

} // namespace quendo_test
