// The check-box, switch and text items, as rows of a real grid over a small test class, with
// the main user interface's layers manager so that the undo steps of the edits can be counted.

#include "framework/gui/widgets/iPropertyEditorTextItems.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <functional>

namespace ambrel_property_editor_text_items_test {

// A boolean, a switch, a string, and an int registered as "bool" (its accessors have another
// type).
class tiText : public iNodeGroup {
    KORRIN_CLASS(tiText, iNodeGroup, 1)
    KESTRUM_PROPERTY(bool, flag)
    KESTRUM_PROPERTY(bool, toggle)
    KESTRUM_PROPERTY(std::string, note)
    KESTRUM_PROPERTY(int, wrong)

public:
    tiText() {
        staticClass()->registerPropertiesOnce([] {
            auto* cls = staticClass();
            __register_property__(cls, "bool", "flag", "Generale", &tiText::get_flag, &tiText::set_flag);
            __register_property__(cls, "iBoolSwitch", "toggle", "Generale", &tiText::get_toggle,
                                  &tiText::set_toggle);
            __register_property__(cls, "std::string", "note", "Generale", &tiText::get_note,
                                  &tiText::set_note);
            __register_property__(cls, "bool", "wrong", "Generale", &tiText::get_wrong, &tiText::set_wrong);
        });
    }
    tiText(const tiText& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~tiText() override = default;
};

KORRIN_REGISTER(tiText)

namespace {

// Types a text key by key, also letters no key code names (accented ones).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}


} // namespace

class TextItems : public UndoablePropertyItemsTest {
protected:
    // Two selected objects in the grid's target order (by address): the row shows the second.
    // `init` gives them their values before the grid shows them.
    std::vector<tiText*> two(const std::function<void(tiText*, tiText*)>& init = {}) {
        std::vector<tiText*> objects{text(), text()};
        std::sort(objects.begin(), objects.end());
        if (init)
            init(objects[0], objects[1]);
        selectSorted(objects);
        return objects;
    }
    tiText* text() { return dynamic_cast<tiText*>(add(walls, "tiText", "Testo")); }
    template <class Item> Item* row(const char* property) const {
        return dynamic_cast<Item*>(
            editor->findWidgetByProperty((std::string("tiText::") + property).c_str()));
    }
};

// The value protocol over the three kinds of row: `edit` does one user edit whose result is
// `edited`, `get`/`set` reach the property of an object.
TEST_F(TextItems, OneEditWritesEverySelectedObjectAsOneUndoStepAndNeverWhileRefreshedOrLocked) {
    struct Case {
        const char* name;
        const char* property;
        std::function<void(QWidget*)> edit;
        std::function<std::string(tiText*)> get;
        std::function<void(tiText*, bool)> set; // true: the value `edit` gives
        std::string edited;
        std::function<std::string(QWidget*)> shown;
    };
    auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); };
    auto type = [](QWidget* w) {
        auto* field = static_cast<QLineEdit*>(w);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "nuovo");
        QTest::keyClick(field, Qt::Key_Return);
    };
    const Case cases[] = {
        {"check box", "flag", click, [](tiText* o) { return std::string(o->get_flag() ? "1" : "0"); },
         [](tiText* o, bool v) { o->set_flag(v); }, "1",
         [](QWidget* w) { return std::string(static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0"); }},
        {"switch", "toggle", click, [](tiText* o) { return std::string(o->get_toggle() ? "1" : "0"); },
         [](tiText* o, bool v) { o->set_toggle(v); }, "1",
         [](QWidget* w) { return std::string(static_cast<QRadioButton*>(w)->isChecked() ? "1" : "0"); }},
        {"text field", "note", type, [](tiText* o) { return o->get_note(); },
         [](tiText* o, bool v) { o->set_note(v ? "nuovo" : "vecchio"); }, "nuovo",
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text().toStdString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tiText*> objects = two();
        for (tiText* o : objects)
            c.set(o, false);
        showGrid();
        auto* widget = row<QWidget>(c.property);
        ASSERT_NE(widget, nullptr);

        // One edit, both objects, one undo step between one begin and one end.
        std::size_t steps = undoSteps();
        const std::size_t events = recorder.events.size();
        c.edit(widget);
        EXPECT_EQ(c.get(objects[0]), c.edited);
        EXPECT_EQ(c.get(objects[1]), c.edited);
        EXPECT_EQ(undoSteps(), steps + 1);
        ASSERT_EQ(recorder.events.size(), events + 2);
        EXPECT_EQ(recorder.events[events], std::string("begin ") + c.property);
        EXPECT_EQ(recorder.events[events + 1], std::string("end ") + c.property);

        // A change from elsewhere refreshes the row and writes nothing back.
        steps = undoSteps();
        c.set(objects[1], false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.shown(widget) != c.edited; }, 10000));
        EXPECT_EQ(c.get(objects[0]), c.edited);
        EXPECT_EQ(undoSteps(), steps);

        // On a locked model the edit writes nothing and the row shows the stored value again.
        const std::string stored = c.get(objects[1]);
        lock(true);
        c.edit(widget);
        EXPECT_EQ(c.get(objects[1]), stored);
        EXPECT_EQ(c.shown(widget), stored);
        EXPECT_EQ(undoSteps(), steps);
        lock(false);
    }
}

// notifySingleChanged writes the held value into the first target alone, force-set, so its
// notification comes although the value is unchanged; a row in conflict writes nothing.
TEST_F(TextItems, TheHeldValueGoesIntoTheFirstTargetOnlyAndNotInConflict) {
    const std::vector<tiText*> objects = two([](tiText* a, tiText* b) {
        a->set_flag(false);
        b->set_flag(true);
    });
    showGrid();
    auto* box = row<iPropertyEditorItemBool>("flag");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getConflict());
    const std::size_t steps = undoSteps();
    box->notifySingleChanged();
    EXPECT_FALSE(objects[0]->get_flag());
    EXPECT_EQ(undoSteps(), steps);

    objects[0]->set_flag(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->getConflict(); }, 10000));
    struct Counter : iSlot {
        void hit(Kestrum* o) { objects.push_back(o); }
        std::vector<Kestrum*> objects;
    } counter;
    tiText::staticClass()->getProperty("flag", false)->sigObjectChanged.connect(&counter, &Counter::hit);
    box->notifySingleChanged();
    EXPECT_TRUE(objects[0]->get_flag());
    ASSERT_FALSE(counter.objects.empty());
    EXPECT_EQ(std::count(counter.objects.begin(), counter.objects.end(), objects[0]),
              static_cast<long>(counter.objects.size()));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(recorder.events.back(), "end flag");
}

// The two switches of a geometric object exclude each other: checking the unchecked one writes
// both, and one stays true; a refresh shows both off when both are.
TEST_F(TextItems, TheColourAndMaterialSwitchesOfAGeometricObjectExcludeEachOther) {
    auto* object = dynamic_cast<iGeometricGroup*>(add(walls, "iGeometricGroup", "Solido"));
    ASSERT_NE(object, nullptr);
    object->set_usecolor(true);
    object->set_usematerial(false);
    {
        sigslot::block_guard quiet(walls->sigObjectsSelectionChanged);
        walls->clearObjectSelection();
        walls->addObjectSelection(object);
    }
    walls->sigObjectsSelectionChanged.emit();
    showGrid();
    auto* colour = dynamic_cast<iPropertyEditorItemIBoolSwitch*>(
        editor->findWidgetByProperty("iGeometricGroup::usecolor"));
    auto* material = dynamic_cast<iPropertyEditorItemIBoolSwitch*>(
        editor->findWidgetByProperty("iGeometricGroup::usematerial"));
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(colour->isChecked());
    EXPECT_FALSE(material->isChecked());
    const std::size_t steps = undoSteps();
    QTest::mouseClick(material, Qt::LeftButton, {}, QPoint(8, material->height() / 2));
    EXPECT_TRUE(object->get_usematerial());
    EXPECT_FALSE(object->get_usecolor());
    EXPECT_EQ(undoSteps(), steps + 2); // each switch that changed wrote its own property
    saveScreenshot(*editor, "property-switches");
    // Both switched off elsewhere: the refresh shows both off, although Qt keeps the checked
    // radio button of an exclusive set checked when code unchecks it.
    object->set_usematerial(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !material->isChecked(); }, 10000));
    EXPECT_FALSE(colour->isChecked());
    EXPECT_FALSE(object->get_usecolor());
    EXPECT_EQ(undoSteps(), steps + 2);
}

// The text field writes once, when an edit is finished, and keeps accented text as it is.
TEST_F(TextItems, TheTextFieldWritesOnceWhenAnEditEnds) {
    const std::vector<tiText*> objects = two([](tiText* a, tiText* b) {
        a->set_note("primo");
        b->set_note("secondo");
    });
    showGrid();
    auto* field = row<iPropertyEditorItemString>("note");
    ASSERT_NE(field, nullptr);
    // Different strings: the last object's, and the row in conflict.
    EXPECT_EQ(field->text(), "secondo");
    EXPECT_TRUE(field->getConflict());

    QWidget* other = row<QWidget>("flag");
    ASSERT_NE(other, nullptr);
    const std::size_t steps = undoSteps();
    // Leaving without an edit writes nothing.
    field->setFocus();
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }, 10000));
    EXPECT_EQ(undoSteps(), steps);
    // Typing alone writes nothing; leaving the field then writes once.
    field->setFocus();
    field->selectAll();
    typeText(field, QString::fromUtf8("Perché è così"));
    EXPECT_EQ(objects[0]->get_note(), "primo");
    EXPECT_EQ(undoSteps(), steps);
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->hasFocus(); }, 10000));
    EXPECT_EQ(objects[0]->get_note(), "Perch\xc3\xa9 \xc3\xa8 cos\xc3\xac");
    EXPECT_EQ(objects[1]->get_note(), "Perch\xc3\xa9 \xc3\xa8 cos\xc3\xac");
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(field->text(), QString::fromUtf8("Perché è così"));
    saveScreenshot(*editor, "property-text-items");
}

// A check box bound to an int property registered as "bool" (bound without targets, since
// reading the value throws too; the targets come afterwards): the click writes nothing, nothing
// leaves the event loop, the change ends and the property's notification is as before.
TEST_F(TextItems, APropertyOfAnotherTypeWritesNothingAndEndsTheChange) {
    const std::vector<tiText*> objects = two();
    objects[0]->set_wrong(7);
    objects[1]->set_wrong(7);
    iProperty* property = tiText::staticClass()->getProperty("wrong", false);
    ASSERT_NE(property, nullptr);
    const iPropertyEditorItem::iTargetList none;
    const iPropertyEditorItem::iTargetList targets{objects[0], objects[1]};
    auto* box = keep(new iPropertyEditorItemBool);
    box->setPropertyEditor(editor);
    box->setViewModel(walls);
    box->setBlocked(true);
    box->iPropertyEditorItem::setProperty(property, &none);
    box->setBlocked(false);
    box->setTargets(&targets);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));

    const bool blocked = property->sigValueChanged.blocked();
    const std::size_t events = recorder.events.size();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(objects[0]->get_wrong(), 7);
    EXPECT_EQ(objects[1]->get_wrong(), 7);
    EXPECT_EQ(property->sigValueChanged.blocked(), blocked);
    ASSERT_EQ(recorder.events.size(), events + 2);
    EXPECT_EQ(recorder.events[events], "begin wrong");
    EXPECT_EQ(recorder.events[events + 1], "end wrong");
    box->unbind();
}

} // namespace ambrel_property_editor_text_items_test
