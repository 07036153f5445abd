/*
 * Turns two clicks into a line object: the first accepted point puts a line into the preview
 * group, cursor moves stretch and turn it, and end() hands it to the geometrics layer. The line
 * lies along its own x axis, so its length and its matrix describe it completely. With the link
 * on, end() also begins the next line, and chainPending marks that state so that switching the
 * link off can take the line away again.
 */
#include "framework/cadsupport/tobrek/iCreateLineIA.h"

#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "translation/LingweText.h"

#include <osg/Group>

namespace {

// The shortest segment the tool accepts between its two points.
constexpr float MinimumSegment = 1e-6f;

// The frame of a line in working-plane coordinates: origin at `origin`, x axis along
// `direction`, z axis the plane's normal, which in these coordinates is (0, 0, 1); a pure
// translation for a direction shorter than 1e-5. (iInteractor::computeIPlaneMatrix takes the
// plane's world normal, which only equals (0, 0, 1) on the plan: on any other plane it tilts
// the frame, and a direction parallel to that world normal collapses it to a translation.)
osg::Matrixd planeFrame(const osg::Vec3f& origin, const osg::Vec3f& direction) {
    if (direction.length() < tobrek::MinimumLength)
        return osg::Matrixd::translate(osg::Vec3d(origin));
    osg::Vec3d x(direction);
    x.normalize();
    // Taking its part along x out of (0, 0, 1) leaves a z axis square to x even when the direction
    // climbs out of the plane. For direction (0, 2, 0): x = (0, 1, 0), z = (0, 0, 1) and y = z ^ x
    // = (-1, 0, 0).
    osg::Vec3d z = osg::Vec3d(0, 0, 1) - x * (x * osg::Vec3d(0, 0, 1));
    // Nothing is left of z when the direction runs along the plane's normal, so no frame can be
    // built from it.
    if (z.length() < 1e-9)
        return osg::Matrixd::translate(osg::Vec3d(origin));
    z.normalize();
    const osg::Vec3d y = z ^ x;
    // OSG multiplies row vectors from the left: the axes are the rows and the origin is the last
    // row.
    return osg::Matrixd(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, z.x(), z.y(), z.z(), 0.0,
                        origin.x(), origin.y(), origin.z(), 1.0);
}

} // namespace

iCreateLineIA::iCreateLineIA() {
    using lingwe::tr8;
    setNumSteps(2);
    addStep(tr8("Cliccare col pulsante sinistro del mouse per creare il punto iniziale"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro del mouse per creare il punto finale"), IaPoint3D);
    addStep(tr8("Linea creata"), IaPoint3D);
    setContinuos(true);
    setLinked(false);
    sigLinkedChanged.connect(this, &iCreateLineIA::slotLinkedChanged);
}

iCreateLineIA::iCreateLineIA(const iCreateLineIA& other)
    : iInteractor(other), _line(other._line), chainPending(other.chainPending) {
    sigLinkedChanged.connect(this, &iCreateLineIA::slotLinkedChanged);
}

iCreateLineIA& iCreateLineIA::operator=(const iCreateLineIA& other) {
    if (this != &other) {
        _line = other._line;
        chainPending = other.chainPending;
    }
    return *this;
}

iCreateLineIA::~iCreateLineIA() = default;

void iCreateLineIA::dropLine() {
    if (osg::Group* preview = getILayer(); preview && _line)
        preview->removeChild(_line.get());
    _line = nullptr;
}

void iCreateLineIA::start() {
    iInteractor::start();
}

bool iCreateLineIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (getCurrentStep() == 1)
        updateLineGeometry(p.getLocalPos());
    return true;
}

bool iCreateLineIA::release(const iIAPoint& p) {
    // Tested before the base class sees the click, so a refused point changes neither the step nor
    // the last released point.
    if (getCurrentStep() == 1 &&
        (p.getLocalPos() - getLastReleasedPos().getLocalPos()).length() < MinimumSegment) {
        emitMessage(lingwe::tr8("Impossibile creare la linea, lunghezza inferiore al minimo consentito"),
                    MsgWarning);
        return true;
    }
    iInteractor::release(p);
    // The step is read after the base call: 1 here means that the start point has just been taken.
    if (!_line && getCurrentStep() == 1) {
        _line = new iLineGroup;
        _line->set_p1(osg::Vec3f(0, 0, 0));
        if (osg::Group* preview = getILayer())
            preview->addChild(_line.get());
        updateLineGeometry(p.getLocalPos());
    }
    return true;
}

void iCreateLineIA::updateLineGeometry(const osg::Vec3f& endPoint) {
    if (!_line)
        return;
    const osg::Vec3f start = getLastReleasedPos().getLocalPos();
    const osg::Vec3f direction = endPoint - start;
    const osg::Matrixd frame = planeFrame(start, direction);
    // From (1, 1, 0) to (4, 5, 0) the length is 5: p2 becomes (5, 0, 0), and the frame's x axis
    // (0.6, 0.8, 0) carries it onto the end point.
    _line->set_p2(osg::Vec3f(direction.length(), 0, 0));
    _line->setMatrix(frame);
    _line->updateGeometry(false);
}

void iCreateLineIA::end() {
    iInteractor::end();
    if (_line) {
        // Keeps the line alive while the preview group and _line let go of it.
        osg::ref_ptr<iLineGroup> line = _line;
        storeForUndo(getClassAlias());
        if (osg::Group* preview = getILayer())
            preview->removeChild(line.get());
        if (iGeometricsLayer* layer = getGeometricsLayer()) {
            line->setWorldMatrix(line->getMatrix() * getLocalToWorldMatrix());
            layer->addObject(line.get(), true);
        }
        _line = nullptr;
    }
    chainPending = isLinked();
    if (isLinked()) {
        _line = new iLineGroup;
        if (osg::Group* preview = getILayer())
            preview->addChild(_line.get());
        _line->set_p1(osg::Vec3f(0, 0, 0));
        updateLineGeometry(getCurrentPos().getLocalPos());
        // The end point just released serves as the start point, so the step for placing one is
        // skipped.
        setCurrentStep(getCurrentStep() + 1);
    }
}

void iCreateLineIA::goBack() {
    // Must come before the base call, which changes the step tested here.
    if (_line && getCurrentStep() == 1) {
        dropLine();
        chainPending = false;
    }
    iInteractor::goBack();
}

void iCreateLineIA::slotLinkedChanged(bool linked) {
    // Only a line begun by end() is dropped; one whose start point was clicked by hand stays when
    // the link is switched off.
    if (!chainPending || linked || !_line || getCurrentStep() != 1)
        return;
    dropLine();
    setCurrentStep(getCurrentStep() - 1);
    chainPending = false;
}

// ---- iCreateLineIAControlBarItem ----------------------------------------------------------------

iCreateLineIAControlBarItem::iCreateLineIAControlBarItem() = default;

iCreateLineIAControlBarItem::~iCreateLineIAControlBarItem() = default;
