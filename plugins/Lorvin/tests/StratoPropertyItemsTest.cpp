// The property-grid items of the stratigraphy values and the callbacks that hide "quota", in a
// real property grid over the geometrics layer, with the item and callback bindings of the
// plug-in's own tables.

#include "plugins/Lorvin/LorvinTables.h"
#include "plugins/Lorvin/mProfiloWidget.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoPropertyItems.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iSpreadWidget.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace lorvin_strato_property_items_test {

// A holder of a downhill layer list: no class of the plug-in has a property of that type.
class tDownhillHolder : public iNodeGroup {
    KORRIN_CLASS(tDownhillHolder, iNodeGroup, 1)
    KESTRUM_PROPERTY(mLinearLayersVector, strati)

public:
    tDownhillHolder() {
        // Registered on first construction, not at load time, so a holder must exist before
        // staticClass()->getProperty("strati") can find the property. The downhill test adds its
        // two holders before it asks.
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "mLinearLayersVector", "strati", "Stratigrafia",
                                  &tDownhillHolder::get_strati, &tDownhillHolder::set_strati);
        });
    }
    tDownhillHolder(const tDownhillHolder& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~tDownhillHolder() override = default;
};

KORRIN_REGISTER(tDownhillHolder)

namespace {

// The lock of a model, which only the model's own loop sets otherwise.
class tLockable : public iGeometricsLayer {
public:
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
};

// Keeps begin and end signals in one list in the order they arrive, so a test can check the
// pairing and the number of writes with a single comparison.
struct WriteEvents : iSlot {
    void begin(iProperty* p) { events.push_back("begin " + p->getName()); }
    void end(iProperty* p) { events.push_back("end " + p->getName()); }
    std::vector<std::string> events;
};

// Builds a layer with just its quota and soil set; the remaining fields keep their defaults, and
// the soil may stay null.
mLayerData record(double quota, mTerrenoGroup* soil = nullptr) {
    mLayerData record;
    record.quota = quota;
    record.terreno = soil;
    return record;
}

// Runs the property editor against the document's geometrics layer. Tests add objects, call select
// to make them the editor's targets, and then fetch the editing widget by property key. What the
// user would do is played with real mouse and key events, and the writes member records the
// resulting begin and end signals.
class PropertyItems : public ferrow_test::Document {
protected:
    PropertyItems() {
        // The bindings are made through static functions of the editor, while gtest constructs a
        // new fixture for each test; the function-local static makes them once per process.
        static const bool bound = [] {
            for (const lorvin::ClassPair& row : lorvin::propertyItems())
                iPropertyEditor::registerPropertyItemClass(row.objectClass, row.otherClass, "");
            iPropertyEditor::registerPropertyEditorCallback("mStratoPerPuntiGroup", "mPropEditorStratoPerPuntiGCb");
            std::set<std::string> layers;
            // The class names are collected at run time, so a new class under mStratoBaseGroup
            // gets the callback without a change here.
            Kestrum::getChildrenClassesList("mStratoBaseGroup", layers, true);
            for (const std::string& layerClass : layers)
                iPropertyEditor::registerPropertyEditorCallback(layerClass.c_str(), "mPropEditorStratoBaseGCb");
            return true;
        }();
        (void)bound;
        previousHome = qgetenv("HOME");
        // Set before the editor is made, so that whatever it looks up under HOME falls into the
        // temporary folder of the fixture.
        qputenv("HOME", QFile::encodeName(home.path()));
        editor = new iPropertyEditor;
        editor->signalBeginObjectsPropertyChanged.connect(&writes, &WriteEvents::begin);
        editor->signalEndObjectsPropertyChanged.connect(&writes, &WriteEvents::end);
        editor->setViewModel(dynamic_cast<iBaseModel*>(geometrics));
        editor->resize(480, 900);
        editor->show();
        // The spin boxes need keyboard focus, which Qt gives to a widget only while its window is
        // the active one.
        QApplication::setActiveWindow(editor);
    }
    ~PropertyItems() override {
        // The editor goes first, while the document and the connected writes member still exist.
        // Sending the deferred deletes right after it frees widgets that were passed to
        // deleteLater before the base class takes the document down. HOME is put back last, once
        // nothing of the editor is left to read it.
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("HOME", previousHome);
    }

    // Replaces the selection as one step: the changes are made silently and a single signal
    // follows, so the editor does not pass through the empty or half-filled selections in between.
    void select(const std::vector<iNodeGroup*>& objects) {
        {
            // The guard lives in its own block because the emit below has to come after its end;
            // within its scope that signal would be blocked too.
            sigslot::block_guard quiet(geometrics->sigObjectsSelectionChanged);
            geometrics->clearObjectSelection();
            for (iNodeGroup* object : objects)
                geometrics->addObjectSelection(object);
        }
        geometrics->sigObjectsSelectionChanged.emit();
        // The editor may take up the selection later than the signal, so this waits up to 5
        // seconds for the target count to match. A failed ASSERT leaves just this helper, which is
        // one reason why the tests check their row for null afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->getTargets().size() == objects.size(); }, 5000));
        QCoreApplication::processEvents();
    }
    // The key has the form "Class::property", with the class that declares the property: quota of
    // a straight layer is found under mStratoBaseGroup. The result is null both for a missing row
    // and for a row whose widget is of another type.
    template <class Item> Item* row(const char* key) const {
        return dynamic_cast<Item*>(editor->findWidgetByProperty(key));
    }
    // The editor's lookup by key gives the widget alone, so the grid entry with its label and
    // conflict count is found by comparing widget pointers. The entry stays owned by the editor;
    // fetch it again after each select.
    const iPropertyEditor::iPropertyGridItem* gridRow(const char* key) const {
        QWidget* widget = editor->findWidgetByProperty(key);
        for (const auto& category : editor->getCategories())
            for (const auto& item : category->items)
                if (item->widget == widget)
                    return item.get();
        return nullptr;
    }
    // Whether the grid shows the row of a property (its widget marked visible).
    bool rowShown(const char* key) const {
        // Reads the mark on the widget instead of isVisible, which would also depend on the
        // parents. A widget without the mark counts as hidden, because an invalid QVariant
        // converts to false.
        QWidget* widget = editor->findWidgetByProperty(key);
        return widget && widget->property("_iPropVisible").toBool();
    }
    struct Cell {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    };
    Cell cellOf(QWidget* widget) const {
        Cell cell;
        // indexOf gives -1 for a widget outside the layout. The cell then keeps row and column -1
        // and spans of 0, values no placed widget has.
        const int index = editor->getGridLayout()->indexOf(widget);
        if (index >= 0)
            editor->getGridLayout()->getItemPosition(index, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
        return cell;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    iPropertyEditor* editor = nullptr;
    WriteEvents writes;
};

constexpr const char* LayersKey = "mStratigrafiaMonteGroup::layersdataarray";
constexpr const char* ProfileKey = "mStratoPerPuntiGroup::profile";

// The click goes to the viewport, since that is where an item view receives mouse events and what
// visualItemRect measures in. The row must exist in the list.
void selectEntry(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// Selecting the old text first makes the typed text replace it instead of being added to it;
// Return then ends the edit.
void typeInSpin(iDoubleSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), text);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Return);
}

} // namespace

TEST_F(PropertyItems, WithoutTargetsTheHeldValueStaysAndNothingDiffers) {
    auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "monte");
    strat->set_layersdataarray({record(0), record(3)});
    const iProperty* property = mStratigrafiaMonteGroup::staticClass()->getProperty("layersdataarray", true);
    ASSERT_NE(property, nullptr);

    mPropEditItemLayersDataArray item;
    std::vector<Kestrum*> targets{strat};
    item.setBlocked(true);
    static_cast<iPropertyEditorItem&>(item).setProperty(property, &targets);
    item.setBlocked(false);
    ASSERT_EQ(item.getHeldValue().size(), 2u);
    EXPECT_EQ(item.getData().size(), 2u);

    std::vector<Kestrum*> none;
    // With an empty target list there is no object to read from. The forced update must leave the
    // two layers read before in place, and a comparison must report no difference instead of
    // reaching for a target at index 0.
    item.setTargets(&none);
    item.forceUpdateFromProperty();
    EXPECT_EQ(item.getHeldValue().size(), 2u);
    EXPECT_FALSE(item.compareProperty(strat, 0));
    // The item was handed the addresses of both vectors and is declared before them, so it is
    // destroyed after them. It has to be unbound while they still exist.
    item.unbind();
}

TEST_F(PropertyItems, ValuesCompareFieldByField) {
    osg::ref_ptr<mTerrenoGroup> sand = new mTerrenoGroup, clay = new mTerrenoGroup;
    auto* a = add<mStratigrafiaMonteGroup>(geometrics, "a");
    auto* b = add<mStratigrafiaMonteGroup>(geometrics, "b");
    // Both lists have the quotas 0 and 3 and the same first soil; sand against clay in the second
    // layer is the sole difference, so a comparison of sizes or quotas alone would miss it.
    a->set_layersdataarray({record(0, sand.get()), record(3, sand.get())});
    b->set_layersdataarray({record(0, sand.get()), record(3, clay.get())});
    select({a, b});
    auto* layers = row<mPropEditItemLayersDataArray>(LayersKey);
    ASSERT_NE(layers, nullptr);
    const std::vector<Kestrum*>& targets = editor->getTargets();
    // Index 1 is the last of the two targets, the one whose value the table shows. The first
    // target must differ from it, and the last must not differ from itself.
    EXPECT_TRUE(layers->compareProperty(targets[0], 1)) << "only the soil of layer 2 differs";
    EXPECT_FALSE(layers->compareProperty(targets[1], 1));
    ASSERT_NE(gridRow(LayersKey), nullptr);
    EXPECT_GT(gridRow(LayersKey)->conflictCount, 0);

    auto* p = add<mStratoPerPuntiGroup>(geometrics, "p");
    auto* q = add<mStratoPerPuntiGroup>(geometrics, "q");
    p->set_profile({{0, 0}, {4, 1}, {9, 1}});
    q->set_profile({{0, 0}, {4, 1}, {9, 1}});
    select({p, q});
    auto* profile = row<mPropertyEditorProfiloItem>(ProfileKey);
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->compareProperty(editor->getTargets()[0], 1));
    // One y value moves from 1 to 1.5 without a new selection in between, so the comparison has to
    // see the value as it is now.
    q->set_profile({{0, 0}, {4, 1}, {9, 1.5}});
    EXPECT_TRUE(profile->compareProperty(editor->getTargets()[0], 1));
}

// An edit replaces the complete list in each target, not just the field that was touched. If b is
// the last target, typing 3 into the second layer turns b from 0, 2, 6 into 0, 3, 6, and a from 0,
// 1, 5 into 0, 3, 6 as well.
TEST_F(PropertyItems, AnEditWritesTheEditedListToEverySelectedStratigraphy) {
    auto* a = add<mStratigrafiaMonteGroup>(geometrics, "a");
    auto* b = add<mStratigrafiaMonteGroup>(geometrics, "b");
    a->set_layersdataarray({record(0), record(1), record(5)});
    b->set_layersdataarray({record(0), record(2), record(6)});
    select({a, b});
    auto* layers = row<mPropEditItemLayersDataArray>(LayersKey);
    ASSERT_NE(layers, nullptr);
    auto* last = dynamic_cast<mStratigrafiaMonteGroup*>(editor->getTargets().back());
    // Copied before the edit, because the write below changes the list they come from. Taking them
    // from the last target also keeps the test independent of the order in which the editor holds
    // a and b.
    const std::vector<double> lastQuotas = {last->get_layersdataarray()[0].quota,
                                            last->get_layersdataarray()[1].quota,
                                            last->get_layersdataarray()[2].quota};
    EXPECT_EQ(layers->getData(), last->get_layersdataarray()) << "the table shows the last target";

    writes.events.clear();
    selectEntry(layers->getList(), 1);
    EXPECT_TRUE(writes.events.empty()) << "loading the panel writes nothing";
    typeInSpin(layers->getQuotaSpin(), "3");
    for (auto* strat : {a, b}) {
        SCOPED_TRACE(strat->get_name());
        const mStratigraphy& stored = strat->get_layersdataarray();
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[0].quota, lastQuotas[0]);
        EXPECT_EQ(stored[1].quota, 3.0);
        EXPECT_EQ(stored[2].quota, lastQuotas[2]);
    }
    // Two objects were written, yet there is one begin and one end: the pair encloses the whole
    // edit, not each target.
    EXPECT_EQ(writes.events, (std::vector<std::string>{"begin layersdataarray", "end layersdataarray"}));

    // Insert writes the longer list; the grid's refresh then shows its entries.
    QTest::mouseClick(layers->getInsertButton(), Qt::LeftButton);
    EXPECT_EQ(a->get_layersdataarray().size(), 4u);
    EXPECT_EQ(b->get_layersdataarray().size(), 4u);
    EXPECT_EQ(layers->getList()->count(), 3) << "not redisplayed by its own write";
    geometrics->loop(); // the layer's tick, which refreshes the grid
    // Looked up again because the refresh may have put another widget in the row; the earlier
    // pointer is not used past this point.
    auto* shown = row<mPropEditItemLayersDataArray>(LayersKey);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getList()->count(), 4);
}

TEST_F(PropertyItems, WhileTheModelIsLockedAnEditChangesNothing) {
    auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "monte");
    strat->set_layersdataarray({record(0), record(2), record(6)});
    select({strat});
    auto* layers = row<mPropEditItemLayersDataArray>(LayersKey);
    ASSERT_NE(layers, nullptr);
    // The entry is chosen before the lock is set, so that typing the quota is the one action that
    // meets a locked model.
    selectEntry(layers->getList(), 1);
    writes.events.clear();

    static_cast<tLockable*>(dynamic_cast<iGeometricsLayer*>(geometrics))->setLocked(true);
    typeInSpin(layers->getQuotaSpin(), "4");
    static_cast<tLockable*>(dynamic_cast<iGeometricsLayer*>(geometrics))->setLocked(false);

    // The refused edit must leave no trace: the stored quota stays 2, no begin or end is sent, and
    // the typed 4 gives way to 2 in the spin box too.
    EXPECT_EQ(strat->get_layersdataarray()[1].quota, 2.0);
    EXPECT_TRUE(writes.events.empty());
    EXPECT_EQ(layers->getData(), strat->get_layersdataarray()) << "the table shows the stored value again";
    EXPECT_EQ(layers->getQuotaSpin()->value(), 2.0);
}

TEST_F(PropertyItems, TheProfileButtonWritesEachEditOfItsTable) {
    auto* p = add<mStratoPerPuntiGroup>(geometrics, "p");
    p->set_profile({{0, 0}, {4, 1}, {9, 1}});
    select({p});
    auto* profile = row<mPropertyEditorProfiloItem>(ProfileKey);
    ASSERT_NE(profile, nullptr);
    QTest::mouseClick(profile->getButton(), Qt::LeftButton);
    ASSERT_TRUE(profile->getPopup()->isVisible());
    iSpreadWidget* spread = profile->getEditor()->getSpread();
    // Three points give two rows, as the first point has none. Row 1, column 1 is therefore the y
    // of the third point, and the edit below turns (9, 1) into (9, 2.5).
    ASSERT_EQ(spread->rowCount(), 2);
    writes.events.clear();
    // Changing the cell text is enough to store the profile; the popup is still open when the new
    // value is checked.
    spread->item(1, 1)->setText("2.5");
    EXPECT_EQ(p->get_profile(), (mPointsArray{{0, 0}, {4, 1}, {9, 2.5}}));
    EXPECT_EQ(writes.events, (std::vector<std::string>{"begin profile", "end profile"}));
    profile->getPopup()->closeWidget();
}

// The quota row exists in all three cases and is merely marked hidden, so the test first requires
// the widget and then looks at its mark.
TEST_F(PropertyItems, QuotaIsShownForOneSoilLayerOnly) {
    auto* one = add<mStratoRettilineoGroup>(geometrics, "uno");
    auto* two = add<mStratoRettilineoGroup>(geometrics, "due");
    auto* points = add<mStratoPerPuntiGroup>(geometrics, "punti");
    const struct {
        const char* what;
        std::vector<iNodeGroup*> selected;
        const char* key;
        bool shown;
    } cases[] = {
        {"one straight layer", {one}, "mStratoBaseGroup::quota", true},
        {"two straight layers", {one, two}, "mStratoBaseGroup::quota", false},
        {"a point layer", {points}, "mStratoBaseGroup::quota", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        ASSERT_NE(editor->findWidgetByProperty(c.key), nullptr);
        EXPECT_EQ(rowShown(c.key), c.shown);
    }
    // The callbacks' own answers.
    const iProperty* quota = mStratoBaseGroup::staticClass()->getProperty("quota", true);
    const iProperty* name = mStratoBaseGroup::staticClass()->getProperty("name", true);
    std::vector<Kestrum*> single{one}, pair{one, two};
    // The state 0 leaves a row shown and 1 hides it, matching the grid cases above. The base
    // callback goes by the number of targets: one gives 0, two give 1. The name property serves as
    // a control that must stay at 0 even for two targets.
    EXPECT_EQ(mPropEditorStratoBaseGCb().getState(nullptr, quota, single), 0u);
    EXPECT_EQ(mPropEditorStratoBaseGCb().getState(nullptr, quota, pair), 1u);
    EXPECT_EQ(mPropEditorStratoBaseGCb().getState(nullptr, name, pair), 0u);
    // The target here is a straight layer and still the answer is 1: this callback decides by the
    // property, not by the class or number of the targets.
    EXPECT_EQ(mPropEditorStratoPerPuntiGCb().getState(nullptr, quota, single), 1u);
    EXPECT_EQ(mPropEditorStratoPerPuntiGCb().getState(nullptr, name, single), 0u);
}

TEST_F(PropertyItems, LayerTablesSitBelowTheirLabelAndTheProfileButtonBesideIt) {
    auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "monte");
    strat->set_layersdataarray({record(0), record(2), record(6)});
    select({strat});
    const auto* layers = gridRow(LayersKey);
    ASSERT_NE(layers, nullptr);
    ASSERT_NE(layers->label, nullptr);
    // The table is wide, so it takes the row under its label and spans both columns; the profile
    // button further down fits beside its label in column 1.
    const Cell label = cellOf(layers->label), table = cellOf(layers->widget);
    EXPECT_EQ(label.column, 0);
    EXPECT_EQ(table.row, label.row + 1);
    EXPECT_EQ(table.column, 0);
    EXPECT_EQ(table.columnSpan, 2);

    // The table with three layers and entry 1 selected.
    auto* item = row<mPropEditItemLayersDataArray>(LayersKey);
    selectEntry(item->getList(), 1);
    QTest::qWait(50); // the grid lays the new rows out
    QDir().mkpath("screenshots");
    // The path is relative to the working directory. No expectation depends on the picture, so a
    // failed save does not fail the test.
    item->grab().save("screenshots/lorvin-uphill-layer-table.png");

    auto* p = add<mStratoPerPuntiGroup>(geometrics, "p");
    select({p});
    const auto* profile = gridRow(ProfileKey);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->label, nullptr);
    const Cell profileLabel = cellOf(profile->label), button = cellOf(profile->widget);
    EXPECT_EQ(button.row, profileLabel.row);
    EXPECT_EQ(profileLabel.column, 0);
    EXPECT_EQ(button.column, 1);
}

TEST_F(PropertyItems, TheDownhillItemComparesAndWritesWholeLists) {
    osg::ref_ptr<mTerrenoGroup> sand = new mTerrenoGroup, clay = new mTerrenoGroup;
    auto* a = add<tDownhillHolder>(geometrics, "a");
    auto* b = add<tDownhillHolder>(geometrics, "b");
    mLinearLayersVector first(2), second(2);
    // Equal quotas and different soils in the second layer, so that the comparison below has
    // nothing but the soil to find.
    first[1].quota = second[1].quota = 3.0;
    first[1].terreno = sand.get();
    second[1].terreno = clay.get();
    a->set_strati(first);
    b->set_strati(second);
    const iProperty* property = tDownhillHolder::staticClass()->getProperty("strati", true);
    ASSERT_NE(property, nullptr);

    mPropEditItemLinearLayersDataArray item;
    EXPECT_EQ(item.getWidgetDirection(), iPropertyEditorItem::iVertical);
    std::vector<Kestrum*> targets{a, b};
    item.setBlocked(true);
    static_cast<iPropertyEditorItem&>(item).setProperty(property, &targets);
    item.setBlocked(false);
    EXPECT_EQ(item.getData(), second) << "the table shows the last target";
    EXPECT_TRUE(item.compareProperty(a, 1)) << "only a soil differs";
    EXPECT_FALSE(item.compareProperty(b, 1));

    // An edit of the table goes to both holders: the angle of the current layer.
    item.show();
    // This item is its own window, outside the editor's grid, and has to be on screen before its
    // list entries have positions that can be clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    QListWidget* list = item.getList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    typeInSpin(item.getAngleSpin(), "7");
    for (auto* holder : {a, b}) {
        SCOPED_TRACE(holder->get_name());
        ASSERT_EQ(holder->get_strati().size(), 2u);
        EXPECT_EQ(holder->get_strati()[1].angle, 7.0);
        // Only the angle was typed, but a now has clay where it had sand: the soil came along with
        // the complete list of the last target, b.
        EXPECT_EQ(holder->get_strati()[1].terreno.get(), clay.get());
    }
    item.unbind();
}

} // namespace lorvin_strato_property_items_test
