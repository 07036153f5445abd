// The family's combination-set item as a row of a real property grid over test scenarios, with
// the undo-storing layers manager, driven by real events.

#include "family/ui/tests/FerrowUiCombinationFixtures.h"

#include "family/ui/combinations/mCombinazioniCells.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorLineEdit.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The scenarios' layer, whose lock the test sets.
class tCombinazioniScenariosLayer : public iNodeLayer {
    KORRIN_CLASS(tCombinazioniScenariosLayer, iNodeLayer, 1)

public:
    tCombinazioniScenariosLayer() = default;
    tCombinazioniScenariosLayer(const tCombinazioniScenariosLayer& source,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeLayer(source, copyop) {}
    // The lock is a begin/end pair, so a call with true is followed by one with false, as the
    // locked-model test does around a single edit.
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }

protected:
    ~tCombinazioniScenariosLayer() override = default;
};
// SetUp has the layer created from its class-name string, which needs this registration; without
// it the cast there would give null.
KORRIN_REGISTER(tCombinazioniScenariosLayer)

namespace {

// Counts the editor's begin/end notifications and the writes of the property between them.
struct ChangeRecorder : sigslot::has_slots<sigslot::multi_threaded_local> {
    // One log shared by the three slots, so a test checks the order across different signals and
    // not just how often each fired.
    std::vector<std::string> events;
    void onBegin(iProperty*) { events.push_back("begin"); }
    void onEnd(iProperty*) { events.push_back("end"); }
    void onWrite(Kestrum*, mCombinazioniCarico) { events.push_back("write"); }
};

// SetUp builds a document of three layers and two scenarios holding equal sets (K1 to K5 and the
// condition "Neve"), and an editor showing the EC scenario. A test then goes through open(),
// changes to the table and close(); the stored sets change at close(), not while the table is
// edited.
class FamilyCombinationItem : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        // HOME points into the temporary directory before the manager exists and until TearDown,
        // so what is written under the home directory during a test goes away with temp.
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(temp.path()));
        // Bound when the library was loaded.
        ASSERT_EQ(iPropertyEditor::getPropertyItemsMap().value("mCombinazioniCarico").value(0),
                  "mPropertyEditorItemSetCombinazioni");
        // Created before the layers, because the static registerNodeLayerClass() calls below are
        // given no manager to work on.
        manager = std::make_unique<SarnetLayersManager>();
        scenarios = dynamic_cast<tCombinazioniScenariosLayer*>(
            iLayersManager::registerNodeLayerClass("tCombinazioniScenariosLayer", "iGeometricsLayer"));
        conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        spectra = iLayersManager::registerNodeLayerClass("iNodeLayer", "mSpettriLayer");
        ASSERT_TRUE(scenarios && conditions && spectra);
        for (const char* name : {"Neve", "Vento", "Folla"})
            loads.push_back(add<mLoadConditionGroup>(conditions, name));
        add<mSpettroBaseGroup>(spectra, "SLV");
        add<mSpettroBaseGroup>(spectra, "SLD");
        ec = add<mScenarioECGroup>(scenarios, "EC");
        plain = add<tCombinazioniScenarioGroup>(scenarios, "Base");
        // The list needs one element type, hence the cast of ec to the base class.
        for (tCombinazioniScenarioGroup* s : {static_cast<tCombinazioniScenarioGroup*>(ec), plain}) {
            mCombinazioniCarico set;
            // Inserting at index i appends, since i is the size so far: i = 0 gives "K1" and i = 4
            // gives "K5".
            for (int i = 0; i < 5; ++i) {
                set.insertCombinazione(i);
                set.getSetCombinazioni()[std::size_t(i)].description = "K" + std::to_string(i + 1);
            }
            // Gives each set one condition row under the 30 fixed ones, which is why the tests
            // start from 31 rows, with "Neve" in row 30.
            set.addCondizione(loads[0]);
            s->set_combinazioni(set);
        }
        editor = new iPropertyEditor;
        // These two connections bracket an edit for the manager, which turns it into an undo step;
        // undoSteps() counts on them.
        editor->signalBeginObjectsPropertyChanged.connect(
            manager.get(), &SarnetLayersManager::slotBeginObjectsPropertyChanged);
        editor->signalEndObjectsPropertyChanged.connect(manager.get(),
                                                        &SarnetLayersManager::slotEndObjectsPropertyChanged);
        editor->setViewModel(scenarios);
        editor->resize(420, 600);
        editor->show();
        QApplication::setActiveWindow(editor);
        select({ec});
    }
    void TearDown() override {
        // The editor goes first, while the layers and the manager it is connected to still exist.
        // Deferred deletions are then flushed by hand, since no event loop runs here to do it
        // before the manager is destroyed.
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.reset();
        qputenv("HOME", previousHome);
    }
    void select(std::initializer_list<tCombinazioniScenarioGroup*> objects) {
        {
            // Keeps the clearing and each addition silent. The guard must end with this block, or
            // the one emit below, which shows the editor the finished selection, would be blocked
            // too.
            sigslot::block_guard quiet(scenarios->sigObjectsSelectionChanged);
            scenarios->clearObjectSelection();
            for (auto* s : objects)
                scenarios->addObjectSelection(s);
        }
        scenarios->sigObjectsSelectionChanged.emit();
        // Looked up again after each selection, as the grid may have made new rows. The key names
        // the base class for an EC scenario as well, because the property is registered there.
        item = dynamic_cast<mPropertyEditorItemSetCombinazioni*>(
            editor->findWidgetByProperty("tCombinazioniScenarioGroup::combinazioni"));
        ASSERT_NE(item, nullptr);
    }
    // The local reference ends on return, so the raw pointer lives only as long as the layer holds
    // the object. Pointers kept from here must not be used after an undo, which replaces the
    // objects.
    template <class T> T* add(iNodeLayer* layer, const std::string& name) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        layer->addObject(object.get(), true);
        return object.get();
    }
    std::size_t undoSteps() const { return manager->getUndoRedoManager()->getUndoList().size(); }
    void open() {
        QTest::mouseClick(item, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->getMainPopup()->isVisible(); }, 10000));
    }
    // Closing is what writes the table's set to the selected scenarios, so checks on stored values
    // come after this call.
    void close() {
        item->getMainPopup()->closeWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item->getMainPopup()->isVisible(); }, 10000));
    }
    // Needs the main pop-up open, since the button is clicked inside it.
    void openConditions() {
        QTest::mouseClick(item->getCondButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->getConditionsPopup()->isVisible(); }, 10000));
    }
    mSetCombinazioniWidget* table() const { return item->getTable(); }
    QStringList headers() const {
        QStringList out;
        for (int c = 0; c < table()->columnCount(); ++c)
            out << table()->horizontalHeaderItem(c)->text();
        return out;
    }
    std::vector<std::string> descriptions() const {
        std::vector<std::string> out;
        // Kept in a local so that the set outlives the loop; a reference into a temporary would
        // dangle.
        const mCombinazioniCarico value = table()->getValue();
        for (const mCombinazione& k : value.getSetCombinazioni())
            out.push_back(k.description);
        return out;
    }

    QTemporaryDir temp;
    QByteArray previousHome;
    std::unique_ptr<SarnetLayersManager> manager;
    tCombinazioniScenariosLayer* scenarios = nullptr;
    iNodeLayer* conditions = nullptr;
    iNodeLayer* spectra = nullptr;
    // In SetUp's order: 0 is "Neve", already in both sets, 1 is "Vento" and 2 is "Folla".
    std::vector<mLoadConditionGroup*> loads;
    mScenarioECGroup* ec = nullptr;
    tCombinazioniScenarioGroup* plain = nullptr;
    iPropertyEditor* editor = nullptr;
    mPropertyEditorItemSetCombinazioni* item = nullptr;
};

} // namespace

TEST_F(FamilyCombinationItem, ButtonOpensThePopupAndTheScenarioClassChoosesTheRows) {
    EXPECT_EQ(item->text(), "Visualizza");
    EXPECT_EQ(item->statusTip(), "Visualizza tutte le combinazioni di carico"); // the grid sets the tool tip
    EXPECT_STREQ(item->getHandledType(), "mCombinazioniCarico");
    open();
    EXPECT_EQ(table()->columnCount(), 5);
    EXPECT_EQ(table()->rowCount(), 31);
    // Rows 7 to 10 and 11 to 14 carry the same four soil labels, and one group shows at a time.
    // Likewise the EC class has two separate rows for permanent actions (28 and 29) where the
    // plain one has the single row 27. Row 6 is a blank-labelled row that goes with the EC group.
    const std::vector<int> ecRows{6, 7, 8, 9, 10, 28, 29}, plainRows{11, 12, 13, 14, 27};
    for (int row : ecRows)
        EXPECT_FALSE(table()->isRowHidden(row)) << row;
    for (int row : plainRows)
        EXPECT_TRUE(table()->isRowHidden(row)) << row;
    close();

    // Replaces item too, so table() from here on belongs to the new selection's editor.
    select({plain});
    open();
    for (int row : ecRows)
        EXPECT_TRUE(table()->isRowHidden(row)) << row;
    for (int row : plainRows)
        EXPECT_FALSE(table()->isRowHidden(row)) << row;
    close();
}

TEST_F(FamilyCombinationItem, DeleteButtonFollowsTheSelectionAndTheToolButtonsEditTheColumns) {
    open();
    EXPECT_FALSE(item->getDelCombButton()->isEnabled());
    // Covers all five columns: deletion is refused when no combination would remain.
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 4), true);
    EXPECT_FALSE(item->getDelCombButton()->isEnabled());
    table()->clearSelection();
    // Four of the five columns leave one over, so deletion is allowed. Rows 0 to 3 are fixed rows,
    // so there is no condition to delete. The clearing before it matters, because
    // setRangeSelected() adds to the selection and column 4 would still count.
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 3), true);
    EXPECT_TRUE(item->getDelCombButton()->isEnabled());
    EXPECT_FALSE(item->getDelCondButton()->isEnabled());

    // With columns 2 to 3 selected the new combination goes to index 4.
    table()->clearSelection();
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 2, 0, 3), true);
    QTest::mouseClick(item->getAddCombButton(), Qt::LeftButton);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"K1", "K2", "K3", "K4", "", "K5"}));
    // With no selection it is appended.
    table()->clearSelection();
    QTest::mouseClick(item->getAddCombButton(), Qt::LeftButton);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"K1", "K2", "K3", "K4", "", "K5", ""}));
    // A new combination must have one coefficient entry for each condition of the set, here one,
    // with the starting values 1.0, 1.0 and true.
    const mCombinazione made = table()->getValue().getSetCombinazioni()[6];
    ASSERT_EQ(made.conditionCoefficients.size(), 1u);
    EXPECT_EQ(made.conditionCoefficients[0], (mCoeffCondizione{1.0, 1.0, true}));
    EXPECT_EQ(table()->columnCount(), 7);
    EXPECT_EQ(headers().last(), "C7");
    close();
}

TEST_F(FamilyCombinationItem, DeletingColumnsOneToThreeOfFiveLeavesTwo) {
    open();
    // Columns 1 to 3 are K2 to K4. The remaining K5 moves to index 1 and its header is renumbered
    // from C5 to C2.
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 3), true);
    ASSERT_TRUE(item->getDelCombButton()->isEnabled());
    QTest::mouseClick(item->getDelCombButton(), Qt::LeftButton);
    EXPECT_EQ(headers(), (QStringList{"C1", "C2"}));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"K1", "K5"}));
    EXPECT_FALSE(item->getDelCombButton()->isEnabled());
    // Row 25 is a blank-labelled row stretched over the whole width, so its span has to shrink
    // with the column count.
    EXPECT_EQ(table()->columnSpan(25, 0), 2);
    close();
    ASSERT_EQ(ec->get_combinazioni().getSetCombinazioni().size(), 2u);
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[1].description, "K5");
}

TEST_F(FamilyCombinationItem, ConditionsPopupOffersOnlyAbsentConditionsAndAddsOrDeletesRows) {
    // A fourth condition that is not in loads; the view therefore counts 4 while the set holds
    // just "Neve".
    mLoadConditionGroup* crowd = add<mLoadConditionGroup>(conditions, "Sisma");
    open();
    iLayerListView* view = item->getConditionsView();
    ASSERT_NE(view, nullptr);
    openConditions();
    ASSERT_EQ(view->count(), 4);
    // Conditions already in the set are hidden, not removed, so count() stays 4 and the hidden
    // flag tells what is on offer.
    for (int i = 0; i < view->count(); ++i)
        EXPECT_EQ(view->item(i)->isHidden(), view->getItemObject(view->item(i)) == loads[0]) << i;

    // "Annulla" adds nothing.
    EXPECT_FALSE(item->getAddButton()->isEnabled());
    view->getObjectItem(loads[1])->setSelected(true);
    EXPECT_TRUE(item->getAddButton()->isEnabled());
    QTest::mouseClick(item->getCancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item->getConditionsPopup()->isVisible(); }, 10000));
    EXPECT_EQ(table()->rowCount(), 31);
    EXPECT_TRUE(view->selectedItems().isEmpty());
    EXPECT_FALSE(item->getAddButton()->isEnabled());

    openConditions();
    view->getObjectItem(loads[1])->setSelected(true);
    view->getObjectItem(crowd)->setSelected(true);
    QTest::mouseClick(item->getAddButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item->getConditionsPopup()->isVisible(); }, 10000));
    // 31 rows and the two added ones; new conditions go below "Neve" and keep the layer's order.
    ASSERT_EQ(table()->rowCount(), 33);
    EXPECT_EQ(table()->verticalHeaderItem(30)->text(), "Neve");
    EXPECT_EQ(table()->verticalHeaderItem(31)->text(), "Vento");
    EXPECT_EQ(table()->verticalHeaderItem(32)->text(), "Sisma");
    openConditions();
    // Only "Folla" is still absent from the set, so it is the one item not hidden.
    for (int i = 0; i < view->count(); ++i)
        EXPECT_EQ(view->item(i)->isHidden(), view->getItemObject(view->item(i)) != loads[2]) << i;
    item->getConditionsPopup()->closeWidget();

    // Deleting the selected condition rows.
    table()->setRangeSelected(QTableWidgetSelectionRange(29, 0, 31, 0), true);
    // The selection, rows 29 to 31, starts on a fixed row, which must survive. Only "Neve" and
    // "Vento" in rows 30 and 31 go, so 33 rows become 31 and "Sisma" moves up to row 30.
    ASSERT_TRUE(item->getDelCondButton()->isEnabled());
    QTest::mouseClick(item->getDelCondButton(), Qt::LeftButton);
    ASSERT_EQ(table()->rowCount(), 31);
    EXPECT_EQ(table()->verticalHeaderItem(30)->text(), "Sisma");
    EXPECT_FALSE(item->getDelCondButton()->isEnabled());
    close();
    const mCombinazioniCarico stored = ec->get_combinazioni();
    ASSERT_EQ(stored.getCondizioni().size(), 1u);
    EXPECT_EQ(stored.getCondizioni()[0].get(), crowd);
    // Deleting conditions must also drop their coefficients, so that each combination keeps one
    // entry for each remaining condition.
    EXPECT_EQ(stored.getSetCombinazioni()[0].conditionCoefficients.size(), 1u);
}

TEST_F(FamilyCombinationItem, ClosingWritesOnceInOneChangeAndUndoRestoresTheSet) {
    // Being local, it is destroyed before TearDown; its has_slots base disconnects it from the
    // signals then.
    ChangeRecorder recorder;
    editor->signalBeginObjectsPropertyChanged.connect(&recorder, &ChangeRecorder::onBegin);
    editor->signalEndObjectsPropertyChanged.connect(&recorder, &ChangeRecorder::onEnd);
    ec->combinazioniChanged.connect(&recorder, &ChangeRecorder::onWrite);
    const mCombinazioniCarico before = ec->get_combinazioni();

    open();
    close(); // nothing changed: written all the same
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "write", "end"}));
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_FALSE(ec->get_combinazioni() != before);

    recorder.events.clear();
    open();
    // Row 30 is the first condition and column 1 is K2, so the value typed here is checked below
    // in combination 1, coefficient 0.
    auto* cell = qobject_cast<mCoeffParzialiAzioniWidget*>(table()->cellWidget(30, 1));
    ASSERT_NE(cell, nullptr);
    cell->getUnfavourableEdit()->setText("1.5");
    table()->item(0, 0)->setText("Nuova");
    close();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "write", "end"}));
    // Two edits in one opening of the pop-up make a single step, so the count goes from 1 to 2.
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[1].conditionCoefficients[0].unfavourable, 1.5);
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[0].description, "Nuova");

    // Undo rebuilds the document from its snapshot: the scenario and the conditions are new
    // objects, found again by name.
    ASSERT_TRUE(manager->getUndoRedoManager()->undo(0, false));
    auto* restored =
        dynamic_cast<mScenarioECGroup*>(iLayersManager::getLayer("iGeometricsLayer")->findObjectByName("EC"));
    ASSERT_NE(restored, nullptr);
    const mCombinazioniCarico back = restored->get_combinazioni();
    ASSERT_EQ(back.getSetCombinazioni().size(), 5u);
    EXPECT_EQ(back.getSetCombinazioni()[0].description, "K1");
    EXPECT_EQ(back.getSetCombinazioni()[1].conditionCoefficients[0], (mCoeffCondizione{1.0, 1.0, true}));
    ASSERT_EQ(back.getCondizioni().size(), 1u);
    osg::ref_ptr<mLoadConditionGroup> snow;
    // The set does not own its conditions. A successful lock() shows that the link was resolved to
    // a living object of the rebuilt document.
    ASSERT_TRUE(back.getCondizioni()[0].lock(snow));
    EXPECT_EQ(snow->get_name(), "Neve");
}

TEST_F(FamilyCombinationItem, TwoScenariosBothGetTheSetAndALockedModelWritesNothing) {
    select({plain, ec});
    open();
    table()->item(0, 0)->setText("Per tutti");
    close();
    EXPECT_EQ(plain->get_combinazioni().getSetCombinazioni()[0].description, "Per tutti");
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[0].description, "Per tutti");
    EXPECT_FALSE(plain->get_combinazioni() != ec->get_combinazioni());

    const std::size_t steps = undoSteps();
    // The lock does not keep the pop-up from opening or the cell from changing; it takes effect at
    // close(), so it is lifted only after that.
    scenarios->setLocked(true);
    open();
    table()->item(0, 0)->setText("Rifiutata");
    close();
    scenarios->setLocked(false);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(plain->get_combinazioni().getSetCombinazioni()[0].description, "Per tutti");
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[0].description, "Per tutti");
    // The refused text must not linger: the table shows the stored set again.
    EXPECT_EQ(table()->item(0, 0)->text(), "Per tutti");
}

TEST_F(FamilyCombinationItem, AnOpenPopupKeepsItsEditsThroughAGridRefresh) {
    open();
    auto* cell = qobject_cast<mCoeffParzialiAzioniWidget*>(table()->cellWidget(30, 2));
    ASSERT_NE(cell, nullptr);
    // Selecting the old text lets the typed keys replace it instead of being added to it.
    cell->getFavourableEdit()->selectAll();
    QTest::keyClicks(cell->getFavourableEdit(), "0.8");
    // Another writer changes the stored set meanwhile; the grid hears it and refreshes.
    mCombinazioniCarico other = ec->get_combinazioni();
    other.getSetCombinazioni()[0].description = "Altrove";
    // Writes straight to the scenario, past the editor, so the stored set and the open table now
    // differ.
    ec->set_combinazioni(other);
    item->forceUpdateFromProperty();
    EXPECT_EQ(item->getValue().getSetCombinazioni()[0].description, "Altrove"); // re-read
    // Fetched again because the refresh may have replaced the cell widgets, leaving the earlier
    // pointer stale.
    cell = qobject_cast<mCoeffParzialiAzioniWidget*>(table()->cellWidget(30, 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getFavourableEdit()->text(), "0.8");
    EXPECT_EQ(table()->item(0, 0)->text(), "K1");
    // The table wins: its whole set is written, with 0.8 in K3, and "Altrove" is overwritten by
    // "K1".
    close();
    EXPECT_EQ(ec->get_combinazioni().getSetCombinazioni()[2].conditionCoefficients[0].favourable, 0.8);
    EXPECT_EQ(table()->item(0, 0)->text(), "K1"); // the table's set was written
}

TEST_F(FamilyCombinationItem, CompareSeesDifferentSetsOfTheEditedObjects) {
    select({plain, ec});
    // False means equal: the result is true when the given object's set differs from that of the
    // target at the index.
    EXPECT_FALSE(item->compareProperty(ec, 0));
    mCombinazioniCarico other = ec->get_combinazioni();
    // A single coefficient deep in the set is enough to make the two sets differ.
    other.getSetCombinazioni()[3].checkCoefficients[2] = 1.1;
    ec->set_combinazioni(other);
    const auto& targets = *item->getTargets();
    ASSERT_EQ(targets.size(), 2u);
    // ec equals itself and differs from plain. Comparing through targets[i] keeps the check
    // independent of the order of the targets.
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(item->compareProperty(ec, i), targets[i] == plain) << i;
}
