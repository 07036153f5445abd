// The DXF writer line by line: a golden file, the entity groups of each drawing call, the life
// of a drawing (head, tail, files written or not), numbers under a foreign locale, the text
// encoding and the failure query.

#include "framework/wirecanvas/iDxfWireCanvas.h"

#include <gtest/gtest.h>

#include <osg/Matrixd>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>
#include <numbers>

namespace {

using std::numbers::pi;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The file is a run of pairs, a group code on one line and its value on the next, so these 22
// lines are 11 pairs. The indexes used in the tests below rely on that rhythm: codes sit at even
// positions and values at odd ones.
const Lines head = {"0",  "SECTION", "2",  "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$INSBASE", "10",
                    "0",  "20",      "0",  "30",     "0", "0",        "ENDSEC", "0", "SECTION", "2", "ENTITIES"};
// No empty string follows "EOF", because the file must not end with a line break; splitLines would
// turn such a break into one more, empty line and the tail comparison would fail.
const Lines tail = {"0", "ENDSEC", "0", "EOF"};

// The names are fixed, so files of an earlier run may still be there: a test that depends on a
// file or folder being absent must remove it first.
std::string tempPath(const std::string& name) { return testing::TempDir() + "ruvane_" + name; }

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so callers that compare two files must also check that the result is not
// empty.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at each LF and keeps empty lines: n breaks give n + 1 lines, so "a\nb" gives 2, "a\nb\n"
// gives 3 with an empty last one, and an empty string gives one empty line.
Lines splitLines(const std::string& bytes) {
    Lines out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find('\n', start);
        out.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The lines of the ENTITIES section; fails the test when the head or the tail is not exact.
Lines entityLines(const std::string& path) {
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "line ends are LF";
    const Lines all = splitLines(bytes);
    // The comparisons below step head.size() lines from the front and tail.size() from the back,
    // so a shorter file would be read out of range. ASSERT macros need a void function; hence the
    // recorded failure and the empty result.
    if (all.size() < head.size() + tail.size()) {
        ADD_FAILURE() << path << " has " << all.size() << " lines";
        return {};
    }
    EXPECT_TRUE(std::equal(head.begin(), head.end(), all.begin())) << path << ": head";
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.end() - tail.size())) << path << ": tail";
    // Reached even when the head or tail differs, so that the caller's comparison of the entities
    // is reported as well.
    return Lines(all.begin() + head.size(), all.end() - tail.size());
}

// Runs `draw` between begin() and end() on a new canvas and returns the entity lines it left.
// Callers may reuse a name, since each drawing replaces the file.
Lines drawn(const std::string& name, const std::function<void(iDxfWireCanvas&)>& draw) {
    const std::string path = tempPath(name);
    {
        iDxfWireCanvas canvas(path);
        canvas.begin();
        draw(canvas);
        canvas.end();
        // Asked only after end(): good() is false while a drawing is open.
        EXPECT_TRUE(canvas.good()) << name;
    }
    // The canvas is destroyed by now, so anything its destructor added after end() would show up
    // in these lines.
    return entityLines(path);
}

// --- Golden file -----------------------------------------------------------------------------

TEST(iDxfWireCanvas, LineOnLayer3MatchesTheGoldenFile) {
    // The golden file is found through the environment, so whoever runs the tests must set this
    // variable to the source root; without it the test fails and is not skipped.
    const char* source = std::getenv("VESK_SOURCE_DIR");
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    const std::string golden = std::string(source) + "/framework/wirecanvas/tests/line_layer3_colour1.dxf";
    const std::string path = tempPath("golden_line.dxf");
    {
        iDxfWireCanvas canvas(path);
        canvas.begin();
        canvas.setLayer(3);
        canvas.setColor(1);
        canvas.line(0, 0, 0, 100, 50, 0);
        canvas.end();
        EXPECT_TRUE(canvas.good());
    }
    const std::string want = readBytes(golden);
    // A golden file that cannot be read comes back empty and stops the test here, before it is
    // compared with anything.
    ASSERT_FALSE(want.empty()) << golden;
    const std::string got = readBytes(path);
    const Lines wantLines = splitLines(want), gotLines = splitLines(got);
    // Equal counts are required before the loop, which indexes both vectors with the same i. The
    // loop is there to name the line that differs, which the comparison of the whole bytes does
    // not do.
    ASSERT_EQ(gotLines.size(), wantLines.size());
    for (std::size_t i = 0; i < wantLines.size(); ++i)
        EXPECT_EQ(gotLines[i], wantLines[i]) << "line " << i + 1;
    EXPECT_EQ(got, want);
    // With a line break after EOF the last four characters would be "EOF\n".
    EXPECT_EQ(got.substr(got.size() - 4), "\nEOF") << "no line end after EOF";
}

// --- Entities --------------------------------------------------------------------------------

TEST(iDxfWireCanvas, EntityGroups) {
    // `draw` gets a canvas that has already begun, with layer 0, colour 256 and the identity
    // matrix; `entities` is everything expected between head and tail, so an empty list means that
    // the call wrote nothing.
    struct Case {
        const char* what;
        std::function<void(iDxfWireCanvas&)> draw;
        Lines entities;
    };
    // The polyline cases capture these by reference, so they must live until the loop below has
    // run.
    const std::vector<double> three = {0, 1, 2}, two = {0, 1};
    const std::vector<Case> cases = {
        {"numbers: 6 significant digits, exponent below 1e-4 and from 1e6",
         [](iDxfWireCanvas& c) { c.line(1234567, 0.5, 1e-5, 0, -2.25, 100); },
         {"0", "LINE", "8", "0", "62", "256", "39", "0", "10", "1.23457e+06", "20", "0.5", "30", "1e-05", "11", "0",
          "21", "-2.25", "31", "100"}},
        {"a translated circle keeps its radius; colour 256 as it is",
         [](iDxfWireCanvas& c) {
             // The centre goes through the matrix, (1, 2, 3) + (10, 20, 30) = (11, 22, 33), while
             // the radius under code 40 stays 5.
             c.setMatrix(osg::Matrixd::translate(10, 20, 30));
             c.circle(1, 2, 3, 5);
         },
         {"0", "CIRCLE", "8", "0", "62", "256", "100", "AcDbCircle", "39", "0", "10", "11", "20", "22", "30", "33",
          "40", "5"}},
        {"a scaled circle keeps its radius too",
         [](iDxfWireCanvas& c) {
             c.setMatrix(osg::Matrixd::scale(2, 2, 2));
             c.circle(1, 0, 0, 5);
         },
         {"0", "CIRCLE", "8", "0", "62", "256", "100", "AcDbCircle", "39", "0", "10", "2", "20", "0", "30", "0", "40",
          "5"}},
        {"polyline of three points, translated",
         [&](iDxfWireCanvas& c) {
             // Layer 2 must appear on the POLYLINE and on each VERTEX, colour 5 on the POLYLINE
             // alone. The translation moves the vertices, x 0, 1, 2 to 1, 2, 3, but not the point
             // 0, 0, 0 of the POLYLINE itself.
             c.setLayer(2);
             c.setColor(5);
             c.setMatrix(osg::Matrixd::translate(1, 0, 0));
             c.polyline(three, {0, 0, 3}, {0, 0, 0});
         },
         {"0", "POLYLINE", "8", "2", "62", "5", "39", "0", "100", "AcDb2dPolyline", "66", "1", "10", "0", "20",
          "0", "30", "0", "70", "0", "0", "VERTEX", "8", "2", "100", "AcDb2dVertex", "10", "1", "20", "0", "30", "0",
          "0", "VERTEX", "8", "2", "100", "AcDb2dVertex", "10", "2", "20", "0", "30", "0", "0", "VERTEX", "8", "2",
          "100", "AcDb2dVertex", "10", "3", "20", "3", "30", "0", "0", "SEQEND"}},
        {"polyline of lengths 3, 3, 2 writes nothing", [&](iDxfWireCanvas& c) { c.polyline(three, three, two); },
         {}},
        {"polyline of lengths 3, 2, 3 writes nothing", [&](iDxfWireCanvas& c) { c.polyline(three, two, three); },
         {}},
        {"empty polyline writes nothing", [](iDxfWireCanvas& c) { c.polyline({}, {}, {}); }, {}},
        {"text at a quarter turn, centred both ways, position translated, height not scaled",
         [](iDxfWireCanvas& c) {
             // Points are row vectors, so the left factor acts first: (1, 2, 0) is scaled to (2,
             // 4, 0), then moved to (2, 4, 1). In the opposite order z would be 2. The result is
             // expected twice, under 10, 20, 30 and under 11, 21, 31.
             c.setMatrix(osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(0, 0, 1));
             c.text(1, 2, 0, 2.5, pi / 2, iGeometricEntity::ALIGN_CENTER_CENTER, "abc");
         },
         {"0", "TEXT", "100", "AcDbEntity", "8", "0", "62", "256", "100", "AcDbText", "10", "2", "20", "4", "30",
          "1", "40", "2.5", "1", "abc", "50", "90", "11", "2", "21", "4", "31", "1", "72", "1", "73", "2"}},
        {"alignment 9 gives 0, 0",
         [](iDxfWireCanvas& c) { c.text(0, 0, 0, 1, 0, static_cast<iGeometricEntity::iAlignment>(9), "x"); },
         {"0", "TEXT", "100", "AcDbEntity", "8", "0", "62", "256", "100", "AcDbText", "10", "0", "20", "0", "30",
          "0", "40", "1", "1", "x", "50", "0", "11", "0", "21", "0", "31", "0", "72", "0", "73", "0"}},
        {"a text with line breaks stays on its line",
         [](iDxfWireCanvas& c) { c.text(0, 0, 0, 1, 0, iGeometricEntity::ALIGN_LEFT_TOP, "a\nb\r\nc"); },
         {"0", "TEXT", "100", "AcDbEntity", "8", "0", "62", "256", "100", "AcDbText", "10", "0", "20", "0", "30",
          "0", "40", "1", "1", "a b  c", "50", "0", "11", "0", "21", "0", "31", "0", "72", "0", "73", "3"}},
        {"text between (0, 0, 0) and (0, 10, 0) runs up the y axis",
         [](iDxfWireCanvas& c) {
             // The position is the midpoint (0, 5, 0), and the direction from the first point to
             // the second gives 90 degrees under code 50.
             c.text2p(0, 0, 0, 0, 10, 0, 0, 0, 1, 1, iGeometricEntity::ALIGN_CENTER_BOTTOM, "y");
         },
         {"0", "TEXT", "100", "AcDbEntity", "8", "0", "62", "256", "100", "AcDbText", "10", "0", "20", "5", "30",
          "0", "40", "1", "1", "y", "50", "90", "11", "0", "21", "5", "31", "0", "72", "1", "73", "1"}},
        {"text between (0, 0, 0) and (10, 0, 0)",
         [](iDxfWireCanvas& c) {
             c.text2p(0, 0, 0, 10, 0, 0, 0, 0, 1, 1, iGeometricEntity::ALIGN_CENTER_BOTTOM, "x");
         },
         {"0", "TEXT", "100", "AcDbEntity", "8", "0", "62", "256", "100", "AcDbText", "10", "5", "20", "0", "30",
          "0", "40", "1", "1", "x", "50", "0", "11", "5", "21", "0", "31", "0", "72", "1", "73", "1"}},
        {"text2p with the normal along the text draws nothing",
         [](iDxfWireCanvas& c) { c.text2p(0, 0, 0, 0, 0, 10, 0, 0, 1, 1, iGeometricEntity::ALIGN_LEFT_BOTTOM, "z"); },
         {}},
        {"layer and colour are those set before each call; colour 0 and negative layers as they are",
         [](iDxfWireCanvas& c) {
             // Neither value is clamped or replaced: -4, 0 and, further down, 300, which is past
             // the palette, reach the file as given.
             c.setLayer(-4);
             c.setColor(0);
             c.line(0, 0, 0, 1, 1, 1);
             c.setLayer(7);
             c.setColor(300);
             c.line(0, 0, 0, 1, 1, 1);
         },
         {"0", "LINE", "8", "-4", "62", "0", "39", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1", "31",
          "1", "0", "LINE", "8", "7", "62", "300", "39", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1",
          "31", "1"}},
    };
    // Numbers the files, so each case keeps its own output to look at after a failure.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines got = drawn("entities_" + std::to_string(n++) + ".dxf", c.draw);
        EXPECT_EQ(got, c.entities);
    }
}

// The row of the table is the alignment value a: code 72 is a mod 3 and code 73 is a div 3 + 1, so
// a = 5 gives 2 and 2, right and middle.
TEST(iDxfWireCanvas, AlignmentCodes) {
    // 72: 0 left, 1 centre, 2 right; 73: 1 bottom, 2 middle, 3 top.
    const int want[9][2] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}};
    // -1 and 9 lie just outside the known values on either side; both must give 0, 0.
    for (int a = -1; a <= 9; ++a) {
        const Lines got = drawn("align.dxf", [a](iDxfWireCanvas& c) {
            c.text(0, 0, 0, 1, 0, static_cast<iGeometricEntity::iAlignment>(a), "t");
        });
        // A TEXT entity is 16 pairs, hence 32 lines, with codes 72 and 73 as the last two pairs.
        // The check must stop the test, because the fixed positions below would otherwise be read
        // out of range.
        ASSERT_EQ(got.size(), 32u);
        const bool known = a >= 0 && a <= 8;
        EXPECT_EQ(got[28], "72");
        // `want` has rows 0 to 8 only, so it is indexed just when `known` holds.
        EXPECT_EQ(got[29], std::to_string(known ? want[a][0] : 0)) << a;
        EXPECT_EQ(got[30], "73");
        EXPECT_EQ(got[31], std::to_string(known ? want[a][1] : 0)) << a;
    }
}

TEST(iDxfWireCanvas, TextEncoding) {
    // Windows-1252 where the character has a byte there, "\U+XXXX" (UTF-16 units) otherwise.
    struct Case {
        const char* what;
        // `in` is UTF-8; `out` holds the raw bytes expected in the file, which are not UTF-8 for
        // characters such as 0xD8.
        std::string in, out;
    };
    // The surrogate pair by numbers: U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D,
    // give D83D and its lower ten, 0x200, give DE00. Each byte of a malformed sequence gives its
    // own U+FFFD. The literal "a\xFF" "b" is split because a hex escape would otherwise take the b
    // as another digit.
    const Case cases[] = {
        {"ASCII", "Staffe 8/20", "Staffe 8/20"},
        {"diameter sign", "\xC3\x98 20", "\xD8 20"},
        {"degree sign", "90\xC2\xB0", "90\xB0"},
        {"accented letters", "pi\xC3\xB9 l\xC3\xA0", "pi\xF9 l\xE0"},
        {"euro sign has byte 0x80", "\xE2\x82\xAC", "\x80"},
        {"en dash has byte 0x96", "\xE2\x80\x93", "\x96"},
        {"Greek omega is outside", "\xCE\xA9", "\\U+03A9"},
        {"less-or-equal is outside", "\xE2\x89\xA4 5", "\\U+2264 5"},
        {"C1 control U+0081 (no byte in the code page)", "\xC2\x81", "\\U+0081"},
        {"outside the basic plane: a surrogate pair", "\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},
        {"a byte that is not UTF-8", "a\xFF" "b", "a\\U+FFFDb"},
        {"a cut-off sequence", "a\xE2\x82", "a\\U+FFFD\\U+FFFD"},
        {"an overlong form of '/'", "\xC0\xAF", "\\U+FFFD\\U+FFFD"},
    };
    for (const Case& c : cases) {
        const Lines got = drawn("encoding.dxf", [&](iDxfWireCanvas& canvas) {
            canvas.text(0, 0, 0, 1, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, c.in);
        });
        // Also shows that no encoded text adds or removes a line; the text value is then at
        // position 19, after its code 1.
        ASSERT_EQ(got.size(), 32u) << c.what;
        EXPECT_EQ(got[18], "1");
        EXPECT_EQ(got[19], c.out) << c.what;
    }
}

// --- Life of a drawing -----------------------------------------------------------------------

TEST(iDxfWireCanvas, HeadAndTailOnceAndFilesWrittenOnlyWhenBegun) {
    struct Case {
        const char* what;
        // Each `run` creates the canvas itself, so that the destructor has finished before the
        // file is examined.
        std::function<void(const std::string&)> run;
        bool file;
        int lines; // LINE entities in the file
    };
    const auto line = [](iDxfWireCanvas& c) { c.line(0, 0, 0, 1, 0, 0); };
    const std::vector<Case> cases = {
        {"destroyed after begin without end: the tail is written",
         [&](const std::string& p) {
             // There is no end() here: the canvas goes out of scope after the drawing call, and
             // its destructor has to complete the file.
             iDxfWireCanvas c(p);
             c.begin();
             line(c);
         },
         true, 1},
        {"end twice writes the tail once",
         [&](const std::string& p) {
             iDxfWireCanvas c(p);
             c.begin();
             line(c);
             c.end();
             c.end();
         },
         true, 1},
        {"begin twice writes the head once",
         [&](const std::string& p) {
             iDxfWireCanvas c(p);
             c.begin();
             c.begin();
             line(c);
             c.end();
         },
         true, 1},
        {"never begun: no file, even when drawn into and destroyed",
         [&](const std::string& p) {
             // There is no begin(), so neither the drawing call, nor end(), nor the destructor may
             // create the file.
             iDxfWireCanvas c(p);
             line(c);
             c.end();
         },
         false, 0},
        {"a second drawing writes a new file over the first",
         [&](const std::string& p) {
             // The first drawing has two lines and the second one, so a count of 1 proves that the
             // file was replaced; appending would give 3.
             iDxfWireCanvas c(p);
             c.begin();
             line(c);
             line(c);
             c.end();
             c.begin();
             line(c);
             c.end();
         },
         true, 1},
        {"calls after end write nothing",
         [&](const std::string& p) {
             iDxfWireCanvas c(p);
             c.begin();
             c.end();
             line(c);
         },
         true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tempPath("life_" + std::to_string(n++) + ".dxf");
        // A file left by an earlier run would make the case that expects no file fail. Removing a
        // file that does not exist is not an error.
        fs::remove(path);
        c.run(path);
        ASSERT_EQ(fs::exists(path), c.file);
        if (!c.file)
            continue;
        const std::string bytes = readBytes(path);
        const Lines entities = entityLines(path);
        EXPECT_EQ(static_cast<int>(std::count(entities.begin(), entities.end(), "LINE")), c.lines);
        // One head and one tail: two SECTION names and one EOF in the whole file.
        const Lines all = splitLines(bytes);
        // std::count compares whole lines, so "ENDSEC" is not counted.
        EXPECT_EQ(std::count(all.begin(), all.end(), "SECTION"), 2);
        EXPECT_EQ(std::count(all.begin(), all.end(), "EOF"), 1);
    }
}

// --- Numbers under a foreign locale ----------------------------------------------------------

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One character of value 3, not the digit '3': groups of three digits, repeated to the left,
    // so 1234567 would print as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(iDxfWireCanvas, SameBytesUnderACommaDecimalLocale) {
    // The values are chosen so that a stream using the global locale would betray itself: layer
    // 1234 would become 1.234 and 0.5 would become 0,5. The comma inside the text "3,5 m" is
    // content and must stay.
    const auto draw = [](const std::string& path) {
        iDxfWireCanvas c(path);
        c.begin();
        c.setLayer(1234);
        c.setColor(200);
        c.line(1234567, 0.5, -2.25, 1e-5, 1000, 99999);
        c.circle(1.5, 2.5, 0, 12345.5);
        c.polyline({0.25, 1000.5}, {0, 2}, {3, 4});
        c.text(0.125, 0, 0, 2.5, 0.3, iGeometricEntity::ALIGN_RIGHT_TOP, "3,5 m");
        c.end();
        EXPECT_TRUE(c.good());
    };
    const std::string classic = tempPath("locale_classic.dxf"), comma = tempPath("locale_comma.dxf");
    draw(classic);
    // The locale owns the facet and deletes it, so the plain new is not a leak. It is built on the
    // classic locale, so only number punctuation differs.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    {
        // A stream takes the global locale when it is constructed, so this one has to be created
        // after the change. Without the probe, a locale that had no effect would let the
        // comparison pass for nothing.
        std::ostringstream probe;
        probe << 1234.5;
        EXPECT_EQ(probe.str(), "1.234,5") << "the global locale should format with a comma";
    }
    draw(comma);
    // The global locale belongs to the whole process, so it is put back before other tests run.
    // The checks above are EXPECT, which do not return, so a failure there still gets here.
    std::locale::global(previous);
    const std::string a = readBytes(classic), b = readBytes(comma);
    // Two unreadable files would both be empty and so compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\n1.23457e+06\n"), std::string::npos);
    // The layer stands alone on its line, without a thousands separator.
    EXPECT_NE(a.find("\n1234\n"), std::string::npos);
}

// --- Failures --------------------------------------------------------------------------------

TEST(iDxfWireCanvas, FailureQuery) {
    const std::string folder = tempPath("missing_folder");
    // This test creates the folder further down, so a previous run may have left it behind.
    fs::remove_all(folder);
    const std::string path = folder + "/drawing.dxf";
    iDxfWireCanvas canvas(path);
    EXPECT_FALSE(canvas.good()) << "nothing written yet";

    // The file cannot be opened, yet each call that follows must return normally; the failure is
    // reported only through good().
    canvas.begin();
    canvas.setLayer(2);
    canvas.line(0, 0, 0, 1, 1, 0);
    canvas.circle(0, 0, 0, 1);
    canvas.polyline({0, 1}, {0, 1}, {0, 0});
    canvas.text(0, 0, 0, 1, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "a");
    canvas.end();
    EXPECT_FALSE(canvas.good()) << "the folder does not exist";
    EXPECT_FALSE(fs::exists(path));

    // The same canvas tries the path again.
    ASSERT_TRUE(fs::create_directories(folder));
    // The failed drawing must not block the next one: begin() tries the path again, now that the
    // folder exists.
    canvas.begin();
    EXPECT_FALSE(canvas.good()) << "a drawing is open";
    canvas.line(0, 0, 0, 1, 1, 0);
    canvas.end();
    EXPECT_TRUE(canvas.good());
    const Lines entities = entityLines(path);
    // One LINE and no CIRCLE: the entities of the failed drawing are not carried over into this
    // one.
    EXPECT_EQ(std::count(entities.begin(), entities.end(), "LINE"), 1);
    EXPECT_EQ(std::count(entities.begin(), entities.end(), "CIRCLE"), 0);

    // Drawing into the closed canvas does not change the answer about the finished drawing.
    canvas.line(0, 0, 0, 1, 1, 0);
    EXPECT_TRUE(canvas.good());
}

TEST(iDxfWireCanvas, FullDiskIsAFailure) {
    // On Linux this device opens normally and refuses each write with "no space left", so the
    // failure comes from writing and not from opening as in the test above.
    ASSERT_TRUE(fs::exists("/dev/full")) << "the full-disk device is missing";
    iDxfWireCanvas canvas("/dev/full");
    canvas.begin();
    for (int i = 0; i < 100; ++i)
        canvas.line(i, 0, 0, i, 1, 0);
    canvas.end();
    // Output may wait in a buffer, so the error can appear as late as the final flush; that is why
    // good() is asked after end().
    EXPECT_FALSE(canvas.good());
}

TEST(iDxfWireCanvas, NonFiniteNumbersKeepTheFileReadableButFailTheDrawing) {
    const std::string path = tempPath("non_finite.dxf");
    osg::Matrixd flat;
    flat.makeIdentity();
    flat(3, 3) = 0.0; // every point is divided by 0
    {
        iDxfWireCanvas canvas(path);
        canvas.begin();
        canvas.setMatrix(flat);
        // Both kinds of non-finite number occur: x of the first point is 1 / 0, infinity, and the
        // other coordinates are 0 / 0, NaN.
        canvas.line(1, 0, 0, 0, 0, 0);
        canvas.end();
        // The zeros that stand in for these numbers keep the file well formed but are not the true
        // geometry, so the drawing has to count as failed.
        EXPECT_FALSE(canvas.good());
    }
    const Lines entities = entityLines(path);
    const Lines want = {"0",  "LINE", "8",  "0", "62", "256", "39", "0", "10", "0",
                        "20", "0",    "30", "0", "11", "0",   "21", "0", "31", "0"};
    EXPECT_EQ(entities, want);
}

} // namespace
