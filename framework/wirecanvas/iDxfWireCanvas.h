#pragma once
// The wire canvas that writes an ASCII DXF file of release 12 ("AC1009"): a HEADER section
// with $ACADVER and $INSBASE and an ENTITIES section of LINE, CIRCLE, POLYLINE (VERTEX,
// SEQEND) and TEXT entities. There are no TABLES or BLOCKS: layers are named by their number.
//
// Use: construct on a path, begin(), draw through the base interface, end(), destroy (the
// destructor finishes an open drawing). Nothing is reported by the drawing calls; good() tells
// afterwards whether the last begin() ... end() wrote the whole file.
//
// The byte format (line ends, numbers, text encoding) is in framework/wirecanvas/design.md, "Wire canvases".

#include "ruvane_export.h"

#include "framework/wirecanvas/iBaseWireCanvas.h"

#include <fstream>
#include <string>

class RUVANE_EXPORT iDxfWireCanvas : public iBaseWireCanvas {
public:
    // Stores the path; opens nothing.
    explicit iDxfWireCanvas(const std::string& path);
    iDxfWireCanvas(const iDxfWireCanvas&) = delete;
    iDxfWireCanvas& operator=(const iDxfWireCanvas&) = delete;
    // Runs end(): an unfinished file gets its tail and is closed.
    ~iDxfWireCanvas();

    // Opens (truncating) the file and writes the head; nothing while a drawing is open.
    void begin() override;
    // Writes the tail and closes the file; nothing while no drawing is open.
    void end() override;

    // Points go through the matrix; the circle radius and the text height do not.
    void line(double x1, double y1, double z1, double x2, double y2, double z2) override;
    void circle(double x, double y, double z, double r) override;
    // Nothing for empty vectors or vectors of different lengths.
    void polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::vector<double>& zs) override;
    // The angle is written in degrees; alignment a gives 72 = a mod 3, 73 = 1 + a div 3 for
    // 0..8, and 0, 0 otherwise. CR and LF in the text are written as blanks.
    void text(double x, double y, double z, double height, double angle, iGeometricEntity::iAlignment alignment,
              const std::string& text) override;

    // True only when the last begin() ... end() opened the file, wrote every line and closed
    // it; false before the first end() and while a drawing is open.
    bool good() const { return _good; }

    const std::string& path() const { return _path; }

private:
    // One group: the code on its line, the value on the next.
    void pair(int groupCode, const char* text);
    void pair(int groupCode, const std::string& text);
    void pair(int groupCode, int number);
    void pair(int groupCode, double number);
    // The groups firstCode, firstCode + 10 and firstCode + 20 of a point.
    void point(int firstCode, const osg::Vec3f& p);

    std::string _path;
    std::ofstream _out;
    bool _closed = true;
    std::int32_t _entityLayer = 0;
    std::int32_t _entityColor = 256;
    double _thickness = 0.0;
    bool _nonFinite = false; // a number of this drawing was NaN or infinite
    bool _good = false;
};
