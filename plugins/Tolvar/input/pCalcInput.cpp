#include "plugins/Tolvar/input/pCalcInput.h"

#include "plugins/Tolvar/input/pEngineUnits.h"
#include "plugins/Tolvar/input/pPileSPCalcMapping.h"
#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xTolerances.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mClassNames.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pConstraintBaseGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tolvar {

using namespace units;

namespace {

// Each vertex of the polygons from the frame whose points m takes into the wall's frame,
// rounded to single precision, in millimetres.
void copyLayerPolygons(const mGeometricVolumeGroup::ClippedBoundary& boundary, const osg::Matrixd& m,
                       std::vector<xBoundSoilLayer::Polygon>& out) {
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : boundary) {
        if (!polygon)
            continue;
        xBoundSoilLayer::Polygon p;
        for (const osg::Vec3d& vertex : *polygon) {
            const osg::Vec3d v = vertex * m;
            arma::Col<double>::fixed<2> point;
            point(0) = mmFromM(double(float(v.x())));
            point(1) = mmFromM(double(float(v.y())));
            p.push_back(point);
        }
        out.push_back(std::move(p));
    }
}

} // namespace

bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors) {
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall) {
        appendErrorText(errors, "Paratia non definita o paratie multiple", -1);
        return false;
    }
    const iNodeList found = korrin::objectsOf(layer, ferrow::UphillStratigraphyClass);
    auto* stratigraphy = found.empty() ? nullptr : dynamic_cast<mStratigrafiaGroup*>(found.front().get());
    if (!stratigraphy) {
        appendErrorText(errors, "Stratigrafia non definita", -1);
        return false;
    }
    mapSolverOptions(calculation, solver);
    xSheetpilingData& data = solver.data;
    if (!mapWallAndSection(wall, calculation, data, errors))
        return false;
    bool ok = mapDesignSettings(wall, solver, errors);
    if (!mapSoilLayers(*stratigraphy, wall, data, errors))
        ok = false;
    mapWaterTable(*layer, wall, data);
    if (!mapLoadsAndCombinations(calculation, *layer, stratigraphy, wall, data, errors))
        ok = false;
    mapCalcSettings(calculation, wall, data);
    mapConstraintsAndSprings(*layer, wall, data);
    if (!mapAnchors(layer, data, errors))
        ok = false;
    return ok;
}

void mapSolverOptions(const pCalculationGroup& calculation, xSolver& solver) {
    solver.options.linearOnly = calculation.get_lineare();
    solver.options.tolerance = calculation.get_toll_mm();
    solver.options.maxIterations = calculation.get_maxiter();
    const std::string fileName =
        iLayersManager::getInstance() ? iLayersManager::getInstance()->getCurrentFileName() : std::string();
    solver.options.fileName = fileName.empty() ? std::string("SenzaNome.vsk") : fileName;
}

bool mapWallAndSection(pPileSheetPilingGroup* wall, pCalculationGroup& calculation, xSheetpilingData& data,
                       ErrorList& errors) {
    osg::ref_ptr<DispData>& display = calculation.getDispData();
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
    wallMaterial.computeShearModulus();
    engineWall->material = wallMaterial;
    return true;
}

bool mapSoilLayers(const mStratigrafiaGroup& stratigraphy, pPileSheetPilingGroup* wall, xSheetpilingData& data,
                   ErrorList& errors) {
    bool ok = true;
    const mStratigrafiaGroup::ListaStrati& strata = stratigraphy.getListaStrati();
    data.soilLayers.assign(strata.size(), xBoundSoilLayer());
    const osg::Matrixd toWall = wall->getInverseWorldMatrix();
    for (std::size_t i = 0; i < strata.size(); ++i) {
        auto* stratum = dynamic_cast<mStratoTerrenoGroup*>(strata[i].get());
        if (!stratum) {
            ok = false;
            appendErrorText(errors, "Strato terreno non valido", strata[i].valid() ? strata[i]->getUniqueId() : -1);
            continue;
        }
        xBoundSoilLayer& engineLayer = data.soilLayers[i];
        engineLayer.setAngle(radiansFromDegrees(stratum->getAngolo()));
        if (i == 0) {
            const mStratoBaseGroup::Profile& profile = stratum->getProfile();
            for (std::size_t k = 1; k < profile.size(); ++k) {
                arma::Col<double>::fixed<2> point;
                point(0) = mmFromM(profile[k].x());
                point(1) = mmFromM(profile[k].y());
                data.groundSurface.points.push_back(point);
            }
            engineLayer.setAngle(data.groundSurface.computeAngle());
        }
        mTerrenoGroup* soil = stratum->get_terreno().get();
        if (!soil) {
            ok = false;
            appendErrorText(errors, "Proprieta' strato terreno non valido", stratum->getUniqueId());
            continue;
        }
        mapSoil(*soil, engineLayer.soil);
        copyLayerPolygons(stratum->getClippedBoundary(), stratum->getWorldMatrix() * toWall, engineLayer.polygons);
    }
    return ok;
}

void mapSoil(mTerrenoGroup& soil, xSoilProps& p) {
    p.setName(soil.getName());
    p.setElasticityModulus(nPerMm2FromKgfPerCm2(soil.get_youngmod()));
    p.setShearModulus(nPerMm2FromKgfPerCm2(soil.get_shearmod()));
    p.setPoissonRatio(soil.get_poisson());
    p.setUnitWeight(nPerMm3FromKgfPerM3(soil.get_specweight()));
    p.setSaturatedUnitWeight(nPerMm3FromKgfPerM3(soil.get_satspecweight()));
    p.set_InternalFriction(radiansFromDegrees(soil.get_phi()));
    p.setInterfaceFriction(radiansFromDegrees(soil.get_phisoilwall()));
    p.setCohesion(nPerMm2FromKgfPerCm2(soil.get_cohesion()));
    p.setAdhesion(nPerMm2FromKgfPerCm2(soil.get_adhesionsoilwall()));
    p.setIsDense(soil.get_dense());
    p.setOCR(soil.get_ocr());
    p.setConstrModulus(nPerMm2FromKgfPerCm2(soil.get_edometricmod()));
    p.setKPerm(soil.get_Kperm());
}

void mapWaterTable(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data) {
    std::vector<osg::ref_ptr<osg::Node>> found;
    tolvar::objectsOfClass(layer, layer.getObjects(), "mGroundwaterBaseGroup", found);
    auto* groundwater = found.empty() ? nullptr : dynamic_cast<mGroundwaterBaseGroup*>(found.front().get());
    data.waterTable.setIsDefined(groundwater != nullptr);
    if (groundwater) {
        double up = 0.0, down = 0.0;
        computeWaterLevels(wall, groundwater, up, down);
        data.waterTable.setLivelloMonte(mmFromM(up));
        data.waterTable.setLivelloValle(mmFromM(down));
    }
}

void mapCalcSettings(pCalculationGroup& calculation, pPileSheetPilingGroup* wall, xSheetpilingData& data) {
    xCalcSettings& settings = data.calcSettings;
    settings.setCalcName(calculation.getName());
    settings.setEpFormuls(false, formulType(calculation.get_nonseismcond().current));
    settings.setEpFormuls(true, formulType(calculation.get_seismcond().current));
    xSlopeStabilitySettings& slope = settings.slopeSettings;
    slope.setFormulation(calculation.get_formulation().current);
    slope.setWidthstripe(mmFromM(calculation.get_widthstripe()));
    slope.setStepradius(mmFromM(calculation.get_stepradius()));
    settings.setStepMolle(mmFromM(calculation.get_stepMolle()));
    settings.setDispLim(mmFromCm(calculation.get_dispLimBowles()));

    if (auto* grid = dynamic_cast<mCenterGridGroup*>(calculation.get_centergrid().get())) {
        xCentersGrid& centres = slope.centersGrid;
        centres.origin(0) = mmFromM(grid->get_orig().x());
        centres.origin(1) = mmFromM(grid->get_orig().y());
        centres.setStep(mmFromM(grid->get_step()));
        centres.setXsteps(grid->get_nxsteps());
        centres.setYsteps(grid->get_nysteps());
        centres.buildCentersGrid();
    }
    computeGridRadii(wall->get_pileslength(), data.soilLayers, slope.centersGrid);
}

void mapConstraintsAndSprings(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data) {
    std::vector<osg::ref_ptr<osg::Node>> found;
    tolvar::objectsOfClass(layer, wall, "pConstraintGroup", found);
    data.restriction.constraints.assign(found.size(), xConstraint());
    for (std::size_t k = 0; k < found.size(); ++k)
        if (auto* c = dynamic_cast<pConstraintBaseGroup*>(found[k].get()))
            mapConstraint(c, data.restriction.constraints[k]);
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
    c.horizontal.setActive(element->get_xcns().checked);
    c.horizontal.setValue(nPerMmFromKgfPerM(element->get_xcns().value));
    c.vertical.setActive(element->get_ycns().checked);
    c.vertical.setValue(nPerMmFromKgfPerM(element->get_ycns().value));
    c.rotation.setActive(element->get_drillconstr().checked);
    c.rotation.setValue(nFromKgf(element->get_drillconstr().value));
}

bool mapAnchors(iGeometricsLayer* layer, xSheetpilingData& data, ErrorList& errors) {
    std::vector<pAnchorGroup*> anchors;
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
    a.settings.set_ValueType(AnchorCsiData(criterion->get_csiType().current));
    a.settings.setSoilCoeffType(criterion->get_soilcoefftype().current);
    a.settings.setuse_soil(anchor->get_use_soil());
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

void computeWaterLevels(pPileSheetPilingGroup* wall, mGroundwaterBaseGroup* groundwater, double& upstream,
                        double& downstream) {
    const osg::Matrixd m = groundwater->getWorldMatrix() * wall->getInverseWorldMatrix();
    upstream = downstream = -1e99;
    const mGeometricVolumeGroup::ClippedBoundary& boundary = groundwater->getClippedBoundary();
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : boundary) {
        if (!polygon)
            continue;
        for (const osg::Vec3d& vertex : *polygon) {
            const osg::Vec3d v = vertex * m;
            if (v.x() >= 0.0)
                upstream = std::max(upstream, v.y());
            else
                downstream = std::max(downstream, v.y());
        }
    }
    // Water drawn on one side only leaves the other side dry: taking the drawn level for
    // both would cancel the water pressure on the wall.
    if (upstream == -1e99 && downstream == -1e99)
        upstream = downstream = -groundwater->get_quota();
}

double maxVertexDistance(const std::vector<xBoundSoilLayer::Polygon>& polygons, const osg::Vec2d& p) {
    double d = 0.0;
    for (const xBoundSoilLayer::Polygon& polygon : polygons)
        for (const auto& vertex : polygon)
            d = std::max(d, std::hypot(p.x() - vertex(0), p.y() - vertex(1)));
    return d;
}

void computeGridRadii(double pileLength, const std::vector<xBoundSoilLayer>& layers, xCentersGrid& grid) {
    for (xGridPoint& point : grid.points) {
        const osg::Vec2d c(point.centre(0), point.centre(1));
        point.setMinRadius(std::hypot(c.x(), c.y() + mmFromM(pileLength)));
        double r = 0.0;
        for (const xBoundSoilLayer& layer : layers) {
            const double d = maxVertexDistance(layer.polygons, c);
            double v = 0.0;
            for (const xBoundSoilLayer::Polygon& polygon : layer.polygons)
                for (const auto& vertex : polygon)
                    v = std::max(v, std::fabs(c.y() - vertex(1)));
            r = std::min(v, std::max(d, r));
        }
        point.setMaxRadius(r);
    }
}

} // namespace tolvar
