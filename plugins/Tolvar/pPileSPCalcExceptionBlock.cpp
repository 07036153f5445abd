#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "plugins/Tolvar/pPileSPCalcMapping.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xTolerances.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pConstraintBaseGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>


namespace {

constexpr double degrees = std::numbers::pi / 180.0;

// Each vertex of the polygons from the frame whose points m takes into the wall's frame,
// rounded to single precision, in millimetres.
void copyPolygons(const mGeometricVolumeGroup::ClippedBoundary& boundary, const osg::Matrixd& m,
                  std::vector<xBoundSoilLayer::Polygon>& out) {
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : boundary) {
        if (!polygon)
            continue;
        xBoundSoilLayer::Polygon p;
        for (const osg::Vec3d& vertex : *polygon) {
            const osg::Vec3d v = vertex * m;
            arma::Col<double>::fixed<2> point;
            point(0) = double(float(v.x())) * 1000.0;
            point(1) = double(float(v.y())) * 1000.0;
            p.push_back(point);
        }
        out.push_back(std::move(p));
    }
}

// Constraints and springs take the same table.
void mapConstraint(pConstraintBaseGroup* element, xConstraint& c) {
    c.setPosition(element->get_dist_wall_top() * 1000.0);
    c.horizontal.setActive(element->get_xcns().checked);
    c.horizontal.setValue(element->get_xcns().value * 0.01);
    c.vertical.setActive(element->get_ycns().checked);
    c.vertical.setValue(element->get_ycns().value * 0.01);
    c.rotation.setActive(element->get_drillconstr().checked);
    c.rotation.setValue(element->get_drillconstr().value * 10.0);
}

xAnchor mapAnchor(pAnchorGroup* anchor) {
    xAnchor a;
    a.setIdObj(anchor->getUniqueId());
    pAnchorMaterialGroup* material = anchor->get_amat().get();
    pAnchorCriterionGroup* criterion = anchor->get_acrit().get();
    a.material.setName(material->getName());
    a.material.setElasticityModulus(material->get_young() * 1e-5);
    a.material.setPoissonRatio(material->get_poisson());
    a.material.computeShearModulus();
    a.settings.setFyk(criterion->get_fyk());
    a.settings.setGammaS(criterion->get_gammas());
    a.settings.setCsi3(criterion->get_csi3());
    a.settings.setCsi4(criterion->get_csi4());
    a.settings.set_ValueType(AnchorCsiData(criterion->get_csiType().current));
    a.settings.setSoilCoeffType(criterion->get_soilcoefftype().current);
    a.settings.setuse_soil(anchor->get_use_soil());
    a.settings.setadesione(anchor->get_adesion() * 0.1);
    a.settings.setattrito(anchor->get_friction() * degrees);
    a.setcableDiam(anchor->get_cableDiam() * 1000.0);
    a.setbulbDiam(anchor->get_bulbDiam() * 1000.0);
    a.headDepth = anchor->get_dist_wall_top() * 1000.0;
    a.anchorFlag = false;
    a.setAngleRad(anchor->get_angleDeg() * degrees);
    a.setFreeLength(anchor->get_freelength() * 1000.0);
    a.setBulbLength(anchor->get_bulblength() * 1000.0);
    a.setNumber(anchor->get_number());
    a.setPreStress(anchor->get_prestress() * 10.0);
    a.setAlphaD(anchor->get_alphaD());
    return a;
}

void mapSoil(mTerrenoGroup& soil, xSoilProps& p) {
    p.setName(soil.getName());
    p.setElasticityModulus(soil.get_youngmod() * 0.1);
    p.setShearModulus(soil.get_shearmod() * 0.1);
    p.setPoissonRatio(soil.get_poisson());
    p.setUnitWeight(soil.get_specweight() * 1e-8);
    p.setSaturatedUnitWeight(soil.get_satspecweight() * 1e-8);
    p.set_InternalFriction(soil.get_phi() * degrees);
    p.setInterfaceFriction(soil.get_phisoilwall() * degrees);
    p.setCohesion(soil.get_cohesion() * 0.1);
    p.setAdhesion(soil.get_adhesionsoilwall() * 0.1);
    p.setIsDense(soil.get_dense());
    p.setOCR(soil.get_ocr());
    p.setConstrModulus(soil.get_edometricmod() * 0.1);
    p.setKPerm(soil.get_Kperm());
}

} // namespace

void pPileSPCalcExceptionBlock::handleExceptions() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    pCalculationGroup* calculation = tolvar::getSelectedCalculation();
    if (!calculation)
        return;
    tolvar::ErrorList errors;
    std::vector<osg::ref_ptr<xCheckInfo>> checkResults;
    tolvar::runCalculation(this, *calculation, layer, errors, checkResults);
    tolvar::pushSolverErrors(this, errors, "xSolver::");
    tolvar::pushCheckResults(this, checkResults, "xChecks::");
    calculation->set_isValid(xParaError::getWorstErr(errors) != PARAERR_ERROR);
}

std::string pPileSPCalcExceptionBlock::getTitle() {
    return iTranslate("Esecuzione calcolo paratia su pali");
}

namespace tolvar {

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
        point.setMinRadius(std::hypot(c.x(), c.y() + pileLength * 1000.0));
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

bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors) {
    osg::ref_ptr<DispData>& display = calculation.getDispData();
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall) {
        appendErrorText(errors, "Paratia non definita o paratie multiple", -1);
        return false;
    }
    std::vector<osg::ref_ptr<osg::Node>> found;
    tolvar::objectsOfClass(*layer, layer->getObjects(), "mStratigrafiaMonteGroup", found);
    auto* stratigraphy = found.empty() ? nullptr : dynamic_cast<mStratigrafiaGroup*>(found.front().get());
    if (!stratigraphy) {
        appendErrorText(errors, "Stratigrafia non definita", -1);
        return false;
    }

    solver.options.linearOnly = calculation.get_lineare();
    solver.options.tolerance = calculation.get_toll_mm();
    solver.options.maxIterations = calculation.get_maxiter();
    const std::string fileName =
        iLayersManager::getInstance() ? iLayersManager::getInstance()->getCurrentFileName() : std::string();
    solver.options.fileName = fileName.empty() ? std::string("SenzaNome.vsk") : fileName;

    xSheetpilingData& data = solver.data;
    osg::ref_ptr<xPile_Sheetpiling> engineWall = new xPile_Sheetpiling;
    data.wall = engineWall;
    if (!display)
        display = new DispData;
    display->wall = engineWall;
    const int numPiles = wall->get_numpiles();
    engineWall->set_NumPiles(numPiles);
    engineWall->setIdObj(wall->getUniqueId());
    engineWall->setSpacing(wall->get_pilesdistance() * 1000.0);
    engineWall->setLength(wall->get_pileslength() * 1000.0);
    engineWall->setDepth(wall->get_depth() * 1000.0);
    engineWall->setBtrave(wall->get_baseTrave() * 1000.0);
    engineWall->setHtrave(wall->get_altezzaTrave() * 1000.0);
    engineWall->setExtension((numPiles - 1) * wall->get_pilesdistance() * 1000.0);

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
    properties->computeProp();
    properties->setArea(section->get_area() * 1e6);
    properties->setJy(section->get_ix() * 1e12);
    properties->setJz(section->get_iy() * 1e12);
    properties->setRy(section->get_rx() * 1000.0);
    properties->setRz(section->get_ry() * 1000.0);
    properties->setWy(section->get_wx() * 1e9);
    properties->setWz(section->get_wy() * 1e9);
    engineWall->section = properties;

    auto* material = dynamic_cast<mIsotropicMaterialGroup*>(wall->get_material().get());
    if (!material) {
        appendErrorText(errors, "Materiale paratia non assegnato o non valido", wall->getUniqueId());
        return false;
    }
    xSheetpilingMaterial wallMaterial;
    wallMaterial.setName(material->getName());
    wallMaterial.setUnitWeight(material->get_specweight() * 1e-8);
    wallMaterial.setElasticityModulus(material->get_youngmod() * 1e-5);
    wallMaterial.setPoissonRatio(material->get_poissonratio());
    wallMaterial.computeShearModulus();
    engineWall->material = wallMaterial;

    bool ok = mapDesignSettings(wall, solver, errors);

    // Soil layers, in the wall's frame.
    const mStratigrafiaGroup::ListaStrati& strata = stratigraphy->getListaStrati();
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
        engineLayer.setAngle(stratum->getAngolo() * degrees);
        if (i == 0) {
            const mStratoBaseGroup::Profile& profile = stratum->getProfile();
            for (std::size_t k = 1; k < profile.size(); ++k) {
                arma::Col<double>::fixed<2> point;
                point(0) = profile[k].x() * 1000.0;
                point(1) = profile[k].y() * 1000.0;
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
        copyPolygons(stratum->getClippedBoundary(), stratum->getWorldMatrix() * toWall, engineLayer.polygons);
    }

    // Water table.
    found.clear();
    tolvar::objectsOfClass(*layer, layer->getObjects(), "mGroundwaterBaseGroup", found);
    auto* groundwater = found.empty() ? nullptr : dynamic_cast<mGroundwaterBaseGroup*>(found.front().get());
    data.waterTable.setIsDefined(groundwater != nullptr);
    if (groundwater) {
        double up = 0.0, down = 0.0;
        computeWaterLevels(wall, groundwater, up, down);
        data.waterTable.setLivelloMonte(up * 1000.0);
        data.waterTable.setLivelloValle(down * 1000.0);
    }

    if (!mapLoadsAndCombinations(calculation, *layer, stratigraphy, wall, data, errors))
        ok = false;

    xCalcSettings& settings = data.calcSettings;
    settings.setCalcName(calculation.getName());
    settings.setEpFormuls(false, formulType(calculation.get_nonseismcond().current));
    settings.setEpFormuls(true, formulType(calculation.get_seismcond().current));
    xSlopeStabilitySettings& slope = settings.slopeSettings;
    slope.setFormulation(calculation.get_formulation().current);
    slope.setWidthstripe(calculation.get_widthstripe() * 1000.0);
    slope.setStepradius(calculation.get_stepradius() * 1000.0);
    settings.setStepMolle(calculation.get_stepMolle() * 1000.0);
    settings.setDispLim(calculation.get_dispLimBowles() * 10.0);

    if (auto* grid = dynamic_cast<mCenterGridGroup*>(calculation.get_centergrid().get())) {
        xCentersGrid& centres = slope.centersGrid;
        centres.origin(0) = grid->get_orig().x() * 1000.0;
        centres.origin(1) = grid->get_orig().y() * 1000.0;
        centres.setStep(grid->get_step() * 1000.0);
        centres.setXsteps(grid->get_nxsteps());
        centres.setYsteps(grid->get_nysteps());
        centres.buildCentersGrid();
    }
    computeGridRadii(wall->get_pileslength(), data.soilLayers, slope.centersGrid);

    found.clear();
    tolvar::objectsOfClass(*layer, wall, "pConstraintGroup", found);
    data.restriction.constraints.assign(found.size(), xConstraint());
    for (std::size_t k = 0; k < found.size(); ++k)
        if (auto* c = dynamic_cast<pConstraintBaseGroup*>(found[k].get()))
            mapConstraint(c, data.restriction.constraints[k]);
    found.clear();
    tolvar::objectsOfClass(*layer, wall, "pSpringGroup", found);
    data.restriction.springs.assign(found.size(), xConstraint());
    for (std::size_t k = 0; k < found.size(); ++k)
        if (auto* c = dynamic_cast<pConstraintBaseGroup*>(found[k].get()))
            mapConstraint(c, data.restriction.springs[k]);

    std::vector<pAnchorGroup*> anchors;
    const std::size_t before = errors.size();
    collectAnchors(layer, anchors, errors);
    if (errors.size() != before)
        ok = false;
    for (pAnchorGroup* anchor : anchors)
        data.anchors.push_back(mapAnchor(anchor));

    return ok;
}

void runCalculation(iExceptionBlock*, pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
                    std::vector<osg::ref_ptr<xCheckInfo>>& checkResults) {
    // A run that stops early leaves empty results.
    calculation.getCalcResults().reset();
    calculation.getUlsCheckRes().reset();
    calculation.getSlsCheckRes().reset();
    xSolver solver;
    if (!buildCalculationModel(calculation, layer, solver, errors))
        return;
    const xParaErrorsType worst =
        solver.solve(calculation.getCalcResults(), calculation.getUlsCheckRes(), calculation.getSlsCheckRes(), errors);
    if (worst != PARAERR_ERROR) {
        calculation.getUlsCheckRes().getSfMin(&checkResults);
        calculation.getSlsCheckRes().getSfMin(&checkResults);
    }
}

} // namespace tolvar
