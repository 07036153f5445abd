#pragma once
// The document of the check tests: a wall of piles on a 0.6 m square section with an isotropic
// material, a rectangular criterion and drawing parameters, and a selected calculation with a
// centre grid above the wall head and a scenario of one seismic and one rare combination, each
// with a spectrum where needed and a check switched on. The domains of the property grid are
// those of the running program (the product's table of Brenmo_Init and the plug-in's own), as
// the model check reads them. As built it passes the model check without any item; each test
// spoils one thing.

#include "plugins/Tolvar/TolvarTables.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "product/model/Brenmo.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"

namespace tolvar_test {

class CheckDocument : public ferrow_test::Document {
public:
    using Document::add;
    using Document::calculations;
    using Document::criteria;
    using Document::find;
    using Document::grids;
    using Document::materials;
    using Document::scenarios;

    CheckDocument() {
        Brenmo_Init();
        for (const tolvar::DomainStep& step : tolvar::domainSteps())
            kestrum::setPropertyDomain(step.className, step.property, step.domain(step.reason));
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        sections = Document::layer("mSectionsLayer");
        section = add<mRectangularSectionGroup>(sections, "rect");
        section->set_base(0.6);
        section->set_height(0.6);
        material = add<mIsotropicMaterialGroup>(materials, "C25/30");
        criterion = add<pVeskCriterionClsRectangularGroup>(criteria, "rectcrit");
        criterion->set_headDispLim(criterion->get_jtsDispLim());
        drawing = add<pVeskReinforcementSetBaseGroup>(reinforcements, "bars");
        wall = addWall("wall");

        grid = add<mCenterGridGroup>(grids, "grid");
        spectrum = add<mSpettroBaseGroup>(spectra, "spectrum");
        scenario = add<pCalcScenarioGroup>(scenarios, "scenario");
        pCombinationSet set;
        set.setCombinations({combination("sisma", COMB_SEISMIC, true), combination("rara", COMB_RARE, true)});
        scenario->set_combinations(set);
        calculation = addCalculation("calc");
        calculations->addObjectSelection(calculation);
    }

    pPileSheetPilingGroup* addWall(const std::string& name) {
        auto* w = add<pPileSheetPilingGroup>(geometrics, name);
        w->set_pilesection(mSectionObserver(section));
        w->set_material(osg::observer_ptr<mMaterialGroup>(material));
        w->set_criterion(osg::observer_ptr<mCriterionGroup>(criterion));
        w->set_paramDis(osg::observer_ptr<mReinforcementSetBaseGroup>(drawing));
        return w;
    }

    pCalculationGroup* addCalculation(const std::string& name) {
        auto* c = add<pCalculationGroup>(calculations, name);
        c->set_centergrid(mCenterGridObserver(grid));
        c->set_scenario(pScenarioObserver(scenario));
        return c;
    }

    pCombination combination(const std::string& name, pCombinationTypes type, bool withChecks) {
        pCombination c;
        c.name = name;
        c.type = type;
        if (type == COMB_SEISMIC)
            c.spectrum = spectrum;
        if (withChecks)
            c.setCheckOn(pCheckTypes(0), true);
        return c;
    }

    // An anchor under the wall with the given links and values that pass every check.
    pAnchorGroup* addAnchor(pAnchorMaterialGroup* amat, pAnchorCriterionGroup* acrit) {
        osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
        anchor->set_amat(pAnchorMaterialObserver(amat));
        anchor->set_acrit(pAnchorCriterionObserver(acrit));
        anchor->set_cableDiam(0.016);
        anchor->set_bulbDiam(0.15);
        anchor->set_bulblength(6.0);
        layer->addChildObject(wall, anchor.get(), true);
        return anchor.get();
    }

    iGeometricsLayer* layer = nullptr;
    iNodeLayer* sections = nullptr;
    mRectangularSectionGroup* section = nullptr;
    mIsotropicMaterialGroup* material = nullptr;
    pVeskCriterionClsRectangularGroup* criterion = nullptr;
    pVeskReinforcementSetBaseGroup* drawing = nullptr;
    pPileSheetPilingGroup* wall = nullptr;
    mCenterGridGroup* grid = nullptr;
    mSpettroBaseGroup* spectrum = nullptr;
    pCalcScenarioGroup* scenario = nullptr;
    pCalculationGroup* calculation = nullptr;
};

} // namespace tolvar_test
