// The numeric input widgets: spin boxes, vector fields, sliding gadgets and the real-number
// delegate, typed into with real key events inside an active window.

#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iSlidingGadget.h"
#include "framework/gui/widgets/iVectorWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <climits>

namespace ambrel_numeric_widgets_test {

namespace {

// An active window holding the widget under test and a second field that takes the focus
// away, so that leaving the field ends the edit as it does for a user.
struct Window {
    // The layout makes the field and the second line edit children of this widget, which deletes
    // them with itself. Tests therefore create the field with new and normally never delete it.
    QWidget window;
    QLineEdit* other = nullptr;

    // Keyboard focus only takes effect in an active window, so the constructor waits for
    // activation before any test types.
    explicit Window(QWidget* field) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Unlike Tab, this focus reason does not make a line edit select its text, so keys typed next
    // do not replace what is there.
    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(w->hasFocus());
    }
    void leave() { focus(other); }
};

// Falls back to the current directory when the variable is not set, and creates the folder if
// needed.
QString shots() {
    const QString dir = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// ---- Spin boxes ---------------------------------------------------------------------------

TEST(iDoubleSpinBox, ShowsSixSignificantDigitsInTheNeutralFormat) {
    // The application's own locale writes commas; the spin box does not follow it.
    const QLocale before;
    // This setting is global to the process and is put back at the end. The checks in between are
    // all EXPECT, which carry on after a failure, so the restoring line is still reached.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    iDoubleSpinBox box;
    // Text and held value are listed apart because only the text is rounded to six digits:
    // 0.123456789012 shows as 0.123457 but is held in full. The tiny 1e-13 is different, as it is
    // held as 0 too.
    const struct {
        double value;
        const char* text;
        double held;
    } rows[] = {
        {1234567.0, "1.23457e+06", 1234567.0},
        {0.1, "0.1", 0.1},
        {1e-05, "1e-05", 1e-05},
        {0.0, "0", 0.0},
        {1e-13, "0", 0.0},
        {-2.5, "-2.5", -2.5},
        {0.123456789012, "0.123457", 0.123456789012},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        box.setValue(row.value);
        EXPECT_EQ(box.text(), QString(row.text));
        EXPECT_DOUBLE_EQ(box.value(), row.held);
    }
    EXPECT_EQ(box.maximum(), 3.4028234663852886e38);
    EXPECT_EQ(box.minimum(), -3.4028234663852886e38);
    EXPECT_FALSE(box.hasFrame());
    // Without keyboard tracking the value changes when the edit ends, not at every key. The signal
    // counts in the typing tests rest on this.
    EXPECT_FALSE(box.keyboardTracking());
    QLocale::setDefault(before);
}

TEST(iDoubleSpinBox, TypingTakesPointsAndRefusesCommas) {
    auto* box = new iDoubleSpinBox;
    Window w(box);
    QSignalSpy changed(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    box->setValue(4.0);
    // Setting 4.0 has already emitted once, and that signal must not count as typing.
    changed.clear();
    w.focus(box);

    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), "1,5");
    EXPECT_EQ(box->lineEdit()->text(), QString("15")); // the comma was refused
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), ".5");
    EXPECT_EQ(box->lineEdit()->text(), QString(".5"));
    // Return ends the edit and turns ".5" into 0.5. Only this step emits; the "15" typed earlier
    // never became a value.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box->value(), 0.5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 0.5);
}

TEST(iDoubleSpinBox, PastedTextThatIsNoNumberKeepsThePreviousValue) {
    auto* box = new iDoubleSpinBox;
    Window w(box);
    box->setValue(2.25);
    QSignalSpy changed(box, qOverload<double>(&QDoubleSpinBox::valueChanged));
    w.focus(box);
    // The three cases are a comma, a doubled point and an empty clipboard. For the empty one the
    // text right after the paste is not checked, only the result of leaving the field.
    for (const char* pasted : {"1,5", "1..2", ""}) {
        SCOPED_TRACE(pasted);
        box->lineEdit()->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        if (*pasted) {
            EXPECT_EQ(box->lineEdit()->text(), QString(pasted)); // the paste itself is let in
        }
        // Losing the focus ends the edit, and the unusable text gives way to the last value, 2.25.
        w.leave();
        EXPECT_EQ(box->text(), QString("2.25"));
        EXPECT_DOUBLE_EQ(box->value(), 2.25);
        w.focus(box);
    }
    // The value was 2.25 throughout, so none of the three rounds may emit.
    EXPECT_EQ(changed.count(), 0);
}

TEST(iIntSpinBox, HoldsTheWholeIntegerRange) {
    iIntSpinBox box;
    box.setValue(INT_MIN);
    // The literal is a long long because 2147483648 does not fit an int before the minus is
    // applied.
    EXPECT_EQ(box.value(), -2147483648LL);
    box.setValue(INT_MAX);
    EXPECT_EQ(box.value(), 2147483647);
    EXPECT_FALSE(box.hasFrame());
    EXPECT_FALSE(box.keyboardTracking());
}

// ---- Two- and three-value fields ----------------------------------------------------------

namespace {
// Collects what a field emits. Tests assign a fresh Report to the same object to start again,
// since the connected lambdas keep a reference to it.
struct Report {
    QStringList order;
    QString text;
    // One bit per component: 1 for the first, 2 for the second, 4 for the third. A mask of 6 means
    // the second and third.
    unsigned short mask = 0;
    int count = 0;
};

template <class Field>
void record(Field* field, Report& r) {
    QObject::connect(field, &Field::valueChanged, [&r](const QString& t) {
        r.order << "value";
        r.text = t;
    });
    QObject::connect(field, &Field::indexChanged, [&r](const QString&, unsigned short m) {
        r.order << "index";
        r.mask = m;
        ++r.count;
    });
}

// Delivers the enter event directly, so the test does not depend on where the real pointer is.
void enter(QWidget* w) {
    QEvent event(QEvent::Enter);
    EXPECT_TRUE(QApplication::sendEvent(w, &event));
}
} // namespace

TEST(iDouble2Widget, RefusesWhatIsNoNumberAndFillsMissingComponents) {
    auto* field = new iDouble2Widget;
    Window w(field);
    Report r;
    record(field, r);

    // The columns are the keys sent, the text while editing and the text after leaving. A missing
    // component becomes "0.0", while one without digits, such as "-", becomes "0"; two blanks
    // separate the components.
    const struct {
        const char* typed;
        const char* shown;
        const char* normalised;
    } rows[] = {
        {"1e5", "15", "15  0.0"},  // "1e" is no number: the e is refused
        {"-", "-", "0  0.0"},
        {"-.", "-.", "0  0.0"},
        {"3", "3", "3  0.0"},
        {"1.5 -2", "1.5 -2", "1.5  -2"},
        {"1,5 2", "15 2", "15  2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        w.focus(field);
        field->clear();
        QTest::keyClicks(field, row.typed);
        EXPECT_EQ(field->text(), QString(row.shown));
        // Drops whatever typing has reported, so the checks below see only the two signals of
        // leaving, the value before the index.
        r = Report();
        w.leave();
        EXPECT_EQ(field->text(), QString(row.normalised));
        EXPECT_EQ(r.text, QString(row.normalised));
        EXPECT_EQ(r.order, QStringList({"value", "index"}));
    }
}

TEST(iDouble2Widget, ReportsTheComponentsTheUserChanged) {
    auto* field = new iDouble2Widget;
    Window w(field);
    Report r;
    record(field, r);

    // Entered by Tab, without the mouse: only the filled second component.
    w.focus(w.other);
    QTest::keyClick(w.other, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "3");
    w.leave();
    EXPECT_EQ(field->text(), QString("3  0.0"));
    // Only bit 2 is set, for the component filled with "0.0"; the typed 3 is not marked.
    EXPECT_EQ(r.mask, 2);

    // The mouse entered first: the typed first component as well.
    enter(field);
    w.focus(field);
    field->clear();
    QTest::keyClicks(field, "3");
    w.leave();
    EXPECT_EQ(r.mask, 3);
    // Both members are static and so shared by all fields of this class. They must be back at rest
    // after an edit, or its marks could reach the next one.
    EXPECT_EQ(iDouble2Widget::editedComponents, 0u);
    EXPECT_FALSE(iDouble2Widget::trackEdits);

    // Changing only the second of two components.
    field->setText("1  2");
    enter(field);
    w.focus(field);
    // Position 4 is the end of "1  2", so Backspace removes the 2 and leaves the first component
    // alone.
    field->setCursorPosition(4);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "7");
    w.leave();
    EXPECT_EQ(field->text(), QString("1  7"));
    EXPECT_EQ(r.mask, 2);

    // Leaving without typing reports nothing; one finished edit reports once.
    r = Report();
    w.focus(field);
    w.leave();
    EXPECT_EQ(r.count, 0);
    w.focus(field);
    QTest::keyClicks(field, "1");
    QTest::keyClick(field, Qt::Key_Return);
    // A line edit can signal the end of an edit on Return and again on losing the focus; the
    // second must not be reported.
    w.leave();
    EXPECT_EQ(r.count, 1);
}

TEST(iDouble3Widget, KeepsThreeComponentsAndCountsTheFilledOnes) {
    auto* field = new iDouble3Widget;
    Window w(field);
    Report r;
    record(field, r);

    // Without the mouse the mask holds just the filled components: "1 2" fills the third and gives
    // 4, "5" fills two and gives 2 + 4 = 6, and "1 2 3 4" fills none and gives 0. With the mouse
    // the typed ones are added, which makes 7 in each row.
    const struct {
        const char* typed;
        const char* normalised;
        unsigned short tabMask, mouseMask;
    } rows[] = {
        {"1 2 3 4", "1  2  3", 0, 7},
        {"1 2", "1  2  0.0", 4, 7},
        {"5", "5  0.0  0.0", 6, 7},
        {" 0.5", "0.5  0.0  0.0", 6, 7}, // the leading space is dropped
    };
    for (const auto& row : rows) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.typed << (mouse ? " mouse" : " tab"));
            field->clear();
            if (mouse)
                enter(field);
            w.focus(field);
            QTest::keyClicks(field, row.typed);
            r = Report();
            w.leave();
            EXPECT_EQ(field->text(), QString(row.normalised));
            // Both signals are sent even when the mask is 0, as in the first row without the
            // mouse.
            EXPECT_EQ(r.order, QStringList({"value", "index"}));
            EXPECT_EQ(r.mask, mouse ? row.mouseMask : row.tabMask);
        }
    }
}

// ---- Four-value field ---------------------------------------------------------------------

TEST(iInt4Widget, TakesFourIntegersFromZeroTo255) {
    auto* field = new iInt4Widget;
    Window w(field);
    QSignalSpy spy(field, &iInt4Widget::valueChanged);
    // Each key is checked as it arrives: "300" stops at "30" because 300 is above 255, and the
    // minus of "-5" is refused. Missing numbers are filled with 0, separated by single blanks.
    const struct {
        const char* typed;
        const char* shown;
        const char* normalised;
    } rows[] = {
        {"300", "30", "30 0 0 0"},
        {"-5", "5", "5 0 0 0"},
        {"10 20", "10 20", "10 20 0 0"},
        {"1  2 3 4 5", "1  2 3 4 5", "1 2 3 4 5"},
        {" ", " ", "0 0 0 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        w.focus(field);
        field->clear();
        QTest::keyClicks(field, row.typed);
        EXPECT_EQ(field->text(), QString(row.shown));
        spy.clear();
        w.leave();
        EXPECT_EQ(field->text(), QString(row.normalised));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), QString(row.normalised));
    }
    // An edit that empties the field gives four zeros.
    w.focus(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    w.leave();
    EXPECT_EQ(field->text(), QString("0 0 0 0"));
}

// ---- Sliding gadgets and the delegate -----------------------------------------------------

TEST(iIntegerSlidingGadget, SliderAndTextFollowEachOther) {
    // Without a set range the slider's maximum follows the value, and the checks expect ten times
    // as much: 50 for 5 and 200 for 20. Once a maximum of 80 is set, typing leaves it alone.
    for (bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "range set" : "no range");
        auto* gadget = new iIntegerSlidingGadget("Passo", 5);
        Window w(gadget);
        QSlider* slider = gadget->getSlider();
        QLineEdit* edit = gadget->getLineEdit();
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 50);
        EXPECT_EQ(slider->value(), 5);
        if (ranged)
            gadget->setMaximumValue(80);
        QSignalSpy values(gadget, &iIntegerSlidingGadget::valueChanged);
        // Counts the slider's own signal. It must stay silent when the text moves the slider, or
        // the two could answer each other.
        QSignalSpy sliderMoves(slider, &QSlider::valueChanged);
        QSignalSpy texts(edit, &QLineEdit::textChanged);

        w.focus(edit);
        edit->clear();
        QTest::keyClicks(edit, "20");
        EXPECT_EQ(slider->maximum(), ranged ? 80 : 200);
        EXPECT_EQ(slider->value(), 20);
        EXPECT_EQ(sliderMoves.count(), 0);
        // Clearing and each typed digit may report too, so only the last value is fixed. The
        // assertion also protects last() from an empty list.
        ASSERT_GE(values.count(), 1);
        EXPECT_EQ(values.last().at(0).toInt(), 20);

        values.clear();
        texts.clear();
        // The key goes straight to the slider and moves it one step, from 20 to 21. The text
        // follows without textChanged, so the gadget reports once.
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(edit->text(), QString("21"));
        EXPECT_EQ(texts.count(), 0);
        ASSERT_EQ(values.count(), 1);
        EXPECT_EQ(values.at(0).at(0).toInt(), 21);

        values.clear();
        // A value set from code updates slider and text but emits nothing.
        gadget->setValue(7);
        EXPECT_EQ(edit->text(), QString("7"));
        EXPECT_EQ(slider->value(), 7);
        EXPECT_EQ(values.count(), 0);
        if (!ranged)
            gadget->grab().save(shots() + "/integer_sliding_gadget.png");
        // Deleting the gadget takes it out of its parent, so the window does not delete it again.
        delete gadget;
    }
}

TEST(iDoubleSlidingGadget, SliderAndTextFollowEachOther) {
    auto* gadget = new iDoubleSlidingGadget("Scala", 2.75);
    Window w(gadget);
    QSlider* slider = gadget->getSlider();
    QLineEdit* edit = gadget->getLineEdit();
    EXPECT_EQ(edit->text(), QString("2.75"));
    // The slider holds whole numbers, so it shows 2 while the text keeps 2.75.
    EXPECT_EQ(slider->value(), 2);
    QSignalSpy values(gadget, &iDoubleSlidingGadget::valueChanged);
    QSignalSpy texts(edit, &QLineEdit::textChanged);
    slider->setValue(40);
    EXPECT_EQ(edit->text(), QString("40"));
    EXPECT_EQ(texts.count(), 0);
    ASSERT_EQ(values.count(), 1);
    EXPECT_DOUBLE_EQ(values.at(0).at(0).toDouble(), 40.0);

    values.clear();
    QSignalSpy sliderMoves(slider, &QSlider::valueChanged);
    // setText changes the text in one step, so each call gives one valueChanged, unlike typing
    // digit by digit.
    edit->setText("-7.9");
    EXPECT_EQ(slider->value(), 0); // the default range starts at 0
    edit->setText("12.9");
    // The fraction is cut off, not rounded: 12.9 puts the slider at 12 while the signal below
    // carries 12.9.
    EXPECT_EQ(slider->value(), 12);
    EXPECT_EQ(sliderMoves.count(), 0);
    ASSERT_EQ(values.count(), 2);
    EXPECT_DOUBLE_EQ(values.at(1).at(0).toDouble(), 12.9);
    delete gadget;
}

TEST(iDoubleDelegate, EditsACellThroughARealNumberLineEdit) {
    QStandardItemModel model(2, 2);
    model.setData(model.index(1, 1), "2.5");
    auto* view = new QTableView;
    // The view does not own its delegate or model. The window, declared after them, is destroyed
    // first and takes the view with it while both still exist.
    iDoubleDelegate delegate;
    view->setItemDelegate(&delegate);
    view->setModel(&model);
    Window w(view);
    view->edit(model.index(1, 1));
    QApplication::processEvents();
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString("2.5"));
    ASSERT_NE(qobject_cast<const QDoubleValidator*>(editor->validator()), nullptr);
    editor->selectAll();
    // The selection makes the 7 replace "2.5", and the validator refuses the x, which leaves
    // "725".
    QTest::keyClicks(editor, "7x25");
    EXPECT_EQ(editor->text(), QString("725"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits through a queued call
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString("725"));
}

} // namespace ambrel_numeric_widgets_test
