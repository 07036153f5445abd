// The report window's geometry between runs: the defaults, the smallest size, a maximised
// window, and the five keys written when it is closed (read back by xmllint).

#include "framework/gui/shell/iSettings.h"
#include "plugins/Tolvar/myTextViewer.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how the viewer stores its geometry and brings it back, with HOME pointed at a temporary
// directory for each test and put back afterwards. A test seeds the state with store(), lets
// loadViewerState() or a shown viewer read it, and compares the outcome. What a viewer writes is
// read through xpath(), so those attributes are checked without relying on the loader.
class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", previousHome); }

    static void store(bool maximized, int x, int y, int w, int h) {
        myTextViewer::saveViewerState({maximized, QPoint(x, y), QSize(w, h)});
    }
    static QString statePath() {
        return iSettings(QStringLiteral("VeskTextViewer_State"), iSettings::iOpenRead).getPath();
    }
    // In XPath, string() turns a missing attribute into an empty text, so it shows up as a
    // mismatch in the caller. The checks are EXPECT because ASSERT needs a function returning
    // void.
    static QString xpath(const QString& attribute) {
        QProcess xmllint;
        xmllint.start("xmllint", {"--xpath", "string(/property/@" + attribute + ")", statePath()});
        EXPECT_TRUE(xmllint.waitForFinished(20000));
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
        return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir home;
    QByteArray previousHome;
};

} // namespace

TEST_F(ReportWindow, StoredSizeIsNeverBelowTheDefault) {
    struct Case {
        bool stored;
        int w, h;
        QSize expected;
    };
    // Width and height are raised to the default separately: 1100x500 becomes 1100x720.
    const Case cases[] = {{false, 0, 0, QSize(1024, 720)},
                          {true, 800, 600, QSize(1024, 720)},
                          {true, 1280, 900, QSize(1280, 900)},
                          {true, 1100, 500, QSize(1100, 720)}};
    for (const Case& k : cases) {
        QFile::remove(statePath());
        if (k.stored)
            store(false, 30, 40, k.w, k.h);
        const myTextViewer::ViewerState state = myTextViewer::loadViewerState(1024, 720);
        EXPECT_EQ(state.size, k.expected) << k.w << "x" << k.h;
        EXPECT_EQ(state.position, k.stored ? QPoint(30, 40) : QPoint(0, 0));
        EXPECT_FALSE(state.maximized);
    }
}

TEST_F(ReportWindow, ShowReportRestoresTheGeometryAndClosingSavesIt) {
    store(false, 20, 30, 800, 600);
    QPointer<myTextViewer> viewer = new myTextViewer(nullptr, Qt::Window);
    EXPECT_TRUE(viewer->testAttribute(Qt::WA_DeleteOnClose));
    viewer->showReport();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_EQ(viewer->size(), QSize(1024, 720));
    EXPECT_FALSE(viewer->isMaximized());
    viewer->resize(1100, 780);
    viewer->move(15, 25);
    // The window system may not place the window at exactly 15,25, so the file is compared with
    // the position it reports.
    const QPoint where = viewer->pos();
    viewer->close();
    QTest::qWait(0);
    // With WA_DeleteOnClose, close() only schedules the deletion; the deferred delete has to be
    // delivered before the QPointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(xpath("maximized"), "false");
    EXPECT_EQ(xpath("x1"), QString::number(where.x()));
    EXPECT_EQ(xpath("y1"), QString::number(where.y()));
    EXPECT_EQ(xpath("w"), "1100");
    EXPECT_EQ(xpath("h"), "780");
}

TEST_F(ReportWindow, MaximisedWindowReopensMaximised) {
    store(true, 200, 100, 1300, 950);
    auto* viewer = new myTextViewer(nullptr, Qt::Window);
    viewer->showReport();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_TRUE(viewer->windowState() & Qt::WindowMaximized);
    viewer->showNormal();
    QTest::qWait(50);
    // The stored 1300x950 is not expected back after the maximised state, but the default size.
    EXPECT_EQ(viewer->size(), QSize(1024, 720));
    // There is no close() here, yet the file seeded with true must now say false.
    delete viewer;
    EXPECT_EQ(xpath("maximized"), "false");
}
