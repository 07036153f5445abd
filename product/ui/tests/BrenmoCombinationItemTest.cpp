// The combination-set property item as a row of a real property grid over scenarios, with the
// undo-storing layers manager, driven by real events.

#include "product/model/tests/BrenmoTestSupport.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "product/model/Brenmo.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/ui/pCombinationSetWidget.h"
#include "product/ui/pPropertyEditorItemCombinationSet.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace brenmo_test;

// The scenarios' layer, whose loop lock the test sets.
class tScenariosLayer : public iNodeLayer {
    KORRIN_CLASS(tScenariosLayer, iNodeLayer, 1)

public:
    tScenariosLayer() = default;
    tScenariosLayer(const tScenariosLayer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeLayer(source, copyop) {}
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }

protected:
    ~tScenariosLayer() override = default;
};
KORRIN_REGISTER(tScenariosLayer)

namespace {

Kestrum* makeConditionsView() { return new iLayerListView; }
const KestrumMapItem conditionsViewRecord("mLoadConditionsView", "iLayerListView", 1, &makeConditionsView, {}, {});

class CombinationItem : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(temp.path()));
        static const bool registered = iPropertyEditor::registerPropertyItemClass(
            "pCombinationSet", "pPropertyEditorItemCombinationSet", nullptr);
        ASSERT_TRUE(registered);
        ASSERT_TRUE(Brenmo_Init());
        manager = std::make_unique<SarnetLayersManager>();
        scenarios = dynamic_cast<tScenariosLayer*>(
            iLayersManager::registerNodeLayerClass("tScenariosLayer", "iGeometricsLayer"));
        conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        ASSERT_TRUE(scenarios && conditions);
        for (const char* name : {"Neve", "Vento", "Sisma", "Folla"})
            loads.push_back(add<mLoadConditionGroup>(conditions, name));
        for (auto** s : {&first, &second}) {
            *s = add<pCalcScenarioGroup>(scenarios, "Scenario");
            pCombinationSet set = (*s)->get_combinations();
            set.combinations.clear();
            for (int i = 0; i < 3; ++i) {
                set.appendNewCombination();
                set.combinations.back().name = "K" + std::to_string(i + 1);
                // Every check stated, as the table gives it back.
                for (const auto& [check, text] : *xGetChecksTypeMap())
                    set.combinations.back().setCheckOn(check, i == 0);
            }
            set.addCondition(loads[0]);
            (*s)->set_combinations(set);
        }
        editor = new iPropertyEditor;
        editor->signalBeginObjectsPropertyChanged.connect(manager.get(),
                                                          &SarnetLayersManager::slotBeginObjectsPropertyChanged);
        editor->signalEndObjectsPropertyChanged.connect(manager.get(),
                                                        &SarnetLayersManager::slotEndObjectsPropertyChanged);
        editor->setViewModel(scenarios);
        select({first});
        editor->resize(420, 600);
        editor->show();
        QApplication::setActiveWindow(editor);
        item = dynamic_cast<pPropertyEditorItemCombinationSet*>(
            editor->findWidgetByProperty("pCalcScenarioGroup::combinations"));
        ASSERT_NE(item, nullptr);
    }
    void TearDown() override {
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.reset();
        qputenv("HOME", previousHome);
    }
    void select(std::initializer_list<pCalcScenarioGroup*> objects) {
        {
            sigslot::block_guard quiet(scenarios->sigObjectsSelectionChanged);
            scenarios->clearObjectSelection();
            for (auto* s : objects)
                scenarios->addObjectSelection(s);
        }
        scenarios->sigObjectsSelectionChanged.emit();
    }
    template <class T> T* add(iNodeLayer* layer, const std::string& name) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        layer->addObject(object.get(), true);
        return object.get();
    }
    std::size_t undoSteps() const { return manager->getUndoRedoManager()->getUndoList().size(); }
    void open() {
        QTest::mouseClick(item, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item->getEditorPopup()->isVisible(); }, 10000));
    }
    void close() {
        item->getEditorPopup()->closeWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item->getEditorPopup()->isVisible(); }, 10000));
    }
    pCombinationSetWidget* table() const { return item->getTable(); }

    QTemporaryDir temp;
    QByteArray previousHome;
    std::unique_ptr<SarnetLayersManager> manager;
    tScenariosLayer* scenarios = nullptr;
    iNodeLayer* conditions = nullptr;
    std::vector<mLoadConditionGroup*> loads;
    pCalcScenarioGroup* first = nullptr;
    pCalcScenarioGroup* second = nullptr;
    iPropertyEditor* editor = nullptr;
    pPropertyEditorItemCombinationSet* item = nullptr;
};

} // namespace

TEST_F(CombinationItem, ButtonOpensTheEditorAndTheToolButtonsEditTheTable) {
    EXPECT_EQ(item->text(), "Visualizza");
    open();
    saveScreenshot(*item->getEditorPopup(), "combination-editor");
    ASSERT_EQ(table()->columnCount(), 3);

    table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 2), true);
    EXPECT_FALSE(item->getRemoveCombinationsButton()->isEnabled());
    table()->clearSelection();
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 2), true);
    ASSERT_TRUE(item->getRemoveCombinationsButton()->isEnabled());
    QTest::mouseClick(item->getRemoveCombinationsButton(), Qt::LeftButton);
    EXPECT_EQ(table()->columnCount(), 1);
    EXPECT_FALSE(item->getRemoveCombinationsButton()->isEnabled());
    close();
    EXPECT_EQ(first->get_combinations().getNumCombinations(), 1);
}

TEST_F(CombinationItem, NewCombinationGoesRightAfterTheSelection) {
    open();
    table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    QTest::mouseClick(item->getNewCombinationButton(), Qt::LeftButton);
    const pCombinationSet set = table()->getValue();
    ASSERT_EQ(set.getNumCombinations(), 4);
    EXPECT_EQ(set.combinations[0].name, "K1");
    EXPECT_EQ(set.combinations[2].name, "K2");
    EXPECT_EQ(set.combinations[1].getConditionPartialFactors(loads[0]->getUniqueId()),
              pCheckablePartialFacPair(true, 1.0, 1.0));
    EXPECT_EQ(set.combinations[1].conditionFactors.size(), 1u);
}

TEST_F(CombinationItem, ChooserHidesLinkedConditionsAddsTheChosenAndRemovesSelectedRows) {
    open();
    iLayerListView* view = item->getConditionView();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(item->getConditionsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->getConditionChooser()->isVisible(); }, 10000));
    for (int i = 0; i < view->count(); ++i)
        EXPECT_EQ(view->item(i)->isHidden(), view->getItemObject(view->item(i)) == loads[0]) << i;
    // "Annulla" adds nothing.
    view->getObjectItem(loads[1])->setSelected(true);
    EXPECT_TRUE(item->getAddButton()->isEnabled());
    QTest::mouseClick(item->getConditionChooser()->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item->getConditionChooser()->isVisible(); }, 10000));
    EXPECT_EQ(table()->rowCount(), 37);
    EXPECT_FALSE(item->getAddButton()->isEnabled());

    QTest::mouseClick(item->getConditionsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->getConditionChooser()->isVisible(); }, 10000));
    view->getObjectItem(loads[1])->setSelected(true);
    view->getObjectItem(loads[3])->setSelected(true);
    QTest::mouseClick(item->getAddButton(), Qt::LeftButton);
    ASSERT_EQ(table()->rowCount(), 39);
    EXPECT_EQ(table()->verticalHeaderItem(37)->text(), "Vento");
    EXPECT_EQ(table()->verticalHeaderItem(38)->text(), "Folla");

    table()->setRangeSelected(QTableWidgetSelectionRange(36, 0, 37, 0), true);
    ASSERT_TRUE(item->getRemoveConditionsButton()->isEnabled());
    QTest::mouseClick(item->getRemoveConditionsButton(), Qt::LeftButton);
    EXPECT_EQ(table()->rowCount(), 37);
    EXPECT_EQ(table()->verticalHeaderItem(36)->text(), "Folla");
}

// The editor, larger than the test's screen, opens with its title row on the screen; a condition
// added from the chooser (a popup over the editor) reaching past the editor leaves the editor open;
// the table scrolled to its end shows its last row whole.
TEST_F(CombinationItem, AddingAConditionKeepsTheEditorOpenAndTheLastRowIsWhole) {
    QCursor::setPos(item->mapToGlobal(item->rect().center()));
    open();
    iPopupWidget* editor = item->getEditorPopup();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(editor->x(), available.left());
    EXPECT_GE(editor->y(), available.top());

    QTest::mouseClick(item->getConditionsButton(), Qt::LeftButton);
    iPopupWidget* chooser = item->getConditionChooser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->isVisible(); }, 10000));
    // Where the pointer put it: over the editor's right edge.
    chooser->move(editor->x() + editor->width() - chooser->width() / 4, editor->y() + 40);
    item->getConditionView()->getObjectItem(loads[1])->setSelected(true);
    QPushButton* add = item->getAddButton();
    ASSERT_FALSE(QRect(editor->pos(), editor->size()).contains(add->mapToGlobal(add->rect().center())));
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chooser->isVisible(); }, 10000));
    EXPECT_EQ(table()->rowCount(), 38);
    QTest::qWait(50);
    EXPECT_TRUE(editor->isVisible()) << "the editor closed with the chooser";

    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const int last = table()->rowCount() - 1;
    const QRect row = table()->visualRect(table()->model()->index(last, 0));
    EXPECT_TRUE(table()->viewport()->rect().contains(row))
        << "row " << last << " at y " << row.top() << ".." << row.bottom() << ", viewport height "
        << table()->viewport()->height();
    saveScreenshot(*editor, "combination-editor-end");
    close();
}

TEST_F(CombinationItem, ClosingWritesOneUndoStepAndAnOpenEditorSurvivesARefresh) {
    const pCombinationSet before = first->get_combinations();
    open();
    close();
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(first->get_combinations(), before);

    open();
    auto* cell = dynamic_cast<pCoeffParzialiAzioniWidget*>(table()->cellWidget(36, 1));
    ASSERT_NE(cell, nullptr);
    cell->secondField()->setText("1.5");
    item->forceUpdateFromProperty(); // a grid refresh while the editor is open
    cell = dynamic_cast<pCoeffParzialiAzioniWidget*>(table()->cellWidget(36, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->secondField()->text(), "1.5");
    close();
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(first->getCombination(1)->getConditionPartialFactors(loads[0]->getUniqueId()).unfavourable, 1.5);

    // Undo rebuilds the document from its snapshot: the scenario and its conditions are new
    // objects, so the restored factor is read through them.
    ASSERT_TRUE(manager->getUndoRedoManager()->undo(0, false));
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    ASSERT_NE(layer, nullptr);
    pCalcScenarioGroup* restored = nullptr;
    for (unsigned i = 0; i < layer->getObjects()->getNumChildren() && !restored; ++i)
        restored = dynamic_cast<pCalcScenarioGroup*>(layer->getObjects()->getChild(i));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->getConditions().size(), 1u);
    osg::ref_ptr<mLoadConditionGroup> snow;
    ASSERT_TRUE(restored->getConditions()[0].lock(snow));
    EXPECT_EQ(restored->getCombination(1)->getConditionPartialFactors(snow->getUniqueId()),
              pCheckablePartialFacPair(true, 1.0, 1.0));
}

TEST_F(CombinationItem, TwoScenariosBothGetTheSetAndALockedModelKeepsTheStoredSet) {
    select({first, second});
    item = dynamic_cast<pPropertyEditorItemCombinationSet*>(
        editor->findWidgetByProperty("pCalcScenarioGroup::combinations"));
    ASSERT_NE(item, nullptr);
    open();
    table()->item(0, 0)->setText("Nuova");
    close();
    EXPECT_EQ(first->getCombination(0)->name, "Nuova");
    EXPECT_EQ(second->getCombination(0)->name, "Nuova");

    scenarios->setLocked(true);
    open();
    table()->item(0, 0)->setText("Rifiutata");
    close();
    scenarios->setLocked(false);
    EXPECT_EQ(first->getCombination(0)->name, "Nuova");
    EXPECT_EQ(table()->item(0, 0)->text(), "Nuova");
}
