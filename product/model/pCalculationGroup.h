#pragma once
// The product's calculation object (the objects of the layer "mCalcoliLayer"): one calculation
// of the wall, with the scenario whose combinations it uses ("scenario"), the settings of the
// calculation engine, a validity flag ("isValid", type name "HideProperty_bool") and the
// engine's results of the last run.
//
// Settings: "nonseismcond" and "seismcond" (the earth-pressure formulation of non-seismic and
// seismic combinations: a choice in one of two process-wide maps from the translated
// formulation names of the engine to their numbers, each starting at the first label),
// "formulation" (global stability: "Fellenius" 0, "Bishop" 1), "widthstripe" and "stepradius"
// (0.5 m each, never below 0.1: a smaller value is set again to 0.1), "stepMolle" 0.25 m,
// "dispLimBowles" 2.54 cm, "lineare" false, "toll_mm" 0.001, "maxiter" 100.
//
// The scenario link keeps the scenario's unique id beside it (-1 for none), which the record
// stores; resolveLinks() binds it after loading.
//
// Results: the per-combination results, the ULS and the SLS check results (values) and the
// displacement data (shared). A copy has the settings and the scenario, no results, no
// displacement data and is not valid; clearResults() empties the results and the flag and
// keeps the displacement data.
//
// The record (class version 5): long scenario id, int nonseismcond, int seismcond, int
// formulation index, doubles widthstripe, stepradius, stepMolle, dispLimBowles, bool isValid,
// the results block, bool lineare, double toll_mm, int maxiter. The results block: int 2, then
// four parts (results, ULS, SLS, displacement data), each an int byte count L and the engine's
// framed record. A part that cannot be read, or reads past its L, is skipped by its L and
// emptied, and the object is then not valid; an L that cannot be in the stream ends the block
// and the reading of the record (the solver settings keep their values). Older versions: 1 stores
// the seismic choice counted from 0, 2 has no spring settings, 3 no results block, 4 no solver
// settings.

#include "framework/scene/document/iLinkUid.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "product/model/pBrenmoClass.h"

#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/model/xSheetpiling.h"
#include "engine/wall/analysis/xSheetpilingRes.h"

#include "brenmo_export.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>

using pScenarioObserver = osg::observer_ptr<mCalcScenarioBaseGroup>;

class BRENMO_EXPORT pCalculationGroup : public mCalcBaseGroup {
    BRENMO_CLASS(pCalculationGroup, mCalcBaseGroup, 5, "Brenmo")
    KESTRUM_PROPERTY(pScenarioObserver, scenario)
    KESTRUM_PROPERTY(iSimpleMapListPtr, nonseismcond)
    KESTRUM_PROPERTY(iSimpleMapListPtr, seismcond)
    KESTRUM_PROPERTY(iStringList, formulation)
    KESTRUM_PROPERTY(double, widthstripe)
    KESTRUM_PROPERTY(double, stepradius)
    KESTRUM_PROPERTY(double, stepMolle)
    KESTRUM_PROPERTY(double, dispLimBowles)
    KESTRUM_PROPERTY(bool, lineare)
    KESTRUM_PROPERTY(double, toll_mm)
    KESTRUM_PROPERTY(int, maxiter)
    KESTRUM_PROPERTY(bool, isValid)

public:
    pCalculationGroup();
    pCalculationGroup(const pCalculationGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The two formulation maps (label -> engine formulation number).
    static const iSimpleMapList* nonSeismicFormulations();
    static const iSimpleMapList* seismicFormulations();

    std::int32_t getScenarioUid() const { return _scenarioUid.get(); }

    xSheetpilingRes& getCalcResults() { return _calcResults; }
    xUltimateLimitStates& getUlsCheckRes() { return _ulsResults; }
    xServiceabilityLimitStates& getSlsCheckRes() { return _slsResults; }
    // Empty in a copy until it is calculated or read.
    osg::ref_ptr<DispData>& getDispData() { return _dispData; }

    void clearResults();

    // Why the last run of this calculation gave no valid results (translated, in the engine's or
    // the mapping's words), empty when it gave them or has not run. The run sets it; it is not
    // stored, a copy and a read start without it, and clearResults empties it.
    const std::string& getRunFailure() const { return _runFailure; }
    void setRunFailure(const std::string& why) { _runFailure = why; }

    // Which results the object holds: a number the process never gave before, renewed whenever
    // the results are replaced (noteResultsChanged, clearResults, a read) and kept by a copy of
    // nothing; not stored. What is built from the results (the reinforcement layout) compares it
    // to know whether it is still theirs.
    std::uint64_t getResultsRevision() const { return _resultsRevision; }
    // The results were replaced (the calculation run calls it once it has filled them): a new
    // revision, then resultsChanged.
    void noteResultsChanged();
    sigslot::signal1<pCalculationGroup*> resultsChanged;

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pCalculationGroup() override;

    void saveCalcolo(iOutStream& out);
    bool readCalcolo(iInStream& in);

    void slotscenarioChanging(Kestrum* sender, pScenarioObserver value);
    void slotscenarioChanged(Kestrum* sender, pScenarioObserver value);
    void slotwidthstripeChanged(Kestrum* sender, double value);
    void slotstepradiusChanged(Kestrum* sender, double value);

private:
    void registerProperties();
    void connectSlots();
    void readSettings(iInStream& in, int version);
    void readSpringSettings(iInStream& in);
    void readSolverSettings(iInStream& in);

    iLinkUid<mCalcScenarioBaseGroup> _scenarioUid;
    xSheetpilingRes _calcResults;
    xUltimateLimitStates _ulsResults;
    xServiceabilityLimitStates _slsResults;
    osg::ref_ptr<DispData> _dispData;
    bool _blockBroken = false;
    std::string _runFailure;
    std::uint64_t _resultsRevision = 0;
};
