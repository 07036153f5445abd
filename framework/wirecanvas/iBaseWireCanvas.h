#pragma once
// The wire canvas: one small drawing interface (lines, circles, polylines, texts) through which
// a line drawing goes either to a DXF file (iDxfWireCanvas) or to scene geometry
// (iOsgWireCanvas), without the producer knowing which. The base holds what every output
// shares: the current layer, the current colour as an index of the 256-entry palette
// (256: the colour of the layer) and a transform matrix for the drawn points.
//
// The palette and the conversion from RGBA colours to palette indices are static: the
// indexed colour widgets use them without a canvas.
//
// Conventions:
//   - points are transformed as the row vector (x, y, z, 1) times the matrix (translation in
//     row 3), then divided by the fourth result, in single precision;
//   - angles are radians; texts are UTF-8;
//   - the destructor is not virtual: destroy a canvas through its concrete type.

#include "ruvane_export.h"

#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RUVANE_EXPORT iBaseWireCanvas {
public:
    // Red, green and blue in 0..1.
    using iAcadRgb = std::array<double, 3>;

    // The palette: 0 black, 1 to 6 the named colours, 7 to 9 white, 10 to 249 hue bands of
    // ten, 250 to 255 greys. Its values are rounded to four decimals.
    static const std::array<iAcadRgb, 256> acadColorTable;

    // Layer 0, colour 256 (by layer), identity matrix.
    iBaseWireCanvas();
    iBaseWireCanvas(const iBaseWireCanvas&) = default;
    iBaseWireCanvas& operator=(const iBaseWireCanvas&) = default;
    ~iBaseWireCanvas() = default;

    // Drawing operations; the base versions do nothing.
    virtual void begin() {}
    virtual void end() {}
    virtual void line(double /*x1*/, double /*y1*/, double /*z1*/, double /*x2*/, double /*y2*/,
                      double /*z2*/) {}
    virtual void circle(double /*x*/, double /*y*/, double /*z*/, double /*r*/) {}
    // An open chain of the points (xs[i], ys[i], zs[i]); the vectors are of equal length.
    virtual void polyline(const std::vector<double>& /*xs*/, const std::vector<double>& /*ys*/,
                          const std::vector<double>& /*zs*/) {}
    // A text at (x, y, z) with character height `height`, rotated by `angle` about the
    // drawing's z axis, placed by `alignment` (0 to 8 are used).
    virtual void text(double /*x*/, double /*y*/, double /*z*/, double /*height*/, double /*angle*/,
                      iGeometricEntity::iAlignment /*alignment*/, const std::string& /*text*/) {}
    // Where a text sits on its point, in the codes of a DXF TEXT: horizontal (group 72) 0 left,
    // 1 centre, 2 right; vertical (group 73) 0 baseline, 1 bottom, 2 middle, 3 top. Alignment a
    // in 0..8 is (a mod 3, 1 + a div 3); any other value is the baseline at the left (0, 0).
    // Both canvases place texts by it, so that a text sits alike on screen and in a DXF.
    struct iTextPlacement {
        int horizontal = 0;
        int vertical = 0;
    };
    static iTextPlacement textPlacement(iGeometricEntity::iAlignment alignment);

    // Replaces the matrix; it applies to the drawing calls made after it.
    virtual void setMatrix(const osg::Matrixd& m) { _matrix = m; }

    int getLayer() const { return _layer; }
    void setLayer(int layer) { _layer = layer; }
    // The palette index (256: by layer), stored unchanged.
    int getColor() const { return _color; }
    void setColor(int color) { _color = color; }
    // Stores getAcadColor(color).
    void setColor(const osg::Vec4f& color) { _color = getAcadColor(color); }
    osg::Matrixd getMatrix() const { return _matrix; }

    // A text centred between p1 and p2, running from p1 towards p2, on the plane of normal n:
    // one call of text() at the midpoint with the rotation about z of that frame. Nothing is
    // drawn when n is parallel to p2 - p1 or either of them is zero.
    void text2p(double x1, double y1, double z1, double x2, double y2, double z2, double nx, double ny,
                double nz, double height, iGeometricEntity::iAlignment alignment, const std::string& text);

    // The palette index of an RGBA colour (alpha ignored, components clamped to 0..1): the
    // palette entry of the same 8-bit colour, else the index of the colour's hue band, value
    // and saturation. Computed indices are cached.
    static int getAcadColor(const osg::Vec4f& color);
    // The colour of a palette index in 8-bit steps (floor(c x 255) / 255 per channel), alpha 1.
    // An index outside 0..255 gives the colour of index 0.
    static osg::Vec4f getAcadColorByIndex(int index);
    // The 8-bit colour of a palette entry packed as red x 65536 + green x 256 + blue.
    static std::uint32_t packedKeyOfIndex(int index);
    // The cache from packed 8-bit colour to palette index: entries 10 to 255 from the start,
    // then every colour getAcadColor had to compute.
    static const std::map<std::uint32_t, std::uint8_t>& rgbToAcadIndex();

protected:
    // The point transform shared by the outputs.
    osg::Vec3f transformPoint(double x, double y, double z) const;

private:
    std::int32_t _layer = 0;
    std::int32_t _color = 256;
    osg::Matrixd _matrix;
};
