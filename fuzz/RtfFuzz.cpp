// RTF documents: any bytes are read or refused with an error, never a crash; what was read
// can be searched and edited, and what the writer makes of it reads back as the same document:
// the same lines with the same paragraph formats, and every character (and the mark at the end
// of each line) with the same face, size, style and colour.

#include "fuzz/FuzzTarget.h"

#include "framework/reports/ter/TerDocument.h"

namespace {

// The paragraphs of a document in line order, table cells included.
std::vector<const ter::Paragraph*> lines(const ter::TerDocument& doc) {
    // The pointers lead into doc, so the list is usable only while doc lives and is not edited;
    // the target compares the formats before it starts editing.
    std::vector<const ter::Paragraph*> out;
    for (const ter::Block& b : doc.blocks()) {
        if (!b.isTable)
            out.push_back(&b.paragraph);
        // Runs for each block, and adds nothing where the table has no rows. Rows, cells and
        // paragraphs are taken in that order, so a row of two cells with one paragraph each gives
        // two lines, left cell first.
        for (const ter::Row& r : b.table.rows)
            for (const ter::Cell& c : r.cells)
                for (const ter::Paragraph& p : c.paragraphs)
                    out.push_back(&p);
    }
    return out;
}

// Turns an id into the format itself. Ids are looked up in the document that holds them, so two
// documents are compared by the formats found and not by the numbers.
ter::CharFormat charFormat(const ter::TerDocument& doc, int id) {
    ter::CharFormat f;
    veskfuzz::check(doc.charFormat(id, f), "a run with a character format the document does not hold");
    return f;
}

ter::ParaFormat paraFormat(const ter::TerDocument& doc, int id) {
    ter::ParaFormat f;
    veskfuzz::check(doc.paragraphFormat(id, f), "a line with a paragraph format the document does not hold");
    return f;
}

void checkSameFormats(const ter::TerDocument& first, const ter::TerDocument& again) {
    const std::vector<const ter::Paragraph*> a = lines(first), b = lines(again);
    // Settled before the loop, which uses one index for both lists and stops only at the size of
    // the first.
    veskfuzz::check(a.size() == b.size(), "the number of lines changed on its way through the writer");
    for (std::size_t i = 0; i < a.size(); ++i) {
        veskfuzz::check(a[i]->text() == b[i]->text(), "a line's text changed on its way through the writer");
        veskfuzz::check(paraFormat(first, a[i]->format) == paraFormat(again, b[i]->format),
                        "a paragraph format changed on its way through the writer");
        // The mark at the end of a line belongs to no run, so the comparison by runs below would
        // not notice a change in it.
        veskfuzz::check(charFormat(first, a[i]->endFormat) == charFormat(again, b[i]->endFormat),
                        "the format of a paragraph mark changed on its way through the writer");
        // Character by character: the runs may be cut differently.
        std::vector<ter::CharFormat> formats;
        // Spreads the runs out to one format per element of text: runs "Ver" and "sion" give three
        // copies of the first format and four of the second. A single run "Version" can then be
        // compared with them.
        for (const ter::Run& r : a[i]->runs)
            formats.insert(formats.end(), r.text.size(), charFormat(first, r.format));
        // Counts through the whole line and is not reset at a new run.
        std::size_t at = 0;
        for (const ter::Run& r : b[i]->runs) {
            const ter::CharFormat f = charFormat(again, r.format);
            // The bound on at is tested before formats[at] is read, so a line whose runs have
            // become longer fails the check instead of reading past the end.
            for (std::size_t k = 0; k < r.text.size(); ++k, ++at)
                veskfuzz::check(
                    at < formats.size() && formats[at] == f,
                    "a character's face, size, style or colour changed on its way through the writer");
        }
    }
}

// The first seed has font and colour tables, hex and Unicode escapes and escaped braces; the
// second a table with a border, shading and an empty cell; the third a style sheet, a destination
// marked as skippable, a field, and a row that ends without having been defined by \trowd.
const char* const kSeeds[] = {
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc{\\f1\\fs28\\b\\cf1 Ver}{\\b sion}\\par"
    "\\pard Citt\\'e0 \\u963? \\{x\\}\\tab y\\line z\\par}",
    "{\\rtf1\\trowd\\trgaph70\\clbrdrt\\brdrs\\clcbpat1\\cellx2000\\cellx4000"
    "\\pard\\intbl tabdati\\cell\\pard\\intbl\\cell\\row\\pard Fine\\par}",
    "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}\\paperw11906 {\\*\\x y}{\\field{\\*\\fldinst P}"
    "{\\fldrslt 1}}\\pard\\intbl a\\cell\\row}",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ter::TerDocument doc;
    if (!doc.loadRtf(bytes)) {
        veskfuzz::check(!doc.lastError().empty(), "a refused document without an error");
        return 0;
    }
    // The input may be written out differently from how it came, so the later comparisons start
    // from this text and not from the input bytes.
    const std::string written = doc.toRtf();
    ter::TerDocument again;
    veskfuzz::check(again.loadRtf(written), "the writer's output does not read back");
    veskfuzz::check(again.plainText() == doc.plainText(), "the text changed on its way through the writer");
    checkSameFormats(doc, again);
    // From the first writing on the output has to be stable: reading it and writing it again must
    // give identical bytes.
    veskfuzz::check(again.toRtf() == written,
                    "a document read from the writer's output writes out otherwise");
    // Editing what was read: a search, a value, a row, an inserted copy of the document itself.
    if (doc.find("a")) doc.deleteFound();
    // A brace, a backslash and a brace, which are syntax in RTF and need escaping by the writer,
    // then a line break and a two-byte UTF-8 letter.
    doc.insertText("{\\}\n\xc3\xa0");
    // A negative answer means that the cursor is in no cell, and then the row and shading calls
    // are left out.
    if (doc.cellAtCursor() >= 0) {
        doc.insertRowAfter();
        doc.selectCell();
        doc.setShading(1, 0xFF);
    }
    // The text was written before the edits, so the document receives a copy of its earlier self.
    // After this only readability is checked, since there is no unedited document left to compare
    // with.
    doc.insertRtf(written);
    veskfuzz::check(again.loadRtf(doc.toRtf()), "an edited document does not read back");
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    std::vector<Input> list;
    // Numbers the seeds in the order of kSeeds: seed.0, seed.1, seed.2.
    int n = 0;
    for (const char* seed : kSeeds) list.push_back({"seed." + std::to_string(n++), seed});
    // Five thousand groups opened and none closed; a reader that recurses for each brace goes as
    // many calls deep.
    list.push_back({"repro-deep-groups", "{\\rtf1 " + std::string(5000, '{')});
    list.push_back({"repro-cut-escape", "{\\rtf1 \\'4"});
    // Both numbers lie outside a 32-bit int, whose largest value is 2147483647.
    list.push_back({"repro-huge-size", "{\\rtf1 \\fs99999999999999 x\\u-99999999999 y}"});
    // The text ends inside the colour table, with neither group closed.
    list.push_back({"repro-colour-overflow", "{\\rtf{\\colortbl\\green9999990;"});
    // Here the table is closed and \cf1 uses the entry, so components above 255 and below 0 reach
    // a character's format.
    list.push_back({"repro-colour-above-255", "{\\rtf1{\\colortbl;\\red300\\green9999990\\blue-5;}\\cf1 x}"});
    // The zero byte is added as a std::string of length one, because inside a literal it would end
    // the text there.
    list.push_back({"repro-control-in-font-name", std::string("{\\rtf1{\\fonttbl{\\f0 Ti\x01mes;}{\\f1 A") +
                                                      std::string(1, '\0') + "B;}}\\f0 ab\\f1 c\\par}"});
    list.push_back(
        {"repro-unicode-in-font-name", "{\\rtf1{\\fonttbl{\\f0 Font\\u937?;}{\\f1 X\\'81;}}\\f0 a\\f1 b}"});
    list.push_back(
        {"repro-greek-font-name", "{\\rtf1{\\fonttbl{\\f0\\fcharset161 \\'c1\\'e8\\'DE\\'ed\\'e1;}}\\f0 a}"});
    // Neither \f carries a number, so two font tables describe the same font with different names.
    list.push_back(
        {"repro-font-number-twice", "{\\rtf1e{\\fonttbl{\\f A;}}{\\fonttbl{\\f Times New Roman;}}}"});
    // The escape -10179 stands for 65536 - 10179 = 55357, or 0xD83D, the first half of a surrogate
    // pair whose second half does not follow. The font number is negative as well, in the table,
    // as the default and in use.
    list.push_back(
        {"repro-lone-surrogate-font", "{\\rtf1{\\fonttbl{\\f-1 A\\u-10179?;}}\\deff-1\\f-1 a\\plain b}"});
    return list;
}

}  // namespace veskfuzz
