// The section offset picker: the standard rectangle pictogram, the yellow mark of the current
// point and picking with the mouse.

#include "framework/gui/widgets/iOffsetWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <utility>

namespace ambrel_offset_widget_test {

namespace {
const QColor fill(40, 120, 200);

QImage grabbed(iOffsetWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool isYellow(QRgb pixel) {
    return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 0;
}

// A section of three points whose hit squares overlap: (20, 20), (30, 20) and (60, 20).
iOffsetSection overlapping() {
    iOffsetSection section = iOffsetWidget::getForRect(100, 40, fill);
    section.offsets = QPolygon() << QPoint(20, 20) << QPoint(30, 20) << QPoint(60, 20);
    return section;
}
} // namespace

TEST(OffsetWidget, TheRectangleSectionHasItsOutlineOffsetsAndName) {
    const iOffsetSection section = iOffsetWidget::getForRect(100, 40, fill);
    EXPECT_TRUE(section.valid);
    EXPECT_EQ(section.name, QString("Rettangolo"));
    // s = min(100, 40) / 2 = 20, L = 100 - 4 = 96, shifted by (2, 10).
    EXPECT_EQ(section.offsets, QPolygon() << QPoint(2, 20) << QPoint(50, 20) << QPoint(98, 20));
    ASSERT_EQ(section.image.size(), QSize(100, 40));

    const QImage image = section.image.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(image.hasAlphaChannel());
    // Inside the outline (2, 10)-(98, 30): opaque, in the fill colour away from the points.
    EXPECT_EQ(image.pixel(25, 15), fill.rgb());
    EXPECT_EQ(image.pixel(75, 27), fill.rgb());
    // The outline itself and the points are opaque black.
    for (const QPoint& p : {QPoint(2, 10), QPoint(98, 30), QPoint(50, 10), QPoint(50, 20), QPoint(98, 20)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(qAlpha(image.pixel(p)), 255);
    }
    EXPECT_EQ(image.pixel(50, 20), qRgba(0, 0, 0, 255));
    // Every pixel outside the outline's bounding box, away from the 3-pixel points, is clear.
    int opaqueOutside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inOutline = x >= 2 && x <= 98 && y >= 10 && y <= 30;
            const bool nearPoint = (std::abs(x - 2) <= 1 || std::abs(x - 98) <= 1) && std::abs(y - 20) <= 1;
            if (!inOutline && !nearPoint)
                opaqueOutside += qAlpha(image.pixel(x, y)) != 0;
        }
    EXPECT_EQ(opaqueOutside, 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(99, 39)), 0);
    // The points stick out of the ends by one pixel.
    EXPECT_EQ(qAlpha(image.pixel(1, 20)), 255);
    EXPECT_EQ(qAlpha(image.pixel(99, 20)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 15)), 0);
}

TEST(OffsetWidget, ANewWidgetWithTheSectionMarksTheRightHandPoint) {
    iOffsetWidget widget;
    EXPECT_EQ(widget.getCurrentOffset(), 5);
    widget.setSection(iOffsetWidget::getForRect(100, 40, fill));
    EXPECT_EQ(widget.getCurrentOffset(), 5);
    EXPECT_EQ(widget.sizeHint(), QSize(100, 52));
    EXPECT_EQ(widget.minimumSizeHint(), QSize(100, 52));
    widget.resize(widget.sizeHint());
    const QImage image = grabbed(widget);
    QDir().mkpath(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots");
    image.save(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots/offset-widget.png");
    EXPECT_TRUE(isYellow(image.pixel(98, 20)));
    EXPECT_TRUE(isYellow(image.pixel(97, 22))); // the 5-pixel pen
    EXPECT_FALSE(isYellow(image.pixel(50, 20)));
    EXPECT_FALSE(isYellow(image.pixel(2, 20)));

    widget.setCurrentOffset(0);
    const QImage left = grabbed(widget);
    EXPECT_TRUE(isYellow(left.pixel(2, 20)));
    EXPECT_FALSE(isYellow(left.pixel(98, 20)));

    widget.setCurrentOffset(-1); // no mark
    const QImage none = grabbed(widget);
    for (const QPoint& p : widget.getSection().offsets)
        EXPECT_FALSE(isYellow(none.pixel(p)));
}

TEST(OffsetWidget, APressPicksThePointWhoseSquareItHitsTheLaterOneFirst) {
    iOffsetWidget widget;
    widget.setSection(overlapping());
    widget.resize(widget.sizeHint());
    QSignalSpy spy(&widget, &iOffsetWidget::currentOffsetChanged);
    struct Case {
        QPoint press;
        int expected; // -1: nothing changes
    };
    // Squares: [12, 28], [22, 38] and [52, 68] across, [12, 28] down.
    const Case cases[] = {
        {QPoint(25, 20), 1}, // in the first two squares: the later point wins
        {QPoint(14, 20), 0}, // only in the first
        {QPoint(28, 28), 1}, // corner of both squares: still the later one
        {QPoint(60, 12), 2},
        {QPoint(45, 20), -1}, // between the squares
        {QPoint(60, 29), -1}, // just below
    };
    int current = widget.getCurrentOffset();
    int emitted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x() << "," << c.press.y());
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, c.press);
        if (c.expected >= 0) {
            current = c.expected;
            ++emitted;
            ASSERT_EQ(spy.size(), emitted);
            EXPECT_EQ(spy.last().at(0).toInt(), c.expected);
        }
        EXPECT_EQ(widget.getCurrentOffset(), current);
        EXPECT_EQ(spy.size(), emitted);
    }
    // Only the left button picks.
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(widget.getCurrentOffset(), current);
    EXPECT_EQ(spy.size(), emitted);
}

TEST(OffsetWidget, WithoutASectionTheWidgetIs52SquareAndIgnoresPresses) {
    iOffsetWidget widget;
    EXPECT_EQ(widget.sizeHint(), QSize(52, 52));
    EXPECT_EQ(widget.minimumSizeHint(), QSize(52, 52));
    EXPECT_TRUE(widget.hasMouseTracking());
    // An invalid section keeps its points but is not used.
    iOffsetSection invalid = overlapping();
    invalid.valid = false;
    widget.setSection(invalid);
    EXPECT_EQ(widget.sizeHint(), QSize(52, 52));
    widget.resize(100, 52);
    QSignalSpy spy(&widget, &iOffsetWidget::currentOffsetChanged);
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(spy.size(), 0);
    EXPECT_EQ(widget.getCurrentOffset(), 5);
    // A small pictogram still asks for 52 by 52; a large one for its own size.
    widget.setSection(iOffsetWidget::getForRect(30, 20, fill));
    EXPECT_EQ(widget.sizeHint(), QSize(52, 52));
    widget.setSection(iOffsetWidget::getForRect(40, 120, fill));
    EXPECT_EQ(widget.sizeHint(), QSize(52, 120));
}

TEST(OffsetWidget, SetCurrentOffsetEmitsAlsoForAnUnchangedIndex) {
    iOffsetWidget widget;
    QSignalSpy spy(&widget, &iOffsetWidget::currentOffsetChanged);
    widget.setCurrentOffset(1);
    widget.setCurrentOffset(1);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 1);
    EXPECT_EQ(widget.getCurrentOffset(), 1);
}

TEST(OffsetWidget, SectionsAreCopiedWhole) {
    const iOffsetSection a = iOffsetWidget::getForRect(100, 40, fill);
    iOffsetSection b;
    EXPECT_FALSE(b.valid);
    b = a;
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.offsets, a.offsets);
    EXPECT_EQ(b.image.toImage(), a.image.toImage());
    iOffsetSection c(std::move(b));
    EXPECT_EQ(c.offsets, a.offsets);
}

} // namespace ambrel_offset_widget_test
