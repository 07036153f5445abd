// The RTF control: its view following the document, and its command states.

#include "framework/reports/ter/TerControl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char* const kReport = R"({\rtf1\ansi\ansicpg1252\deff0
{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}}
{\colortbl;\red0\green0\blue0;\red255\green0\blue0;\red0\green0\blue255;}
\pard\qc\f0\fs32\b Titolo\b0\par
\pard\f1\fs20 normale \b grassetto\b0  \i corsivo\i0  \cf3 blu\cf0  \'d8\par
\trowd\cellx2000\cellx5000
\pard\intbl A\cell\pard\intbl B\cell\row
\trowd\cellx2000\clcbpat2\cellx5000
\pard\intbl C\cell\pard\intbl D\cell\row
\pard\ri0 dopo\par
})";

class Control : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "ter_control_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    ter::TerControl control;
};

} // namespace

TEST_F(Control, RepaintOfTheDocumentRefreshesTheView) {
    control.show();
    ASSERT_TRUE(control.document().loadRtf(kReport));
    control.refresh();
    ASSERT_TRUE(control.document().find("dopo"));
    ASSERT_TRUE(control.document().insertText("valore "));
    EXPECT_FALSE(control.viewDocument()->toPlainText().contains("valore"));
    EXPECT_TRUE(control.document().repaint());
    EXPECT_TRUE(control.viewDocument()->toPlainText().contains("valore dopo"));
}

// A document built in a hidden control (a report and its many table fills) is rendered once,
// when the control is shown or its view is read, not at every repaint.
TEST_F(Control, HiddenControlRendersOnceWhenShown) {
    ASSERT_FALSE(control.isVisible());
    ASSERT_TRUE(control.document().loadRtf(kReport));
    control.refresh();
    EXPECT_TRUE(control.isRenderPending());
    const auto view = [this] { return control.textView()->document(); };
    for (const char* word : {"uno ", "due ", "tre "}) {
        ASSERT_TRUE(control.document().find("dopo"));
        ASSERT_TRUE(control.document().insertText(word));
        EXPECT_TRUE(control.document().repaint());
    }
    EXPECT_FALSE(view()->toPlainText().contains("dopo")) << "rendered while hidden";
    EXPECT_TRUE(control.isRenderPending());

    control.show();
    EXPECT_FALSE(control.isRenderPending());
    EXPECT_TRUE(view()->toPlainText().contains("uno due tre dopo")) << view()->toPlainText().toStdString();

    // Asked for while hidden, the view document is brought up to date first.
    control.hide();
    ASSERT_TRUE(control.document().find("dopo"));
    ASSERT_TRUE(control.document().insertText("quattro "));
    EXPECT_TRUE(control.document().repaint());
    EXPECT_TRUE(control.isRenderPending());
    EXPECT_TRUE(control.viewDocument()->toPlainText().contains("tre quattro dopo"));
    EXPECT_FALSE(control.isRenderPending());
}

TEST_F(Control, CommandStatesFollowThePreview) {
    struct Case {
        int command;
        bool enabledNormal, enabledPreview;
    };
    const Case cases[] = {{ter::TerControl::OpenFile, true, false},
                          {ter::TerControl::SaveFile, true, false},
                          {ter::TerControl::SaveFileAs, true, false},
                          {ter::TerControl::Exit, true, true},
                          {ter::TerControl::PrintPreview, true, true},
                          {12345, false, false}};
    QSignalSpy switched(&control, &ter::TerControl::previewSwitched);
    for (const Case& k : cases)
        EXPECT_EQ(control.isCommandEnabled(k.command), k.enabledNormal) << k.command;
    EXPECT_FALSE(control.isCommandChecked(ter::TerControl::PrintPreview));
    control.command(ter::TerControl::PrintPreview);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(control.isCommandChecked(ter::TerControl::PrintPreview));
    for (const Case& k : cases)
        EXPECT_EQ(control.isCommandEnabled(k.command), k.enabledPreview) << k.command;
    control.command(ter::TerControl::PrintPreview);
    EXPECT_EQ(switched.count(), 2);
    EXPECT_FALSE(control.isCommandChecked(ter::TerControl::PrintPreview));
    control.command(12345);  // unknown: nothing happens
    EXPECT_EQ(switched.count(), 2);
}

// Under a dark skin (light text on a dark base) the page is still paper: the view's background
// is white and text of the automatic colour is drawn black, in a white cell as well.
TEST_F(Control, ThePageIsBlackOnWhiteUnderADarkSkin) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(40, 40, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(40, 40, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    {
        ter::TerControl shown;
        shown.resize(600, 400);
        ASSERT_TRUE(shown.document().loadRtf(R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}}
{\colortbl;\red255\green255\blue255;}
\pard\f0\fs40 MMMM WWWW\par
\trowd\clcbpat1\cellx5000
\pard\intbl\f0\fs40 MMMM WWWW\cell\row
})"));
        shown.show();
        shown.refresh();
        QApplication::processEvents();
        const QImage image = shown.textView()->viewport()->grab().toImage();
        ASSERT_FALSE(image.isNull());
        int white = 0, black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int lightness = image.pixelColor(x, y).lightness();
                white += lightness > 245;
                black += lightness < 60;
            }
        EXPECT_GT(white, image.width() * image.height() / 2) << "the page is white";
        EXPECT_GT(black, 200) << "the text is black";
        EXPECT_EQ(shown.textView()->palette().color(QPalette::Text), QColor(Qt::black));
    }
    QApplication::setPalette(before);
}

// A column is as wide against its text in the view as on paper: a heading word that takes four
// fifths of its column's width in the file stays on one line, and the table is as wide as its
// cells' right edges say, at the resolution the view lays its fonts out at.
TEST_F(Control, ATableHeadingKeepsTheWidthOfItsColumnsAgainstItsText) {
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPointSizeF(8.0);
    heading.setBold(true);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const double wordPoints =
        QFontMetricsF(heading).horizontalAdvance(QStringLiteral("Combinazione")) * 72.0 / dpi;
    const int first = int(std::lround(wordPoints / 0.8 * 20.0)); // twips
    const int second = first + 2000;
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
                                       "\\trowd\\trgaph70\\trleft0\\cellx%1\\cellx%2\n"
                                       "\\pard\\intbl\\qc\\f0\\fs16{\\b Combinazione}\\cell"
                                       "\\pard\\intbl\\qc\\f0\\fs16 SLU\\cell\\row\n}\n")
                            .arg(first)
                            .arg(second);
    control.resize(800, 400);
    control.show();
    ASSERT_TRUE(control.document().loadRtf(rtf.toStdString()));
    control.refresh();
    QTextDocument* view = control.textView()->document();
    QTextTable* table = nullptr;
    for (QTextFrame* f : view->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(table, nullptr);
    view->documentLayout()->documentSize(); // laid out
    const QTextBlock cell = table->cellAt(0, 0).firstCursorPosition().block();
    ASSERT_NE(cell.layout(), nullptr);
    EXPECT_EQ(cell.text(), "Combinazione");
    EXPECT_EQ(cell.layout()->lineCount(), 1);
    EXPECT_NEAR(view->documentLayout()->frameBoundingRect(table).width(), second * dpi / 1440.0, 4.0);
}

// The preview prints on the document's page: A4 from the properties a report's master sets, a
// landscape Letter page when the document asks for one, A4 when it gives none; the printer
// keeps the margins beyond the 2 cm that the rich text prints with of its own (at least
// 0.1 mm: the rich text would replace margins that are all zero).
TEST_F(Control, ThePreviewPrintsOnTheDocumentsPage) {
    struct Case {
        const char* properties;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double extraLeftMm;
    };
    const Case cases[] = {
        {"\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134", QPageSize::A4,
         QPageLayout::Portrait, 0.1},
        {"\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\landscape", QPageSize::Letter,
         QPageLayout::Landscape, 1800 * 25.4 / 1440 - 20.0},
        {"", QPageSize::A4, QPageLayout::Portrait, 0.1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.properties);
        ter::TerControl shown;
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}") + k.properties +
                                "\\pard Pagina\\par}";
        ASSERT_TRUE(shown.document().loadRtf(rtf));
        shown.command(ter::TerControl::PrintPreview);
        ASSERT_NE(shown.previewPrinter(), nullptr);
        const QPageLayout layout = shown.previewPrinter()->pageLayout();
        EXPECT_EQ(layout.pageSize().id(), k.paper) << layout.pageSize().name().toStdString();
        EXPECT_EQ(layout.orientation(), k.orientation);
        EXPECT_FALSE(shown.previewPrinter()->fullPage());
        EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), k.extraLeftMm, 0.1);
        const QSizeF points = layout.pageSize().size(QPageSize::Point);
        if (k.paper == QPageSize::A4) {
            EXPECT_NEAR(points.width(), 595.0, 1.0);
            EXPECT_NEAR(points.height(), 842.0, 1.0);
        }
        EXPECT_GE(shown.previewWidget()->pageCount(), 1);
    }
}
