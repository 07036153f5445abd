/*
 * Turns three clicks on the working plane into an arc, previewing it between clicks. release()
 * checks a click before the base class accepts it, creates the arc after the first one and then
 * signals the step; move() reshapes that same arc by the rules of the current mode; end() moves it
 * from the preview into the layer. The step signal drives the prompts, what is visible and whether
 * the panel's mode box is enabled, so code that changes the step must emit it afterwards. Points
 * and the arc's matrix stay in working-plane coordinates until end() converts them to world ones.
 */
#include "framework/cadsupport/tobrek/iCreateArcIA.h"

#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeGroup.h"
#include "translation/LingweText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <osg/Geometry>
#include <osg/Group>
#include <osg/LineStipple>

#include <cmath>

namespace {

constexpr float SinglePi = 3.1415927f;

// A zero vector comes back unchanged instead of being divided by zero, so callers can recognise a
// missing direction by its length of 0.
osg::Vec3f normalised(osg::Vec3f v) {
    const float length = v.length();
    if (length > 0.f)
        v /= length;
    return v;
}

using SetMode = void (iCreateArcIA::*)(iCreateArcIA::iArcCreationMode);

// The arc's frame in working-plane coordinates, where the plane's normal is (0, 0, 1): origin
// at the centre, x along the chord, z the plane's normal. (iInteractor::computeIPlaneMatrix
// takes the plane's world normal, which is (0, 0, 1) here only on the plan: on any other
// working plane it would tilt the arc out of the plane.)
osg::Matrixd arcFrame(const osg::Vec3f& origin, const osg::Vec3f& chord) {
    // The chord must already have length 1, because x * (x * up) is the part of up along x only
    // for a unit vector. Removing that part makes z perpendicular to x; for a chord lying in the
    // plane nothing is removed and z stays (0, 0, 1).
    osg::Vec3d x(chord);
    const osg::Vec3d up(0, 0, 1);
    osg::Vec3d z = up - x * (x * up);
    // A missing chord, or one parallel to the normal, fixes no frame, so the arc is only moved to
    // the origin point and keeps the plane's axes.
    if (x.length() < tobrek::MinimumLength || z.length() < 1e-9)
        return osg::Matrixd::translate(osg::Vec3d(origin));
    x.normalize();
    z.normalize();
    const osg::Vec3d y = z ^ x;
    // OSG multiplies row vectors from the left, so the rows hold the x, y and z axes and the last
    // row the origin.
    return osg::Matrixd(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, z.x(), z.y(), z.z(), 0.0,
                        origin.x(), origin.y(), origin.z(), 1.0);
}

} // namespace

iCreateArcIA::iCreateArcIA() : _chordLine(new osg::Geode) {
    registerProperties();
    // The mode comes first because the prompts depend on it. The slot is called directly since the
    // step signal is connected only further down.
    set_creationmode(CSAMode);
    slotStepChanged(getCurrentStep());
    setContinuos(false);
    sigStepChanged.connect(this, &iCreateArcIA::slotStepChanged);
}

iCreateArcIA::iCreateArcIA(const iCreateArcIA& other)
    : iInteractor(other), firstPoint(other.firstPoint), _chordLine(other._chordLine), _arc(other._arc),
      m_creationmode(other.m_creationmode) {
    // The copy connects its own slot, so that its own step signal updates its prompts and
    // visibility.
    sigStepChanged.connect(this, &iCreateArcIA::slotStepChanged);
}

iCreateArcIA& iCreateArcIA::operator=(const iCreateArcIA& other) {
    if (this != &other) {
        firstPoint = other.firstPoint;
        _chordLine = other._chordLine;
        _arc = other._arc;
        // Assigning through the setter lets listeners of the mode signals, such as the panel,
        // follow the new mode.
        set_creationmode(other.m_creationmode);
    }
    return *this;
}

iCreateArcIA::~iCreateArcIA() = default;

void iCreateArcIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        // set_creationmode is overloaded, so the cast selects the version that takes the mode
        // alone.
        __register_property__(staticClass(), "iArcCreationMode", "creationmode", "None",
                              &iCreateArcIA::get_creationmode,
                              static_cast<SetMode>(&iCreateArcIA::set_creationmode));
    });
}

void iCreateArcIA::set_creationmode(iArcCreationMode mode) {
    setPropertyMember("creationmode", m_creationmode, mode, creationmodeChanging, creationmodeChanged);
}

void iCreateArcIA::slotStepChanged(int step) {
    using lingwe::tr8;
    // Clearing first keeps the prompts of the previous mode from piling up. Three steps take
    // clicks; the fourth text is for the finished arc.
    if (step == 0) {
        clearSteps();
        setNumSteps(3);
        if (m_creationmode == CSAMode) {
            addStep(tr8("Cliccare col pulsante sinistro per selezionare la posizione del centro"), IaPoint3D);
            addStep(tr8("Cliccare col pulsante sinistro per definire il raggio"), IaPoint3D);
            addStep(tr8("Cliccare col pulsante sinistro per definire l'angolo"), IaPoint3D);
        } else {
            addStep(tr8("Cliccare col pulsante sinistro per selezionare il primo punto"), IaPoint3D);
            addStep(tr8("Cliccare col pulsante sinistro per definire la corda"), IaPoint3D);
            addStep(tr8("Cliccare col pulsante sinistro per definire la tangente"), IaPoint3D);
        }
        addStep(tr8("Arco creato"), IaPoint3D);
    }
    // In chord mode the arc has no usable shape until both chord ends are known, so it stays
    // hidden at step 1 and appears at step 2. In centre mode it shows from the first click, as a
    // full circle that grows.
    if (_arc)
        _arc->set_visible(step > 1 || m_creationmode == CSAMode);
    iNodeGroup::setNodeFlag(_chordLine.get(), 0, step == 1 && m_creationmode == SETMode);
}

void iCreateArcIA::init() {
    iInteractor::init();
    if (osg::Group* preview = getILayer())
        preview->addChild(_chordLine.get());
}

void iCreateArcIA::start() {
    iInteractor::start();
    // Emitting the current step brings prompts, visibility and panel into line with the tool as it
    // starts; at step 0 this builds the prompts for a mode chosen after construction.
    sigStepChanged(getCurrentStep());
}

bool iCreateArcIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (m_creationmode == CSAMode)
        moveImplCSAMode(p);
    else
        moveImplSETMode(p);
    return true;
}

void iCreateArcIA::moveImplCSAMode(const iIAPoint& p) {
    if (!_arc)
        return;
    // release() put the centre into the matrix as a translation, so it is read back from there
    // instead of being kept twice.
    const osg::Vec3f centre = osg::Vec3f(_arc->getMatrix().getTrans());
    if (getCurrentStep() == 1) {
        _arc->set_radius((p.getLocalPos() - centre).length());
    } else if (getCurrentStep() == 2) {
        const osg::Vec3f v = normalised(p.getLocalPos() - centre);
        // In this mode the matrix is a pure translation, so its 3x3 part leaves the direction as
        // it is. Clearing z and normalising again gives a unit vector in the arc's plane, whose x
        // is the cosine needed below.
        osg::Vec3f w =
            osg::Vec3f(osg::Matrixd::transform3x3(osg::Matrixd::inverse(_arc->getMatrix()), osg::Vec3d(v)));
        w.z() = 0.f;
        w = normalised(w);
        // Rounding can push x slightly beyond 1, where acos has no result, hence the clamp. acos
        // covers only 0 to 180, and the sign of y picks the half: (0, -1) gives 90, then -90,
        // which the arc stores as 270. With the pointer exactly on the centre w is zero and the
        // result is also -90.
        float a = std::acos(std::max(-1.f, std::min(1.f, w.x()))) * 180.f / SinglePi;
        if (w.y() <= 0.f)
            a = -a;
        // Pointing back along the start direction means a full circle; an end angle of 0 would
        // equal the start angle and leave an arc without span.
        if (std::fabs(a) < 0.01f)
            a = 360.f;
        _arc->set_endangle(double(a));
    }
}

void iCreateArcIA::moveImplSETMode(const iIAPoint& p) {
    if (getCurrentStep() == 1) {
        updateLine(firstPoint, p.getLocalPos());
        // At step 1 only the dashed chord follows the pointer; the arc exists already but is
        // hidden.
        return;
    }
    if (getCurrentStep() != 2 || !_arc)
        return;
    const osg::Vec3f A = firstPoint;
    // At step 2 the last released position is the chord's second end, where the tangent applies.
    const osg::Vec3f B = getLastReleasedPos().getLocalPos();
    const osg::Vec3f P = p.getLocalPos();
    osg::Vec3f c = B - A;
    const float L = c.length();
    if (L > 0.f)
        c /= L;
    const osg::Vec3f t = normalised(P - B);
    // With the pointer on B there is no tangent direction, so the arc keeps the shape of the
    // previous move.
    if (t.length() == 0.f)
        return;
    const float theta = std::acos(std::max(-1.f, std::min(1.f, t * c)));
    // Near 0 or pi the sine below approaches 0 and the radius grows without bound. Written as a
    // negated range, the test also rejects a NaN.
    if (!(theta > 0.001f && theta < 3.1405926535897932f))
        return;
    // The angle between tangent and chord is half the central angle of the chord, so L = 2 r
    // sin(theta). A chord of 10 at 90 degrees gives radius 5, at 30 degrees radius 10.
    _arc->set_radius(double(L) / (2.0 * std::sin(double(theta))));
    // n is normal to the plane of chord and tangent, and m is perpendicular to the tangent,
    // pointing to the side the arc bends to. The centre lies one radius from B along m. For A (0,
    // 0), B (10, 0) and a tangent of (0, 1), m is (-1, 0) and the centre (5, 0).
    const osg::Vec3f n = normalised(c ^ t);
    const osg::Vec3f m = normalised(n ^ t);
    const osg::Vec3f O = B + m * float(_arc->get_radius());
    _arc->setMatrix(arcFrame(O, c));
    const osg::Vec3f tt = normalised(
        osg::Vec3f(osg::Matrixd::transform3x3(osg::Matrixd::inverse(_arc->getMatrix()), osg::Vec3d(t))));
    // Half the arc's span in degrees, laid out on both sides of 90 or 270. With theta 60 it is
    // 120, so around 90 the angles are -30 and 210; the arc stores 330 and 210 and draws from -30.
    const double alpha = (double(SinglePi) - double(theta)) * 180.0 / double(SinglePi);
    if (tt.y() > 0.f) {
        _arc->set_startangle(90.0 - alpha);
        _arc->set_endangle(90.0 + alpha);
    } else {
        _arc->set_startangle(270.0 - alpha);
        _arc->set_endangle(270.0 + alpha);
    }
}

bool iCreateArcIA::release(const iIAPoint& p) {
    using lingwe::tr8;
    const int step = getCurrentStep();
    const osg::Vec3f local = p.getLocalPos();
    // The checks come before the base release() because that call accepts the click and advances
    // the step. Returning early leaves the step where it was, and the user can click again.
    if (m_creationmode == SETMode && step == 1 && (firstPoint - local).length() < tobrek::MinimumLength) {
        emitMessage(tr8("Lunghezza della corda inferiore al minimo consentito"), MsgWarning);
        return true;
    }
    if (m_creationmode == SETMode && step == 2) {
        const osg::Vec3f P = getCurrentPos().getLocalPos();
        osg::Vec3f d1 = firstPoint - P;
        osg::Vec3f d2 = getLastReleasedPos().getLocalPos() - P;
        if (d1.length() < tobrek::MinimumLength || d2.length() < tobrek::MinimumLength) {
            emitMessage(tr8("Impossibile creare l'arco, impossibile determinare il raggio"), MsgWarning);
            return true;
        }
        d1.normalize();
        d2.normalize();
        // The product of the two unit vectors is the cosine of the angle at P between the chord
        // ends. P between the ends gives -1 and P beyond an end gives 1, so the absolute value
        // catches both; at a right angle it is 0 and the point is accepted.
        if (std::fabs(double(d1 * d2)) > tobrek::cosHalfDegree()) {
            emitMessage(
                tr8("Impossibile creare l'arco: lunghezza del raggio superiore al massimo consentito"),
                MsgWarning);
            return true;
        }
    }
    // At step 1 the last released position is the centre, so this distance is the radius about to
    // be fixed.
    if (m_creationmode == CSAMode && step == 1 &&
        (local - getLastReleasedPos().getLocalPos()).length() < tobrek::MinimumLength) {
        emitMessage(tr8("Impossibile definire il raggio. Lunghezza inferiore al minimo consentito"),
                    MsgWarning);
        return true;
    }
    iInteractor::release(p);
    // Step 1 after the base call means that the first click was just accepted. Both modes create
    // the arc here, as a full circle of radius 0, and a reference left from an earlier attempt is
    // replaced.
    if (getCurrentStep() == 1) {
        firstPoint = local;
        _arc = new iArcGroup;
        _arc->set_radius(0.0);
        _arc->set_startangle(0.0);
        _arc->set_endangle(360.0);
        if (osg::Group* preview = getILayer())
            preview->addChild(_arc.get());
        _arc->setMatrix(osg::Matrixd::translate(osg::Vec3d(local)));
        _arc->updateGeometry(false);
    }
    // The signal comes after the arc exists, so that slotStepChanged() can hide it at once in
    // chord mode.
    sigStepChanged(getCurrentStep());
    return true;
}

void iCreateArcIA::goBack() {
    if (_arc) {
        // The step is tested before the base class goes back, so it is the step being left.
        // Leaving step 2 restores the full circle for choosing the radius again; leaving step 1
        // takes the arc out of the preview.
        if (getCurrentStep() == 2) {
            _arc->set_startangle(0.0);
            _arc->set_endangle(360.0);
        } else if (getCurrentStep() == 1) {
            if (osg::Group* preview = getILayer())
                preview->removeChild(_arc.get());
        }
    }
    iInteractor::goBack();
    sigStepChanged(getCurrentStep());
}

void iCreateArcIA::end() {
    iInteractor::end();
    if (!_arc)
        return;
    // This local reference keeps the arc alive while the preview drops it and the member is
    // cleared. The undo step is stored before the layer is changed, and without an arc neither
    // happens.
    osg::ref_ptr<iArcGroup> arc = _arc;
    storeForUndo(getClassAlias());
    if (iGeometricsLayer* layer = getGeometricsLayer())
        layer->addObject(arc.get(), true);
    if (osg::Group* preview = getILayer())
        preview->removeChild(arc.get());
    // With row vectors the left factor applies first: from the arc to the working plane, then from
    // the plane to the world.
    arc->setWorldMatrix(arc->getMatrix() * getLocalToWorldMatrix());
    _arc = nullptr;
}

void iCreateArcIA::updateLine(const osg::Vec3f& from, const osg::Vec3f& to) {
    // Removing the old drawable keeps the geode at one segment; otherwise each pointer move would
    // leave another line behind.
    _chordLine->removeDrawables(0, _chordLine->getNumDrawables());
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(from);
    vertices->push_back(to);
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUInt> line = new osg::DrawElementsUInt(GL_LINES);
    line->push_back(0);
    line->push_back(1);
    geometry->addPrimitiveSet(line.get());
    osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
    colour->push_back(osg::Vec4f(0, 0, 0, 1));
    geometry->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
    // The 16-bit pattern draws eight pixels and skips eight, which gives the dashed look.
    geometry->getOrCreateStateSet()->setAttributeAndModes(
        new osg::LineStipple(1, 0x00FF), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    _chordLine->addDrawable(geometry.get());
}

// ---- iCreateArcIAControlBarItem -----------------------------------------------------------------

iCreateArcIAControlBarItem::iCreateArcIAControlBarItem() {
    using lingwe::tr8;
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(tr8("Metodo di creazione")));
    m_mode = new QComboBox;
    // The order of the entries must match the enum values, because index and mode are converted
    // into each other directly: 0 is centre mode, 1 chord mode.
    m_mode->addItem(tr8("Centro - Inizio - Angolo"));
    m_mode->addItem(tr8("Inizio - Fine - Tangente"));
    m_mode->setToolTip(tr8("Sceglie il metodo di creazione"));
    layout->addWidget(m_mode);
    addWidget(widget, QString());
    if (auto* tool = dynamic_cast<iCreateArcIA*>(getInteractor())) {
        // The index is set before the box's own signal is connected, so filling the panel does not
        // write the mode back to the tool.
        m_mode->setCurrentIndex(int(tool->get_creationmode()));
        m_mode->setEnabled(tool->getCurrentStep() == 0);
        tool->creationmodeChanged.connect(this, &iCreateArcIAControlBarItem::slotToolModeChanged);
        tool->sigStepChanged.connect(this, &iCreateArcIAControlBarItem::slotToolStepChanged);
    }
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &iCreateArcIAControlBarItem::creationmodeChanged);
}

iCreateArcIAControlBarItem::~iCreateArcIAControlBarItem() = default;

void iCreateArcIAControlBarItem::slotToolModeChanged(Kestrum*, iCreateArcIA::iArcCreationMode mode) {
    // Choosing an entry sets the tool's mode, which calls this slot; the box already has that
    // index, Qt emits no further change, and the loop ends.
    m_mode->setCurrentIndex(int(mode));
}

void iCreateArcIAControlBarItem::slotToolStepChanged(int step) {
    m_mode->setEnabled(step == 0);
}

void iCreateArcIAControlBarItem::creationmodeChanged(int index) {
    // An index other than 1, including the -1 of a box without selection, selects centre mode.
    if (auto* tool = dynamic_cast<iCreateArcIA*>(getInteractor()))
        tool->set_creationmode(index == 1 ? iCreateArcIA::SETMode : iCreateArcIA::CSAMode);
}

void iCreateArcIAControlBarItem::loadState(iSettings& settings) {
    // "ripeti" as in every repeat panel, then "mode".
    iContControlBarItem::loadState(settings);
    auto* tool = dynamic_cast<iCreateArcIA*>(getInteractor());
    if (!tool)
        return;
    // The current mode is the default for a missing key. The value goes to the tool and not to the
    // box, which follows through the mode signal.
    const int mode = settings.read("mode", int(tool->get_creationmode())).toInt();
    tool->set_creationmode(mode == 1 ? iCreateArcIA::SETMode : iCreateArcIA::CSAMode);
}

void iCreateArcIAControlBarItem::saveState(iSettings& settings) {
    iContControlBarItem::saveState(settings);
    // The mode is written as the plain number 0 or 1 that loadState() compares against, so the
    // enum values are part of the saved format.
    if (auto* tool = dynamic_cast<iCreateArcIA*>(getInteractor()))
        settings.write("mode", int(tool->get_creationmode()));
}
