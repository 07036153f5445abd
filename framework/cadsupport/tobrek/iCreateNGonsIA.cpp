/*
 * Builds a regular polygon from a centre click and a cursor distance, and offers its number of
 * sides in a panel. The polygon under construction listens to the tool's nsegsChanged from the
 * first click until end() disconnects it. The panel listens to the same signal and writes back
 * through the tool's setter, so the tool's property is the one value that preview, spin box and
 * saved state share.
 */
#include "framework/cadsupport/tobrek/iCreateNGonsIA.h"

#include "framework/cadsupport/tobrek/iNGonsGroup.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "translation/LingweText.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include <osg/Group>

namespace {

constexpr int NGonsToolDefaultSides = 5;
constexpr int NGonsPanelMinimumSides = 3;

using NGonsFollow = void (iNGonsGroup::*)(Kestrum*, int);

} // namespace

iCreateNGonsIA::iCreateNGonsIA() {
    using lingwe::tr8;
    registerProperties();
    setNumSteps(2);
    addStep(tr8("Cliccare col pulsante sinistro per selezionare la posizione del centro"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro per definire il raggio"), IaPoint3D);
    addStep(tr8("Poligono creato"), IaPoint3D);
    setContinuos(false);
    set_nsegs(NGonsToolDefaultSides);
}

iCreateNGonsIA::iCreateNGonsIA(const iCreateNGonsIA& other) : iInteractor(other), _polygon(other._polygon) {
    m_nsegs = other.m_nsegs;
}

iCreateNGonsIA& iCreateNGonsIA::operator=(const iCreateNGonsIA& other) {
    if (this != &other) {
        _polygon = other._polygon;
        set_nsegs(other.m_nsegs);
    }
    return *this;
}

iCreateNGonsIA::~iCreateNGonsIA() = default;

// Called from the default constructor only: an object to copy from implies that the registration
// has already run.
void iCreateNGonsIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "int", "nsegs", "Geometry", &iCreateNGonsIA::get_nsegs,
                              &iCreateNGonsIA::set_nsegs);
    });
}

bool iCreateNGonsIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    // Read after the base call, so 1 means that the centre has just been placed.
    if (getCurrentStep() == 1) {
        // A polygon left over after goBack() is still connected and would go on following the
        // tool's number of sides.
        if (_polygon)
            nsegsChanged.disconnect(_polygon.get());
        _polygon = new iNGonsGroup;
        _polygon->set_radius(0.0);
        _polygon->set_nsegs(m_nsegs);
        // The connection carries later changes only, hence the explicit set_nsegs before it. The
        // cast picks the overload that takes the signal's sender and value.
        nsegsChanged.connect(_polygon.get(), static_cast<NGonsFollow>(&iNGonsGroup::set_nsegs));
        if (osg::Group* preview = getILayer())
            preview->addChild(_polygon.get());
        _polygon->setMatrix(osg::Matrixd::translate(osg::Vec3d(p.getLocalPos())));
        _polygon->updateGeometry(false);
    }
    return true;
}

bool iCreateNGonsIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // With the centre at (1, 2, 0) and the cursor at (4, 6, 0) the radius is 5.
    if (_polygon && getCurrentStep() == 1)
        _polygon->set_radius(double((p.getLocalPos() - _polygon->get_position()).length()));
    return true;
}

void iCreateNGonsIA::goBack() {
    // The polygon leaves the preview but stays in _polygon; move() ignores it at step 0 and the
    // next centre click replaces it.
    if (_polygon && getCurrentStep() == 1)
        if (osg::Group* preview = getILayer())
            preview->removeChild(_polygon.get());
    iInteractor::goBack();
}

void iCreateNGonsIA::end() {
    iInteractor::end();
    osg::ref_ptr<iNGonsGroup> polygon = _polygon;
    if (!polygon)
        return;
    storeForUndo(getClassAlias());
    // From here on the number of sides belongs to the next polygon and must not alter the
    // committed one.
    nsegsChanged.disconnect(polygon.get());
    if (iGeometricsLayer* layer = getGeometricsLayer())
        layer->addObject(polygon.get(), true);
    if (osg::Group* preview = getILayer())
        preview->removeChild(polygon.get());
    // The matrix so far is relative to the working plane; the plane's own matrix, multiplied on
    // the right, takes it to world coordinates.
    polygon->setWorldMatrix(polygon->getMatrix() * getLocalToWorldMatrix());
    _polygon = nullptr;
}

// ---- iCreateNGonsIAControlBarItem ---------------------------------------------------------------

iCreateNGonsIAControlBarItem::iCreateNGonsIAControlBarItem() {
    using lingwe::tr8;
    auto* widget = new QWidget;
    auto* layout = new QGridLayout(widget);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(0);
    layout->addWidget(new QLabel(tr8("Numero di lati")), 0, 0);
    m_sides = new QSpinBox;
    m_sides->setToolTip(tr8("Imposta il numero di lati del poligono"));
    // No maximum is set, so Qt's default of 99 applies.
    m_sides->setMinimum(NGonsPanelMinimumSides);
    layout->addWidget(m_sides, 0, 1);
    addWidget(widget, QString());
    if (auto* tool = dynamic_cast<iCreateNGonsIA*>(getInteractor())) {
        m_sides->setValue(tool->get_nsegs());
        tool->nsegsChanged.connect(this, &iCreateNGonsIAControlBarItem::slotToolNsegsChanged);
    }
    // Connected after the initial setValue, so that filling the box does not write to the tool.
    connect(m_sides, qOverload<int>(&QSpinBox::valueChanged), this,
            &iCreateNGonsIAControlBarItem::nsegsChanged);
}

iCreateNGonsIAControlBarItem::~iCreateNGonsIAControlBarItem() = default;

// The tool's signal comes back to slotToolNsegsChanged, where setValue with the value already
// shown emits nothing, and the round ends.
void iCreateNGonsIAControlBarItem::nsegsChanged(int value) {
    if (auto* tool = dynamic_cast<iCreateNGonsIA*>(getInteractor()))
        tool->set_nsegs(value);
}

// If the tool is set to 120 while the box shows 5, the box clamps to 99 and its change signal
// already sets the tool to 99.
void iCreateNGonsIAControlBarItem::slotToolNsegsChanged(Kestrum*, int value) {
    m_sides->setValue(value);
    // A value outside the spin box's range is shown clamped; when the clamped value is the one
    // the box showed already, no change signal hands it back, so it is handed back here.
    if (m_sides->value() != value)
        if (auto* tool = dynamic_cast<iCreateNGonsIA*>(getInteractor()))
            tool->set_nsegs(m_sides->value());
}

void iCreateNGonsIAControlBarItem::loadState(iSettings& settings) {
    iContControlBarItem::loadState(settings);
    // The value goes to the tool and not to the box; the tool's signal then brings the box into
    // line.
    if (auto* tool = dynamic_cast<iCreateNGonsIA*>(getInteractor()))
        tool->set_nsegs(settings.read("nsegs").toInt());
}

void iCreateNGonsIAControlBarItem::saveState(iSettings& settings) {
    iContControlBarItem::saveState(settings);
    if (auto* tool = dynamic_cast<iCreateNGonsIA*>(getInteractor()))
        settings.write("nsegs", tool->get_nsegs());
}
