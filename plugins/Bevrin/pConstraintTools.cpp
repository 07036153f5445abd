/*
 * Implements two pick tools and two empty panels, of which only the constraint tool changes the
 * document. Its picks are not evaluated; the whole effect happens in close().
 */
#include "plugins/Bevrin/pConstraintTools.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "product/model/pConstraintGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

pCreateConstraintGroupIA::pCreateConstraintGroupIA() {
    setILayerFollowIPlane(false);
    setNumSteps(-1);
    addStep(lingwe::tr8("Selezionare la paratia, impostare i valori e cliccare Ok"), IaPoint3D);
    addStep(lingwe::tr8("Vincolo creato"), IaPoint3D);
}

pCreateConstraintGroupIA::~pCreateConstraintGroupIA() = default;

void pCreateConstraintGroupIA::start() {
    iSelectIA::start();
}

void pCreateConstraintGroupIA::close() {
    // Without a geometrics layer neither an undo step nor a constraint is made, yet the tool still
    // closes below.
    if (iGeometricsLayer* layer = getGeometricsLayer()) {
        // The undo step is stored before the layer changes, so that it precedes the addition it
        // has to take back.
        storeForUndo(Kestrum::getClassAlias(std::string(getClassName())));
        osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
        layer->addChildObject(layer->getObjects(), constraint.get(), true);
    }
    iSelectIA::close();
}

pCreateSpringGroupIA::pCreateSpringGroupIA() = default;
pCreateSpringGroupIA::~pCreateSpringGroupIA() = default;

pCreateConstraintGroupIACBItem::pCreateConstraintGroupIACBItem() = default;
pCreateConstraintGroupIACBItem::~pCreateConstraintGroupIACBItem() = default;

pCreateSpringGroupIACBItem::pCreateSpringGroupIACBItem() = default;
pCreateSpringGroupIACBItem::~pCreateSpringGroupIACBItem() = default;
