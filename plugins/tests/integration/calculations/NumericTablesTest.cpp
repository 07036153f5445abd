// The numeric-values tables of the result diagrams: the number format under any locale, the
// merged first table, the anchor tables, the global-stability table and the rich text the window
// shows (offscreen).

#include "plugins/Virrel/results/pNumericTables.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "framework/gui/shell/iTextEditor.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

namespace virrel_numeric_tables_test {

using virrel::DiagramRecord;
using virrel::MainTableRow;
using virrel::TitledTable;

namespace {

// Builds one diagram record on the base line from `start` to `end`. The positions are distances
// from `start` along that line, in metres, and each pairs with the value at the same index, so
// both lists need the same length. On the line from (0, -3) to (0, -6), position 3 stands for
// height -6. With `mainTable` true the record goes into the merged wall table, with false it gets
// a table of its own. The axis labels are fixed because the tests expect exactly these texts as
// column headers.
DiagramRecord record(osg::Vec3f start, osg::Vec3f end, std::vector<double> positions,
                     std::vector<double> values, bool mainTable,
                     const std::string& title = "Spinta del terreno") {
    DiagramRecord r;
    r.start = start;
    r.end = end;
    r.positions = std::move(positions);
    r.values = std::move(values);
    r.mainTable = mainTable;
    r.xLabel = "x [m]";
    r.yLabel = "y [m]";
    r.valueLabel = "p [Kg/m]";
    r.title = title;
    return r;
}

// Two earth-pressure layers down the wall, 0 to -3 m and -3 to -6 m; the second starts with
// `boundaryValue` at the boundary, where the first ends with 100.
std::vector<DiagramRecord> twoLayers(double boundaryValue) {
    return {record({0, 0, 0}, {0, -3, 0}, {0.0, 1.5, 3.0}, {0.0, 50.0, 100.0}, true),
            record({0, -3, 0}, {0, -6, 0}, {0.0, 3.0}, {boundaryValue, 200.0}, true)};
}

// Reduces the rows to (height, value) so that one comparison checks content, order and row count
// together. The floats are compared exactly, which works because the heights and values used here
// are exact in binary.
std::vector<std::pair<float, float>> pairs(const std::vector<MainTableRow>& rows) {
    std::vector<std::pair<float, float>> out;
    for (const MainTableRow& row : rows)
        out.emplace_back(row.height, row.value);
    return out;
}

// The text tables of a rendered document, in document order.
std::vector<QTextTable*> tablesOf(QTextDocument* document) {
    std::vector<QTextTable*> tables;
    // Takes the direct child frames of the root only, so a table nested in another would not be
    // counted. The cast skips frames that are not tables.
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    return tables;
}

// Selects from the first to the last cursor position inside the cell, so the text cannot run into
// the neighbouring cell. An empty cell gives an empty string.
QString cellText(QTextTable* table, int row, int column) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// GoogleTest builds a new fixture for each test, so the text one test leaves in the editor never
// reaches the next.
class Window : public testing::Test {
protected:
    QTextDocument* document() const { return window.getTextEdit()->document(); }
    iTextEditor window;
};

} // namespace

TEST(NumericFormat, ThreeDecimalsWithAPointUnderAnyLocale) {
    struct Case {
        double value;
        const char* text;
    };
    // Negative zero is listed on its own because it carries a sign bit that plain printf
    // formatting would show. The value above one million would reveal a thousands separator taken
    // from the locale. -0.0006 is -0.6 units of the last decimal, which rounds to -1, so the sign
    // stays.
    const Case cases[] = {
        {2.5, "2.500"},   {0.0, "0.000"},      {-0.0, "0.000"},
        // A value within half a unit of the last decimal of zero shows as zero, without a sign.
        {12.0, "12.000"}, {-0.0004, "0.000"}, {-0.0006, "-0.001"}, {1234567.891, "1234567.891"},
    };
    // The same cases run under each locale, and `where` tells in a failure message which one was
    // active.
    auto check = [&](const char* where) {
        for (const Case& c : cases)
            EXPECT_EQ(virrel::formatFixed(c.value, 3), c.text) << where << ", " << c.value;
    };
    check("C locale");

    // A default-constructed QLocale copies the current default, so it must be made before
    // setDefault for the restore below to work.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    check("QLocale of Italy");
    QLocale::setDefault(previous);

    // The Italian C locale, made into a folder of the test's own when the system has none.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Must outlive the check, since the folder is deleted when this object goes out of scope.
    QTemporaryDir folder;
    // The conditions run left to right: localedef starts only when the system has no Italian
    // locale and the folder exists. A missing localedef gives a non-zero result, and the test goes
    // on without this locale.
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8") && folder.isValid() &&
        QProcess::execute("localedef", {"-i", "it_IT", "-f", "UTF-8", folder.filePath("it_IT.UTF-8")}) == 0) {
        // The C library looks in LOCPATH while setlocale loads a locale, so the variable has to be
        // set before the second attempt.
        qputenv("LOCPATH", folder.path().toLocal8Bit());
        std::setlocale(LC_ALL, "it_IT.UTF-8");
    }
    // With a null argument setlocale only reports the active locale. Asking it here covers both
    // ways of getting the Italian one, and a failed second attempt as well. The rfind from
    // position 0 tests for a prefix.
    if (std::string(std::setlocale(LC_ALL, nullptr)).rfind("it_IT", 0) == 0) {
        // Without a decimal comma in force the check that follows would prove nothing about the
        // locale.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        check("LC_ALL=it_IT.UTF-8");
    } else {
        // Lacking the locale is a property of the machine, so it is reported and not counted as a
        // failure.
        std::cout << "[ INFO     ] no Italian C locale could be made; checked under the QLocale only\n";
    }
    // The name was copied into a string because later setlocale calls may overwrite the buffer the
    // first one returned. The locale belongs to the whole process, so leaving it changed would
    // affect the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    qunsetenv("LOCPATH");
    // A negative number of decimals gives the same text as none, whereas printf would fall back to
    // six. Both values are exact ties in binary and go to the even digit: 2.5 to 2, and -1.25 to
    // -1.2.
    EXPECT_EQ(virrel::formatFixed(2.5, -1), "2");
    EXPECT_EQ(virrel::formatFixed(-1.25, 1), "-1.2");
}

// A row is dropped as a repeat only when height and value both agree with the row before it. Equal
// height alone is a real jump, and both sides of it must be shown.
TEST(MainTableRows, ALayerBoundaryWithTheSameValueAppearsOnceAndAJumpTwiceInRecordOrder) {
    struct Case {
        double boundaryValue;
        std::vector<std::pair<float, float>> rows;
    };
    // With 100 the second layer starts at (-3, 100), which the first layer has already given, so
    // five samples make four rows. With 120 all five stay, and 100 comes before 120 because its
    // record comes first.
    const Case cases[] = {
        {100.0, {{0.0f, 0.0f}, {-1.5f, 50.0f}, {-3.0f, 100.0f}, {-6.0f, 200.0f}}},
        {120.0, {{0.0f, 0.0f}, {-1.5f, 50.0f}, {-3.0f, 100.0f}, {-3.0f, 120.0f}, {-6.0f, 200.0f}}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts with empty outputs.
        std::string yLabel, valueLabel, title;
        std::vector<MainTableRow> rows;
        virrel::collectMainTableRows(twoLayers(c.boundaryValue), yLabel, valueLabel, title, rows);
        EXPECT_EQ(pairs(rows), c.rows) << c.boundaryValue;
        EXPECT_EQ(yLabel, "y [m]");
        EXPECT_EQ(valueLabel, "p [Kg/m]");
        EXPECT_EQ(title, "Spinta del terreno");
    }
}

// The direction of the first wall record sets the order of the rows: its line runs from -6 up to
// -3, so the heights increase. In the second record position 1 gives -3 + 1 = -2 with value 9. The
// row (-3, 8) shared by both records appears once, and the title is the first record's, not
// "other".
TEST(MainTableRows, RowsRunAlongTheFirstWallRecordAndSkipAnchors) {
    // The wall upwards from -6 m (a base line running up), given bottom layer first and top
    // layer second, then an anchor, which stays out of the first table.
    const std::vector<DiagramRecord> records = {
        record({0, -6, 0}, {0, -3, 0}, {0.0, 3.0}, {7.0, 8.0}, true, "Momento"),
        record({0, -3, 0}, {0, 0, 0}, {0.0, 1.0, 3.0}, {8.0, 9.0, 10.0}, true, "other"),
        record({0, -1, 0}, {3, -5, 0}, {0.0, 5.0}, {1.0, 2.0}, false, "anchor"),
    };
    std::string yLabel, valueLabel, title;
    std::vector<MainTableRow> rows;
    virrel::collectMainTableRows(records, yLabel, valueLabel, title, rows);
    const std::vector<std::pair<float, float>> expected = {
        {-6.0f, 7.0f}, {-3.0f, 8.0f}, {-2.0f, 9.0f}, {0.0f, 10.0f}};
    EXPECT_EQ(pairs(rows), expected);
    EXPECT_EQ(title, "Momento");

    // Only anchors: nothing at all.
    yLabel = valueLabel = title = "unchanged";
    // The rows of the first call are still in the vector, so it is emptied here to let the check
    // show that an anchor adds none.
    rows.clear();
    virrel::collectMainTableRows({records[2]}, yLabel, valueLabel, title, rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(title, "unchanged");
}

TEST(DiagramTables, TheWallTableThenOneTableOfThreeColumnsPerAnchor) {
    // The anchor from (0.5, -2) along (3, -4)/5: positions 0 and 5 m give its two ends.
    std::vector<DiagramRecord> records = twoLayers(100.0);
    records.push_back(record({0.5f, -2, 0}, {3.5f, -6, 0}, {0.0, 5.0}, {-0.0004, 12.0}, false,
                             "Sollecitazione di Taglio-A1"));
    records.push_back(
        record({0.5f, -4, 0}, {2.5f, -4, 0}, {0.0, 2.0}, {1.0, 2.5}, false, "Sollecitazione di Taglio-A2"));
    // The wall table is at index 0 and the anchors follow in the order of their records.
    const std::vector<TitledTable> tables = virrel::buildDiagramTables(records);
    ASSERT_EQ(tables.size(), 3u);

    EXPECT_EQ(tables[0].title, "Spinta del terreno");
    // The wall table has height and value only. An anchor can be inclined, so its table needs x as
    // well.
    ASSERT_EQ(tables[0].table.getColumnCount(), 2);
    ASSERT_EQ(tables[0].table.getRowCount(), 4);
    EXPECT_EQ(tables[0].table.getColHeaderLabel(0), "y [m]");
    EXPECT_EQ(tables[0].table.getColHeaderLabel(1), "p [Kg/m]");
    // Row indices here do not count the header, which is read through its own call. Row 2 is the
    // boundary at -3 m, merged from both layers.
    EXPECT_EQ(tables[0].table.getCellData(2, 0), "-3.000");
    EXPECT_EQ(tables[0].table.getCellData(2, 1), "100.000");

    EXPECT_EQ(tables[1].title, "Sollecitazione di Taglio-A1");
    ASSERT_EQ(tables[1].table.getColumnCount(), 3);
    ASSERT_EQ(tables[1].table.getRowCount(), 2);
    EXPECT_EQ(tables[1].table.getColHeaderLabel(0), "x [m]");
    EXPECT_EQ(tables[1].table.getColHeaderLabel(2), "p [Kg/m]");
    const std::vector<std::string> last = {tables[1].table.getCellData(1, 0),
                                           tables[1].table.getCellData(1, 1),
                                           tables[1].table.getCellData(1, 2)};
    // At position 5 along (3, -4)/5 the point is x = 0.5 + 3 = 3.5 and y = -2 - 4 = -6.
    EXPECT_EQ(last, (std::vector<std::string>{"3.500", "-6.000", "12.000"}));
    // -0.0004 rounds to zero at three decimals: shown without a sign.
    EXPECT_EQ(tables[1].table.getCellData(0, 2), "0.000");
    EXPECT_EQ(tables[2].title, "Sollecitazione di Taglio-A2");
    // A horizontal anchor: x grows from 0.5 to 2.5 over the 2 m while y stays at -4.
    EXPECT_EQ(tables[2].table.getCellData(1, 0), "2.500");
    EXPECT_EQ(tables[2].table.getCellData(1, 1), "-4.000");
}

TEST_F(Window, TheRenderedTablesHaveTheirHeaderRowNumberColumnWidthsAndSeparation) {
    std::vector<DiagramRecord> records = twoLayers(120.0);
    records.push_back(record({0, -1, 0}, {4, -1, 0}, {0.0, 4.0}, {1.0, 2.0}, false, "Ancora"));
    std::vector<TitledTable> tables = virrel::buildDiagramTables(records);
    // Built by hand, because the records above give tables of two and three columns only, and the
    // width rule should be checked on a wider one too.
    TitledTable five;
    five.title = "cinque";
    five.table.setDimensions(1, 5, true);
    for (int c = 0; c < 5; ++c) {
        five.table.setColHeaderLabel(c, "h" + std::to_string(c));
        five.table.setCellData(0, c, virrel::formatFixed(c, 3));
    }
    tables.push_back(five);
    virrel::showNumericTables(&window, tables);

    const std::vector<QTextTable*> shown = tablesOf(document());
    ASSERT_EQ(shown.size(), 3u);

    struct Expect {
        int rows;
        int columns;
        double dataWidth;
    };
    // The rendered table adds a header row and a row-number column, so 5 rows by 2 columns become
    // 6 by 3. The number column takes 10 percent and the data columns share the other 90 equally:
    // 90/2 = 45, 90/3 = 30 and 90/5 = 18.
    const Expect expects[] = {{6, 3, 45.0}, {3, 4, 30.0}, {2, 6, 18.0}};
    for (std::size_t t = 0; t < shown.size(); ++t) {
        QTextTable* table = shown[t];
        EXPECT_EQ(table->rows(), expects[t].rows) << t;
        // Stops the test on a mismatch, since the loops below index cells and widths by this
        // count.
        ASSERT_EQ(table->columns(), expects[t].columns) << t;
        const QVector<QTextLength> widths = table->format().columnWidthConstraints();
        ASSERT_EQ(widths.size(), expects[t].columns) << t;
        EXPECT_EQ(widths[0].type(), QTextLength::PercentageLength);
        EXPECT_DOUBLE_EQ(widths[0].rawValue(), 10.0) << t;
        for (int c = 1; c < widths.size(); ++c)
            EXPECT_DOUBLE_EQ(widths[c].rawValue(), expects[t].dataWidth) << t << ", " << c;
        EXPECT_EQ(table->format().headerRowCount(), 1);
        EXPECT_DOUBLE_EQ(table->format().width().rawValue(), 50.0);

        // Header: bold on (239, 239, 239); data: neither.
        for (int c = 1; c < table->columns(); ++c) {
            QTextCursor at = table->cellAt(0, c).firstCursorPosition();
            // charFormat describes the character before the cursor, so the cursor steps past the
            // first character to report the cell's own text.
            at.movePosition(QTextCursor::NextCharacter);
            EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold) << t << ", " << c;
            EXPECT_EQ(at.charFormat().background().color(), QColor(239, 239, 239)) << t << ", " << c;
            QTextCursor cell = table->cellAt(1, c).firstCursorPosition();
            cell.movePosition(QTextCursor::NextCharacter);
            EXPECT_NE(cell.charFormat().fontWeight(), QFont::Bold) << t << ", " << c;
            EXPECT_EQ(cell.charFormat().background().style(), Qt::NoBrush) << t << ", " << c;
        }
        EXPECT_EQ(cellText(table, 0, 0), "");
        // Row numbers start at 1 on the first data row, and the corner above them stays empty.
        EXPECT_EQ(cellText(table, 1, 0), "1");

        // Two empty paragraphs after the table, then the next title (or the end).
        QTextBlock after = table->lastCursorPosition().block().next();
        EXPECT_TRUE(after.isValid() && after.text().isEmpty()) << t;
        after = after.next();
        EXPECT_TRUE(after.isValid() && after.text().isEmpty()) << t;
        after = after.next();
        // Index t + 1 fits both lists because none of these tables is empty, so each one is shown.
        // With an empty table left out, the two would no longer run in step.
        const QString next = t + 1 < shown.size() ? QString::fromStdString(tables[t + 1].title) : QString();
        // After the last table the document may simply end. If another block does follow, it has
        // to be empty, as `next` is then an empty string.
        if (after.isValid()) {
            EXPECT_EQ(after.text(), next) << t;
        }
    }
    EXPECT_EQ(cellText(shown[0], 0, 1), "y [m]");
    EXPECT_EQ(cellText(shown[0], 4, 1), "-3.000");
    // Rendered row 4 is data row 3, the second of the two rows at -3 m: the jump from 100 to 120
    // survives into the window.
    EXPECT_EQ(cellText(shown[0], 4, 2), "120.000");
    EXPECT_EQ(cellText(shown[0], 5, 0), "5");
    EXPECT_TRUE(document()->toPlainText().startsWith("Spinta del terreno"));
    // Filling the window from code must not leave the text marked as edited.
    EXPECT_FALSE(document()->isModified());
    EXPECT_EQ(document()->defaultFont().family().isEmpty(), false);
}

TEST_F(Window, OnlyAnchorRecordsLeaveTheEmptyFirstTableOut) {
    const std::vector<DiagramRecord> records = {
        record({0, -1, 0}, {3, -5, 0}, {0.0, 5.0}, {1.0, 2.0}, false, "Sollecitazione di Momento-A1"),
        record({0, -2, 0}, {3, -6, 0}, {0.0, 5.0}, {3.0, 4.0}, false, "Sollecitazione di Momento-A2"),
    };
    const std::vector<TitledTable> tables = virrel::buildDiagramTables(records);
    ASSERT_EQ(tables.size(), 3u);
    // The builder keeps the wall table at index 0 even without wall records, so callers can rely
    // on that position. Leaving it out is done when the tables are shown.
    EXPECT_EQ(tables[0].table.getRowCount(), 0);
    virrel::showNumericTables(&window, tables);
    const std::vector<QTextTable*> shown = tablesOf(document());
    ASSERT_EQ(shown.size(), 2u);
    // Three data columns plus the row numbers.
    EXPECT_EQ(shown[0]->columns(), 4);
    EXPECT_TRUE(document()->toPlainText().startsWith("Sollecitazione di Momento-A1"));
}

TEST_F(Window, AnEmptyListLeavesTheWindowsText) {
    window.setText("<p>previous</p>");
    virrel::showNumericTables(&window, {});
    EXPECT_EQ(document()->toPlainText(), "previous");
    // A null window must be tolerated even with a table to show. Reaching the end of the test is
    // the check.
    virrel::showNumericTables(nullptr, {TitledTable()});
}

TEST(StabilityTable, OneRowPerCentreResultInMetres) {
    xSlopeStability result;
    TitledTable table;
    table.title = "untouched";
    // Without centre results the function returns false and leaves the caller's table as it was,
    // which the title set above shows.
    EXPECT_FALSE(virrel::buildStabilityTable(result, table));
    EXPECT_EQ(table.title, "untouched");

    // The getter returns a reference, so this assignment fills `result` itself. Centres and radii
    // are in millimetres here, and the safety factor stands before the radius.
    result.get_gridPointRes() = {xGridPointResults(0, 0, xPoint2d(1500.0, 2250.0), 1.2345, 8000.0),
                                 xGridPointResults(0, 0, xPoint2d(-500.0, 3000.0), 0.98765, 7500.6)};
    ASSERT_TRUE(virrel::buildStabilityTable(result, table));
    EXPECT_EQ(table.title, "Coefficienti di sicurezza-sbalita' globale");
    ASSERT_EQ(table.table.getColumnCount(), 4);
    ASSERT_EQ(table.table.getRowCount(), 2);
    const std::vector<std::string> headers = {
        table.table.getColHeaderLabel(0), table.table.getColHeaderLabel(1), table.table.getColHeaderLabel(2),
        table.table.getColHeaderLabel(3)};
    EXPECT_EQ(headers, (std::vector<std::string>{"Xc[m]", "Yc[m]", "R[m]", "SF"}));
    const std::vector<std::string> row = {table.table.getCellData(1, 0), table.table.getCellData(1, 1),
                                          table.table.getCellData(1, 2), table.table.getCellData(1, 3)};
    // Lengths are divided by 1000 and then rounded: 7500.6 becomes 7.5006 and shows as 7.501. The
    // factor has no unit and is only rounded, from 0.98765 to 0.988. The columns put the radius
    // before the factor, the reverse of the constructor's order.
    EXPECT_EQ(row, (std::vector<std::string>{"-0.500", "3.000", "7.501", "0.988"}));
    EXPECT_EQ(table.table.getCellData(0, 0), "1.500");
}

} // namespace virrel_numeric_tables_test
