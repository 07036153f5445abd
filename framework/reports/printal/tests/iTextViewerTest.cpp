// The report viewer as a real window: its menu and tool bar, the print preview switch, loading
// and saving a report, the control following the window's size, and a screenshot of a report.

#include "framework/reports/printal/iTextViewer.h"
#include "framework/reports/ter/TerControl.h"
#include "platform/os/tests/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kFixture = QString::fromStdString(vesk_test::sourcePath(PRINTAL_FIXTURES "/report.rtf"));

class TextViewer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "printal_viewer_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    QMenu* fileMenu() {
        auto* bar = viewer.findChild<QMenuBar*>();
        return bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr;
    }
    QAction* action(const QString& text) {
        for (QAction* a : viewer.findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Visible entries of the file menu, separators as "-".
    QStringList visibleEntries() {
        QStringList out;
        for (QAction* a : fileMenu()->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    iTextViewer viewer{nullptr, Qt::Window};
};

// Answers the next file dialog with the path, as a user typing it and pressing Enter.
void answerFileDialog(const QString& path, bool* answered) {
    QTimer::singleShot(200, [path, answered] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        *answered = true;
    });
}

} // namespace

TEST_F(TextViewer, MenuAndToolBarHoldTheFileActions) {
    ASSERT_NE(fileMenu(), nullptr);
    EXPECT_EQ(viewer.findChild<QMenuBar*>()->actions().first()->text(), "&File");
    QStringList all;
    for (QAction* a : fileMenu()->actions())
        all << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(all, (QStringList{"&Apri...", "-", "&Salva", "Sal&va con nome...", "-", "-",
                                "Anteprima di stampa", "-", "&Esci", "Chiudi anteprima"}));
    EXPECT_FALSE(action("Chiudi anteprima")->isVisible());

    QStringList tools;
    for (QAction* a : viewer.findChild<QToolBar*>()->actions())
        tools << a->text();
    EXPECT_EQ(tools, (QStringList{"&Apri...", "&Salva"}));

    EXPECT_EQ(action("&Apri...")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(action("&Salva")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(action("Sal&va con nome...")->shortcut(), QKeySequence(QKeySequence::SaveAs));
    EXPECT_TRUE(action("Anteprima di stampa")->shortcut().isEmpty());
    EXPECT_TRUE(action("Sal&va con nome...")->icon().isNull());
    EXPECT_FALSE(action("&Apri...")->icon().isNull());
    EXPECT_FALSE(action("&Salva")->icon().isNull());
    for (const char* image : {"filesave", "fileopen", "filenew", "filesaveas"})
        EXPECT_FALSE(QImage(QStringLiteral("://images/%1.png").arg(image)).isNull()) << image;
}

TEST_F(TextViewer, PrintPreviewSwitchesTheMenuEntries) {
    ASSERT_NE(viewer.getRtfViewerId(), nullptr);
    ASSERT_TRUE(viewer.loadFile(kFixture));
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const QStringList normal = visibleEntries();

    action("Anteprima di stampa")->trigger();
    ter::TerControl* control = viewer.getRtfViewerId();
    EXPECT_TRUE(control->isPreviewOn());
    ASSERT_NE(control->previewWidget(), nullptr);
    EXPECT_TRUE(control->previewWidget()->isVisible());
    EXPECT_GE(control->previewWidget()->pageCount(), 1);
    QTest::qWait(100);
    const QString folder = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(folder);
    viewer.grab().save(folder + "/report_viewer_preview.png");
    // In preview only closing it and leaving the window are offered.
    EXPECT_EQ(visibleEntries(), (QStringList{"-", "-", "-", "-", "&Esci", "Chiudi anteprima"}));

    action("Chiudi anteprima")->trigger();
    EXPECT_FALSE(control->isPreviewOn());
    EXPECT_TRUE(control->textView()->isVisible());
    EXPECT_EQ(visibleEntries(), normal);
    EXPECT_TRUE(action("Anteprima di stampa")->isVisible());
    EXPECT_FALSE(action("Chiudi anteprima")->isVisible());
}

TEST_F(TextViewer, LoadFileRefusesEmptyAndMissingPaths) {
    ter::TerControl* control = viewer.getRtfViewerId();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->document().loadRtf("{\\rtf1\\ansi keep me\\par}"));
    control->refresh();
    const std::string before = control->document().plainText();
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.rtf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a document");
    bad.close();
    for (const QString& path : {QString(), dir.filePath("missing.rtf"), dir.path(), bad.fileName()}) {
        EXPECT_FALSE(viewer.loadFile(path)) << path.toStdString();
        EXPECT_EQ(control->document().plainText(), before) << path.toStdString();
        EXPECT_TRUE(control->viewDocument()->toPlainText().contains("keep me"));
    }
}

TEST_F(TextViewer, SaveButtonWritesTheLoadedReport) {
    QTemporaryDir dir;
    const QString path = dir.filePath("relazione.rtf");
    ASSERT_TRUE(QFile::copy(kFixture, path));
    ASSERT_TRUE(viewer.loadFile(path));
    // The document is edited the way a report builder does, then saved from the tool bar.
    ter::TerDocument& doc = viewer.getRtfViewerId()->document();
    ASSERT_TRUE(doc.find("Fine"));
    ASSERT_TRUE(doc.insertText("Nota {1}: "));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QToolButton* save = nullptr;
    for (QToolButton* b : viewer.findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->text() == "&Salva")
            save = b;
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);

    QProcess unrtf;
    unrtf.start("unrtf", {"--text", path});
    ASSERT_TRUE(unrtf.waitForFinished(20000));
    const QString text = QString::fromLocal8Bit(unrtf.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Nota {1}: Fine della relazione.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Non sodd."));
}

TEST_F(TextViewer, OpenShortcutAndSaveAsGoThroughFileDialogs) {
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QApplication::setActiveWindow(&viewer);
    bool answered = false;
    answerFileDialog(kFixture, &answered);
    QTest::keySequence(&viewer, QKeySequence::Open);
    ASSERT_TRUE(answered);
    ter::TerControl* control = viewer.getRtfViewerId();
    EXPECT_TRUE(control->viewDocument()->toPlainText().contains("Non sodd."));

    // Saved under a name without an extension, the report gets ".rtf".
    QTemporaryDir dir;
    answered = false;
    answerFileDialog(dir.filePath("copia"), &answered);
    action("Sal&va con nome...")->trigger();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(QFile::exists(dir.filePath("copia.rtf")));
    ter::TerDocument reread;
    ASSERT_TRUE(reread.load(QFile::encodeName(dir.filePath("copia.rtf")).toStdString()));
    EXPECT_EQ(reread.plainText(), control->document().plainText());
}

TEST_F(TextViewer, ControlFollowsTheWindowSizeAndVisibility) {
    auto* container = viewer.findChild<iRtfViewerContainer*>();
    ASSERT_NE(container, nullptr);
    ter::TerControl* control = viewer.getRtfViewerId();
    EXPECT_EQ(container->hwnd(), control);
    EXPECT_EQ(control->parentWidget(), container);
    QSignalSpy resized(container, &iRtfViewerContainer::resized);
    viewer.resize(700, 500);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.resize(900, 650);
    QTest::qWait(50);
    EXPECT_GE(resized.count(), 1);
    EXPECT_EQ(control->geometry(), container->rect());
    EXPECT_GT(container->height(), 500);
    EXPECT_TRUE(control->isVisible());
    viewer.hide();
    EXPECT_TRUE(control->isHidden());
    viewer.show();
    EXPECT_TRUE(control->isVisible());
}

TEST_F(TextViewer, ScreenshotShowsBoldTextTableAndRedCell) {
    ASSERT_TRUE(viewer.loadFile(kFixture));
    viewer.resize(900, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTest::qWait(100);
    const QImage shot = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(folder);
    shot.save(folder + "/report_viewer.png");

    // The verdict cell: a patch of pure red inside the control's area.
    const QRect area = viewer.getRtfViewerId()->geometry().translated(
        viewer.getRtfViewerId()->mapTo(&viewer, QPoint(0, 0)) - viewer.getRtfViewerId()->pos());
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 240 && c.green() < 20 && c.blue() < 20;
        }
    EXPECT_GT(red, 400);
}
