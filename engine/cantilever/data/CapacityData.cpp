/*
 * Puts the pile and shallow-foundation capacity records into their starting state and turns a pile
 * failure mode into its translated name. Each constructor runs its own class's reset(), so new and
 * reused objects start from the same values. Derived records call the base reset() explicitly,
 * because an override replaces the base version instead of extending it.
 */
#include "engine/cantilever/data/CapacityData.h"

#include "translation/Lingwe.h"

LayProperty::LayProperty() {
    LayProperty::reset();
}

void LayProperty::reset() {
    m_Density = 0;
    m_FI = m_C = m_GAMMA = m_GAMMASAT = m_H = m_Z = 0.0;
}

dataPileGroup::dataPileGroup() {
    dataPileGroup::reset();
}

void dataPileGroup::reset() {
    Layers.clear();
    m_L = m_D = m_N = m_H = m_ZF = m_Q0 = 0.0;
}

mCriterionPile::mCriterionPile() {
    mCriterionPile::reset();
}

void mCriterionPile::reset() {
    m_Rck = m_Fyk = m_Ec0 = m_Ecu = m_Efu = m_Es = m_GAMMAC = m_GAMMAS = m_ALFACC = 0.0;
    m_K = 1.0;
    m_Ntond = m_Dtond = 0;
    m_Cfc = m_Spcweight = 0.0;
}

qlvpiledata::qlvpiledata() {
    qlvpiledata::reset();
}

void qlvpiledata::reset() {
    dataPileGroup::reset();
    m_TypeTech = 0;
    m_Sv0 = 0.0;
    m_Cond = 0;
    m_Kishida = true;
    m_Nc = m_Nq = 1.0;
    m_P = m_S = 0.0;
}

qlhpiledata::qlhpiledata() {
    qlhpiledata::reset();
}

void qlhpiledata::reset() {
    Btype = 0;
    CritPile.reset();
    m_Mu = m_Mmax = m_F = m_HL = 0.0;
    m_Cond = 0;
    dataPileGroup::reset();
}

// BreakingType is a plain int, so 3 or -1 compiles and ends in the default branch. Btype is 0
// after reset(), so a record reads as the short pile even before a check has stored a mode.
std::string qlhpiledata::getBtypeString(BreakingType type) {
    switch (type) {
    case 0:
        return iTranslate("Palo Corto");
    case 1:
        return iTranslate("Palo Intermedio");
    case 2:
        return iTranslate("Palo Lungo");
    default:
        return std::string();
    }
}

qlsCoeffGroup::qlsCoeffGroup() {
    qlsCoeffGroup::reset();
}

void qlsCoeffGroup::reset() {
    // Factors start at 1.0, which leaves a product unchanged.
    m_Nc = m_Nq = m_Ng = m_Ic = m_Iq = m_Ig = m_Bc = m_Bq = m_Bg = 1.0;
    m_Sc = m_Sq = m_Sg = m_Dc = m_Dq = m_Dg = m_Gc = m_Gq = m_Gg = 1.0;
    m_Irc = m_Ir = 0.0;
    m_PSIc = m_PSIq = m_PSIg = m_Zc = m_Zq = m_Zg = 1.0;
}

qlsurfdata::qlsurfdata() {
    qlsurfdata::reset();
}

void qlsurfdata::reset() {
    qlsCoeffGroup::reset();
    Buoyancy = Loadinclination = Indefinitefond = false;
    m_V = m_H = m_B = m_L = m_Br = m_Lr = m_ALPHA = m_BETA = m_FI = m_C = 0.0;
    m_GAMMA = m_GAMMASAT = m_GAMMA1 = m_GAMMA1SAT = m_D = m_ZF = m_G = m_EXTV = m_Kh = 0.0;
    m_COND = 1;
    m_QL = 0.0;
}
