#pragma once
// The family's cross-sections (the objects of the layer "mSectionsLayer") and the two simple
// shapes of the catalogue.
//
// mSectionGroup is a geometric object with the section properties "area", "ix", "iy", "rx",
// "ry", "wx", "wy" (m², m⁴, m, m³), the switch "autorecalc" (recompute them whenever the shape
// changes; true when new) and the action "recalculate" (type "mRecalculate": setting it true
// recomputes them once and leaves it false). The outline of the section in its own plane comes
// from the virtual rebuildDomain(), which the base leaves empty (false); computeBounds() gives
// the bounding box of that outline, false when there is none. The property values come from the
// closed forms of the kind's cross-section object (builCrossSectionObj(), null in the base),
// never from the outline polygon.
//
// mRectangularSectionGroup: "base" b (along x) by "height" h (along y), centred on the origin,
// default 0.3 by 0.3; ix = b·h³/12 about the axis across the height, iy = h·b³/12.
// mCircularSectionGroup: "radius", default 0.3, centred on the origin, outlined by the arc
// builder's 16 segments (17 points and the first again).
// A dimension set below 0 is stored as 0; every dimension change runs recalcProperties(false)
// and then updateGeometry(false), whose sigGeometryUpdated tells the objects that use the
// section. Constructors and copies compute nothing through the slots (the default
// constructors compute the defaults' values once, directly).
//
// Records (class version 1): mSectionGroup the seven properties as doubles and "autorecalc" as
// a bool; the rectangle its base and height, the circle its radius, as doubles. The dimensions
// are read through their setters, after the base record.

#include "framework/scene/document/iGeometricGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class xCrossSecProp;

#include <osg/Array>
#include <osg/Vec2d>
#include <osg/observer_ptr>

class FERROW_EXPORT mSectionGroup : public iGeometricGroup {
    FERROW_CLASS(mSectionGroup, iGeometricGroup, 1)
    KESTRUM_PROPERTY(double, area)
    KESTRUM_PROPERTY(double, ix)
    KESTRUM_PROPERTY(double, iy)
    KESTRUM_PROPERTY(double, rx)
    KESTRUM_PROPERTY(double, ry)
    KESTRUM_PROPERTY(double, wx)
    KESTRUM_PROPERTY(double, wy)
    KESTRUM_PROPERTY(bool, autorecalc)
    KESTRUM_PROPERTY(bool, recalculate)

public:
    mSectionGroup();
    mSectionGroup(const mSectionGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The closed outline of the section, its last point repeating the first (so that a solid
    // extruded from it is closed); false, and the array untouched, when it has none.
    virtual bool rebuildDomain(osg::Vec2dArray& outline);
    // The lower-left and upper-right corners of the outline's bounding box; false (and the two
    // points untouched) when there is no outline.
    bool computeBounds(osg::Vec2d& first, osg::Vec2d& second);
    // A new cross-section object of the kind, filled with the dimensions in metres (the
    // caller owns it); null in the base.
    virtual xCrossSecProp* builCrossSectionObj() const;
    // When `force` is true or "autorecalc" is on: the seven values from the closed forms of
    // builCrossSectionObj() (area = Area, ix = Jy, iy = Jz, rx = Ry, ry = Rz, wx = Wy, wy = Wz;
    // zeros without one). Otherwise the stored values stay. The outline is not stored: drawing
    // and bounds rebuild it from the dimensions when they need it.
    virtual void recalcProperties(bool force);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mSectionGroup() override;
    // A dimension changed: recalcProperties(false), then updateGeometry(false).
    void shapeChanged();

private:
    void registerProperties();
    void slotrecalculateChanged(Kestrum* sender, bool value);
};

using mSectionObserver = osg::observer_ptr<mSectionGroup>;

class FERROW_EXPORT mRectangularSectionGroup : public mSectionGroup {
    FERROW_CLASS(mRectangularSectionGroup, mSectionGroup, 1)
    KESTRUM_PROPERTY(double, base)
    KESTRUM_PROPERTY(double, height)

public:
    // 0.3 by 0.3.
    mRectangularSectionGroup();
    mRectangularSectionGroup(const mRectangularSectionGroup& source,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Always the 5 corner points (−b/2, −h/2) … and the first again, degenerate for a zero
    // side; true.
    bool rebuildDomain(osg::Vec2dArray& outline) override;
    // An xRectSecProp of width b (base) and depth h (height).
    xCrossSecProp* builCrossSectionObj() const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mRectangularSectionGroup() override;

private:
    void registerProperties();
    void connectSlots();
    void slotbaseChanged(Kestrum* sender, double value);
    void slotheightChanged(Kestrum* sender, double value);
};

class FERROW_EXPORT mCircularSectionGroup : public mSectionGroup {
    FERROW_CLASS(mCircularSectionGroup, mSectionGroup, 1)
    KESTRUM_PROPERTY(double, radius)

public:
    // Radius 0.3.
    mCircularSectionGroup();
    mCircularSectionGroup(const mCircularSectionGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The arc builder's full turn of 16 segments around (r, r), shifted by (−r, −r) in single
    // precision; false, and the outline untouched, for r <= 0.
    bool rebuildDomain(osg::Vec2dArray& outline) override;
    // An xCircSecProp of the radius.
    xCrossSecProp* builCrossSectionObj() const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCircularSectionGroup() override;

private:
    void registerProperties();
    void connectSlots();
    void slotradiusChanged(Kestrum* sender, double value);
};
