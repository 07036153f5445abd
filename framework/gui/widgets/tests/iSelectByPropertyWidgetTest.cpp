// The select-by-property panel over a layer of objects of two sibling classes and of a class
// unrelated to them, driven by real clicks and typing.

#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/gui/widgets/iSelectByPropertyWidget.h"
#include "framework/gui/widgets/tests/SelectionTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <set>

namespace {

// Drives the panel the way a user does and reads the outcome from the layer rather than from the
// panel. SetUp fills one layer with seven objects of known height and width and shows a new panel
// over it. A test then ticks classes, which fills the property list, picks an entry to get its
// editor, types a value and presses the button. That order matters: with no class ticked there are
// no entries to pick, and an editor has to be fetched again after the picks change.
class SelectByProperty : public LayerViewTest {
protected:
    void SetUp() override {
        LayerViewTest::SetUp();
        // The values are spread so that an expected set tells what matched: 2.5 occurs in the
        // three classes, 3.0 in the two siblings, 4.0 in xb alone, and s1c is the one object with
        // width 7.
        s1a = object<sbS1>("s1a", 2.5, 0.0);
        s1b = object<sbS1>("s1b", 3.0, 0.0);
        s1c = object<sbS1>("s1c", 1.0, 7.0);
        s2a = object<sbS2>("s2a", 2.5, 0.0);
        s2b = object<sbS2>("s2b", 3.0, 0.0);
        xa = object<sbX>("xa", 2.5, 0.0);
        xb = object<sbX>("xb", 4.0, 0.0);
        panel = keep(new iSelectByPropertyWidget);
        panel->setLayers({walls});
        panel->resize(900, 520);
        panel->show();
        QApplication::setActiveWindow(panel);
    }
    void TearDown() override {
        // The widgets go before the layer does. Deletions put off with deleteLater normally wait
        // for the event loop, so they are carried out here by hand, ahead of the base tear-down.
        widgets.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LayerViewTest::TearDown();
    }

    template <class T> osg::Node* object(const char* name, double h, double w) {
        auto* made = dynamic_cast<T*>(add(walls, T::staticClassName(), name));
        made->set_h(h);
        // The test is made at compile time for each T: a class without set_w takes the height and
        // ignores w, and the call is not compiled for it.
        if constexpr (requires { made->set_w(w); })
            made->set_w(w);
        return made;
    }

    // Finds the button by the class name stored as a property, not by its label. A click toggles,
    // so a second call for the same class unticks it.
    void tick(const char* className) {
        for (QAbstractButton* button : panel->getClassSelector()->getButtonGroup()->buttons())
            if (button->property("_classfilterobid").toString() == className) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << className;
    }
    // Returns every match instead of the first, so that a test can prove a property is listed once
    // or not at all.
    QList<iSPListWidgetItem*> entries(const QString& text) const {
        QList<iSPListWidgetItem*> found;
        QListWidget* list = panel->getPropertyList();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                found.append(dynamic_cast<iSPListWidgetItem*>(list->item(i)));
        return found;
    }
    // Clicks the entry (a click toggles it) and answers its editor.
    QDoubleSpinBox* pick(const QString& text) {
        const QList<iSPListWidgetItem*> found = entries(text);
        // ADD_FAILURE with a return stands here because the fatal ASSERT macros need a function
        // that returns void.
        if (found.size() != 1) {
            ADD_FAILURE() << "entries named " << text.toStdString() << ": " << found.size();
            return nullptr;
        }
        QListWidget* list = panel->getPropertyList();
        // An item scrolled out of view has its rectangle outside the viewport, and the click would
        // miss it.
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        // Null when the editor is not a double spin box; type() checks for that before using it.
        return dynamic_cast<QDoubleSpinBox*>(found.front()->editor);
    }
    static void type(QDoubleSpinBox* editor, const char* text) {
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // With the old text selected, the keys replace it; otherwise they would be inserted into
        // it.
        editor->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(editor, text);
        // Return ends the edit, so the spin box holds the typed value before the button is
        // pressed.
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void press() { QTest::mouseClick(panel->getSelectButton(), Qt::LeftButton); }
    std::set<osg::Node*> selected() const {
        iNodeList nodes;
        walls->getSelectionList(nodes);
        // A set of bare pointers compares which objects are selected, whatever order the layer
        // lists them in.
        std::set<osg::Node*> result;
        for (const auto& node : nodes)
            result.insert(node.get());
        return result;
    }

    osg::Node *s1a, *s1b, *s1c, *s2a, *s2b, *xa, *xb;
    iSelectByPropertyWidget* panel = nullptr;
};

// Renders an icon at a fixed size and pixel format, so that comparing two results compares their
// pixels.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(SelectByProperty, ListsEachEditablePropertyOfTheTickedClassesOnce) {
    EXPECT_EQ(panel->minimumHeight(), 480);
    EXPECT_EQ(panel->getEditorArea()->minimumWidth(), 240);
    EXPECT_EQ(panel->getSelectButton()->text(), "Seleziona");

    // Nothing ticked: no entries, and the button selects nothing.
    EXPECT_EQ(panel->getPropertyList()->count(), 0);
    press();
    EXPECT_TRUE(selected().empty());

    tick("sbS1");
    tick("sbS2");
    const QList<iSPListWidgetItem*> heights = entries("Altezza");
    ASSERT_EQ(heights.size(), 1);
    EXPECT_EQ(heights.front()->samples.size(), 1u) << "one declaration, by the base";
    const QImage refresh = iconImage(QIcon(QPixmap(":/images/refresh.png")));
    // Two null images compare equal, so a picture that failed to load would let the next check
    // pass.
    ASSERT_FALSE(refresh.isNull());
    EXPECT_EQ(iconImage(heights.front()->icon()), refresh);
    EXPECT_EQ(entries("Larghezza").size(), 1);
    EXPECT_TRUE(entries("Nascosta").isEmpty()) << "hidden for its class by a callback";
    EXPECT_TRUE(entries("Altezza X").isEmpty());

    // The base's own icon, once it has one.
    iOverrideClassIcon("sbB", icon("base", QSize(32, 32), Qt::darkMagenta));
    // Unticks and ticks the class again, which rebuilds the list after the icon was replaced.
    tick("sbS2");
    tick("sbS2");
    ASSERT_EQ(entries("Altezza").size(), 1);
    const QImage base = iconImage(QIcon(QPixmap(icon("base", QSize(32, 32), Qt::darkMagenta))));
    ASSERT_FALSE(base.isNull());
    EXPECT_EQ(iconImage(entries("Altezza").front()->icon()), base);
    // Proves that the two pictures differ; otherwise the check above could not tell the new icon
    // from the fallback.
    EXPECT_NE(base, refresh);
    iOverrideClassIcon("sbB", QString());

    // Unticking everything empties the list again.
    tick("sbS1");
    tick("sbS2");
    EXPECT_EQ(panel->getPropertyList()->count(), 0);
}

TEST_F(SelectByProperty, SelectsTheObjectsWithTheTypedValueAndKeepsEarlierMatches) {
    tick("sbS1");
    tick("sbS2");
    QDoubleSpinBox* height = pick("Altezza");
    type(height, "2.5");
    press();
    // xa has the height 2.5 as well, but its class is not ticked and so it stays out.
    EXPECT_EQ(selected(), (std::set<osg::Node*>{s1a, s2a}));
    QCoreApplication::processEvents(); // the grid's new widgets show at the next turn
    saveScreenshot(*panel, "select-by-property");

    type(height, "3.0");
    press();
    // The second press adds s1b and s2b, whose height is 3.0, to the two objects selected before.
    EXPECT_EQ(selected(), (std::set<osg::Node*>{s1a, s2a, s1b, s2b}));

    // The grid is rebuilt when the picks change; the typed value stays in the entry.
    pick("Altezza");
    // The second click on the entry takes the pick back, which leaves the grid without label or
    // editor.
    EXPECT_EQ(panel->getEditorGrid()->count(), 0);
    height = pick("Altezza");
    ASSERT_NE(height, nullptr);
    EXPECT_DOUBLE_EQ(height->value(), 3.0);
}

TEST_F(SelectByProperty, TwoPickedPropertiesSelectTheUnion) {
    tick("sbS1");
    tick("sbS2");
    pick("Altezza");
    QDoubleSpinBox* width = pick("Larghezza");
    // Each change of the picks builds the grid anew.
    QDoubleSpinBox* height = dynamic_cast<QDoubleSpinBox*>(entries("Altezza").front()->editor);
    ASSERT_EQ(panel->getEditorGrid()->count(), 4) << "a label and an editor per pick";
    type(height, "2.5");
    type(width, "7");
    press();
    // s1c comes in by its width 7 although its height is 1.0; the other two come in by height with
    // width 0. If both values had to match, the set would be empty.
    EXPECT_EQ(selected(), (std::set<osg::Node*>{s1a, s2a, s1c}));
}

TEST_F(SelectByProperty, AnUnrelatedClassIsComparedThroughItsOwnDeclaration) {
    tick("sbS1");
    tick("sbS2");
    tick("sbX");
    // sbX declares the property under the label "Altezza X", yet it is merged into the entry that
    // is already there.
    ASSERT_EQ(entries("Altezza").size(), 1);
    EXPECT_TRUE(entries("Altezza X").isEmpty()) << "one entry per name, the first declaration's";
    QDoubleSpinBox* height = pick("Altezza");
    type(height, "2.5");
    press();
    // Now that sbX is ticked, xa matches by its own height of 2.5.
    EXPECT_EQ(selected(), (std::set<osg::Node*>{s1a, s2a, xa}));
    type(height, "4");
    press();
    // 4 matches xb alone; the other three are kept from the first press.
    EXPECT_EQ(selected(), (std::set<osg::Node*>{s1a, s2a, xa, xb}));
}

} // namespace
