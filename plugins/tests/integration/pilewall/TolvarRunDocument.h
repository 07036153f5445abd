#pragma once
// The calculable small model of the run tests: a cantilever of Ø600 piles retaining 4 m of dry
// sand (φ 30°, no cohesion, no wall friction), computed with Rankine's earth pressure in one
// combination with unit factors. run() computes it as the check manager does.

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"

#include <memory>
#include <vector>

namespace tolvar_test {

constexpr double H = 4.0, L = 9.0, spacing = 0.8, gammaSoil = 1800.0; // m, m, m, kg/m³

inline osg::ref_ptr<osg::Vec3dArray> rectangle(double x0, double y0, double x1, double y1) {
    osg::ref_ptr<osg::Vec3dArray> p = new osg::Vec3dArray;
    for (const osg::Vec3d& v : {osg::Vec3d(x0, y1, 0), osg::Vec3d(x1, y1, 0), osg::Vec3d(x1, y0, 0),
                                osg::Vec3d(x0, y0, 0), osg::Vec3d(x0, y1, 0)})
        p->push_back(v);
    return p;
}

// The check document made calculable: a dry sand layer under a stratigraphy, a Ø600 section,
// concrete, a circular criterion, Rankine's earth pressure, one combination with unit factors.
class RunDocument : public tolvar_test::CheckDocument {
public:
    RunDocument() {
        round = add<mCircularSectionGroup>(sections, "pile");
        round->set_radius(0.3);
        wall->set_pilesection(mSectionObserver(round));
        circular = add<pVeskCriterionClsCircularGroup>(criteria, "circcrit");
        circular->set_headDispLim(100.0);
        circular->set_jtsDispLim(100.0);
        wall->set_criterion(pCriterionObserver(circular));
        material->set_youngmod(3e9); // 30000 N/mm²
        material->set_specweight(2500.0);
        wall->set_depth(H);
        wall->set_pileslength(L);
        wall->set_pilesdistance(spacing);
        wall->set_numpiles(10);
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});

        soils = Document::layer("mTerreniLayer");
        sand = add<mTerrenoGroup>(soils, "sabbia");
        sand->set_specweight(gammaSoil);
        sand->set_phi(30.0);
        sand->set_phisoilwall(0.0);
        sand->set_cohesion(0.0);
        osg::ref_ptr<mStratigrafiaMonteGroup> s = new mStratigrafiaMonteGroup;
        layer->addObject(s.get(), false);
        stratigraphy = s.get();
        osg::ref_ptr<mStratoTerrenoGroup> top = new mStratoTerrenoGroup;
        layer->addChildObject(stratigraphy, top.get(), false);
        stratum = top.get();
        stratum->set_terreno(mTerrenoObserver(sand));
        stratum->setProfile({osg::Vec2d(-50.0, 0.0)});
        stratum->getClippedBoundary() = {rectangle(-50.0, -30.0, 50.0, 0.0)};
        stratigraphy->setListaStrati({mStratoObserver(stratum)});

        calculation->set_nonseismcond(
            iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_RANKINE));
        calculation->set_stepMolle(0.1);
        calculation->set_maxiter(200);
        calculation->set_centergrid(mCenterGridObserver());
        pCombination a;
        a.name = "A";
        a.setCheckOn(CHECK_DISPLACEMENTS, true); // limits of 1 m: met
        pCombinationSet set;
        set.setCombinations({a});
        scenario->set_combinations(set);
    }

    // The run as the check manager makes it.
    const std::vector<iExceptionItem>& run() {
        block = std::make_unique<pPileSPCalcExceptionBlock>();
        block->handleExceptions();
        return block->getItems();
    }

    iNodeLayer* soils = nullptr;
    mCircularSectionGroup* round = nullptr;
    pVeskCriterionClsCircularGroup* circular = nullptr;
    mTerrenoGroup* sand = nullptr;
    mStratigrafiaMonteGroup* stratigraphy = nullptr;
    mStratoTerrenoGroup* stratum = nullptr;
    std::unique_ptr<pPileSPCalcExceptionBlock> block;
};

// One document per case of a table.
struct FreshDocument : RunDocument {
    void TestBody() override {}
};

} // namespace tolvar_test
