/*
 * Collects clicked points into a polygon or a curve, both handled by one base tool that differs
 * only in the class name of the group it creates. The point list holds the placed points plus a
 * last entry that follows the cursor, so at step n it has n + 1 entries. Each change rebuilds the
 * preview group in a frame fitted to the points, and end() or close() drops the cursor entry and
 * commits the rest. The panels mirror the tool's "closed" and "interpolated" properties through
 * its change signals.
 */
#include "framework/cadsupport/tobrek/iCreatePolygonIA.h"

#include "framework/cadsupport/tobrek/iCurveGroup.h"
#include "framework/cadsupport/tobrek/iPolygonGroup.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace {

// The shortest distance between two placed points.
constexpr float MinimumVertexDistance = 1e-6f;

// v scaled to unit length, or v itself when it has none.
osg::Vec3f unitOrZero(osg::Vec3f v) {
    const float length = v.length();
    // A zero vector is handed back unchanged, which avoids a division by zero.
    if (length > 0.f)
        v /= length;
    return v;
}

using SetFlag = void (iPolygonGroup::*)(Kestrum*, bool);
using SetCurveFlag = void (iCurveGroup::*)(Kestrum*, bool);

} // namespace

// ---- iCreatePolygonBaseIA -----------------------------------------------------------------------

iCreatePolygonBaseIA::iCreatePolygonBaseIA() : _points(new osg::Vec3Array) {
    registerProperties();
    m_closed = true;
}

// The points are copied into an array of the new tool's own, so clicks in one tool do not move the
// other's points; the group under construction is shared.
iCreatePolygonBaseIA::iCreatePolygonBaseIA(const iCreatePolygonBaseIA& other)
    : iInteractor(other), _groupClassName(other._groupClassName),
      _points(new osg::Vec3Array(other._points->begin(), other._points->end())), _polygon(other._polygon) {
    m_closed = other.m_closed;
}

iCreatePolygonBaseIA::~iCreatePolygonBaseIA() = default;

void iCreatePolygonBaseIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "closed", "Geometry", &iCreatePolygonBaseIA::get_closed,
                              &iCreatePolygonBaseIA::set_closed);
    });
}

void iCreatePolygonBaseIA::start() {
    iInteractor::start();
    _points->clear();
    // The entry for the cursor at step 0; move() overwrites it.
    _points->push_back(osg::Vec3f(0, 0, 0));
    _polygon = nullptr;
    // The derived tools set the class name in their constructors. With no name there is no group,
    // and the methods below then neither preview nor commit anything.
    if (!_groupClassName.empty())
        _polygon = Kestrum::create<iPolygonGroup>(_groupClassName);
    if (_polygon) {
        // Set by hand first, because the connection passes on only the changes that follow.
        _polygon->set_closed(get_closed());
        closedChanged.connect(_polygon.get(), static_cast<SetFlag>(&iPolygonGroup::set_closed));
    }
    updatePolygonGeometry();
}

bool iCreatePolygonBaseIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    const int step = getCurrentStep();
    // At step n the entry n is the one that follows the cursor; the entries before it are placed
    // and stay put.
    if (step >= 0 && std::size_t(step) < _points->size())
        (*_points)[std::size_t(step)] = p.getLocalPos();
    updatePolygonGeometry();
    return true;
}

bool iCreatePolygonBaseIA::release(const iIAPoint& p) {
    const int step = getCurrentStep();
    // Entry step - 1 is the point placed last. The test precedes the base call, so a refused click
    // leaves both the step and the point list unchanged.
    if (step > 0 && std::size_t(step) <= _points->size() &&
        (p.getLocalPos() - (*_points)[std::size_t(step - 1)]).length() < MinimumVertexDistance) {
        emitMessage(
            lingwe::tr8("Impossibile aggiungere il vertice, distanza dal precedente inferiore al minimo "
                        "consentito"),
            MsgWarning);
        return true;
    }
    iInteractor::release(p);
    // Opens the cursor entry of the new step, at the click until the next move. After the first
    // click the list holds 2 entries at step 1.
    _points->push_back(p.getLocalPos());
    // The group joins the preview with the first placed point, as one point alone gives nothing to
    // draw.
    if (getCurrentStep() == 1 && _polygon)
        if (osg::Group* preview = getILayer())
            preview->addChild(_polygon.get());
    updatePolygonGeometry();
    return true;
}

void iCreatePolygonBaseIA::goBack() {
    iInteractor::goBack();
    // The step is read after the base has gone back. At 0 the group leaves the preview but is
    // kept, and the next first click adds it again.
    if (getCurrentStep() == 0 && _polygon)
        if (osg::Group* preview = getILayer(); preview && preview->containsNode(_polygon.get()))
            preview->removeChild(_polygon.get());
    if (!_points->empty())
        _points->pop_back();
    updatePolygonGeometry();
}

void iCreatePolygonBaseIA::end() {
    iInteractor::end();
    buildFinal();
}

// Closing commits just as end() does. Should both run, the second finds _polygon null and does
// nothing.
void iCreatePolygonBaseIA::close() {
    iInteractor::close();
    buildFinal();
}

bool iCreatePolygonBaseIA::canAccept() {
    // Three entries mean two placed points and the cursor, the same limit that buildFinal()
    // applies.
    return _polygon && _points->size() > 2;
}

// Gives the frame whose origin is the first point, whose x axis runs along the first edge and
// whose z axis is the normal of the points. It reads points[0] and points[1], so callers must pass
// at least two points.
osg::Matrixd iCreatePolygonBaseIA::polygonFrame(const osg::Vec3Array& points) {
    const osg::Vec3f p0 = points[0];
    const osg::Vec3f edge = points[1] - p0;
    const osg::Vec3f d = unitOrZero(edge);
    // This is the usual case right after the first click, when the cursor entry still lies on the
    // placed point and gives no direction.
    if (edge.length() < float(tobrek::MinimumLength))
        return osg::Matrixd::translate(osg::Vec3d(p0));
    osg::Vec3f n;
    const bool found = iGeometricBuilder::computeNormal(points, n) && std::fabs(n.length() - 1.f) < 1e-6f;
    // Two points, or points in one line, have no normal of their own, so the working plane's is
    // taken.
    if (!found) {
        n.set(0, 0, 1);
        // An edge along z is parallel to the substitute normal, and the cross products below would
        // vanish and leave a matrix without an inverse. This rotation turns local x onto +z
        // instead; an edge pointing down gets negative x values.
        if (std::fabs(d.z()) > 0.9999f)
            return osg::Matrixd::rotate(-std::numbers::pi / 2.0, osg::Vec3d(0, 1, 0)) *
                   osg::Matrixd::translate(osg::Vec3d(p0));
    }
    const osg::Vec3f b = unitOrZero(d ^ n);
    // Crossing back with d makes the normal exactly square to the first edge, even if n was
    // slightly off.
    const osg::Vec3f nn = unitOrZero(b ^ d);
    const osg::Vec3f y = unitOrZero(d ^ nn);
    const osg::Matrixd rows(d.x(), d.y(), d.z(), 0.0, nn.x(), nn.y(), nn.z(), 0.0, y.x(), y.y(), y.z(), 0.0,
                            p0.x(), p0.y(), p0.z(), 1.0);
    // The rows hold d, the normal and d ^ normal; the quarter turn about x moves the normal from
    // second to third place. With d = (1, 0, 0) and n = (0, 0, 1), y is (0, -1, 0), and after the
    // turn local y maps to (0, 1, 0) and local z to (0, 0, 1), so only the translation remains.
    return osg::Matrixd::rotate(-std::numbers::pi / 2.0, osg::Vec3d(1, 0, 0)) * rows;
}

void iCreatePolygonBaseIA::updatePolygonGeometry() {
    if (_points->size() < 2 || !_polygon)
        return;
    const osg::Matrixd frame = polygonFrame(*_points);
    _polygon->setMatrix(frame);
    // The inverse expresses the points in the group's own frame: (1, 1, 0) and (1, 3, 0) become
    // (0, 0, 0) and (2, 0, 0). The cursor entry is included, so the preview shows the edge still
    // being drawn.
    const osg::Matrixd inverse = osg::Matrixd::inverse(frame);
    osg::Vec3Array* vertices = _polygon->getVerts();
    vertices->clear();
    for (const osg::Vec3f& point : *_points)
        vertices->push_back(osg::Vec3f(osg::Vec3d(point) * inverse));
    _polygon->updateGeometry(false);
}

void iCreatePolygonBaseIA::buildFinal() {
    if (_points->size() < 3 || !_polygon)
        return;
    osg::ref_ptr<iPolygonGroup> polygon = _polygon;
    // Stored before the layer receives the new object.
    storeForUndo(getClassAlias());
    // Removes the cursor entry: after three clicks the list has 4 entries and the 3 placed ones
    // remain. The frame is computed anew below, since the cursor point had a share in the
    // preview's normal.
    _points->pop_back();
    const osg::Matrixd frame = polygonFrame(*_points);
    polygon->setMatrix(frame);
    const osg::Matrixd inverse = osg::Matrixd::inverse(frame);
    osg::Vec3Array* vertices = polygon->getVerts();
    vertices->clear();
    for (const osg::Vec3f& point : *_points)
        vertices->push_back(osg::Vec3f(osg::Vec3d(point) * inverse));
    polygon->updateGeometry(false);
    if (osg::Group* preview = getILayer())
        preview->removeChild(polygon.get());
    if (iGeometricsLayer* layer = getGeometricsLayer()) {
        // The frame is relative to the working plane, so the plane's matrix is applied after it.
        polygon->setWorldMatrix(frame * getLocalToWorldMatrix());
        layer->addObject(polygon.get(), true);
    }
    // Marks the object as committed; a further call returns at the top.
    _polygon = nullptr;
}

// ---- iCreatePolygonIA ---------------------------------------------------------------------------

iCreatePolygonIA::iCreatePolygonIA() {
    using lingwe::tr8;
    _groupClassName = "iPolygonGroup";
    setNumSteps(-1);
    addStep(tr8("Cliccare col pulsante sinistro del mouse per creare i punti della polilinea"), IaPoint3D);
    addStep(tr8("Polilinea creata"), IaPoint3D);
}

iCreatePolygonIA::~iCreatePolygonIA() = default;

// ---- iCreateCurveIA -----------------------------------------------------------------------------

iCreateCurveIA::iCreateCurveIA() {
    using lingwe::tr8;
    // Adds "interpolated" to this class; the base constructor has already registered "closed".
    registerProperties();
    m_interpolated = true;
    _groupClassName = "iCurveGroup";
    setNumSteps(-1);
    addStep(tr8("Cliccare col pulsante sinistro del mouse per creare i punti della curva"), IaPoint3D);
    addStep(tr8("Curva creato"), IaPoint3D);
}

iCreateCurveIA::~iCreateCurveIA() = default;

void iCreateCurveIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "interpolated", "Geometry",
                              &iCreateCurveIA::get_interpolated, &iCreateCurveIA::set_interpolated);
    });
}

void iCreateCurveIA::start() {
    iCreatePolygonBaseIA::start();
    // The group comes from a class name, so it is checked before the curve's own property is
    // touched.
    if (!_polygon || !Kestrum::isClassOf(_polygon->getClassName(), "iCurveGroup"))
        return;
    if (iProperty* property = _polygon->getClass()->getProperty("interpolated", true))
        property->setValue<bool>(_polygon.get(), get_interpolated());
    // The property above sets the starting value; this connection lets the curve follow the check
    // box while it is drawn.
    if (auto* curve = dynamic_cast<iCurveGroup*>(_polygon.get()))
        interpolatedChanged.connect(curve, static_cast<SetCurveFlag>(&iCurveGroup::set_interpolated));
}

// ---- panels -------------------------------------------------------------------------------------

namespace {

// The layout makes the new widget the parent of the box, so the box is deleted with it.
QWidget* checkBoxWidget(QCheckBox* box) {
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->addWidget(box, 0, 0);
    return widget;
}

} // namespace

iCreatePolygonBaseIAControlBarItem::iCreatePolygonBaseIAControlBarItem() {
    using lingwe::tr8;
    m_closed = new QCheckBox(tr8("Chiusa"));
    m_closed->setToolTip(tr8("Chiude la primitiva"));
    addWidget(checkBoxWidget(m_closed), QString());
    if (auto* tool = dynamic_cast<iCreatePolygonBaseIA*>(getInteractor())) {
        m_closed->setChecked(tool->get_closed());
        tool->closedChanged.connect(this, &iCreatePolygonBaseIAControlBarItem::slotToolClosedChanged);
    }
    // Connected after setChecked, so that setting the initial state does not write to the tool.
    connect(m_closed, &QCheckBox::toggled, this, &iCreatePolygonBaseIAControlBarItem::closedChanged);
}

iCreatePolygonBaseIAControlBarItem::~iCreatePolygonBaseIAControlBarItem() = default;

void iCreatePolygonBaseIAControlBarItem::closedChanged(bool on) {
    if (auto* tool = dynamic_cast<iCreatePolygonBaseIA*>(getInteractor()))
        tool->set_closed(on);
}

void iCreatePolygonBaseIAControlBarItem::slotToolClosedChanged(Kestrum*, bool value) {
    const iQSigBreak guard(this);
    m_closed->setChecked(value);
}

void iCreatePolygonBaseIAControlBarItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    const bool on = settings.read("closed").toBool();
    // The tool is set, not the box; its closedChanged signal updates the box.
    if (auto* tool = dynamic_cast<iCreatePolygonBaseIA*>(getInteractor()))
        tool->set_closed(on);
}

void iCreatePolygonBaseIAControlBarItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    auto* tool = dynamic_cast<iCreatePolygonBaseIA*>(getInteractor());
    // Without a tool the state of the box is saved instead.
    settings.write("closed", tool ? tool->get_closed() : m_closed->isChecked());
}

iCreatePolygonIAControlBarItem::iCreatePolygonIAControlBarItem() = default;

iCreatePolygonIAControlBarItem::~iCreatePolygonIAControlBarItem() = default;

// The base constructor runs first, so "Chiusa" is already in the panel when "Interpolante" is
// added.
iCreateCurveIAControlBarItem::iCreateCurveIAControlBarItem() {
    using lingwe::tr8;
    m_interpolated = new QCheckBox(tr8("Interpolante"));
    m_interpolated->setToolTip(
        tr8("Se attivo effettua l'interpolazione per i punti di controllo, altrimenti ne "
            "esegue l'approssimazione"));
    addWidget(checkBoxWidget(m_interpolated), QString());
    if (auto* tool = dynamic_cast<iCreateCurveIA*>(getInteractor())) {
        m_interpolated->setChecked(tool->get_interpolated());
        tool->interpolatedChanged.connect(this, &iCreateCurveIAControlBarItem::slotToolInterpolatedChanged);
    }
    connect(m_interpolated, &QCheckBox::toggled, this, &iCreateCurveIAControlBarItem::interpolatedChanged);
}

iCreateCurveIAControlBarItem::~iCreateCurveIAControlBarItem() = default;

void iCreateCurveIAControlBarItem::interpolatedChanged(bool on) {
    if (auto* tool = dynamic_cast<iCreateCurveIA*>(getInteractor()))
        tool->set_interpolated(on);
}

// setChecked emits toggled only when the state changes, so the exchange between box and tool comes
// to an end.
void iCreateCurveIAControlBarItem::slotToolInterpolatedChanged(Kestrum*, bool value) {
    m_interpolated->setChecked(value);
}

void iCreateCurveIAControlBarItem::loadState(iSettings& settings) {
    // The base handles "closed" and the keys of its own bases; only "interpolated" is added here,
    // and saveState() mirrors this.
    iCreatePolygonBaseIAControlBarItem::loadState(settings);
    const bool on = settings.read("interpolated").toBool();
    if (auto* tool = dynamic_cast<iCreateCurveIA*>(getInteractor()))
        tool->set_interpolated(on);
}

void iCreateCurveIAControlBarItem::saveState(iSettings& settings) {
    iCreatePolygonBaseIAControlBarItem::saveState(settings);
    auto* tool = dynamic_cast<iCreateCurveIA*>(getInteractor());
    settings.write("interpolated", tool ? tool->get_interpolated() : m_interpolated->isChecked());
}
