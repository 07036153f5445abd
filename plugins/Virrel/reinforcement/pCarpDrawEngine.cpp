/*
 * Holds the state of a drawing pass, a pen table and a running box, and breaks larger items down
 * into the primitives that a derived engine supplies. Composites call those primitives through
 * virtual dispatch and leave `box` alone; here only extendBox enlarges it. Dimensions and chains
 * collect the rectangles that their parts report, while crosses and rectangles pass null to the
 * primitives and report bounds computed from their own points. An item whose required point is
 * missing draws nothing.
 */
#include "plugins/Virrel/reinforcement/pCarpDrawEngine.h"

#include "plugins/Virrel/reinforcement/NumberFormat.h"

#include <cmath>

namespace {

// Plain literals let the table be constexpr; defaultPens turns each row into a Pen, which owns its
// layer name.
struct DefaultPen {
    int id;
    const char* layer;
    int colour;
};

constexpr DefaultPen defaultPenTable[] = {
    {1, "geometria", 0},
    {2, "quote", 0},
    {3, "ferriparatia", 5},
    {4, "staffeparatia", 1},
    {5, "distintastaffe", 0},
    {6, "staffesez", 1},
    {7, "ferrisez", 5},
    {8, "testiferiparatiaP", 1},
    {9, "testiferiparatiaS", 0},
    {10, "quotesezione", 0},
    {11, "solver_txt_materiali", 0},
};

} // namespace

namespace virrel {

int characterCount(const char* text) {
    if (!text)
        return 0;
    int count = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so the two bytes of "Ø"
    // count as one.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        if ((*c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace virrel

const PenMap& pCarpDrawEngine::defaultPens() {
    // Built on the first call and shared by all engines afterwards.
    static const PenMap table = [] {
        PenMap map;
        for (const DefaultPen& pen : defaultPenTable)
            map[pen.id] = Pen{pen.colour, pen.layer};
        return map;
    }();
    return table;
}

pCarpDrawEngine::pCarpDrawEngine() {
    // Overrides of a derived class are not reachable during construction, and the qualified name
    // makes that plain. The table is still empty here, so it receives every default pen.
    pCarpDrawEngine::setPens(nullptr);
    box.reset();
}

pCarpDrawEngine::~pCarpDrawEngine() = default;

void pCarpDrawEngine::report(Box2d* out, const Box2d& reported) {
    if (out)
        *out = reported;
}

void pCarpDrawEngine::extendBox(int n, const double* xs, const double* ys) {
    if (n <= 0 || !xs || !ys)
        return;
    for (int i = 0; i < n; ++i)
        box.extend(Point2d(xs[i], ys[i]));
}

void pCarpDrawEngine::extendBox(int n, const Point2d* points) {
    if (!points)
        return;
    for (int i = 0; i < n; ++i)
        box.extend(points[i]);
}

Box2d* pCarpDrawEngine::getBox() {
    // This is the live member, not a copy: changes made through the pointer alter the engine's
    // extent.
    return &box;
}

void pCarpDrawEngine::reset() {
    // Unlike in the constructor, this call does reach an override of setPens.
    setPens(nullptr);
    box.reset();
}

void pCarpDrawEngine::setPens(const PenMap* table) {
    if (table && table != &pens)
        pens = *table;
    // try_emplace leaves an existing id untouched, so a caller's pen 3 survives while missing ids
    // are filled in.
    for (const auto& [id, pen] : defaultPens())
        pens.try_emplace(id, pen);
}

void pCarpDrawEngine::drawPolyline(Box2d* out, const std::vector<Point2d>& points, const char* layer,
                                   int colour, int closed) {
    drawPolyline(out, static_cast<int>(points.size()), points.data(), layer, colour, closed);
}

void pCarpDrawEngine::drawDimension(Box2d* out, const char* layer, int colour, const Point2d* p1,
                                    const Point2d* p2, double tickAngle, double tickLength, double textOffset,
                                    double textHeight, double scale, const char* format, const char* text) {
    Box2d reported;
    if (!p1 || !p2) {
        report(out, reported);
        return;
    }
    Box2d part;
    drawLine(&part, layer, colour, p1, p2, 0.0, 0.0);
    reported.unite(part);

    // Folded so that the text never reads upside down; a zero-length dimension lies at 0.
    double theta = virrel::angleOf(*p1, *p2, true);
    // A direction of 135 degrees becomes -45, while exactly 90 stays. Ticks and text both use the
    // folded angle, so they do not depend on which end comes first.
    while (theta > virrel::pi / 2.0)
        theta -= virrel::pi;

    const double phi = theta - tickAngle;
    const double h = tickLength / 2.0;
    // This is the direction phi turned a quarter to the right. For a horizontal dimension with a
    // tickAngle of pi / 4 and a tickLength of 2, it is about (-0.71, -0.71), so each tick rises
    // from lower left to upper right through its end point.
    const Point2d half(std::sin(phi) * h, -std::cos(phi) * h);
    for (const Point2d* end : {p1, p2}) {
        const Point2d a = *end + half;
        const Point2d b = *end - half;
        drawLine(&part, layer, colour, &a, &b, 0.0, 0.0);
        reported.unite(part);
    }

    const Point2d anchor = (*p1 + *p2) / 2.0 + textOffset * Point2d(-std::sin(theta), std::cos(theta));
    // A length of 2.5 with scale 100 and "%.0f" reads "250". Only a null `text` asks for the
    // measured value.
    const std::string label =
        text ? std::string(text) : virrel::formatNumber(format, (*p2 - *p1).length() * scale);
    // The label is empty when the caller gave an empty text or when formatNumber refused the
    // format; the line and ticks are then drawn without a text.
    if (!label.empty()) {
        drawText(&part, layer, colour, &anchor, theta * 180.0 / virrel::pi, textHeight, 1, label.c_str());
        reported.unite(part);
    }
    report(out, reported);
}

std::string pCarpDrawEngine::diameterSymbol() {
    return "\u00d8";
}

void pCarpDrawEngine::drawCross(Box2d* out, const char* layer, int colour, const Point2d* centre,
                                double angle, double size) {
    if (!centre) {
        report(out, Box2d());
        return;
    }
    // `angle` is in degrees, whereas drawDimension takes its tickAngle in radians.
    const double radians = angle / 180.0 * virrel::pi;
    // Ends 0 and 1 form one arm, 2 and 3 the other. Each offset is turned before the centre is
    // added, so the cross rotates about its own middle.
    const Point2d ends[4] = {
        *centre + virrel::rotate(Point2d(-size / 2.0, 0.0), radians),
        *centre + virrel::rotate(Point2d(size / 2.0, 0.0), radians),
        *centre + virrel::rotate(Point2d(0.0, -size / 2.0), radians),
        *centre + virrel::rotate(Point2d(0.0, size / 2.0), radians),
    };
    drawLine(nullptr, layer, colour, &ends[0], &ends[1], 0.0, 0.0);
    drawLine(nullptr, layer, colour, &ends[2], &ends[3], 0.0, 0.0);
    report(out, virrel::boundsOf(ends, 4));
}

void pCarpDrawEngine::drawRectangle(Box2d* out, const Point2d* origin, double width, double height,
                                    const char* layer, int colour) {
    if (!origin) {
        report(out, Box2d());
        return;
    }
    // The corners must follow the outline, or the sides would cross; the closed flag adds the
    // fourth side.
    const Point2d corners[4] = {
        *origin,
        *origin + Point2d(width, 0.0),
        *origin + Point2d(width, height),
        *origin + Point2d(0.0, height),
    };
    drawPolyline(nullptr, 4, corners, layer, colour, 1);
    report(out, virrel::boundsOf(corners, 4));
}

void pCarpDrawEngine::drawAxes(double x, double y, int colourX, int colourY, double lengthX, double lengthY) {
    // Each axis runs a quarter of its length behind the origin: with x = 10 and lengthX = 8 the
    // line goes from 8 to 18.
    const Point2d x1(x - 0.25 * lengthX, y), x2(x + lengthX, y);
    const Point2d y1(x, y - 0.25 * lengthY), y2(x, y + lengthY);
    drawLine(nullptr, "0", colourX, &x1, &x2, 0.0, 0.0);
    drawLine(nullptr, "0", colourY, &y1, &y2, 0.0, 0.0);
}

void pCarpDrawEngine::drawDimensionChain(Box2d* out, const char* layer, int colour,
                                         const std::vector<Point2d>& points, double tickAngle,
                                         double tickLength, double textOffset, double textHeight,
                                         double scale, const char* format,
                                         const std::vector<std::string>* texts) {
    Box2d reported;
    // Adding to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping round.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // A list shorter than the chain is allowed, and the remaining dimensions show their
        // measured length. An empty entry is not null, so it suppresses the text of its dimension.
        const char* text = texts && i < texts->size() ? (*texts)[i].c_str() : nullptr;
        Box2d part;
        // Neighbouring dimensions share a point, so the tick there is drawn by both.
        drawDimension(&part, layer, colour, &points[i], &points[i + 1], tickAngle, tickLength, textOffset,
                      textHeight, scale, format, text);
        reported.unite(part);
    }
    report(out, reported);
}

void pCarpDrawEngine::drawTextFrame(const char* layer, int colour, double height, double angle,
                                    const Point2d* position, const char* text, int alignment) {
    if (!position || !text)
        return;
    const double t = angle / 180.0 * virrel::pi;
    const Point2d along(std::cos(t), std::sin(t));
    // The estimate allows one text height per character: "Ø12" at height 2 is 6 wide, although it
    // takes four bytes.
    const double w = virrel::characterCount(text) * height;
    Point2d start = *position;
    Point2d end = *position + w * along;
    // For a width of 6 the frame runs along the text from 0 to 6 by default, from -3 to 3 when
    // centred and from -6 to 0 when right-aligned, measured from `position`.
    if (alignment == 1) {
        start = *position - (w / 2.0) * along;
        end = *position + (w / 2.0) * along;
    } else if (alignment == 2) {
        start = *position - w * along;
        end = *position;
    }
    // `along` turned a quarter to the left, so the frame tilts with the text.
    const Point2d up = height * Point2d(-along.y, along.x);
    const Point2d corners[4] = {start, end, end + up, start + up};
    drawPolyline(nullptr, 4, corners, layer, colour, 1);
}
