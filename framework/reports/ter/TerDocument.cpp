// The editing operations of TerDocument.
#include "framework/reports/ter/TerDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ter {

namespace {

// A character no text can hold: stands for value text in searches.
constexpr char32_t kHidden = 0x110000;

// A column at the end of the text takes the format of the last run that has text, and a paragraph
// without text gives its endFormat. With runs "ab" in format 1 and "cd" in format 2, column 1
// gives 1, while columns 2 and 4 give 2.
int formatAtColumn(const Paragraph& p, int column) {
    int at = 0;
    const Run* last = nullptr;
    for (const Run& r : p.runs) {
        if (r.text.empty()) continue;
        if (column < at + static_cast<int>(r.text.size())) return r.format;
        at += static_cast<int>(r.text.size());
        last = &r;
    }
    return last ? last->format : p.endFormat;
}

// Splits the run that holds column so that a run starts there; returns that run's index
// (runs.size() at the end).
size_t splitAt(Paragraph& p, int column) {
    int at = 0;
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const int n = static_cast<int>(p.runs[i].text.size());
        // A run that already starts at the column is returned as it is, so no empty run is made.
        // Splitting "abcd" at 1 leaves "a" and "bcd" and returns index 1.
        if (column == at) return i;
        if (column < at + n) {
            // The copy carries the format and the value mark over to the second half.
            Run tail = p.runs[i];
            tail.text = p.runs[i].text.substr(column - at);
            p.runs[i].text.resize(column - at);
            p.runs.insert(p.runs.begin() + static_cast<long>(i) + 1, tail);
            return i + 1;
        }
        at += n;
    }
    return p.runs.size();
}

// Restores the tidy form after an edit: no empty runs, and no two neighbours with the same format
// and value mark. The mark must match too, because searchable() hides whole runs by it, and a
// merged run would hide plain text or reveal a value.
void normalize(Paragraph& p) {
    std::vector<Run> runs;
    for (Run& r : p.runs) {
        if (r.text.empty()) continue;
        if (!runs.empty() && runs.back().format == r.format && runs.back().value == r.value)
            runs.back().text += r.text;
        else
            runs.push_back(std::move(r));
    }
    p.runs = std::move(runs);
}

// Erases columns [first, last); returns the format of the first erased character (-1: none).
int erase(Paragraph& p, int first, int last) {
    // An empty range changes nothing, and the -1 tells the caller that there is no format to carry
    // over.
    if (last <= first) return -1;
    // Read before the cut, since the character that gives the format is gone afterwards.
    const int format = formatAtColumn(p, first);
    const size_t a = splitAt(p, first);
    // The second split lies behind the first, so index a still holds after it.
    const size_t b = splitAt(p, last);
    p.runs.erase(p.runs.begin() + static_cast<long>(a), p.runs.begin() + static_cast<long>(b));
    if (p.runs.empty()) p.endFormat = format;  // an emptied line keeps the look of its text
    normalize(p);
    return format;
}

// The new runs may have the look of their neighbours, so the paragraph is normalized and they melt
// into the text around them. A column at the end appends.
void insertRuns(Paragraph& p, int column, std::vector<Run> runs) {
    const size_t at = splitAt(p, column);
    p.runs.insert(p.runs.begin() + static_cast<long>(at), runs.begin(), runs.end());
    normalize(p);
}

// Cuts the paragraph at column and hands back what stood behind it. The paragraph keeps its own
// format and endFormat, so a caller that makes a new line of the tail has to copy those itself.
std::vector<Run> tailFrom(Paragraph& p, int column) {
    const size_t at = splitAt(p, column);
    std::vector<Run> tail(p.runs.begin() + static_cast<long>(at), p.runs.end());
    p.runs.resize(at);
    return tail;
}

// The paragraph's text for a search, with each character of a value replaced by one kHidden. The
// length stays the same, so a match position is also a column of the paragraph: after the plain
// run "Sum 1" and the value "12", a search for "1" finds column 4 and a search for "12" finds
// nothing.
std::u32string searchable(const Paragraph& p) {
    std::u32string s;
    for (const Run& r : p.runs) {
        if (r.value) s.append(r.text.size(), kHidden);
        else s += r.text;
    }
    return s;
}

// These overloads and the two itemOf below let spliceItems work alike on the blocks of the body
// and on the paragraphs of a cell.
Paragraph& paragraphOf(Block& b) { return b.paragraph; }
Paragraph& paragraphOf(Paragraph& p) { return p; }
template <class T> T itemOf(Paragraph p);
template <> Block itemOf<Block>(Paragraph p) {
    Block b;
    b.paragraph = std::move(p);
    return b;
}
template <> Paragraph itemOf<Paragraph>(Paragraph p) { return p; }

// Puts items into seq at (index, column) of the paragraph seq[index]; returns the index of the
// paragraph that follows the inserted items (the cursor's new paragraph, column 0).
template <class T> size_t spliceItems(std::vector<T>& seq, size_t index, int column, std::vector<T>& items) {
    // This reference points into seq and is void once seq.insert has run, so the length, the
    // formats and the tail are all taken before the insertion.
    Paragraph& target = paragraphOf(seq[index]);
    const int length = target.length();
    const long n = static_cast<long>(items.size());
    // At the start of the line nothing is split: the items go in front of the paragraph, which
    // itself becomes the one that follows them.
    if (column <= 0) {
        seq.insert(seq.begin() + static_cast<long>(index), std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
        return index + n;
    }
    // The second half of a split line keeps the look of the whole. At the end of the line it stays
    // an empty paragraph.
    Paragraph tail;
    tail.format = target.format;
    tail.endFormat = target.endFormat;
    if (column < length) tail.runs = tailFrom(target, column);
    seq.insert(seq.begin() + static_cast<long>(index) + 1, std::make_move_iterator(items.begin()),
               std::make_move_iterator(items.end()));
    const size_t after = index + 1 + n;
    // The tail goes in when it has text, or when the items would otherwise end the sequence and
    // leave no place for the cursor. With two items put into the middle of seq[2], the items
    // become 3 and 4, the tail becomes 5, and 5 is returned.
    if (column < length || after == seq.size()) seq.insert(seq.begin() + static_cast<long>(after), itemOf<T>(std::move(tail)));
    return after;
}

// Formats are kept once each; their index is their id.
template <class T> int intern(std::vector<T>& formats, const T& format) {
    // Equal formats must share one id, because normalize() joins runs by comparing ids. New ones
    // are appended, so the ids already held by runs and paragraphs stay valid.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format) return static_cast<int>(i);
    formats.push_back(format);
    return static_cast<int>(formats.size()) - 1;
}

// An unknown id returns false and leaves out as it was.
template <class T> bool lookUp(const std::vector<T>& formats, int id, T& out) {
    if (id < 0 || id >= static_cast<int>(formats.size())) return false;
    out = formats[id];
    return true;
}

}  // namespace

// Counts code points, not UTF-8 bytes. Columns throughout the document are in this unit.
int Paragraph::length() const {
    int n = 0;
    for (const Run& r : runs) n += static_cast<int>(r.text.size());
    return n;
}

// Value text is included here, unlike in searchable().
std::u32string Paragraph::text() const {
    std::u32string s;
    for (const Run& r : runs) s += r.text;
    return s;
}

TerDocument::TerDocument() { clear(); }
TerDocument::~TerDocument() = default;

void TerDocument::clear() {
    m_charFormats.assign(1, CharFormat());
    m_paraFormats.assign(1, ParaFormat());
    m_fonts.assign(1, FontEntry{0, "Times New Roman", "\\froman", 0});
    m_colors.assign(1, -1);
    m_headerExtra.clear();
    m_defaultFont = 0;
    m_blocks.assign(1, Block());
    m_cursorLine = m_cursorColumn = 0;
    m_pendingFormat = -1;
    m_selection = Selection();
    m_found = Found();
    structureChanged();
}

// --- model ------------------------------------------------------------------------------------

void TerDocument::reindex() const {
    // The list is rebuilt only when a method needs it after a structure change, so a series of
    // edits does not pay for it each time.
    if (!m_dirty) return;
    m_lines.clear();
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        if (!block.isTable) {
            // A row of -1 marks a body line; the other methods tell body and table apart by it.
            m_lines.push_back(LineRef{static_cast<int>(b), -1, -1, 0});
            continue;
        }
        // Every paragraph of every cell is a line of its own, row by row. A body line, a table of
        // one row with two single-paragraph cells and another body line give four lines, the
        // table's being 1 and 2.
        for (size_t r = 0; r < block.table.rows.size(); ++r)
            for (size_t c = 0; c < block.table.rows[r].cells.size(); ++c)
                for (size_t p = 0; p < block.table.rows[r].cells[c].paragraphs.size(); ++p)
                    m_lines.push_back(
                        LineRef{static_cast<int>(b), static_cast<int>(r), static_cast<int>(c), static_cast<int>(p)});
    }
    m_dirty = false;
}

// Properties that the document does not state keep the defaults of PageSetup.
PageSetup TerDocument::pageSetup() const {
    PageSetup page;
    // The document's properties are kept as written: control words with their numbers.
    const std::string& h = m_headerExtra;
    auto value = [&](const char* word, int& out) {
        const std::string key = std::string("\\") + word;
        for (size_t at = h.find(key); at != std::string::npos; at = h.find(key, at + 1)) {
            size_t end = at + key.size();
            // Without a number right behind it the match is the beginning of a longer control
            // word, as \margl is in \marglsxn, and the search goes on.
            if (end < h.size() && (std::isdigit(static_cast<unsigned char>(h[end])) || h[end] == '-')) {
                size_t digits = end + (h[end] == '-' ? 1 : 0);
                while (digits < h.size() && std::isdigit(static_cast<unsigned char>(h[digits]))) ++digits;
                const int v = std::atoi(h.substr(end, digits - end).c_str());
                // The first numbered occurrence decides. A zero or negative number is passed over
                // and the default stays: "\margl1134" gives 1134, "\margl0" leaves the margin as
                // it was.
                if (v > 0) out = v;
                return;
            }
        }
    };
    value("paperw", page.paperWidth);
    value("paperh", page.paperHeight);
    value("margl", page.marginLeft);
    value("margr", page.marginRight);
    value("margt", page.marginTop);
    value("margb", page.marginBottom);
    for (size_t at = h.find("\\landscape"); at != std::string::npos; at = h.find("\\landscape", at + 1)) {
        const size_t end = at + 10;
        // A letter behind the ten characters of \landscape means another, longer control word.
        if (end >= h.size() || !std::isalpha(static_cast<unsigned char>(h[end]))) {
            page.landscape = true;
            break;
        }
    }
    return page;
}

// Has to follow each change that adds or removes blocks, rows or paragraphs, or m_lines goes on
// pointing at the old places. Edits inside one paragraph need only touched().
void TerDocument::structureChanged() { m_dirty = true; }

// Drops the last match as well, because its line and column may no longer fit the edited text.
void TerDocument::touched() {
    m_modified = true;
    m_found = Found();
}

int TerDocument::lineCount() const {
    reindex();
    return static_cast<int>(m_lines.size());
}

// Null for a line that does not exist. The pointer leads into m_blocks, so it must not be kept
// across an insertion or removal of blocks, rows or paragraphs.
const Paragraph* TerDocument::para(int line) const {
    reindex();
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return nullptr;
    const LineRef& r = m_lines[line];
    const Block& b = m_blocks[r.block];
    if (r.row < 0) return &b.paragraph;
    return &b.table.rows[r.row].cells[r.cell].paragraphs[r.para];
}

// Removing const is allowed here because this overload runs only on an object that is not const
// itself.
Paragraph* TerDocument::para(int line) { return const_cast<Paragraph*>(std::as_const(*this).para(line)); }

// For a line in a cell, returns the cell's paragraphs and the position among them; for a body
// line, returns null and index is the position in m_blocks. The line is not checked, so the caller
// must pass an existing one.
std::vector<Paragraph>* TerDocument::container(int line, int& index) {
    reindex();
    const LineRef& r = m_lines[line];
    if (r.row < 0) {
        index = r.block;
        return nullptr;
    }
    index = r.para;
    return &m_blocks[r.block].table.rows[r.row].cells[r.cell].paragraphs;
}

// The -1 for a missing line serves setCursor, select and absolutePosition as their range check.
int TerDocument::lineLength(int line) const {
    const Paragraph* p = para(line);
    return p ? p->length() : -1;
}

std::string TerDocument::lineText(int line) const {
    const Paragraph* p = para(line);
    return p ? toUtf8(p->text()) : std::string();
}

// Lines are joined by a single break with none at the end, the same one-character break that
// absolutePosition counts.
std::string TerDocument::plainText() const {
    std::string s;
    for (int l = 0; l < lineCount(); ++l) {
        if (l) s += '\n';
        s += lineText(l);
    }
    return s;
}

bool TerDocument::isLineInTable(int line) const {
    reindex();
    return line >= 0 && line < static_cast<int>(m_lines.size()) && m_lines[line].row >= 0;
}

// --- cursor and search ------------------------------------------------------------------------

bool TerDocument::setCursor(int line, int column) {
    const int n = lineLength(line);
    // A column equal to the length is valid: it is the place behind the last character. A refused
    // position leaves cursor and selection untouched.
    if (n < 0 || column < 0 || column > n) return false;
    m_cursorLine = line;
    m_cursorColumn = column;
    // The pending format belongs to the spot where text was deleted, so it ends when the cursor
    // moves.
    m_pendingFormat = -1;
    m_selection = Selection();
    return true;
}

// Searches from the top of the document on each call, line by line, so a match cannot span a line
// break. A failed search forgets the previous match but leaves the cursor where it was.
bool TerDocument::find(const std::string& text) {
    const std::u32string needle = fromUtf8(text);
    m_found = Found();
    if (needle.empty()) return false;
    for (int l = 0; l < lineCount(); ++l) {
        const size_t at = searchable(*para(l)).find(needle);
        if (at == std::u32string::npos) continue;
        setCursor(l, static_cast<int>(at));
        m_found = Found{true, l, static_cast<int>(at), static_cast<int>(needle.size())};
        return true;
    }
    return false;
}

bool TerDocument::deleteFound() {
    if (!m_found.active) return false;
    // Copied because touched() resets m_found before the position is used for the cursor.
    const Found f = m_found;
    Paragraph* p = para(f.line);
    if (!p || f.column + f.length > p->length()) return false;
    const int format = erase(*p, f.column, f.column + f.length);
    touched();
    m_cursorLine = f.line;
    m_cursorColumn = f.column;
    m_selection = Selection();
    // Text inserted next takes the look of what was deleted, so find, deleteFound and insertText
    // together replace a placeholder in its own format.
    m_pendingFormat = format;
    return true;
}

long TerDocument::absolutePosition(int line, int column) const {
    const int n = lineLength(line);
    if (n < 0 || column < 0 || column > n) return -1;
    long at = 0;
    for (int l = 0; l < line; ++l) at += lineLength(l) + 1;
    return at + column;
}

bool TerDocument::positionAt(long absolute, int& line, int& column) const {
    if (absolute < 0) return false;
    long at = 0;
    for (int l = 0; l < lineCount(); ++l) {
        const int n = lineLength(l);
        if (absolute <= at + n) {
            line = l;
            column = static_cast<int>(absolute - at);
            return true;
        }
        at += n + 1;
    }
    return false;
}

// Works in absolute positions and leaves the cursor and the last match alone. Gives -1 for an
// empty text, a start outside the document or no match.
long TerDocument::findFrom(const std::string& text, long start) const {
    const std::u32string needle = fromUtf8(text);
    int line = 0, column = 0;
    if (needle.empty() || !positionAt(start, line, column)) return -1;
    long base = start - column;
    for (int l = line; l < lineCount(); ++l) {
        const size_t at = searchable(*para(l)).find(needle, l == line ? static_cast<size_t>(column) : 0);
        if (at != std::u32string::npos) return base + static_cast<long>(at);
        base += lineLength(l) + 1;
    }
    return -1;
}

// Both ends are inclusive and must lie in one line. A cursor in that line behind the start moves
// by the difference in length: at column 10, with columns 2 to 4 replaced by five characters, it
// goes to 10 + 5 - 3 = 12. It is held at the start of the range at least, which matters when it
// stood inside the range.
bool TerDocument::replaceRange(long first, long last, const std::string& replacement) {
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    if (last < first || !positionAt(first, l1, c1) || !positionAt(last, l2, c2) || l1 != l2) return false;
    Paragraph* p = para(l1);
    // The last position must be a character; the place behind the text would take in the line
    // break.
    if (c2 >= p->length()) return false;
    const int format = erase(*p, c1, c2 + 1);
    const std::u32string text = fromUtf8(replacement);
    // Takes the format of the first replaced character and is marked as a value, so later searches
    // do not match inside it.
    insertRuns(*p, c1, {Run{text, format, true}});
    touched();
    // A cursor behind the range keeps its place in the text.
    if (m_cursorLine == l1 && m_cursorColumn > c1)
        m_cursorColumn = std::max(c1, m_cursorColumn + static_cast<int>(text.size()) - (c2 + 1 - c1));
    m_pendingFormat = -1;
    return true;
}

// --- selection and formatting -----------------------------------------------------------------

bool TerDocument::select(int firstLine, int firstColumn, int lastLine, int lastColumn) {
    const int n1 = lineLength(firstLine), n2 = lineLength(lastLine);
    if (n1 < 0 || n2 < 0 || firstColumn < 0 || lastColumn < 0 || firstColumn > n1 || lastColumn > n2) return false;
    // The ends may come in either order. Stored in document order, they spare the users of the
    // selection any check for a reversed range.
    if (lastLine < firstLine || (lastLine == firstLine && lastColumn < firstColumn)) {
        std::swap(firstLine, lastLine);
        std::swap(firstColumn, lastColumn);
    }
    // The cell mark starts off; selectCell() sets it after this call.
    m_selection = Selection{true, firstLine, firstColumn, lastLine, lastColumn, false};
    m_cursorLine = lastLine;
    m_cursorColumn = lastColumn;
    m_pendingFormat = -1;
    return true;
}

bool TerDocument::deleteSelection() {
    if (!m_selection.active) return false;
    // A copy, as the selection is cleared before its start is used for the cursor.
    const Selection s = m_selection;
    reindex();
    const LineRef a = m_lines[s.l1], b = m_lines[s.l2];
    int format = -1;
    if (s.l1 == s.l2) {
        format = erase(*para(s.l1), s.c1, s.c2);
    } else {
        // Only lines of one cell, or body lines with no table between them, are joined.
        if (a.row != b.row || a.cell != b.cell || (a.row >= 0 && a.block != b.block)) return false;
        // Both ends can be body lines with a table in between, so each block of the range is
        // looked at. This comes before the first change, and a refusal leaves the document whole.
        if (a.row < 0)
            for (int k = a.block; k <= b.block; ++k)
                if (m_blocks[k].isTable) return false;
        Paragraph* first = para(s.l1);
        Paragraph* last = para(s.l2);
        format = erase(*first, s.c1, first->length());
        // When the selection starts at the end of its first line, nothing was erased there, and
        // the look comes from the start of the last line.
        if (format < 0) format = formatAtColumn(*last, 0);
        // The rest of the last line moves up to the first, whose paragraph format stays. Deleting
        // from column 2 of "abcd" to column 1 of "efgh" leaves "ab" and "fgh", joined to "abfgh".
        std::vector<Run> tail = tailFrom(*last, s.c2);
        first->runs.insert(first->runs.end(), tail.begin(), tail.end());
        normalize(*first);
        if (a.row < 0) {
            // Removes the blocks behind the first up to and including the last, whose remaining
            // text has already moved.
            m_blocks.erase(m_blocks.begin() + a.block + 1, m_blocks.begin() + b.block + 1);
        } else {
            auto& ps = m_blocks[a.block].table.rows[a.row].cells[a.cell].paragraphs;
            ps.erase(ps.begin() + a.para + 1, ps.begin() + b.para + 1);
        }
        structureChanged();
    }
    touched();
    m_selection = Selection();
    m_cursorLine = s.l1;
    m_cursorColumn = s.c1;
    m_pendingFormat = format;
    return true;
}

bool TerDocument::removeEmptyLine(int line) {
    reindex();
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return false;
    const LineRef r = m_lines[line];
    // Refuses lines in cells, lines with text, and the last block, which has nothing behind it to
    // take the cursor.
    if (r.row >= 0 || para(line)->length() != 0 || r.block + 1 >= static_cast<int>(m_blocks.size())) return false;
    if (m_blocks[r.block + 1].isTable) return false;  // the cursor would fall into the table
    m_blocks.erase(m_blocks.begin() + r.block);
    structureChanged();
    touched();
    // The following paragraph has moved up to this number, so the cursor stands at its start.
    m_cursorLine = line;
    m_cursorColumn = 0;
    m_selection = Selection();
    return true;
}

bool TerDocument::removeTable(int line) {
    reindex();
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return false;
    const int block = m_lines[line].block;
    if (m_lines[line].row < 0) return false;
    int first = block, last = block;
    const int count = static_cast<int>(m_blocks.size());
    // A body line with text directly above the table goes with it.
    if (first > 0 && !m_blocks[first - 1].isTable && m_blocks[first - 1].paragraph.length() > 0) --first;
    // An empty line directly below goes too, unless it is the last block. In text, table, empty
    // line, text, the table is block 1, first becomes 0, last becomes 2, and only the final text
    // remains.
    if (last + 2 < count && !m_blocks[last + 1].isTable && m_blocks[last + 1].paragraph.length() == 0) ++last;
    // The line where the removed blocks began: the lines in front of them stay as they are.
    int cursor = 0;
    while (cursor < static_cast<int>(m_lines.size()) && m_lines[cursor].block < first) ++cursor;
    m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + last + 1);
    // The document must keep at least one block, or there would be no line for the cursor.
    if (m_blocks.empty()) m_blocks.push_back(Block{});
    structureChanged();
    touched();
    reindex();
    // When the removed blocks were the last ones, the old line number lies past the end, and the
    // cursor goes to the last line left.
    m_cursorLine = std::min(cursor, static_cast<int>(m_lines.size()) - 1);
    m_cursorColumn = 0;
    m_selection = Selection();
    return true;
}

// A negative line means the cursor's line; a negative column is an error and gives -1.
int TerDocument::charFormatAt(int line, int column) const {
    if (line < 0) line = m_cursorLine;
    const Paragraph* p = para(line);
    if (!p || column < 0 || column > p->length()) return -1;
    return formatAtColumn(*p, column);
}

bool TerDocument::charFormat(int id, CharFormat& out) const { return lookUp(m_charFormats, id, out); }

int TerDocument::internCharFormat(const CharFormat& format) { return intern(m_charFormats, format); }

int TerDocument::paragraphFormatAt(int line) const {
    if (line < 0) line = m_cursorLine;
    const Paragraph* p = para(line);
    return p ? p->format : -1;
}

bool TerDocument::paragraphFormat(int id, ParaFormat& out) const { return lookUp(m_paraFormats, id, out); }

int TerDocument::internParagraphFormat(const ParaFormat& format) { return intern(m_paraFormats, format); }

// Applies to whole lines: every line the selection touches, or the cursor's line without one. The
// id must come from internParagraphFormat().
bool TerDocument::applyParagraphFormat(int id) {
    if (id < 0 || id >= static_cast<int>(m_paraFormats.size())) return false;
    const int l1 = m_selection.active ? m_selection.l1 : m_cursorLine;
    const int l2 = m_selection.active ? m_selection.l2 : m_cursorLine;
    for (int l = l1; l <= l2; ++l)
        if (Paragraph* p = para(l)) p->format = id;
    touched();
    return true;
}

// Shared by the character setters below: needs a selection and runs change on the format of each
// run in it.
bool TerDocument::applyChar(const std::function<void(CharFormat&)>& change) {
    if (!m_selection.active) return false;
    const Selection s = m_selection;
    auto changed = [&](int id) {
        // Works on a copy, because the stored format may be shared by runs outside the selection.
        // The result is interned and gets an id of its own if it is new.
        CharFormat f = m_charFormats[id];
        change(f);
        return internCharFormat(f);
    };
    for (int l = s.l1; l <= s.l2; ++l) {
        Paragraph* p = para(l);
        const int length = p->length();
        const int a = l == s.l1 ? s.c1 : 0;
        const int b = l == s.l2 ? s.c2 : length;
        // Splitting at both ends makes the selected part consist of whole runs, i up to but not
        // including j. The start is split first, and the later split does not shift it.
        const size_t i = splitAt(*p, a);
        const size_t j = splitAt(*p, b);
        for (size_t k = i; k < j; ++k) p->runs[k].format = changed(p->runs[k].format);
        // The end format follows when the line's end lies inside the selection: on each line but
        // the last, on the last when a whole cell is selected, and on an empty line, which has no
        // other look to change.
        if (l < s.l2 || (s.cell && b >= length) || length == 0) p->endFormat = changed(p->endFormat);
        normalize(*p);
    }
    touched();
    m_selection = s;
    return true;
}

bool TerDocument::setFace(const std::string& face) {
    if (face.empty()) return false;
    return applyChar([&](CharFormat& f) { f.face = face; });
}

bool TerDocument::setPointSize(double points) {
    // Written as a negated range so that a NaN is refused as well.
    if (!(points >= 0.5 && points <= 1638)) return false;
    // Sizes are kept in whole half points: 10.3 becomes 20.6, rounded to 21, which is 10.5 points.
    const int half = static_cast<int>(std::lround(2 * points));
    return applyChar([&](CharFormat& f) { f.halfPoints = half; });
}

// Switching on or off touches only the given bits, and bits outside AllStyles are not added.
bool TerDocument::setStyleBits(int bits, bool on) {
    return applyChar([&](CharFormat& f) { f.style = on ? (f.style | (bits & AllStyles)) : (f.style & ~bits); });
}

// Any negative colour is stored as -1, so that formats that mean the same also compare equal.
// Others keep their low 24 bits.
bool TerDocument::setTextColor(int color) {
    return applyChar([&](CharFormat& f) { f.color = color < 0 ? -1 : (color & 0xFFFFFF); });
}

// --- insertion --------------------------------------------------------------------------------

int TerDocument::formatForInsert() const {
    // A format left by a deletion comes first, then that of the character before the cursor, as
    // when typing on. At the start of a line it is the first character's, or the end format of an
    // empty line.
    if (m_pendingFormat >= 0) return m_pendingFormat;
    const Paragraph* p = para(m_cursorLine);
    if (!p) return 0;
    if (m_cursorColumn > 0) return formatAtColumn(*p, m_cursorColumn - 1);
    return formatAtColumn(*p, 0);
}

// Inserting "a\nb" at column 1 of "XY" gives the lines "Xa" and "bY", with the cursor behind the
// "b". A negative format means the one at the cursor.
bool TerDocument::insertText(const std::string& utf8, int format) {
    if (!para(m_cursorLine)) return false;
    if (format < 0) format = formatForInsert();
    if (format >= static_cast<int>(m_charFormats.size())) return false;
    std::u32string text = fromUtf8(utf8);
    // Without the carriage returns, a CR LF pair counts as one line break.
    std::erase(text, U'\r');
    size_t start = 0;
    while (true) {
        const size_t end = text.find(U'\n', start);
        const std::u32string piece = text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        // Fetched anew in each pass, since inserting a paragraph may move the ones stored before
        // it.
        Paragraph* p = para(m_cursorLine);
        // Inserted text is marked as a value, so a later find() does not match placeholders inside
        // it.
        if (!piece.empty()) insertRuns(*p, m_cursorColumn, {Run{piece, format, true}});
        m_cursorColumn += static_cast<int>(piece.size());
        if (end == std::u32string::npos) break;
        // A line break: the rest of the line goes to a new paragraph of the same look.
        Paragraph next;
        next.format = p->format;
        next.endFormat = p->endFormat;
        // Taken before the insertion below, which may leave p pointing at nothing.
        next.runs = tailFrom(*p, m_cursorColumn);
        int index = 0;
        std::vector<Paragraph>* seq = container(m_cursorLine, index);
        if (seq) {
            seq->insert(seq->begin() + index + 1, std::move(next));
        } else {
            m_blocks.insert(m_blocks.begin() + index + 1, itemOf<Block>(std::move(next)));
        }
        structureChanged();
        // The new paragraph directly follows the old one in the body and in a cell alike, so its
        // line is simply the next.
        ++m_cursorLine;
        m_cursorColumn = 0;
        start = end + 1;
    }
    touched();
    m_pendingFormat = -1;
    m_selection = Selection();
    return true;
}

// Format ids are indexes into the tables of their own document. Before blocks move over, their ids
// must be translated, or they would pick unrelated formats here.
void TerDocument::adopt(TerDocument& other, std::vector<Block>& blocks) {
    for (const FontEntry& f : other.m_fonts) {
        // Fonts are matched by name, as the same number may stand for different fonts in the two
        // documents.
        const bool known = std::any_of(m_fonts.begin(), m_fonts.end(), [&](const FontEntry& e) { return e.name == f.name; });
        if (known) continue;
        FontEntry e = f;
        e.number = 0;
        // One above the highest number in use: with fonts 0 and 2 the new one is 3.
        for (const FontEntry& g : m_fonts) e.number = std::max(e.number, g.number + 1);
        m_fonts.push_back(e);
    }
    auto fix = [&](Paragraph& p) {
        for (Run& r : p.runs) r.format = internCharFormat(other.m_charFormats[r.format]);
        p.endFormat = internCharFormat(other.m_charFormats[p.endFormat]);
        p.format = internParagraphFormat(other.m_paraFormats[p.format]);
    };
    for (Block& b : blocks) {
        if (!b.isTable) {
            fix(b.paragraph);
            continue;
        }
        for (Row& r : b.table.rows)
            for (Cell& c : r.cells)
                for (Paragraph& p : c.paragraphs) fix(p);
    }
}

bool TerDocument::insertRtf(const std::string& rtf) {
    // The text is read into a document of its own, so a failed read changes nothing here but the
    // error message.
    TerDocument other;
    if (!other.loadRtf(rtf)) {
        m_error = other.m_error;
        return false;
    }
    // Only the blocks are moved out; the format and font tables stay in other, where adopt() still
    // reads them.
    std::vector<Block> blocks = std::move(other.m_blocks);
    // The empty line after the file's last paragraph mark is not part of its content.
    if (!blocks.empty() && !blocks.back().isTable && blocks.back().paragraph.runs.empty() && blocks.size() > 1)
        blocks.pop_back();
    if (!para(m_cursorLine)) return false;
    adopt(other, blocks);
    return splice(blocks);
}

bool TerDocument::splice(std::vector<Block>& inserted) {
    reindex();
    // A copy, because the rebuilt index replaces the entry. The cursor's line must exist, which
    // insertRtf() checks first.
    const LineRef at = m_lines[m_cursorLine];
    size_t next = 0;
    if (at.row >= 0) {
        // Inside a cell: only paragraphs go in, tables inside tables are not kept.
        if (std::any_of(inserted.begin(), inserted.end(), [](const Block& b) { return b.isTable; })) {
            m_error = "a table cannot be inserted into a table cell";
            return false;
        }
        std::vector<Paragraph> items;
        for (Block& b : inserted) items.push_back(std::move(b.paragraph));
        auto& seq = m_blocks[at.block].table.rows[at.row].cells[at.cell].paragraphs;
        // The result is a position among the cell's paragraphs, not a line number, so the rebuilt
        // index is searched below for the line that has it.
        next = spliceItems(seq, static_cast<size_t>(at.para), m_cursorColumn, items);
        structureChanged();
        reindex();
        for (size_t l = 0; l < m_lines.size(); ++l)
            if (m_lines[l].block == at.block && m_lines[l].row == at.row && m_lines[l].cell == at.cell &&
                m_lines[l].para == static_cast<int>(next))
                m_cursorLine = static_cast<int>(l);
    } else {
        // In the body tables are allowed too, and the result is a block index, again looked up in
        // the rebuilt lines.
        next = spliceItems(m_blocks, static_cast<size_t>(at.block), m_cursorColumn, inserted);
        structureChanged();
        reindex();
        for (size_t l = 0; l < m_lines.size(); ++l)
            if (m_lines[l].block == static_cast<int>(next) && m_lines[l].row < 0) m_cursorLine = static_cast<int>(l);
    }
    m_cursorColumn = 0;
    m_pendingFormat = -1;
    m_selection = Selection();
    touched();
    return true;
}

// --- tables -----------------------------------------------------------------------------------

int TerDocument::cellAtCursor() const {
    // Also brings m_lines up to date, so the table methods that call this first can use the index
    // directly. Gives -1 when the cursor is in the body.
    reindex();
    if (m_cursorLine < 0 || m_cursorLine >= static_cast<int>(m_lines.size())) return -1;
    return m_lines[m_cursorLine].row >= 0 ? m_lines[m_cursorLine].cell : -1;
}

bool TerDocument::tableRowColumn(int& row, int& column) const {
    if (cellAtCursor() < 0) return false;
    row = m_lines[m_cursorLine].row;
    column = m_lines[m_cursorLine].cell;
    return true;
}

bool TerDocument::insertRowAfter() {
    if (cellAtCursor() < 0) return false;
    const LineRef at = m_lines[m_cursorLine];
    Table& table = m_blocks[at.block].table;
    const Row& source = table.rows[at.row];
    // The new row takes over the row properties and cell definitions, and each cell gets one empty
    // paragraph with the look of the first paragraph above it. It is completed before the
    // insertion, which may invalidate source.
    Row row;
    row.extra = source.extra;
    row.defs = source.defs;
    for (const Cell& c : source.cells) {
        Paragraph p;
        p.format = c.paragraphs.front().format;
        p.endFormat = c.paragraphs.front().endFormat;
        row.cells.push_back(Cell{{p}});
    }
    // The row goes in behind the cursor's, so the cursor's line number still holds.
    table.rows.insert(table.rows.begin() + at.row + 1, std::move(row));
    structureChanged();
    touched();
    return true;
}

bool TerDocument::moveToCell(int row, int column) {
    if (cellAtCursor() < 0) return false;
    const int block = m_lines[m_cursorLine].block;
    const Table& table = m_blocks[block].table;
    // Rows may differ in their number of cells, so the column is checked against the row asked
    // for. Both count from zero, within the table that holds the cursor.
    if (row < 0 || row >= static_cast<int>(table.rows.size()) || column < 0 ||
        column >= static_cast<int>(table.rows[row].cells.size()))
        return false;
    for (size_t l = 0; l < m_lines.size(); ++l) {
        const LineRef& r = m_lines[l];
        // Going through setCursor also ends the selection and the pending format.
        if (r.block == block && r.row == row && r.cell == column && r.para == 0) return setCursor(static_cast<int>(l), 0);
    }
    return false;
}

bool TerDocument::selectCell() {
    if (cellAtCursor() < 0) return false;
    const LineRef at = m_lines[m_cursorLine];
    const int first = m_cursorLine - at.para;
    const int count = static_cast<int>(m_blocks[at.block].table.rows[at.row].cells[at.cell].paragraphs.size());
    const int last = first + count - 1;
    select(first, 0, last, lineLength(last));
    // Set after select(), which clears it. It makes applyChar() change the end format of the
    // cell's last paragraph too.
    m_selection.cell = true;
    return true;
}

// Selector 1 shades one cell and 3 its whole row; others are refused. A negative colour is stored
// as -1.
bool TerDocument::setShading(int selector, int color) {
    if (cellAtCursor() < 0) return false;
    const int shade = color < 0 ? -1 : (color & 0xFFFFFF);
    // A cell chosen by selectCell() is preferred for selector 1; otherwise the cursor's cell or
    // row is meant.
    const LineRef at = m_lines[m_selection.active && m_selection.cell && selector == 1 ? m_selection.l1 : m_cursorLine];
    Row& row = m_blocks[at.block].table.rows[at.row];
    if (selector == 3) {
        for (CellDef& d : row.defs) d.shading = shade;
    } else if (selector == 1) {
        row.defs[at.cell].shading = shade;
    } else {
        return false;
    }
    touched();
    return true;
}

// The editing methods above change only the model, so a host can make many edits and ask for one
// repaint at the end. Without a callback this does nothing and still succeeds.
bool TerDocument::repaint() {
    if (m_repaint) m_repaint();
    return true;
}

bool TerDocument::insertFile(const std::string& path) {
    std::string bytes;
    // A file that cannot be read ends here, before anything is inserted.
    return readFile(path, bytes) && insertRtf(bytes);
}

}  // namespace ter
