#pragma once
// The numeric values behind a result diagram, as tables of text, and their rendering into the
// rich-text window of the diagrams tool.
//
// Kinds 0 to 5 (the diagram records of one redraw): a first table of the wall's diagrams (the
// records with mainTable set), all merged into one list of (height, value) rows sorted along
// the wall, then one table per anchor record with its x, y and value per point. Kind 6: one
// table of the global-stability result of a combination, one row per centre with a result
// (centre x, centre y, radius in metres and the safety factor).
//
// Every number is written with three decimals in the "C" conventions (a point, no grouping),
// whatever the locale. Coordinates, heights and values of the diagram tables are kept in
// single precision before they are written.
//
// Rendering: one rich-text document ("Times New Roman", 11 pt; fontconfig gives a
// metric-compatible face where that family is missing), each table as its title followed by a
// table with a header row and a column of row numbers, two empty paragraphs after each; a table
// without rows or columns is left out. An empty list leaves the window as it is. The window's
// document counts as unmodified after a fill, so closing it asks nothing.
//
// GUI thread only (the documents need the application's fonts).

#include "plugins/Virrel/results/pDiagramRecords.h"

#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <string>
#include <vector>

class QTextCursor;
class iTextEditor;
class xSlopeStability;

namespace virrel {

// One table of the window: the text table (header labels and cells) and its title.
struct TitledTable {
    iTextDocumentTable table;
    std::string title;
};

// One row of the first table: height along the wall and value.
struct MainTableRow {
    float height = 0.0f;
    float value = 0.0f;
};

// Fixed-point text with exactly `decimals` decimals (a negative count counts as 0), a point as
// decimal separator and no grouping; a negative value that rounds to zero keeps its sign
// ("-0.000"); zero itself, also a negative zero, is "0.000".
std::string formatFixed(double value, int decimals);

// The rows of the first table from the records whose mainTable is set, in record order: every
// point gives (start.y + d·position, value), d being the y part of the unit vector of the
// record's base line. The rows are sorted along the direction of the first such record (upwards
// for a base line that runs upwards, downwards for one that runs downwards); the sort is stable,
// so rows of equal height keep the record order. A row closer than 1e-10 to the previous kept
// row, as a point (height, value), is dropped: two layers that meet at a height with the same
// value give one row, a jump of the value gives two. yLabel, valueLabel and title are those of
// the first such record. Without such records every output is left empty.
void collectMainTableRows(const std::vector<DiagramRecord>& records, std::string& yLabel,
                          std::string& valueLabel, std::string& title, std::vector<MainTableRow>& rows);

// The tables of one list of diagram records: the first table (two columns, yLabel and
// valueLabel; it may have no rows), then one table per record without mainTable, in record
// order, with three columns (xLabel, yLabel, valueLabel).
std::vector<TitledTable> buildDiagramTables(const std::vector<DiagramRecord>& records);

// The table of one global-stability result: one row per stored result of a centre, in stored
// order (the check stores one only for a centre where a circle was found). False, leaving `out`
// alone, when it holds none.
bool buildStabilityTable(xSlopeStability& result, TitledTable& out);

// Writes one table at the cursor (nothing at all without rows or columns).
void appendTitledTable(QTextCursor& cursor, const TitledTable& table);

// Renders the tables into one document and gives its HTML to the window; nothing for an empty
// list or no window.
void showNumericTables(iTextEditor* window, const std::vector<TitledTable>& tables);

} // namespace virrel
