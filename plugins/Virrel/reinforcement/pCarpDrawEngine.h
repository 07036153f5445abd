#pragma once
// The drawing engine of the reinforcement sheet. The sheet is drawn once, through this
// interface, and reaches the screen or a DXF file depending only on the engine (CanvasEngine
// over a wire canvas). The engine works in drawing units on 2-D points; every drawing operation
// but drawAxes and drawTextFrame writes the rectangle that it reports for the drawn item into
// its first argument (which may be null), and the engine keeps the running extent of everything
// drawn in `box`.
//
// Five primitives are left to the derived engine (drawLine, drawText, the array drawPolyline,
// drawIndexedPolyline, drawCircle); the composite items (dimensions and chains, crosses,
// rectangles, axes, text frames, bars with hooks and labels) are built on them here. A
// composite reports the union of the non-empty rectangles that its primitives reported.
//
// Layers are given by name and colours as palette (ACI) numbers; the pen table maps the pen ids
// of the sheet to both. Texts are UTF-8; the text-box estimates count characters.
//
// An engine serves one drawing pass.

#include "plugins/Virrel/reinforcement/Geometry2d.h"

#include <map>
#include <string>
#include <vector>

struct Pen {
    int colour = 0;    // palette index handed to the canvas (0 black on screen, 1 red, 5 blue)
    std::string layer; // layer name
};

using PenMap = std::map<int, Pen>;

class pCarpDrawEngine {
public:
    // The default pens, ids 1 to 11: 1 "geometria" 0, 2 "quote" 0, 3 "ferriparatia" 5,
    // 4 "staffeparatia" 1, 5 "distintastaffe" 0, 6 "staffesez" 1, 7 "ferrisez" 5,
    // 8 "testiferiparatiaP" 1, 9 "testiferiparatiaS" 0, 10 "quotesezione" 0,
    // 11 "solver_txt_materiali" 0.
    static const PenMap& defaultPens();

    // Empty box, the default pens.
    pCarpDrawEngine();
    pCarpDrawEngine(const pCarpDrawEngine&) = default;
    pCarpDrawEngine& operator=(const pCarpDrawEngine&) = default;

    // Engine state; the order of the virtual operations is part of the interface.

    // Extends `box` with the points (xs[i], ys[i]); nothing when n <= 0 or an array is missing.
    virtual void extendBox(int n, const double* xs, const double* ys);
    // Extends `box` with the n points.
    virtual void extendBox(int n, const Point2d* points);
    virtual Box2d* getBox();
    // setPens with no table, then empties `box`; pens already present keep their values.
    virtual void reset();
    // A given table (not the engine's own) replaces the pen table; then every default id that
    // is missing is added with its default layer and colour.
    virtual void setPens(const PenMap* pens);
    virtual ~pCarpDrawEngine();

    // Primitives. A layer that cannot be selected draws nothing and reports the empty box.

    // A solid line from p1 to p2, or a dashed one when |gap| + |dash| >= 1e-8 (dashes |dash|
    // long, |gap| apart, the first and last pieces taking up the rest). Reports
    // (p1.x, p1.y, p2.x, p2.y) unsorted; a dashed line reports it even when nothing is drawn.
    virtual void drawLine(Box2d* out, const char* layer, int colour, const Point2d* p1, const Point2d* p2,
                          double gap, double dash) = 0;
    // A text with its bottom line through `position`, at `angle` degrees; alignment 1 centred,
    // 2 right, any other left. Reports the estimated corners, width = characters x height x 1.01,
    // height x 1.01, rotated with the text.
    virtual void drawText(Box2d* out, const char* layer, int colour, const Point2d* position, double angle,
                          double height, int alignment, const char* text) = 0;
    // The array form with the vector's points.
    virtual void drawPolyline(Box2d* out, const std::vector<Point2d>& points, const char* layer, int colour,
                              int closed);
    // One polyline through the n points, the first repeated at the end when `closed`; reports
    // the bounding box of the points.
    virtual void drawPolyline(Box2d* out, int n, const Point2d* points, const char* layer, int colour,
                              int closed) = 0;
    // A polyline through points[indices[0]] ... points[indices[n - 1]], closed like
    // drawPolyline; nothing when n exceeds the number of points or an index is out of range.
    virtual void drawIndexedPolyline(Box2d* out, int n, const int* indices,
                                     const std::vector<Point2d>& points, const char* layer, int colour,
                                     int closed) = 0;
    // Reports the square (centre - radius, centre + radius).
    virtual void drawCircle(Box2d* out, const Point2d* centre, double radius, const char* layer,
                            int colour) = 0;

    // Composite items.

    // An aligned dimension from p1 to p2: the line, a tick at each end (at tickAngle radians
    // from the perpendicular, tickLength long) and the text centred on the middle, textOffset
    // to the left of the line as it reads, at an angle folded into (-90, 90] degrees. The text
    // is `text` when given, else `format` applied to |p2 - p1| x scale.
    virtual void drawDimension(Box2d* out, const char* layer, int colour, const Point2d* p1,
                               const Point2d* p2, double tickAngle, double tickLength, double textOffset,
                               double textHeight, double scale, const char* format, const char* text);
    // The diameter sign, "Ø" in UTF-8 (the DXF writer turns it into its code page's byte).
    virtual std::string diameterSymbol();
    // Two solid lines of length `size` through the centre, turned by `angle` degrees. Reports
    // their bounding box whether or not anything could be drawn.
    virtual void drawCross(Box2d* out, const char* layer, int colour, const Point2d* centre, double angle,
                           double size);
    // One reinforcement bar along `points` (at least two): the open bar line, the hooks at its
    // ends (to the left of the direction of travel; a negative length turns a hook to the
    // right), a length label on every segment kept off the bar line and outside a bent bar,
    // the main label "n Ø d L=<total><suffix>" ("n/2+n/2 Ø d" when split) on the longest segment
    // (the first of equal ones), and the splice marks at the interior points where the bar runs
    // straight on. A segment label that reads as 0 is not drawn.
    virtual void drawBar(Box2d* out, const std::vector<Point2d>& points, int diameter, int count,
                         const char* barLayer, int barColour, const char* mainLayer, int mainColour,
                         const char* segmentLayer, int segmentColour, double mainHeight, double segmentHeight,
                         double mainOffset, double segmentOffset, bool split, bool startHook,
                         double startHookLength, bool endHook, double endHookLength, double lengthScale,
                         const char* lengthFormat, bool spliceMarks, double spliceMarkSize,
                         const char* suffix);
    // A closed polyline through origin, origin + (width, 0), + (width, height), + (0, height).
    // Reports the four corners' bounding box whether or not anything could be drawn.
    virtual void drawRectangle(Box2d* out, const Point2d* origin, double width, double height,
                               const char* layer, int colour);
    // On layer "0": from (x - lengthX / 4, y) to (x + lengthX, y) in colourX and from
    // (x, y - lengthY / 4) to (x, y + lengthY) in colourY.
    virtual void drawAxes(double x, double y, int colourX, int colourY, double lengthX, double lengthY);
    // drawDimension for every pair of consecutive points, with texts[i] (when there is one) as
    // the text of dimension i. Fewer than two points report the empty box.
    virtual void drawDimensionChain(Box2d* out, const char* layer, int colour,
                                    const std::vector<Point2d>& points, double tickAngle, double tickLength,
                                    double textOffset, double textHeight, double scale, const char* format,
                                    const std::vector<std::string>* texts);
    // A closed rectangle around one line of text: width characters x height (no margin), from
    // the text's bottom line up by `height`, placed by the alignment like drawText.
    virtual void drawTextFrame(const char* layer, int colour, double height, double angle,
                               const Point2d* position, const char* text, int alignment);

    // The extent of everything drawn since the last reset.
    Box2d box;
    // The pen table, read by the drawing code by pen id.
    PenMap pens;

protected:
    // Sets `*out` when out is given.
    static void report(Box2d* out, const Box2d& box);
};

namespace virrel {

// The number of characters of a UTF-8 text (bytes that do not continue a character).
int characterCount(const char* text);

} // namespace virrel
