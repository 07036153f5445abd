// The search field with the real searcher over two small layers: the popup of results under the
// field, the rows, choosing an object or a layer, and rows that went stale.

#include "framework/gui/shell/iSearchWidget.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <osg/ref_ptr>

#include <memory>

// A command the search finds by its alias, and a command that is no tool.
class tSearchedTool : public iInteractor {
    KESTRUM_DECLARE(tSearchedTool, iInteractor, 1)
};
// The class is reached by its name as a string: the command test gives "tSearchedTool" an alias
// and then finds and starts it through the popup.
KESTRUM_REGISTER(tSearchedTool)

namespace {

// Two layers, one with three objects and one with a single object, are searched through a real
// widget. Tests type into the field, look rows up by their text and double-click them, then read
// the result from the layers.
class Search : public testing::Test {
protected:
    void SetUp() override {
        layers = std::make_unique<iLayersManager>();
        // The aliases are the texts by which the layers are found and shown: "database" finds the
        // row "Database oggetti", not "Paratie". Neither alias holds a "p", so typing that letter
        // lists no layer.
        Kestrum::setClassAlias("iNodeLayer", "Database oggetti");
        Kestrum::setClassAlias("iGeometricsLayer", "Geometrie");
        walls = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
        shapes = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
        // A failed ASSERT here skips the test body, but TearDown still runs; resetting a widget
        // that is still null does nothing.
        ASSERT_TRUE(walls && shapes);
        north = add(walls, "Paratia nord");
        south = add(walls, "Paratia sud");
        anchor = add(walls, "Tirante più lungo");
        line = add(shapes, "Linea di quota");
        // The layer without the walls starts as the current one, so a test that ends with the
        // walls layer current has seen a real change.
        iLayersManager::setCurrentLayer("iGeometricsLayer");

        widget = std::make_unique<iSearchWidget>();
        widget->setLayersManager(layers.get());
        widget->move(100, 100);
        widget->show();
        widget->activateWindow();
        field = widget->getLineEdit();
        field->setFocus();
        tree = widget->getResultTree();
        popup = widget->getPopup();
    }
    // The widget holds a plain pointer to the layers manager, so it goes first; the layers'
    // objects are freed while the manager still exists.
    void TearDown() override {
        widget.reset();
        layers->freeLayerObjects();
        layers.reset();
    }

    // The local reference keeps the new object alive until the layer has taken it. The pointer
    // returned owns nothing and is good only while the layer keeps the object.
    iNodeGroup* add(iNodeLayer* layer, const char* name) {
        osg::ref_ptr<iNodeGroup> object = new iNodeGroup;
        object->set_name(name);
        layer->addObject(object.get(), false);
        return object.get();
    }

    QStringList names() const {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }

    // The match is exact, case included, and the first one wins; null when there is none, so
    // callers assert before using it. The item lasts only until the rows are rebuilt or cleared.
    QTreeWidgetItem* row(const QString& name) const {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // Item rectangles are in viewport coordinates, so the events go to the viewport and not to the
    // tree. The position is taken once, before the first click, and the item is not touched again,
    // since choosing a row may clear the list.
    void doubleClick(QTreeWidgetItem* item) {
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<iLayersManager> layers;
    iNodeLayer* walls = nullptr;
    iNodeLayer* shapes = nullptr;
    iNodeGroup *north = nullptr, *south = nullptr, *anchor = nullptr, *line = nullptr;
    std::unique_ptr<iSearchWidget> widget;
    QLineEdit* field = nullptr;
    QTreeWidget* tree = nullptr;
    iPopupWidget* popup = nullptr;
};

TEST_F(Search, OneLetterOpensThePopupUnderTheFieldWhileTheFieldKeepsTheFocus) {
    QTest::keyClicks(field, "P");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(field->hasFocus());
    // At the field's bottom-left corner, moved up as far as the screen needs (the list is 600
    // pixels high), but never above the screen's top.
    const QPoint corner = field->mapToGlobal(field->rect().bottomLeft());
    const int height = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_EQ(popup->x(), corner.x());
    // With 1080 pixels available, a corner at 500 and a popup 600 high, 1100 passes the limit and
    // the popup goes to 1080 - 600 - 2 = 478. With only 500 available the sum would be -102, and
    // the top is held at 0.
    EXPECT_EQ(popup->y(),
              std::max(0, corner.y() + popup->height() >= height ? height - popup->height() - 2 : corner.y()));
    // The objects, then the tools whose alias holds a "p" (the transform tools among them).
    EXPECT_EQ(names(), (QStringList{"Paratia nord", "Paratia sud", "Tirante più lungo", "Specchia", "Pan",
                                    "Sposta lungo un asse", "Sposta su un piano", "Sposta"}));
    // The second column tells the kind of row: the class name for these objects, "Database" for
    // the layer and "Comando" for the command in the tests below.
    EXPECT_EQ(row("Paratia nord")->text(1), "iNodeGroup");
    saveScreenshot(*popup, "iSearchWidget");
    // Deleting the text clears the rows.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(Search, ANameWithAnAccentedLetterIsFound) {
    // Capitals against a name in small letters: ignoring case must work for "Ù" too, which folding
    // of ASCII letters alone would miss. The accent still counts, as "Sposta su un piano" is not
    // listed.
    QTest::keyClicks(field, QString::fromUtf8("PIÙ"));
    EXPECT_EQ(names(), (QStringList{"Tirante più lungo"}));
}

TEST_F(Search, TextThatMatchesNothingEmptiesTheOpenPopup) {
    QTest::keyClicks(field, "Paratia");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The letters are added to the text already there, so the search is now for "Paratiaxyz".
    QTest::keyClicks(field, "xyz");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(Search, DoubleClickingAnObjectMakesItsLayerCurrentWithOnlyThatObjectSelected) {
    // Another object of the same layer is selected beforehand, so the single selected object found
    // later shows that the old selection was replaced and not extended.
    walls->addObjectSelection(north);
    QTest::keyClicks(field, "sud");
    QTreeWidgetItem* item = row("Paratia sud");
    ASSERT_NE(item, nullptr);
    doubleClick(item);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);
    iNodeList selected;
    walls->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].get(), south);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(Search, DoubleClickingALayerMakesItCurrent) {
    QTest::keyClicks(field, "database");
    QTreeWidgetItem* item = row("Database oggetti");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(1), "Database");
    doubleClick(item);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), walls);
    EXPECT_FALSE(popup->isVisible());
}

// A command row starts its command as the running tool; the field is cleared and the popup
// closed.
TEST_F(Search, DoubleClickingACommandRunsItAsTheCurrentTool) {
    // Set before typing, because the rows are filled as the text changes. The longer text "tirante
    // di" keeps the object "Tirante più lungo" out of the match.
    ASSERT_TRUE(Kestrum::setClassAlias("tSearchedTool", "Tirante di prova"));
    // Never passed to the widget, yet the command is expected to land in it, so it must exist
    // before the double click.
    iInteractorManager interactors;
    QTest::keyClicks(field, "tirante di");
    QTreeWidgetItem* item = row("Tirante di prova");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(1), "Comando");
    doubleClick(item);
    ASSERT_NE(interactors.getCurrentInteractor(), nullptr);
    EXPECT_STREQ(interactors.getCurrentInteractor()->getClassName(), "tSearchedTool");
    // One tool only, although the helper sends a single click before the double click.
    EXPECT_EQ(interactors.getCount(), 1);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(popup->isVisible());
    // Takes the tool off again before the manager is destroyed at the end of the test, ahead of
    // TearDown.
    interactors.popInteractor();
}

TEST_F(Search, ARowWhoseObjectWentAwayOnlyClearsTheFieldAndClosesThePopup) {
    QTest::keyClicks(field, "nord");
    QTreeWidgetItem* item = row("Paratia nord");
    ASSERT_NE(item, nullptr);
    // The row was built before the removal and the text does not change afterwards, so the item is
    // still in the tree while its object is gone.
    walls->removeObject(north, true); // the object is freed
    north = nullptr;
    doubleClick(item);
    // Still the layer set in SetUp: a stale row must not even switch to the layer its object was
    // in.
    EXPECT_EQ(iLayersManager::getCurrentLayer(), shapes);
    EXPECT_EQ(walls->getSelectionCount(), 0u);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(popup->isVisible());
}

} // namespace
