// The text table's bounds, resizing and colours, and how it is written into a rich-text
// document.

#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Asks for exactly -1 in each component, which is stricter than isSet(): that one already reports
// unset when a single component is negative.
void expectUnset(const iColorInfo& c) {
    EXPECT_EQ(c.red, -1);
    EXPECT_EQ(c.green, -1);
    EXPECT_EQ(c.blue, -1);
}

// The table's size, and that reads just past its edges give blanks.
void expectShape(const iTextDocumentTable& t, int rows, int columns) {
    // The two reads take the first row below the table and the first column right of it. For a
    // table of 0 x 0 both fall on cell (0, 0).
    EXPECT_EQ(t.getRowCount(), rows);
    EXPECT_EQ(t.getColumnCount(), columns);
    EXPECT_EQ(t.getCellData(rows, 0), "");
    EXPECT_EQ(t.getCellData(0, columns), "");
}

// Gives each cell a value that names its own place: cell (1, 2) holds "1,2" with colour {1, 2, 7},
// and column 2 is labelled "L2". A cell that moved, was lost or was blanked during a resize
// therefore shows up as a different text, or as a blue of -1 instead of 7.
iTextDocumentTable filled(int rows, int columns) {
    iTextDocumentTable t(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t.setCellData(r, c, std::to_string(r) + "," + std::to_string(c), iColorInfo{r, c, 7});
    for (int c = 0; c < columns; ++c)
        t.setColHeaderLabel(c, "L" + std::to_string(c));
    return t;
}

} // namespace

TEST(iTextDocumentTable, DefaultTableIsEmptyAndReadsOutsideGiveBlanks) {
    iTextDocumentTable t;
    expectShape(t, 0, 0);
    EXPECT_EQ(t.getCellData(0, 0), "");
    expectUnset(t.getCellColor(0, 0));
    EXPECT_EQ(t.getColHeaderLabel(0), "");
    // The writes must neither fail nor make the table grow, so the read after them still gives a
    // blank.
    t.setCellData(0, 0, "x");
    t.setColHeaderLabel(0, "x");
    EXPECT_EQ(t.getCellData(0, 0), "");
}

TEST(iTextDocumentTable, NewCellsAreBlankAndUnset) {
    iTextDocumentTable t(2, 3);
    expectShape(t, 2, 3);
    // Walks the whole 2 x 3 table, because the texts and the colours are kept in separate vectors
    // and both must have been sized.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(t.getCellData(r, c), "");
            expectUnset(t.getCellColor(r, c));
        }
}

// Reads and writes at every edge of a 3 x 2 table.
TEST(iTextDocumentTable, BoundsOfReadsAndWrites) {
    // One cell address and whether it lies in the 3 x 2 table; the last valid address is (2, 1).
    struct Case {
        int row, column;
        bool inside;
    };
    const Case cases[] = {{0, 0, true}, {2, 1, true}, {3, 0, false}, {0, 2, false},
                          {-1, 0, false}, {0, -1, false}, {2, 0, true}};
    // Each case gets a new table, so a value left by one write cannot be counted for the next.
    for (const Case& k : cases) {
        iTextDocumentTable t(3, 2);
        t.setCellData(k.row, k.column, "v", iColorInfo{1, 2, 3});
        SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.column));
        // Counting over the whole table also catches a write that lands in the wrong cell. With
        // row-by-row flat indexing, for example, (0, 2) would hit (1, 0); the count must then be
        // 0, not 1.
        int written = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                written += t.getCellData(r, c) == "v";
        EXPECT_EQ(written, k.inside ? 1 : 0);
        EXPECT_EQ(t.getCellData(k.row, k.column), k.inside ? "v" : "");
        // Green is 2 in the written colour and -1 in an unset one, so this one component tells
        // both cases apart.
        EXPECT_EQ(t.getCellColor(k.row, k.column).green, k.inside ? 2 : -1);
    }
    iTextDocumentTable t(3, 2);
    // Labels have their own bounds, columns 0 and 1 here; the two real labels are read back to
    // show that the ignored writes did not touch them.
    t.setColHeaderLabel(2, "none");
    t.setColHeaderLabel(-1, "none");
    EXPECT_EQ(t.getColHeaderLabel(0), "");
    EXPECT_EQ(t.getColHeaderLabel(1), "");
    EXPECT_EQ(t.getColHeaderLabel(-1), "");
    EXPECT_EQ(t.getColHeaderLabel(2), "");
    t.setCellColor(1, 1, iColorInfo{255, 0, 0});
    EXPECT_EQ(t.getCellColor(1, 1).red, 255);
    // Without a colour argument only the text changes, so the red set just before must survive.
    t.setCellData(1, 1, "only text");
    EXPECT_EQ(t.getCellColor(1, 1).red, 255);
}

TEST(iTextDocumentTable, SetDimensionsKeepsOrClears) {
    // A call on a table of 4 x 3 and the size it must lead to. Negative values count as 0 for rows
    // and columns separately, so {-1, 3} leaves no rows but still three columns.
    struct Case {
        int rows, columns;
        bool clear;
        int expectRows, expectColumns;
    };
    const Case cases[] = {{3, 2, false, 3, 2}, {3, 2, true, 3, 2}, {-1, -5, true, 0, 0},
                          {6, 4, false, 6, 4}, {1, 1, false, 1, 1}, {-1, 3, false, 0, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.rows) + "x" + std::to_string(k.columns) + (k.clear ? " clear" : ""));
        iTextDocumentTable t = filled(4, 3);
        t.setDimensions(k.rows, k.columns, k.clear);
        expectShape(t, k.expectRows, k.expectColumns);
        for (int r = 0; r < k.expectRows; ++r)
            for (int c = 0; c < k.expectColumns; ++c) {
                // A cell keeps its content only if it was in the old 4 x 3 table and clear is
                // false. Growing to 6 x 4 keeps (3, 2) as "3,2", while (4, 0) and (0, 3) are new
                // and blank.
                const bool kept = !k.clear && r < 4 && c < 3;
                EXPECT_EQ(t.getCellData(r, c), kept ? std::to_string(r) + "," + std::to_string(c) : "");
                EXPECT_EQ(t.getCellColor(r, c).blue, kept ? 7 : -1);
            }
        // Labels depend on the columns alone: {-1, 3} drops the rows yet keeps "L0" to "L2". With
        // clear they go blank, even for columns that stay.
        for (int c = 0; c < k.expectColumns; ++c)
            EXPECT_EQ(t.getColHeaderLabel(c), !k.clear && c < 3 ? "L" + std::to_string(c) : "");
        EXPECT_EQ(t.getColHeaderLabel(k.expectColumns), "");
    }
}

TEST(iTextDocumentTable, ClearKeepsColumnsAndLabelsAndAppendRowAddsBlankRow) {
    iTextDocumentTable t = filled(3, 2);
    t.clear();
    expectShape(t, 0, 2);
    EXPECT_EQ(t.getColHeaderLabel(0), "L0");
    EXPECT_EQ(t.getColHeaderLabel(1), "L1");
    // The new row takes its width from the column count that clear() left in place, which is why
    // cell (0, 1) can be read and written straight away.
    EXPECT_EQ(t.appendRow(), 1);
    EXPECT_EQ(t.getCellData(0, 0), "");
    EXPECT_EQ(t.getCellData(0, 1), "");
    expectUnset(t.getCellColor(0, 1));
    t.setCellData(0, 1, "w");
    EXPECT_EQ(t.getCellData(0, 1), "w");
    EXPECT_EQ(t.appendRow(), 2);
}

TEST(iTextDocumentTable, SetColumnCountResizesLabelsAndRows) {
    iTextDocumentTable t = filled(2, 3);
    // Shrinking to one column drops the content of columns 1 and 2 for good. Growing to four
    // afterwards must bring blanks there, not the former "1,2" or "L1".
    t.setColumnCount(1);
    expectShape(t, 2, 1);
    EXPECT_EQ(t.getCellData(1, 0), "1,0");
    EXPECT_EQ(t.getColHeaderLabel(1), "");
    t.setColumnCount(4);
    expectShape(t, 2, 4);
    EXPECT_EQ(t.getCellData(1, 0), "1,0");
    EXPECT_EQ(t.getCellData(1, 2), "");
    expectUnset(t.getCellColor(1, 3));
    EXPECT_EQ(t.getColHeaderLabel(0), "L0");
    t.setColHeaderLabel(3, "new");
    EXPECT_EQ(t.getColHeaderLabel(3), "new");
}

TEST(iTextDocumentTable, CopiesAreIndependentAndMovesLeaveAnEmptyTable) {
    iTextDocumentTable a = filled(2, 2);
    iTextDocumentTable b = a;
    // Changing the copy must not reach the source, so the cells may not be shared between the two.
    b.setCellData(0, 0, "changed");
    EXPECT_EQ(a.getCellData(0, 0), "0,0");
    iTextDocumentTable c = std::move(b);
    EXPECT_EQ(c.getCellData(0, 0), "changed");
    EXPECT_EQ(c.getColHeaderLabel(1), "L1");
    // Covers move assignment, as the line with c covers move construction. The red of 1 in cell
    // (1, 1) is its row number from filled(), so the colours moved along with the texts.
    iTextDocumentTable d;
    d = std::move(c);
    EXPECT_EQ(d.getCellColor(1, 1).red, 1);
    expectShape(c, 0, 0); // NOLINT(bugprone-use-after-move): a moved-from table is empty
    // A moved-from table can be used again: its first appended row gives a count of 1.
    EXPECT_EQ(c.appendRow(), 1);
}

// Zero is a valid component, so black {0, 0, 0} counts as set; only a negative value makes a
// colour unset.
TEST(iColorInfo, OneNegativeComponentMakesTheColourUnset) {
    EXPECT_FALSE((iColorInfo{255, -1, 0}).isSet());
    EXPECT_FALSE((iColorInfo{}).isSet());
    EXPECT_TRUE((iColorInfo{0, 0, 0}).isSet());
    EXPECT_TRUE((iColorInfo{255, 0, 0}).isSet());
}

// Provides the application object that Qt needs before fonts are used, which the documents in
// these tests do.
class ReportDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
        // must be static and not locals of this function.
        static int argc = 1;
        static char name[] = "ovrend_tests";
        static char* argv[] = {name, nullptr};
        // A process may hold only one application object, so an existing one is reused.
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
};

TEST_F(ReportDocument, AppendTableWritesTitleHeaderRowBodyAndTwoEmptyParagraphs) {
    QTextDocument doc;
    QTextCursor cursor = initDocument(&doc, "Report");
    iTextDocumentTable t(2, 3);
    const char* labels[] = {"x [m]", "N [daN]", "Verifica"};
    for (int c = 0; c < 3; ++c)
        t.setColHeaderLabel(c, labels[c]);
    // The cells not written here stay blank. The texts with "<" and "&" check that markup is not
    // interpreted, and the one with the diameter sign that the narrow strings are read as UTF-8.
    t.setCellData(0, 0, "1.50");
    t.setCellData(1, 2, "<b>Non sodd.</b>", iColorInfo{255, 0, 0});
    t.setCellData(0, 1, "A<b>&c &amp; d");
    t.setCellData(1, 1, "\xc3\x98 16"); // UTF-8 diameter sign
    ASSERT_TRUE(appendTable(cursor, t, "Sollecitazioni"));

    // Title of the document, centred, then the table title, left-aligned, bold italic 14 pt.
    QTextBlock first = doc.begin();
    EXPECT_EQ(first.text(), "Report");
    EXPECT_TRUE(first.blockFormat().alignment() & Qt::AlignHCenter);
    QTextBlock second = first.next();
    EXPECT_EQ(second.text(), "Sollecitazioni");
    EXPECT_TRUE(second.blockFormat().alignment() & Qt::AlignLeft);
    const QTextCharFormat titleChars = second.charFormat();
    EXPECT_EQ(titleChars.font().family(), "Times New Roman");
    EXPECT_EQ(titleChars.font().pointSize(), 14);
    EXPECT_TRUE(titleChars.font().bold());
    EXPECT_TRUE(titleChars.font().italic());

    // The cast gives null for a frame that is not a table, so the pointer is still null after the
    // loop if no table was inserted; the assertion below stops the test before it is used.
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    ASSERT_NE(table, nullptr);
    // One header row plus two data rows. Data row r is therefore row r + 1 of the document's
    // table: the text set in cell (1, 2) is looked up at (2, 2).
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    const QTextTableFormat format = table->format();
    EXPECT_EQ(format.headerRowCount(), 1);
    EXPECT_EQ(format.borderBrush().color(), QColor(102, 102, 102));
    EXPECT_EQ(format.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(format.width(), QTextLength(QTextLength::PercentageLength, 100));
    EXPECT_DOUBLE_EQ(format.leftMargin(), 12);
    EXPECT_DOUBLE_EQ(format.rightMargin(), 12);
    EXPECT_DOUBLE_EQ(format.cellPadding(), 0);
    EXPECT_DOUBLE_EQ(format.cellSpacing(), 0);

    // Selects from the first to the last cursor position of the cell, so the comparison sees its
    // entire content.
    auto cellText = [&](int r, int c) {
        QTextTableCell cell = table->cellAt(r, c);
        QTextCursor sel = cell.firstCursorPosition();
        sel.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return sel.selectedText();
    };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cellText(0, c), QString::fromUtf8(labels[c]));
        const QTextBlock block = table->cellAt(0, c).firstCursorPosition().block();
        EXPECT_TRUE(block.charFormat().font().bold());
        EXPECT_EQ(block.charFormat().font().pointSize(), 11);
        EXPECT_EQ(block.charFormat().background().color(), QColor(239, 239, 239));
        EXPECT_TRUE(block.blockFormat().alignment() & Qt::AlignHCenter);
    }
    EXPECT_EQ(cellText(1, 0), "1.50");
    EXPECT_EQ(cellText(2, 1), QString::fromUtf8("\xc3\x98 16"));
    // Body cells are plain text: a name with "<" or "&" is printed as it is (markup in a cell
    // was once read as rich text, which changed such names).
    EXPECT_EQ(cellText(2, 2), "<b>Non sodd.</b>");
    EXPECT_EQ(cellText(1, 1), "A<b>&c &amp; d");
    QTextCursor marked = table->cellAt(1, 1).firstCursorPosition();
    // The format of a cursor is that of the character before it. Three steps into "A<b>&c" this is
    // the "b" between the angle brackets, which must be printed in normal weight.
    marked.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
    EXPECT_FALSE(marked.charFormat().font().bold());
    EXPECT_EQ(marked.charFormat().font().family(), "Times New Roman");
    QTextCursor body = table->cellAt(1, 0).firstCursorPosition();
    // One step into the cell, so that the format read is that of the "1" and not one taken at the
    // start of the block.
    body.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(body.charFormat().fontPointSize(), 11);
    EXPECT_FALSE(body.charFormat().font().bold());
    EXPECT_NE(body.charFormat().background().color(), QColor(239, 239, 239));

    // After the table: two empty paragraphs, and the caller's cursor at the end.
    const QTextBlock last = doc.lastBlock();
    EXPECT_EQ(last.text(), "");
    EXPECT_EQ(last.previous().text(), "");
    // The block right after the table starts one position past the table's last; the two empty
    // paragraphs follow that block, so it is third from the end.
    EXPECT_EQ(table->lastPosition() + 1, last.previous().previous().position());
    EXPECT_EQ(cursor.position(), last.position());
}

TEST_F(ReportDocument, AppendTableWritesNothingForAnEmptyTableOrNullCursor) {
    QTextDocument doc;
    QTextCursor cursor = initDocument(&doc, "Report");
    // The HTML holds both text and formatting, so comparing it also catches a title or a format
    // written before the call gave up.
    const QString before = doc.toHtml();
    iTextDocumentTable noRows(0, 3);
    iTextDocumentTable noColumns(2, 0);
    EXPECT_FALSE(appendTable(cursor, noRows, "T"));
    EXPECT_FALSE(appendTable(cursor, noColumns, "T"));
    EXPECT_EQ(doc.toHtml(), before);
    QTextCursor null;
    // The table has a cell here, so the null cursor is the only reason to refuse.
    EXPECT_FALSE(appendTable(null, iTextDocumentTable(1, 1), "T"));
}

TEST_F(ReportDocument, InitDocumentClearsAndReturnsCursorAfterTitle) {
    EXPECT_TRUE(initDocument(nullptr, "x").isNull());
    QTextDocument doc;
    // Starts with two paragraphs of old text, so the block count of 2 below has to come from the
    // title and the empty block after it.
    doc.setPlainText("old text\nmore");
    QTextCursor cursor = initDocument(&doc, "Relazione");
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), "Relazione");
    // Compares the exact flags, so a further alignment flag would fail here, unlike the masked
    // check in the appendTable test.
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(doc.begin().charFormat().font().pointSize(), 14);
    EXPECT_EQ(cursor.block(), doc.lastBlock());
    EXPECT_FALSE(doc.toPlainText().contains("old"));
}
