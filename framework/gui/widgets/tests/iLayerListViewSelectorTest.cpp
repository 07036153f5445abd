// The combo box over a layer's list (its empty row, the class of the chosen object, the
// go-to-library button, the class-filter registry), the material and image selectors built on
// it, the map combo box and the image preview.

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <utility>
#include <vector>

namespace {

// The drop-down list classes the selectors create by name: plain layer lists.
Kestrum* makeListView() {
    return new iLayerListView;
}
// These constants are built during static initialization, ahead of the test bodies in this file,
// and the names they carry are the strings the tests later pass to setHandledClasses as the view
// class.
const KestrumMapItem wallsViewRecord("lvWallsView", "iLayerListView", 1, &makeListView, {}, {});
const KestrumMapItem materialsViewRecord("iMaterialsView", "iLayerListView", 1, &makeListView, {}, {});
const KestrumMapItem imagesViewRecord("iImagesView", "iLayerListView", 1, &makeListView, {}, {});
// A registered class that is no list view.
const KestrumMapItem notAViewRecord("lvNotAView", "Kestrum", 1, []() -> Kestrum* { return new Kestrum; }, {},
                                    {});

// The selector with the slot that clients connect.
class TestSelector : public iLayerListViewSelector {
public:
    using iLayerListViewSelector::comboCurrentIndexChanged;
};

// Every test starts from one selector bound to the walls layer, with three objects there and one
// in a second layer. The selector is wired up before it is filled, so reports made by the fill
// also land in the recorder; a test that counts reports has to clear it first.
class Selector : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        // The second layer has the same class as the walls layer and differs only in its title, so
        // a lookup by title is what tells the two apart.
        other = iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
        ASSERT_NE(other, nullptr);
        // The order of these calls fixes the rows used throughout: 0 is the empty row, 1 the wall,
        // 2 the anchor, 3 the tieback.
        wall = add(walls, "lvWall", "Paratia Nord");
        anchor = add(walls, "lvAnchor", "Tirante");
        tieback = add(walls, "lvTieback", "Tirante attivo");
        // An object of the handled item class in the wrong layer. It must not show up, which is
        // why the row count below is 4 and not 5.
        elsewhere = add(other, "lvAnchor", "Tirante altrove");
        selector = keep(new TestSelector);
        // The slot is connected by hand, as a client would do it, and that works only because
        // TestSelector makes it public.
        QObject::connect(selector->getComboBox(), qOverload<int>(&QComboBox::currentIndexChanged), selector,
                         &TestSelector::comboCurrentIndexChanged);
        QObject::connect(selector, &iLayerListViewSelector::currentItemClassChanged,
                         [this](std::string layer, std::string item) { chosen.emplace_back(layer, item); });
        // The arguments are the layer's title, the registered class of the drop-down list and the
        // item class whose choice is reported.
        selector->setHandledClasses("Paratie", "lvWallsView", "lvAnchor");
        selector->show();
    }

    // Gives the names in the order the layer reports its selection, unsorted. Each selected node
    // has to be an iNodeGroup, because the result of the cast is used directly.
    QStringList layerSelection(iNodeLayer* layer) const {
        iNodeList selected;
        layer->getSelectionList(selected);
        QStringList names;
        for (const osg::ref_ptr<osg::Node>& node : selected)
            names << QString::fromStdString(dynamic_cast<iNodeGroup*>(node.get())->get_name());
        return names;
    }

    QComboBox* combo() const { return selector->getComboBox(); }

    iNodeLayer* other = nullptr;
    osg::Node* wall = nullptr;
    osg::Node* anchor = nullptr;
    osg::Node* tieback = nullptr;
    osg::Node* elsewhere = nullptr;
    TestSelector* selector = nullptr;
    // One pair of layer class and object class for each currentItemClassChanged, in order of
    // arrival.
    std::vector<std::pair<std::string, std::string>> chosen;
};

TEST_F(Selector, TheDropDownIsTheLayersListBelowAnEmptyRowOfSeventeenSpaces) {
    iLayerListView* view = selector->getListView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(combo()->view(), view);
    // Combo box and list share one model, so a combo box row and a list row are the same number.
    EXPECT_EQ(combo()->model(), view->model());
    EXPECT_FALSE(view->getLayerSyncSelection());
    EXPECT_EQ(view->minimumSize(), QSize(200, 100));
    EXPECT_EQ(view->getViewModel(), walls);
    // One empty row plus the three objects of the walls layer.
    ASSERT_EQ(combo()->count(), 4);
    EXPECT_EQ(combo()->itemText(0), QString(17, ' '));
    // The empty row carries no object data, and looking up its object therefore gives null.
    EXPECT_FALSE(combo()->itemData(0, Qt::UserRole).isValid());
    EXPECT_EQ(selector->getObjectAt(0), nullptr);
    EXPECT_EQ(selector->getObjectAt(2), anchor);
    // Row 4 is one past the last row; a row out of range has to give null.
    EXPECT_EQ(selector->getObjectAt(4), nullptr);
    EXPECT_EQ(combo()->itemText(3), "Tirante attivo");
    QToolButton* button = selector->getGoToLayerButton();
    EXPECT_TRUE(button->isVisibleTo(selector));
    EXPECT_EQ(button->toolTip(), "Vai alla libreria di questo oggetto");
    EXPECT_FALSE(button->icon().isNull());

    // The list follows the layer; the selection does not follow either way.
    add(walls, "lvAnchor", "Tirante nuovo");
    EXPECT_EQ(combo()->count(), 5);
    // Selecting in the layer leaves the list alone because its sync flag was found off above.
    walls->addObjectSelection(anchor);
    EXPECT_TRUE(view->selectedItems().isEmpty());

    // A refresh replaces the list: the old one goes with the combo box's old view.
    QPointer<iLayerListView> old = view;
    // The arguments are the same as in SetUp, so only the list object changes. The count stays at
    // 5, the empty row plus four objects, which shows that the refill starts afresh and does not
    // append.
    selector->setHandledClasses("Paratie", "lvWallsView", "lvAnchor");
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(combo()->count(), 5);
    saveScreenshot(*selector, "layer-list-view-selector");
    combo()->showPopup();
    saveScreenshot(*selector->getListView(), "layer-list-view-selector-dropdown");
    combo()->hidePopup();
}

TEST_F(Selector, ChoosingAnObjectOfTheItemClassTellsItsClassAndTheEmptyRowNothing) {
    // Moving to the empty row first gives the keys a known start. The recorder is cleared
    // afterwards, so that neither the fill nor this move counts.
    combo()->setCurrentIndex(0);
    combo()->setFocus();
    chosen.clear();
    QTest::keyClick(combo(), Qt::Key_Down); // "Paratia Nord": a wall, not an anchor
    EXPECT_TRUE(chosen.empty());
    QTest::keyClick(combo(), Qt::Key_Down); // "Tirante"
    QTest::keyClick(combo(), Qt::Key_Down); // "Tirante attivo", derived from the anchor
    QTest::keyClick(combo(), Qt::Key_Home); // the empty row
    ASSERT_EQ(combo()->currentIndex(), 0);
    // The first name is the layer's class, not its title, and the second is the chosen object's
    // own class: the tieback reports lvTieback although the handled item class is lvAnchor. Four
    // key presses give two reports.
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, std::string>>{{"iNodeLayer", "lvAnchor"},
                                                                        {"iNodeLayer", "lvTieback"}}));
}

TEST_F(Selector, TheGoToLibraryButtonMakesTheLayerCurrentWithTheChosenObjectAloneSelected) {
    QToolButton* button = selector->getGoToLayerButton();
    // The other layer is made current and the wall is selected in the walls layer, so a click that
    // wrongly acted would show in at least one of the two.
    iLayersManager::setCurrentLayer("Altro");
    walls->addObjectSelection(wall);

    // The empty row changes nothing; nor does an object not of the item class.
    for (int row : {0, 1}) {
        combo()->setCurrentIndex(row);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(iLayersManager::getCurrentLayer(), other);
        EXPECT_EQ(layerSelection(walls), QStringList{"Paratia Nord"});
    }

    // Row 3 is the tieback, which derives from the item class and so counts. The wall selected
    // earlier must be gone afterwards, since the chosen object replaces the selection and is not
    // added to it.
    combo()->setCurrentIndex(3);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);
    EXPECT_EQ(layerSelection(walls), QStringList{"Tirante attivo"});

    // No current row: the layer becomes current with nothing selected.
    iLayersManager::setCurrentLayer("Altro");
    // Index -1 is not the same as the empty row: at row 0 the click left the current layer and the
    // selection as they were, here it switches the layer and clears the selection.
    combo()->setCurrentIndex(-1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);
    EXPECT_TRUE(layerSelection(walls).isEmpty());

    // The row of a removed object goes with it.
    walls->removeObject(anchor, true);
    ASSERT_EQ(combo()->count(), 3);
    // The removed node's pointer is only compared here, not followed, so the loop does not depend
    // on the node still existing.
    for (int row = 0; row < combo()->count(); ++row)
        EXPECT_NE(selector->getObjectAt(row), anchor);
}

TEST_F(Selector, TheDropDownNeitherDeletesNorDragsTheLayersSelection) {
    iLayerListView* view = selector->getListView();
    // Gives the Delete key something it could remove; with nothing selected the check would prove
    // nothing.
    walls->addObjectSelection(anchor);
    // Qt offers a key to the focused widget as a ShortcutOverride before the ordinary key press.
    // Sending that event straight to the list needs no focus and no active window.
    QKeyEvent remove(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(view, &remove);
    // All three objects remain and no undo step was stored, so the key neither removed anything
    // nor prepared to.
    EXPECT_EQ(walls->getObjectsCount(), 3);
    EXPECT_TRUE(manager->getUndoRedoManager()->getUndoList().empty());

    // The button held since a press elsewhere (opening the drop-down) starts no drag.
    combo()->showPopup();
    // The button that caused the event is none, while the left one is reported as held: a move
    // during a press that this list has not received.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(view->findChild<QDrag*>(), nullptr);
    combo()->hidePopup();
}

TEST_F(Selector, MissingPiecesLeaveNoDropDown) {
    struct Case {
        const char* layer;
        const char* viewClass;
        bool buttonShown;
    };
    // The first two cases lack the view class or the layer, and the button is hidden. In the third
    // both names are known but the class makes an object that is no list view: there is still no
    // list, yet the button is shown.
    for (const Case& c : {Case{"Paratie", "lvNoSuchView", false}, Case{"Nessuno", "lvWallsView", false},
                          Case{"Paratie", "lvNotAView", true}}) {
        SCOPED_TRACE(c.viewClass);
        // A new selector for each case, so that no list is left over from the case before.
        TestSelector fresh;
        fresh.setHandledClasses(c.layer, c.viewClass, "lvAnchor");
        EXPECT_EQ(fresh.getListView(), nullptr);
        EXPECT_EQ(fresh.getComboBox()->count(), 0);
        EXPECT_EQ(fresh.getGoToLayerButton()->isVisibleTo(&fresh), c.buttonShown);
        QTest::mouseClick(fresh.getGoToLayerButton(), Qt::LeftButton); // harmless
    }
    // A selector that had a list and loses the view class keeps the list and hides the button.
    selector->setHandledClasses("Paratie", "lvNoSuchView", "lvAnchor");
    EXPECT_FALSE(selector->getGoToLayerButton()->isVisibleTo(selector));
}

TEST(SelectorRegistry, TheFirstClassFilterOfAPairStays) {
    EXPECT_TRUE(iLayerListViewSelector::registerClassFilter("lvLayer", "lvItem", {"a", "b"}));
    // A second registration of the same pair also returns true, so the return value does not tell
    // whether the filter was taken; the lookup below shows that {"a", "b"} stayed.
    EXPECT_TRUE(iLayerListViewSelector::registerClassFilter("lvLayer", "lvItem", {"c"}));
    EXPECT_TRUE(iLayerListViewSelector::registerClassFilter("lvLayer", "lvOther", {"c"}));
    std::set<std::string> classes;
    ASSERT_TRUE(iLayerListViewSelector::getRegisteredClassFilter("lvLayer", "lvItem", classes));
    EXPECT_EQ(classes, (std::set<std::string>{"a", "b"}));
    // The same set is passed again while it still holds "a" and "b". Only "c" may come back, so a
    // lookup replaces the contents and does not merge into them.
    ASSERT_TRUE(iLayerListViewSelector::getRegisteredClassFilter("lvLayer", "lvOther", classes));
    EXPECT_EQ(classes, std::set<std::string>{"c"});
    EXPECT_FALSE(iLayerListViewSelector::getRegisteredClassFilter("lvLayer", "lvNone", classes));
}

// ---- material and image selectors ---------------------------------------------------------------

class ObjectSelectors : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
        images = iLayersManager::registerNodeLayerClass("iImagesLayer", "iImagesLayer");
        ASSERT_TRUE(materials && images);
        // The order of adding gives concrete row 1 and steel row 2 in the material selector. A
        // failed cast leaves null, which the assertion below catches.
        concrete = dynamic_cast<iMaterialGroup*>(add(materials, "iMaterialGroup", "Calcestruzzo"));
        steel = dynamic_cast<iMaterialGroup*>(add(materials, "iMaterialGroup", "Acciaio"));
        photo = dynamic_cast<iImageGroup*>(add(images, "iImageGroup", "Foto"));
        ASSERT_TRUE(concrete && steel && photo);
    }

    iNodeLayer* materials = nullptr;
    iNodeLayer* images = nullptr;
    iMaterialGroup* concrete = nullptr;
    iMaterialGroup* steel = nullptr;
    iImageGroup* photo = nullptr;
};

TEST_F(ObjectSelectors, SetValueSelectsTheRowOfTheObjectAndReportsTheChange) {
    auto* selector = keep(new iMaterialSelectorWidget);
    EXPECT_EQ(selector->getLayerName(), "iMaterialsLayer");
    EXPECT_EQ(selector->getViewClass(), "iMaterialsView");
    EXPECT_EQ(selector->getItemClass(), "iMaterialGroup");
    // No setHandledClasses call was needed: the constructor already listed the empty row and the
    // two materials.
    ASSERT_EQ(selector->getComboBox()->count(), 3);
    std::vector<iMaterialGroup*> values;
    QObject::connect(selector, qOverload<iMaterialGroup*>(&iMaterialSelectorWidget::valueChanged),
                     [&](iMaterialGroup* m) { values.push_back(m); });

    selector->setValue(steel);
    EXPECT_EQ(selector->getComboBox()->currentIndex(), 2);
    // Null stands for the empty row, so the index becomes 0 and a null value is reported, unlike
    // an object without a row, which gives -1.
    selector->setValue(nullptr);
    EXPECT_EQ(selector->getComboBox()->currentIndex(), 0);
    EXPECT_EQ(values, (std::vector<iMaterialGroup*>{steel, nullptr}));

    // A material of no listed row (another layer's): no row at all.
    osg::ref_ptr<iMaterialGroup> foreign = new iMaterialGroup;
    walls->addObject(foreign.get(), false);
    values.clear();
    selector->setValue(foreign.get());
    EXPECT_EQ(selector->getComboBox()->currentIndex(), -1);
    EXPECT_TRUE(values.empty()); // no row, nothing to report

    EXPECT_EQ(selector->getItemAt(1), concrete);
    EXPECT_EQ(selector->getItemAt(0), nullptr);
    EXPECT_EQ(selector->getItemAt(7), nullptr);
    selector->setValue(steel);
    selector->show();
    saveScreenshot(*selector, "material-selector");
}

TEST_F(ObjectSelectors, AClientMayRefreshTheSelectorWhileItReportsAValue) {
    auto* selector = keep(new iMaterialSelectorWidget);
    QPointer<iLayerListView> first = selector->getListView();
    QObject::connect(selector, qOverload<iMaterialGroup*>(&iMaterialSelectorWidget::valueChanged),
                     [selector, refreshed = false](iMaterialGroup*) mutable {
                         // The slot refills the selector, and the refill calls the slot again.
                         // Without this flag each refill would start another one and the recursion
                         // would not end.
                         if (refreshed)
                             return; // the refill reports a value too
                         refreshed = true;
                         selector->setHandledClasses("iMaterialsLayer", "iMaterialsView", "iMaterialGroup");
                     });
    selector->setValue(steel); // the list guarded during the change is replaced by the slot
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(selector->getListView(), nullptr);
    // The new list must deliver its signals. Signals blocked on the old list during the change
    // must not end up blocked on its replacement.
    EXPECT_FALSE(selector->getListView()->signalsBlocked());
}

TEST_F(ObjectSelectors, ChoosingARowReportsTheObjectAndActivation) {
    auto* selector = keep(new iImageSelectorWidget);
    selector->show();
    ASSERT_EQ(selector->getComboBox()->count(), 2);
    std::vector<iImageGroup*> values, activations;
    QObject::connect(selector, qOverload<iImageGroup*>(&iImageSelectorWidget::valueChanged),
                     [&](iImageGroup* i) { values.push_back(i); });
    QObject::connect(selector, qOverload<iImageGroup*>(&iImageSelectorWidget::activated),
                     [&](iImageGroup* i) { activations.push_back(i); });
    // Starts from the empty row with an empty record, so the Down key moves from row 0 to row 1
    // and each key press accounts for exactly one entry in both vectors.
    selector->setValue(nullptr);
    values.clear();
    selector->getComboBox()->setFocus();
    QTest::keyClick(selector->getComboBox(), Qt::Key_Down);
    EXPECT_EQ(values, std::vector<iImageGroup*>{photo});
    EXPECT_EQ(activations, std::vector<iImageGroup*>{photo});
    QTest::keyClick(selector->getComboBox(), Qt::Key_Up);
    EXPECT_EQ(values, (std::vector<iImageGroup*>{photo, nullptr}));
    EXPECT_EQ(activations, (std::vector<iImageGroup*>{photo, nullptr}));
    // The image selector never hands out a material.
    EXPECT_EQ(selector->getItemAt(1), photo);
}

TEST_F(ObjectSelectors, WithoutTheViewClassTheSelectorsHaveNoRows) {
    // The layers exist but nothing registers "iMaterialsView" under another layer name.
    iMaterialSelectorWidget selector;
    selector.setHandledClasses("iMaterialsLayer", "lvNoSuchView", "iMaterialGroup");
    EXPECT_FALSE(selector.getGoToLayerButton()->isVisibleTo(&selector));
    // There is no expectation on the result; the call only has to return normally after the view
    // class was not found.
    selector.setValue(nullptr);
}

// ---- map combo box ------------------------------------------------------------------------------

TEST(MapPtrList, RowsAreInLabelOrderWithTheRowOfTheCurrentValueCurrent) {
    // Sorted by label the rows are alfa (2), beta (1), città (3), so neither the order written
    // here nor the order of the values is kept.
    const iSimpleMapList map = {{"beta", 1}, {"alfa", 2}, {"città", 3}};
    struct Case {
        int current;
        int row;
    };
    // Value 1 belongs to beta and gives row 1, value 2 to alfa and row 0, value 3 to città and row
    // 2. Value 7 is not in the map, so no row is current.
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 2}, Case{7, -1}}) {
        SCOPED_TRACE(c.current);
        iMapPtrListWidget combo;
        // The value refers to the map by address, so the map is declared before the combo box and
        // outlives it.
        combo.setMap(iSimpleMapListPtr(&map, c.current));
        ASSERT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.itemText(0), "alfa");
        EXPECT_EQ(combo.itemText(1), "beta");
        EXPECT_EQ(combo.itemText(2), "città");
        EXPECT_EQ(combo.itemData(0, Qt::UserRole), QVariant(2));
        EXPECT_EQ(combo.currentIndex(), c.row);
    }
    iMapPtrListWidget empty;
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.getMap().map, nullptr);
    EXPECT_EQ(empty.getMap().current, 0);
}

TEST(MapPtrList, SetMapReportsOnlyAChangedValueAndOnlyOnce) {
    const iSimpleMapList map = {{"beta", 1}, {"alfa", 2}};
    iMapPtrListWidget combo;
    std::vector<iSimpleMapListPtr> values;
    QObject::connect(&combo, &iMapPtrListWidget::valueChanged,
                     [&](iSimpleMapListPtr v) { values.push_back(v); });
    // Watches Qt's own index signal beside valueChanged, to tell a reported value from a mere
    // change of row.
    QSignalSpy rows(&combo, qOverload<int>(&QComboBox::currentIndexChanged));

    combo.setMap(iSimpleMapListPtr(&map, 1));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(rows.count(), 0); // refilled with its signals blocked
    values.clear();
    // Same map and same current value as before, so nothing is reported.
    combo.setMap(iSimpleMapListPtr(&map, 1));
    EXPECT_TRUE(values.empty());
    combo.setMap(iSimpleMapListPtr(&map, 2));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], iSimpleMapListPtr(&map, 2));
    EXPECT_EQ(rows.count(), 0);
    // Value 2 is alfa, the first label in order. The row did move from 1 to 0, though the index
    // signal stayed silent.
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(MapPtrList, ChoosingARowStoresItsValueAndReportsTheWholeValue) {
    const iSimpleMapList map = {{"beta", 1}, {"alfa", 2}};
    iMapPtrListWidget combo;
    // Set before the slot is connected, so the record holds only what the key press causes.
    combo.setMap(iSimpleMapListPtr(&map, 2));
    std::vector<iSimpleMapListPtr> values;
    QObject::connect(&combo, &iMapPtrListWidget::valueChanged,
                     [&](iSimpleMapListPtr v) { values.push_back(v); });
    combo.show();
    combo.setFocus();
    // From alfa in row 0 the key goes to beta in row 1, whose value is 1. The map pointer stays
    // the same and only the current value changes.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.getMap(), iSimpleMapListPtr(&map, 1));
    EXPECT_EQ(values, std::vector<iSimpleMapListPtr>{iSimpleMapListPtr(&map, 1)});
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    // Saving a pixmap does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    combo.grab().save(folder + "/map-pointer-combo.png");
}

// ---- image preview ------------------------------------------------------------------------------

TEST(ImagePreview, ShowsThePictureAtItsOwnSizeAndDropsTheOneBefore) {
    iImagePreviewWidget preview;
    preview.resize(200, 150);
    QPixmap first(300, 120);
    first.fill(Qt::darkYellow);
    preview.setPixmap(first);
    // A guarded pointer, so that the deletion of this label by the second setPixmap can be seen
    // without touching freed memory.
    QPointer<QLabel> label = qobject_cast<QLabel*>(preview.widget());
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(label->size(), QSize(300, 120));
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(300, 120));
    // With a resizable widget the scroll area would stretch the label to its viewport and the
    // picture would lose its own size.
    EXPECT_FALSE(preview.widgetResizable());
    preview.show();
    // The scroll ranges are worked out when the shown area is laid out, so pending events are
    // handled before they are read.
    QCoreApplication::processEvents();
    // Wider than the area: it scrolls by the width that does not fit; the height fits.
    EXPECT_EQ(preview.horizontalScrollBar()->maximum(), 300 - preview.viewport()->width());
    EXPECT_EQ(preview.verticalScrollBar()->maximum(), 0);

    QPixmap second(40, 30);
    second.fill(Qt::darkMagenta);
    preview.setPixmap(second);
    // The old label has to be gone as soon as setPixmap returns; no events are processed in
    // between.
    EXPECT_TRUE(label.isNull());
    EXPECT_EQ(preview.widget()->size(), QSize(40, 30));
}

} // namespace
