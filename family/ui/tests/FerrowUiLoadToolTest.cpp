// The load-creation tool and panel bases under the real control bar and interactor manager,
// over a small "mLoadConditionsLayer", driven by real key events; and the loads' property-grid
// callback.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/ui/mCreaCaricoIA.h"
#include "family/ui/mCreaCaricoIACBItem.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "family/ui/mPropertyEditorCaricoGroupCb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Runs the load tool and its panel under the real managers: a push starts the tool, the bar
// answers the manager's signal by showing the panel, and the condition travels both ways between
// combo box and tool. The id of the chosen condition goes to a state file when the tool ends and
// is read by the next one. The signals must be connected before the first push, and the parts are
// taken down with the bar first. The property-grid test needs none of this and asks the callback
// directly.
class LoadToolFixture : public testing::Test {
protected:
    LoadToolFixture() {
        // The registration is not tied to one fixture object, so a local static makes it happen
        // once for all tests.
        static const bool registered =
            iControlBarManager::registerInteractorItemClass("mCreaCaricoIA", "mCreaCaricoIACBItem");
        (void)registered;
        layers = std::make_unique<iLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        first = addCondition("Permanenti");
        second = addCondition("Variabili");
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
        bar = std::make_unique<iControlBarManager>();
        // Connected before any tool is pushed, otherwise the bar would miss its start and show no
        // panel.
        manager->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        manager->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
    }
    ~LoadToolFixture() override {
        // The bar goes first, so that it no longer reacts while the remaining tools are popped.
        bar.reset();
        while (manager->getCount() > 0) {
            // Persistence is switched off before the pop, so that the count falls and the loop
            // comes to an end.
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        layers->freeLayerObjects();
        layers.reset();
        // Widgets handed to deleteLater would wait for an event loop that does not run between
        // tests; this deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // All tests use the same file name, so a condition left in the file would be restored in
        // the next test.
        QFile::remove(iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(stateName));
    }

    mLoadConditionGroup* addCondition(const std::string& name) {
        // The local reference keeps the new object alive until the layer holds it. The returned
        // plain pointer is good only as long as the layer or the caller keeps the condition.
        osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
        condition->set_name(name);
        conditions->addObject(condition.get(), true);
        return condition.get();
    }
    mCreaCaricoIA* push() {
        // A pushed tool is left to the manager; tests that never push theirs hold it in a
        // unique_ptr instead.
        auto* tool = new mCreaCaricoIA;
        EXPECT_TRUE(manager->pushInteractor(tool, false));
        return tool;
    }
    mCreaCaricoIACBItem* panel() const {
        return dynamic_cast<mCreaCaricoIACBItem*>(bar->getCurrentControlItem());
    }
    // Ends the tool and gives the manager a turn of its loop, so that the state is on file when
    // the caller reads it.
    void endCurrent() {
        manager->getCurrentInteractor()->end();
        manager->loop();
    }
    static int storedCondition() {
        iSettings file(stateName, iSettings::iOpenRead);
        // The default -2 means that there is no entry, which keeps it apart from -1, the stored
        // value for no condition.
        return file.read("loadcondition", -2).toInt();
    }

    // Must match the name under which the panel keeps its state: panel class, underscore, tool
    // class.
    static inline const QString stateName = "mCreaCaricoIACBItem_mCreaCaricoIA";
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    iNodeLayer* conditions = nullptr;
    mLoadConditionGroup* first = nullptr;
    mLoadConditionGroup* second = nullptr;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<iControlBarManager> bar;
};

// Keeps every report in order, with null for no condition, so the length of the list shows whether
// one change was reported once or twice.
struct ConditionLog : sigslot::has_slots<> {
    void changed(Kestrum* sender, mLoadConditionObserver condition) {
        senders.push_back(sender);
        values.push_back(condition.get());
    }
    std::vector<Kestrum*> senders;
    std::vector<mLoadConditionGroup*> values;
};

// A volume offering one FEM element set.
class tFemVolume : public mGeometricVolumeGroup {
public:
    bool getFemElements(std::vector<mFemElement>& elements) override {
        elements = {{"Paratia", {{0, 0, 0}, {0, -10, 0}}}};
        return true;
    }

protected:
    // Protected as is usual for reference-counted objects: only the last reference may delete it,
    // and it cannot be made on the stack.
    ~tFemVolume() override = default;
};

} // namespace

TEST_F(LoadToolFixture, ANewToolObservesTheFirstConditionAndWithoutConditionsNone) {
    const std::unique_ptr<mCreaCaricoIA> tool(new mCreaCaricoIA);
    EXPECT_EQ(tool->get_condition().get(), first);

    conditions->removeObject(first, true);
    conditions->removeObject(second, true);
    const std::unique_ptr<mCreaCaricoIA> bare(new mCreaCaricoIA);
    EXPECT_EQ(bare->get_condition().get(), nullptr);
}

TEST_F(LoadToolFixture, ThePanelFollowsTheToolAndAPickInItsComboBoxSetsTheToolOnce) {
    mCreaCaricoIA* tool = push();
    mCreaCaricoIACBItem* item = panel();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->conditionLabel()->text(), "Condizione di carico");
    QComboBox* combo = item->conditionSelector()->getComboBox();
    ASSERT_EQ(combo->count(), 3); // none, then the two conditions in the layer's order
    EXPECT_EQ(item->conditionSelector()->getValue(), first);

    ConditionLog log;
    // Connected after the push, so whatever the tool sets while starting is not counted.
    tool->conditionChanged.connect(&log, &ConditionLog::changed);
    QWidget* window = item->window(); // the bar that holds the panel
    window->resize(520, window->sizeHint().height());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    combo->setFocus();
    // Entry 0 is none and entry 1 the first condition, so one step down from the current entry
    // reaches the second.
    QTest::keyClick(combo, Qt::Key_Down);
    // Exactly one report: if the panel's update after the pick set the tool again, there could be
    // two.
    ASSERT_EQ(log.values.size(), 1u);
    EXPECT_EQ(log.values[0], second);
    EXPECT_EQ(log.senders[0], tool);
    EXPECT_EQ(tool->get_condition().get(), second);

    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(item->grab().save(folder + "/ferrow_load_tool_panel.png"));

    // The other way: the tool's change is shown, and only the user's pick comes back.
    tool->set_condition(mLoadConditionObserver(first));
    EXPECT_EQ(item->conditionSelector()->getValue(), first);
    // The count rises from 1 to 2 and no further, so the combo box that follows the tool does not
    // send the change back.
    EXPECT_EQ(log.values.size(), 2u);
    tool->set_condition(mLoadConditionObserver());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(log.values.size(), 3u);
    // The log is a local that dies before the tool, which the fixture ends later.
    tool->conditionChanged.disconnect(&log);
}

TEST_F(LoadToolFixture, TheStateFileKeepsTheChosenConditionForTheNextRun) {
    mCreaCaricoIA* tool = push();
    ASSERT_NE(panel(), nullptr);
    tool->set_condition(mLoadConditionObserver(second));
    endCurrent();
    EXPECT_EQ(storedCondition(), second->getUniqueId());

    mCreaCaricoIA* next = push();
    ASSERT_NE(panel(), nullptr);
    // A new tool would otherwise take the first condition, so finding the second shows that the
    // file was read.
    EXPECT_EQ(next->get_condition().get(), second);
    EXPECT_EQ(panel()->conditionSelector()->getValue(), second);

    // None is kept as -1 and restored as none.
    next->set_condition(mLoadConditionObserver());
    endCurrent();
    EXPECT_EQ(storedCondition(), -1);
    // Restoring none differs from having no entry: the layer still holds two conditions, yet the
    // tool does not fall back to the first.
    EXPECT_EQ(push()->get_condition().get(), nullptr);
    endCurrent();
}

TEST_F(LoadToolFixture, AStoredConditionThatLeftTheLayerIsNotRestored) {
    {
        // The inner block closes the file before the tool is pushed and reads it.
        iSettings file(stateName, iSettings::iOpenWrite);
        file.write("loadcondition", second->getUniqueId());
    }
    // Since the object still exists, a search by id that looked beyond the layer would find it;
    // the tool must take the first condition of the layer instead.
    osg::ref_ptr<mLoadConditionGroup> kept = second; // alive, but no longer in the layer
    conditions->removeObject(second, true);
    mCreaCaricoIA* tool = push();
    EXPECT_EQ(tool->get_condition().get(), first);
    endCurrent();

    // A condition the layer lost after the tool was made is dropped when the tool starts.
    const std::unique_ptr<mCreaCaricoIA> stale(new mCreaCaricoIA);
    ASSERT_EQ(stale->get_condition().get(), first);
    // The second condition left earlier, so the layer is now empty and there is none to fall back
    // on.
    conditions->removeObject(first, true);
    stale->start();
    EXPECT_EQ(stale->get_condition().get(), nullptr);
}

TEST(LoadPropertyCallback, FemTargetIsHiddenForALoadWithoutTargetOrWithoutElements) {
    osg::ref_ptr<mCaricoLineareBaseGroup> load = new mCaricoLineareBaseGroup;
    osg::ref_ptr<mGeometricVolumeGroup> plain = new mGeometricVolumeGroup;
    osg::ref_ptr<tFemVolume> wall = new tFemVolume;
    const iClass* cls = load->getClass();
    const iProperty* femtarget = cls->getProperty("femtarget");
    const iProperty* target = cls->getProperty("target");
    ASSERT_NE(femtarget, nullptr);
    ASSERT_NE(target, nullptr);
    mPropertyEditorCaricoGroupCb callback;
    const std::vector<Kestrum*> targets = {load.get()};

    // State 1 hides the row and 0 shows it. The row needs both a target and a target that offers
    // elements.
    const struct {
        const char* what;
        mGeometricVolumeGroup* target;
        unsigned int state;
    } cases[] = {{"no target", nullptr, 1}, {"no elements", plain.get(), 1}, {"elements", wall.get(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load->set_target(mGeometricVolumeObserver(c.target));
        EXPECT_EQ(callback.getState(cls, femtarget, targets), c.state);
        // The target row itself stays visible in every case, or the user could not choose a target
        // that brings the other row back.
        EXPECT_EQ(callback.getState(cls, target, targets), 0u);
    }
    // One load without elements among several hides the row; no load at all hides nothing.
    osg::ref_ptr<mCaricoLineareBaseGroup> bare = new mCaricoLineareBaseGroup;
    // The last case left the first load aimed at the wall, so the answer comes from the load
    // without a target alone.
    EXPECT_EQ(callback.getState(cls, femtarget, {load.get(), bare.get()}), 1u);
    // A volume is no load, so it is passed over and the selection counts as having no loads.
    EXPECT_EQ(callback.getState(cls, femtarget, {plain.get()}), 0u);
    // The target gone: hidden again.
    wall = nullptr;
    EXPECT_EQ(callback.getState(cls, femtarget, targets), 1u);
}
