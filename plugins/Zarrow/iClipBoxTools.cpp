/*
 * Sets, resets and switches the viewer's clip box through four interactors. Each does its work in
 * end() and calls the base class's end() last, even when there is no viewer to change. The two
 * tools that pick points switch clipping off in init() and on again in end(), once box and matrix
 * are set. The box is given in local coordinates, and the matrix beside it carries it into the
 * world.
 */
#include "plugins/Zarrow/iClipBoxTools.h"

#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/viewer/iViewer.h"
#include "translation/Lingwe.h"

#include <osg/BoundingBox>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <cmath>

namespace {

// The box a reset puts back, about the world origin.
const float ZarrowResetHalfEdge = 10.0f;

// The part of the corners' distance, along each axis, that the two-point box reaches from their
// centre: half the distance and five per cent more.
const float ZarrowTwoPointHalfFactor = 0.55f;

} // namespace

// ---- iActivateBoxIA -----------------------------------------------------------------------------

iActivateBoxIA::iActivateBoxIA() {
    // This tool takes no points, so snapping has no use here.
    setAcceptSnap(false);
}

iActivateBoxIA::~iActivateBoxIA() = default;

void iActivateBoxIA::end() {
    // Inverts the viewer's present state, so running the tool twice restores it.
    if (iViewer* viewer = getViewer())
        viewer->setClipBoxEnabled(!viewer->getClipBoxEnabled());
    iInteractor::end();
}

// ---- iResetClipBoxIA ----------------------------------------------------------------------------

iResetClipBoxIA::iResetClipBoxIA() {
    setStacked(true);
}

iResetClipBoxIA::~iResetClipBoxIA() = default;

void iResetClipBoxIA::end() {
    if (iViewer* viewer = getViewer()) {
        const float e = ZarrowResetHalfEdge;
        // Replaces the stored box as well as switching it off; otherwise enabling it again later
        // would bring the old one back. The identity matrix places the box, 20 units along each
        // edge, directly in world coordinates.
        viewer->setClipBoxData(osg::BoundingBoxf(-e, -e, -e, e, e, e), osg::Matrixd::identity());
        viewer->setClipBoxEnabled(false);
    }
    iInteractor::end();
}

// ---- iMakeBoxFrom1PointIA -----------------------------------------------------------------------

iMakeBoxFrom1PointIA::iMakeBoxFrom1PointIA() {
    // Properties belong to the class and not to the instance, so the constructor asks for them
    // each time but they are registered once.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        using T = iMakeBoxFrom1PointIA;
        __register_property__(cls, "double", "xmax", "General", &T::get_xmax, &T::set_xmax);
        __register_property__(cls, "double", "xmin", "General", &T::get_xmin, &T::set_xmin);
        __register_property__(cls, "double", "ymax", "General", &T::get_ymax, &T::set_ymax);
        __register_property__(cls, "double", "ymin", "General", &T::get_ymin, &T::set_ymin);
        __register_property__(cls, "double", "zmax", "General", &T::get_zmax, &T::set_zmax);
        __register_property__(cls, "double", "zmin", "General", &T::get_zmin, &T::set_zmin);
    });
    setStacked(true);
    // The default is a thin horizontal slice: practically unbounded in x and y, but 2 units thick
    // in z, measured from the picked origin.
    set_xmin(-6000000.0);
    set_xmax(6000000.0);
    set_ymin(-6000000.0);
    set_ymax(6000000.0);
    set_zmin(-1.0);
    set_zmax(1.0);
    // One step but two texts: the last one is the message for the finished state, not a further
    // click.
    setNumSteps(1);
    addStep(iTranslate("Cliccare col pulsante sinistro per definire l'origine del box di taglio"), IaPoint3D);
    addStep(iTranslate("Origine del box di taglio impostata"), IaPoint3D);
    setContinuos(false);
}

iMakeBoxFrom1PointIA::~iMakeBoxFrom1PointIA() = default;

void iMakeBoxFrom1PointIA::init() {
    iInteractor::init();
    // Clipping stays off while the origin is picked, so geometry outside the old box can be seen
    // and clicked.
    if (iViewer* viewer = getViewer())
        viewer->setClipBoxEnabled(false);
}

void iMakeBoxFrom1PointIA::end() {
    if (iViewer* viewer = getViewer()) {
        // The extents are kept as doubles and narrowed here. A float holds whole numbers exactly
        // up to 16,777,216, so the default of 6,000,000 passes unchanged.
        const osg::BoundingBoxf box{float(m_xmin), float(m_ymin), float(m_zmin),
                                    float(m_xmax), float(m_ymax), float(m_zmax)};
        // osg multiplies row vectors from the left, so the left factor acts first: the box is
        // moved to the picked point in local coordinates and then taken to the world. Swapping the
        // factors would apply the local offset along the world axes.
        const osg::Matrixd matrix =
            osg::Matrixd::translate(osg::Vec3d(getLastReleasedPos().getLocalPos())) * getLocalToWorldMatrix();
        viewer->setClipBoxData(box, matrix);
        viewer->setClipBoxEnabled(true);
    }
    iInteractor::end();
}

// ---- iMakeBoxFrom2PointsIA ----------------------------------------------------------------------

iMakeBoxFrom2PointsIA::iMakeBoxFrom2PointsIA() : _preview(new iTransformGroup) {
    setStacked(true);
    // Two clicks, with a third text for the finished state.
    setNumSteps(2);
    addStep(iTranslate("Cliccare col pulsante sinistro per definire il primo vertice del box di taglio"),
            IaPoint3D);
    addStep(iTranslate("Cliccare col pulsante sinistro per definire il vertice opposto del box di taglio"),
            IaPoint3D);
    addStep(iTranslate("Box di taglio impostato"), IaPoint3D);
}

iMakeBoxFrom2PointsIA::~iMakeBoxFrom2PointsIA() = default;

void iMakeBoxFrom2PointsIA::init() {
    iInteractor::init();
    if (iViewer* viewer = getViewer())
        viewer->setClipBoxEnabled(false);
}

void iMakeBoxFrom2PointsIA::start() {
    iInteractor::start();
    // The guard keeps the preview from becoming a child twice when the tool is started again.
    // _preview holds its own reference, so the group outlives its removal in end() and can be
    // reused.
    if (osg::Group* group = getILayer())
        if (!group->containsNode(_preview.get()))
            group->addChild(_preview.get());
}

bool iMakeBoxFrom2PointsIA::release(const iIAPoint& p) {
    // The corner is stored before the base class handles the release, so both corners are in place
    // should that call finish the tool.
    if (getCurrentStep() == 0)
        _p1 = p.getLocalPos();
    else if (getCurrentStep() == 1)
        _p2 = p.getLocalPos();
    return iInteractor::release(p);
}

bool iMakeBoxFrom2PointsIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // A preview needs one fixed corner, so it is drawn from the second step on, between the last
    // released point and the cursor.
    if (getCurrentStep() == 1) {
        const osg::Vec3f a = getLastReleasedPos().getLocalPos();
        const osg::Vec3f c = p.getLocalPos();
        const osg::Vec3f d = c - a;
        // Each move discards the previous box; otherwise a trail of boxes would build up.
        _preview->removeChildren(0, _preview->getNumChildren());
        auto* geode = new osg::Geode;
        auto* shape = new osg::ShapeDrawable(
            new osg::Box(a + d / 2.0f, std::fabs(d.x()), std::fabs(d.y()), std::fabs(d.z())));
        shape->setColor(osg::Vec4(0.1f, 0.9f, 0.0f, 0.3f));
        geode->addDrawable(shape);
        _preview->addChild(geode);
    }
    return true;
}

void iMakeBoxFrom2PointsIA::cancel() {
    iInteractor::cancel();
}

void iMakeBoxFrom2PointsIA::end() {
    // The preview goes first and regardless of the viewer, so it does not stay in the layer beside
    // the finished clip box.
    if (osg::Group* group = getILayer())
        group->removeChild(_preview.get());
    if (iViewer* viewer = getViewer()) {
        osg::Vec3f low, high;
        for (int i = 0; i < 3; ++i) {
            // Centre and absolute half-width make the order of the clicks irrelevant. With x at 2
            // and 12 the centre is 7 and the half-width 10 * 0.55 = 5.5, so the box runs from 1.5
            // to 12.5 and the picked corners lie inside it.
            const float centre = _p1[i] + (_p2[i] - _p1[i]) * 0.5f;
            const float half = std::fabs(_p2[i] - _p1[i]) * ZarrowTwoPointHalfFactor;
            low[i] = centre - half;
            high[i] = centre + half;
        }
        // The corners are already local coordinates, so the matrix needs no extra translation,
        // unlike in the one-point tool.
        viewer->setClipBoxData(osg::BoundingBoxf(low, high), getLocalToWorldMatrix());
        viewer->setClipBoxEnabled(true);
    }
    iInteractor::end();
}
