#pragma once
// Three transform tools on iTransformIA:
// - iRotateIA turns the selected objects about the working plane's normal through a picked
//   origin, by the angle from a picked reference direction to the cursor;
// - iScaleIA scales them from a picked origin by factors that follow the cursor (the plane's z
//   is never scaled);
// - iMirrorIA reflects them about a plane through a picked point, perpendicular to the world x
//   axis ("axis" 0, and any value but 1) or y axis ("axis" 1); every click places the plane again
//   and the tool runs until it is closed or cancelled.
//
// Rotate and scale work in the working plane's frame: an object's world matrix becomes
// start matrix × W⁻¹ × T(−o) × (R or S) × T(o) × W, with W the plane's local-to-world matrix and o
// the origin in plane coordinates (identity W without a viewer). Their preview lines hang in the
// preview group, which follows the working plane, so their points are plane positions.
//
// GUI thread only.

#include "framework/scene/interaction/iTransformIA.h"

#include "korrin_export.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <vector>

namespace osg {
class Geode;
class Node;
} // namespace osg

// Steps: 0 "Origine", 1 "Asse di rotazione", 2 "Angolo", done "Oggetti ruotati".
class KORRIN_EXPORT iRotateIA : public iTransformIA {
    KESTRUM_DECLARE(iRotateIA, iTransformIA, 1)

public:
    iRotateIA();
    // Fields copied, preview geodes shared.
    iRotateIA(const iRotateIA& other);
    ~iRotateIA() override;

    void goBack() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void cancel() override;

    osg::Vec3f getOrigin() const { return _origin; }
    osg::Vec3f getReferenceDirection() const { return _reference; }
    // The line from the origin to the cursor in step 1, and in step 2.
    osg::Geode* getDirectionPreview() const { return _directionPreview.get(); }
    osg::Geode* getAnglePreview() const { return _anglePreview.get(); }

protected:
    void init() override;

private:
    osg::Vec3f _origin{0, 0, 0};
    osg::Vec3f _reference{1, 0, 0};
    osg::ref_ptr<osg::Geode> _directionPreview;
    osg::ref_ptr<osg::Geode> _anglePreview;
};

// Steps: 0 "Origine", 1 "Fattore di scala", done "Oggetti scalati". The origin is the point
// released at step 0.
class KORRIN_EXPORT iScaleIA : public iTransformIA {
    KESTRUM_DECLARE(iScaleIA, iTransformIA, 1)

public:
    iScaleIA();
    iScaleIA(const iScaleIA& other);
    ~iScaleIA() override;

    void goBack() override;
    bool move(const iIAPoint& p) override;

    osg::Geode* getPreview() const { return _preview.get(); }

protected:
    void init() override;

private:
    osg::ref_ptr<osg::Geode> _preview;
};

// One step "Origine del piano", unlimited steps.
class KORRIN_EXPORT iMirrorIA : public iTransformIA {
    KESTRUM_DECLARE(iMirrorIA, iTransformIA, 1)

public:
    iMirrorIA();
    iMirrorIA(const iMirrorIA& other);
    ~iMirrorIA() override;

    // ---- "axis" (registry property, category "None") ----------------------------------------
    sigslot::signal2<Kestrum*, int> sigAxisChanging;
    sigslot::signal2<Kestrum*, int> sigAxisChanged;
    int get_axis() const { return m_axis; }
    void set_axis(int value);
    void set_axis(Kestrum*, int value) { set_axis(value); }

    void start() override;
    bool release(const iIAPoint& p) override;
    void cancel() override;
    void end() override;
    void close() override;

    // The copies that show the starting position while the tool runs.
    const std::vector<osg::ref_ptr<osg::Node>>& getCopies() const { return _copies; }
    // The reflection of an "axis" value, as a scale about the plane point.
    static osg::Vec3d reflection(int axis);

protected:
    void init() override;
    // Reflects every object from its start matrix about the plane through the world point.
    void applyTransform(const osg::Vec3f& point);

public:
    // Slot of sigAxisChanged: reflects again about the plane point.
    void slotAxisChanged(Kestrum*, int);

private:
    void registerProperties();

    int m_axis = 0;
    std::vector<osg::ref_ptr<osg::Node>> _copies;
    std::vector<osg::Matrixd> _copyMatrices;
    // The world point of the last click of this run; the world origin before the first.
    osg::Vec3f _planePoint{0, 0, 0};
};
