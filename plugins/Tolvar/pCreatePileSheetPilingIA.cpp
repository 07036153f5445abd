/*
 * Holds the values of a new wall and keeps a preview wall in step with them until it goes into the
 * document. The constructor registers the properties and sets the defaults, init builds and
 * connects the preview, and close hands that same object to the geometrics layer. Whether the
 * document already has a wall is asked again for the message, the preview, the acceptance and the
 * commit, because the answer can change while the tool is open.
 */
#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "product/model/pSheetPilingGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <osg/Matrixd>

namespace {

// Connects `signal` to the slot form (sender first) of a setter of `target`.
template <class Value, class Target>
void follow(sigslot::signal2<Kestrum*, Value>& signal, Target* target, void (Target::*setter)(Kestrum*, Value)) {
    // Value is deduced from the signal and from the setter, so a pair whose argument types differ
    // does not compile.
    signal.connect(target, setter);
}

} // namespace

pCreatePileSheetPilingIA::pCreatePileSheetPilingIA() {
    staticClass()->registerPropertiesOnce([] {
        using T = pCreatePileSheetPilingIA;
        iClass* cls = staticClass();
        __register_property__(cls, "mSectionObserver", "pilesection", "Geometry", &T::get_pilesection,
                              &T::set_pilesection);
        __register_property__(cls, "double", "pileslength", "Geometry", &T::get_pileslength, &T::set_pileslength);
        __register_property__(cls, "double", "pilesdistance", "Geometry", &T::get_pilesdistance,
                              &T::set_pilesdistance);
        __register_property__(cls, "int", "numpiles", "Geometry", &T::get_numpiles, &T::set_numpiles);
        __register_property__(cls, "double", "depth", "Scavo", &T::get_depth, &T::set_depth);
        __register_property__(cls, "osg::observer_ptr<mMaterialGroup>", "material", "Generici", &T::get_material,
                              &T::set_material);
        __register_property__(cls, "osg::observer_ptr<mCriterionGroup>", "criterion", "Generici", &T::get_criterion,
                              &T::set_criterion);
        __register_property__(cls, "osg::observer_ptr<mReinforcementSetBaseGroup>", "paramDis", "Generici",
                              &T::get_paramDis, &T::set_paramDis);
        __register_property__(cls, "double", "baseTrave", "TraveCoronamento", &T::get_baseTrave, &T::set_baseTrave);
        __register_property__(cls, "double", "altezzaTrave", "TraveCoronamento", &T::get_altezzaTrave,
                              &T::set_altezzaTrave);
    });
    // No input points (no number of steps: input never ends the tool); the preview stays in
    // world coordinates.
    setILayerFollowIPlane(false);
    setAllowConstructionLines(false);
    setAcceptSnap(false);
    addStep(lingwe::tr8(PromptText), IaPoint3D, osg::Vec3f());

    // The defaults respect the rule of the option panel that the depth may not exceed the pile
    // length: 3.0 against 10.0.
    set_pilesection(mSectionObserver());
    set_pileslength(10.0);
    set_pilesdistance(0.8);
    set_numpiles(10);
    set_depth(3.0);
    set_material(pMaterialObserver());
    set_criterion(pCriterionObserver());
    set_paramDis(pParamDisObserver());
    set_baseTrave(0.7);
    set_altezzaTrave(0.7);
    previewWall = nullptr;
    // Taken once per tool, so documentHasWall does not recognise a wall class registered later.
    wallClasses = korrin::classFamily(pSheetPilingGroup::staticClassName());
    sigViewerChanged.connect(this, &pCreatePileSheetPilingIA::slotViewerChanged);
}

pCreatePileSheetPilingIA::~pCreatePileSheetPilingIA() = default;

const char* const pCreatePileSheetPilingIA::PromptText = "Impostare i dati della paratia e cliccare Ok";
const char* const pCreatePileSheetPilingIA::OneWallText =
    "Il documento ha già una paratia: se ne può creare una sola per documento";

bool pCreatePileSheetPilingIA::documentHasWall() {
    iGeometricsLayer* layer = getGeometricsLayer();
    // A missing layer counts as no wall, which is why close tests the layer itself before adding
    // anything.
    if (!layer || wallClasses.empty())
        return false;
    iNodeList walls;
    layer->getObjectsList(layer->getObjects(), walls, &wallClasses);
    return !walls.empty();
}

void pCreatePileSheetPilingIA::init() {
    iInteractor::init();
    setStepMessage();
    // An existing preview is kept, so a repeated init does not connect the signals a second time.
    if (previewWall || documentHasWall())
        return;
    previewWall = new pPileSheetPilingGroup;
    pPileSheetPilingGroup* wall = previewWall.get();
    // The same wall through its base type. follow deduces Target from the object and from the
    // setter, so passing wall together with &S::set_depth would give two different types and not
    // compile.
    pSheetPilingGroup* base = wall;
    // The values are copied before the connections below exist, so nothing the wall adjusts while
    // taking them over comes back to the tool.
    wall->set_pilesection(get_pilesection());
    wall->set_pileslength(get_pileslength());
    wall->set_pilesdistance(get_pilesdistance());
    wall->set_numpiles(get_numpiles());
    base->set_depth(get_depth());
    base->set_material(get_material());
    base->set_criterion(get_criterion());
    wall->set_paramDis(get_paramDis());
    wall->set_baseTrave(get_baseTrave());
    wall->set_altezzaTrave(get_altezzaTrave());

    using W = pPileSheetPilingGroup;
    using S = pSheetPilingGroup;
    using T = pCreatePileSheetPilingIA;
    // Tool to wall: every value.
    follow(pilesectionChanged, wall, &W::set_pilesection);
    follow(pileslengthChanged, wall, &W::set_pileslength);
    follow(pilesdistanceChanged, wall, &W::set_pilesdistance);
    follow(numpilesChanged, wall, &W::set_numpiles);
    follow(depthChanged, base, &S::set_depth);
    follow(materialChanged, base, &S::set_material);
    follow(criterionChanged, base, &S::set_criterion);
    follow(paramDisChanged, wall, &W::set_paramDis);
    follow(baseTraveChanged, wall, &W::set_baseTrave);
    follow(altezzaTraveChanged, wall, &W::set_altezzaTrave);
    // Wall to tool: what the wall changes itself, except its corrections of the length, the
    // number of piles and the beam width, which stay on the wall.
    follow(wall->pilesectionChanged, this, &T::set_pilesection);
    // A distance changed from 0.8 to 1.0 on the tool reaches the wall, whose signal calls this
    // setter with 1.0 again; being equal, it ends there.
    follow(wall->pilesdistanceChanged, this, &T::set_pilesdistance);
    follow(base->depthChanged, this, &T::set_depth);
    follow(base->materialChanged, this, &T::set_material);
    follow(base->criterionChanged, this, &T::set_criterion);
    follow(wall->paramDisChanged, this, &T::set_paramDis);
    follow(wall->altezzaTraveChanged, this, &T::set_altezzaTrave);

    if (osg::Group* preview = getILayer())
        preview->addChild(wall);
    wall->updateGeometry(false);
}

void pCreatePileSheetPilingIA::setStepMessage() {
    // With a wall in the document "Ok" stays disabled: the status line says why instead of
    // asking for Ok.
    clearSteps();
    // The text is chosen when this runs, from init and start. A wall added later changes the
    // answer of canAccept, but not the message until the next start.
    addStep(lingwe::tr8(documentHasWall() ? OneWallText : PromptText), IaPoint3D, osg::Vec3f());
}

void pCreatePileSheetPilingIA::start() {
    setStepMessage();
    iInteractor::start();
}

void pCreatePileSheetPilingIA::cancel() {
    iInteractor::cancel();
}

void pCreatePileSheetPilingIA::end() {
    iInteractor::end();
}

bool pCreatePileSheetPilingIA::canAccept() {
    return !documentHasWall();
}

void pCreatePileSheetPilingIA::close() {
    iGeometricsLayer* layer = getGeometricsLayer();
    // A wall added meanwhile (or none to add) leaves the document as it is.
    if (previewWall && layer && !documentHasWall()) {
        // This reference keeps the wall alive while the preview group and the member let go of it.
        osg::ref_ptr<pPileSheetPilingGroup> wall = previewWall;
        // The undo step is stored before the layer is touched, so it records the document without
        // the new wall.
        storeForUndo(Kestrum::getClassAlias(getClassName()));
        if (osg::Group* preview = getILayer())
            preview->removeChild(wall.get());
        // With OSG's row vectors the left matrix applies first: the wall's own placement, then the
        // step from the tool's local coordinates to the world.
        wall->setWorldMatrix(wall->getMatrix() * getLocalToWorldMatrix());
        layer->addObject(wall.get(), true);
        // With the member empty, a second close adds nothing and a change of viewer no longer
        // redraws this wall as a preview.
        previewWall = nullptr;
    }
    iInteractor::close();
}

void pCreatePileSheetPilingIA::slotViewerChanged(iViewer*, iViewer*) {
    // The viewer can change while there is no preview: before init, after the commit, or when the
    // document already had a wall.
    if (previewWall)
        previewWall->updateGeometry(false);
}

void pCreatePileSheetPilingIA::read(iInStream&, int) {}
void pCreatePileSheetPilingIA::write(iOutStream&) {}
