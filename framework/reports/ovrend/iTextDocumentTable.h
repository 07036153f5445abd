#pragma once
// The table of text that every report table passes around: rows by columns of narrow-string
// cells, a colour per cell and a label per column. Reads outside the table give "" or an
// unset colour; writes outside it are ignored.

#include "ovrend_export.h"

#include <string>
#include <vector>

class QString;
class QTextCursor;
class QTextDocument;

// A cell colour; a component below 0 makes the whole colour unset.
struct OVREND_EXPORT iColorInfo {
    int red = -1;
    int green = -1;
    int blue = -1;

    bool isSet() const { return red >= 0 && green >= 0 && blue >= 0; }
};

class OVREND_EXPORT iTextDocumentTable {
public:
    iTextDocumentTable();
    iTextDocumentTable(int rows, int columns);
    iTextDocumentTable(const iTextDocumentTable&);
    iTextDocumentTable(iTextDocumentTable&&) noexcept;
    iTextDocumentTable& operator=(const iTextDocumentTable&);
    iTextDocumentTable& operator=(iTextDocumentTable&&) noexcept;
    ~iTextDocumentTable();

    // Appends a row of empty cells with unset colours; returns the new row count.
    int appendRow();
    // Removes every row; the column count and the labels stay.
    void clear();

    iColorInfo getCellColor(int row, int column) const;
    std::string getCellData(int row, int column) const;
    std::string getColHeaderLabel(int column) const;
    int getColumnCount() const;
    int getRowCount() const;

    void setCellColor(int row, int column, const iColorInfo& color);
    void setCellData(int row, int column, const std::string& text);
    void setCellData(int row, int column, const std::string& text, const iColorInfo& color);
    void setColHeaderLabel(int column, const std::string& label);
    // Resizes the labels and every row to columns entries; new cells are "" and unset.
    void setColumnCount(unsigned int columns);
    // Gives the table exactly rows x columns cells (negative values count as 0), keeping the
    // texts inside the new bounds unless clear is true.
    void setDimensions(int rows, int columns, bool clear);

private:
    bool inside(int row, int column) const;

    std::vector<std::vector<std::string>> m_cells;
    std::vector<std::string> m_labels;
    std::vector<std::vector<iColorInfo>> m_colors;
    int m_columns = 0;
};

// Writes a left-aligned title paragraph and the table (labels in a header row) at the cursor,
// then two empty paragraphs at the end of the document. False when nothing could be written:
// no cursor, no row or no column (the document is untouched), or no table could be inserted.
OVREND_EXPORT bool appendTable(QTextCursor& cursor, const iTextDocumentTable& table, const QString& title);

// Clears the document and writes a centred title; returns a cursor on the block after it
// (a null cursor when there is no document).
OVREND_EXPORT QTextCursor initDocument(QTextDocument* document, const QString& title);
