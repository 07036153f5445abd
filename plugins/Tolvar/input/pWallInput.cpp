/*
 * Converts the document's wall, springs, constraints and anchors from metres, kilograms-force and
 * degrees into the millimetres, newtons and radians of the solver's data. The functions keep no
 * state of their own: everything goes into the arguments. The three that return bool report a
 * problem in the error list as well, while mapConstraintsAndSprings and the two element mappers
 * give no status.
 */
#include "plugins/Tolvar/input/pWallInput.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pEngineUnits.h"
#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/model/xTolerances.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pConstraintBaseGroup.h"
#include "translation/Lingwe.h"

#include <string>

namespace tolvar {

using namespace units;

bool mapWallAndSection(pPileSheetPilingGroup* wall, pCalculationGroup& calculation, xSheetpilingData& data,
                       ErrorList& errors) {
    // A reference to the calculation's own pointer, so a DispData created below stays with the
    // calculation.
    osg::ref_ptr<DispData>& display = calculation.getDispData();
    // One object shared by the solver's data and the display data. It is attached to both before
    // the checks, so after a false return both hold a wall with dimensions but an incomplete
    // section or material.
    osg::ref_ptr<xPile_Sheetpiling> engineWall = new xPile_Sheetpiling;
    data.wall = engineWall;
    if (!display)
        display = new DispData;
    display->wall = engineWall;
    const int numPiles = wall->get_numpiles();
    engineWall->set_NumPiles(numPiles);
    engineWall->setIdObj(wall->getUniqueId());
    engineWall->setSpacing(mmFromM(wall->get_pilesdistance()));
    engineWall->setLength(mmFromM(wall->get_pileslength()));
    engineWall->setDepth(mmFromM(wall->get_depth()));
    engineWall->setBtrave(mmFromM(wall->get_baseTrave()));
    engineWall->setHtrave(mmFromM(wall->get_altezzaTrave()));
    // Distance between the axes of the first and the last pile: 10 piles at 0.8 m give 9 * 0.8 =
    // 7.2 m, stored as 7200 mm. A single pile gives 0.
    engineWall->setExtension(mmFromM((numPiles - 1) * wall->get_pilesdistance()));

    mSectionGroup* section = wall->get_pilesection().get();
    if (!section) {
        appendErrorText(errors, "Sezione paratia non definita", wall->getUniqueId());
        return false;
    }
    osg::ref_ptr<xCrossSecProp> properties = makeSectionProperties(section);
    if (!properties) {
        appendErrorText(errors, "Tipo di sezione paratia non supportata", wall->getUniqueId());
        return false;
    }
    // Every derived value from the section's dimensions as they are now: the stored "area",
    // "ix", ... are what the property grid shows and lag behind the dimensions while
    // "autorecalc" is off.
    properties->computeProp();
    engineWall->section = properties;

    // The cast yields null both for an empty link and for a material of another class, so one
    // message covers the two cases.
    auto* material = dynamic_cast<mIsotropicMaterialGroup*>(wall->get_material().get());
    if (!material) {
        appendErrorText(errors, "Materiale paratia non assegnato o non valido", wall->getUniqueId());
        return false;
    }
    xSheetpilingMaterial wallMaterial;
    wallMaterial.setName(material->getName());
    wallMaterial.setUnitWeight(nPerMm3FromKgfPerM3(material->get_specweight()));
    wallMaterial.setElasticityModulus(nPerMm2FromKgfPerM2(material->get_youngmod()));
    wallMaterial.setPoissonRatio(material->get_poissonratio());
    // Takes no arguments and works from the values already in the material, so it comes after the
    // modulus and Poisson's ratio.
    wallMaterial.computeShearModulus();
    engineWall->material = wallMaterial;
    return true;
}

// Lays the interval lengths, given as fractions of the wall's length, end to end from 0: lengths
// 0.3 and 0.7 become 0 to 0.3 and 0.3 to 1.0, the last end then being moved to 1.0 plus the
// tolerance.
bool mapSpringIntervals(pPileSheetPilingGroup* wall, std::vector<xSpringInterval>& out, std::vector<xParaError>& errors) {
    if (!wall) {
        appendErrorText(errors, "Paratia non definita", -1);
        return false;
    }
    // A finding clears this flag without leaving the loop, so one call reports each decrease of
    // the factor and a short total together.
    bool ok = true;
    out.clear();
    const pSpringIntervalDataArray intervals = wall->get_intervals();
    double s = 0.0;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        const pSpringInterval& interval = intervals[k];
        out.emplace_back(s, s + interval.length, xSpringInterval::QlimSpring(interval.rule), interval.factor);
        // The next interval starts from the stored end of this one, so neighbours share the same
        // number and leave no gap.
        s = out.back().to;
        // Equal factors pass; only a decrease is an error. Factors 1.0 and 0.8 are reported at k =
        // 1 as interval 2, since the message counts from one. The test on k comes first because
        // interval 0 has no predecessor.
        if (k >= 1 && intervals[k - 1].factor > interval.factor) {
            errors.emplace_back(DastelErrorType(-1),
                                std::string(iTranslate("Il fattore di riduzione della rigidezza della molla "
                                                       "nell'intervallo: ")) +
                                    std::to_string(k + 1) +
                                    iTranslate(" e' minore del valore dell'intervallo precedente"),
                                wall->getUniqueId(), xParaError::TYPE_ERROR);
            ok = false;
        }
    }
    const double t = getTolerances()->zero;
    // The tolerance absorbs rounding: ten lengths of 0.1 add up to slightly less than 1.0 in
    // double. A wall without intervals leaves s at 0.0 and is reported here.
    if (s < 1.0 - t) {
        appendErrorText(errors, "Gli intervalli del terreno non coprono l'intera lunghezza di infissione",
                        wall->getUniqueId());
        ok = false;
    }
    // A depth at the very toe still finds an interval.
    if (!out.empty())
        out.back().to = 1.0 + t;
    // The intervals are in the output even when this is false; only a missing wall returns before
    // the list is cleared.
    return ok;
}

void mapConstraintsAndSprings(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data) {
    std::vector<osg::ref_ptr<osg::Node>> found;
    tolvar::objectsOfClass(layer, wall, "pConstraintGroup", found);
    // Sized to the objects found, with fresh entries, so entry k belongs to object k. An object
    // that fails the cast keeps its default entry instead of shifting the later ones.
    data.restriction.constraints.assign(found.size(), xConstraint());
    for (std::size_t k = 0; k < found.size(); ++k)
        if (auto* c = dynamic_cast<pConstraintBaseGroup*>(found[k].get()))
            mapConstraint(c, data.restriction.constraints[k]);
    // The vector is used again; emptying it keeps constraints out of the count of springs.
    found.clear();
    tolvar::objectsOfClass(layer, wall, "pSpringGroup", found);
    data.restriction.springs.assign(found.size(), xConstraint());
    for (std::size_t k = 0; k < found.size(); ++k)
        if (auto* c = dynamic_cast<pConstraintBaseGroup*>(found[k].get()))
            mapConstraint(c, data.restriction.springs[k]);
}

// Constraints and springs take the same table: the horizontal and vertical values per length
// (kg/m to N/mm), the rotation's value times ten (as kilograms-force to newtons).
void mapConstraint(pConstraintBaseGroup* element, xConstraint& c) {
    c.setPosition(mmFromM(element->get_dist_wall_top()));
    // Each value is passed even when its box is unchecked; the active flag carries that choice
    // separately.
    c.horizontal.setActive(element->get_xcns().checked);
    c.horizontal.setValue(nPerMmFromKgfPerM(element->get_xcns().value));
    c.vertical.setActive(element->get_ycns().checked);
    c.vertical.setValue(nPerMmFromKgfPerM(element->get_ycns().value));
    c.rotation.setActive(element->get_drillconstr().checked);
    c.rotation.setValue(nFromKgf(element->get_drillconstr().value));
}

bool mapAnchors(iGeometricsLayer* layer, xSheetpilingData& data, ErrorList& errors) {
    std::vector<pAnchorGroup*> anchors;
    // Success is judged by growth of the list, so errors recorded by earlier steps do not count: 2
    // before and 2 after is true, 2 before and 3 after is false. Anchors that were collected are
    // mapped in both cases.
    const std::size_t before = errors.size();
    collectAnchors(layer, anchors, errors);
    for (pAnchorGroup* anchor : anchors)
        data.anchors.push_back(mapAnchor(anchor));
    return errors.size() == before;
}

// The adhesion passes as kg/cm², the unit its label gives.
xAnchor mapAnchor(pAnchorGroup* anchor) {
    xAnchor a;
    a.setIdObj(anchor->getUniqueId());
    // The anchor must have both its material and its criterion linked, as they are read directly
    // below.
    pAnchorMaterialGroup* material = anchor->get_amat().get();
    pAnchorCriterionGroup* criterion = anchor->get_acrit().get();
    a.material.setName(material->getName());
    a.material.setElasticityModulus(nPerMm2FromKgfPerM2(material->get_young()));
    a.material.setPoissonRatio(material->get_poisson());
    a.material.computeShearModulus();
    a.settings.setFyk(criterion->get_fyk());
    a.settings.setGammaS(criterion->get_gammas());
    a.settings.setCsi3(criterion->get_csi3());
    a.settings.setCsi4(criterion->get_csi4());
    // The current choice is converted directly, without a lookup table, so the numbering of the
    // choices and of AnchorCsiData must stay in step.
    a.settings.set_ValueType(AnchorCsiData(criterion->get_csiType().current));
    a.settings.setSoilCoeffType(criterion->get_soilcoefftype().current);
    a.settings.setuse_soil(anchor->get_use_soil());
    // Per square centimetre here, but per square metre for the modulus above: the two conversions
    // differ by a factor of 10,000 and cannot be exchanged.
    a.settings.setadesione(nPerMm2FromKgfPerCm2(anchor->get_adesion()));
    a.settings.setattrito(radiansFromDegrees(anchor->get_friction()));
    a.setcableDiam(mmFromM(anchor->get_cableDiam()));
    a.setbulbDiam(mmFromM(anchor->get_bulbDiam()));
    a.headDepth = mmFromM(anchor->get_dist_wall_top());
    a.anchorFlag = false;
    a.setAngleRad(radiansFromDegrees(anchor->get_angleDeg()));
    a.setFreeLength(mmFromM(anchor->get_freelength()));
    a.setBulbLength(mmFromM(anchor->get_bulblength()));
    a.setNumber(anchor->get_number());
    a.setPreStress(nFromKgf(anchor->get_prestress()));
    a.setAlphaD(anchor->get_alphaD());
    return a;
}

} // namespace tolvar
