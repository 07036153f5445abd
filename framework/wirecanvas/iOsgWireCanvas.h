#pragma once
// The wire canvas that turns the drawing calls into scene nodes under a group of the caller,
// so that the code that writes a DXF drawing also shows it in a viewer. Everything drawn goes
// under the canvas root, one group that the constructor adds to the parent (lighting off);
// the nodes stay in the parent when the canvas is destroyed.
//
// Unlike the DXF output, the circle radius is scaled by the matrix, and a text is placed at its
// position unchanged with the matrix on a transform above it. Colours are palette entries
// (0..255); the canvas starts at 0, black.

#include "ruvane_export.h"

#include "framework/wirecanvas/iBaseWireCanvas.h"

#include <osg/ref_ptr>

namespace osg {
class Group;
}

class RUVANE_EXPORT iOsgWireCanvas : public iBaseWireCanvas {
public:
    // Colour 0; adds the canvas root to `parent` (a null parent gets nothing: the drawing then
    // goes into a root that nobody shows).
    explicit iOsgWireCanvas(osg::Group* parent);
    // Copies share the canvas root.
    iOsgWireCanvas(const iOsgWireCanvas&);
    iOsgWireCanvas& operator=(const iOsgWireCanvas&);
    ~iOsgWireCanvas();

    // A geode of one geometry: GL_LINES 0, 1.
    void line(double x1, double y1, double z1, double x2, double y2, double z2) override;
    // A transform, translating by (x - r, y - r, z) then by the matrix, over the outline of a
    // 30-segment polygon drawn as lines. Nothing for a radius not above 0.
    void circle(double x, double y, double z, double r) override;
    // A geode of one GL_LINE_STRIP geometry (empty for empty vectors); nothing for vectors of
    // different lengths.
    void polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::vector<double>& zs) override;
    // A transform with the matrix over an osgText::Text at (x, y, z), rotated by `angle` about
    // z, placed as a DXF TEXT of the same alignment is (textPlacement): the osgText alignment
    // of that place, LEFT_BASE_LINE for a value outside 0..8.
    void text(double x, double y, double z, double height, double angle, iGeometricEntity::iAlignment alignment,
              const std::string& text) override;

    // The group that holds what this canvas draws.
    osg::Group* root() const;

protected:
    // The palette colour of an index with alpha 1; an index past 255 gives the colour of 0.
    static osg::Vec4f getAciColor(unsigned short index);

private:
    osg::Vec4f currentColour() const;

    osg::ref_ptr<osg::Group> _root;
};
