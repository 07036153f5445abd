#pragma once
// The navigation tools: they change what the viewer shows and never the document. Pan, rotate
// view, interactive zoom, window zoom, zoom in and zoom out are stacked on the running tool and
// end at their one release; zoom all and zoom selection act once, when they are pushed. None
// stores an undo step or has stream data. A tool whose viewer is gone does nothing to a view.

#include "korrin_export.h"

#include "framework/scene/interaction/iInteractor.h"

#include <osg/Array>
#include <osg/Camera>
#include <osg/Geometry>
#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <cstdint>

class KORRIN_EXPORT iPanIA : public iStackedInteractor {
    KESTRUM_DECLARE(iPanIA, iStackedInteractor, 1)

public:
    iPanIA();
    iPanIA(const iPanIA& other) = default;
    iPanIA& operator=(const iPanIA& other) = default;
    ~iPanIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;

private:
    std::int32_t _lastX = 0;
    std::int32_t _lastY = 0;
};

class KORRIN_EXPORT iRotateViewIA : public iStackedInteractor {
    KESTRUM_DECLARE(iRotateViewIA, iStackedInteractor, 1)

public:
    iRotateViewIA();
    iRotateViewIA(const iRotateViewIA& other) = default;
    iRotateViewIA& operator=(const iRotateViewIA& other) = default;
    ~iRotateViewIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;

private:
    osg::Quat _rotation;
    osg::Vec3f _eye{0, 0, 0};
    osg::Vec3f _centre{0, 0, 0};
};

class KORRIN_EXPORT iZoomInteractiveIA : public iStackedInteractor {
    KESTRUM_DECLARE(iZoomInteractiveIA, iStackedInteractor, 1)

public:
    iZoomInteractiveIA();
    iZoomInteractiveIA(const iZoomInteractiveIA& other) = default;
    iZoomInteractiveIA& operator=(const iZoomInteractiveIA& other) = default;
    ~iZoomInteractiveIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;

private:
    double _lastY = 1.0;
};

// The rubber band of the window tools (window zoom, window selection): a translucent blue
// rectangle with a grey outline in a screen overlay camera of the viewer's view layer, in window
// coordinates. The tool keeps the three parts; these operations build, follow and remove it.
class KORRIN_EXPORT iRubberBand {
public:
    osg::ref_ptr<osg::Geometry> geometry;
    osg::ref_ptr<osg::Vec3Array> vertices;
    osg::ref_ptr<osg::Camera> camera;

    // Builds the rectangle, all four corners at the window position, and adds its camera to the
    // viewer's view layer; nothing when the camera is there already or there is no viewer.
    void show(iViewer* viewer, const osg::Vec3f& windowPos);
    // The rectangle between the two window positions (corners 0 ... 3: (x0, y1), (x1, y1),
    // (x1, y0), (x0, y0)), each corner keeping its z; nothing before show.
    void follow(const osg::Vec3f& first, const osg::Vec3f& current);
    // Takes the camera out of the viewer's view layer (nothing without a viewer).
    void remove(iViewer* viewer);
};

class KORRIN_EXPORT iZoomWindowIA : public iStackedInteractor {
    KESTRUM_DECLARE(iZoomWindowIA, iStackedInteractor, 1)

public:
    iZoomWindowIA();
    iZoomWindowIA(const iZoomWindowIA& other) = default;
    iZoomWindowIA& operator=(const iZoomWindowIA& other) = default;
    ~iZoomWindowIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void cancel() override;

    const iRubberBand& getRubberBand() const { return _band; }

private:
    iRubberBand _band;
};

// One wheel notch in (narrower extents) at the release, then the tool ends.
class KORRIN_EXPORT iZoomInIA : public iStackedInteractor {
    KESTRUM_DECLARE(iZoomInIA, iStackedInteractor, 1)

public:
    iZoomInIA();
    ~iZoomInIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
};

// One wheel notch out (wider extents) at the release, then the tool ends.
class KORRIN_EXPORT iZoomOutIA : public iStackedInteractor {
    KESTRUM_DECLARE(iZoomOutIA, iStackedInteractor, 1)

public:
    iZoomOutIA();
    ~iZoomOutIA() override;

    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
};

// Frames the document objects together with the objects of the interactive group.
class KORRIN_EXPORT iZoomAllIA : public iImmediateInteractor {
    KESTRUM_DECLARE(iZoomAllIA, iImmediateInteractor, 1)

public:
    iZoomAllIA();
    ~iZoomAllIA() override;

    void end() override;
};

// Frames the selected objects; an empty selection leaves the view as it is.
class KORRIN_EXPORT iZoomSelectedIA : public iImmediateInteractor {
    KESTRUM_DECLARE(iZoomSelectedIA, iImmediateInteractor, 1)

public:
    iZoomSelectedIA();
    ~iZoomSelectedIA() override;

    void end() override;
};
