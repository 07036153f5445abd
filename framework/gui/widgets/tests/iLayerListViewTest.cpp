// The list of a layer's objects as a real widget: what it lists, filtering, both directions of
// the selection, renaming, the Delete key with its undo step, and dragging.

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <cstdint>
#include <memory>

namespace {

// Holds a list already bound to a layer of five objects, picked for the edge cases: two spellings
// of the same word in different case, an accented letter, a class derived from another and an
// empty name. The helpers read both sides separately, so a test can tell what the list shows from
// what the layer has selected.
class ListView : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        northWall = add(walls, "lvWall", "Paratia Nord");
        southWall = add(walls, "lvWall", "paratia sud");
        northAnchor = add(walls, "lvAnchor", "Tirante NORD");
        town = add(walls, "lvTieback", "Città alta");
        unnamed = add(walls, "lvWall", "");
        view = keep(new iLayerListView);
        // The layer is attached after its objects exist, so the first five items come from the
        // initial fill; objects added inside a test reach the list through the layer's
        // notifications.
        view->setViewModel(walls);
        view->resize(300, 500);
    }

    // The texts of the listed items, top to bottom.
    QStringList shown() const {
        // Walks the rows actually in the list. An item taken out by a filter is missing here,
        // although getObjectItem can still find it.
        QStringList texts;
        for (int i = 0; i < view->count(); ++i)
            texts << view->item(i)->text();
        return texts;
    }

    // Keeps the order in which the layer reports its selection, so comparisons with it also check
    // that order.
    QStringList layerSelection() const {
        iNodeList selected;
        walls->getSelectionList(selected);
        QStringList names;
        for (const osg::ref_ptr<osg::Node>& node : selected)
            names << QString::fromStdString(dynamic_cast<iNodeGroup*>(node.get())->get_name());
        return names;
    }

    QStringList listSelection() const {
        QStringList names;
        for (QListWidgetItem* item : view->selectedItems())
            names << item->text();
        // The order of selectedItems is not something to rely on, so the names are sorted;
        // expected lists have to be written in sorted order too.
        names.sort();
        return names;
    }

    // The point is in viewport coordinates, so mouse events must go to the viewport and not to the
    // view itself. The object's item has to be in the list.
    QPoint centre(osg::Node* node) const { return view->visualItemRect(view->getObjectItem(node)).center(); }

    osg::Node* northWall = nullptr;
    osg::Node* southWall = nullptr;
    osg::Node* northAnchor = nullptr;
    osg::Node* town = nullptr;
    osg::Node* unnamed = nullptr;
    iLayerListView* view = nullptr;
};

TEST_F(ListView, ListsEveryDocumentObjectWithItsNameIconAndAddressButNoGhosts) {
    osg::ref_ptr<iGhostNode> ghost = new iGhostNode;
    walls->addObject(ghost.get(), false);
    // Five and not six: the ghost was added to the layer but got no item.
    ASSERT_EQ(view->count(), 5);
    EXPECT_EQ(view->getObjectItems().size(), 5u);
    EXPECT_EQ(view->getObjectItem(ghost.get()), nullptr);

    QListWidgetItem* item = view->getObjectItem(town);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Città alta");
    // The item stores the node's address as an integer. That address is what leads back from an
    // item to its object.
    EXPECT_EQ(item->data(Qt::UserRole).toLongLong(), qlonglong(reinterpret_cast<std::uintptr_t>(town)));
    EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(view->getItemObject(item), town);
    // The icon is the class icon of the object's class.
    EXPECT_EQ(item->icon().pixmap(32, 32).toImage().pixel(16, 16), QColor(Qt::darkGreen).rgb());
    EXPECT_EQ(view->iconSize(), QSize(50, 50));

    view->show();
    walls->addObjectSelection(northAnchor);
    saveScreenshot(*view, "layer-list-view");
    walls->clearObjectSelection();

    // Later objects join, removed ones leave, a rename shows.
    osg::Node* later = add(walls, "lvAnchor", "Tirante sud");
    EXPECT_EQ(shown().last(), "Tirante sud");
    walls->removeObject(later, true);
    // The removed node's address serves only as a key for the lookup.
    EXPECT_EQ(view->getObjectItem(later), nullptr);
    EXPECT_FALSE(shown().contains("Tirante sud"));
    // The name is changed on the object, not on the item, so the new text shows that the list
    // listens to its objects.
    dynamic_cast<iNodeGroup*>(southWall)->set_name("Paratia sud-est");
    EXPECT_EQ(view->getObjectItem(southWall)->text(), "Paratia sud-est");
    walls->removeAllObjects();
    EXPECT_EQ(view->count(), 0);
    EXPECT_TRUE(view->getObjectItems().empty());
}

TEST_F(ListView, TheNameAndClassFiltersWorkAsOneTable) {
    osg::Node* container = add(walls, "lvWall", "__#iGeometricRendererNodes#__");
    struct Case {
        const char* name;
        std::set<std::string> classes;
        QStringList expected; // in list order; the unnamed and container items always stay
    };
    // The words of the name filter must all occur, in any order and in any case. "nord  paratia"
    // keeps "Paratia Nord", while "Tirante NORD" lacks the second word; the double space asks for
    // nothing more. With both filters set, an item must pass both: "nord" with lvAnchor leaves out
    // "Paratia Nord".
    const Case cases[] = {
        {"nord  paratia", {}, {"Paratia Nord", "", "__#iGeometricRendererNodes#__"}},
        {"NORD", {}, {"Paratia Nord", "Tirante NORD", "", "__#iGeometricRendererNodes#__"}},
        {"CITTÀ", {}, {"Città alta", "", "__#iGeometricRendererNodes#__"}},
        {"nord", {"lvAnchor"}, {"Tirante NORD", "", "__#iGeometricRendererNodes#__"}},
        // An exact class: the derived tieback is not an lvAnchor.
        {"", {"lvAnchor"}, {"Tirante NORD", "", "__#iGeometricRendererNodes#__"}},
        {"",
         {"lvWall", "lvTieback"},
         {"Paratia Nord", "paratia sud", "Città alta", "", "__#iGeometricRendererNodes#__"}},
        {"nessuno", {}, {"", "__#iGeometricRendererNodes#__"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both filters are reset before each case, so that a result does not depend on the case
        // before.
        view->setFilterByName("");
        view->setFilterByClasses({}); // every item back, in address order
        // The class filter is set first and the name filter second, so setting the name must not
        // put back items that the class filter took out.
        view->setFilterByClasses(c.classes);
        view->setFilterByName(c.name);
        QStringList expected = c.expected;
        QStringList got = shown();
        // Items put back are appended at the end: compare the sets.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }

    // Clearing both filters lists every object again, in the order of their node addresses.
    view->setFilterByName("");
    view->setFilterByClasses({});
    std::vector<osg::Node*> nodes = {northWall, southWall, northAnchor, town, unnamed, container};
    // Node addresses differ from run to run, so the expected order is worked out here and not
    // written down.
    std::sort(nodes.begin(), nodes.end());
    QStringList byAddress;
    for (osg::Node* node : nodes)
        byAddress << view->getObjectItem(node)->text();
    EXPECT_EQ(shown(), byAddress);
}

TEST_F(ListView, TheUnnamedObjectIsNeverTakenOutNorPutBack) {
    // takeItem removes the item from the list without deleting it, and the view still knows it by
    // its object. Its row is then -1, and a filter that put it back would give it a real row
    // again.
    view->takeItem(view->row(view->getObjectItem(unnamed))); // out of the list already
    view->setFilterByName("paratia");
    EXPECT_EQ(view->row(view->getObjectItem(unnamed)), -1);
    EXPECT_EQ(shown(), (QStringList{"Paratia Nord", "paratia sud"}));
    // The second filter brings "Tirante NORD" back and takes "paratia sud" out, so items do move
    // both ways while the unnamed one stays where it was.
    view->setFilterByName("nord");
    EXPECT_EQ(view->row(view->getObjectItem(unnamed)), -1);
    EXPECT_EQ(shown(), (QStringList{"Paratia Nord", "Tirante NORD"}));
}

TEST_F(ListView, SelectingItemsSelectsExactlyThoseObjectsWithOneNotification) {
    view->show();
    walls->addObjectSelection(town);
    // Connected after the first selection, so only the changes caused by the clicks are counted.
    EmissionCounter changes;
    walls->sigObjectsSelectionChanged.connect(&changes, &EmissionCounter::hit);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(northWall));
    // The click drops one object and selects another, yet the layer must announce this once, not
    // once per object.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(layerSelection(), QStringList{"Paratia Nord"});

    changes.count = 0;
    // The two walls are neighbours in the list, so the Shift range from the first to the second
    // covers exactly these two.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(southWall));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(layerSelection(), (QStringList{"Paratia Nord", "paratia sud"}));
    EXPECT_EQ(walls->getSelectionCount(), 2u);
    // The list still follows the layer afterwards.
    walls->clearObjectSelection();
    EXPECT_TRUE(view->selectedItems().isEmpty());
}

// A choice made in the list makes the list's layer current (the panel and the property grid
// follow the current layer); the layer's own selection shown in the list, and a list that does
// not follow the layer's selection, change no current layer.
TEST_F(ListView, AChoiceInTheListMakesItsLayerCurrent) {
    iNodeLayer* other = iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
    ASSERT_NE(other, nullptr);
    view->show();
    ASSERT_TRUE(iLayersManager::setCurrentLayer("Altro"));
    // The selection starts in the layer and only shows in the list, so the other layer has to stay
    // current.
    walls->addObjectSelection(town);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), other);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(northWall));
    EXPECT_EQ(layerSelection(), QStringList{"Paratia Nord"});
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);

    ASSERT_TRUE(iLayersManager::setCurrentLayer("Altro"));
    // With the flag off, a click still selects in the list but must not reach the layer or the
    // current-layer setting.
    view->setLayerSyncSelection(false);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(southWall));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), other);
}

TEST_F(ListView, ALayerSelectionSelectsTheItems) {
    walls->addObjectSelection(northAnchor);
    walls->addObjectSelection(town);
    EXPECT_EQ(listSelection(), (QStringList{"Città alta", "Tirante NORD"}));
    // Taking the layer's selection makes no selection change go back to the layer.
    EXPECT_EQ(layerSelection(), (QStringList{"Tirante NORD", "Città alta"}));
    walls->removeObjectSelection(northAnchor);
    EXPECT_EQ(listSelection(), QStringList{"Città alta"});
}

TEST_F(ListView, WithTheSyncFlagOffNeitherDirectionFollows) {
    view->show();
    view->setLayerSyncSelection(false);
    walls->addObjectSelection(town);
    EXPECT_TRUE(view->selectedItems().isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(northWall));
    // Each side now keeps its own selection: the click on the wall stays in the list, and the
    // layer still has the town.
    EXPECT_EQ(listSelection(), QStringList{"Paratia Nord"});
    EXPECT_EQ(layerSelection(), QStringList{"Città alta"});
}

TEST_F(ListView, RenamingAnItemRenamesItsObject) {
    view->show();
    QListWidgetItem* item = view->getObjectItem(southWall);
    view->setCurrentItem(item);
    view->editItem(item);
    // The item delegate creates its line editor as a child of the viewport, and it exists only
    // while the item is being edited.
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The old name is selected so that the first typed character replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, "Paratia ");
    // The accented letter is sent as a key event with its text given explicitly, not through
    // keyClicks like the plain characters around it.
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Agrave, QString("à"), Qt::NoModifier);
    QTest::keyClicks(editor, " valle");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits from a queued call
    auto* object = dynamic_cast<iNodeGroup*>(southWall);
    EXPECT_EQ(object->get_name(), "Paratia à valle");
    EXPECT_EQ(item->text(), "Paratia à valle");

    // A slot that changes the name again as it is stored: the item shows the stored name.
    struct Upper : sigslot::has_slots<sigslot::multi_threaded_local> {
        void renamed(Kestrum* o, std::string name) {
            const std::string upper = QString::fromStdString(name).toUpper().toStdString();
            // Storing the upper-case name announces a change again and calls this slot a second
            // time. Then "MURO" already equals its upper-case form, and the recursion ends.
            if (upper != name)
                o->set_name(upper);
        }
    } upper;
    object->sigNameChanged.connect(&upper, &Upper::renamed);
    // Setting the text from code takes the same way to the object as an edit by hand. The slot
    // changes the name while the item is still reporting its own change, and the item must end
    // with the object's name, not with "muro".
    item->setText("muro");
    EXPECT_EQ(object->get_name(), "MURO");
    EXPECT_EQ(item->text(), "MURO");
}

TEST_F(ListView, TheDeleteKeyStoresOneUndoStepAndRemovesTheSelectedObjects) {
    view->show();
    view->activateWindow();
    view->setFocus();
    // Key presses reach the list only when its window is active and it has the focus, so the test
    // stops here if that does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    walls->addObjectSelection(northWall);
    walls->addObjectSelection(town);
    // Selecting objects alone does not mark the document as changed; the deletion below has to be
    // what does.
    EXPECT_FALSE(manager->dbChanged());

    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{"paratia sud", "Tirante NORD", ""}));
    EXPECT_EQ(walls->getObjectsCount(), 3);
    const auto& steps = manager->getUndoRedoManager()->getUndoList();
    // Two objects were removed with one key press, and together they make a single undo step.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front()->getName(), "Elimina");
    EXPECT_TRUE(manager->dbChanged());

    // Nothing selected: no step, nothing removed.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(walls->getObjectsCount(), 3);

    manager->undo(0, true);
    // The restored objects are looked up by name and without regard to their rows, so the check
    // does not depend on getting back the same nodes or the same order.
    QStringList names = shown();
    EXPECT_EQ(names.size(), 5);
    EXPECT_TRUE(names.contains("Città alta"));
    EXPECT_TRUE(names.contains("Paratia Nord"));
    EXPECT_EQ(walls->getObjectsCount(), 5);
}

TEST_F(ListView, TheDragDataIsTheLayerClassAndTheSelectedAddressesInSelectionOrder) {
    // The town comes after the wall in the list but is selected first. The addresses below follow
    // this order, not the order of the rows.
    walls->addObjectSelection(town);
    walls->addObjectSelection(northWall);
    // The test takes ownership of the returned data and deletes it.
    std::unique_ptr<QMimeData> data(view->createDragMimeData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{"iapplication/dragdrop.data"});
    QByteArray bytes = data->data("iapplication/dragdrop.data");
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QStringList values;
    // Reads to the very end of the data, so an extra value after the two addresses would show up
    // as a difference.
    while (!in.atEnd()) {
        QString value;
        in >> value;
        // Stops at the first string that cannot be read, so the loop does not go on with a broken
        // stream.
        ASSERT_EQ(in.status(), QDataStream::Ok);
        values << value;
    }
    // All values are strings: first the layer's class, then each address as a decimal number.
    EXPECT_EQ(values,
              (QStringList{"iNodeLayer", QString::number(qulonglong(reinterpret_cast<std::uintptr_t>(town))),
                           QString::number(qulonglong(reinterpret_cast<std::uintptr_t>(northWall)))}));
}

TEST_F(ListView, ALargeDragPictureIsScaledToFitAndHeldAtItsCentre) {
    struct Case {
        QSize size, scaled;
    };
    // The longer side is limited to 400 and the proportions are kept: 800 x 200 is halved to 400 x
    // 100, and 200 x 900 gives 200 * 400 / 900 = 88.9, cut to 88. A picture of exactly 400 is left
    // alone, and a small one is not enlarged.
    for (const Case& c : {Case{{800, 200}, {400, 100}}, Case{{200, 900}, {88, 400}},
                          Case{{400, 400}, {400, 400}}, Case{{32, 32}, {32, 32}}}) {
        QPixmap pixmap(c.size);
        pixmap.fill(Qt::blue);
        EXPECT_EQ(iLayerListView::makeDragPixmap(pixmap).size(), c.scaled)
            << c.size.width() << "x" << c.size.height();
    }

    // A real drag: press on the wide object and move past the start distance.
    osg::Node* wide = add(walls, "lvWide", "Trave larga");
    view->show();
    QPoint at = centre(wide);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    // The press alone already selects the object, before any release, so a drag begun with the
    // same press carries it.
    EXPECT_EQ(layerSelection(), QStringList{"Trave larga"});
    EXPECT_EQ(view->findChild<QDrag*>(), nullptr);
    // A short move is an ordinary move.
    QMouseEvent small(QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &small);
    EXPECT_EQ(view->findChild<QDrag*>(), nullptr);
    // Two pixels beyond the platform's start distance, so the move counts as a drag whatever that
    // distance is set to.
    const QPoint far = at + QPoint(QApplication::startDragDistance() + 2, 0);
    QMouseEvent move(QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // The drag can be found this way because it is created as a child of the view.
    auto* drag = view->findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->pixmap().size(), QSize(400, 100));
    // Half of 400 x 100, the centre of the scaled picture and not of the original one.
    EXPECT_EQ(drag->hotSpot(), QPoint(200, 50));
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(drag->defaultAction(), Qt::CopyAction);
    ASSERT_NE(drag->mimeData(), nullptr);
    EXPECT_TRUE(drag->mimeData()->hasFormat("iapplication/dragdrop.data"));
    // Ends the press begun above, so that no button is left held for what follows.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, far);
}

TEST(ListViewRegistry, TheRegistryMakesAListViewWithoutParent) {
    // The registry hands out a base class pointer, which the test owns. The view has no parent
    // widget that would delete it a second time.
    std::unique_ptr<Kestrum> object(Kestrum::newClass("iLayerListView"));
    auto* view = dynamic_cast<iLayerListView*>(object.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_STREQ(view->getParentClassName(), "iBaseView");
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(int(view->editTriggers()), 12);
    // Following the layer's selection is the default, so a list that should stay independent has
    // to switch it off.
    EXPECT_TRUE(view->getLayerSyncSelection());
    EXPECT_TRUE(view->hasMouseTracking());
}

} // namespace
