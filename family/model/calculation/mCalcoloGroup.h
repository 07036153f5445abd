#pragma once
// The family's calculation object for cantilever walls (class "mCalcoloGroup", parent
// "mCalcBaseGroup", class version 5): everything one calculation of the family's
// cantilever-wall solver needs and produces. It computes nothing: it keeps 27 settings as
// registry properties, the link to its calculation scenario, the solver input (mDatiInput),
// the solver output (mResults), the reinforcement-set input and the unique id of the wall that
// was calculated. Objects come from the class registry (a project that holds one, or a family
// command that asks for one).
//
// Settings (registry type name, category, default, after-change rule):
//   isvalid                    "_intbool"     "Internal"             false
//   scenario                   "osg::observer_ptr<mCalcScenarioBaseGroup>" "Generic" empty
//   corrtermcohesion           "bool"         "Generic"              true
//   rigidwall                  "bool"         "Generic"              false
//   rankine                    "bool"         "Generic"              true
//   amplifypushwater           "bool"         "Generic"              true
//   sectionpushover            "iStringList"  "VerRibaltamento"      thrust-section list, 0
//   resistenzapassiva          "bool"         "VerificaScorrimento"  true
//   aliquotaresistenza         "double"       "VerificaScorrimento"  50.0   clamped into 0 ... 100
//   sectionpushslid            "iStringList"  "VerificaScorrimento"  thrust-section list, 0
//   sottospintaidraulica       "bool"         "VerificaCaricoLimite" true
//   effettoinclcarico          "bool"         "VerificaCaricoLimite" true
//   fondnastriforme            "bool"         "VerificaCaricoLimite" false
//   profsignificativadefault   "bool"         "VerificaCaricoLimite" true
//   profsignificativa          "double"       "VerificaCaricoLimite" 1.0    raised to 0.5
//   kishida                    "bool"         "VerificaCaricoLimite" true
//   sectionpushlimload         "iStringList"  "VerificaCaricoLimite" thrust-section list, 0
//   wlim                       "double"       "VerSpostamenti"       10.0
//   slim                       "double"       "VerSpostamenti"       5.0
//   extvolsignificativodefault "bool"         "VerSpostamenti"       true
//   extvolsignificativo        "double"       "VerSpostamenti"       2.0    raised to 0.5
//   sectionpushdisp            "iStringList"  "VerSpostamenti"       thrust-section list, 0
//   formulazione               "iStringList"  "VerStabilitaGlobale"  "Fellenius", "Bishop", 0;
//                                                                    an index outside the list -> 0
//   widthstripe                "double"       "VerStabilitaGlobale"  0.5    raised to 0.1
//   stepradius                 "double"       "VerStabilitaGlobale"  0.5    raised to 0.1
//   shearstrengthpile          "bool"         "VerStabilitaGlobale"  true
//   percshearstrpile           "double"       "VerStabilitaGlobale"  20.0   clamped into 0 ... 100
// The thrust-section list is "Automatica", "Verticale per il tacco", "Inclinata per il tacco e
// la testa"; its texts and those of formulazione are translated when the object is made (only
// the index of a list is stored). The properties are registered on the first construction, once
// per process; this library registers no labels or editors for them.
//
// Setters follow the registry's convention (Kestrum::setPropertyMember). A rule is an
// after-change slot that sets the corrected value again; when it fires inside one of this
// object's own setters it waits until that setter has sent its last notification, so every
// listener sees the whole sequence of the value given before the sequence of the corrected one.
//
// The scenario link keeps scenarioUid beside it: -1 before a change, the id of the linked
// scenario after it when the scenario lives. A scenario destroyed while linked empties the link
// without a signal; scenarioUid then keeps the old id. resolveLinks() binds the scenario that
// scenarioUid names (after the base has bound the centre grid); an id that names nothing, or an
// object that is no scenario, leaves link and id as they are.
//
// A copy is an uncalculated calculation with the same settings and scenario: its input, results
// and reinforcement-set input are at their defaults, isvalid false, calculatedWallUid -1.

#include "pashet_export.h"

#include "engine/cantilever/data/CapacityData.h"
#include "engine/cantilever/data/CriteriaData.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/ResultsRoot.h"
#include "family/model/calculation/spectra/mDatiSpettro.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mFerrowClass.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

using mCalcoloScenarioObserver = osg::observer_ptr<mCalcScenarioBaseGroup>;

// The check types; each selects one per-combination flag of mCombFramework.
enum mTipologieVerifica : int {
    tvStrutturale = 0,       // getStrutturale
    tvRibaltamento = 1,      // getRibaltamento
    tvScorrimento = 2,       // getScorrimento
    tvCaricoLimite = 3,      // getCaricoLimite
    tvStabilitaGlobale = 4,  // getStabilitaGlobale
    tvTensioniEsercizio = 5, // getTensioniesercizio
    tvFessurazione = 6,      // getFessurazione
    tvSpostamenti = 7        // getSpostamenti
};

// A load condition of the calculation: the name and the eight load lists of the solver's
// mLoadCondition (which says what each list holds), without its factors. InertialEffects is
// false by default.
class PASHET_EXPORT mDatiCondizione {
public:
    mDatiCondizione() = default;
    mDatiCondizione(const mDatiCondizione&) = default;
    mDatiCondizione(mDatiCondizione&&) = default;
    mDatiCondizione& operator=(const mDatiCondizione&) = default;
    mDatiCondizione& operator=(mDatiCondizione&&) = default;

    bool getInertialEffects() const { return m_InertialEffects; }
    void setInertialEffects(bool value) { m_InertialEffects = value; }

    std::string Name;
    std::vector<uLoadProperty> UniformLoads;
    std::vector<nLoadProperty> StripLoads;
    std::vector<linLoadProperty> LineLoads;
    std::vector<pLoadProperty> PointLoads;
    std::vector<pLoadProperty> WallPointLoads;
    std::vector<linLoadProperty> WallLineLoads;
    std::vector<cLoadProperty> WallPointCouples; // concentrated couples on the wall (seventh list)
    std::vector<cLoadProperty> WallLineCouples;  // couples per metre of wall (eighth list)

private:
    bool m_InertialEffects = false;
};

// A property with an after-change rule: as KESTRUM_PROPERTY, with a setter that applies the
// rules that fired while it notified once it has finished.
#define PASHET_RULED_PROPERTY(Type, prop)                                                                    \
public:                                                                                                      \
    sigslot::signal2<Kestrum*, Type> prop##Changing;                                                         \
    sigslot::signal2<Kestrum*, Type> prop##Changed;                                                          \
    const Type& get_##prop() const {                                                                         \
        return m_##prop;                                                                                     \
    }                                                                                                        \
    void set_##prop(const Type& value) {                                                                     \
        setRuledMember(#prop, m_##prop, value, prop##Changing, prop##Changed);                               \
    }                                                                                                        \
    void set_##prop(Kestrum*, Type value) {                                                                  \
        set_##prop(value);                                                                                   \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    Type m_##prop{};                                                                                         \
                                                                                                             \
public:

class PASHET_EXPORT mCalcoloGroup : public mCalcBaseGroup {
    FERROW_CLASS(mCalcoloGroup, mCalcBaseGroup, 5)

    KESTRUM_PROPERTY(bool, isvalid)
    KESTRUM_PROPERTY(mCalcoloScenarioObserver, scenario)
    KESTRUM_PROPERTY(bool, corrtermcohesion)
    KESTRUM_PROPERTY(bool, rigidwall)
    KESTRUM_PROPERTY(bool, rankine)
    KESTRUM_PROPERTY(bool, amplifypushwater)
    KESTRUM_PROPERTY(iStringList, sectionpushover)
    KESTRUM_PROPERTY(bool, resistenzapassiva)
    PASHET_RULED_PROPERTY(double, aliquotaresistenza)
    KESTRUM_PROPERTY(iStringList, sectionpushslid)
    KESTRUM_PROPERTY(bool, sottospintaidraulica)
    KESTRUM_PROPERTY(bool, effettoinclcarico)
    KESTRUM_PROPERTY(bool, fondnastriforme)
    KESTRUM_PROPERTY(bool, profsignificativadefault)
    PASHET_RULED_PROPERTY(double, profsignificativa)
    KESTRUM_PROPERTY(bool, kishida)
    KESTRUM_PROPERTY(iStringList, sectionpushlimload)
    KESTRUM_PROPERTY(double, wlim)
    KESTRUM_PROPERTY(double, slim)
    KESTRUM_PROPERTY(bool, extvolsignificativodefault)
    PASHET_RULED_PROPERTY(double, extvolsignificativo)
    KESTRUM_PROPERTY(iStringList, sectionpushdisp)
    PASHET_RULED_PROPERTY(iStringList, formulazione)
    PASHET_RULED_PROPERTY(double, widthstripe)
    PASHET_RULED_PROPERTY(double, stepradius)
    KESTRUM_PROPERTY(bool, shearstrengthpile)
    PASHET_RULED_PROPERTY(double, percshearstrpile)

public:
    // The solver input: the input root, the combinations with their per-check flags, the load
    // conditions and the spectrum sets (shared: copies of an mDatiInput share the sets).
    class PASHET_EXPORT mDatiInput {
    public:
        mDatiInput() = default;
        mDatiInput(const mDatiInput&) = default;
        mDatiInput(mDatiInput&&) = default;
        mDatiInput& operator=(const mDatiInput&) = default;
        mDatiInput& operator=(mDatiInput&&) = default;

        FennicData solverData;
        std::vector<mCombFramework> combinations;
        std::vector<mDatiCondizione> conditions;
        std::vector<osg::ref_ptr<mDatiSpettroBase>> spectra;
    };

    mCalcoloGroup();
    mCalcoloGroup(const mCalcoloGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    mDatiInput& getDatiInput() { return datiInput; }
    const mDatiInput& getDatiInput() const { return datiInput; }
    mResults& getResults() { return results; }
    const mResults& getResults() const { return results; }
    mReinforcements& getReinforcements() { return results.Reinforcements; }
    const mReinforcements& getReinforcements() const { return results.Reinforcements; }
    mReinforcementSetData& getReinforcementSetData() { return reinforcementSetData; }
    const mReinforcementSetData& getReinforcementSetData() const { return reinforcementSetData; }

    // The id of the wall the results belong to, -1 for none; stored as given.
    std::int32_t getCalculatedWallUid() const { return calculatedWallUid; }
    void setCalculatedWallUid(std::int32_t uid) { calculatedWallUid = uid; }

    // The id of the linked scenario as the record stores it, -1 for none. setScenarioUid stores
    // an id as a reader does, leaving the link alone (resolveLinks makes it).
    std::int32_t getScenarioUid() const { return scenarioUid; }
    void setScenarioUid(std::int32_t uid) { scenarioUid = uid; }

    // Whether checks of the type are part of the calculation: some combination (or the one at
    // `combination`) has the type's flag. False without combinations, for an index out of range
    // and for a type outside 0 ... 7.
    bool getIsExecute(mTipologieVerifica type) const;
    bool getIsExecute(mTipologieVerifica type, int combination) const;

    // Drops input, output and validity: isvalid false (with its signals), the input root
    // cleared, the three lists emptied (releasing the spectrum sets), the results cleared,
    // calculatedWallUid -1, the reinforcement-set input cleared. Scenario and settings stay.
    void clearDatiCalcolo();

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    // The object's own record (class version 5; versions 1 to 5 are read, a later one as 5).
    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCalcoloGroup() override;

    void slotScenarioChanging(Kestrum* sender, mCalcoloScenarioObserver value);
    void slotScenarioChanged(Kestrum* sender, mCalcoloScenarioObserver value);
    void slotaliquotaresistenzaChanged(Kestrum* sender, double value);
    void slotextvolsignificativoChanged(Kestrum* sender, double value);
    void slotformulazioneChanged(Kestrum* sender, iStringList value);
    void slotpercshearstrpileChanged(Kestrum* sender, double value);
    void slotprofsignificativaChanged(Kestrum* sender, double value);
    void slotstepradiusChanged(Kestrum* sender, double value);
    void slotwidthstripeChanged(Kestrum* sender, double value);

    // ---- records of the payload's own lists ----------------------------------------------------
    void iWriteDatiCondizione(iOutStream& out, const mDatiCondizione& v);
    void iReadDatiCondizione(iInStream& in, mDatiCondizione& v);
    // The spectra of datiInput: empty entries are not written (the count is that of the others);
    // an entry whose class cannot be made is skipped whole and dropped.
    void iWriteDatiSpettri(iOutStream& out);
    void iReadDatiSpettri(iInStream& in, int version);
    void iWriteDatiSpettro(iOutStream& out, const mDatiSpettro& v);
    void iReadDatiSpettro(iInStream& in, mDatiSpettro& v);

    // ---- records of the solver input (stream layouts: family/model/calculation/design.md) ----------------------
    // Each writer writes every item; each reader reads in place and, given the payload's class
    // version, skips the items of later versions. A reader stops at once on a failed stream:
    // every element count is checked against the bytes left before a list is sized.
    void iWriteSoilProperty(iOutStream& out, const mSoilProperty& v);
    void iReadSoilProperty(iInStream& in, mSoilProperty& v);
    void iWriteSoilLayProperty(iOutStream& out, const mSoilLayProperty& v);
    void iReadSoilLayProperty(iInStream& in, mSoilLayProperty& v);
    void iWriteBoundLayProperty(iOutStream& out, const mBoundLayProperty& v);
    void iReadBoundLayProperty(iInStream& in, mBoundLayProperty& v);
    void iWriteMaterialProperty(iOutStream& out, const mMatProperty& v);
    void iReadMaterialProperty(iInStream& in, mMatProperty& v);
    void iWriteTooth(iOutStream& out, const mTooth& v);
    void iReadTooth(iInStream& in, mTooth& v);
    void iWriteCentersGrid(iOutStream& out, const mCentersGrid& v);
    void iReadCentersGrid(iInStream& in, mCentersGrid& v);
    void iWriteCalcoloProperty(iOutStream& out, const mCalcoloProperty& v);
    void iReadCalcoloProperty(iInStream& in, mCalcoloProperty& v, int version);
    void iWriteCriterionsGroup(iOutStream& out, const mCriterionsGroup& v);
    void iReadCriterionsGroup(iInStream& in, mCriterionsGroup& v, int version);
    void iWriteCriterionsWallGroup(iOutStream& out, const mCriterionsWall& v);
    void iReadCriterionsWallGroup(iInStream& in, mCriterionsWall& v, int version);
    void iWriteCantElevCriterion(iOutStream& out, const mCantElevCriterion& v);
    void iReadCantElevCriterion(iInStream& in, mCantElevCriterion& v, int version);
    void iWriteCantFondCriterion(iOutStream& out, const mCantFondCriterion& v);
    void iReadCantFondCriterion(iInStream& in, mCantFondCriterion& v, int version);
    void iWriteCriterionsPile(iOutStream& out, const mCriterionsPile& v);
    void iReadCriterionsPile(iInStream& in, mCriterionsPile& v, int version);
    void iWriteFilePile(iOutStream& out, const mFilePile& v);
    void iReadFilePile(iInStream& in, mFilePile& v);
    void iWritePile(iOutStream& out, const mPile& v);
    void iReadPile(iInStream& in, mPile& v, int version);
    void iWriteWallProperty(iOutStream& out, const mWallProperty& v);
    void iReadWallProperty(iInStream& in, mWallProperty& v, int version);
    void iWriteSolverData(iOutStream& out, const FennicData& v);
    void iReadSolverData(iInStream& in, FennicData& v, int version);
    void iWriteLoadBaseProperties(iOutStream& out, const mloadPropertyBase& v);
    void iReadLoadBaseProperties(iInStream& in, mloadPropertyBase& v);
    void iWriteULoadProperties(iOutStream& out, const uLoadProperty& v);
    void iReadULoadProperties(iInStream& in, uLoadProperty& v);
    void iWriteNLoadProperties(iOutStream& out, const nLoadProperty& v);
    void iReadNLoadProperties(iInStream& in, nLoadProperty& v);
    void iWriteLinLoadProperties(iOutStream& out, const linLoadProperty& v);
    void iReadLinLoadProperties(iInStream& in, linLoadProperty& v);
    void iWritePLoadProperties(iOutStream& out, const pLoadProperty& v);
    void iReadPLoadProperties(iInStream& in, pLoadProperty& v);
    void iWriteCLoadProperties(iOutStream& out, const cLoadProperty& v);
    void iReadCLoadProperties(iInStream& in, cLoadProperty& v);
    void iWriteLoadCondition(iOutStream& out, const mLoadCondition& v);
    void iReadLoadCondition(iInStream& in, mLoadCondition& v);
    void iWriteSpettro(iOutStream& out, const mSpettro& v);
    void iReadSpettro(iInStream& in, mSpettro& v, int version);
    void iWriteCombFramework(iOutStream& out, const mCombFramework& v);
    void iReadCombFramework(iInStream& in, mCombFramework& v, int version);
    void iWriteReinforcementSetData(iOutStream& out, const mReinforcementSetData& v);
    void iReadReinforcementSetData(iInStream& in, mReinforcementSetData& v, int version);
    void iWriteLayProperty(iOutStream& out, const LayProperty& v);
    void iReadLayProperty(iInStream& in, LayProperty& v);
    void iWriteDataPileGroup(iOutStream& out, const dataPileGroup& v);
    void iReadDataPileGroup(iInStream& in, dataPileGroup& v);
    void iWriteCriterionPile(iOutStream& out, const mCriterionPile& v);
    void iReadCriterionPile(iInStream& in, mCriterionPile& v);
    void iWriteQLVpiledata(iOutStream& out, const qlvpiledata& v);
    void iReadQLVpiledata(iInStream& in, qlvpiledata& v);
    void iWriteQLHpiledata(iOutStream& out, const qlhpiledata& v);
    void iReadQLHpiledata(iInStream& in, qlhpiledata& v);
    void iWriteQlsCoeffGroup(iOutStream& out, const qlsCoeffGroup& v);
    void iReadQlsCoeffGroup(iInStream& in, qlsCoeffGroup& v);
    void iWriteQlsurfdata(iOutStream& out, const qlsurfdata& v);
    void iReadQlsurfdata(iInStream& in, qlsurfdata& v);

    // ---- records of the solver results ------------------------------------------------------
    void iWriteSollDiagrams(iOutStream& out, const mSollDiagrams& v);
    void iReadSollDiagrams(iInStream& in, mSollDiagrams& v);
    void iWritePushResultsBase(iOutStream& out, const pushResultsBase& v);
    void iReadPushResultsBase(iInStream& in, pushResultsBase& v);
    void iWritePushResultsLay(iOutStream& out, const pushResultsLay& v);
    void iReadPushResultsLay(iInStream& in, pushResultsLay& v);
    void iWritePushResults(iOutStream& out, const pushResults& v);
    void iReadPushResults(iInStream& in, pushResults& v);
    void iWritePLoadResults(iOutStream& out, const pLoadResults& v);
    void iReadPLoadResults(iInStream& in, pLoadResults& v);
    void iWriteResultsCond(iOutStream& out, const mResultsCond& v);
    void iReadResultsCond(iInStream& in, mResultsCond& v, int version);
    void iWriteResultsComm(iOutStream& out, const mResultsComm& v);
    void iReadResultsComm(iInStream& in, mResultsComm& v, int version);
    void iWritePressFond(iOutStream& out, const mPressFond& v);
    void iReadPressFond(iInStream& in, mPressFond& v);
    void iWriteCantStemDiagrams(iOutStream& out, const mCantStemDiagrams& v);
    void iReadCantStemDiagrams(iInStream& in, mCantStemDiagrams& v, int version);
    void iWriteCantFondDiagrams(iOutStream& out, const mCantFondDiagrams& v);
    void iReadCantFondDiagrams(iInStream& in, mCantFondDiagrams& v);
    void iWriteFondDiagrams(iOutStream& out, const mFondDiagrams& v);
    void iReadFondDiagrams(iInStream& in, mFondDiagrams& v, int version);
    void iWriteStrVerify(iOutStream& out, const mStrVerify& v);
    void iReadStrVerify(iInStream& in, mStrVerify& v, int version);
    void iWriteEnvelopeDiagrams(iOutStream& out, const mEnvelopediagrams& v);
    void iReadEnvelopeDiagrams(iInStream& in, mEnvelopediagrams& v);
    void iWriteEnvelopeGroup(iOutStream& out, const mEnvelopeGroup& v);
    void iReadEnvelopeGroup(iInStream& in, mEnvelopeGroup& v);
    void iWriteVerOverturn(iOutStream& out, const mOverturnVerify& v);
    void iReadVerOverturn(iInStream& in, mOverturnVerify& v, int version);
    void iWriteVerSliding(iOutStream& out, const mSlidingVerify& v);
    void iReadVerSliding(iInStream& in, mSlidingVerify& v, int version);
    void iWriteQlimSurfVerify(iOutStream& out, const mQlimSurfVerify& v);
    void iReadQlimSurfVerify(iInStream& in, mQlimSurfVerify& v, int version);
    void iWriteFilePileVerify(iOutStream& out, const mFilePileVerify& v);
    void iReadFilePileVerify(iInStream& in, mFilePileVerify& v);
    void iWriteQlimPileVerify(iOutStream& out, const mQlimPileVerify& v);
    void iReadQlimPileVerify(iInStream& in, mQlimPileVerify& v, int version);
    void iWriteClipData(iOutStream& out, const mClipData& v);
    void iReadClipData(iInStream& in, mClipData& v);
    void iWriteSlopeVerify(iOutStream& out, const mSlopeVerify& v);
    void iReadSlopeVerify(iInStream& in, mSlopeVerify& v, int version);
    void iWriteDispVerify(iOutStream& out, const mDispVerify& v);
    void iReadDispVerify(iInStream& in, mDispVerify& v, int version);
    void iWriteGeometryProperty(iOutStream& out, const mGeometryProperty& v);
    void iReadGeometryProperty(iInStream& in, mGeometryProperty& v);
    void iWriteStressState(iOutStream& out, const mStressState& v);
    void iReadStressState(iInStream& in, mStressState& v);
    void iWriteCrackStateControl(iOutStream& out, const mCrackStateControl& v);
    void iReadCrackStateControl(iInStream& in, mCrackStateControl& v);
    void iWriteCrackControlResults(iOutStream& out, const mCrackControlResults& v);
    void iReadCrackControlResults(iInStream& in, mCrackControlResults& v);
    void iWriteCrackResults(iOutStream& out, const mCrackResults& v);
    void iReadCrackResults(iInStream& in, mCrackResults& v);
    void iWriteStemCrackVerify(iOutStream& out, const mStemCrackVerify& v);
    void iReadStemCrackVerify(iInStream& in, mStemCrackVerify& v);
    void iWriteFondCrackVerify(iOutStream& out, const mFondCrackVerify& v);
    void iReadFondCrackVerify(iInStream& in, mFondCrackVerify& v);
    void iWriteCrackVerify(iOutStream& out, const mCrackVerify& v);
    void iReadCrackVerify(iInStream& in, mCrackVerify& v, int version);
    void iWriteStressLimResults(iOutStream& out, const mStressLimResults& v);
    void iReadStressLimResults(iInStream& in, mStressLimResults& v);
    void iWriteStemStressLimVerify(iOutStream& out, const mStemStressLimVerify& v);
    void iReadStemStressLimVerify(iInStream& in, mStemStressLimVerify& v);
    void iWriteFondStressLimVerify(iOutStream& out, const mFondStressLimVerify& v);
    void iReadFondStressLimVerify(iInStream& in, mFondStressLimVerify& v);
    void iWriteStressLimVerify(iOutStream& out, const mStressLimVerify& v);
    void iReadStressLimVerify(iInStream& in, mStressLimVerify& v, int version);
    void iWriteCombResults(iOutStream& out, const mCombResults& v);
    void iReadCombResults(iInStream& in, mCombResults& v, int version);
    void iWriteSectionCaVerify(iOutStream& out, const mSectionCaVerify& v);
    void iReadSectionCaVerify(iInStream& in, mSectionCaVerify& v);
    void iWriteCantStemReinf(iOutStream& out, const mCantStemReinf& v);
    void iReadCantStemReinf(iInStream& in, mCantStemReinf& v);
    void iWriteCantFondReinf(iOutStream& out, const mCantFondReinf& v);
    void iReadCantFondReinf(iInStream& in, mCantFondReinf& v);
    void iWriteFondReinf(iOutStream& out, const mFondReinf& v);
    void iReadFondReinf(iInStream& in, mFondReinf& v);
    void iWriteReinforcements(iOutStream& out, const mReinforcements& v);
    void iReadReinforcements(iInStream& in, mReinforcements& v);

private:
    // The ruled properties, one bit each, for rules that wait for a setter to finish.
    enum RuleBit : unsigned {
        ruleAliquotaresistenza = 1u << 0,
        rulePercshearstrpile = 1u << 1,
        ruleExtvolsignificativo = 1u << 2,
        ruleProfsignificativa = 1u << 3,
        ruleStepradius = 1u << 4,
        ruleWidthstripe = 1u << 5,
        ruleFormulazione = 1u << 6
    };

    template <class T, class Signal>
    void setRuledMember(const char* name, T& storage, const T& value, Signal& changing, Signal& changed);
    // Applies the rule now, or marks it for the running setter.
    void ruleFired(unsigned rule);
    void applyRule(unsigned rule);
    void applyPendingRules();

    void registerProperties();
    void initMembers();
    void connectSlots();

    std::int32_t scenarioUid = -1;
    mResults results;
    mDatiInput datiInput;
    mReinforcementSetData reinforcementSetData;
    std::int32_t calculatedWallUid = -1;

    int m_settingDepth = 0;      // ruled setters running on this object
    unsigned m_pendingRules = 0; // rules fired while they ran
};

template <class T, class Signal>
void mCalcoloGroup::setRuledMember(const char* name, T& storage, const T& value, Signal& changing,
                                   Signal& changed) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        Depth running(m_settingDepth);
        setPropertyMember(name, storage, value, changing, changed);
    }
    if (m_settingDepth == 0)
        applyPendingRules();
}
