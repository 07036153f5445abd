/*
 * Keeps a rectangular grid of cell texts and colours with one label per column, and writes such a
 * grid into a rich-text document. Texts and colours are two row lists of the same shape, and every
 * resize changes both together with the labels. A report starts with initDocument, which empties
 * the document and hands back a cursor after its heading. Passing that cursor to appendTable once
 * per table adds them one below another, since each call leaves it at the new end of the document.
 */
#include "framework/reports/ovrend/iTextDocumentTable.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Layout of the report documents.
constexpr int kTitlePointSize = 14;
constexpr int kTablePointSize = 11;
constexpr double kTableLeftMargin = 12;
constexpr double kTableRightMargin = 12;
const char* const kFontFamily = "Times New Roman";

QFont documentFont(int pointSize, bool bold, bool italic) {
    QFont font(QString::fromLatin1(kFontFamily), pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Starts from the cursor's current formats, so only alignment and font change. The edit block
// makes the formatting and the text one undo step. The closing insertBlock opens a paragraph for
// what follows, and that paragraph inherits the title's formats, so later writers must set their
// own.
void writeTitle(QTextCursor& cursor, const QString& title, Qt::Alignment alignment, int pointSize) {
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(alignment);
    QTextCharFormat chars = cursor.charFormat();
    chars.setFont(documentFont(pointSize, true, true));
    cursor.beginEditBlock();
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(chars);
    cursor.insertText(title);
    cursor.endEditBlock();
    cursor.insertBlock();
}

} // namespace

iTextDocumentTable::iTextDocumentTable() = default;

iTextDocumentTable::iTextDocumentTable(int rows, int columns) { setDimensions(rows, columns, true); }

iTextDocumentTable::iTextDocumentTable(const iTextDocumentTable&) = default;
iTextDocumentTable::iTextDocumentTable(iTextDocumentTable&& other) noexcept
    : m_cells(std::move(other.m_cells)), m_labels(std::move(other.m_labels)),
      m_colors(std::move(other.m_colors)), m_columns(other.m_columns) {
    // The moved vectors leave the source without rows or labels; a column count left behind would
    // make its next appendRow add cells that have no labels.
    other.m_columns = 0;
}
iTextDocumentTable& iTextDocumentTable::operator=(const iTextDocumentTable&) = default;
iTextDocumentTable& iTextDocumentTable::operator=(iTextDocumentTable&& other) noexcept {
    m_cells = std::move(other.m_cells);
    m_labels = std::move(other.m_labels);
    m_colors = std::move(other.m_colors);
    m_columns = other.m_columns;
    // A moved-from table is an empty one, so its invariants still hold.
    other.m_cells.clear();
    other.m_labels.clear();
    other.m_colors.clear();
    other.m_columns = 0;
    return *this;
}
iTextDocumentTable::~iTextDocumentTable() = default;

// Adds a row of empty texts and default colours as wide as the current column count. It returns
// the new row count, so the index of the added row is one less.
int iTextDocumentTable::appendRow() {
    m_cells.emplace_back(static_cast<size_t>(m_columns));
    m_colors.emplace_back(static_cast<size_t>(m_columns));
    return getRowCount();
}

// Drops the rows but keeps the column count and labels, so appendRow can refill the table under
// the same headings.
void iTextDocumentTable::clear() {
    m_cells.clear();
    m_colors.clear();
}

// The one bounds check for texts and colours alike. It looks only at the row count of m_cells,
// which is enough as long as m_colors has the same shape. Outside it, getters return a default
// value and setters do nothing.
bool iTextDocumentTable::inside(int row, int column) const {
    return row >= 0 && row < getRowCount() && column >= 0 && column < m_columns;
}

iColorInfo iTextDocumentTable::getCellColor(int row, int column) const {
    return inside(row, column) ? m_colors[row][column] : iColorInfo{};
}

std::string iTextDocumentTable::getCellData(int row, int column) const {
    return inside(row, column) ? m_cells[row][column] : std::string();
}

std::string iTextDocumentTable::getColHeaderLabel(int column) const {
    return column >= 0 && column < static_cast<int>(m_labels.size()) ? m_labels[column] : std::string();
}

int iTextDocumentTable::getColumnCount() const { return m_columns; }

int iTextDocumentTable::getRowCount() const { return static_cast<int>(m_cells.size()); }

void iTextDocumentTable::setCellColor(int row, int column, const iColorInfo& color) {
    if (inside(row, column))
        m_colors[row][column] = color;
}

// Changes the text only; the cell keeps the colour it had.
void iTextDocumentTable::setCellData(int row, int column, const std::string& text) {
    if (inside(row, column))
        m_cells[row][column] = text;
}

void iTextDocumentTable::setCellData(int row, int column, const std::string& text, const iColorInfo& color) {
    if (inside(row, column)) {
        m_cells[row][column] = text;
        m_colors[row][column] = color;
    }
}

void iTextDocumentTable::setColHeaderLabel(int column, const std::string& label) {
    if (column >= 0 && column < static_cast<int>(m_labels.size()))
        m_labels[column] = label;
}

// Keeps the rows and the contents of the columns that remain. Narrowing discards the cells and
// labels on the right, and widening again brings them back empty.
void iTextDocumentTable::setColumnCount(unsigned int columns) {
    // The count is kept as a signed int: a value beyond its range is taken as its largest.
    const unsigned int limit = static_cast<unsigned int>(std::numeric_limits<int>::max());
    m_columns = static_cast<int>(std::min(columns, limit));
    const auto width = static_cast<size_t>(m_columns);
    m_labels.resize(width);
    for (auto& row : m_cells)
        row.resize(width);
    for (auto& row : m_colors)
        row.resize(width);
}

// Negative sizes count as zero. Without clear, the overlap of old and new shape survives: going
// from 2 rows by 3 columns to 3 by 2 keeps the first two columns of both rows, drops the third
// column and adds an empty row.
void iTextDocumentTable::setDimensions(int rows, int columns, bool clear) {
    if (clear) {
        m_cells.clear();
        m_labels.clear();
        m_colors.clear();
    }
    m_columns = std::max(columns, 0);
    const auto height = static_cast<size_t>(std::max(rows, 0));
    const auto width = static_cast<size_t>(m_columns);
    m_cells.resize(height);
    for (auto& row : m_cells)
        row.resize(width);
    m_colors.resize(height);
    for (auto& row : m_colors)
        row.resize(width);
    m_labels.resize(width);
}

// Refuses a null cursor or a table without rows or columns before anything is written, so the
// document is then unchanged.
bool appendTable(QTextCursor& cursor, const iTextDocumentTable& table, const QString& title) {
    const int rows = table.getRowCount();
    const int columns = table.getColumnCount();
    if (cursor.isNull() || rows == 0 || columns == 0)
        return false;
    writeTitle(cursor, title, Qt::AlignLeft, kTitlePointSize);

    // The extra row holds the labels, so data row r lands in table row r + 1: three data rows give
    // four table rows.
    QTextTable* textTable = cursor.insertTable(rows + 1, columns);
    if (!textTable)
        return false;
    QTextTableFormat format = textTable->format();
    format.setAlignment(Qt::AlignHCenter);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QBrush(QColor(102, 102, 102, 255), Qt::SolidPattern));
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setLeftMargin(kTableLeftMargin);
    format.setRightMargin(kTableRightMargin);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Marks the label row as a header, which Qt repeats when the table continues on another page.
    format.setHeaderRowCount(1);
    textTable->setFormat(format);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    QTextCharFormat header;
    header.setFont(documentFont(kTablePointSize, true, false));
    header.setBackground(QBrush(QColor(239, 239, 239, 255), Qt::SolidPattern));
    for (int c = 0; c < columns; ++c) {
        QTextCursor cell = textTable->cellAt(0, c).firstCursorPosition();
        cell.setBlockFormat(centred);
        cell.setBlockCharFormat(header);
        cell.insertText(QString::fromStdString(table.getColHeaderLabel(c)));
    }

    // Cell texts go in as plain text in the cells' format: a name with "<" or "&" (a soil, a
    // wall) is printed as it is, never read as markup.
    QTextCharFormat body;
    body.setFont(documentFont(kTablePointSize, false, false));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextCursor cell = textTable->cellAt(r + 1, c).firstCursorPosition();
            cell.setBlockFormat(centred);
            cell.setBlockCharFormat(body);
            cell.insertText(QString::fromStdString(table.getCellData(r, c)), body);
        }
    }

    // After insertTable the cursor is inside the first cell, so it must leave the table before the
    // blocks are added; otherwise they would go into that cell. The two blocks separate this table
    // from the next title.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertBlock();
    return true;
}

// Replaces whatever the document held with the centred title. A null document gives a null cursor,
// which appendTable rejects by returning false.
QTextCursor initDocument(QTextDocument* document, const QString& title) {
    if (!document)
        return QTextCursor();
    QTextCursor cursor(document);
    if (!cursor.isNull()) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        writeTitle(cursor, title, Qt::AlignHCenter | Qt::AlignVCenter, kTitlePointSize);
    }
    return cursor;
}
