#pragma once
// The report test document made calculable and calculated: its three soil layers drawn as
// rectangles, with the ground in front of the wall starting at the excavation level (4.5 m), a
// stiff concrete, Rankine's earth pressure, two anchors of the wall at one level, the
// groundwater at 3.5 m behind the wall and 5.0 m in front of it (so that water seeps under the
// wall), a small centre grid above the wall head, and two ultimate combinations with every
// geotechnical and hydraulic check switched on. run() calculates it as the check manager does.

#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"
#include "plugins/tests/integration/report/TolvarReportDocument.h"

#include <memory>

namespace tolvar_test {

class CalculatedReportDocument : public ReportDocument {
public:
    CalculatedReportDocument() {
        material->set_youngmod(3e9);
        material->set_specweight(2500.0);
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});
        // Behind the wall (x >= 0) the layers from the surface down; in front of it the ground
        // starts at the excavation level, 4.5 m down, inside the second layer.
        strata[0]->getClippedBoundary() = {rectangle(0.0, -3.0, 50.0, 0.0)};
        strata[1]->getClippedBoundary() = {rectangle(0.0, -7.5, 50.0, -3.0), rectangle(-50.0, -7.5, 0.0, -4.5)};
        strata[2]->getClippedBoundary() = {rectangle(-50.0, -30.0, 50.0, -7.5)};
        strata[0]->setProfile({osg::Vec2d(-50.0, 0.0)});
        strata[1]->setAngolo(0.0);
        groundwater->getClippedBoundary() = {rectangle(0.0, -30.0, 50.0, -3.5),
                                             rectangle(-50.0, -30.0, 0.0, -5.0)};
        sand->set_satspecweight(2000.0);
        gravel->set_satspecweight(2100.0);
        clay->set_satspecweight(1950.0);

        calculation->set_nonseismcond(
            iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_RANKINE));
        calculation->set_formulation(iStringList({"Fellenius", "Bishop"}, 1));
        calculation->set_stepMolle(0.1);
        calculation->set_maxiter(200);
        calculation->set_widthstripe(1.0);
        calculation->set_stepradius(1.0);
        grid->set_orig(osg::Vec2d(-6.0, 1.0));
        grid->set_step(2.0);
        grid->set_nxsteps(2);
        grid->set_nysteps(1);

        anchorMaterial = add<pAnchorMaterialGroup>(materials, "trefoli");
        anchorMaterial->set_young(2e10);
        anchorMaterial->set_poisson(0.3);
        anchorCriterion = add<pAnchorCriterionGroup>(criteria, "tiranti");
        anchorCriterion->set_fyk(1600.0);
        anchorCriterion->set_gammas(1.15);
        for (int i = 0; i < 2; ++i) {
            pAnchorGroup* a = addAnchor(anchorMaterial, anchorCriterion);
            a->set_dist_wall_top(1.5);
            a->set_angleDeg(15.0 + 5.0 * i);
            a->set_freelength(6.0);
            a->set_bulblength(8.0 - i);
            a->set_cableDiam(0.0152);
            a->set_prestress(2000.0 * i);
            anchors.push_back(a);
        }

        pCombinationSet set;
        set.setCombinations({ultimate("SLU STR-GEO", 1.0), ultimate("SLU GEO", 1.1)});
        scenario->set_combinations(set);
    }

    static osg::ref_ptr<osg::Vec3dArray> rectangle(double x0, double y0, double x1, double y1) {
        osg::ref_ptr<osg::Vec3dArray> p = new osg::Vec3dArray;
        for (const osg::Vec3d& v : {osg::Vec3d(x0, y1, 0), osg::Vec3d(x1, y1, 0), osg::Vec3d(x1, y0, 0),
                                    osg::Vec3d(x0, y0, 0), osg::Vec3d(x0, y1, 0)})
            p->push_back(v);
        return p;
    }

    // A non-seismic ultimate combination with the seven geotechnical and hydraulic checks on and
    // the given resistance factor for global stability.
    static pCombination ultimate(const std::string& name, double globalStability) {
        pCombination c;
        c.name = name;
        c.type = COMB_NON_SEISMIC_SLU;
        for (pCheckTypes check :
             {CHECK_RIGID_BODY_MOTION, CHECK_PILE_BEARING, CHECK_ANCHOR_PULLOUT, CHECK_GLOBAL_STABILITY,
              CHECK_ANCHOR_STRUCTURAL, CHECK_PIPING, CHECK_UPLIFT})
            c.setCheckOn(check, true);
        c.ulsFactors[ULS_GLOBAL_STABILITY] = globalStability;
        return c;
    }

    // The run as the check manager makes it; its items.
    const std::vector<iExceptionItem>& run() {
        block = std::make_unique<pPileSPCalcExceptionBlock>();
        block->handleExceptions();
        return block->getItems();
    }

    pAnchorMaterialGroup* anchorMaterial = nullptr;
    pAnchorCriterionGroup* anchorCriterion = nullptr;
    std::vector<pAnchorGroup*> anchors;
    std::unique_ptr<pPileSPCalcExceptionBlock> block;
};

} // namespace tolvar_test
