/*
 * Sets the defaults of the materials, design criteria, piles and drawing parameters, and tests
 * whether a material or criteria set is filled in. Many required numbers start at -1, which the
 * validity tests reject, so an untouched record counts as invalid. A derived criteria reset() sets
 * its own fields and then calls the level above, up to the common group.
 */
#include "engine/cantilever/data/CriteriaData.h"

mMatProperty::mMatProperty() {
    mMatProperty::reset();
}

void mMatProperty::reset() {
    Name.clear();
    m_Sweight = -1.0;
}

bool mMatProperty::getIsvalid() const {
    // A weight of 0 passes; only the -1.0 default and other negatives fail.
    return !Name.empty() && m_Sweight >= 0.0;
}

mCriterionsGroup::mCriterionsGroup() {
    mCriterionsGroup::reset();
}

void mCriterionsGroup::reset() {
    Name.clear();
    CrackLimits.clear();
    ConcreteStressLimits.clear();
    SteelStressLimits.clear();
    m_Rck = m_Fyk = m_Ec0 = m_Ecu = -1.0;
    m_ModelloIncrudente = false;
    m_K = 1.0;
    m_Efu = 1000.0;
    m_Es = m_GAMMAC = m_GAMMAS = m_ALFACC = m_CF = -1.0;
    m_StepArmatura = -1;
    m_Escludiverificasls = true;
    m_Escludilimstatotensione = false;
    m_Autocalclimtens = false;
    m_Ecludicontrollofessurazione = true;
    m_Fceff = m_Alfac = m_Betac = m_CoeffKt = m_CoeffK1 = -1.0;
    m_Autocalcwmax = false;
    m_Classesp = -1;
    m_CondAmbient = -1;
}

bool mCriterionsGroup::getIsvalid() const {
    for (double v : {m_Rck, m_Fyk, m_Ec0, m_Ecu, m_Efu, m_Es, m_GAMMAC, m_GAMMAS, m_CF}) {
        // Written as a negated >= so that NaN is rejected as well; v < 0.0 would let it through.
        if (!(v >= 0.0)) {
            return false;
        }
    }
    // Both ends of the range count: ALFACC 0.85 or 1.0 passes, 1.2 fails. Fields added by derived
    // criteria, such as bar diameters, are not looked at.
    return m_ALFACC >= 0.0 && m_ALFACC <= 1.0 && m_StepArmatura >= 0;
}

mCriterionsWall::mCriterionsWall() {
    mCriterionsWall::reset();
}

void mCriterionsWall::reset() {
    m_IntMin = 15.0;
    m_IntMax = 40.0;
    mCriterionsGroup::reset();
}

mCantElevCriterion::mCantElevCriterion() {
    mCantElevCriterion::reset();
}

void mCantElevCriterion::reset() {
    m_FibaseMonte = m_FibaseValle = m_Fimonc = 0;
    m_IntMinmonc = 15.0;
    m_IntMaxmonc = 40.0;
    m_Lmonc = 1.0;
    m_Withmonc = false;
    mCriterionsWall::reset();
}

mCantFondCriterion::mCantFondCriterion() {
    mCantFondCriterion::reset();
}

void mCantFondCriterion::reset() {
    m_FiSup = m_FiInf = 14;
    mCriterionsWall::reset();
}

mCriterionsPile::mCriterionsPile() {
    mCriterionsPile::reset();
}

void mCriterionsPile::reset() {
    m_D = m_TecPalo = m_Valori = m_Numvert = m_Dsw = 0;
    m_RAmin = m_RAmax = m_GammaB = m_GammaS = m_GammaST = m_GammaT = m_EtaV = m_EtaH = 0.0;
    // The correlation factors divide the resistance, so they need real values before a pile check
    // uses them.
    m_Csi3 = m_Csi4 = m_S = 0.0;
    mCriterionsGroup::reset();
}

mFilePile::mFilePile() {
    mFilePile::reset();
}

void mFilePile::reset() {
    SoilLayers.clear();
    m_Pos = 1.0;
    m_Length = 4.0;
    m_Diam = 0.4;
    // Weight and area are not derived from the diameter: 0.4 m would give about 0.126 m², yet the
    // area stays 0 until it is set.
    m_WeightPalo = m_AreaPalo = 0.0;
}

mPile::mPile() {
    mPile::reset();
}

void mPile::reset() {
    Material.reset();
    Criterion.reset();
    Rows.clear();
    m_HASpile = false;
    m_Distpile = 1.0;
    m_NpileFile = 0;
}

mReinforcementSetData::mReinforcementSetData() {
    mReinforcementSetData::reset();
}

// The members have no initialisers in the class, so a new one must be given its value here or it
// stays indeterminate.
void mReinforcementSetData::reset() {
    Name.clear();
    IntParam1 = IntParam2 = IntParam3 = 0;
    Param1 = Param2 = Param3 = Param4 = Param5 = Param6 = Param7 = Param8 = Param9 = 0.0;
    Param10 = Param11 = 15.0;
    Param12 = Param13 = Param14 = 0.0;
    Param15 = 80.0;
    Flag1 = Flag2 = Flag3 = Flag4 = Flag5 = true;
    Flag6 = false;
}
