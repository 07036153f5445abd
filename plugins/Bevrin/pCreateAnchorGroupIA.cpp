/*
 * Builds a live preview of an anchor on the selected wall and, on acceptance, moves that same
 * object into the document. A selection change discards the preview and, if exactly one wall
 * remains selected, creates a new anchor from the tool's current values. From then on the tool's
 * change signals drive the anchor's setters directly, so edits need no rebuild. close() takes the
 * anchor out of the preview and puts it under its wall, so what was shown is what is stored.
 */
#include "plugins/Bevrin/pCreateAnchorGroupIA.h"

#include "family/model/mRetainingStructureGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

namespace {

// Connects `signal` to the form (sender first) of a setter of `target`.
template <class Value, class Target>
void follow(sigslot::signal2<Kestrum*, Value>& signal, Target* target, void (Target::*setter)(Kestrum*, Value)) {
    // The parameter type of setter picks the overload that takes the sender first. The signal and
    // the setter must agree on Value exactly, or the template does not compile.
    signal.connect(target, setter);
}

} // namespace

pCreateAnchorGroupIA::pCreateAnchorGroupIA() {
    // Comes before the setters below, because these consult the registered descriptors to decide
    // whether an equal value is dropped.
    registerProperties();
    m_number = 1;
    setILayerFollowIPlane(false);
    setNumSteps(-1);
    addStep(lingwe::tr8("Selezionare la paratia, impostare i valori e cliccare Ok"), IaPoint3D,
            osg::Vec3f());
    // Holds the class names that count as walls, fetched once here and used as the filter for each
    // later selection query.
    wallClasses = korrin::classFamily(mRetainingStructureGroup::staticClassName());
    set_number(2);
    set_acrit(pAnchorCriterionObserver());
    set_amat(pAnchorMaterialObserver());
    set_dist_wall_top(0.0);
    set_cableDiam(0.016);
    set_bulbDiam(0.3);
    set_angleDeg(15.0);
    set_freelength(4.0);
    set_bulblength(1.5);
    set_prestress(0.0);
    // Connected after the defaults are set, so that filling them in does not raise sigUpdated
    // through this slot.
    sigPropertyChanged.connect(this, &pCreateAnchorGroupIA::slotpropertyChanged);
}

// Copies the fields directly instead of calling the setters, so no change signals are sent. The
// preview anchor is shared with the source tool, not cloned.
pCreateAnchorGroupIA::pCreateAnchorGroupIA(const pCreateAnchorGroupIA& other)
    : iSelectIA(other), wallClasses(other.wallClasses), anchor(other.anchor) {
    registerProperties();
    m_amat = other.m_amat;
    m_acrit = other.m_acrit;
    m_dist_wall_top = other.m_dist_wall_top;
    m_cableDiam = other.m_cableDiam;
    m_bulbDiam = other.m_bulbDiam;
    m_angleDeg = other.m_angleDeg;
    m_freelength = other.m_freelength;
    m_bulblength = other.m_bulblength;
    m_number = other.m_number;
    m_prestress = other.m_prestress;
    sigPropertyChanged.connect(this, &pCreateAnchorGroupIA::slotpropertyChanged);
}

// Unlike the copy constructor this uses the setters, so listeners already connected to this tool,
// such as its panel, follow the new values.
pCreateAnchorGroupIA& pCreateAnchorGroupIA::operator=(const pCreateAnchorGroupIA& other) {
    if (this == &other)
        return *this;
    set_amat(other.get_amat());
    set_acrit(other.get_acrit());
    set_dist_wall_top(other.get_dist_wall_top());
    set_cableDiam(other.get_cableDiam());
    set_bulbDiam(other.get_bulbDiam());
    set_angleDeg(other.get_angleDeg());
    set_freelength(other.get_freelength());
    set_bulblength(other.get_bulblength());
    set_number(other.get_number());
    set_prestress(other.get_prestress());
    wallClasses = other.wallClasses;
    anchor = other.anchor;
    return *this;
}

pCreateAnchorGroupIA::~pCreateAnchorGroupIA() {
    anchor = nullptr;
}

void pCreateAnchorGroupIA::registerProperties() {
    // Registration is per class, not per object: both constructors call this, but the body runs
    // only the first time.
    staticClass()->registerPropertiesOnce([] {
        using T = pCreateAnchorGroupIA;
        iClass* cls = staticClass();
        __register_property__(cls, "osg::observer_ptr<pAnchorMaterialGroup>", "amat", "Generici", &T::get_amat,
                              &T::set_amat);
        __register_property__(cls, "osg::observer_ptr<pAnchorCriterionGroup>", "acrit", "Generici", &T::get_acrit,
                              &T::set_acrit);
        __register_property__(cls, "double", "dist_wall_top", "Geometry", &T::get_dist_wall_top,
                              &T::set_dist_wall_top);
        __register_property__(cls, "double", "cableDiam", "Generici", &T::get_cableDiam, &T::set_cableDiam);
        __register_property__(cls, "double", "bulbDiam", "Generici", &T::get_bulbDiam, &T::set_bulbDiam);
        __register_property__(cls, "double", "angleDeg", "Generici", &T::get_angleDeg, &T::set_angleDeg);
        __register_property__(cls, "double", "freelength", "Generici", &T::get_freelength, &T::set_freelength);
        __register_property__(cls, "double", "bulblength", "Generici", &T::get_bulblength, &T::set_bulblength);
        __register_property__(cls, "int", "number", "Generici", &T::get_number, &T::set_number);
        __register_property__(cls, "double", "prestress", "Generici", &T::get_prestress, &T::set_prestress);
    });
}

// Listens to the layer's selection so that the preview is rebuilt whenever it changes. Without a
// layer the tool is not connected and finds no walls.
void pCreateAnchorGroupIA::init() {
    iInteractor::init();
    if (iGeometricsLayer* layer = getGeometricsLayer())
        layer->sigObjectsSelectionChanged.connect(this, &pCreateAnchorGroupIA::slotSelectionChanged);
}

void pCreateAnchorGroupIA::start() {
    iSelectIA::start();
    // A wall selected before the tool started sends no new selection signal, so the preview is
    // built explicitly here.
    slotSelectionChanged();
}

// Nothing has to be undone in the document, because the anchor is added to it only in close().
void pCreateAnchorGroupIA::cancel() {
    iInteractor::cancel();
}

void pCreateAnchorGroupIA::end() {
    iInteractor::end();
}

// Returns an empty list when there is no layer or no known wall class, so callers need only check
// the size.
iNodeList pCreateAnchorGroupIA::selectedWalls() {
    iNodeList walls;
    iGeometricsLayer* layer = getGeometricsLayer();
    if (layer && !wallClasses.empty())
        layer->getSelectionList(walls, &wallClasses);
    return walls;
}

// Rebuilds the preview from nothing: it clears the old one first, so with no wall or with two
// walls selected the preview stays empty and anchor stays null.
void pCreateAnchorGroupIA::slotSelectionChanged() {
    if (osg::Group* preview = getILayer())
        preview->removeChildren(0, preview->getNumChildren());
    anchor = nullptr;
    if (!wallClasses.empty()) {
        const iNodeList walls = selectedWalls();
        auto* wall = walls.size() == 1 ? dynamic_cast<mRetainingStructureGroup*>(walls.front().get()) : nullptr;
        if (wall) {
            osg::ref_ptr<iTransformGroup> frame = new iTransformGroup;
            // The wall's matrix is read once per rebuild. The frame stands in for the wall as
            // parent, so the anchor's own coordinates can stay relative to the wall.
            frame->setWorldMatrix(wall->getWorldMatrix());
            anchor = new pAnchorGroup;
            anchor->set_target(pRetainingStructureObserver(wall));
            setDati(anchor.get());
            frame->addChild(anchor.get());
            if (osg::Group* preview = getILayer())
                preview->addChild(frame.get());
            // Runs last, when the target, the values and the parent frame are all in place for the
            // geometry to be computed from.
            anchor->updateGeometry(false);
        }
    }
    // Sent also when no preview was made, since losing the wall changes whether the tool can be
    // accepted.
    sigUpdated();
}

// Copies the current values first and connects the signals afterwards, since a signal reports only
// later changes. A new tool property needs both a copy and a connection here.
void pCreateAnchorGroupIA::setDati(pAnchorGroup* a) {
    if (!a)
        return;
    // The wall-top distance setter belongs to this base class. Its member pointer has the base
    // type, so follow() needs a base pointer as target to match it.
    pAppliedConstraintGroup* applied = a;
    a->set_amat(get_amat());
    a->set_acrit(get_acrit());
    applied->set_dist_wall_top(get_dist_wall_top());
    a->set_cableDiam(get_cableDiam());
    a->set_bulbDiam(get_bulbDiam());
    a->set_angleDeg(get_angleDeg());
    a->set_freelength(get_freelength());
    a->set_bulblength(get_bulblength());
    a->set_number(get_number());
    a->set_prestress(get_prestress());

    using A = pAnchorGroup;
    follow(amatChanged, a, &A::set_amat);
    follow(acritChanged, a, &A::set_acrit);
    follow(dist_wall_topChanged, applied, &pAppliedConstraintGroup::set_dist_wall_top);
    follow(cableDiamChanged, a, &A::set_cableDiam);
    follow(bulbDiamChanged, a, &A::set_bulbDiam);
    follow(angleDegChanged, a, &A::set_angleDeg);
    follow(freelengthChanged, a, &A::set_freelength);
    follow(bulblengthChanged, a, &A::set_bulblength);
    follow(numberChanged, a, &A::set_number);
    follow(prestressChanged, a, &A::set_prestress);
}

// Asks for the selection afresh instead of testing the preview, so it can be true while anchor is
// still null; close() covers that case. A material or criterion that has been deleted reads as
// null and blocks acceptance.
bool pCreateAnchorGroupIA::canAccept() {
    return iInteractor::canAccept() && selectedWalls().size() == 1 && get_amat().get() != nullptr &&
           get_acrit().get() != nullptr;
}

void pCreateAnchorGroupIA::close() {
    iGeometricsLayer* layer = getGeometricsLayer();
    // "Ok" is offered as soon as one wall is selected, also before any input started the tool:
    // the anchor is then built now, from the current values.
    if (!anchor)
        slotSelectionChanged();
    // Locking the anchor's target gives a strong reference that keeps the wall alive during the
    // commit. If the wall is already gone, nothing is added and no undo step is stored.
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (anchor)
        anchor->get_target().lock(wall);
    if (layer && anchor && wall) {
        // This extra reference keeps the anchor alive while it has no parent, and also if the
        // selection slot resets the member meanwhile.
        osg::ref_ptr<pAnchorGroup> committed = anchor;
        storeForUndo(Kestrum::getClassAlias(getClassName()));
        // Out of the preview frame first: under the wall it stands in the same frame.
        while (committed->getNumParents() > 0)
            committed->getParent(0)->removeChild(committed.get());
        layer->addChildObject(wall.get(), committed.get(), true);
    }
    iInteractor::close();
}

// Which property changed does not matter: each change just asks the listeners to refresh.
void pCreateAnchorGroupIA::slotpropertyChanged(Kestrum*, const char*) {
    sigUpdated();
}

// The tool neither reads nor writes anything in a stream.
void pCreateAnchorGroupIA::read(iInStream&, int) {}
void pCreateAnchorGroupIA::write(iOutStream&) {}
