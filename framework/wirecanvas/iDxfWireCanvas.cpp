#include "framework/wirecanvas/iDxfWireCanvas.h"

#include <cmath>
#include <cstdint>
#include <locale>
#include <numbers>

namespace {

using std::numbers::pi;

// Windows-1252 bytes 0x80..0x9F and the characters they stand for (0 where the byte is unused).
constexpr char32_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next character of a UTF-8 text; a byte that does not start a well-formed sequence
// (overlong, surrogate, past U+10FFFF, cut short) gives U+FFFD and is stepped over alone.
char32_t nextCharacter(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, least = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return c;
}

void appendUnicodeEscape(std::string& out, char32_t c) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(c >> shift) & 0xF];
}

// A UTF-8 text as a TEXT value: Windows-1252 (the code page of a release-12 file that declares
// none), other characters as "\U+XXXX" (UTF-16 units, upper-case hex), CR and LF as blanks so
// the value stays on its line.
std::string dxfText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCharacter(utf8, i);
        if (c == U'\r' || c == U'\n') {
            out += ' ';
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
        } else {
            char byte = 0;
            for (int k = 0; k < 32; ++k) {
                if (cp1252High[k] == c) {
                    byte = static_cast<char>(0x80 + k);
                    break;
                }
            }
            if (byte != 0) {
                out += byte;
            } else if (c > 0xFFFF) {
                const char32_t v = c - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (v >> 10));
                appendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
            } else {
                appendUnicodeEscape(out, c);
            }
        }
    }
    return out;
}

} // namespace

iDxfWireCanvas::iDxfWireCanvas(const std::string& path) : _path(path) {
    // Numbers in the classic format whatever the global locale.
    _out.imbue(std::locale::classic());
}

iDxfWireCanvas::~iDxfWireCanvas() { end(); }

void iDxfWireCanvas::pair(int groupCode, const char* text) { _out << groupCode << '\n' << text << '\n'; }

void iDxfWireCanvas::pair(int groupCode, const std::string& text) { pair(groupCode, text.c_str()); }

void iDxfWireCanvas::pair(int groupCode, int number) { _out << groupCode << '\n' << number << '\n'; }

void iDxfWireCanvas::pair(int groupCode, double number) {
    if (!std::isfinite(number)) {
        // A reader cannot take "nan" or "inf": 0 keeps the file readable, and the drawing
        // counts as not written.
        _nonFinite = true;
        number = 0.0;
    }
    if (number == 0.0)
        number = 0.0; // "0", never "-0"
    _out << groupCode << '\n' << number << '\n';
}

void iDxfWireCanvas::point(int firstCode, const osg::Vec3f& p) {
    pair(firstCode, static_cast<double>(p.x()));
    pair(firstCode + 10, static_cast<double>(p.y()));
    pair(firstCode + 20, static_cast<double>(p.z()));
}

void iDxfWireCanvas::begin() {
    if (!_closed)
        return;
    _good = false;
    _nonFinite = false;
    // Truncates an existing file. A failed open leaves the stream failed, so the writes of this
    // drawing are dropped; a successful one clears the state a closed stream had.
    _out.open(_path, std::ios::out | std::ios::trunc);
    _closed = false;
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(9, "$INSBASE");
    pair(10, "0");
    pair(20, "0");
    pair(30, "0");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
}

void iDxfWireCanvas::end() {
    if (_closed)
        return;
    pair(0, "ENDSEC");
    _out << 0 << '\n' << "EOF"; // no line end after the last line
    _out.close();                // flushes; a failure sets the failed state
    _good = !_out.fail() && !_nonFinite;
    _closed = true;
}

void iDxfWireCanvas::line(double x1, double y1, double z1, double x2, double y2, double z2) {
    _entityLayer = getLayer();
    _entityColor = getColor();
    const osg::Vec3f p1 = transformPoint(x1, y1, z1);
    const osg::Vec3f p2 = transformPoint(x2, y2, z2);
    pair(0, "LINE");
    pair(8, _entityLayer);
    pair(62, _entityColor);
    pair(39, _thickness);
    point(10, p1);
    point(11, p2);
}

void iDxfWireCanvas::circle(double x, double y, double z, double r) {
    _entityLayer = getLayer();
    _entityColor = getColor();
    const osg::Vec3f c = transformPoint(x, y, z);
    pair(0, "CIRCLE");
    pair(8, _entityLayer);
    pair(62, _entityColor);
    pair(100, "AcDbCircle");
    pair(39, _thickness);
    point(10, c);
    pair(40, r);
}

void iDxfWireCanvas::polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                              const std::vector<double>& zs) {
    _entityLayer = getLayer();
    _entityColor = getColor();
    if (xs.empty() || xs.size() != ys.size() || xs.size() != zs.size())
        return;
    pair(0, "POLYLINE");
    pair(8, _entityLayer);
    pair(62, _entityColor);
    pair(39, _thickness);
    pair(100, "AcDb2dPolyline");
    pair(66, 1);
    pair(10, "0");
    pair(20, "0");
    pair(30, "0");
    pair(70, 0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const osg::Vec3f p = transformPoint(xs[i], ys[i], zs[i]);
        pair(0, "VERTEX");
        pair(8, _entityLayer);
        pair(100, "AcDb2dVertex");
        point(10, p);
    }
    pair(0, "SEQEND");
}

void iDxfWireCanvas::text(double x, double y, double z, double height, double angle,
                          iGeometricEntity::iAlignment alignment, const std::string& text) {
    _entityLayer = getLayer();
    _entityColor = getColor();
    const osg::Vec3f p = transformPoint(x, y, z);
    const iTextPlacement placement = textPlacement(alignment);
    pair(0, "TEXT");
    pair(100, "AcDbEntity");
    pair(8, _entityLayer);
    pair(62, _entityColor);
    pair(100, "AcDbText");
    point(10, p);
    pair(40, height);
    pair(1, dxfText(text));
    pair(50, angle * 180.0 / pi);
    point(11, p); // the alignment point repeats the insertion point
    pair(72, placement.horizontal);
    pair(73, placement.vertical);
}
