#pragma once
// Dimensions: document objects that annotate the model.
//
// - iBaseQuote: what every dimension shares: text size, arrowhead length and base width, the
//   text, and a screen-facing transform (osg::AutoTransform, one model unit below it is one
//   pixel) hung under the object's own node.
// - iLinearQuote: measures from a start point to an end point (world coordinates, single
//   precision). Its world matrix is the dimension's local frame: x along the measured line, z the
//   stored normal, "offset" measured along local y.
// - iLeader: an arrow from its anchor (the object's own position) with a landing line.
// - iPointQuote: a short text in a coloured label at the object's position, drawn by the object
//   itself as a raster image that always faces the screen at constant pixel size.
//
// Linear dimensions and leaders are drawn by renderers registered for their class names; those
// renderers compose the displayed text, so the text of a linear dimension or a leader is not
// saved. A point dimension saves its text (class version 2), because the tool that places it
// sets it once and nobody sets it again after a load.
//
// Every property change, colour change and (for a leader) matrix change ends in
// updateGeometry(false). Negative sizes are set back to 0 by the change slots.

#include "framework/scene/document/iGeometricGroup.h"

#include "korrin_export.h"

#include <osg/Array>
#include <osg/ref_ptr>

#include <string>

namespace osg {
class AutoTransform;
class DrawPixels;
class Geode;
class Image;
class PositionAttitudeTransform;
} // namespace osg

class KORRIN_EXPORT iBaseQuote : public iGeometricGroup {
    KORRIN_CLASS(iBaseQuote, iGeometricGroup, 2)
    KESTRUM_PROPERTY(double, charsize)
    KESTRUM_PROPERTY(double, arrowheadlength)
    KESTRUM_PROPERTY(double, arrowheadbase)

public:
    iBaseQuote();
    // Values and text copied; the screen-facing transform is the copy's own.
    iBaseQuote(const iBaseQuote& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Stores the text; the geometry is not updated (the caller does).
    void setText(const std::string& text) { _text = text; }
    std::string getText() const { return _text; }
    osg::AutoTransform* getAutoTransform() const { return _autoTransform.get(); }

    // Record (class version 2): charsize, arrowheadlength, arrowheadbase (doubles). Version 1
    // holds nothing.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotcharsizeChanged(Kestrum* sender, double value);
    void slotarrowheadlengthChanged(Kestrum* sender, double value);
    void slotarrowheadbaseChanged(Kestrum* sender, double value);

protected:
    ~iBaseQuote() override;

private:
    void registerProperties();
    void build();

    std::string _text;
    osg::ref_ptr<osg::AutoTransform> _autoTransform;
};

class KORRIN_EXPORT iLinearQuote : public iBaseQuote {
    KORRIN_CLASS(iLinearQuote, iBaseQuote, 2)
    KESTRUM_PROPERTY(double, offset)
    KESTRUM_PROPERTY(double, textoffset)
    KESTRUM_PROPERTY(bool, fliptext)
    KESTRUM_PROPERTY(double, extlineoffset)

public:
    // White, points and normal zero, no screen rotation.
    iLinearQuote();
    iLinearQuote(const iLinearQuote& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Each stores, rebuilds the matrix, then updateGeometry(false).
    void setStartPoint(const osg::Vec3f& p);
    void setEndPoint(const osg::Vec3f& p);
    void setNormal(const osg::Vec3f& n);
    // Stores both points only: neither the matrix nor the geometry is updated.
    void setPoints(const osg::Vec3f& start, const osg::Vec3f& end);
    osg::Vec3f getStartPoint() const { return _start; }
    osg::Vec3f getEndPoint() const { return _end; }
    osg::Vec3f getNormal() const { return _normal; }

    // Rebuilds the world matrix from the points and the normal: rows (X, 0), (Y, 0), (N, 0),
    // (S, 1) with X the unit direction start → end (zero for coinciding points), Y = N × X
    // normalised, N as stored.
    void updateMatrix();

    // Record (class version 2): start, end, normal (3 doubles each, kept as floats, no matrix
    // update), offset, textoffset (doubles), fliptext (bool), extlineoffset (double). Version 1
    // holds nothing.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotoffsetChanged(Kestrum* sender, double value);
    void slottextoffsetChanged(Kestrum* sender, double value);
    void slotfliptextChanged(Kestrum* sender, bool value);
    void slotextlineoffsetChanged(Kestrum* sender, double value);
    void slotquotecolorChanged(Kestrum* sender, osg::Vec4f color);

protected:
    ~iLinearQuote() override;

private:
    void registerProperties();
    void connectSlots();

    osg::Vec3f _start{0, 0, 0};
    osg::Vec3f _end{0, 0, 0};
    osg::Vec3f _normal{0, 0, 0};
};

class KORRIN_EXPORT iLeader : public iBaseQuote {
    KORRIN_CLASS(iLeader, iBaseQuote, 1)
    KESTRUM_PROPERTY(double, bleaderline)
    KESTRUM_PROPERTY(double, hleaderline)
    KESTRUM_PROPERTY(double, lenlandingline)
    KESTRUM_PROPERTY(bool, flip)

public:
    // White; the anchor is the object's own position.
    iLeader();
    iLeader(const iLeader& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Record (class version 1): bleaderline, hleaderline, lenlandingline (doubles), flip (bool),
    // read the same whatever the version.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotbleaderlineChanged(Kestrum* sender, double value);
    void slothleaderlineChanged(Kestrum* sender, double value);
    void slotlenlandinglineChanged(Kestrum* sender, double value);
    void slotflipChanged(Kestrum* sender, bool value);
    void slotquotecolorChanged(Kestrum* sender, osg::Vec4f color);
    void slotMatrixChanged(iTransformGroup* sender);

protected:
    ~iLeader() override;

private:
    void registerProperties();
    void connectSlots();
};

class KORRIN_EXPORT iPointQuote : public iBaseQuote {
    KORRIN_CLASS(iPointQuote, iBaseQuote, 2)

public:
    // Colour (0.95, 0.61, 0.11, 0); the label nodes under the screen-facing transform.
    iPointQuote();
    iPointQuote(const iPointQuote& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::PositionAttitudeTransform* getLabelTransform() const { return _labelTransform.get(); }
    osg::Geode* getLabelGeode() const { return _labelGeode.get(); }
    osg::DrawPixels* getLabelDrawable() const { return _drawPixels.get(); }
    osg::Image* getLabelImage() const { return _image.get(); }

    // Record (class version 2): the text (string). A version-1 record holds nothing and gives an
    // empty text.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iPointQuote() override;

    // Paints the label: the text measured with "Arial" at 12 points (w × h pixels) on a 2w × 2h
    // BGRA image, a box in the object colour whose top-left corner is drawn out into a point,
    // the text centred in it; the image's top at the object's position on the screen.
    void rebuildGeometry() override;

private:
    void buildLabel();

    osg::ref_ptr<osg::PositionAttitudeTransform> _labelTransform;
    osg::ref_ptr<osg::Geode> _labelGeode;
    osg::ref_ptr<osg::DrawPixels> _drawPixels;
    osg::ref_ptr<osg::Image> _image;
    osg::ref_ptr<osg::UByteArray> _pixels;
};
