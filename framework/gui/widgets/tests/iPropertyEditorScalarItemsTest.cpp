// The number, checked-number, unit and indexed-colour items, in a real grid over test objects
// (the colour item also bound directly to a locked layer).

#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include "framework/gui/shell/iPopupWidget.h"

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
