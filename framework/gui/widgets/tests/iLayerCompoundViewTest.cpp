// The layer palette as a real widget around a real list view: the new-object button and its
// menu, delete and duplicate with their undo steps, the object counter, focus and the current
// layer, the name search with its select-found toggle, and the two popups.

#include "framework/gui/widgets/iLayerCompoundView.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/gui/widgets/iDBScannerWidget.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iSelectByPropertyWidget.h"
#include "framework/gui/widgets/tests/LayerPaletteTest.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Fixture with a palette on the wall layer and a real list view inside it. The tests act on the
// palette's buttons and fields, then compare three things that must agree: the layer, the list and
// the undo steps of the manager.
class Palette : public LayerPaletteTest {
protected:
    void SetUp() override {
        LayerPaletteTest::SetUp();
        palette = keep(new iLayerCompoundView);
        palette->setViewModel(walls);
        // Not handed to keep(): once it sits in the palette's layout it is a child of the palette
        // and goes with it.
        list = new iLayerListView;
        palette->setLayerView(list);
        palette->resize(360, 420);
    }

    // Focus and key presses need an active window, so tests that type or follow the focus call
    // this first.
    void showActive() {
        palette->show();
        palette->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(palette));
    }

    QStringList shown() const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        // Sorted by character code, so capitals come before small letters: "paratia sud" lands
        // after "Tirante NORD".
        texts.sort();
        return texts;
    }

    // Asks the layer and not the list widget, so it shows whether a selection made in the palette
    // has reached the model.
    QStringList selectedNames(iBaseModel* layer) const {
        iNodeList selected;
        layer->getSelectionList(selected);
        QStringList out;
        for (const osg::ref_ptr<osg::Node>& node : selected)
            out << QString::fromStdString(dynamic_cast<iNodeGroup*>(node.get())->get_name());
        out.sort();
        return out;
    }

    // Every object of the layer as "name#id", sorted: what an undo must give back.
    static QStringList snapshot(iBaseModel* layer) {
        iNodeList objects;
        layer->getObjectsList(layer->getObjects(), objects);
        QStringList out;
        for (const osg::ref_ptr<osg::Node>& node : objects) {
            auto* object = dynamic_cast<iNodeGroup*>(node.get());
            // The id is part of the text, so an undo that brought back an equal object under a new
            // id would not pass.
            out << QString("%1#%2")
                       .arg(QString::fromStdString(object->get_name()))
                       .arg(object->getUniqueId());
        }
        out.sort();
        return out;
    }

    // The newest step is at the front of the list, the same one that undo(0, true) takes back.
    // With no step the name is empty.
    std::string lastUndoName() const {
        const auto& steps = manager->getUndoRedoManager()->getUndoList();
        return steps.empty() ? std::string() : steps.front()->getName();
    }

    iLayerCompoundView* palette = nullptr;
    iLayerListView* list = nullptr;
};

TEST_F(Palette, IsLaidOutAsToolBarCounterInnerViewAndSearchRow) {
    QLayout* layout = palette->layout();
    ASSERT_EQ(layout->count(), 4);
    EXPECT_EQ(layout->itemAt(0)->widget(), palette->getToolBar());
    EXPECT_EQ(layout->itemAt(1)->widget(), palette->getCounter());
    EXPECT_EQ(layout->itemAt(2)->widget(), list);
    // The test set no model on the list; setLayerView() passed on the palette's own.
    EXPECT_EQ(list->getViewModel(), walls);
    EXPECT_EQ(palette->getNewObjectButton()->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(palette->getImportAction()->isVisible());
    // A widget that is no view is refused.
    palette->setLayerView(new QLabel("x", palette));
    // The refused label changes nothing: the former view stays in its place in the layout.
    EXPECT_EQ(palette->getLayerView(), list);
    EXPECT_EQ(layout->itemAt(2)->widget(), list);
}

TEST_F(Palette, TheNewObjectButtonFollowsTheInstantiableClasses) {
    struct Case {
        std::vector<std::string> classes;
        bool visible;
        QStringList menu; // empty: no menu
    };
    const Case cases[] = {
        {{}, false, {}},
        {{"lvWall"}, true, {}},
        {{"lvWall", "lvAnchor", "lvTieback"}, true, {"Paratia", "Tirante", "Tirante attivo"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes.size());
        // A fresh layer for each case, named "Strato 0" to "Strato 2", so the classes registered
        // in one case do not add up in the next.
        iNodeLayer* layer =
            iLayersManager::registerNodeLayerClass("iNodeLayer", "Strato " + std::to_string(n++));
        for (const std::string& name : c.classes)
            ASSERT_TRUE(layer->registerInstantiableClass(name));
        palette->setViewModel(layer);
        EXPECT_EQ(palette->getNewObjectAction()->isVisible(), c.visible);
        QToolButton* button = palette->getNewObjectButton();
        QMenu* menu = button->menu();
        // A single class gets no menu although the button is visible; it becomes the default
        // action of the button instead.
        EXPECT_EQ(menu != nullptr, !c.menu.isEmpty());
        if (menu) {
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            EXPECT_EQ(texts, c.menu);
            // The text is what the user reads; the class to create is carried in this property.
            // The menu keeps the order of registration, so index 2 is the third class.
            EXPECT_EQ(menu->actions()[2]->property("_newobjectclass").toString(), "lvTieback");
        } else if (c.visible) {
            ASSERT_NE(button->defaultAction(), nullptr);
            EXPECT_EQ(button->defaultAction()->text(), "Paratia");
            EXPECT_EQ(button->defaultAction()->property("_newobjectclass").toString(), "lvWall");
        }
    }
    // A class registered later joins at once.
    palette->setViewModel(walls);
    EXPECT_FALSE(palette->getNewObjectAction()->isVisible());
    // No new setViewModel() follows, so the palette has to hear of the class from the layer
    // itself.
    walls->registerInstantiableClass("lvAnchor");
    EXPECT_TRUE(palette->getNewObjectAction()->isVisible());
    EXPECT_EQ(palette->getNewObjectButton()->defaultAction()->text(), "Tirante");
}

TEST_F(Palette, OnePressMakesOneSelectedObjectAfterItsUndoStep) {
    // Twenty rows are more than the list can show at this size, which gives the scroll bar checks
    // below something to measure.
    for (int i = 0; i < 20; ++i)
        add(walls, "lvWall", "Paratia " + std::to_string(i));
    // An older selection that the new object has to replace; if it stayed, the selection would
    // hold two objects.
    walls->addObjectSelection(list->getItemObject(list->item(0)));
    // With one class there is no menu, so a plain click on the button creates the object at once.
    walls->registerInstantiableClass("lvWall");
    showActive();
    QToolButton* button = palette->getNewObjectButton();

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Rebuilding the menu connects nothing twice.
        walls->sigInstantiableClassesChanged();
        // Each signal rebuilds the button. If a rebuild added another connection, one click would
        // make several objects and the count would exceed 20 + press.
        walls->sigInstantiableClassesChanged();
        const QStringList before = snapshot(walls);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(walls->getObjectsCount(), 20 + press);
        EXPECT_EQ(lastUndoName(), "Nuovo Paratia");
        EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().size(), std::size_t(press));
        iNodeList selected;
        walls->getSelectionList(selected);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_STREQ(selected[0]->className(), "lvWall");
        EXPECT_EQ(snapshot(walls).size(), before.size() + 1);
        // The new object must be found in the list as well and be selected there, not just in the
        // layer.
        QListWidgetItem* item = list->getObjectItem(selected[0].get());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isSelected());
        QScrollBar* bar = list->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        // The list has scrolled down to its new last row.
        EXPECT_EQ(bar->value(), bar->maximum());
        // Back to the top, so that the second press has to scroll by itself.
        list->scrollToTop();
        if (press == 2) {
            // The step was stored before the object came.
            manager->undo(0, true);
            EXPECT_EQ(snapshot(walls), before);
        }
    }
}

TEST_F(Palette, AClassPickedFromTheMenuMakesOneObjectOfIt) {
    // More than one class, so the button has a menu. The order matters, since the second entry is
    // picked below.
    for (const char* name : {"lvWall", "lvAnchor", "lvTieback"})
        walls->registerInstantiableClass(name);
    showActive();
    QToolButton* button = palette->getNewObjectButton();
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // The menu opens in a loop of its own on the press: pick "Tirante" in it.
    bool picked = false;
    QTimer timer;
    QElapsedTimer clock;
    clock.start();
    // Looks every 10 ms whether the menu is open, clicks its second entry once and stops. After 60
    // seconds it gives up, so a menu that does not open cannot keep the timer running.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (menu->isVisible()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
            // Needed because a menu that had not opened would also count as not visible, and the
            // wait below would pass at once.
            picked = true;
            timer.stop();
        } else if (clock.elapsed() > 60000) {
            timer.stop();
        }
    });
    timer.start(10);
    // Press and release are sent apart because the menu opens on the press. The release comes
    // after the menu has closed, so the button is not left held down.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 60000)) << "waited in vain for: !menu->isVisible()";
    ASSERT_TRUE(picked);
    QTest::mouseRelease(button, Qt::LeftButton);
    ASSERT_EQ(walls->getObjectsCount(), 1);
    EXPECT_EQ(selectedNames(walls).size(), 1);
    iNodeList objects;
    walls->getObjectsList(walls->getObjects(), objects);
    EXPECT_STREQ(objects[0]->className(), "lvAnchor");
    EXPECT_EQ(lastUndoName(), "Nuovo Tirante");
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().size(), 1u);
}

TEST_F(Palette, TheDuplicateActionIsHiddenOnTheGeometricLayerOnly) {
    // Made from the plain iNodeLayer class, so it is the name of the layer that hides the action
    // and not a class of its own.
    iNodeLayer* geometrics = iLayersManager::registerNodeLayerClass("iNodeLayer", "iGeometricsLayer");
    struct Case {
        iNodeLayer* layer;
        bool visible;
    };
    // The geometric layer comes twice, so the action has to be hidden, shown, hidden and shown
    // again. A switch that worked in one direction would fail here.
    for (const Case& c :
         {Case{geometrics, false}, Case{anchors, true}, Case{geometrics, false}, Case{walls, true}}) {
        SCOPED_TRACE(c.layer->getModelId());
        palette->setViewModel(c.layer);
        EXPECT_EQ(palette->getDuplicateAction()->isVisible(), c.visible);
    }
}

TEST_F(Palette, DeleteAndDuplicateFollowTheSelectionAndCanBeUndone) {
    osg::Node* first = add(walls, "lvWall", "Paratia 1");
    osg::Node* fixed = add(walls, "lvWall", "Paratia fissa");
    // This object can be deleted but not copied, which is what separates the two actions in the
    // cases below.
    walls->setNodeFlag(fixed, iNodeFlag::Cloneable, false);
    QAction* remove = palette->getDeleteAction();
    QAction* duplicate = palette->getDuplicateAction();

    struct Case {
        std::vector<osg::Node*> selection;
        bool deletable, duplicable;
    };
    for (const Case& c : {Case{{}, false, false}, Case{{fixed}, true, false}, Case{{first}, true, true},
                          Case{{first, fixed}, true, true}}) {
        SCOPED_TRACE(c.selection.size());
        // Each case builds its selection from nothing. The last one leaves both objects selected,
        // and the duplication below relies on that.
        walls->clearObjectSelection();
        for (osg::Node* node : c.selection)
            walls->addObjectSelection(node);
        EXPECT_EQ(remove->isEnabled(), c.deletable);
        EXPECT_EQ(duplicate->isEnabled(), c.duplicable);
    }

    // Both selected: the copy of the one that may be cloned joins and becomes the selection.
    const QStringList before = snapshot(walls);
    duplicate->trigger();
    EXPECT_EQ(lastUndoName(), "Duplica");
    // Two objects were selected and one copy was made: the fixed one is passed over without
    // stopping the other.
    EXPECT_EQ(names(walls), (QStringList{"Copia di Paratia 1", "Paratia 1", "Paratia fissa"}));
    EXPECT_EQ(selectedNames(walls), QStringList{"Copia di Paratia 1"});
    EXPECT_EQ(list->count(), 3);
    // The copy goes, and the list drops its row along with it: three rows become two.
    manager->undo(0, true);
    EXPECT_EQ(snapshot(walls), before);
    EXPECT_EQ(list->count(), 2);

    walls->selectAll();
    remove->trigger();
    EXPECT_EQ(lastUndoName(), "Elimina");
    EXPECT_EQ(walls->getObjectsCount(), 0);
    // The deleted objects leave the selection too, so there is nothing left to delete.
    EXPECT_FALSE(remove->isEnabled());
    // Both objects return with their former ids, and the list shows them again.
    manager->undo(0, true);
    EXPECT_EQ(snapshot(walls), before);
    EXPECT_EQ(list->count(), 2);
}

// Two selected objects of which none may be cloned leave "Duplica" enabled, but a click on it
// copies nothing: no undo step stays behind and the document keeps its modified state, whether it
// was modified before or not.
TEST_F(Palette, DuplicatingWhatCannotBeClonedStoresNoStepAndKeepsTheModifiedState) {
    osg::Node* first = add(walls, "lvWall", "Paratia fissa 1");
    osg::Node* second = add(walls, "lvWall", "Paratia fissa 2");
    for (osg::Node* node : {first, second}) {
        walls->setNodeFlag(node, iNodeFlag::Cloneable, false);
        walls->addObjectSelection(node);
    }
    showActive();
    // The click goes to the button that the tool bar made for the action, so it takes the same way
    // as a user's click, enabled state included.
    auto* button = qobject_cast<QToolButton*>(palette->getToolBar()->widgetForAction(palette->getDuplicateAction()));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        // Clears the modified state left by adding the objects or by the round before, so that
        // each round begins from a known state.
        manager->resetDbState();
        // Storing a step is what marks the document as modified here. Its step is already in the
        // count taken next, so that count has to stay the same across the click.
        if (modified)
            manager->storeForUndo("Modifica");
        const std::size_t steps = manager->getUndoRedoManager()->getUndoList().size();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(names(walls), (QStringList{"Paratia fissa 1", "Paratia fissa 2"}));
        EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().size(), steps);
        EXPECT_EQ(manager->dbChanged(), modified);
    }
}

TEST_F(Palette, TheCounterFollowsAdditionsAndRemovals) {
    // Reads the label anew at each call, so each check sees the present text.
    auto counter = [this] { return palette->getCounter()->text(); };
    EXPECT_EQ(counter(), "Numero di oggetti: <font color = #F49C1C>0</font>");
    osg::Node* one = add(walls, "lvWall", "Paratia 1");
    add(walls, "lvWall", "Paratia 2");
    EXPECT_EQ(counter(), "Numero di oggetti: <font color = #F49C1C>2</font>");
    walls->removeObject(one, true);
    EXPECT_EQ(counter(), "Numero di oggetti: <font color = #F49C1C>1</font>");
    // Added while the palette still shows the walls, so the count of 1 after the switch must come
    // from reading the new layer and not from following an addition.
    add(anchors, "lvAnchor", "Tirante");
    palette->setViewModel(anchors);
    EXPECT_EQ(counter(), "Numero di oggetti: <font color = #F49C1C>1</font>");
    // The walls now hold two objects. A counter still tied to the old layer would change here.
    add(walls, "lvWall", "Paratia 3"); // another layer's objects count no more
    EXPECT_EQ(counter(), "Numero di oggetti: <font color = #F49C1C>1</font>");
}

TEST_F(Palette, FocusOnTheInnerViewMakesItsLayerCurrent) {
    palette->setViewModel(anchors);
    auto* anchorList = new iLayerListView;
    // The palette already has a view; the new one takes its place and receives the anchor layer.
    palette->setLayerView(anchorList);
    EXPECT_EQ(anchorList->getViewModel(), anchors);
    // The walls are made current although the palette shows the anchors, so the later change can
    // be seen.
    ASSERT_TRUE(iLayersManager::setCurrentLayer("Paratie"));
    showActive();
    palette->getSearchField()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->getSearchField()->hasFocus(); }, 10000)) << "waited in vain for: palette->getSearchField()->hasFocus()";
    // Focus on the palette's own search field is not enough; the current layer changes when the
    // inner view gets it.
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);
    anchorList->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return anchorList->hasFocus(); }, 10000)) << "waited in vain for: anchorList->hasFocus()";
    EXPECT_EQ(iLayersManager::getCurrentLayer(), anchors);
}

TEST_F(Palette, TheSearchRowFiltersTheListAndSelectsWhatItFinds) {
    add(walls, "lvWall", "Paratia Nord");
    osg::Node* south = add(walls, "lvWall", "paratia sud");
    add(walls, "lvAnchor", "Tirante NORD");
    add(walls, "lvAnchor", "Città alta");
    walls->registerInstantiableClass("lvWall");
    walls->registerInstantiableClass("lvAnchor");
    showActive();
    walls->addObjectSelection(south);
    saveScreenshot(*palette, "layer-palette");
    walls->clearObjectSelection();

    // Each word has to occur, in any order and in any case. "Tirante NORD" lacks the second word
    // and "paratia sud" the first, so one object is left.
    QTest::keyClicks(palette->getSearchField(), "NORD paratia");
    EXPECT_EQ(shown(), QStringList{"Paratia Nord"});
    EXPECT_TRUE(selectedNames(walls).isEmpty()); // the toggle is off
    QTest::mouseClick(palette->getClearButton(), Qt::LeftButton);
    EXPECT_TRUE(palette->getSearchField()->text().isEmpty());
    EXPECT_EQ(shown(), (QStringList{"Città alta", "Paratia Nord", "Tirante NORD", "paratia sud"}));
    // Ignoring case holds for accented letters as well: the capital À finds the small one in
    // "Città alta".
    QTest::keyClicks(palette->getSearchField(), QString::fromUtf8("CITTÀ"));
    EXPECT_EQ(shown(), QStringList{"Città alta"});
    palette->getSearchField()->clear();

    // Toggle on: every pass selects exactly what the list keeps.
    QTest::keyClicks(palette->getSearchField(), "nord");
    // The text was typed before the toggle went on, so the click has to select what is already
    // filtered without waiting for another key.
    QTest::mouseClick(palette->getSelectFoundButton(), Qt::LeftButton);
    ASSERT_TRUE(palette->getSelectFoundButton()->isChecked());
    EXPECT_EQ(selectedNames(walls), (QStringList{"Paratia Nord", "Tirante NORD"}));
    // The field now reads "nord tir", and "Paratia Nord" drops out of the list and of the
    // selection.
    QTest::keyClicks(palette->getSearchField(), " tir");
    EXPECT_EQ(selectedNames(walls), QStringList{"Tirante NORD"});
    // A renamed object is found by the refresh button.
    dynamic_cast<iNodeGroup*>(south)->set_name("Tirante nord-est");
    QTest::mouseClick(palette->getRefreshButton(), Qt::LeftButton);
    EXPECT_EQ(selectedNames(walls), (QStringList{"Tirante NORD", "Tirante nord-est"}));
    // The selection in the list widget agrees with that of the layer.
    EXPECT_EQ(list->selectedItems().size(), 2);

    // Toggle off: the selection is cleared, the filter stays.
    QTest::mouseClick(palette->getSelectFoundButton(), Qt::LeftButton);
    EXPECT_TRUE(selectedNames(walls).isEmpty());
    EXPECT_EQ(shown(), (QStringList{"Tirante NORD", "Tirante nord-est"}));
    // Leaves "nord ti" and so starts another pass of the filter, which must select nothing while
    // the toggle is off.
    QTest::keyClick(palette->getSearchField(), Qt::Key_Backspace);
    EXPECT_TRUE(selectedNames(walls).isEmpty());
}

TEST_F(Palette, ImportOpensARepositoryScannerOfTheCurrentLayer) {
    // No current layer: nothing opens.
    palette->setViewModel(nullptr);
    // The palette and its list let go of the walls before the layers are freed, so neither keeps a
    // model that is about to go. From here on the test works with a newly registered layer.
    list->setViewModel(nullptr);
    manager->freeLayerObjects();
    ASSERT_EQ(iLayersManager::getCurrentLayer(), nullptr);
    palette->getImportAction()->trigger();
    EXPECT_EQ(palette->findChild<iPopupWidget*>(), nullptr);

    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "Tiranti");
    // With no current layer before it, the newly registered one becomes current without a call to
    // setCurrentLayer().
    ASSERT_EQ(iLayersManager::getCurrentLayer(), layer);
    palette->setViewModel(layer);
    palette->getImportAction()->trigger();
    // A QPointer turns null when the popup is destroyed, and the end of this test waits for that.
    QPointer<iPopupWidget> popup = palette->findChild<iPopupWidget*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getTitle(), "Importa elementi");
    auto* scanner = popup->findChild<iDBScannerWidget*>();
    ASSERT_NE(scanner, nullptr);
    // The filter holds the name of the current layer, so the scanner looks for objects of that
    // layer alone.
    EXPECT_EQ(scanner->getLayerFilter(), std::set<std::string>{"Tiranti"});
    saveScreenshot(*popup, "layer-palette-import");
    popup->closeWidget();
    // Closing has to destroy the popup and not just hide it. The wait runs the event loop, so a
    // deletion put off until later counts too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup; }, 10000)) << "waited in vain for: !popup";
}

TEST_F(Palette, SelectByPropertiesShowsThePanelOverTheCurrentLayer) {
    // The palette still shows the walls. Making the other layer current proves that the panel
    // takes the current layer and not the palette's own model.
    ASSERT_TRUE(iLayersManager::setCurrentLayer("Tiranti"));
    palette->getSelectByPropertiesButton()->click();
    QPointer<iPopupWidget> popup = palette->findChild<iPopupWidget*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTitle(), "Seleziona per proprieta'");
    auto* panel = popup->findChild<iSelectByPropertyWidget*>();
    ASSERT_NE(panel, nullptr) << "the panel registered under \"iSelectByPropertyWidget\"";
    EXPECT_EQ(panel->getLayers(), std::vector<iNodeLayer*>{anchors});
    // The class selector inside the panel must work on the same layer as the panel around it.
    EXPECT_EQ(panel->getClassSelector()->getLayers(), std::vector<iNodeLayer*>{anchors});
    delete popup.data();
}

} // namespace

