// The vector items (one line of numbers, and the fields with their popup table) and the colour
// item, as rows of a real grid over a small test class, with the main user interface's layers
// manager so that the undo steps of the edits can be counted.

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iPropertyEditorTextItems.h"
#include "framework/gui/widgets/iPropertyEditorVectorItems.h"
#include "framework/gui/widgets/iSpreadWidget.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace ambrel_property_editor_vector_items_test {

// One property of each vector kind and a colour. The two "ti...Text" type names bind the
// one-line items, which the library binds to no type; "osg::Vec3f" is no registered type name.
class tiVectors : public iNodeGroup {
    KORRIN_CLASS(tiVectors, iNodeGroup, 1)
    KESTRUM_PROPERTY(osg::Vec2d, plane)
    KESTRUM_PROPERTY(osg::Vec3d, point)
    KESTRUM_PROPERTY(osg::Vec3f, turn) // radians, shown in degrees
    KESTRUM_PROPERTY(osg::Vec2d, planeLine)
    KESTRUM_PROPERTY(osg::Vec3f, turnLine) // radians, shown in degrees
    KESTRUM_PROPERTY(osg::Vec4f, colour)
    KESTRUM_PROPERTY(osg::Vec3f, misnamed)

public:
    tiVectors() {
        staticClass()->registerPropertiesOnce([] {
            Kestrum::setPropertyInfo("tiVectors", "turn", "Rotazione", "Generale", "", "", "iUCVec3fRadToGrad");
            Kestrum::setPropertyInfo("tiVectors", "turnLine", "Rotazione in linea", "Generale", "", "",
                                     "iUCVec3fRadToGrad");
            auto* cls = staticClass();
            __register_property__(cls, "osg::Vec2d", "plane", "Generale", &tiVectors::get_plane, &tiVectors::set_plane);
            __register_property__(cls, "osg::Vec3d", "point", "Generale", &tiVectors::get_point, &tiVectors::set_point);
            __register_property__(cls, "osg::Vec3", "turn", "Generale", &tiVectors::get_turn, &tiVectors::set_turn);
            __register_property__(cls, "tiVec2Line", "planeLine", "Linee", &tiVectors::get_planeLine,
                                  &tiVectors::set_planeLine);
            __register_property__(cls, "tiVec3Line", "turnLine", "Linee", &tiVectors::get_turnLine,
                                  &tiVectors::set_turnLine);
            __register_property__(cls, "iColor4", "colour", "Generale", &tiVectors::get_colour,
                                  &tiVectors::set_colour);
            __register_property__(cls, "osg::Vec3f", "misnamed", "Generale", &tiVectors::get_misnamed,
                                  &tiVectors::set_misnamed);
        });
    }
    tiVectors(const tiVectors& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~tiVectors() override = default;
};

KORRIN_REGISTER(tiVectors)

namespace {
using std::numbers::pi;

// The rotation converter's own numbers (three floats, radians stored, degrees shown).
float degreesShown(float radians) {
    return radians * 180.f / 3.1415927f;
}
} // namespace

class VectorItems : public UndoablePropertyItemsTest {
protected:
    void SetUp() override {
        UndoablePropertyItemsTest::SetUp();
        static const bool registered =
            iPropertyEditor::registerPropertyItemClass("tiVec2Line", "iPropertyEditorItemVec2", "") &&
            iPropertyEditor::registerPropertyItemClass("tiVec3Line", "iPropertyEditorItemVec3", "");
        ASSERT_TRUE(registered);
        iHideShowProperty("tiVectors", "name", false);
    }

    // `count` objects in the walls layer, selected and shown in the grid, in target order.
    std::vector<tiVectors*> objects(int count, const std::function<void(int, tiVectors*)>& init = {}) {
        std::vector<tiVectors*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(dynamic_cast<tiVectors*>(add(walls, "tiVectors", "Vettore")));
        std::sort(made.begin(), made.end());
        for (int i = 0; i < count; ++i) {
            made[static_cast<std::size_t>(i)]->set_name("Vettore " + std::to_string(i + 1));
            if (init)
                init(i, made[static_cast<std::size_t>(i)]);
        }
        selectSorted(made);
        showGrid();
        return made;
    }
    template <class Item> Item* row(const char* property) const {
        return dynamic_cast<Item*>(editor->findWidgetByProperty((std::string("tiVectors::") + property).c_str()));
    }
    // Types into a field as a user does and leaves it with Return.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Waits until the grid's refresh has shown `done`.
    static void settle(const std::function<bool()>& done) { ASSERT_TRUE(QTest::qWaitFor(done, 10000)); }
};

// ---- one-line vector items ---------------------------------------------------------------------

// Changing one number of the line writes that component into every object and keeps each
// object's own other component.
TEST_F(VectorItems, TheLineWritesOnlyTheComponentTheUserChanged) {
    const std::vector<tiVectors*> two = objects(2, [](int i, tiVectors* o) {
        o->set_planeLine(i == 0 ? osg::Vec2d(1, 2) : osg::Vec2d(5, 6));
    });
    auto* line = row<iPropertyEditorItemVec2>("planeLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "5  6");
    EXPECT_TRUE(line->getConflict());

    // The pointer enters the field, the user replaces the last number.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(line, &enter);
    line->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasFocus(); }, 10000));
    line->end(false);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, "7");
    const std::size_t steps = undoSteps();
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(two[0]->get_planeLine(), osg::Vec2d(1, 7));
    EXPECT_EQ(two[1]->get_planeLine(), osg::Vec2d(5, 7));
    EXPECT_EQ(undoSteps(), steps + 1);

    // No component bit: each object gets its own value back, still as one undo step.
    line->singleValueChanged("9  9", 0);
    EXPECT_EQ(two[0]->get_planeLine(), osg::Vec2d(1, 7));
    EXPECT_EQ(two[1]->get_planeLine(), osg::Vec2d(5, 7));
    EXPECT_EQ(undoSteps(), steps + 2);
    // Every bit: the whole vector.
    line->singleValueChanged("3  4", 3);
    EXPECT_EQ(two[0]->get_planeLine(), osg::Vec2d(3, 4));
    EXPECT_EQ(two[1]->get_planeLine(), osg::Vec2d(3, 4));

    // Large numbers take the exponent form.
    two[1]->set_planeLine(osg::Vec2d(1e8, 0.5));
    settle([&] { return line->text() == "1e+08  0.5"; });
    saveScreenshot(*editor, "property-vector-lines");
}

// A rotation shown in degrees: one component changed in degrees, the others keep their radians.
TEST_F(VectorItems, TheRotationLineShowsDegreesAndKeepsTheUntouchedRadians) {
    const std::vector<tiVectors*> one = objects(1, [](int, tiVectors* o) { o->set_turnLine(osg::Vec3f(0.1f, 0.2f, 0.3f)); });
    auto* line = row<iPropertyEditorItemVec3>("turnLine");
    ASSERT_NE(line, nullptr);
    const QString shown = QString("%1  %2  %3")
                              .arg(double(degreesShown(0.1f)), 0, 'g', 6)
                              .arg(double(degreesShown(0.2f)), 0, 'g', 6)
                              .arg(double(degreesShown(0.3f)), 0, 'g', 6);
    EXPECT_EQ(line->text(), shown);
    line->singleValueChanged("0  0  90", 4);
    EXPECT_EQ(one[0]->get_turnLine().x(), 0.1f);
    EXPECT_EQ(one[0]->get_turnLine().y(), 0.2f);
    EXPECT_NEAR(one[0]->get_turnLine().z(), pi / 2, 1e-6);
}

// ---- colour item -------------------------------------------------------------------------------

TEST_F(VectorItems, TheColourShowsWholeComponentsAndWritesWhatTheUserAccepts) {
    const std::vector<tiVectors*> two = objects(2, [](int i, tiVectors* o) {
        o->set_colour(i == 0 ? osg::Vec4f(0.f, 0.f, 1.f, 1.f) : osg::Vec4f(0.5f, 0.5f, 0.5f, 1.f));
    });
    auto* colour = row<iPropertyEditorItemColor4>("colour");
    ASSERT_NE(colour, nullptr);
    // Different colours: the last object's, truncated (0.5 gives 127), and the row in conflict.
    EXPECT_EQ(colour->getField()->text(), "127 127 127 255");
    EXPECT_TRUE(colour->getConflict());

    // The picker closed without a change writes nothing.
    std::size_t steps = undoSteps();
    const std::size_t events = recorder.events.size();
    QTest::mouseClick(colour->getButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return colour->getButton()->getPopup() != nullptr; }, 10000));
    colour->getButton()->getPopup()->closeWidget();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(recorder.events.size(), events);
    EXPECT_EQ(two[0]->get_colour(), osg::Vec4f(0.f, 0.f, 1.f, 1.f));

    // Typed components go into every object.
    type(colour->getField(), "255 0 0 255");
    EXPECT_EQ(two[0]->get_colour(), osg::Vec4f(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(two[1]->get_colour(), osg::Vec4f(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(undoSteps(), steps + 1);
    settle([&] { return !colour->getConflict(); });
    steps = undoSteps();
    type(colour->getField(), "255 0 0 128");
    EXPECT_EQ(two[0]->get_colour().a(), static_cast<float>(128 / 255.0));
    EXPECT_NEAR(two[1]->get_colour().a(), 0.50196, 1e-5);
    EXPECT_EQ(undoSteps(), steps + 1);
    saveScreenshot(*colour, "property-colour");
}

// ---- vector table items --------------------------------------------------------------------------

// The registered vector type names get the table items; a type name nothing registers gets no row.
TEST_F(VectorItems, TheVectorTypesGetTheTableItems) {
    objects(1);
    EXPECT_NE(row<iPropertyEditorItemVec2d>("plane"), nullptr);
    EXPECT_NE(row<iPropertyEditorItemVec3d>("point"), nullptr);
    EXPECT_NE(row<iPropertyEditorItemVec3f>("turn"), nullptr);
    EXPECT_EQ(editor->findWidgetByProperty("tiVectors::misnamed"), nullptr);
}

// The fields: one object disables the table; a finished field writes its component into every
// object and keeps their other components.
TEST_F(VectorItems, AFieldWritesItsComponentIntoEveryObject) {
    {
        const std::vector<tiVectors*> one = objects(1, [](int, tiVectors* o) { o->set_plane(osg::Vec2d(1, 2)); });
        auto* item = row<iPropertyEditorItemVec2d>("plane");
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->getExpandButton()->isEnabled());
        const std::size_t steps = undoSteps();
        type(item->lineEditAt(1), "4");
        EXPECT_EQ(one[0]->get_plane(), osg::Vec2d(1, 4));
        EXPECT_EQ(undoSteps(), steps + 1);
    }
    const std::vector<tiVectors*> three =
        objects(3, [](int i, tiVectors* o) { o->set_plane(osg::Vec2d(i + 1, 10 * (i + 1))); });
    auto* item = row<iPropertyEditorItemVec2d>("plane");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getExpandButton()->isEnabled());
    EXPECT_EQ(item->lineEditAt(0)->text(), "3");
    const std::size_t steps = undoSteps();
    // Leaving a field without typing writes nothing; a typed 5 goes into every x.
    item->lineEditAt(0)->setFocus();
    item->lineEditAt(1)->setFocus();
    EXPECT_EQ(undoSteps(), steps);
    type(item->lineEditAt(0), "5");
    EXPECT_EQ(three[0]->get_plane(), osg::Vec2d(5, 10));
    EXPECT_EQ(three[1]->get_plane(), osg::Vec2d(5, 20));
    EXPECT_EQ(three[2]->get_plane(), osg::Vec2d(5, 30));
    EXPECT_EQ(undoSteps(), steps + 1);
    // The reset button: every vector zero, one undo step.
    QTest::mouseClick(item->getResetButton(), Qt::LeftButton);
    for (tiVectors* o : three)
        EXPECT_EQ(o->get_plane(), osg::Vec2d(0, 0));
    EXPECT_EQ(undoSteps(), steps + 2);
}

// The table: paste, copy down and set value, each one undo step; text that is no number is
// never written.
TEST_F(VectorItems, TheTableWritesTheCellsItChanged) {
    const std::vector<tiVectors*> three =
        objects(3, [](int i, tiVectors* o) { o->set_plane(osg::Vec2d(i + 1, 10 * (i + 1))); });
    auto* item = row<iPropertyEditorItemVec2d>("plane");
    ASSERT_NE(item, nullptr);
    iSpreadWidget* table = item->getTable();
    QTest::mouseClick(item->getExpandButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->getPopup()->isVisible(); }, 10000));
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->verticalHeaderItem(0)->text(), "Vettore 1");
    EXPECT_EQ(table->item(2, 1)->text(), "30");
    EXPECT_EQ(table->columnWidth(0), 80);
    QApplication::processEvents();
    saveScreenshot(*item->getPopup(), "property-vector-table");

    const QList<QAction*> menu = table->getMenu()->actions();
    ASSERT_EQ(menu.size(), 4);
    EXPECT_EQ(menu[0], table->defaultCopyAction());
    EXPECT_EQ(menu[1]->text(), "Incolla");
    EXPECT_EQ(menu[2]->text(), "Copia in basso");
    EXPECT_EQ(menu[3]->text(), "Imposta valore");
    auto pick = [&](int top, int left, int bottom, int right) {
        table->clearSelection();
        table->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    };
    auto values = [&] {
        std::vector<osg::Vec2d> v;
        for (tiVectors* o : three)
            v.push_back(o->get_plane());
        return v;
    };
    auto refreshed = [&] { return table->item(0, 0) && table->item(0, 0)->text() == QString::number(three[0]->get_plane().x()); };

    // Two lines of two numbers at one anchor cell: two rows, one undo step.
    std::size_t steps = undoSteps();
    QApplication::clipboard()->setText("7\t8\n9\t10\n");
    pick(0, 0, 0, 0);
    menu[1]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{7, 8}, {9, 10}, {3, 30}}));
    EXPECT_EQ(undoSteps(), steps + 1);
    settle(refreshed);
    // At the last row only the rows that exist.
    pick(2, 0, 2, 0);
    menu[1]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{7, 8}, {9, 10}, {7, 8}}));
    EXPECT_EQ(undoSteps(), steps + 2);
    settle(refreshed);

    // Three lines onto a 2 x 2 range: nothing; a later cell edit still writes its object.
    QApplication::clipboard()->setText("1\t1\n2\t2\n3\t3");
    pick(0, 0, 1, 1);
    menu[1]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{7, 8}, {9, 10}, {7, 8}}));
    EXPECT_EQ(undoSteps(), steps + 2);
    table->item(1, 1)->setText("11");
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{7, 8}, {9, 11}, {7, 8}}));
    EXPECT_EQ(undoSteps(), steps + 3);
    settle(refreshed);

    // Copy down from one cell of row 0.
    table->item(0, 0)->setText("2");
    settle(refreshed);
    steps = undoSteps();
    pick(0, 0, 0, 0);
    menu[2]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{2, 8}, {2, 11}, {2, 8}}));
    EXPECT_EQ(undoSteps(), steps + 1);
    settle(refreshed);

    // Set value: "7" into the selected y cells; "abc" changes nothing and stores no step.
    const auto previous = iSpreadWidget::setTextInputFunction([](QWidget*, const QString& title,
                                                                 const QString& label, QString& text) {
        text = title == "Imposta valore" && label == "Valore" ? QStringLiteral("7") : QString();
        return true;
    });
    pick(0, 1, 2, 1);
    menu[3]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{2, 7}, {2, 7}, {2, 7}}));
    EXPECT_EQ(undoSteps(), steps + 2);
    settle([&] { return table->item(1, 1)->text() == "7"; });
    iSpreadWidget::setTextInputFunction([](QWidget*, const QString&, const QString&, QString& text) {
        text = "abc";
        return true;
    });
    pick(0, 0, 2, 0);
    menu[3]->trigger();
    EXPECT_EQ(values(), (std::vector<osg::Vec2d>{{2, 7}, {2, 7}, {2, 7}}));
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_EQ(table->item(0, 0)->text(), "2"); // the stored value shown again
    // A cell typed with a decimal comma is not read as 0 either.
    table->item(2, 0)->setText("1,5");
    EXPECT_EQ(three[2]->get_plane(), osg::Vec2d(2, 7));
    EXPECT_EQ(table->item(2, 0)->text(), "2");
    iSpreadWidget::setTextInputFunction(previous);
    item->getPopup()->closeWidget();
}

// A rotation: degrees in the table and the fields, and a typed 90 stores pi / 2.
TEST_F(VectorItems, TheRotationItemShowsDegreesAndStoresRadians) {
    const std::vector<tiVectors*> two =
        objects(2, [](int i, tiVectors* o) { o->set_turn(osg::Vec3f(0.f, 0.5f * i, float(pi))); });
    auto* item = row<iPropertyEditorItemVec3f>("turn");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->lineEditAt(2)->text(), QString::number(double(degreesShown(float(pi))), 'g', 6));
    EXPECT_EQ(item->lineEditAt(2)->text(), "180");
    EXPECT_EQ(item->getTable()->item(1, 1)->text(), QString::number(double(degreesShown(0.5f)), 'g', 6));
    const std::size_t steps = undoSteps();
    type(item->lineEditAt(0), "90");
    for (tiVectors* o : two) {
        EXPECT_NEAR(o->get_turn().x(), pi / 2, 1e-6);
        EXPECT_EQ(o->get_turn().z(), float(pi)); // untouched: exactly as stored
    }
    EXPECT_EQ(two[1]->get_turn().y(), 0.5f);
    EXPECT_EQ(undoSteps(), steps + 1);
    // A field whose text is no number shows the stored value again and writes nothing.
    item->lineEditAt(1)->setFocus();
    item->lineEditAt(1)->setText("");
    QTest::keyClicks(item->lineEditAt(1), "-");
    item->lineEditAt(1)->clearFocus();
    Q_EMIT item->lineEditAt(1)->editingFinished();
    EXPECT_EQ(two[1]->get_turn().y(), 0.5f);
    EXPECT_EQ(undoSteps(), steps + 1);
    saveScreenshot(*editor, "property-vector-items");
}

} // namespace ambrel_property_editor_vector_items_test
