/*
 * Brings the ground around the wall into the engine's input: layer outlines, soil values, ground
 * surface and water levels. Geometry is taken from each object's own frame through the world into
 * the wall's frame, then from metres to millimetres. mapSoilLayers handles the strata in order and
 * calls mapSoil for each one that has a soil; mapWaterTable works separately and relies on
 * computeWaterLevels, which stays in metres. Both need a non-null wall, because its inverse matrix
 * defines the target frame.
 */
#include "plugins/Tolvar/input/pSoilInput.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pEngineUnits.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/wall/model/xSheetpilingData.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"

#include <algorithm>

namespace tolvar {

using namespace units;

namespace {

// Each vertex of the polygons from the frame whose points m takes into the wall's frame,
// rounded to single precision, in millimetres.
void copyLayerPolygons(const mGeometricVolumeGroup::ClippedBoundary& boundary, const osg::Matrixd& m,
                       std::vector<xBoundSoilLayer::Polygon>& out) {
    // Null outlines are skipped, so the result can hold fewer polygons than the boundary. The
    // third coordinate is dropped after the transformation, not before, since a rotation may move
    // part of it into the other two.
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : boundary) {
        if (!polygon)
            continue;
        xBoundSoilLayer::Polygon p;
        for (const osg::Vec3d& vertex : *polygon) {
            const osg::Vec3d v = vertex * m;
            arma::Col<double>::fixed<2> point;
            // The detour through float removes tiny differences left by the matrix product, so
            // vertices meant to coincide usually compare equal. The price is small: 0.1 m becomes
            // about 100.0000015 mm.
            point(0) = mmFromM(double(float(v.x())));
            point(1) = mmFromM(double(float(v.y())));
            p.push_back(point);
        }
        out.push_back(std::move(p));
    }
}

} // namespace

bool mapSoilLayers(const mStratigrafiaGroup& stratigraphy, pPileSheetPilingGroup* wall, xSheetpilingData& data,
                   ErrorList& errors) {
    bool ok = true;
    const mStratigrafiaGroup::ListaStrati& strata = stratigraphy.getListaStrati();
    // One default layer per stratum is created up front, so engine index and stratum index stay
    // the same even when a stratum is rejected and its entry remains at the defaults.
    data.soilLayers.assign(strata.size(), xBoundSoilLayer());
    const osg::Matrixd toWall = wall->getInverseWorldMatrix();
    for (std::size_t i = 0; i < strata.size(); ++i) {
        auto* stratum = dynamic_cast<mStratoTerrenoGroup*>(strata[i].get());
        if (!stratum) {
            // The loop continues after a bad stratum, so a single run reports them all while the
            // final result is still false.
            ok = false;
            appendErrorText(errors, "Strato terreno non valido", strata[i].valid() ? strata[i]->getUniqueId() : -1);
            continue;
        }
        xBoundSoilLayer& engineLayer = data.soilLayers[i];
        engineLayer.setAngle(radiansFromDegrees(stratum->getAngolo()));
        // The top stratum also supplies the ground surface, and its angle, set just above, is
        // replaced by the one computed from that surface. The points are appended, so the surface
        // must be empty on entry.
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
        // Vertices are multiplied from the left, so the matrix product reads left to right: first
        // stratum to world, then world to wall. Swapping the factors would misplace the layer.
        copyLayerPolygons(stratum->getClippedBoundary(), stratum->getWorldMatrix() * toWall, engineLayer.polygons);
    }
    return ok;
}

// Moduli, cohesion and adhesion share one conversion, 100 kg/cm² becoming 10 N/mm². Unit weights
// use another, 1800 kg/m³ becoming 0.000018 N/mm³, and angles go to radians. Poisson ratio, OCR
// and permeability pass unchanged.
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
    // Written in both cases, so a table defined by an earlier run is switched off when no
    // groundwater is found. The levels are then left untouched and mean nothing.
    data.waterTable.setIsDefined(groundwater != nullptr);
    if (groundwater) {
        double up = 0.0, down = 0.0;
        computeWaterLevels(wall, groundwater, up, down);
        // A dry side keeps its marker through the conversion: -1e99 m becomes -1e102 mm, still a
        // finite number far below the wall.
        data.waterTable.setLivelloMonte(mmFromM(up));
        data.waterTable.setLivelloValle(mmFromM(down));
    }
}

void computeWaterLevels(pPileSheetPilingGroup* wall, mGroundwaterBaseGroup* groundwater, double& upstream,
                        double& downstream) {
    const osg::Matrixd m = groundwater->getWorldMatrix() * wall->getInverseWorldMatrix();
    // The start value doubles as the mark for a side without vertices. It is only ever assigned,
    // never calculated, so the exact comparison at the end is reliable.
    upstream = downstream = -1e99;
    const mGeometricVolumeGroup::ClippedBoundary& boundary = groundwater->getClippedBoundary();
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : boundary) {
        if (!polygon)
            continue;
        for (const osg::Vec3d& vertex : *polygon) {
            const osg::Vec3d v = vertex * m;
            // With vertices (-5, -3), (-1, -4), (0, -2) and (6, -6) the upstream level is -2 and
            // the downstream level -3; the vertex at x = 0 counts as upstream. Lower vertices of
            // the outline have no influence.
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

} // namespace tolvar
