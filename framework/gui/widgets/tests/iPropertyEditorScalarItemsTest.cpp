// The number, checked-number, unit and indexed-colour items, in a real grid over test objects
// (the colour item also bound directly to a locked layer).

#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iValueRefusal.h"
#include "platform/kestrum/KestrumDomain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace ambrel_property_editor_scalar_items_test {

namespace {

// Replaces the text of a spin box's field as the user does: select all and type. The keys go
// to the spin box, the focus widget, which hands them to its field.
void typeInto(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A layer whose lock the test sets.
class tLockableLayer : public iNodeLayer {
public:
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
};

} // namespace

class ScalarItems : public PropertyItemsTest {
protected:
    // Three selected holders, in the grid's target order (by address), so that the last one is
    // the one whose value the row shows.
    std::vector<piHolder*> three() {
        std::vector<piHolder*> objects{holder(), holder(), holder()};
        std::sort(objects.begin(), objects.end());
        select({objects[0], objects[1], objects[2]});
        return objects;
    }
    // The other field of the grid that takes the focus away.
    QWidget* elsewhere() { return item<QWidget>("angle"); }
};

// One number property and its item class: the common value of three objects, by return and by
// retyping the shown value.
template <class Item, class T>
void checkCommonValue(std::vector<piHolder*> objects, const char* property, Item* box, QWidget* elsewhere) {
    auto values = [&] {
        std::vector<T> out;
        for (piHolder* o : objects)
            out.push_back(o->template getPropertyValue<T>(property));
        return out;
    };
    auto set = [&](std::vector<T> v) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->template setPropertyValue<T>(property, v[i]);
    };
    set({1, 2, 3});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), 3); // the last target's

    // A new number and return: every target takes it, in one write.
    typeInto(box, "5");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(values(), (std::vector<T>{5, 5, 5}));

    // The shown number typed again: the spin box reports no change, the edited flag writes it
    // when the field loses the focus.
    set({1, 2, 3});
    EXPECT_EQ(box->value(), 3);
    typeInto(box, "3");
    EXPECT_TRUE(box->isEdited());
    EXPECT_EQ(values(), (std::vector<T>{1, 2, 3}));
    elsewhere->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 5000));
    EXPECT_EQ(values(), (std::vector<T>{3, 3, 3}));
    EXPECT_FALSE(box->isEdited());
}

TEST_F(ScalarItems, ThreeObjectsTakeOneNumberByReturnOrByRetypingTheShownOne) {
    const std::vector<piHolder*> objects = three();
    showGrid();
    {
        SCOPED_TRACE("double");
        const int before = recorder.begins();
        checkCommonValue<iPropertyEditorItemDouble, double>(objects, "length",
                                                            item<iPropertyEditorItemDouble>("length"), elsewhere());
        EXPECT_EQ(recorder.begins() - before, 2);
    }
    {
        SCOPED_TRACE("int");
        const int before = recorder.begins();
        checkCommonValue<iPropertyEditorItemInt, int>(objects, "count", item<iPropertyEditorItemInt>("count"),
                                                      elsewhere());
        EXPECT_EQ(recorder.begins() - before, 2);
    }
    // Leaving a field without typing writes nothing.
    const int before = recorder.begins();
    item<QWidget>("length")->setFocus();
    elsewhere()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item<QWidget>("length")->hasFocus(); }, 5000));
    EXPECT_EQ(recorder.begins(), before);
}

// What the grid reports as refused.
class RefusalListener : public sigslot::has_slots<> {
public:
    RefusalListener() { ambrel::valueRefused().connect(this, &RefusalListener::refused); }
    void refused(iPropertyEditor* editor, const std::string& text) {
        editors.push_back(editor);
        texts.push_back(text);
    }
    std::vector<iPropertyEditor*> editors;
    std::vector<std::string> texts;
};

// The domains of the test's properties for the scope of a test.
class ScopedDomains {
public:
    ScopedDomains() {
        kestrum::setPropertyDomain("piHolder", "length", kestrum::ValueDomain::above(0.0, "una lunghezza"));
        kestrum::setPropertyDomain("piHolder", "count", kestrum::ValueDomain::atLeast(1.0));
        kestrum::setPropertyDomain("piHolder", "offset", kestrum::ValueDomain::between(0.0, true, 90.0, false));
    }
    ~ScopedDomains() {
        for (const char* name : {"length", "count", "offset"})
            kestrum::removePropertyDomain("piHolder", name);
    }
};

// A typed number outside the property's domain is written into no target, the field shows the
// objects' value again, no undo step begins, and the refusal names the label, the typed value,
// the bounds, the reason and the value that stays. Inside the domain the value is written.
TEST_F(ScalarItems, ANumberOutsideItsDomainIsRefusedWhereItIsTyped) {
    const ScopedDomains domains;
    RefusalListener listener;
    const std::vector<piHolder*> objects = three();
    for (piHolder* o : objects) {
        o->set_length(2.5);
        o->set_count(3);
    }
    showGrid();
    auto* length = item<iPropertyEditorItemDouble>("length");
    auto* count = item<iPropertyEditorItemInt>("count");
    ASSERT_TRUE(length && count);
    ASSERT_EQ(length->value(), 2.5);

    struct Case {
        QAbstractSpinBox* box;
        const char* typed;
        bool taken;
    };
    const Case cases[] = {
        {length, "-3", false}, {length, "0", false}, {length, "0.001", true}, {length, "7", true},
        {count, "0", false},   {count, "-2", false}, {count, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double lengthBefore = objects[0]->get_length();
        const int countBefore = objects[0]->get_count();
        const std::size_t refusals = listener.texts.size();
        const int begins = recorder.begins();
        typeInto(c.box, c.typed);
        QTest::keyClick(c.box, Qt::Key_Return);
        const bool isLength = c.box == length;
        if (c.taken) {
            for (piHolder* o : objects) {
                if (isLength)
                    EXPECT_EQ(o->get_length(), QString(c.typed).toDouble());
                else
                    EXPECT_EQ(o->get_count(), QString(c.typed).toInt());
            }
            EXPECT_EQ(listener.texts.size(), refusals);
            continue;
        }
        for (piHolder* o : objects) {
            EXPECT_EQ(o->get_length(), lengthBefore);
            EXPECT_EQ(o->get_count(), countBefore);
        }
        EXPECT_EQ(recorder.begins(), begins);
        if (isLength)
            EXPECT_EQ(length->value(), lengthBefore);
        else
            EXPECT_EQ(count->value(), countBefore);
        ASSERT_EQ(listener.texts.size(), refusals + 1);
        EXPECT_EQ(listener.editors.back(), editor);
        const std::string expected =
            isLength ? "length = " + std::string(c.typed) + " non accettato: deve essere maggiore di 0; resta " +
                           QString::number(lengthBefore).toStdString() + " (una lunghezza)."
                     : "count = " + std::string(c.typed) +
                           " non accettato: deve essere maggiore o uguale a 1; resta " + std::to_string(countBefore) +
                           ".";
        EXPECT_EQ(listener.texts.back(), expected);
    }

    // A value outside the domain that the objects already hold (read from a file) is shown
    // without a word; retyping it is refused.
    for (piHolder* o : objects)
        o->set_length(-1.0);
    QTest::qWait(50);
    EXPECT_EQ(length->value(), -1.0);
    const std::size_t refusals = listener.texts.size();
    EXPECT_EQ(listener.texts.size(), refusals);
    typeInto(length, "-1");
    elsewhere()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !length->hasFocus(); }, 5000));
    EXPECT_EQ(listener.texts.size(), refusals + 1);
    EXPECT_EQ(objects[0]->get_length(), -1.0);
}

// The checked number keeps the domain while its box is checked.
TEST_F(ScalarItems, ACheckedNumberOutsideItsDomainIsRefused) {
    const ScopedDomains domains;
    RefusalListener listener;
    piHolder* object = holder();
    object->set_offset(iCheckedDouble(true, 30.0));
    select({object});
    showGrid();
    auto* row = item<iPropertyEditorItemCheckedDouble>("offset");
    ASSERT_NE(row, nullptr);
    typeInto(row->getSpinBox(), "95");
    QTest::keyClick(row->getSpinBox(), Qt::Key_Return);
    EXPECT_EQ(object->get_offset().value, 30.0);
    EXPECT_EQ(row->getSpinBox()->value(), 30.0);
    ASSERT_EQ(listener.texts.size(), 1u);
    typeInto(row->getSpinBox(), "45");
    QTest::keyClick(row->getSpinBox(), Qt::Key_Return);
    EXPECT_EQ(object->get_offset().value, 45.0);
    EXPECT_EQ(listener.texts.size(), 1u);
}

TEST_F(ScalarItems, AConvertedNumberIsShownInDegreesAndStoredInRadians) {
    piHolder* object = holder();
    object->set_angle(M_PI / 2);
    select({object});
    showGrid();
    auto* box = item<iPropertyEditorItemDouble>("angle");
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->value(), 90.0);
    typeInto(box, "45");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(object->get_angle(), M_PI / 4);
    EXPECT_DOUBLE_EQ(box->value(), 45.0);
}

TEST_F(ScalarItems, ALockedModelRefusesAColourAndTheButtonShowsThePropertyOnce) {
    piHolder* object = holder();
    object->set_colour(3);
    osg::ref_ptr<tLockableLayer> locked = new tLockableLayer;
    std::vector<Kestrum*> targets{object};
    auto* button = keep(new iPropertyEditorAcadColor);
    iPropertyEditorItem* base = button;
    base->setBlocked(true);
    base->setViewModel(locked.get());
    base->setProperty(piHolder::staticClass()->getProperty("colour"), &targets);
    base->setBlocked(false);
    EXPECT_EQ(button->getColor(), 3);

    std::vector<int> announced;
    QObject::connect(button, &iAcadColorButton::colorChanged, [&](int c) { announced.push_back(c); });
    locked->setLocked(true);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->getPopup()->isVisible());
    iAcadColorButtonHelper* cell = nullptr;
    for (auto* c : button->getPicker()->findChildren<iAcadColorButtonHelper*>())
        if (c->getIndex() == 69)
            cell = c;
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell, Qt::LeftButton);

    EXPECT_EQ(object->get_colour(), 3);
    EXPECT_EQ(button->getColor(), 3);
    // Two announcements: the pick, and inside its delivery (the item hears it first) the one
    // refresh that puts the property's colour back.
    EXPECT_EQ(announced, (std::vector<int>{3, 69}));

    // Unlocked, the same pick is written.
    locked->setLocked(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(object->get_colour(), 69);
}

TEST_F(ScalarItems, TheUnitComboListsFiveUnitsAndWritesTheChosenFactor) {
    piHolder* object = holder();
    object->set_unit(0.5);
    select({object});
    showGrid();
    auto* unit = item<iPropertyEditorItemScaleUnit>("unit");
    ASSERT_NE(unit, nullptr);
    QComboBox* combo = unit->getComboBox();
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row)
        texts << combo->itemText(row);
    EXPECT_EQ(texts, (QStringList{"mm", "cm", "dm", "m", "km"}));
    EXPECT_EQ(combo->currentIndex(), -1);

    combo->showPopup();
    QAbstractItemView* view = combo->view();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(4, 0)).center());
    EXPECT_EQ(object->get_unit(), 1000.0);
    EXPECT_EQ(combo->currentIndex(), 4);

    object->set_unit(0.01);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(ScalarItems, AnUncheckedNumberIsDisabledUntilTheBoxIsTicked) {
    piHolder* object = holder();
    object->set_offset(iCheckedDouble(false, 2.5));
    select({object});
    showGrid();
    auto* checked = item<iPropertyEditorItemCheckedDouble>("offset");
    ASSERT_NE(checked, nullptr);
    EXPECT_FALSE(checked->getCheckBox()->isChecked());
    EXPECT_FALSE(checked->getSpinBox()->isEnabled());
    EXPECT_EQ(checked->getSpinBox()->value(), 2.5);

    QTest::mouseClick(checked->getCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(checked->getSpinBox()->isEnabled());
    EXPECT_EQ(object->get_offset(), iCheckedDouble(true, 2.5));

    typeInto(checked->getSpinBox(), "4");
    QTest::keyClick(checked->getSpinBox(), Qt::Key_Return);
    EXPECT_EQ(object->get_offset(), iCheckedDouble(true, 4.0));

    saveScreenshot(*editor, "property-items-scalar");
}

TEST_F(ScalarItems, AnItemOverAPropertyOfAnotherValueTypeThrowsAtTheFirstRead) {
    piHolder* object = holder();
    std::vector<Kestrum*> targets{object};
    iPropertyEditorItemDouble number;
    iPropertyEditorItem* base = &number;
    base->setBlocked(true);
    EXPECT_THROW(base->setProperty(piHolder::staticClass()->getProperty("count"), &targets), TypeMismatchError);
    base->unbind();
}

} // namespace ambrel_property_editor_scalar_items_test
