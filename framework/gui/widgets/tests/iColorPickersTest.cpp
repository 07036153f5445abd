// The colour choosers and the signal-blocking guard: the indexed palette, the RGBA picker with
// its stock grid, triangle, edits and sliders, the colour widget, and the life of the pop-ups.
// Pop-ups watch every event of the application while they live: each test frees its own.

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iAcadColorButton.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iVectorWidgets.h"
#include "framework/wirecanvas/iBaseWireCanvas.h"
#include "platform/colortriangle/QtColorTriangle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace ambrel_color_pickers_test {

namespace {

QString shots() {
    // Falls back to the working directory when the variable is not set.
    const QString dir = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// The table colour of an index in 8 bits, from the wire canvases' own table.
QColor tableColour(int index) {
    // The table holds floats, so the channels are rounded, not cut off: a 165 stored as 165 / 255
    // may come back as 164.99999, which a plain cast would turn into 164.
    const osg::Vec4f c = iBaseWireCanvas::getAcadColorByIndex(index);
    return QColor(int(std::lround(c.r() * 255)), int(std::lround(c.g() * 255)),
                  int(std::lround(c.b() * 255)));
}

void deleteLaterNow() {
    // Deferred deletions need this explicit call, as no event loop is running; processEvents then
    // handles what they and earlier steps left in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

// ---- iQSigBreak ---------------------------------------------------------------------------

TEST(iQSigBreak, NestsAndRestoresTheStateFromBefore) {
    // Run from both starting states: a guard that simply unblocked at its end would pass the free
    // case and fail the blocked one.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "blocked before" : "free before");
        QWidget w;
        w.blockSignals(before);
        {
            iQSigBreak outer(&w);
            EXPECT_TRUE(w.signalsBlocked());
            {
                // The inner guard and its copy both end in this block, while the outer one still
                // holds. Neither may free the signals early, whichever order they end in.
                iQSigBreak inner(&w);
                iQSigBreak copy(inner);
            }
            EXPECT_TRUE(w.signalsBlocked());
        }
        EXPECT_EQ(w.signalsBlocked(), before);
    }
    // Guards without a widget; they only have to be made and destroyed without a crash.
    iQSigBreak none(nullptr);
    iQSigBreak empty;
}

TEST(iQSigBreak, AGuardWhoseWidgetWasDestroyedRestoresNothing) {
    auto w = std::make_unique<QLineEdit>();
    {
        iQSigBreak guard(w.get());
        w.reset(); // must not be touched by the guard's end
    }
    // Reached only if the guard's destructor left the destroyed widget alone; there is no other
    // state to check.
    SUCCEED();
}

// ---- Indexed palette ----------------------------------------------------------------------

TEST(iAcadColorPicker, CellsCarryTheirIndexAndTableColour) {
    iAcadColorPicker picker(0, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(picker.layout());
    ASSERT_NE(grid, nullptr);
    // 8 rows of 32 give 256 cells, one for each index from 0 to 255.
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->columnCount(), 32);
    // The index runs along the rows as row * 32 + column: row 2, column 5 is 2 * 32 + 5 = 69, and
    // the last cell is 7 * 32 + 31 = 255.
    const struct {
        int row, column, index;
    } rows[] = {{0, 0, 0}, {2, 5, 69}, {0, 13, 13}, {7, 31, 255}, {7, 26, 250}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        auto* cell = qobject_cast<iAcadColorButtonHelper*>(
            grid->itemAtPosition(row.row, row.column)->widget());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getIndex(), row.index);
        const QColor c = tableColour(row.index);
        EXPECT_EQ(cell->toolTip(), QString("Indice: %1, RGB: %2 %3 %4")
                                       .arg(row.index)
                                       .arg(c.red())
                                       .arg(c.green())
                                       .arg(c.blue()));
    }
    // Independent values of the table: 13 is (165, 82, 82), 250 is (84, 84, 84).
    auto* c13 = grid->itemAtPosition(0, 13)->widget();
    // The loop above takes its expected colours from the same table as the palette, so a wrong
    // table would go unnoticed there; these fixed numbers would show it.
    EXPECT_EQ(c13->toolTip(), QString("Indice: 13, RGB: 165 82 82"));
    EXPECT_EQ(grid->itemAtPosition(7, 26)->widget()->toolTip(), QString("Indice: 250, RGB: 84 84 84"));

    // A grabbed cell shows its colour.
    picker.show();
    auto* cell69 = grid->itemAtPosition(2, 5)->widget();
    const QImage image = cell69->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), tableColour(69));
}

TEST(iAcadColorButton, ChoosingACellEmitsOnceAndClosesThePalette) {
    auto button = std::make_unique<iAcadColorButton>(3);
    button->show();
    QSignalSpy spy(button.get(), &iAcadColorButton::colorChanged);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    iPopupWidget* popup = button->getPopup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getTitle(), QString("Palette colori"));
    EXPECT_EQ(button->getPicker()->getCurrentColor(), 3);
    // The palette opens with its corner at the button's top right corner, in screen coordinates.
    EXPECT_EQ(popup->pos(), button->mapToGlobal(QPoint(button->width(), 0)));
    popup->grab().save(shots() + "/acad_color_palette.png");

    auto* grid = qobject_cast<QGridLayout*>(button->getPicker()->layout());
    // Row 2, column 5 is index 69, as in the cell test above.
    QTest::mouseClick(grid->itemAtPosition(2, 5)->widget(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 69);
    EXPECT_EQ(button->getColor(), 69);
    EXPECT_FALSE(popup->isVisible());

    // The swatch shows the table colour of its index.
    const QImage image = button->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), tableColour(69));

    spy.clear();
    button->setColor(7);
    button->setColor(7);
    // Setting the colour from code is announced every time, even when the value stays the same.
    EXPECT_EQ(spy.count(), 2);
}

// ---- RGBA picker --------------------------------------------------------------------------

TEST(iColorPicker, StockColoursAreBuiltOnceUnlessForced) {
    // The stock list is static and shared by the pickers, so it is forced back to its 16 colours
    // first, whatever earlier tests did to it.
    iColorPicker::buildDefaultColor(true);
    {
        iColorPicker picker;
        const auto& items = picker.getColorItems();
        ASSERT_EQ(items.size(), 16);
        EXPECT_EQ(items.first()->getColor(), QColor(Qt::black));
        EXPECT_EQ(items.at(1)->getColor(), QColor(Qt::white));
        EXPECT_EQ(items.last()->getColor(), QColor(Qt::darkGray));
        EXPECT_EQ(items.at(9)->getIndex(), 9);
    }
    iColorPicker::insertColor(QColor(1, 2, 3));
    // Without force a list that is already filled stays as it is: the 16 stock colours and the
    // inserted one make 17.
    iColorPicker::buildDefaultColor(false);
    ASSERT_EQ(iColorPicker::colorList.size(), 17);
    EXPECT_EQ(iColorPicker::colorList.last(), QColor(1, 2, 3));
    // Forcing drops the inserted colour, which also leaves the list clean for later tests.
    iColorPicker::buildDefaultColor(true);
    EXPECT_EQ(iColorPicker::colorList.size(), 16);
}

TEST(iColorPicker, StockCellsChooseTheirColourOnce) {
    iColorPicker picker;
    picker.show();
    QSignalSpy spy(&picker, &iColorPicker::colorChanged);
    iColorItem* red = picker.getColorItems().at(2);
    QTest::mouseClick(red, Qt::LeftButton);
    // More than one signal is accepted for a single choice; only the last has to carry the final
    // colour.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(red->isSelected());
    EXPECT_EQ(picker.getTriangle()->color(), QColor(Qt::red));
    // Edits and sliders are numbered red, green, blue, alpha, so pure red shows 255 in edit 0 and
    // 0 in slider 1.
    EXPECT_EQ(picker.getEdit(0)->text(), QString("255"));
    EXPECT_EQ(picker.getSlider(1)->value(), 0);

    spy.clear();
    QTest::mouseClick(red, Qt::LeftButton); // the selected cell again
    // Clicking the cell that is already selected changes nothing, so nothing is announced.
    EXPECT_EQ(spy.count(), 0);

    iColorItem* blue = picker.getColorItems().at(6);
    QTest::mouseClick(blue, Qt::LeftButton);
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(red->isSelected());
    EXPECT_TRUE(blue->isSelected());
    // The selected cell is outlined in white, the others in black.
    const QImage b = blue->grab().toImage(), r = red->grab().toImage();
    // The corner pixel belongs to the outline, not to the fill.
    EXPECT_EQ(QColor(b.pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(r.pixel(0, 0)), QColor(Qt::black));
}

TEST(iColorPicker, EditsAndSlidersFollowTheTriangleAndTheOtherWayRound) {
    iColorPicker picker;
    picker.show();
    QSignalSpy spy(&picker, &iColorPicker::colorChanged);
    QtColorTriangle* triangle = picker.getTriangle();

    // Four different values, so that two swapped channels would show up in the loop below.
    triangle->setColor(QColor(10, 20, 30, 40));
    const int expected[4] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker.getEdit(i)->text(), QString::number(expected[i]));
        EXPECT_EQ(picker.getSlider(i)->value(), expected[i]);
    }
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(10, 20, 30, 40));

    // A slider moves the triangle, alpha kept.
    picker.getSlider(0)->setValue(100);
    // Only red may change; the other three channels keep what the triangle was given.
    EXPECT_EQ(triangle->color(), QColor(100, 20, 30, 40));
    EXPECT_EQ(picker.getEdit(0)->text(), QString("100"));
    // So does an edit typed into.
    picker.getEdit(2)->selectAll();
    // The old "30" is selected, so the first key replaces it; without selectAll the digits would
    // be added to the old text.
    QTest::keyClicks(picker.getEdit(2), "77");
    EXPECT_EQ(triangle->color(), QColor(100, 20, 77, 40));
    EXPECT_EQ(picker.getSlider(2)->value(), 77);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(100, 20, 77, 40));

    // Alpha: reported with the triangle's colour and shown in the alpha swatch.
    spy.clear();
    picker.getSlider(3)->setValue(200);
    EXPECT_EQ(picker.getEdit(3)->text(), QString("200"));
    // The swatch shows alpha alone, over black, while the signal joins the new alpha to the
    // triangle's red, green and blue.
    EXPECT_EQ(picker.getAlphaItem()->getColor(), QColor(0, 0, 0, 200));
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<QColor>(), QColor(100, 20, 77, 200));
    picker.grab().save(shots() + "/rgba_color_picker.png");
}

// ---- Colour button and colour widget ------------------------------------------------------

TEST(iColorWidget, ShowsColoursWithoutAnnouncingThem) {
    iColorWidget widget;
    QSignalSpy spy(&widget, &iColorWidget::changedColor);
    widget.setValue(QColor(10, 20, 30, 40));
    EXPECT_EQ(widget.getField()->text(), QString("10 20 30 40"));
    EXPECT_EQ(widget.getButton()->getColor(), QColor(10, 20, 30, 40));
    widget.setColor(QColor(1, 2, 3, 4));
    EXPECT_EQ(widget.getField()->text(), QString("1 2 3 4"));
    // Neither setter may emit, so code can load a value without it coming back as if the user had
    // changed it.
    EXPECT_EQ(spy.count(), 0);
}

TEST(iColorWidget, ATypedColourIsAnnouncedWhenTheFieldIsLeft) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* widget = new iColorWidget;
    layout->addWidget(widget);
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus moves inside a window only once it is active, and the test depends on the field losing
    // the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(widget, &iColorWidget::changedColor);

    widget->getField()->setFocus();
    QTest::keyClicks(widget->getField(), "1 2 3");
    // Leaving the field is what commits the typed text; the keys alone are not expected to
    // announce a colour.
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    // Three numbers are enough: the missing alpha is taken as 0, and the field is rewritten with
    // all four.
    EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(1, 2, 3, 0));
    EXPECT_EQ(widget->getField()->text(), QString("1 2 3 0"));
    EXPECT_EQ(widget->getButton()->getColor(), QColor(1, 2, 3, 0));
    window.grab().save(shots() + "/color_widget.png");
}

TEST(iColorWidget, APopupIsGoneOnceClosedAndEscapeElsewhereSendsNothing) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* widget = new iColorWidget;
    layout->addWidget(widget);
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    widget->setValue(QColor(10, 20, 30, 255));
    iColorButton* button = widget->getButton();
    QSignalSpy spy(widget, &iColorWidget::changedColor);

    // The second round shows that a new pop-up opens after the first was destroyed, and that the
    // colour is still announced once, not once per pop-up opened so far.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(button, Qt::LeftButton);
        // A QPointer, so that the destruction of the pop-up can be seen below without touching
        // freed memory.
        QPointer<iPopupWidget> popup = button->getPopup();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(button->findChildren<iPopupWidget*>().size(), 1);
        // The picker opens on the button's colour.
        EXPECT_EQ(button->getPicker()->getTriangle()->color(), QColor(10, 20, 30, 255));
        if (round == 0)
            popup->grab().save(shots() + "/rgba_color_popup.png");
        // A stock cell: the button takes it.
        QTest::mouseClick(button->getPicker()->getColorItems().at(4), Qt::LeftButton);
        EXPECT_EQ(button->getColor(), QColor(Qt::green));
        // Escape closes the pop-up: its colour is announced once.
        QTest::keyClick(popup, Qt::Key_Escape);
        // The count is 1 after both the choice and Escape, so choosing a cell alone must not
        // announce the colour as well.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(Qt::green));
        // The closed pop-up is freed by a deferred deletion, which has to be delivered before the
        // checks that it is gone.
        deleteLaterNow();
        EXPECT_FALSE(popup);
        EXPECT_EQ(button->getPopup(), nullptr);
        EXPECT_TRUE(button->findChildren<iPopupWidget*>().isEmpty());
        spy.clear();

        // Escape in another widget sends nothing.
        other->setFocus();
        // The pop-up is gone by now, so nothing may still be watching the application for this
        // key.
        QTest::keyClick(other, Qt::Key_Escape);
        EXPECT_EQ(spy.count(), 0);
        // Puts the starting colour back; otherwise the button would still be green and the next
        // round's check of the triangle would fail.
        widget->setValue(QColor(10, 20, 30, 255));
    }

    // Two clicks in a row keep one pop-up.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // A pop-up that was replaced may still wait for its deletion, so this runs before counting
    // those that remain.
    deleteLaterNow();
    EXPECT_EQ(button->findChildren<iPopupWidget*>().size(), 1);
}

} // namespace ambrel_color_pickers_test
