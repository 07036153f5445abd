/*
 * Exercises the RTF document class without a window: reading, writing, searching, editing, tables,
 * page properties and rendering into a Qt text document. Tests start from a fixture file or an
 * inline RTF string, edit through the cursor or line and column positions, then check either the
 * in-memory model or the RTF that toRtf and save produce. Saved files are also read back by
 * outside programs through rtftools, so a mistake shared by the reader and the writer still shows.
 * Edits depend on the cursor that find, setCursor or moveToCell leaves behind, so the order of
 * calls inside a test matters.
 */
#include "framework/reports/ter/TerDocument.h"
#include "framework/reports/ter/TerQt.h"
#include "framework/reports/ter/tests/RtfTools.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ter;
using rtftools::fixture;

namespace {

QString fix(const char* name) { return fixture("framework/reports/ter/tests", name); }

// The face of every character and of the mark at the end of every line, in line order.
std::vector<std::string> faces(const TerDocument& doc) {
    std::vector<std::string> out;
    auto add = [&](const Paragraph& p) {
        CharFormat f;
        for (const Run& r : p.runs)
            for (size_t i = 0; i < r.text.size(); ++i)
                out.push_back(doc.charFormat(r.format, f) ? f.face : "?");
        // The "mark " prefix keeps paragraph marks apart from characters: the font table test
        // skips them when it looks for one expected face, yet still compares them between two
        // readings. "?" stands for a format number the document can't resolve.
        out.push_back(doc.charFormat(p.endFormat, f) ? "mark " + f.face : "?");
    };
    for (const Block& b : doc.blocks()) {
        if (!b.isTable)
            add(b.paragraph);
        // Not guarded by isTable: a plain paragraph block adds nothing here as long as its table
        // has no rows.
        for (const Row& r : b.table.rows)
            for (const Cell& c : r.cells)
                for (const Paragraph& p : c.paragraphs)
                    add(p);
    }
    return out;
}

// Shares one QGuiApplication among the tests, since Qt needs it for fonts when a document is
// rendered. The application keeps references to argc and argv, so these are static and live as
// long as it does; an instance that already exists is used as it is.
class Ter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "ter_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
    // A new directory for each test, because gtest builds a new fixture object every time; it is
    // deleted with the files in it when the test ends.
    QTemporaryDir dir;
    QString out(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(Ter, SavedDocumentsReadTheSameInUnrtfAndOpenInLibreOffice) {
    QStringList saved;
    for (const char* name : {"simple.rtf", "table.rtf", "markers.rtf", "section.rtf", "exported.rtf"}) {
        TerDocument doc;
        ASSERT_TRUE(doc.load(fix(name).toStdString())) << name << ": " << doc.lastError();
        const QString path = out(QString("rt_") + name);
        ASSERT_TRUE(doc.save(path.toStdString()));
        // Compares the text an outside reader sees in the saved copy with what it sees in the
        // original, which our own reader alone could not prove.
        EXPECT_EQ(rtftools::unrtfText(path), rtftools::unrtfText(fix(name))) << name;
        // Loading what was saved gives the same document again.
        TerDocument again;
        ASSERT_TRUE(again.load(path.toStdString()));
        // Compares the RTF text itself, so a second load and write must change nothing: the
        // writer's output has to be stable.
        EXPECT_EQ(again.toRtf(), doc.toRtf()) << name;
        saved << path;
    }
    const QStringList pdfs = rtftools::convert(saved, "txt:Text", dir.path());
    for (int i = 0; i < pdfs.size(); ++i) EXPECT_FALSE(rtftools::readAll(pdfs[i]).isEmpty()) << pdfs[i].toStdString();
    // Despite the name, the list holds text files. Index 0 is simple.rtf and 1 is table.rtf,
    // following the order of the loop above, so reordering the fixtures breaks these two checks.
    EXPECT_TRUE(QString::fromUtf8(rtftools::readAll(pdfs[0])).contains(QString::fromUtf8("Città Ø 20° σ e {graffe} \\ barra")));
    EXPECT_TRUE(QString::fromUtf8(rtftools::readAll(pdfs[1])).contains("tabrighe"));
}

TEST_F(Ter, SearchFindsTextAcrossRunsAndThenTheNextRemainingOccurrence) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("markers.rtf").toStdString()));
    ASSERT_TRUE(doc.find("Version"));  // written as {\b Ver}{\b sion}
    EXPECT_EQ(doc.cursorLine(), 0);
    // "Revisione: " is 11 characters long, so the word starts at column 11; the cursor is left at
    // its start, and deleting it leaves exactly those 11 characters.
    EXPECT_EQ(doc.cursorColumn(), 11);
    ASSERT_TRUE(doc.deleteFound());
    EXPECT_EQ(doc.lineText(0), "Revisione: ");
    EXPECT_FALSE(doc.deleteFound());  // the found text is gone
    ASSERT_TRUE(doc.find("Version"));
    EXPECT_EQ(doc.cursorLine(), 3);
    EXPECT_EQ(doc.cursorColumn(), 7);
    EXPECT_FALSE(doc.find("version"));  // case counts
    EXPECT_FALSE(doc.find(""));
    EXPECT_EQ(doc.findFrom("Data", 0), doc.absolutePosition(2, 0));
    // Starting one character past the only remaining match gives -1: findFrom runs to the end of
    // the document and does not wrap round to the top.
    EXPECT_EQ(doc.findFrom("Data", doc.absolutePosition(2, 1)), -1);
}

TEST_F(Ter, InsertedTextIsEscapedForRtfAndNeverTakenForAMarker) {
    TerDocument doc;
    ASSERT_TRUE(doc.insertText("àØ{x}\\ Version σ"));
    const std::string rtf = doc.toRtf();
    // à and Ø exist in Windows-1252 and become the hex escapes e0 and d8; σ does not, so it is
    // written as its decimal code point 963 with "?" as the fallback character. Braces and the
    // backslash get a backslash in front.
    EXPECT_NE(rtf.find("\\'e0\\'d8\\{x\\}\\\\ Version \\u963?"), std::string::npos) << rtf;
    // The word is in the text but was inserted as a value, so neither find nor findFrom matches
    // it. This keeps data that happens to look like a marker from being replaced later.
    EXPECT_FALSE(doc.find("Version"));
    EXPECT_EQ(doc.findFrom("x", 0), -1);
    // A byte that is no UTF-8 is taken as Windows-1252: the diameter sign as one byte.
    TerDocument single;
    // 0xD8 would open a two-byte UTF-8 sequence, but a space can't continue one, so the byte is
    // not valid UTF-8.
    ASSERT_TRUE(single.insertText("\xD8 16"));
    EXPECT_EQ(single.lineText(0), "Ø 16");
    const QString path = out("escaped.rtf");
    ASSERT_TRUE(doc.save(path.toStdString()));
    EXPECT_TRUE(rtftools::unrtfText(path).startsWith(QString::fromUtf8("àØ{x}\\ Version")));
    // A replaced range is value text too.
    TerDocument m;
    ASSERT_TRUE(m.load(fix("markers.rtf").toStdString()));
    const long at = m.findFrom("Data", 0);
    ASSERT_TRUE(m.replaceRange(at, at + 3, "Version"));
    ASSERT_TRUE(m.find("Version"));
    EXPECT_EQ(m.cursorLine(), 0);
    ASSERT_TRUE(m.deleteFound());
    ASSERT_TRUE(m.find("Version"));
    EXPECT_EQ(m.cursorLine(), 3);  // not the replaced text on line 2
}

TEST_F(Ter, InsertedFileKeepsItsFontAndColourAfterTheTablesMerge) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("table.rtf").toStdString()));  // one font, no red
    ASSERT_TRUE(doc.find("Dopo"));
    ASSERT_TRUE(doc.insertFile(fix("section.rtf").toStdString()));
    // The section goes in front of the line, which the cursor still stands on.
    const int line = doc.cursorLine();
    EXPECT_EQ(doc.lineText(line), "Dopo la tabella");
    EXPECT_EQ(doc.lineText(line - 2), "Sezione in rosso");
    CharFormat f;
    ASSERT_TRUE(doc.charFormat(doc.charFormatAt(line - 2, 0), f));
    EXPECT_EQ(f.face, "Arial");
    EXPECT_EQ(f.color, makeColor(255, 0, 0));
    // Sizes are kept in half-points: 22 is 11 pt.
    EXPECT_EQ(f.halfPoints, 22);
    EXPECT_TRUE(doc.find("campo"));  // template text of the section stays searchable
    // The match is above the line the cursor stood on, so find is not limited to the text after
    // the cursor.
    EXPECT_EQ(doc.cursorLine(), line - 1);
    const QString path = out("merged.rtf");
    ASSERT_TRUE(doc.save(path.toStdString()));
    const std::string rtf = doc.toRtf();
    EXPECT_NE(rtf.find("Arial;"), std::string::npos);
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos);
    const QString html = QString::fromUtf8(rtftools::readAll(rtftools::convert({path}, "html", dir.path()).front()));
    const int at = html.indexOf("Sezione");
    ASSERT_GE(at, 0) << html.toStdString();
    // The converted HTML puts font and colour tags ahead of the text they apply to, so the 300
    // characters before the word are searched instead of the whole page.
    const QString before = html.mid(std::max(0, at - 300), 300);
    EXPECT_TRUE(before.contains("Arial")) << before.toStdString();
    EXPECT_TRUE(before.contains("#ff0000", Qt::CaseInsensitive)) << before.toStdString();
    // A missing or broken file changes nothing.
    const std::string kept = doc.toRtf();
    // Both refusals must leave the document alone, font and colour tables included, which is why
    // the full RTF is compared and not just the text.
    EXPECT_FALSE(doc.insertFile(out("missing.rtf").toStdString()));
    EXPECT_FALSE(doc.insertRtf("{\\rtf1 {unbalanced"));
    EXPECT_EQ(doc.toRtf(), kept);
}

TEST_F(Ter, TableRowsCopyTheirDefinitionAndCellsTakeShading) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("table.rtf").toStdString()));
    ASSERT_TRUE(doc.find("tabrighe"));
    int row = -1, column = -1;
    ASSERT_TRUE(doc.tableRowColumn(row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    ASSERT_TRUE(doc.insertRowAfter());
    // Block 0 is the paragraph in front of the table. The reference is taken after the row was
    // added and is not used after the later edits, which could move the rows it points into.
    const Table& table = doc.blocks()[1].table;
    ASSERT_EQ(table.rows.size(), 3u);
    ASSERT_EQ(table.rows[2].defs.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table.rows[2].defs[c].right, table.rows[1].defs[c].right);
        EXPECT_EQ(table.rows[2].defs[c].extra, table.rows[1].defs[c].extra);
    }
    ASSERT_TRUE(doc.moveToCell(2, 1));
    ASSERT_TRUE(doc.insertText("rosso"));
    ASSERT_TRUE(doc.selectCell());
    ASSERT_TRUE(doc.setTextColor(makeColor(0, 0, 0)));
    ASSERT_TRUE(doc.setShading(1, makeColor(255, 0, 0)));
    // Rows and columns count from 0, so with three of each, 3 is the first index out of range.
    EXPECT_FALSE(doc.moveToCell(3, 0));
    EXPECT_FALSE(doc.moveToCell(0, 3));
    const std::string rtf = doc.toRtf();
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
    // Expects red as entry 3 of the colour table, and the shading word right before the right edge
    // at 4000 twips, since RTF cell properties precede the \cellx they belong to.
    EXPECT_NE(rtf.find("\\clcbpat3\\cellx4000"), std::string::npos) << rtf;
    const QString path = out("shaded.rtf");
    ASSERT_TRUE(doc.save(path.toStdString()));
    const QString html = QString::fromUtf8(rtftools::readAll(rtftools::convert({path}, "html", dir.path()).front()));
    const int cell = html.indexOf("rosso");
    ASSERT_GE(cell, 0);
    EXPECT_TRUE(html.mid(std::max(0, cell - 300), 300).contains("#ff0000", Qt::CaseInsensitive)) << html.toStdString();
    // Outside a table the table operations refuse.
    ASSERT_TRUE(doc.setCursor(0, 0));
    EXPECT_EQ(doc.cellAtCursor(), -1);
    EXPECT_FALSE(doc.insertRowAfter());
    EXPECT_FALSE(doc.selectCell());
    EXPECT_FALSE(doc.setShading(3, 0xFFFFFF));
}

TEST_F(Ter, SelectionsDeleteAndFormatAcrossLines) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("markers.rtf").toStdString()));
    ASSERT_TRUE(doc.select(1, 3, 2, 2));
    ASSERT_TRUE(doc.deleteSelection());
    EXPECT_EQ(doc.lineText(1), "Titta");
    EXPECT_EQ(doc.lineCount(), 4);
    ASSERT_TRUE(doc.select(1, 0, 1, 5));
    // Clears every style first, so that the later comparison with Italic alone holds whatever the
    // text had before.
    ASSERT_TRUE(doc.setStyleBits(AllStyles, false));
    ASSERT_TRUE(doc.setStyleBits(Italic, true));
    ASSERT_TRUE(doc.setPointSize(9));
    for (int column : {0, 4}) {  // "Tit" came from the Arial title, "ta" from a Times line
        CharFormat f;
        ASSERT_TRUE(doc.charFormat(doc.charFormatAt(1, column), f));
        EXPECT_EQ(f.style, Italic);
        EXPECT_EQ(f.halfPoints, 18);
        EXPECT_EQ(f.face, column == 0 ? "Arial" : "Times New Roman");
    }
    // A table between two body lines is never joined into them.
    TerDocument t;
    ASSERT_TRUE(t.load(fix("table.rtf").toStdString()));
    ASSERT_TRUE(t.select(0, 2, t.lineCount() - 2, 1));
    // The range starts and ends in body text but has the table inside it, so the whole deletion is
    // refused.
    EXPECT_FALSE(t.deleteSelection());
    EXPECT_FALSE(t.select(0, 0, 99, 0));
}

TEST_F(Ter, DamagedInputIsRefusedAndLeavesTheDocumentAsItWas) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("markers.rtf").toStdString()));
    const std::string before = doc.toRtf();
    // 100000 open groups: a reader that recursed once per group could run out of stack here
    // instead of returning an error.
    const std::string deep = "{\\rtf1 " + std::string(100000, '{');
    for (const std::string& bad : {std::string(), std::string("plain text"), std::string("{\\rtf1 {\\b open"),
                                   std::string("{\\rtf1 x}}}"), deep}) {
        EXPECT_FALSE(doc.loadRtf(bad)) << bad.substr(0, 20);
        EXPECT_FALSE(doc.lastError().empty());
        EXPECT_EQ(doc.toRtf(), before);
    }
    EXPECT_FALSE(doc.load("/nonexistent/file.rtf"));
    // Odd but readable input: a huge parameter, a cut hex escape, an unknown word.
    EXPECT_TRUE(doc.loadRtf("{\\rtf1 \\fs99999999999999 a\\'4 b\\zork c\\'}"));
}

TEST_F(Ter, ColourComponentsAreTakenInto0To255) {
    EXPECT_EQ(makeColor(0, 9999990, 0), 0x00FF00); // 0xBBGGRR
    // 300 and 256 are cut to 255 and -5 is raised to 0, giving red 255, green 0, blue 255.
    EXPECT_EQ(makeColor(300, -5, 256), 0xFF00FF);
    EXPECT_EQ(makeColor(-2000000000, 2000000000, 12), 0x0CFF00);
    TerDocument doc;
    EXPECT_FALSE(doc.loadRtf("{\\rtf{\\colortbl\\green9999990;")); // cut short: refused
    EXPECT_FALSE(doc.lastError().empty());
    ASSERT_TRUE(doc.loadRtf("{\\rtf{\\colortbl\\green9999990;}}"));
    EXPECT_NE(doc.toRtf().find("{\\colortbl\\red0\\green255\\blue0;}"), std::string::npos) << doc.toRtf();
    // In use: \red300 is red 255, not red 44 and green 1.
    ASSERT_TRUE(doc.loadRtf("{\\rtf1{\\colortbl;\\green9999990;\\red300\\blue-5;}\\cf1 a\\cf2 b}"));
    CharFormat f;
    ASSERT_TRUE(doc.charFormat(doc.charFormatAt(0, 0), f));
    EXPECT_EQ(f.color, makeColor(0, 255, 0));
    ASSERT_TRUE(doc.charFormat(doc.charFormatAt(0, 1), f));
    EXPECT_EQ(f.color, makeColor(255, 0, 0));
}

// Each font table reads as one face for every character, and the document the writer makes of
// it reads back with the same face for every character.
TEST_F(Ter, FontTablesReadAsTheWriterWritesThem) {
    const struct {
        const char* what;
        // A std::string and not a C string, because one case holds a NUL byte in the middle.
        std::string rtf;
        std::string face; // of every character
    } cases[] = {
        {"a control character in the name", "{\\rtf1{\\fonttbl{\\f0 Ti\x01mes;}}\\f0 ab\\par}", "Times"},
        {"a NUL in the name", std::string("{\\rtf1{\\fonttbl{\\f0 Ti") + '\0' + "mes;}}\\f0 ab\\par}",
         "Times"},
        {"\\uN in the name", "{\\rtf1{\\fonttbl{\\f0 Font\\u937?;}}\\f0 ab}", "Font\u03A9"},
        {"a byte Windows-1252 leaves undefined", "{\\rtf1{\\fonttbl{\\f0 Font\\'81;}}\\f0 ab}", "Font\uFFFD"},
        {"a Greek name", "{\\rtf1{\\fonttbl{\\f0\\fcharset161 \\'c1\\'e8\\'de\\'ed\\'e1;}}\\f0 ab}",
         "\u0391\u03B8\u03AE\u03BD\u03B1"},
        {"a Japanese name", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'a0;}}\\f0 ab}", "\u3042"},
        {"a name ended by its group", "{\\rtf1{\\fonttbl{\\f0 Arial}}\\f0 ab}", "Arial"},
        {"a number defined twice, default font",
         "{\\rtf1e{\\fonttbl{\\f A;}}{\\fonttbl{\\f Times New Roman;}}}", "Times New Roman"},
        {"a number defined twice, explicit \\f0",
         "{\\rtf1{\\fonttbl{\\f A;}}{\\fonttbl{\\f Times New Roman;}}e\\f0 x\\plain y}", "Times New Roman"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerDocument doc;
        ASSERT_TRUE(doc.loadRtf(c.rtf)) << doc.lastError();
        const std::vector<std::string> read = faces(doc);
        ASSERT_GE(read.size(), 2u);
        for (size_t i = 0; i < read.size(); ++i)
            if (read[i].rfind("mark ", 0) != 0) {
                EXPECT_EQ(read[i], c.face) << "character " << i;
            }
        // Font number 0 must have a single entry even when two font tables define it; the cases
        // with two definitions expect the later face. A \f without a number counts as 0.
        EXPECT_EQ(std::count_if(doc.fonts().begin(), doc.fonts().end(),
                                [](const FontEntry& e) { return e.number == 0; }),
                  1);
        TerDocument again;
        ASSERT_TRUE(again.loadRtf(doc.toRtf())) << again.lastError();
        EXPECT_EQ(faces(again), read) << doc.toRtf();
        EXPECT_EQ(again.toRtf(), doc.toRtf());
    }
}

// The writer puts non-ASCII face names in the font table as \uN, which an outside reader takes
// whatever \fcharset says.
TEST_F(Ter, WrittenFaceNamesOpenInLibreOffice) {
    TerDocument doc;
    ASSERT_TRUE(
        doc.loadRtf("{\\rtf1{\\fonttbl{\\f0 Font\\u937?;}{\\f1\\fcharset161 \\'c1\\'e8\\'de\\'ed\\'e1;}}"
                    "\\f0 Omega\\par\\f1 Atene\\par}"));
    const QString path = out("faces.rtf");
    ASSERT_TRUE(doc.save(path.toStdString()));
    // Flat ODF is one plain XML file, so style names can be searched as text without unpacking.
    const QString fodt =
        QString::fromUtf8(rtftools::readAll(rtftools::convert({path}, "fodt", dir.path()).front()));
    EXPECT_TRUE(fodt.contains(QString::fromUtf8("style:font-name=\"Font\u03A9\"")))
        << fodt.left(3000).toStdString();
    EXPECT_TRUE(fodt.contains(QString::fromUtf8("style:font-name=\"\u0391\u03B8\u03AE\u03BD\u03B1\"")));
}

TEST_F(Ter, RenderedDocumentShowsFormatsTablesAndShading) {
    TerDocument doc;
    ASSERT_TRUE(doc.load(fix("table.rtf").toStdString()));
    QTextDocument view;
    ASSERT_TRUE(renderDocument(doc, &view));
    EXPECT_FALSE(renderDocument(doc, nullptr));
    QTextTable* table = nullptr;
    for (QTextFrame* f : view.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f))) break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    const QTextTableCell head = table->cellAt(0, 1);
    EXPECT_EQ(head.format().background().color(), QColor(239, 239, 239));
    QTextCursor c = head.firstCursorPosition();
    // QTextCursor::charFormat describes the character before the cursor, so the cursor has to step
    // over the first letter before its weight is read; keeping the anchor also selects that
    // letter.
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_EQ(c.selectedText(), "V");
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(view.toPlainText().startsWith("Prima della tabella"));
    // The final line break means that the view ends with an empty block after the last line of
    // text.
    EXPECT_TRUE(view.toPlainText().endsWith("Dopo la tabella\n"));
}

// A table goes with its title (the non-empty paragraph in front of it) and the empty line
// below it; a table with text right after it and nothing in front leaves both neighbours; a
// line outside a table removes nothing.
TEST_F(Ter, ARemovedTableTakesItsTitleAndTheEmptyLineBelow) {
    const std::string row = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell\\pard\\intbl B\\cell\\row";
    ter::TerDocument doc;
    ASSERT_TRUE(doc.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Testo\\par\\pard Titolo\\par" + row +
                            row + "\\pard\\par\\pard Nota\\par" + row + "\\pard Dopo\\par\\pard Fine\\par}"));
    EXPECT_FALSE(doc.removeTable(0));
    int line = -1;
    for (int l = 0; l < doc.lineCount() && line < 0; ++l)
        if (doc.isLineInTable(l)) line = l;
    ASSERT_GE(line, 0);
    // Any line of the table will do to name it; both rows go, not just the one the line is in.
    ASSERT_TRUE(doc.removeTable(line + 3));  // a line of the table's second row
    // Only the nearest paragraph in front, "Titolo", goes with the table, and "Testo" above it
    // stays. The empty line below goes as well, which leaves "Nota" directly after "Testo" and the
    // cursor on it.
    EXPECT_EQ(doc.plainText(), "Testo\nNota\nA\nB\nDopo\nFine\n");
    EXPECT_EQ(doc.lineText(doc.cursorLine()), "Nota");
    ASSERT_TRUE(doc.find("A"));
    // "Nota" in front is not empty: it is the title of the second table.
    ASSERT_TRUE(doc.removeTable(doc.cursorLine()));
    EXPECT_EQ(doc.plainText(), "Testo\nDopo\nFine\n");

    // A table that is the whole document leaves an empty paragraph.
    ASSERT_TRUE(doc.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + row + "}"));
    ASSERT_TRUE(doc.removeTable(0));
    EXPECT_EQ(doc.lineCount(), 1);
    EXPECT_FALSE(doc.isLineInTable(0));
}

// The page of the document's properties; what they leave out is A4 with 2 cm margins.
TEST_F(Ter, ThePageIsThatOfTheDocumentsPropertiesOrA4) {
    ter::TerDocument doc;
    ASSERT_TRUE(doc.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1800"
                            "\\marglsxn99\\landscape\\pard x\\par}"));
    // Kept as a copy, because the same document is loaded again below and the result compared with
    // it.
    const ter::PageSetup page = doc.pageSetup();
    EXPECT_EQ(page.paperWidth, 12240);
    EXPECT_EQ(page.paperHeight, 15840);
    // \marglsxn99 begins with the same letters as \margl but is a different control word, so the
    // margin must stay 1800.
    EXPECT_EQ(page.marginLeft, 1800);
    // \margr is missing, so the default applies: 1134 twips, at 1440 to the inch, is 2 cm.
    EXPECT_EQ(page.marginRight, 1134);
    EXPECT_TRUE(page.landscape);
    // kept through a save
    ASSERT_TRUE(doc.loadRtf(doc.toRtf()));
    EXPECT_EQ(doc.pageSetup(), page);
    ASSERT_TRUE(doc.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard x\\par}"));
    // Loading a document without page properties brings back the defaults; nothing of the
    // landscape page loaded before may remain.
    EXPECT_EQ(doc.pageSetup(), ter::PageSetup());
    // In twips, 11906 by 16838 is 210 by 297 mm.
    EXPECT_EQ(ter::PageSetup().paperWidth, 11906);
    EXPECT_EQ(ter::PageSetup().paperHeight, 16838);
}
