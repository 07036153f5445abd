/*
 * Fills a view's camera state and its working plane from a constant table with one row per lookup.
 * setViewLookup() copies the row's eye and axes into the current state, derives the camera and
 * view matrices, saves the result as home and then moves the working plane through
 * updateInputPlane(). The table, the labels and the iViewLookup values share one order, so a
 * change to one has to be made in all three.
 */
#include "framework/scene/viewer/iView.h"

#include "framework/scene/interaction/iInputPlane.h"

namespace {

// Rows in lookup order. The frames of Perspective and Spare are never shown (the trackball
// drives the perspective camera and nothing selects Spare): Perspective has the axes of Top,
// Spare those of Right.
const iView::iLookupFrame kLookups[iView::LookupCount] = {
    // eye             x axis        y axis       z axis        plane origin  plane x     plane normal  plane y
    {{-100, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{100, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 100}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, -100}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{0, -100, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 100, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 0, 100}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{100, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
};

const char* const kLabels[iView::LookupCount] = {"Sinistra", "Destra",    "Alto",        "Basso", "Fronte",
                                                 "Dietro",   "Parallela", "Prospettica", ""};

osg::Vec3f vec(const float (&v)[3]) {
    return osg::Vec3f(v[0], v[1], v[2]);
}

// The matrix whose rows are (a, 0), (b, 0), (c, 0), (d, 1).
osg::Matrixd frameMatrix(const float (&a)[3], const float (&b)[3], const float (&c)[3], const float (&d)[3]) {
    return osg::Matrixd(a[0], a[1], a[2], 0.0, b[0], b[1], b[2], 0.0, c[0], c[1], c[2], 0.0, d[0], d[1], d[2], 1.0);
}

} // namespace

// The plane is made in the initialiser list, before setViewLookup() runs, since updateInputPlane()
// does nothing without one.
iView::iView() : inputPlane(new iInputPlane) {
    copyViewState(home, state);
    setViewLookup(Parallel);
}

// The defaulted copies share the plane by reference count: setViewLookup() on a copy moves the
// plane of the original too.
iView::iView(const iView& other) = default;
iView& iView::operator=(const iView& other) = default;
iView::~iView() = default;

const iView::iLookupFrame* iView::getLookupFrame(int lookup) {
    if (lookup < 0 || lookup >= LookupCount)
        return nullptr;
    return &kLookups[lookup];
}

const char* iView::getLookupLabel(int lookup) {
    if (lookup < 0 || lookup >= LookupCount)
        return "";
    return kLabels[lookup];
}

void iView::setViewLookup(iViewLookup value) {
    const iLookupFrame* frame = getLookupFrame(value);
    if (!frame)
        return;
    lookup = value;
    state.eye = vec(frame->eye);
    state.xAxis = vec(frame->xAxis);
    state.yAxis = vec(frame->yAxis);
    state.zAxis = vec(frame->zAxis);
    // For Top the last row is (0, 0, 100, 1): the view's origin lies at world (0, 0, 100), and the
    // inverse takes the world origin to (0, 0, -100).
    state.cameraMatrix = frameMatrix(frame->xAxis, frame->yAxis, frame->zAxis, frame->eye);
    state.viewMatrix = osg::Matrixd::inverse(state.cameraMatrix);
    copyViewState(home, state);
    updateInputPlane();
}

iInputPlane* iView::getInputPlane() const {
    return inputPlane.get();
}

void iView::updateInputPlane() {
    const iLookupFrame* frame = getLookupFrame(lookup);
    if (!frame || !inputPlane)
        return;
    // The table stores the normal before the y axis, but the matrix takes it third, so that x
    // cross y gives the normal; for Left, (0, -1, 0) x (0, 0, -1) = (1, 0, 0).
    inputPlane->setMatrix(frameMatrix(frame->planeXAxis, frame->planeYAxis, frame->planeNormal, frame->planeOrigin));
}
