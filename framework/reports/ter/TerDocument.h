#pragma once
// Ter: the RTF document engine behind the report editor and the report viewer.
//
// A TerDocument holds one RTF document as blocks (paragraphs and tables of rows of cells of
// paragraphs); every paragraph is a list of runs of text that share one character format.
// Text is UTF-8 at the interface and Unicode inside; it is written back as RTF with every
// non-ASCII character escaped. The editing operations work on a cursor given as (line, column):
// the line is the paragraph's index in document order, paragraphs inside table cells included,
// and the column the character offset inside that paragraph. Absolute positions count the
// characters of every line before, plus one for each line end.
//
// Text written through insertText and replaceRange is value text: searches never find it, so a
// value filled into the document cannot be taken for a marker of the template.

#include "ter_export.h"

#include <functional>
#include <string>
#include <vector>

namespace ter {

// Character style bits.
enum StyleBits : int {
    Bold = 1,
    Italic = 2,
    Underline = 4,
    Strike = 8,
    Superscript = 16,
    Subscript = 32,
    SmallCaps = 64,
    Caps = 128,
    AllStyles = 255
};

// A colour is 0xBBGGRR (red in the low byte); -1 is the automatic colour. Each component is
// taken into 0-255 first (below 0 gives 0, above 255 gives 255).
constexpr int makeColor(int red, int green, int blue) {
    auto component = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return component(red) + 256 * component(green) + 65536 * component(blue);
}

struct TER_EXPORT CharFormat {
    std::string face = "Times New Roman";
    int halfPoints = 24;  // 12 pt
    int style = 0;        // StyleBits
    int color = -1;
    bool operator==(const CharFormat&) const = default;
};

enum Alignment : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2, AlignJustify = 3 };

// Paragraph layout; lengths in twips.
struct TER_EXPORT ParaFormat {
    int alignment = AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    int lineMultiple = 0;
    bool operator==(const ParaFormat&) const = default;
};

struct TER_EXPORT Run {
    std::u32string text;
    int format = 0;      // character format id
    bool value = false;  // written by the program: never found by a search
};

struct TER_EXPORT Paragraph {
    std::vector<Run> runs;
    int format = 0;     // paragraph format id
    int endFormat = 0;  // character format of the paragraph mark (the look of an empty line)
    int length() const;
    std::u32string text() const;
};

struct TER_EXPORT CellDef {
    int right = 0;        // right edge, twips from the row's origin
    int shading = -1;     // background colour, -1 none
    std::string extra;    // other cell properties (borders, vertical alignment) as RTF
};

struct TER_EXPORT Cell {
    std::vector<Paragraph> paragraphs;  // at least one
};

struct TER_EXPORT Row {
    std::string extra;  // row properties after \trowd (gaps, borders, height) as RTF
    std::vector<CellDef> defs;
    std::vector<Cell> cells;  // as many as defs
};

struct TER_EXPORT Table {
    std::vector<Row> rows;
};

struct TER_EXPORT Block {
    bool isTable = false;
    Paragraph paragraph;  // when not a table
    Table table;          // when a table
};

// The page a document is laid out on, in twips: its paper and its margins.
struct TER_EXPORT PageSetup {
    int paperWidth = 11906;   // A4, 210 mm
    int paperHeight = 16838;  // 297 mm
    int marginLeft = 1134;    // 2 cm
    int marginRight = 1134;
    int marginTop = 1134;
    int marginBottom = 1134;
    bool landscape = false;
    bool operator==(const PageSetup&) const = default;
};

struct TER_EXPORT FontEntry {
    int number = 0;
    std::string name;
    std::string family = "\\fnil";
    int charset = 0;
};

class TER_EXPORT TerDocument {
public:
    TerDocument();
    TerDocument(const TerDocument&) = delete;
    TerDocument& operator=(const TerDocument&) = delete;
    ~TerDocument();

    // --- files -----------------------------------------------------------------------------
    // Replaces the content by the RTF file; on failure the document is left as it was.
    bool load(const std::string& path);
    bool loadRtf(const std::string& rtf);
    bool save(const std::string& path) const;
    std::string toRtf() const;
    void clear();
    const std::string& lastError() const { return m_error; }
    // Paths read and written are those the document last loaded and saved.
    const std::string& path() const { return m_path; }
    bool isModified() const { return m_modified; }

    // --- model -----------------------------------------------------------------------------
    const std::vector<Block>& blocks() const { return m_blocks; }
    const std::vector<FontEntry>& fonts() const { return m_fonts; }
    // The page of the document's properties (\paperw, \paperh, \margl, \margr, \margt, \margb,
    // \landscape); a value the document does not give is that of PageSetup, A4 with 2 cm
    // margins.
    PageSetup pageSetup() const;
    int lineCount() const;
    int lineLength(int line) const;      // -1 when the line does not exist
    std::string lineText(int line) const;  // UTF-8
    std::string plainText() const;         // the lines joined by "\n"
    bool isLineInTable(int line) const;

    // --- cursor and search -----------------------------------------------------------------
    int cursorLine() const { return m_cursorLine; }
    int cursorColumn() const { return m_cursorColumn; }
    bool setCursor(int line, int column);
    // First occurrence (case-sensitive) of text in document order, within one line and across
    // runs; value text is never found. The cursor goes to its start.
    bool find(const std::string& text);
    bool deleteFound();
    long absolutePosition(int line, int column) const;  // -1 outside the document
    bool positionAt(long absolute, int& line, int& column) const;
    long findFrom(const std::string& text, long start) const;  // -1 when not found
    // Replaces the characters first .. last (inclusive, on one line) by value text; the cursor
    // stays where it was in the text.
    bool replaceRange(long first, long last, const std::string& replacement);

    // --- selection and formatting ----------------------------------------------------------
    bool select(int firstLine, int firstColumn, int lastLine, int lastColumn);
    bool hasSelection() const { return m_selection.active; }
    bool deleteSelection();
    // Removes an empty line outside tables that is not the document's last block.
    bool removeEmptyLine(int line);
    // Removes the table that holds the line together with its title, the non-empty paragraph
    // right in front of it, and the one empty paragraph right after it (the spacing a template
    // puts below a table; kept when it is the document's last block). The cursor goes to the
    // start of what followed. False, with nothing changed, when the line is in no table.
    bool removeTable(int line);
    int charFormatAt(int line, int column) const;  // line -1: the cursor's; -1 = none
    // The format text typed at the cursor takes: after a deletion that of the deleted text,
    // else that of the character before the cursor (at a line's start, the one after it).
    int currentFormat() const { return formatForInsert(); }
    bool charFormat(int id, CharFormat& out) const;
    int internCharFormat(const CharFormat& format);
    int paragraphFormatAt(int line) const;  // -1 = none
    bool paragraphFormat(int id, ParaFormat& out) const;
    int internParagraphFormat(const ParaFormat& format);
    // The following apply to the selection, or to the cursor's paragraph when nothing is
    // selected (paragraph formats) / to nothing (character formats).
    bool applyParagraphFormat(int id);
    bool setFace(const std::string& face);
    bool setPointSize(double points);  // to the nearest half point
    bool setStyleBits(int bits, bool on);
    bool setTextColor(int color);

    // --- insertion -------------------------------------------------------------------------
    // Inserts value text at the cursor; "\n" starts a new paragraph. format -1: the format at
    // the cursor (after a deletion, that of the deleted text). The cursor ends after the text.
    bool insertText(const std::string& utf8, int format = -1);
    // Inserts the body of an RTF file at the cursor, merging its fonts and colours. Inside a
    // line the line is broken; at a line's start the content goes in front of it. The cursor
    // ends after the inserted content.
    bool insertFile(const std::string& path);
    bool insertRtf(const std::string& rtf);

    // --- tables ----------------------------------------------------------------------------
    int cellAtCursor() const;  // the cell's column, -1 outside a table
    bool tableRowColumn(int& row, int& column) const;
    bool insertRowAfter();  // a copy of the cursor's row definition with empty cells
    bool moveToCell(int row, int column);
    bool selectCell();
    // selector 1: the selected cell (else the cursor's cell); selector 3: the cursor's row.
    bool setShading(int selector, int color);

    // --- display ---------------------------------------------------------------------------
    bool repaint();
    void setRepaintCallback(std::function<void()> callback) { m_repaint = std::move(callback); }

private:
    struct LineRef {
        int block;
        int row;  // -1 outside a table
        int cell;
        int para;
    };
    struct Selection {
        bool active = false;
        int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
        bool cell = false;
    };
    struct Found {
        bool active = false;
        int line = 0, column = 0, length = 0;
    };
    friend class RtfReader;

    bool readFile(const std::string& path, std::string& bytes);
    void reindex() const;
    Paragraph* para(int line);
    const Paragraph* para(int line) const;
    std::vector<Paragraph>* container(int line, int& index);
    void structureChanged();
    void touched();
    int formatForInsert() const;
    bool applyChar(const std::function<void(CharFormat&)>& change);
    bool splice(std::vector<Block>& inserted);
    void adopt(TerDocument& other, std::vector<Block>& blocks);

    std::vector<Block> m_blocks;
    std::vector<CharFormat> m_charFormats;
    std::vector<ParaFormat> m_paraFormats;
    std::vector<FontEntry> m_fonts;
    std::vector<int> m_colors;  // the colour table (-1 = automatic entry)
    std::string m_headerExtra;  // document properties and header groups, kept as written
    int m_defaultFont = 0;
    mutable std::vector<LineRef> m_lines;
    mutable bool m_dirty = true;
    int m_cursorLine = 0;
    int m_cursorColumn = 0;
    int m_pendingFormat = -1;
    Selection m_selection;
    Found m_found;
    std::string m_error;
    mutable std::string m_path;  // saving records where the document went
    mutable bool m_modified = false;
    std::function<void()> m_repaint;
};

// Conversions used by the reader and the writer.
TER_EXPORT std::u32string fromUtf8(const std::string& text);
TER_EXPORT std::string toUtf8(const std::u32string& text);
// The RTF form of one text: \ { } escaped, non-ASCII as \'hh (Windows-1252) or \uN?.
TER_EXPORT std::string escapeText(const std::u32string& text);

}  // namespace ter
