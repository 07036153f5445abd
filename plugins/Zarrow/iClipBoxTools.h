#pragma once
// The clip-box tools of a graphic view. Every tool acts on the viewer it runs in
// (iInteractor::getViewer) and only on that viewer's clip box: bounds, the matrix that places the
// bounds in the world, and the on/off flag. The clip box is view state: no tool stores an undo
// step, and nothing of it reaches the project file.
//
//   iActivateBoxIA          immediate: switches the clip box on or off; bounds and matrix stay.
//   iResetClipBoxIA         immediate, stacked: the box (-10, -10, -10)...(10, 10, 10), the identity
//                           matrix, off.
//   iMakeBoxFrom1PointIA    stacked, one point: a box of the six typed extents placed at the
//                           clicked origin, along the axes of the working plane; on.
//   iMakeBoxFrom2PointsIA   stacked, two points: the box spanned by two corners, enlarged by ten
//                           per cent along each axis about their centre; on. While the pointer
//                           moves after the first corner a translucent green box shows the span.
//
// Both box tools switch the clip box off in init, so that the user picks the box on the whole
// model; cancelling them leaves it off, with its previous bounds and matrix. A tool without a
// viewer changes nothing. The tools do not check the bounds: a minimum above its maximum is
// stored as typed. GUI thread only.

#include "framework/scene/interaction/iInteractor.h"

#include <osg/ref_ptr>

class iTransformGroup;

class iActivateBoxIA : public iImmediateInteractor {
    KESTRUM_DECLARE(iActivateBoxIA, iImmediateInteractor, 1)

public:
    iActivateBoxIA();
    ~iActivateBoxIA() override;
    void end() override;
};

class iResetClipBoxIA : public iImmediateInteractor {
    KESTRUM_DECLARE(iResetClipBoxIA, iImmediateInteractor, 1)

public:
    iResetClipBoxIA();
    ~iResetClipBoxIA() override;
    void end() override;
};

// The six extents are registered properties of type "double" (category "General"), in the
// order xmax, xmin, ymax, ymin, zmax, zmin; measured from the clicked origin along the X and Y
// axes of the working plane and along its normal.
class iMakeBoxFrom1PointIA : public iInteractor {
    KESTRUM_DECLARE(iMakeBoxFrom1PointIA, iInteractor, 1)
    KESTRUM_PROPERTY(double, xmax)
    KESTRUM_PROPERTY(double, xmin)
    KESTRUM_PROPERTY(double, ymax)
    KESTRUM_PROPERTY(double, ymin)
    KESTRUM_PROPERTY(double, zmax)
    KESTRUM_PROPERTY(double, zmin)

public:
    iMakeBoxFrom1PointIA();
    ~iMakeBoxFrom1PointIA() override;
    void end() override;

protected:
    void init() override;
};

class iMakeBoxFrom2PointsIA : public iInteractor {
    KESTRUM_DECLARE(iMakeBoxFrom2PointsIA, iInteractor, 1)

public:
    iMakeBoxFrom2PointsIA();
    ~iMakeBoxFrom2PointsIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void cancel() override;
    void end() override;

    // The corners taken so far (working-plane coordinates) and the preview node.
    osg::Vec3f getFirstCorner() const { return _p1; }
    osg::Vec3f getSecondCorner() const { return _p2; }
    iTransformGroup* getPreview() const { return _preview.get(); }

protected:
    void init() override;

private:
    osg::Vec3f _p1{0, 0, 0};
    osg::Vec3f _p2{0, 0, 0};
    osg::ref_ptr<iTransformGroup> _preview;
};
