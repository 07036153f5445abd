/*
 * Runs the option-panel tools that put a groundwater, an uphill or a downhill stratigraphy into
 * the layer, plus one that only holds settings for adding soil layers. The three creating tools
 * check the layer, build one object from their property values, store an undo step tracked by
 * CreationStep, and connect their property signals so that panel edits keep reaching the object.
 * Once it exists, canAccept() is true; cancel() takes it out again and tries to withdraw the step.
 * The calls before(), storeForUndo() and after() must keep that order, because the step is
 * recognised by comparing the newest history entry on both sides of the store.
 */
#include "plugins/Lorvin/mStratigraphyTools.h"

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"

#include "family/model/mClassNames.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "translation/Lingwe.h"

#include <osg/Matrixd>

#include <string>
#include "translation/LingweText.h"
#include "family/model/mGroundwaterBaseGroup.h"

namespace {

const char* const CallbackId = "nullcallbackid";

using lingwe::tr8;

// The one wall of the layer; null with none or with more than one.
mRetainingStructureGroup* onlyWall(iGeometricsLayer* layer) {
    const iNodeList walls = korrin::objectsOf(layer, mRetainingStructureGroup::staticClassName());
    return walls.size() == 1 ? dynamic_cast<mRetainingStructureGroup*>(walls.front().get()) : nullptr;
}

// No input points: the panel drives the tool. Two messages: while running, and afterwards.
void setUpSteps(iInteractor* tool) {
    tool->setILayerFollowIPlane(false);
    tool->setAllowConstructionLines(false);
    tool->setAcceptSnap(false);
    tool->setNumSteps(-1);
}

iUndoRedoManager* undoManager() {
    iLayersManager* manager = iLayersManager::getInstance();
    return manager ? manager->getUndoRedoManager() : nullptr;
}

// The front of the undo list is taken as the newest step. The pointer serves only as an identity:
// it keeps nothing alive, so it may be compared later but not dereferenced. Without a manager the
// result is null and the count is 0.
const void* newestStep(std::size_t* count = nullptr) {
    iUndoRedoManager* undo = undoManager();
    if (count)
        *count = undo ? undo->getUndoList().size() : 0;
    return undo && !undo->getUndoList().empty() ? undo->getUndoList().front().get() : nullptr;
}

std::string aliasOf(const Kestrum* tool) {
    return Kestrum::getClassAlias(tool->getClassName());
}

} // namespace

// ---- the creation step ------------------------------------------------------------------------

namespace lorvin {

// Remembers the newest step, null for an empty history, so that after() can tell whether the store
// added one.
void CreationStep::before() {
    _before = newestStep();
    _stored = nullptr;
}

void CreationStep::after() {
    // Takes the count together with the pointer, since withdraw() compares both. With 4 steps
    // before and one stored, _stored is the fifth step and _count is 5.
    const void* newest = newestStep(&_count);
    // Nothing was stored (undo switched off, no manager): there is nothing to withdraw later.
    _stored = newest != _before ? newest : nullptr;
}

void CreationStep::withdraw() {
    const void* stored = _stored;
    // Cleared before any check, so a second call does nothing even if the first one could not
    // withdraw the step.
    _stored = nullptr;
    if (!stored)
        return;
    std::size_t count = 0;
    // Both tests must hold. A later edit puts another step in front and can raise the count from 5
    // to 6; the creation step then stays. The count can also catch a different step that reuses a
    // freed address.
    if (newestStep(&count) == stored && count == _count)
        if (iLayersManager* manager = iLayersManager::getInstance())
            manager->cancelUndoStore();
}

// With no created object this leaves the history alone as well; with an object but no layer it
// still withdraws the step.
void CreationStep::undoCreation(iGeometricsLayer* layer, osg::Node* created) {
    if (!created)
        return;
    if (layer)
        layer->removeObject(created, true);
    withdraw();
}

} // namespace lorvin

// ---- groundwater --------------------------------------------------------------------------------

mCreateGroundwaterIA::mCreateGroundwaterIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "quota", "Geometry", &mCreateGroundwaterIA::get_quota,
                              &mCreateGroundwaterIA::set_quota);
    });
    setUpSteps(this);
    addStep(tr8("Impostare i dati della falda e cliccare Ok"), IaPoint3D, osg::Vec3f());
    addStep(tr8("Falda creata"), IaPoint3D, osg::Vec3f());
    set_quota(2.0);
}

mCreateGroundwaterIA::~mCreateGroundwaterIA() = default;

mGroundwaterGroup* mCreateGroundwaterIA::getCreated() const {
    return _created.get();
}

// Each precondition is tested before the object is made, so a call that fails one leaves _created
// null and the next start() tries again. Once _created is set, further calls end after the base
// call.
void mCreateGroundwaterIA::start() {
    iInteractor::start();
    if (_created)
        return;
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!korrin::objectsOf(layer, mGroundwaterBaseGroup::staticClassName()).empty())
        return;
    auto* stratigraphy = korrin::firstOf<mStratigrafiaGroup>(layer, ferrow::UphillStratigraphyClass);
    if (!stratigraphy)
        return;
    _created = new mGroundwaterGroup;
    _created->set_target(mStratigrafiaObserver(stratigraphy));
    _created->set_quota(get_quota());
    _step.before();
    storeForUndo(aliasOf(this));
    _step.after();
    layer->addChildObject(stratigraphy, _created.get(), true);
    _created->finalize(CallbackId);
    // set_quota is overloaded, and the cast picks the version that takes a sender and a value. The
    // starting quota was handed over above; from here on a change goes straight to the
    // groundwater.
    quotaChanged.connect(_created.get(),
                         static_cast<void (mStratoBaseGroup::*)(Kestrum*, double)>(&mStratoBaseGroup::set_quota));
    // "Ok" now applies.
    sigUpdated.emit();
}

void mCreateGroundwaterIA::cancel() {
    _step.undoCreation(getGeometricsLayer(), _created.get());
    iInteractor::cancel();
}

bool mCreateGroundwaterIA::canAccept() {
    return _created.valid();
}

// write() puts nothing out, so read() must take nothing from the stream. Change the two together.
void mCreateGroundwaterIA::read(iInStream&, int) {}
void mCreateGroundwaterIA::write(iOutStream&) {}

// ---- uphill stratigraphy -----------------------------------------------------------------------

mCreateStratMonteIA::mCreateStratMonteIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "mStratigraphy", "strat", "Geometry", &mCreateStratMonteIA::get_strat,
                              &mCreateStratMonteIA::set_strat);
    });
    setUpSteps(this);
    // The records start as a single default layer. Nothing is connected to stratChanged yet, so
    // init() has to hand them over itself.
    set_strat(mStratigraphy{mLayerData{}});
    addStep(tr8("Impostare i dati della stratigrafia e cliccare Ok"), IaPoint3D, osg::Vec3f());
    addStep(tr8("Stratigrafia creata"), IaPoint3D, osg::Vec3f());
}

mCreateStratMonteIA::~mCreateStratMonteIA() = default;

void mCreateStratMonteIA::init() {
    iInteractor::init();
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer || _created || !korrin::objectsOf(layer, ferrow::UphillStratigraphyClass).empty())
        return;
    mRetainingStructureGroup* wall = onlyWall(layer);
    if (!wall)
        return;
    _created = new mStratigrafiaMonteGroup;
    _step.before();
    storeForUndo(aliasOf(this));
    _step.after();
    // Here the object joins the layer first and is then placed, bound to the wall and given its
    // records. updateGeometry() comes after all three, so the rebuild it asks for finds them in
    // place.
    layer->addObject(_created.get(), true);
    // preMult multiplies the point as a row vector, which in OSG takes a local point to world
    // coordinates. With a wall moved by (5, 0, 0), a top point (0, 3, 0) becomes (5, 3, 0). Only a
    // translation is passed on, so a rotation of the wall can shift this point but does not turn
    // the stratigraphy.
    const osg::Vec3d top = wall->getWorldMatrix().preMult(wall->getTopPoint());
    _created->setWorldMatrix(osg::Matrixd::translate(top));
    _created->set_wall(mRetainingStructureObserver(wall));
    _created->set_layersdataarray(get_strat());
    _created->updateGeometry(false);
    stratChanged.connect(this, &mCreateStratMonteIA::slotstratChanged);
    sigUpdated.emit();
}

void mCreateStratMonteIA::slotstratChanged(Kestrum*, mStratigraphy records) {
    if (_created)
        _created->set_layersdataarray(records);
}

void mCreateStratMonteIA::cancel() {
    _step.undoCreation(getGeometricsLayer(), _created.get());
    iInteractor::cancel();
}

bool mCreateStratMonteIA::canAccept() {
    return _created.valid();
}

void mCreateStratMonteIA::read(iInStream&, int) {}
void mCreateStratMonteIA::write(iOutStream&) {}

// ---- downhill stratigraphy ---------------------------------------------------------------------

mCreateStratValleIA::mCreateStratValleIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "quota", "None", &mCreateStratValleIA::get_quota,
                              &mCreateStratValleIA::set_quota);
        __register_property__(staticClass(), "double", "angolo", "None", &mCreateStratValleIA::get_angolo,
                              &mCreateStratValleIA::set_angolo);
        __register_property__(staticClass(), "osg::observer_ptr<mTerrenoGroup>", "terreno", "None",
                              &mCreateStratValleIA::get_terreno, &mCreateStratValleIA::set_terreno);
    });
    setUpSteps(this);
    addStep(tr8("Impostare i dati della stratigrafia e cliccare Ok"), IaPoint3D, osg::Vec3f());
    addStep(tr8("Stratigrafia creata"), IaPoint3D, osg::Vec3f());
    set_quota(0.5);
    set_angolo(0.0);
    // Chosen once, at construction: a soil added later is not picked up here. Without one the
    // property holds an empty observer, and start() passes that on as it is.
    set_terreno(firstSoil());
}

mCreateStratValleIA::~mCreateStratValleIA() = default;

mStratigrafiaValleGroup* mCreateStratValleIA::getCreated() const {
    return _created.get();
}

mTerrenoObserver mCreateStratValleIA::firstSoil() {
    iNodeLayer* layer = iLayersManager::getLayer("mTerreniLayer");
    if (!layer)
        return {};
    if (auto* soil = korrin::firstOf<mTerrenoGroup>(layer))
        return mTerrenoObserver(soil);
    return {};
}

void mCreateStratValleIA::start() {
    iInteractor::start();
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer || _created || !korrin::objectsOf(layer, mStratigrafiaValleGroup::staticClassName()).empty())
        return;
    mRetainingStructureGroup* wall = onlyWall(layer);
    // With no wall or several, nothing is created, and the next start() checks again.
    if (!wall)
        return;
    _created = new mStratigrafiaValleGroup;
    _created->set_wall(mRetainingStructureObserver(wall));
    _created->set_quota(get_quota());
    _created->set_angolo(get_angolo());
    _created->set_terreno(get_terreno());
    _step.before();
    storeForUndo(aliasOf(this));
    _step.after();
    layer->addObject(_created.get(), true);
    _created->finalize(CallbackId);
    using Setter = void (mStratigrafiaValleGroup::*)(Kestrum*, double);
    // Connected only after the starting values were copied by hand. A property changed before
    // start() reaches the object through the getters above, a later change through its signal.
    quotaChanged.connect(_created.get(), static_cast<Setter>(&mStratigrafiaValleGroup::set_quota));
    angoloChanged.connect(_created.get(), static_cast<Setter>(&mStratigrafiaValleGroup::set_angolo));
    terrenoChanged.connect(_created.get(), static_cast<void (mStratigrafiaValleGroup::*)(Kestrum*, mTerrenoObserver)>(
                                               &mStratigrafiaValleGroup::set_terreno));
    sigUpdated.emit();
}

void mCreateStratValleIA::cancel() {
    _step.undoCreation(getGeometricsLayer(), _created.get());
    iInteractor::cancel();
}

bool mCreateStratValleIA::canAccept() {
    return _created.valid();
}

void mCreateStratValleIA::read(iInStream&, int) {}
void mCreateStratValleIA::write(iOutStream&) {}

// ---- add layers ----------------------------------------------------------------------------------

mCreateStratoIA::mCreateStratoIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mStratoBaseGroup>", "currstrato", "None",
                              &mCreateStratoIA::get_currstrato, &mCreateStratoIA::set_currstrato);
        __register_property__(staticClass(), "bool", "aggiungiprima", "None", &mCreateStratoIA::get_aggiungiprima,
                              &mCreateStratoIA::set_aggiungiprima);
        __register_property__(staticClass(), "int", "nstrati", "None", &mCreateStratoIA::get_nstrati,
                              &mCreateStratoIA::set_nstrati);
        __register_property__(staticClass(), "double", "angolo", "None", &mCreateStratoIA::get_angolo,
                              &mCreateStratoIA::set_angolo);
    });
    setUpSteps(this);
    addStep(tr8("Scegliere lo strato corrente, impostare il numero di strati da creare e cliccare Ok"), IaPoint3D,
            osg::Vec3f());
    addStep(tr8("Strati aggiunti"), IaPoint3D, osg::Vec3f());
    set_nstrati(1);
    set_aggiungiprima(false);
    set_angolo(0.0);
}

mCreateStratoIA::~mCreateStratoIA() = default;

void mCreateStratoIA::read(iInStream&, int) {}
void mCreateStratoIA::write(iOutStream&) {}
