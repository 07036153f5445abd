// The option panels of the stratigraphy tools under the real control bar and interactor manager
// (offscreen), driven by key and mouse events: widgets and tool properties in step, the state
// files, "Ok" following the tool, and the layer-object panel's action.

#include "plugins/Lorvin/LorvinTables.h"
#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratiWidget.h"
#include "plugins/Lorvin/mStratigraphyPanels.h"
#include "plugins/Lorvin/mStratigraphyTools.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include <QTemporaryDir>
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "plugins/Lorvin/mSelectorLayerWidget.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace lorvin_stratigraphy_panels_test {

using namespace ferrow_test;

namespace {

// Counts how often a property signal fires and ignores the value it carries. The has_slots base is
// what lets sigslot connect to it. T must match the value type of the signal.
template <class T> struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void slot(Kestrum*, T) { ++count; }
};

// findChildren searches the whole subtree, so labels inside nested widgets are found too. Tests
// ask whether a text is contained, which leaves order and extra labels free.
QStringList labelsOf(const QWidget* panel) {
    QStringList texts;
    for (const QLabel* label : panel->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Matches on the default action instead of the text, so a test clicks the very button that carries
// the action. Null when no button does, hence the ASSERT_NE at the callers.
QToolButton* buttonOf(const QWidget* panel, const QAction* action) {
    for (QToolButton* button : panel->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

// The pictures go below the directory named by VESK_BINARY_DIR. A failed save marks the test as
// failed but lets it run on, because this is an EXPECT.
void saveShot(QWidget* widget, const QString& name) {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().save(folder + "/" + name));
}

// Joins a fresh interactor manager to a fresh control bar over the document's layers. A test
// pushes a tool and then finds the panel registered for the tool's class in the bar.
class StratigraphyPanels : public Document {
protected:
    StratigraphyPanels() {
        // The initialiser of a static local runs once per process, while the fixture is built anew
        // for each test. The class pairs and aliases are therefore registered a single time.
        static const bool registered = [] {
            for (const lorvin::ClassPair& row : lorvin::controlBarPanels())
                iControlBarManager::registerInteractorItemClass(row.objectClass, row.otherClass);
            for (const lorvin::ClassText& row : lorvin::toolAliases())
                Kestrum::setClassAlias(row.className, iTranslate(row.text));
            return true;
        }();
        (void)registered;
        // The panels' state files live in the settings folder under HOME: each test has its own,
        // so that tests run side by side never read each other's files.
        previousHome = qgetenv("HOME");
        // Set before removeStateFiles() and before a tool is pushed, so that the state file paths
        // already lie in the temporary folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        removeStateFiles();
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        soils = Document::layer("mTerreniLayer");
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
        bar = std::make_unique<iControlBarManager>();
        // The bar learns of tools through these two signals, so they are connected before a test
        // can push one.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(900, 80);
    }
    ~StratigraphyPanels() override {
        // The bar and its panels go first, while the tools the panels are bound to still exist.
        // Tools that a test left running are popped after that, and only then is the manager
        // freed.
        bar.reset();
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        manager->freeLayerObjects();
        // No event loop runs after a test, so objects handed to deleteLater() would stay pending.
        // A null receiver flushes them for all objects while the layers manager still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Done before HOME is put back: afterwards the same paths would point into the user's own
        // settings folder.
        removeStateFiles();
        qputenv("HOME", previousHome);
    }

    static QString statePath(const QString& name) {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(name);
    }
    // A state file is named panel class, underscore, tool class, as in
    // mCreateGroundwaterIACBItem_mCreateGroundwaterIA. Here otherClass is the panel and
    // objectClass the tool.
    static void removeStateFiles() {
        for (const lorvin::ClassPair& row : lorvin::controlBarPanels())
            QFile::remove(statePath(QString(row.otherClass) + "_" + row.objectClass));
    }

    // Callers don't delete the returned tool; the pointer is for use while the tool is with the
    // manager. A test that must connect a spy or set records before the panel exists creates the
    // tool itself.
    template <class T> T* push(bool replace = false) {
        auto* tool = new T;
        EXPECT_TRUE(tools->pushInteractor(tool, replace));
        return tool;
    }
    // Null when the bar shows no panel or one of another class.
    template <class P> P* panel() const { return dynamic_cast<P*>(bar->getCurrentControlItem()); }
    // Key and mouse tests need an exposed window. The ASSERT leaves only this function, so on a
    // timeout the test itself goes on.
    void show() {
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }
    // Types a value into a spin box as the user does: select all, the text, Enter.
    static void type(QAbstractSpinBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Leaves a wall and an accepted stratigraphy in the layer, with no tool running.
    // closeCurrentInteractor() keeps the result, unlike cancelCurrentInteractor(), and loop() lets
    // the manager finish the ending before the next push.
    void wallAndStratigraphy() {
        layer->addObject(new tTestWall, true);
        push<mCreateStratMonteIA>();
        tools->closeCurrentInteractor();
        tools->loop();
    }

    // The folder and the state files in it are deleted when this member is destroyed.
    QTemporaryDir home;
    QByteArray previousHome;
    // Both layers belong to the document; the fixture merely points at them.
    iGeometricsLayer* layer = nullptr;
    iNodeLayer* soils = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
};

} // namespace

TEST_F(StratigraphyPanels, TheGroundwaterPanelAndItsToolFollowEachOther) {
    wallAndStratigraphy();
    // Created by hand so that the spy is connected before the push builds the panel. A value
    // written back by the panel while it is being built would be counted.
    auto* tool = new mCreateGroundwaterIA;
    Spy<double> spy;
    tool->quotaChanged.connect(&spy, &Spy<double>::slot);
    ASSERT_TRUE(tools->pushInteractor(tool, false));
    auto* item = panel<mCreateGroundwaterIACBItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(spy.count, 0); // building the panel changed nothing
    EXPECT_TRUE(labelsOf(item).contains("Quota [m]"));
    EXPECT_EQ(item->quotaSpinBox()->value(), 2.0);
    EXPECT_EQ(item->quotaSpinBox()->minimum(), 0.0);
    // "Ok" follows the tool: nothing to accept before the first event over a view.
    EXPECT_FALSE(item->acceptAction()->isEnabled());
    // Stands in for the first event over a view: it creates the water, which enables "Ok".
    tool->start();
    ASSERT_NE(tool->getCreated(), nullptr);
    EXPECT_TRUE(item->acceptAction()->isEnabled());

    show();
    type(item->quotaSpinBox(), "3.5");
    EXPECT_EQ(tool->get_quota(), 3.5);
    EXPECT_EQ(tool->getCreated()->get_quota(), 3.5);
    // Three characters and Enter give one change, so the half-typed "3" did not reach the tool as
    // a level of its own.
    EXPECT_EQ(spy.count, 1);
    tool->set_quota(4.0);
    EXPECT_EQ(item->quotaSpinBox()->value(), 4.0);
    EXPECT_EQ(spy.count, 2); // the spin box's echo was equal and dropped
    saveShot(item, "lorvin-groundwater-panel.png");
    tool->quotaChanged.disconnect(&spy);

    // "Ok" keeps the water and writes the level into the state file.
    osg::ref_ptr<mGroundwaterGroup> water = tool->getCreated();
    QToolButton* ok = buttonOf(item, item->acceptAction());
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    tools->loop();
    EXPECT_EQ(tools->getCount(), 0);
    // The lookup must give the same object the tool created, not a copy. The ref_ptr above keeps
    // it valid for the comparison after the tool has ended.
    EXPECT_EQ(layer->findObjectByUniqueId(water->getUniqueId()), water.get());
    EXPECT_EQ(water->get_quota(), 4.0);
    iSettings stored("mCreateGroundwaterIACBItem_mCreateGroundwaterIA", iSettings::iOpenRead);
    EXPECT_EQ(stored.read("quota").toDouble(), 4.0);
}

TEST_F(StratigraphyPanels, TheGroundwaterStateFileGivesTheToolItsLevel) {
    struct Case {
        const char* what;
        const char* key;
        double level;
    };
    // Both cases write 3.5 and differ in the key alone. The second shows that a file lacking
    // "quota" gives 0, not the 2.0 a tool has when there is no file.
    const Case cases[] = {{"quota 3.5", "quota", 3.5}, {"a file without the key reads 0", "other", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The block destroys the settings object before the push, so the panel reads a
            // finished file. The second case also relies on opening for writing to drop the first
            // case's "quota" key.
            iSettings file("mCreateGroundwaterIACBItem_mCreateGroundwaterIA", iSettings::iOpenWrite);
            file.write(c.key, 3.5);
        }
        auto* tool = push<mCreateGroundwaterIA>();
        EXPECT_EQ(tool->get_quota(), c.level);
        EXPECT_EQ(panel<mCreateGroundwaterIACBItem>()->quotaSpinBox()->value(), c.level);
        tools->cancelCurrentInteractor();
        tools->loop();
    }
}

TEST_F(StratigraphyPanels, TheLayerCountResizesTheToolsRecords) {
    layer->addObject(new tTestWall, true);
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    soils->addObject(soil.get(), true);
    auto* tool = new mCreateStratMonteIA;
    // The values are distinctive so that the copies made for added layers can be told from default
    // records.
    mLayerData only;
    only.quota = 4.0;
    only.angle = 12.0;
    only.terreno = soil.get();
    only.profile = {{0, 0}, {3, 1}, {9, 1}};
    // Set before the spy is connected and before the push: the panel must start from these
    // records, with a count of 1, and announce no change.
    tool->set_strat({only});
    Spy<mStratigraphy> spy;
    tool->stratChanged.connect(&spy, &Spy<mStratigraphy>::slot);
    ASSERT_TRUE(tools->pushInteractor(tool, false));
    auto* item = panel<mCreateStratMonteIACBItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(spy.count, 0);
    EXPECT_TRUE(labelsOf(item).contains("N. Strati"));
    EXPECT_EQ(item->valuesButton()->text(), "Valori strati");
    // Enabled without start(), because a wall is present. The test without a wall checks the
    // opposite.
    EXPECT_TRUE(item->acceptAction()->isEnabled());
    QSpinBox* spin = item->countSpinBox();
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(spin->minimum(), 1);

    show();
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    mStratigraphy records = tool->get_strat();
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each added layer copies the one before it and lies 2.0 further on: 4, 6, 8. Angle, soil
        // and profile stay the same.
        EXPECT_EQ(records[i].quota, 4.0 + 2.0 * double(i));
        EXPECT_EQ(records[i].angle, 12.0);
        EXPECT_EQ(records[i].terreno.get(), soil.get());
        EXPECT_EQ(records[i].profile, only.profile);
    }
    saveShot(item, "lorvin-uphill-panel.png");

    // Going down drops the last record and leaves the others alone: 4, 6, 8 becomes 4, 6.
    QTest::keyClick(spin, Qt::Key_Down);
    records = tool->get_strat();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].quota, 6.0);

    // Never below one layer.
    QTest::keyClick(spin, Qt::Key_Down);
    // The first Down went from 2 to 1; this one meets the minimum and must change neither the spin
    // box nor the records.
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(tool->get_strat().size(), 1u);
    tool->stratChanged.disconnect(&spy);
}

TEST_F(StratigraphyPanels, WithoutAWallTheUphillPanelCannotAccept) {
    push<mCreateStratMonteIA>();
    auto* item = panel<mCreateStratMonteIACBItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->acceptAction()->isEnabled());
    // Cancelling stays possible, so the user can leave a tool that has nothing to accept. The
    // fixture's destructor pops the tool left running here.
    EXPECT_TRUE(item->cancelAction()->isEnabled());
}

TEST_F(StratigraphyPanels, AddLayerCancelsTheRunningToolAndPushesTheAddLayersTool) {
    wallAndStratigraphy();
    auto* running = push<mCreateGroundwaterIA>();
    running->start();
    ASSERT_NE(running->getCreated(), nullptr);

    // Built directly instead of through the bar. As a local it is destroyed before the fixture
    // takes the manager down.
    mStratoGroupCBItem item;
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    QToolButton* button = buttonOf(&item, item.addStratoAction());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(item.addStratoAction()->text(), "Aggiungi strato");
    EXPECT_EQ(item.addStratoAction()->toolTip(), "Aggiungi strato");
    saveShot(&item, "lorvin-layer-object-panel.png");
    QTest::mouseClick(button, Qt::LeftButton);

    // One tool, not two: the groundwater tool was ended before the new one was pushed, without a
    // call to loop() from the test.
    ASSERT_EQ(tools->getCount(), 1);
    EXPECT_NE(dynamic_cast<mCreateStratoIA*>(tools->getCurrentInteractor()), nullptr);
    iClassNameSet classes{"mGroundwaterGroup"};
    iNodeList waters;
    layer->getObjectsList(layer->getObjects(), waters, &classes);
    // The unaccepted water created by start() must have left the layer with its tool.
    EXPECT_TRUE(waters.empty());
}

TEST_F(StratigraphyPanels, ValoriStratiOpensTheLayerTableWhoseEditsReachTheTool) {
    layer->addObject(new tTestWall, true);
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    soil->set_name("Argilla");
    soils->addObject(soil.get(), true);
    auto* tool = push<mCreateStratMonteIA>();
    auto* item = panel<mCreateStratMonteIACBItem>();
    ASSERT_NE(item, nullptr);
    mStratiWidget* table = item->layerTable();
    ASSERT_NE(table, nullptr);
    // The table holds the tool's records from the start, before the popup has been opened.
    EXPECT_EQ(table->getData(), tool->get_strat());
    show();
    EXPECT_FALSE(item->popup()->isVisible());
    QTest::mouseClick(item->valuesButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(item->popup()));
    EXPECT_TRUE(item->popup()->isAncestorOf(table));

    // The tool's records are shown in the table ...
    QTest::keyClick(item->countSpinBox(), Qt::Key_Up);
    ASSERT_EQ(table->getList()->count(), 2);
    // ... and a soil chosen there for both layers reaches the tool and its stratigraphy.
    table->getList()->selectAll();
    QComboBox* combo = table->getSoilSelector()->getComboBox();
    combo->setFocus();
    // The empty choice stands above the single soil, so Down ends on that soil.
    QTest::keyClick(combo, Qt::Key_Down);
    const mStratigraphy records = tool->get_strat();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].terreno.get(), soil.get());
    EXPECT_EQ(records[1].terreno.get(), soil.get());
    // The created stratigraphy is checked as well as the tool's records, on the second layer,
    // which was added through the spin box.
    EXPECT_EQ(tool->getCreated()->get_layersdataarray()[1].terreno.get(), soil.get());
    saveShot(item->popup(), "lorvin-uphill-panel-popup.png");
    // Writing the soil back must not change the number of rows.
    EXPECT_EQ(table->getList()->count(), 2) << tool->get_strat().size();
}

TEST_F(StratigraphyPanels, TheDownhillPanelFollowsItsToolAndKeepsItsSoilAsAnId) {
    layer->addObject(new tTestWall, true);
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    soil->set_name("Ghiaia");
    soils->addObject(soil.get(), true);
    auto* tool = new mCreateStratValleIA;
    Spy<double> quotaSpy, angleSpy;
    Spy<mTerrenoObserver> soilSpy;
    tool->quotaChanged.connect(&quotaSpy, &Spy<double>::slot);
    tool->angoloChanged.connect(&angleSpy, &Spy<double>::slot);
    tool->terrenoChanged.connect(&soilSpy, &Spy<mTerrenoObserver>::slot);
    ASSERT_TRUE(tools->pushInteractor(tool, false));
    auto* item = panel<mCreateStratValleIACBItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(quotaSpy.count + angleSpy.count + soilSpy.count, 0);
    for (const char* text : {"Quota [m]", "Inclinazione [gradi]", "Terreno"})
        EXPECT_TRUE(labelsOf(item).contains(text)) << text;
    EXPECT_EQ(item->quotaSpinBox()->value(), 0.5);
    // Nothing was chosen here: the tool starts with the one soil of the layer, and the panel shows
    // it.
    EXPECT_EQ(item->soilSelector()->getValue(), soil.get());
    EXPECT_FALSE(item->acceptAction()->isEnabled());
    tool->start();
    EXPECT_TRUE(item->acceptAction()->isEnabled());

    show();
    type(item->angleSpinBox(), "7.5");
    EXPECT_EQ(tool->getCreated()->get_angolo(), 7.5);
    saveShot(item, "lorvin-downhill-panel.png");
    // The empty choice of the selector clears the soil.
    QComboBox* combo = item->soilSelector()->getComboBox();
    combo->setFocus();
    // Up moves from the soil to the empty choice above it.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(tool->get_terreno().get(), nullptr);
    EXPECT_EQ(tool->getCreated()->get_terreno().get(), nullptr);
    tool->quotaChanged.disconnect(&quotaSpy);
    tool->angoloChanged.disconnect(&angleSpy);
    tool->terrenoChanged.disconnect(&soilSpy);

    // Saved with no soil: -1.
    tools->closeCurrentInteractor();
    tools->loop();
    {
        iSettings stored("mCreateStratValleIACBItem_mCreateStratValleIA", iSettings::iOpenRead);
        EXPECT_EQ(stored.read("terreno").toInt(), -1);
        EXPECT_EQ(stored.read("angolo").toDouble(), 7.5);
        EXPECT_EQ(stored.read("quota").toDouble(), 0.5);
    }
    // A stored id that names no soil of the layer leaves the tool's soil as it is.
    {
        iSettings file("mCreateStratValleIACBItem_mCreateStratValleIA", iSettings::iOpenWrite);
        // The offset gives an id that no soil in the layer has. This is the one key written, so
        // the 0.5 saved earlier is not there for the next tool to read.
        file.write("terreno", soil->getUniqueId() + 1000);
    }
    auto* next = push<mCreateStratValleIA>();
    EXPECT_EQ(next->get_terreno().get(), soil.get());
    EXPECT_EQ(next->get_quota(), 0.0); // missing keys read as 0
    tools->cancelCurrentInteractor();
    tools->loop();
}

TEST_F(StratigraphyPanels, TheAddLayersPanelEditsItsToolBothWays) {
    auto* tool = push<mCreateStratoIA>();
    ASSERT_EQ(bar->getCurrentControlItem(), nullptr); // bound to no tool class
    // Built by hand after the push, since its widgets act on the tool that is running.
    mCreateStratoIACBItem item;
    for (const char* text : {"N. di strati", "Strati attuali", "Angolo di inclinazione", "Aggiungi prima"})
        EXPECT_TRUE(labelsOf(&item).contains(text)) << text;
    EXPECT_EQ(item.countSpinBox()->value(), 1);
    EXPECT_EQ(item.countSpinBox()->minimum(), 1);
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    QTest::keyClick(item.countSpinBox(), Qt::Key_Up);
    EXPECT_EQ(tool->get_nstrati(), 2);
    QTest::mouseClick(item.beforeCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(tool->get_aggiungiprima());
    // The other direction: a value set on the tool must show in the panel.
    tool->set_angolo(15.0);
    EXPECT_EQ(item.angleSpinBox()->value(), 15.0);
    saveShot(&item, "lorvin-add-layers-panel.png");
}

} // namespace lorvin_stratigraphy_panels_test
