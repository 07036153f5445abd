// Reading and writing RTF for TerDocument.
#include "framework/reports/ter/TerDocument.h"

#include <QString>
#include <QTextCodec>
#include <QVector>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace ter {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80-0x9F have the same number in Unicode, so only that range needs the table:
// 0x80 gives U+20AC, 0xE9 gives U+00E9, and the unassigned 0x81 gives U+FFFD.
char32_t fromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t c = kCp1252High[byte - 0x80];
        return c ? c : 0xFFFD;
    }
    return byte;
}

int toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

// Characters that stand for RTF control words inside runs.
constexpr char32_t kTab = U'\t';
// A line break or page break is one character inside its run, so it does not split the paragraph
// and counts as one column. The reader stores these values for \line and \page, and escapeText
// turns them back into the words.
constexpr char32_t kLine = 0x000B;
constexpr char32_t kPage = 0x000C;

// Groups that read() copies unparsed, braces included, into m_headerExtra; toRtf writes them back
// after the colour table. Their contents never reach the body.
const char* const kHeaderDestinations[] = {
    "stylesheet", "info", "listtable", "listoverridetable", "header", "footer", "headerl",
    "headerr", "headerf", "footerl", "footerr", "footerf", "revtbl", "rsidtbl", "xmlnstbl",
    "generator", "latentstyles", "pgdsctbl", "themedata", "colorschememapping", "datastore"};

// Groups whose contents must not be read as body text, such as the hex digits of a picture. Unlike
// the header groups they are not kept, so a document that is loaded and saved loses them.
const char* const kSkippedDestinations[] = {"pict", "object", "shp", "shpinst", "shppict",
    "nonshppict", "bkmkstart", "bkmkend", "fldinst", "xe", "tc", "footnote", "annotation",
    "atnid", "atnauthor", "private", "userprops", "docvar", "bin"};

bool isOneOf(const std::string& word, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (word == list[i]) return true;
    return false;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The code page of an RTF character set (\fcharsetN); nullptr for Windows-1252, which also
// stands for the ANSI (0), default (1) and symbol (2) sets and for any set not listed.
const char* codePageOf(int charset) {
    switch (charset) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

// Bytes of a font name in the code page of the font's character set. A character cut short
// at the end (the lead byte of a two-byte set alone) reads as U+FFFD.
std::u32string decodeBytes(const std::string& bytes, int charset) {
    std::u32string out;
    const char* name = codePageOf(charset);
    // Qt may have been built without a given codec; a null codec then falls back to Windows-1252,
    // just like a character set that is not listed.
    QTextCodec* codec = name ? QTextCodec::codecForName(name) : nullptr;
    if (!codec) {
        for (char b : bytes)
            out.push_back(fromCp1252(static_cast<unsigned char>(b)));
        return out;
    }
    // With a state object the codec holds back an unfinished character at the end instead of
    // deciding on it, and remainingChars tells that this happened.
    QTextCodec::ConverterState state;
    const QVector<uint> text =
        codec->toUnicode(bytes.data(), static_cast<int>(bytes.size()), &state).toUcs4();
    for (uint c : text)
        out.push_back(static_cast<char32_t>(c));
    if (state.remainingChars > 0)
        out.push_back(0xFFFD);
    return out;
}

// A face name as the reader keeps it and the writer writes it: a surrogate pair (two \uN) is
// one character, a surrogate alone reads as U+FFFD, control characters (NUL to U+001F, DEL and
// U+0080 to U+009F) are dropped and so are the blanks at its end.
std::u32string faceName(const std::u32string& name) {
    std::u32string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] < 0xE000) {
            // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600. The extra step of i passes over the second half, which would otherwise come
            // out as a surrogate alone.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == U' ')
        out.pop_back();
    return out;
}

// One character as \uN? (a signed 16-bit value; above U+FFFF as a surrogate pair).
void appendUnicode(std::string& out, char32_t c) {
    char buffer[16];
    auto unit = [&](unsigned v) {
        std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<int16_t>(v)));
        out += buffer;
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        const unsigned v = c - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    }
}

// A face name in the font table: printable ASCII as it stands (\ { } escaped), anything else
// and the ';' that would end the entry as \uN?, so that the code page of \fcharset never
// comes into it.
std::string fontNameText(const std::u32string& name) {
    std::string out;
    for (char32_t c : name) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7F && c != U';') {
            out.push_back(static_cast<char>(c));
        } else {
            appendUnicode(out, c);
        }
    }
    return out;
}

}  // namespace

std::u32string fromUtf8(const std::string& text) {
    // A byte that does not start a valid UTF-8 sequence is read as Windows-1252, so that a
    // single-byte text ("\xD8" for the diameter sign) still gives its character.
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Stays -1 for a byte that cannot start a sequence: a continuation byte, 0xC0 and 0xC1
        // (which could only start overlong forms) and 0xF5 upwards. Otherwise it is the number of
        // continuation bytes that must follow.
        int extra = -1;
        char32_t c = b;
        if (b < 0x80) extra = 0;
        else if ((b & 0xE0) == 0xC0 && b >= 0xC2) { extra = 1; c = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; }
        // The last continuation byte must lie inside the text. "\xC3\x98" passes and gives (3 <<
        // 6) | 0x18 = U+00D8, while "\xD8" alone asks for one more byte than there is and falls
        // back to Windows-1252, which gives U+00D8 as well.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        if (ok)
            for (int k = 1; k <= extra; ++k) {
                const unsigned char n = static_cast<unsigned char>(text[i + k]);
                if ((n & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (n & 0x3F);
            }
        // Overlong forms, surrogates and values above U+10FFFF are not UTF-8 either.
        if (ok && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        // Only the first byte is consumed on failure. The bytes after it are tried again from the
        // start, so a broken sequence cannot swallow a valid character that follows it.
        if (!ok) {
            out.push_back(fromCp1252(b));
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string toUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The order of the tests matters: the RTF specials and the tab, line and page characters must be
// caught before the tests that drop control characters and copy ASCII as it stands.
std::string escapeText(const std::u32string& text) {
    std::string out;
    char buffer[16];
    for (char32_t c : text) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == kTab) {
            // The blank ends the control word and is eaten by the reader. Without it a following
            // letter would join the word, so that a tab before "le" would read as the word \table.
            out += "\\tab ";
        } else if (c == kLine) {
            out += "\\line ";
        } else if (c == kPage) {
            out += "\\page ";
        } else if (c == 0xA0) {
            out += "\\~";
        } else if (c < 0x20) {
            continue;  // other control characters have no place in a line
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (const int b = toCp1252(c); b >= 0) {
            std::snprintf(buffer, sizeof buffer, "\\'%02x", b);
            out += buffer;
        } else {
            appendUnicode(out, c);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reader

class RtfReader {
public:
    // The document and the source are held by reference and must outlive the reader. Position,
    // group stack and partial paragraph start from their initialisers and read() does not reset
    // them, so one reader serves for one text.
    RtfReader(TerDocument& doc, const std::string& src) : d(doc), s(src) {}
    bool read();
    std::string error;

private:
    // Where characters of the current group go. The value is part of State, so a nested group
    // inherits it and the closing brace brings back the outer one.
    enum class Dest { Body, FontTable, ColorTable, Skip };
    // The font of text that names none: the default font of \deffN.
    static constexpr int kDefaultFont = std::numeric_limits<int>::min();
    // Everything whose effect ends with its group: read() pushes a copy at '{' and takes it back
    // at '}'. The paragraph and row being built are members of the reader instead, because their
    // content must survive the braces around a run.
    struct State {
        Dest dest = Dest::Body;
        int font = kDefaultFont; // font number
        int halfPoints = 24;
        int style = 0;
        int color = 0;  // colour table index, 0 = automatic
        int uc = 1;
        // paragraph state
        ParaFormat para;
        // Set by \intbl and cleared by \pard; while it is set, endParagraph gathers paragraphs for
        // a cell instead of adding blocks to the document.
        bool inTable = false;
    };

    // A character format as the text states it: font number and colour table index. Faces and
    // colours are looked up once the whole document is read, so that every use of a font
    // number (an explicit \fN or the default font) gives the same face whatever the order of
    // the tables and the text.
    struct RawFormat {
        int font;
        int halfPoints;
        int style;
        int color;
        bool operator==(const RawFormat&) const = default;
    };

    void word(const std::string& w, bool hasParam, int param);
    void symbol(char c);
    bool skipped();
    void text(char32_t c);
    void byte(unsigned char b, bool escaped);
    void put(char32_t c);
    void fontChar(char32_t c);
    void endFont();
    void endParagraph(bool cell);
    void endRow();
    int currentFormat();
    CharFormat resolve(const RawFormat& f) const;
    void resolveFormats();
    // Index of the '}' that matches the '{' at open, or -1 when the text ends first.
    int rawGroupEnd(size_t open) const;
    void plainChar(State& st) const {
        st.font = kDefaultFont;
        st.halfPoints = 24;
        st.style = 0;
        st.color = 0;
    }

    TerDocument& d;
    const std::string& s;
    size_t pos = 0;
    std::vector<State> stack;
    State st;
    // Set by the first text, paragraph or table word and by \plain. Until then, unknown words
    // directly in the document's group count as document properties and are kept in m_headerExtra.
    bool bodyStarted = false;
    int skipChars = 0;  // characters after \uN still to drop
    // font table in progress
    FontEntry font;
    bool fontOpen = false;
    size_t fontDepth = 0;    // the group depth of its \fN
    std::u32string fontName; // the name so far
    std::string fontBytes;   // bytes still to decode with the code page of \fcharset
    // During reading, Run::format and Paragraph::endFormat are indices into this list, not
    // document format ids. resolveFormats converts them all at the end, so nothing may treat them
    // as ids before that.
    std::vector<RawFormat> rawFormats;
    // colour table in progress
    int red = -1, green = -1, blue = -1;
    // document under construction
    Paragraph cur;
    // Finished paragraphs of the cell being read; \cell, or failing that \row, moves them into the
    // row.
    std::vector<Paragraph> cellParas;
    Row row;
    int cellTarget = 0;  // 1 = border words go to the cell, 2 = to the row
    // Cell properties come before the \cellx they belong to, so they collect here until that word
    // gives the right edge and closes the definition.
    CellDef pendingDef;
    // Makes consecutive rows join one table. A paragraph outside a table clears it, so the next
    // row starts a new table block.
    bool lastWasRow = false;
};

// Equal formats share one index, which lets put() decide by comparing two integers whether a
// character continues the current run. The last entry is tried first because put() asks for every
// character and neighbouring ones tend to agree.
int RtfReader::currentFormat() {
    const RawFormat f{st.font, st.halfPoints, st.style, st.color};
    if (!rawFormats.empty() && rawFormats.back() == f)
        return static_cast<int>(rawFormats.size()) - 1;
    for (size_t i = 0; i < rawFormats.size(); ++i)
        if (rawFormats[i] == f)
            return static_cast<int>(i);
    rawFormats.push_back(f);
    return static_cast<int>(rawFormats.size()) - 1;
}

CharFormat RtfReader::resolve(const RawFormat& raw) const {
    CharFormat f;
    const int number = raw.font == kDefaultFont ? d.m_defaultFont : raw.font;
    f.face = "Times New Roman"; // a number the table does not hold
    for (const FontEntry& e : d.m_fonts)
        if (e.number == number) {
            f.face = e.name;
            break;
        }
    f.halfPoints = raw.halfPoints;
    f.style = raw.style;
    // Index 0 is the automatic colour whatever the table holds there, and an index past the end
    // reads as automatic too. With {\colortbl;\red255\green0\blue0;} \cf1 gives 255, while \cf0
    // and \cf5 give -1.
    f.color = (raw.color > 0 && raw.color < static_cast<int>(d.m_colors.size())) ? d.m_colors[raw.color] : -1;
    return f;
}

// Replaces the stated formats of every run and paragraph mark by the document's formats;
// neighbouring runs that come to share a format become one.
void RtfReader::resolveFormats() {
    // Position i holds the document id of rawFormats[i]. Two stated formats can get the same id:
    // with \deff0, text without \f and text with \f0 have different raw formats but the same face,
    // which is why runs are merged below.
    std::vector<int> ids;
    ids.reserve(rawFormats.size());
    for (const RawFormat& f : rawFormats)
        ids.push_back(d.internCharFormat(resolve(f)));
    auto fix = [&](Paragraph& p) {
        p.endFormat = ids[p.endFormat];
        std::vector<Run> runs;
        for (Run& r : p.runs) {
            r.format = ids[r.format];
            if (!runs.empty() && runs.back().format == r.format)
                runs.back().text += r.text;
            else
                runs.push_back(std::move(r));
        }
        p.runs = std::move(runs);
    };
    for (Block& b : d.m_blocks) {
        if (!b.isTable)
            fix(b.paragraph);
        // A paragraph block has no rows, so for it this loop does nothing.
        for (Row& r : b.table.rows)
            for (Cell& c : r.cells)
                for (Paragraph& p : c.paragraphs)
                    fix(p);
    }
}

// The characters that \ucN says follow \uN for readers that do not know it are dropped.
bool RtfReader::skipped() {
    // Both text() and byte() ask here before anything else, so an escaped byte \'hh or a symbol
    // such as \~ counts as one character. Words that give no character do not use up the count.
    if (skipChars <= 0)
        return false;
    --skipChars;
    return true;
}

// A character given by a control word or symbol.
void RtfReader::text(char32_t c) {
    if (skipped())
        return;
    if (st.dest == Dest::FontTable)
        return fontChar(c);
    put(c);
}

// A byte of text, as it stands or escaped as \'hh. In the font table it is part of a name in
// the code page of the font's character set, and only a ';' as it stands ends the entry.
void RtfReader::byte(unsigned char b, bool escaped) {
    if (skipped())
        return;
    if (st.dest == Dest::FontTable) {
        if (b == ';' && !escaped)
            endFont();
        else if (fontOpen)
            fontBytes.push_back(static_cast<char>(b));
        return;
    }
    // Colour table bytes come through here as well, which is how the ';' that closes a colour
    // reaches put().
    put(fromCp1252(b));
}

void RtfReader::fontChar(char32_t c) {
    if (!fontOpen)
        return;
    // Bytes are gathered rather than decoded one by one, since a character of a two-byte set
    // arrives as two of them. They must be decoded before a Unicode character is appended, or the
    // name would change its order.
    if (!fontBytes.empty())
        fontName += decodeBytes(fontBytes, font.charset);
    fontBytes.clear();
    fontName.push_back(c);
}

// The end of a font entry: one entry per font number, the last one read.
void RtfReader::endFont() {
    if (!fontOpen)
        return;
    fontName += decodeBytes(fontBytes, font.charset);
    fontBytes.clear();
    font.name = toUtf8(faceName(fontName));
    fontName.clear();
    fontOpen = false;
    // A repeated font number replaces its entry in place, so resolve() can stop at the first entry
    // with the number it looks for.
    auto same = std::find_if(d.m_fonts.begin(), d.m_fonts.end(),
                             [&](const FontEntry& e) { return e.number == font.number; });
    if (same != d.m_fonts.end())
        *same = font;
    else
        d.m_fonts.push_back(font);
}

void RtfReader::put(char32_t c) {
    switch (st.dest) {
    case Dest::Skip:
    case Dest::FontTable:
        return;
    case Dest::ColorTable:
        if (c == U';') {
            // An entry that names no component is the automatic colour; if at least one is named,
            // makeColor turns the missing ones (-1) into 0. So ";" gives -1, "\red255;" gives 255
            // and "\red0\green0\blue0;" gives 0, which is black and not automatic.
            d.m_colors.push_back(red < 0 && green < 0 && blue < 0 ? -1 : makeColor(red, green, blue));
            red = green = blue = -1;
        }
        return;
    case Dest::Body:
        break;
    }
    if (c < 0x20 && c != kTab && c != kLine && c != kPage) return;  // no other control characters
    bodyStarted = true;
    const int format = currentFormat();
    // A new run starts only where the format changes. Text that comes from a file is never value
    // text, so searches can find it.
    if (cur.runs.empty() || cur.runs.back().format != format) cur.runs.push_back(Run{std::u32string(), format, false});
    cur.runs.back().text.push_back(c);
}

void RtfReader::endParagraph(bool cell) {
    bodyStarted = true;
    cur.format = d.internParagraphFormat(st.para);
    // The paragraph mark takes the character format in force at \par or \cell. Writer::paragraph
    // relies on this when it puts the runs in groups of their own.
    cur.endFormat = currentFormat();
    // \cell makes a cell even when \intbl was not given. The paragraph is stored before the cell
    // is closed, so a cell made here holds at least one paragraph, even if it is empty.
    if (st.inTable || cell) {
        cellParas.push_back(std::move(cur));
        if (cell) {
            row.cells.push_back(Cell{std::move(cellParas)});
            cellParas.clear();
        }
    } else {
        Block b;
        b.paragraph = std::move(cur);
        d.m_blocks.push_back(std::move(b));
        lastWasRow = false;
    }
    cur = Paragraph();
}

// Completes the row so that it has as many definitions as cells, then appends it to the current
// table or to a new one.
void RtfReader::endRow() {
    bodyStarted = true;
    // Paragraphs that no \cell has closed still become the row's last cell instead of spilling
    // into the next row.
    if (!cellParas.empty()) {
        row.cells.push_back(Cell{std::move(cellParas)});
        cellParas.clear();
    }
    if (row.cells.empty() && row.defs.empty()) return;
    // Cells without a definition get one, each 1440 twips (an inch) wide and placed to the right
    // of the last known edge. One definition ending at 2000 with three cells adds edges at 3440
    // and 4880.
    int right = row.defs.empty() ? 0 : row.defs.back().right;
    while (row.defs.size() < row.cells.size()) {
        right += 1440;
        row.defs.push_back(CellDef{right, -1, std::string()});
    }
    // Definitions without a cell get an empty one with one paragraph, as Cell requires at least
    // one.
    while (row.cells.size() < row.defs.size()) {
        Paragraph p;
        p.format = d.internParagraphFormat(st.para);
        p.endFormat = currentFormat();
        row.cells.push_back(Cell{{p}});
    }
    if (!lastWasRow || d.m_blocks.empty() || !d.m_blocks.back().isTable) {
        Block b;
        b.isTable = true;
        d.m_blocks.push_back(std::move(b));
    }
    Row done;
    done.extra = row.extra;
    done.defs = row.defs;  // the definition stays for rows that do not repeat it
    done.cells = std::move(row.cells);
    row.cells.clear();
    d.m_blocks.back().table.rows.push_back(std::move(done));
    lastWasRow = true;
    cur = Paragraph();
}

// Works on the raw text without interpreting it. The character after a backslash is passed over,
// so \{ and \} do not count as braces.
int RtfReader::rawGroupEnd(size_t open) const {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) return static_cast<int>(i);
    }
    return -1;
}

void RtfReader::symbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(static_cast<char32_t>(c));
        break;
    case '~':
        text(0xA0);
        break;
    case '_':
        text(0x2011);
        break;
    case '-':
        break;  // optional hyphen
    case '\n':
    case '\r':
        // A backslash right before a line break means the same as \par. A line break without the
        // backslash has no meaning and is dropped in read().
        if (st.dest == Dest::Body) endParagraph(false);
        break;
    default:
        break;
    }
}

void RtfReader::word(const std::string& w, bool hasParam, int param) {
    // A style word without a number switches on, so \b gives 1 and \b0 gives 0, which the bit
    // helper below turns into setting or clearing the style.
    const int p = hasParam ? param : 1;
    // Inside the font table words describe entries, not text: \f opens an entry here but selects a
    // font in the body. The return at the end of this branch keeps other words from changing the
    // body's state.
    if (st.dest == Dest::FontTable) {
        if (w == "f") {
            font = FontEntry();
            font.number = param;
            fontName.clear();
            fontBytes.clear();
            fontOpen = true;
            // read() compares this depth at each '}', so that closing a group nested inside the
            // entry does not end the entry too early.
            fontDepth = stack.size();
        } else if (w == "uc") {
            st.uc = std::max(0, param);
        } else if (w == "u") {
            // The mask undoes the signed form: -3 becomes 0xFFFD and -10179 becomes 0xD83D.
            text(static_cast<char32_t>(static_cast<unsigned>(param) & 0xFFFFu)); // a signed 16-bit value
            skipChars = st.uc;
        } else if (w == "fcharset") {
            font.charset = param;
        } else if (w == "fnil" || w == "froman" || w == "fswiss" || w == "fmodern" || w == "fscript" ||
                   w == "fdecor" || w == "ftech" || w == "fbidi") {
            font.family = "\\" + w;
        }
        return;
    }
    if (st.dest == Dest::ColorTable) {
        if (w == "red") red = param;
        else if (w == "green") green = param;
        else if (w == "blue") blue = param;
        return;
    }
    if (st.dest == Dest::Skip) return;

    // character formatting
    if (w == "plain") {
        bodyStarted = true;
        return plainChar(st);
    }
    if (w == "f") {
        st.font = param;
        return;
    }
    if (w == "fs") {
        // Sizes are in half points, so \fs18 is 9 pt. A missing, zero or negative size falls back
        // to 24, the 12 pt default, and larger ones stop at 3276.
        st.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
        return;
    }
    auto bit = [&](int b) { st.style = p ? (st.style | b) : (st.style & ~b); };
    if (w == "b") return bit(Bold);
    if (w == "i") return bit(Italic);
    if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") return bit(Underline);
    if (w == "ulnone") {
        st.style &= ~Underline;
        return;
    }
    if (w == "strike") return bit(Strike);
    if (w == "super") {
        // Superscript and subscript exclude each other; the later word wins.
        st.style = (st.style & ~Subscript) | Superscript;
        return;
    }
    if (w == "sub") {
        st.style = (st.style & ~Superscript) | Subscript;
        return;
    }
    if (w == "nosupersub") {
        st.style &= ~(Superscript | Subscript);
        return;
    }
    if (w == "scaps") return bit(SmallCaps);
    if (w == "caps") return bit(Caps);
    if (w == "cf") {
        st.color = param;
        return;
    }
    if (w == "uc") {
        st.uc = std::max(0, param);
        return;
    }
    if (w == "u") {
        text(static_cast<char32_t>(static_cast<unsigned>(param) & 0xFFFFu));  // a signed 16-bit value
        // Set only after the character has gone through text(), which would otherwise count the
        // character itself as one of those to drop.
        skipChars = st.uc;
        return;
    }

    // paragraph formatting
    if (w == "pard") {
        bodyStarted = true;
        // Resets the layout and leaves the table, but not the character format, which only \plain
        // resets. A paragraph inside a cell therefore has to repeat \intbl after \pard.
        st.para = ParaFormat();
        st.inTable = false;
        return;
    }
    if (w == "ql") { st.para.alignment = AlignLeft; return; }
    if (w == "qc") { st.para.alignment = AlignCentre; return; }
    if (w == "qr") { st.para.alignment = AlignRight; return; }
    if (w == "qj") { st.para.alignment = AlignJustify; return; }
    if (w == "li") { st.para.leftIndent = param; return; }
    if (w == "ri") { st.para.rightIndent = param; return; }
    if (w == "fi") { st.para.firstIndent = param; return; }
    if (w == "sb") { st.para.spaceBefore = param; return; }
    if (w == "sa") { st.para.spaceAfter = param; return; }
    if (w == "sl") { st.para.lineSpacing = param; return; }
    if (w == "slmult") { st.para.lineMultiple = param; return; }
    if (w == "intbl") {
        st.inTable = true;
        return;
    }
    if (w == "par") return endParagraph(false);
    if (w == "cell") return endParagraph(true);
    if (w == "row") return endRow();
    if (w == "tab") return text(kTab);
    if (w == "line") return text(kLine);
    if (w == "page") return text(kPage);
    if (w == "emdash") return text(0x2014);
    if (w == "endash") return text(0x2013);
    if (w == "bullet") return text(0x2022);
    if (w == "lquote") return text(0x2018);
    if (w == "rquote") return text(0x2019);
    if (w == "ldblquote") return text(0x201C);
    if (w == "rdblquote") return text(0x201D);

    // table definitions
    char buffer[32];
    // The word as RTF again, for the properties kept as written. Without a number the format
    // string has no %d and the extra argument is ignored.
    std::snprintf(buffer, sizeof buffer, hasParam ? "\\%s%d" : "\\%s", w.c_str(), param);
    if (w == "trowd") {
        bodyStarted = true;
        // A new definition replaces the old one completely. Rows without \trowd keep using the
        // last definition, since endRow copies it instead of moving it.
        row.extra.clear();
        row.defs.clear();
        pendingDef = CellDef();
        cellTarget = 2;
        return;
    }
    if (w == "cellx") {
        pendingDef.right = param;
        // Closes one cell: \clvertalc\cellx2000 adds a definition with right edge 2000 and
        // "\clvertalc" as its extra text. The next cell starts from defaults.
        row.defs.push_back(pendingDef);
        pendingDef = CellDef();
        cellTarget = 2;
        return;
    }
    if (w == "clcbpat") {
        // Unlike \cf, the colour is looked up at once, so the colour table has to be read before
        // the row. Index 0 and indices past the table mean no shading.
        pendingDef.shading = (param > 0 && param < static_cast<int>(d.m_colors.size())) ? d.m_colors[param] : -1;
        return;
    }
    // This prefix test has to come after the one for \clcbpat; otherwise the shading's old colour
    // index would be kept as text next to the one the writer works out.
    if (startsWith(w, "cl")) {
        pendingDef.extra += buffer;
        cellTarget = 1;
        return;
    }
    if (startsWith(w, "brdr") || w == "brsp") {
        // Border words do not say what they belong to: after \clbrdrt they describe the cell,
        // after \trowd, \cellx or a \tr word the row. Before any of these they are dropped.
        if (cellTarget == 1) pendingDef.extra += buffer;
        else if (cellTarget == 2) row.extra += buffer;
        return;
    }
    if (startsWith(w, "tr") && w != "trowd") {
        row.extra += buffer;
        cellTarget = 2;
        return;
    }

    // document properties before the body are kept as written
    if (!bodyStarted && stack.size() == 1) {
        // toRtf writes these words itself, so keeping them would put them in the header twice.
        if (w == "rtf" || w == "ansi" || w == "ansicpg" || w == "mac" || w == "pc" || w == "pca")
            return;
        if (w == "deff") {
            d.m_defaultFont = param;
            return;
        }
        d.m_headerExtra += buffer;
        d.m_headerExtra += ' ';
    }
}

// Walks the text once: '{' saves the state and may choose a destination, '}' restores it, a
// backslash leads to word(), symbol() or byte(), and anything else is text. On failure the
// document is left half filled, which is why loadRtf reads into a fresh one.
bool RtfReader::read() {
    d.m_blocks.clear();
    d.m_fonts.clear();
    d.m_colors.clear();
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t')) ++pos;
    if (s.compare(pos, 6, "{\\rtf1") != 0 && s.compare(pos, 5, "{\\rtf") != 0) {
        error = "not an RTF document";
        return false;
    }
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '{') {
            // A destination group: look at its first control word.
            size_t q = pos + 1;
            bool ignorable = false;
            if (s.compare(q, 2, "\\*") == 0) {
                ignorable = true;
                q += 2;
                while (q < s.size() && (s[q] == ' ' || s[q] == '\r' || s[q] == '\n')) ++q;
            }
            std::string name;
            if (q < s.size() && s[q] == '\\') {
                size_t k = q + 1;
                while (k < s.size() && std::isalpha(static_cast<unsigned char>(s[k]))) name += s[k++];
            }
            if (st.dest == Dest::Body && stack.size() >= 1 &&
                isOneOf(name, kHeaderDestinations, std::size(kHeaderDestinations))) {
                const int end = rawGroupEnd(pos);
                if (end < 0) {
                    error = "unbalanced braces";
                    return false;
                }
                // The whole group is copied and passed over, both braces together, so the group
                // stack stays balanced without a push.
                d.m_headerExtra.append(s, pos, end - pos + 1);
                pos = end + 1;
                continue;
            }
            // The state is saved before the destination changes, so the matching '}' brings back
            // the outer destination.
            stack.push_back(st);
            if (stack.size() > 200) {
                error = "groups nested too deeply";
                return false;
            }
            // A skipped group matches neither branch, so groups nested in it stay skipped whatever
            // they are called.
            if (st.dest == Dest::Body) {
                if (name == "fonttbl") st.dest = Dest::FontTable;
                else if (name == "colortbl") st.dest = Dest::ColorTable;
                else if (ignorable || isOneOf(name, kSkippedDestinations, std::size(kSkippedDestinations)))
                    st.dest = Dest::Skip;
            } else if (st.dest == Dest::FontTable && (ignorable || name == "panose")) {
                // The contents of such groups, an alternative face name for example, would
                // otherwise run into the name of the font entry around them.
                st.dest = Dest::Skip;
            }
            ++pos;
            continue;
        }
        if (c == '}') {
            if (stack.empty()) {
                error = "unbalanced braces";
                return false;
            }
            // A font entry whose group ends without its ';' (or whose ';' a \uN took) ends here.
            if (fontOpen && st.dest == Dest::FontTable && stack.size() == fontDepth)
                endFont();
            st = stack.back();
            stack.pop_back();
            ++pos;
            // The document ends with its own group; what comes after it is checked below the loop.
            if (stack.empty()) break;  // end of the document
            continue;
        }
        if (c == '\\') {
            ++pos;
            if (pos >= s.size()) break;
            const char n = s[pos];
            if (std::isalpha(static_cast<unsigned char>(n))) {
                std::string w;
                while (pos < s.size() && std::isalpha(static_cast<unsigned char>(s[pos])) && w.size() < 32) w += s[pos++];
                bool hasParam = false;
                long param = 0;
                bool negative = false;
                if (pos < s.size() && s[pos] == '-') {
                    negative = true;
                    ++pos;
                }
                int digits = 0;
                while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
                    if (digits < 10) param = param * 10 + (s[pos] - '0');
                    ++digits;
                    ++pos;
                    hasParam = true;
                }
                if (negative) param = -param;
                // Brought into the range of an int before the cast in the call to word().
                if (param > 2000000000L) param = 2000000000L;
                if (param < -2000000000L) param = -2000000000L;
                // One blank after a control word only ends it and is not text; a second blank is.
                if (pos < s.size() && s[pos] == ' ') ++pos;
                if (w == "bin" && hasParam) {  // binary data: skip it
                    // The N bytes after \binN are raw and may contain braces or backslashes, so
                    // they must not be parsed. The jump is limited to what is left of the text.
                    pos += std::min<size_t>(std::max<long>(param, 0), s.size() - pos);
                    continue;
                }
                word(w, hasParam, static_cast<int>(param));
            } else if (n == '\'') {
                // Without two hex digits only the backslash and the quote are dropped, and what
                // follows is read as ordinary input.
                if (pos + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[pos + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(s[pos + 2]))) {
                    const int v = std::stoi(s.substr(pos + 1, 2), nullptr, 16);
                    pos += 3;
                    byte(static_cast<unsigned char>(v), true);
                } else {
                    ++pos;
                }
            } else {
                ++pos;
                symbol(n);
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        byte(static_cast<unsigned char>(c), false);
        ++pos;
    }
    if (!stack.empty()) {
        error = "unbalanced braces";
        return false;
    }
    // Blanks, line breaks and NUL bytes after the closing brace are accepted; anything else makes
    // the load fail.
    for (; pos < s.size(); ++pos)
        if (!std::isspace(static_cast<unsigned char>(s[pos])) && s[pos] != '\0') {
            error = "text after the end of the document";
            return false;
        }
    // The text after the last paragraph mark is the document's last paragraph.
    if (!cellParas.empty() || !row.cells.empty()) endRow();
    cur.format = d.internParagraphFormat(st.para);
    cur.endFormat = currentFormat();
    Block last;
    last.paragraph = std::move(cur);
    // Added even when empty, so a loaded document has at least one block and its last block is a
    // paragraph, never a table.
    d.m_blocks.push_back(std::move(last));
    // Only now are the font table, the default font and the colour table final, whatever their
    // order in the text.
    resolveFormats();
    return true;
}

bool TerDocument::loadRtf(const std::string& rtf) {
    TerDocument fresh;
    RtfReader reader(fresh, rtf);
    if (!reader.read()) {
        m_error = reader.error;
        return false;
    }
    // Blocks refer to formats by id, so the blocks and the format tables have to move over
    // together.
    m_blocks = std::move(fresh.m_blocks);
    m_charFormats = std::move(fresh.m_charFormats);
    m_paraFormats = std::move(fresh.m_paraFormats);
    m_fonts = std::move(fresh.m_fonts);
    m_colors = std::move(fresh.m_colors);
    m_headerExtra = std::move(fresh.m_headerExtra);
    m_defaultFont = fresh.m_defaultFont;
    // Cursor, selection, last match and pending format point into the old content and would be
    // wrong for the new one.
    m_cursorLine = m_cursorColumn = 0;
    m_pendingFormat = -1;
    m_selection = Selection();
    m_found = Found();
    m_error.clear();
    m_modified = false;
    structureChanged();
    return true;
}

bool TerDocument::readFile(const std::string& path, std::string& bytes) {
    // Binary mode keeps the bytes as they are, which the byte counts of \bin depend on. An empty
    // file is no error here; it gives an empty text, which read() refuses.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = "cannot open " + path;
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

bool TerDocument::load(const std::string& path) {
    std::string bytes;
    // The path is recorded only after the content has been taken over. On failure it stays that of
    // the document still held, and m_error has been set by the step that failed.
    if (!readFile(path, bytes) || !loadRtf(bytes)) return false;
    m_path = path;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

// Builds the body while collecting the fonts and colours it uses. Formats are only referred to,
// but the two tables are copies, so toRtf can add entries and stay const. toRtf fills the members
// by position, so their order matters.
struct Writer {
    const std::vector<CharFormat>& chars;
    const std::vector<ParaFormat>& paras;
    std::vector<FontEntry> fonts;
    std::vector<int> colors;
    std::string out;

    int fontNumber(const std::string& face) {
        for (const FontEntry& f : fonts)
            if (f.name == face) return f.number;
        // One above the highest number in use, so gaps are not filled: with fonts 0, 2 and 5 the
        // new one is 6.
        int next = 0;
        for (const FontEntry& f : fonts) next = std::max(next, f.number + 1);
        FontEntry e;
        e.number = next;
        e.name = face;
        e.family = "\\froman";
        fonts.push_back(e);
        return next;
    }
    int colorIndex(int color) {
        // The search below starts at 1 because the reader takes \cf0 as automatic, whatever entry
        // 0 holds. With the colours {-1, 255}, 255 gives 1 and black (0) is appended as 2.
        if (color < 0) return 0;
        for (size_t i = 1; i < colors.size(); ++i)
            if (colors[i] == color) return static_cast<int>(i);
        colors.push_back(color);
        return static_cast<int>(colors.size()) - 1;
    }
    std::string charWords(int id) {
        const CharFormat& f = chars[id];
        // \plain comes first, so the words describe the format completely and nothing from the
        // surrounding text carries over.
        std::string w = "\\plain\\f" + std::to_string(fontNumber(f.face)) + "\\fs" + std::to_string(f.halfPoints);
        if (f.style & Bold) w += "\\b";
        if (f.style & Italic) w += "\\i";
        if (f.style & Underline) w += "\\ul";
        if (f.style & Strike) w += "\\strike";
        if (f.style & Superscript) w += "\\super";
        if (f.style & Subscript) w += "\\sub";
        if (f.style & SmallCaps) w += "\\scaps";
        if (f.style & Caps) w += "\\caps";
        if (f.color >= 0) w += "\\cf" + std::to_string(colorIndex(f.color));
        return w;
    }
    void paragraph(const Paragraph& p, bool inTable, const char* end) {
        const ParaFormat& f = paras[p.format];
        out += "\\pard";
        if (inTable) out += "\\intbl";
        static const char* const align[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        out += align[std::clamp(f.alignment, 0, 3)];
        auto add = [&](const char* w, int v) {
            // A zero needs no word, because the \pard in front has already reset every length to
            // 0.
            if (v) out += std::string(w) + std::to_string(v);
        };
        add("\\li", f.leftIndent);
        add("\\ri", f.rightIndent);
        add("\\fi", f.firstIndent);
        add("\\sb", f.spaceBefore);
        add("\\sa", f.spaceAfter);
        add("\\sl", f.lineSpacing);
        add("\\slmult", f.lineMultiple);
        // The format of the paragraph mark stands outside the groups of the runs. When the last
        // run's group closes, this format is in force again, and the reader takes it for the mark
        // at \par or \cell.
        out += charWords(p.endFormat);
        out += ' ';
        for (const Run& r : p.runs) {
            if (r.text.empty()) continue;
            out += '{';
            out += charWords(r.format);
            out += ' ';
            out += escapeText(r.text);
            out += '}';
        }
        out += end;
        out += '\n';
    }
};

}  // namespace

std::string TerDocument::toRtf() const {
    Writer w{m_charFormats, m_paraFormats, m_fonts, m_colors, std::string()};
    // Entry 0 must exist before colorIndex adds any, or the first colour would get index 0 and
    // read back as automatic.
    if (w.colors.empty()) w.colors.push_back(-1);
    // The default font has its entry, as the face a number outside the table reads as, so that
    // no face added below takes its number.
    if (std::none_of(w.fonts.begin(), w.fonts.end(),
                     [&](const FontEntry& f) { return f.number == m_defaultFont; }))
        w.fonts.push_back(FontEntry{m_defaultFont, "Times New Roman", "\\froman", 0});
    // The body first, so that every font and colour it uses is in the tables.
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        if (!block.isTable) {
            // The last block gets no \par, since the reader makes a paragraph of whatever follows
            // the last mark. With one, each load and save would add an empty paragraph.
            w.paragraph(block.paragraph, false, b + 1 < m_blocks.size() ? "\\par" : "");
            continue;
        }
        for (const Row& row : block.table.rows) {
            w.out += "\\trowd" + row.extra;
            // The shading and kept properties of a cell must come before its \cellx, the word at
            // which the reader closes the definition.
            for (const CellDef& def : row.defs) {
                w.out += def.extra;
                if (def.shading >= 0) w.out += "\\clcbpat" + std::to_string(w.colorIndex(def.shading));
                w.out += "\\cellx" + std::to_string(def.right);
            }
            w.out += '\n';
            for (const Cell& cell : row.cells)
                for (size_t p = 0; p < cell.paragraphs.size(); ++p)
                    w.paragraph(cell.paragraphs[p], true, p + 1 < cell.paragraphs.size() ? "\\par" : "\\cell");
            w.out += "\\row\n";
        }
    }
    // The header is built after the body, when the tables are complete, but stands in front of it
    // in the result.
    std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(m_defaultFont) + "\\uc1\n{\\fonttbl";
    for (const FontEntry& f : w.fonts) {
        head += "{\\f" + std::to_string(f.number) + f.family + "\\fcharset" + std::to_string(f.charset) +
                ' ' + fontNameText(faceName(fromUtf8(f.name))) + ";}";
    }
    head += "}\n{\\colortbl";
    // The automatic colour is an entry with no components, just ';'. Others are split from
    // 0xBBGGRR, so 255 becomes \red255\green0\blue0.
    for (int c : w.colors) {
        if (c >= 0)
            head += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                    std::to_string((c >> 16) & 0xFF);
        head += ';';
    }
    head += "}\n";
    // The kept properties and groups go in front of the body, because the reader recognises
    // property words only until the body starts.
    head += m_headerExtra;
    head += '\n';
    return head + w.out + "}\n";
}

bool TerDocument::save(const std::string& path) const {
    // The text is complete before the file is opened, since opening it empties what was there.
    const std::string rtf = toRtf();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << rtf;
    out.close();
    // Buffered data may be written only on closing, so a full disk can show up here. Path and
    // modified flag change only once this check has passed.
    if (!out) return false;
    m_path = path;
    m_modified = false;
    return true;
}

}  // namespace ter
