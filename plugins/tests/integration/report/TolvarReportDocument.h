#pragma once
// The document of the report tests: the check document with what a report prints. The project
// data; the wall "P1" of 10 circular piles of radius 0.3 m at 0.80 m, 12 m long, excavated to
// 4.5 m, with a circular criterion and the isotropic material; an uphill stratigraphy of three
// soil layers (sand, dense gravel, clay) whose top layer has a profile of four points; the
// groundwater at 3.5 m; one NTC 2018 spectrum of 50 years, use class II, limit state SLV.
// The actions (addActions): two load conditions with loads of every kind on the top soil layer
// and on the wall, a scenario of four combinations (two seismic on the NTC spectrum) that weighs
// both conditions, and the calculation "Calcolo paratia" on it.
//
// Tests make it with ReportDocument::make() (or derive from it as a fixture) and change what
// their case needs; later report tests add loads, combinations and calculation results here.

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mProjectGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "product/model/pNTSpectrumGroup.h"

#include "family/model/mLoadConditionGroup.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include <memory>

namespace tolvar_test {

class ReportDocument : public CheckDocument {
public:
    ReportDocument() {
        project = new mProjectGroup;
        project->set_nomeprogettista("Ing. Maria Bianchi");
        project->set_indirizzoprogettista("Via Garibaldi 12, Torino");
        project->set_telprogettista("011 5550101");
        project->set_faxprogettista("011 5550102");
        project->set_progetto("Paratia di pali per autorimessa interrata");
        project->set_comune("Moncalieri");
        project->set_data("17/12/2026");
        layer->addObject(project.get(), false);

        wall->set_name("P1");
        round = add<mCircularSectionGroup>(sections, "Palo D600");
        round->set_radius(0.3);
        wall->set_pilesection(mSectionObserver(round));
        circular = add<pVeskCriterionClsCircularGroup>(criteria, "C25/30 - B450C");
        wall->set_criterion(pCriterionObserver(circular));
        wall->set_depth(4.5);
        wall->set_pileslength(12.0);
        wall->set_pilesdistance(0.8);
        wall->set_numpiles(10);

        soils = Document::layer("mTerreniLayer");
        sand = add<mTerrenoGroup>(soils, "Sabbia limosa");
        gravel = add<mTerrenoGroup>(soils, "Ghiaia");
        gravel->set_dense(true);
        gravel->set_phi(38.0);
        gravel->set_specweight(2000.0);
        clay = add<mTerrenoGroup>(soils, "Argilla");
        clay->set_phi(24.0);
        clay->set_cohesion(0.2);

        osg::ref_ptr<mStratigrafiaMonteGroup> s = new mStratigrafiaMonteGroup;
        layer->addObject(s.get(), false);
        stratigraphy = s.get();
        mStratigrafiaGroup::ListaStrati list;
        const double quotas[] = {0.0, 3.0, 7.5};
        mTerrenoGroup* layerSoils[] = {sand, gravel, clay};
        for (int i = 0; i < 3; ++i) {
            osg::ref_ptr<mStratoTerrenoGroup> stratum = new mStratoTerrenoGroup;
            layer->addChildObject(stratigraphy, stratum.get(), false);
            stratum->set_quota(quotas[i]);
            stratum->set_terreno(mTerrenoObserver(layerSoils[i]));
            strata.push_back(stratum.get());
            list.push_back(mStratoObserver(stratum.get()));
        }
        strata[0]->setProfile(
            {osg::Vec2d(0.0, 0.0), osg::Vec2d(4.0, 0.0), osg::Vec2d(9.5, 1.25), osg::Vec2d(30.0, 1.25)});
        strata[1]->setAngolo(5.0);
        stratigraphy->setListaStrati(list);

        osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
        layer->addObject(water.get(), false);
        groundwater = water.get();
        groundwater->set_quota(3.5);

        ntc = add<pNTSpectrumGroup>(spectra, "SLV Moncalieri");
        ntc->set_ag(0.15);
        ntc->set_Ss(1.2);
        ntc->set_latitudine(45.0);
        ntc->set_longitudine(7.6833);

        addActions();
    }

    // A load of class T named `name` on `target`, a child of `parent`, in the condition.
    template <class T>
    T* addLoad(const std::string& name, mGeometricVolumeGroup* target, osg::Group* parent,
               mLoadConditionGroup* condition) {
        osg::ref_ptr<T> load = new T;
        load->set_name(name);
        load->set_target(mGeometricVolumeObserver(target));
        load->set_loadcondition(mLoadConditionObserver(condition));
        layer->addChildObject(parent, load.get(), false);
        return load.get();
    }

    void addActions() {
        permanentLoads = add<mLoadConditionGroup>(conditions, "Permanenti portati");
        variableLoads = add<mLoadConditionGroup>(conditions, "Sovraccarichi variabili");
        mStratoTerrenoGroup* top = strata[0];

        uniformLoad = addLoad<mCaricoUniformeGroup>("Piazzale", top, top, permanentLoads);
        uniformLoad->set_q(1500.0);
        stripLoad = addLoad<mCaricoNastriformeGroup>("Fondazione edificio", top, top, permanentLoads);
        stripLoad->set_qiniziale(1000.0);
        stripLoad->set_qfinale(2000.0);
        stripLoad->set_x(2.0);
        stripLoad->set_b(3.0);
        wallLinearLoad = addLoad<mCaricoLineareGroup>("Trave di testa", wall, wall, permanentLoads);
        wallLinearLoad->set_asseriferimento(mCaricoApplicatoGroup::AsseY);
        wallLinearLoad->set_forza(osg::Vec2d(100.0, -500.0));
        wallLinearLoad->set_pos(1.5);
        distributedCouple =
            addLoad<mCoppiaDistribuitaGroup>("Coppia distribuita", wall, wall, permanentLoads);
        distributedCouple->set_coppia(10.0);
        distributedCouple->set_pos(3.0);

        groundLinearLoad = addLoad<mCaricoLineareGroup>("Recinzione", top, top, variableLoads);
        groundLinearLoad->set_forza(osg::Vec2d(100.0, -500.0));
        groundLinearLoad->set_pos(1.5);
        groundPointLoad = addLoad<mCaricoPuntiformeGroup>("Palo illuminazione", top, top, variableLoads);
        groundPointLoad->set_forza(osg::Vec2d(20.0, -300.0));
        groundPointLoad->set_pos(2.0);
        wallPointLoad = addLoad<mCaricoPuntiformeGroup>("Puntone", wall, wall, variableLoads);
        wallPointLoad->set_asseriferimento(mCaricoApplicatoGroup::AsseY);
        wallPointLoad->set_forza(osg::Vec2d(20.0, -300.0));
        wallPointLoad->set_pos(2.0);
        concentratedCouple = addLoad<mCoppiaConcentrataGroup>("Coppia in testa", wall, wall, variableLoads);
        concentratedCouple->set_coppia(-4.0);
        concentratedCouple->set_pos(1.0);

        actions = add<pCalcScenarioNTGroup>(scenarios, "Scenario NTC 2018");
        pCombinationSet set;
        set.setCombinations({combination("SLU A1+M1", COMB_NON_SEISMIC_SLU, true),
                             combination("SLV sisma +", COMB_SEISMIC, false),
                             combination("SLV sisma -", COMB_SEISMIC, false),
                             combination("SLE rara", COMB_RARE, false)});
        for (int i : {1, 2})
            set.getCombinations()[std::size_t(i)].spectrum = ntc;
        set.addCondition(permanentLoads);
        set.addCondition(variableLoads);
        actions->set_combinations(set);
        actionsCalculation = addCalculation("Calcolo paratia");
        actionsCalculation->set_scenario(pScenarioObserver(actions));
    }

    // A document outside a test fixture.
    static std::unique_ptr<ReportDocument> make() {
        struct Fresh : ReportDocument {
            void TestBody() override {}
        };
        return std::make_unique<Fresh>();
    }

    osg::ref_ptr<mProjectGroup> project;
    mCircularSectionGroup* round = nullptr;
    pVeskCriterionClsCircularGroup* circular = nullptr;
    iNodeLayer* soils = nullptr;
    mTerrenoGroup* sand = nullptr;
    mTerrenoGroup* gravel = nullptr;
    mTerrenoGroup* clay = nullptr;
    mStratigrafiaMonteGroup* stratigraphy = nullptr;
    std::vector<mStratoTerrenoGroup*> strata;
    mGroundwaterBaseGroup* groundwater = nullptr;
    pNTSpectrumGroup* ntc = nullptr;

    mLoadConditionGroup* permanentLoads = nullptr;
    mLoadConditionGroup* variableLoads = nullptr;
    mCaricoUniformeGroup* uniformLoad = nullptr;
    mCaricoNastriformeGroup* stripLoad = nullptr;
    mCaricoLineareGroup* wallLinearLoad = nullptr;
    mCoppiaDistribuitaGroup* distributedCouple = nullptr;
    mCaricoLineareGroup* groundLinearLoad = nullptr;
    mCaricoPuntiformeGroup* groundPointLoad = nullptr;
    mCaricoPuntiformeGroup* wallPointLoad = nullptr;
    mCoppiaConcentrataGroup* concentratedCouple = nullptr;
    pCalcScenarioNTGroup* actions = nullptr;
    pCalculationGroup* actionsCalculation = nullptr;
};

} // namespace tolvar_test
