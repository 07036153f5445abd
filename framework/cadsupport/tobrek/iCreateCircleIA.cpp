/*
 * Runs the circle and ellipse tools, which share one life cycle through the three templates and
 * helpers at the top. The first accepted click creates an object of zero size in the preview,
 * pointer moves resize it, and end() hands it to the layer as one undo step. Later clicks set no
 * sizes themselves: what is committed is the size from the last move. Until the commit the
 * object's matrix is a plain translation in working-plane coordinates.
 */
#include "framework/cadsupport/tobrek/iCreateCircleIA.h"

#include "framework/cadsupport/tobrek/iCircleGroup.h"
#include "framework/cadsupport/tobrek/iEllipseGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "translation/LingweText.h"

#include <osg/Group>

#include <cmath>

namespace {

// What both tools do when they step back: at step 1 the object under construction leaves the
// preview (the reference stays until the next first click replaces it).
void circleToolsLeavePreview(iInteractor& tool, osg::Node* object) {
    if (object && tool.getCurrentStep() == 1)
        if (osg::Group* preview = tool.getILayer())
            preview->removeChild(object);
}

// The commit of both tools, after the base end() and the undo step: the object into the
// layer, out of the preview, and placed in the world.
template <class T> void circleToolsCommit(iInteractor& tool, osg::ref_ptr<T>& held) {
    // The local reference keeps the object alive between leaving the preview and clearing the
    // tool's member. Clearing it last means a second end() finds nothing to commit.
    osg::ref_ptr<T> object = held;
    if (iGeometricsLayer* layer = tool.getGeometricsLayer())
        layer->addObject(object.get(), true);
    if (osg::Group* preview = tool.getILayer())
        preview->removeChild(object.get());
    // The object's own matrix comes first, then the plane's, as OSG's row-vector order requires.
    object->setWorldMatrix(object->getMatrix() * tool.getLocalToWorldMatrix());
    held = nullptr;
}

// A new object at the first click: into the preview, placed at the point.
template <class T> void circleToolsPlace(iInteractor& tool, T* object, const osg::Vec3f& at) {
    if (osg::Group* preview = tool.getILayer())
        preview->addChild(object);
    object->setMatrix(osg::Matrixd::translate(osg::Vec3d(at)));
    object->updateGeometry(false);
}

} // namespace

// ---- iCreateCircleIA ----------------------------------------------------------------------------

iCreateCircleIA::iCreateCircleIA() {
    using lingwe::tr8;
    // Two clicks but three texts: the last one is for the finished circle. The ellipse tool
    // likewise has three clicks and four texts.
    setNumSteps(2);
    addStep(tr8("Cliccare col pulsante sinistro per selezionare la posizione del centro"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro per definire il raggio"), IaPoint3D);
    addStep(tr8("Cerchio creato"), IaPoint3D);
    setContinuos(false);
}

// The copy holds a reference to the same circle, not a duplicate, so a resize through one tool
// shows in the other.
iCreateCircleIA::iCreateCircleIA(const iCreateCircleIA& other) : iInteractor(other), _circle(other._circle) {}

iCreateCircleIA& iCreateCircleIA::operator=(const iCreateCircleIA& other) {
    if (this != &other)
        _circle = other._circle;
    return *this;
}

iCreateCircleIA::~iCreateCircleIA() = default;

void iCreateCircleIA::start() {
    iInteractor::start();
}

bool iCreateCircleIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // The step is tested as well as the pointer, because after going back to step 0 the member
    // still holds the circle taken out of the preview.
    if (_circle && getCurrentStep() == 1)
        _circle->set_radius(double((p.getLocalPos() - _circle->get_position()).length()));
    return true;
}

bool iCreateCircleIA::release(const iIAPoint& p) {
    // The base call advances the step first, so step 1 below means that the centre was just
    // accepted. The second click does not enter the branch and keeps the circle being drawn.
    iInteractor::release(p);
    if (getCurrentStep() == 1) {
        _circle = new iCircleGroup;
        _circle->set_radius(0.0);
        circleToolsPlace(*this, _circle.get(), p.getLocalPos());
    }
    return true;
}

void iCreateCircleIA::goBack() {
    // This must precede the base goBack(): the helper looks for step 1, the step being left.
    circleToolsLeavePreview(*this, _circle.get());
    iInteractor::goBack();
}

void iCreateCircleIA::end() {
    iInteractor::end();
    if (!_circle)
        return;
    // The undo step is stored before the layer receives the circle. An end() without a circle
    // stores none.
    storeForUndo(getClassAlias());
    circleToolsCommit(*this, _circle);
}

// ---- iCreateEllipseIA ---------------------------------------------------------------------------

iCreateEllipseIA::iCreateEllipseIA() {
    using lingwe::tr8;
    setNumSteps(3);
    addStep(tr8("Cliccare col pulsante sinistro per selezionare la posizione del centro"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro per definire il primo semiasse"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro per definire il secondo semiasse"), IaPoint3D);
    addStep(tr8("Ellisse creata"), IaPoint3D);
    setContinuos(false);
}

iCreateEllipseIA::iCreateEllipseIA(const iCreateEllipseIA& other)
    : iInteractor(other), _ellipse(other._ellipse) {}

iCreateEllipseIA& iCreateEllipseIA::operator=(const iCreateEllipseIA& other) {
    if (this != &other)
        _ellipse = other._ellipse;
    return *this;
}

iCreateEllipseIA::~iCreateEllipseIA() = default;

void iCreateEllipseIA::start() {
    iInteractor::start();
}

bool iCreateEllipseIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (!_ellipse)
        return true;
    if (getCurrentStep() == 1) {
        // Only the distance counts, not the direction: the first semiaxis stays on the plane's x
        // direction. The second follows at half its length so that an ellipse is visible before it
        // is chosen, for example 10 and 5.
        const double a = double((p.getLocalPos() - _ellipse->get_position()).length());
        _ellipse->set_semiaxis1(a);
        _ellipse->set_semiaxis2(a / 2.0);
    } else if (getCurrentStep() == 2) {
        // The inverse matrix brings the pointer into the ellipse's own coordinates, where y is the
        // distance from the first axis. The absolute value lets the pointer be on either side: (7,
        // -3) gives 3, and the 7 has no effect.
        const osg::Vec3d q = osg::Vec3d(p.getLocalPos()) * _ellipse->getInverseMatrix();
        _ellipse->set_semiaxis2(std::fabs(q.y()));
    }
    return true;
}

bool iCreateEllipseIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    if (getCurrentStep() == 1) {
        // Each accepted first click starts a new ellipse, replacing a reference left after going
        // back.
        _ellipse = new iEllipseGroup;
        _ellipse->set_semiaxis1(0.0);
        _ellipse->set_semiaxis2(0.0);
        circleToolsPlace(*this, _ellipse.get(), p.getLocalPos());
    }
    return true;
}

void iCreateEllipseIA::goBack() {
    circleToolsLeavePreview(*this, _ellipse.get());
    iInteractor::goBack();
}

void iCreateEllipseIA::end() {
    iInteractor::end();
    if (!_ellipse)
        return;
    storeForUndo(getClassAlias());
    circleToolsCommit(*this, _ellipse);
}

// ---- panels -------------------------------------------------------------------------------------

iCreateCircleIAControlBarItem::iCreateCircleIAControlBarItem() = default;

iCreateCircleIAControlBarItem::~iCreateCircleIAControlBarItem() = default;

iCreateEllipseIAControlBarItem::iCreateEllipseIAControlBarItem() = default;

iCreateEllipseIAControlBarItem::~iCreateEllipseIAControlBarItem() = default;
