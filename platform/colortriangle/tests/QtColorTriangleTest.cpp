/*
 * Checks that colours survive setColor() unchanged, that the signal comes only with a change, and
 * that clicks pick the expected hue, saturation and value. The mouse test uses a fixed size,
 * because its click positions depend on the geometry, and its two clicks build on each other.
 */
#include "platform/colortriangle/QtColorTriangle.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(QtColorTriangle, SetColorGivesTheSameColourBack) {
    QtColorTriangle triangle;
    // Greys, near-black and low alpha are included because a detour through HSV or premultiplied
    // alpha could lose their exact components.
    const QColor colours[] = {
        QColor(0, 0, 0),          QColor(255, 255, 255),   QColor(128, 128, 128, 0),
        QColor(1, 1, 1, 254),     QColor(255, 0, 0),       QColor(0, 255, 0, 17),
        QColor(0, 0, 255, 200),   QColor(10, 20, 30, 40),  QColor(254, 1, 128, 255),
        QColor(77, 200, 13, 1),
    };
    for (const QColor& c : colours) {
        triangle.setColor(c);
        const QColor back = triangle.color();
        EXPECT_EQ(back.red(), c.red());
        EXPECT_EQ(back.green(), c.green());
        EXPECT_EQ(back.blue(), c.blue());
        EXPECT_EQ(back.alpha(), c.alpha());
    }
}

TEST(QtColorTriangle, SetColorReportsChangesOnly) {
    QtColorTriangle triangle;
    QSignalSpy spy(&triangle, &QtColorTriangle::colorChanged);
    triangle.setColor(QColor(10, 20, 30));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(10, 20, 30));
    triangle.setColor(QColor(10, 20, 30)); // the same colour: the picker's loop ends here
    EXPECT_EQ(spy.count(), 1);
    triangle.setColor(QColor(10, 20, 30, 99)); // alpha alone
    // The spy counts from its creation, so 2 means one more signal since the check above.
    EXPECT_EQ(spy.count(), 2);
}

TEST(QtColorTriangle, MousePicksSaturationValueAndHueKeepingAlpha) {
    QtColorTriangle triangle;
    triangle.resize(160, 160);
    triangle.show();
    // Set before the spy exists, so its signal is not counted.
    triangle.setColor(QColor(255, 0, 0, 60));
    QSignalSpy spy(&triangle, &QtColorTriangle::colorChanged);

    // The centre of the square: half saturation, half value, red hue.
    QTest::mouseClick(&triangle, Qt::LeftButton, {}, QPoint(80, 80));
    ASSERT_EQ(spy.count(), 1);
    QColor c = triangle.color().toHsv();
    // The square is about 82 pixels wide here, so one pixel is worth about 3 of 255 steps; the
    // tolerance of 4 allows for that.
    EXPECT_NEAR(c.hsvSaturation(), 128, 4);
    EXPECT_NEAR(c.value(), 128, 4);
    EXPECT_EQ(c.hsvHue(), 0);
    EXPECT_EQ(c.alpha(), 60);

    // The ring straight above the centre: hue 90.
    QTest::mouseClick(&triangle, Qt::LeftButton, {}, QPoint(80, 5));
    // At y 5 the click lies 75 above the centre, inside the ring, which reaches from about 60 to
    // 79.
    ASSERT_EQ(spy.count(), 2);
    c = triangle.color().toHsv();
    EXPECT_NEAR(c.hsvHue(), 90, 2);
    EXPECT_NEAR(c.value(), 128, 4);
    EXPECT_EQ(c.alpha(), 60);

    // The picture is only saved for viewing, not compared.
    const QString shots = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(shots);
    triangle.grab().save(shots + "/colortriangle.png");
}

int main(int argc, char** argv) {
    // Created before the tests run, since no widget can be constructed without it.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
