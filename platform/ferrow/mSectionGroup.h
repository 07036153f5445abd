#pragma once
// The family's cross-sections (the objects of the layer "mSectionsLayer") and the two simple
// shapes of the catalogue.
//
// mSectionGroup is a geometric object with the section properties "area", "ix", "iy", "rx",
// "ry", "wx", "wy" (m², m⁴, m, m³), the switch "autorecalc" (recompute them whenever the shape
// changes; true when new) and the action switch "recalculate" (setting it true recomputes them
// once and leaves it false). The outline of the section in its own plane comes from the
// virtual rebuildDomain(), which the base leaves empty (false); computeBounds() gives the
// bounding box of that outline, false when there is none. A change of shape ends with
// updateGeometry(false), whose sigGeometryUpdated tells the objects that use the section.
//
// mRectangularSectionGroup: "base" (along x) by "height" (along y), centred on the origin.
// mCircularSectionGroup: "radius", centred on the origin, outlined by 36 points (and the first
// again).
//
// Records (class version 1): mSectionGroup the seven properties as doubles and "autorecalc" as
// a bool; the rectangle its base and height, the circle its radius, as doubles.

#include "framework/scene/document/iGeometricGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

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
    // extruded from it is closed); false, and an empty array, when it has none.
    virtual bool rebuildDomain(osg::Vec2dArray& outline);
    // The lower-left and upper-right corners of the outline's bounding box; false (and the two
    // points untouched) when there is no outline.
    bool computeBounds(osg::Vec2d& first, osg::Vec2d& second);
    // Area, second moments about the centroid's axes, radii of gyration and section moduli of
    // the outline; a section without outline gets zeros.
    void computeProperties();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mSectionGroup() override;
    // The shape changed: recompute when asked to, then update the geometry.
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
    // 0.6 by 0.6.
    mRectangularSectionGroup();
    mRectangularSectionGroup(const mRectangularSectionGroup& source,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool rebuildDomain(osg::Vec2dArray& outline) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mRectangularSectionGroup() override;

private:
    void registerProperties();
    void connectSlots();
    void slotShapeChanged(Kestrum* sender, double value);
};

class FERROW_EXPORT mCircularSectionGroup : public mSectionGroup {
    FERROW_CLASS(mCircularSectionGroup, mSectionGroup, 1)
    KESTRUM_PROPERTY(double, radius)

public:
    // Radius 0.3.
    mCircularSectionGroup();
    mCircularSectionGroup(const mCircularSectionGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool rebuildDomain(osg::Vec2dArray& outline) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCircularSectionGroup() override;

private:
    void registerProperties();
    void connectSlots();
    void slotShapeChanged(Kestrum* sender, double value);
};
