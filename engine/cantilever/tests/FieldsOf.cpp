/*
 * Turns the engine's input, working and result objects into an ordered list of name and value
 * texts, and compares such lists. An addFields overload lists a class's members in a fixed order;
 * nested objects, vectors and maps extend the prefix, so one call on a large object descends to
 * its leaves, which fmt turns into text. fieldDifferences relies on that order because it pairs
 * entries by position, while valueOf searches by name. expectedAfter merges two lists into the one
 * expected when chosen members keep their filled values and the rest return to defaults. A member
 * without a line in its overload takes no part in a comparison.
 */
#include "engine/cantilever/tests/FieldsOf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

namespace fennic::testing {

namespace {

// An empty prefix leaves the name bare, so the members of the root object carry no leading dot:
// join("", "Wall") gives Wall, and join("Wall", "Tooth") gives Wall.Tooth. topLevel and the under
// lambda in expectedAfter split names at this dot, so a change of separator has to be made in all
// three places.
std::string join(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

// Later comparisons see only this text, so there is no tolerance: two doubles that differ in the
// last bit give different texts, and -0 prints apart from 0. Two NaNs that print alike count as
// equal, although == would call them different.
std::string fmt(double v) {
    // The shortest fixed-point text that reads back as the same double: 1000000 and 0.8.
    char buffer[400];
    // Fixed notation can be long: the largest double has 309 digits, and the smallest normal one
    // has its last significant digit near the 324th decimal place, about 326 characters in all.
    // The 400 characters hold either of them with its sign.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length has to come from result.ptr; building the
    // string from buffer alone would read past the digits.
    return std::string(buffer, result.ptr);
}
// Also takes what promotes to int, such as short, char and a plain enum, which therefore print as
// numbers. A wider integer such as std::size_t fits int, double and bool equally well and does not
// compile as an ambiguous call; it needs a cast or an overload of its own.
std::string fmt(int v) {
    return std::to_string(v);
}
// A const char* argument would land here and print true, because the built-in conversion from
// pointer to bool beats the one to std::string. Text therefore has to reach fmt as a std::string.
std::string fmt(bool v) {
    return v ? "true" : "false";
}
// The quotes make an empty string visible as "" and keep a text such as 5 or null apart from a
// number or a pointer in the listing. Quotes inside the text are not escaped.
std::string fmt(const std::string& v) {
    return "\"" + v + "\"";
}
std::string fmt(const arma::vec2& p) {
    return "(" + fmt(p(0)) + ", " + fmt(p(1)) + ")";
}
// Compares identity, not content: the object behind the pointer is never read, so two entries
// agree only when both hold the same address or both are null. Null is handled first because what
// %p prints for it depends on the platform.
std::string fmtPointer(const void* p) {
    if (!p) {
        return "null";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}
// Expects a plain function pointer; the cast to an object pointer is one that the usual desktop
// platforms support, though the language leaves it to the implementation. A std::function would
// not compile here.
template <class F> std::string fmtFunction(F f) {
    return f ? fmtPointer(reinterpret_cast<const void*>(f)) : "null";
}

// Adds one entry under a dotted name. Element entries in values and doubleMap are pushed directly
// instead, because their [i] or {key} must follow the name without a dot.
void put(FieldList& list, const std::string& prefix, const std::string& name, std::string value) {
    list.push_back({join(prefix, name), std::move(value)});
}
// The call to fmt is resolved among the overloads declared above this template, since
// argument-dependent lookup does not search this namespace for a double, a std::string or an arma
// vector. A new fmt overload therefore has to stand above this line.
template <class V> void value(FieldList& list, const std::string& prefix, const char* name, const V& v) {
    put(list, prefix, name, fmt(v));
}
// Adds no entry for the object itself, only for its leaves: a wall shows up as Wall.Name,
// Wall.Area and so on, and valueOf for Wall alone finds nothing.
template <class T> void object(FieldList& list, const std::string& prefix, const char* name, const T& o) {
    addFields(list, join(prefix, name), o);
}
std::string sizeText(std::size_t n) {
    return "size " + std::to_string(n);
}
// The size entry comes first, so an empty vector still leaves a trace and a changed length is
// reported as such before the element names drift apart. Two layers give Layers with the value
// size 2, then Layers[0].Soil.Density and the rest of that layer, then the same under Layers[1].
template <class T>
void objects(FieldList& list, const std::string& prefix, const std::string& name, const std::vector<T>& v) {
    put(list, prefix, name, sizeText(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        addFields(list, join(prefix, name) + "[" + std::to_string(i) + "]", v[i]);
    }
}
// The counterpart of objects for elements that fmt can print directly: each element is a single
// entry, as N[0], N[1], with no member name after the index.
template <class V>
void values(FieldList& list, const std::string& prefix, const std::string& name, const std::vector<V>& v) {
    put(list, prefix, name, sizeText(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        list.push_back({join(prefix, name) + "[" + std::to_string(i) + "]", fmt(v[i])});
    }
}
void polylines(FieldList& list, const std::string& prefix, const char* name,
               const std::vector<FennicPolyline>& v) {
    put(list, prefix, name, sizeText(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index is handed over as a name, so join puts a dot before it: the first polygon has
        // its size under Polygons.[0] and its second point under Polygons.[0][1]. The same form
        // appears wherever vectors are nested in this listing, and a lookup through valueOf must
        // spell it with the dot.
        values(list, join(prefix, name), "[" + std::to_string(i) + "]", v[i]);
    }
}
void doubleMap(FieldList& list, const std::string& prefix, const char* name, const std::map<int, double>& m) {
    put(list, prefix, name, sizeText(m.size()));
    // A std::map iterates in ascending key order, so the listing does not depend on the order of
    // insertion. Braces mark a key where brackets mark a position: limits 0.3 under key 1 and 0.2
    // under key 2 give size 2, then {1} with 0.3 and {2} with 0.2.
    for (const auto& [key, v] : m) {
        list.push_back({join(prefix, name) + "{" + std::to_string(key) + "}", fmt(v)});
    }
}

} // namespace

// Fields with accessors (G) and public fields (P).
#define G(name) value(list, prefix, #name, o.get##name())
// Both macros use the names list, prefix and o of the surrounding function, so each addFields has
// to call its parameters exactly that. The argument serves as the printed name and as part of the
// code: G(Fi) lists o.getFi() as Fi, and P(Name) lists o.Name as Name.
#define P(name) value(list, prefix, #name, o.name)

// The order of the lines is the order of the entries. It can be changed freely as long as both
// lists of a comparison come from this code, but the entries of one member have to stay together,
// because expectedAfter replaces a member as one block.
void addFields(FieldList& list, const std::string& prefix, const mSoilProperty& o) {
    G(Density);
    G(Fi);
    G(C);
    G(Adhesion);
    G(Delta);
    G(Gamma);
    G(GammaSat);
    G(OCR);
    G(Poisson);
    G(E);
    G(Eed);
    // Reads getG(). The argument may share the macro's name because operands of # and ## are used
    // as written, without being expanded first; G(P) further down works the same way.
    G(G);
}

void addFields(FieldList& list, const std::string& prefix, const mSoilLayProperty& o) {
    // Nesting extends the prefix by one step, so for a layer in the data's Layers vector the
    // friction entry is named Layers[0].Soil.Fi.
    object(list, prefix, "Soil", o.Soil);
    G(Z);
    G(H);
    G(Angle);
}

void addFields(FieldList& list, const std::string& prefix, const mBoundLayProperty& o) {
    values(list, prefix, "Boundary", o.Boundary);
    polylines(list, prefix, "Polygons", o.Polygons);
    object(list, prefix, "Soil", o.Soil);
    G(Quota);
    G(Angle);
}

void addFields(FieldList& list, const std::string& prefix, const mMatProperty& o) {
    P(Name);
    G(Sweight);
}

// Base of the wall and pile criteria. Its entries appear in their listings under the same prefix,
// without a level of their own, so a derived class must not list a name already used here: valueOf
// would find only the first of the two.
void addFields(FieldList& list, const std::string& prefix, const mCriterionsGroup& o) {
    P(Name);
    doubleMap(list, prefix, "CrackLimits", o.CrackLimits);
    doubleMap(list, prefix, "ConcreteStressLimits", o.ConcreteStressLimits);
    doubleMap(list, prefix, "SteelStressLimits", o.SteelStressLimits);
    G(Rck);
    G(Fyk);
    G(Ec0);
    G(Ecu);
    G(ModelloIncrudente);
    G(K);
    G(Efu);
    G(Es);
    G(GAMMAC);
    G(GAMMAS);
    G(ALFACC);
    G(CF);
    G(StepArmatura);
    G(Escludiverificasls);
    G(Escludilimstatotensione);
    G(Autocalclimtens);
    G(Ecludicontrollofessurazione);
    G(Fceff);
    G(Alfac);
    G(Betac);
    G(CoeffKt);
    G(CoeffK1);
    G(Autocalcwmax);
    G(Classesp);
    G(CondAmbient);
}

void addFields(FieldList& list, const std::string& prefix, const mCriterionsWall& o) {
    // The cast selects the overload of the base class. Without it the call would resolve to this
    // same function and recurse without end.
    addFields(list, prefix, static_cast<const mCriterionsGroup&>(o));
    G(IntMin);
    G(IntMax);
}

void addFields(FieldList& list, const std::string& prefix, const mCantElevCriterion& o) {
    // Casts to the direct base, whose overload goes on to mCriterionsGroup. Casting straight to
    // the group would leave IntMin and IntMax out of the listing.
    addFields(list, prefix, static_cast<const mCriterionsWall&>(o));
    G(FibaseMonte);
    G(FibaseValle);
    G(Fimonc);
    G(IntMinmonc);
    G(IntMaxmonc);
    G(Lmonc);
    G(Withmonc);
}

void addFields(FieldList& list, const std::string& prefix, const mCantFondCriterion& o) {
    addFields(list, prefix, static_cast<const mCriterionsWall&>(o));
    G(FiSup);
    G(FiInf);
}

void addFields(FieldList& list, const std::string& prefix, const mCriterionsPile& o) {
    addFields(list, prefix, static_cast<const mCriterionsGroup&>(o));
    G(D);
    G(RAmin);
    G(RAmax);
    G(TecPalo);
    G(GammaB);
    G(GammaS);
    G(GammaST);
    G(GammaT);
    G(EtaV);
    G(EtaH);
    G(Valori);
    G(Csi3);
    G(Csi4);
    G(Numvert);
    G(Dsw);
    G(S);
}

// Each row of piles carries its own soil layers, so their names go three indexed levels deep under
// a wall, for example Pile.Rows[0].SoilLayers[1].Soil.C.
void addFields(FieldList& list, const std::string& prefix, const mFilePile& o) {
    objects(list, prefix, "SoilLayers", o.SoilLayers);
    G(Pos);
    G(Length);
    G(Diam);
    G(WeightPalo);
    G(AreaPalo);
}

void addFields(FieldList& list, const std::string& prefix, const mPile& o) {
    object(list, prefix, "Material", o.Material);
    object(list, prefix, "Criterion", o.Criterion);
    objects(list, prefix, "Rows", o.Rows);
    G(HASpile);
    G(Distpile);
    G(NpileFile);
}

// The members here have numbered names, where one can be the beginning of another: Param1 also
// starts Param10 to Param15. This is the case that the separator check in expectedAfter keeps
// apart.
void addFields(FieldList& list, const std::string& prefix, const mReinforcementSetData& o) {
    P(Name);
    P(IntParam1);
    P(Param1);
    P(Param2);
    P(Param3);
    P(Flag1);
    P(Param4);
    P(Param5);
    P(Param6);
    P(IntParam2);
    P(Param7);
    P(Param8);
    P(Param9);
    P(Param10);
    P(Param11);
    P(Param12);
    P(Flag2);
    P(Param13);
    P(Flag3);
    P(Flag4);
    P(Param14);
    P(IntParam3);
    P(Flag5);
    P(Flag6);
    P(Param15);
}

void addFields(FieldList& list, const std::string& prefix, const mTooth& o) {
    G(HAStooth);
    G(Dtooth);
    G(Htooth);
    G(Btooth);
    G(Atooth);
}

void addFields(FieldList& list, const std::string& prefix, const mLineElement& o) {
    P(Start);
    P(End);
}

// Mixes the three ways of listing: plain members and accessors as single entries, embedded objects
// under their own prefix, and the outlines as indexed values. The outlines and their
// derived-looking companions such as Area are read independently; nothing is recomputed, so a
// stale value shows up as it is stored.
void addFields(FieldList& list, const std::string& prefix, const mWallProperty& o) {
    P(Name);
    P(RefPoint);
    object(list, prefix, "Material", o.Material);
    P(Heel);
    P(WeightPoint);
    values(list, prefix, "WallOutline", o.WallOutline);
    values(list, prefix, "StemOutline", o.StemOutline);
    object(list, prefix, "StemCriterion", o.StemCriterion);
    object(list, prefix, "FoundationCriterion", o.FoundationCriterion);
    object(list, prefix, "Tooth", o.Tooth);
    object(list, prefix, "Pile", o.Pile);
    // This size counts the keys, not the elements. Each key then gets a size entry of its own, as
    // LineElements.{3}, followed by its elements as LineElements.{3}[0].Start and so on; a key
    // with an empty vector stays visible through that size entry.
    put(list, prefix, "LineElements", sizeText(o.LineElements.size()));
    for (const auto& [key, elements] : o.LineElements) {
        objects(list, join(prefix, "LineElements"), "{" + std::to_string(key) + "}", elements);
    }
    G(TypeWall);
    G(Area);
    G(Alpha);
    G(Theta);
    G(L);
    G(H);
    G(Headthick);
    G(Lheel);
    G(Ltip);
    G(HheelInc);
    G(HheelExt);
    G(HtipInc);
    G(HtipExt);
    G(Gamma);
}

void addFields(FieldList& list, const std::string& prefix, const mCentersGrid& o) {
    values(list, prefix, "Centres", o.Centres);
    values(list, prefix, "MinRadii", o.MinRadii);
    values(list, prefix, "MaxRadii", o.MaxRadii);
    G(Step);
    G(Nxstep);
    G(Nystep);
}

void addFields(FieldList& list, const std::string& prefix, const mCalcoloProperty& o) {
    P(Name);
    P(Label);
    P(DesignCode);
    object(list, prefix, "CentersGrid", o.CentersGrid);
    G(Hydropushbank);
    G(Corrtermcohesion);
    G(Rigidwall);
    G(Rankine);
    G(Amplifypushwater);
    G(Secflagover);
    G(Secflagslid);
    G(DownstreamPush);
    // The macro pastes the name unchanged after get, so the lower-case first letter is deliberate:
    // the accessor is getpushPassiveRate, and a capital here would not compile.
    G(pushPassiveRate);
    G(Secflaglimload);
    G(Buoyancy);
    G(Loadinclination);
    G(Indefinitefond);
    G(Significantdeep);
    G(Kishida);
    G(Significantvolume);
    G(SecflagDisp);
    G(Wlim);
    G(Slim);
    G(Formulation);
    G(Widthstripe);
    G(Stepradius);
    G(ShearStrengthPile);
    G(PercShearStrPile);
}

// Root of the input side: profile, wall, layers, fill and options are all reached from this one
// call. With an empty prefix its members become the top-level names that topLevelCount counts.
void addFields(FieldList& list, const std::string& prefix, const FennicData& o) {
    P(ProfileOrigin);
    values(list, prefix, "Profile", o.Profile);
    object(list, prefix, "Wall", o.Wall);
    objects(list, prefix, "Layers", o.Layers);
    object(list, prefix, "FillValley", o.FillValley);
    object(list, prefix, "Options", o.Options);
    // Callbacks and their user data are compared by address only. The entries are therefore
    // meaningful between two objects of the same run, while the printed addresses may change from
    // one run to the next.
    put(list, prefix, "StatusCallback", fmtFunction(o.StatusCallback));
    put(list, prefix, "StatusUserData", fmtPointer(o.StatusUserData));
    put(list, prefix, "BeginCallback", fmtFunction(o.BeginCallback));
    put(list, prefix, "StepCallback", fmtFunction(o.StepCallback));
    put(list, prefix, "EndCallback", fmtFunction(o.EndCallback));
    put(list, prefix, "ProgressUserData", fmtPointer(o.ProgressUserData));
    G(HasFalda);
    G(HasFillValley);
    G(ZFalda);
}

// Common part of the load classes. The overloads below add only their own magnitudes after it, so
// a load of any of these kinds begins with the same entries in the same order.
void addFields(FieldList& list, const std::string& prefix, const mloadPropertyBase& o) {
    P(Name);
    G(Id);
    G(Asse);
    G(Posizione);
    G(X);
    G(Y);
}

void addFields(FieldList& list, const std::string& prefix, const uLoadProperty& o) {
    addFields(list, prefix, static_cast<const mloadPropertyBase&>(o));
    G(Q);
}

void addFields(FieldList& list, const std::string& prefix, const nLoadProperty& o) {
    addFields(list, prefix, static_cast<const mloadPropertyBase&>(o));
    G(Q0);
    G(Q1);
    G(Ext);
}

void addFields(FieldList& list, const std::string& prefix, const linLoadProperty& o) {
    addFields(list, prefix, static_cast<const mloadPropertyBase&>(o));
    G(Qx);
    G(Qy);
}

void addFields(FieldList& list, const std::string& prefix, const pLoadProperty& o) {
    addFields(list, prefix, static_cast<const mloadPropertyBase&>(o));
    G(Fx);
    G(Fy);
}

void addFields(FieldList& list, const std::string& prefix, const cLoadProperty& o) {
    addFields(list, prefix, static_cast<const mloadPropertyBase&>(o));
    G(M);
}

void addFields(FieldList& list, const std::string& prefix, const mLoadConditionCoeff& o) {
    G(Fav);
    G(UnFav);
}

// Eight separate load vectors, each with a size entry even when empty, so a condition without
// loads still lists eight times size 0 and a load stored in the wrong vector changes two sizes.
void addFields(FieldList& list, const std::string& prefix, const mLoadCondition& o) {
    P(Name);
    objects(list, prefix, "UniformLoads", o.UniformLoads);
    objects(list, prefix, "StripLoads", o.StripLoads);
    objects(list, prefix, "LineLoads", o.LineLoads);
    objects(list, prefix, "PointLoads", o.PointLoads);
    objects(list, prefix, "WallPointLoads", o.WallPointLoads);
    objects(list, prefix, "WallLineLoads", o.WallLineLoads);
    objects(list, prefix, "WallPointCouples", o.WallPointCouples);
    objects(list, prefix, "WallLineCouples", o.WallLineCouples);
    object(list, prefix, "Coefficients", o.Coefficients);
    G(Inertialeffects);
}

void addFields(FieldList& list, const std::string& prefix, const mPartialFacSoilPar& o) {
    G(CoeffActionGEO);
    G(CoeffResistanceGEO);
}

void addFields(FieldList& list, const std::string& prefix, const mSpettro& o) {
    G(NameSpettro);
    G(Kv);
    G(Kh);
    G(St);
    G(Amax);
}

void addFields(FieldList& list, const std::string& prefix, const mCombFramework& o) {
    object(list, prefix, "FactorPhi", o.FactorPhi);
    object(list, prefix, "FactorC", o.FactorC);
    object(list, prefix, "FactorCu", o.FactorCu);
    object(list, prefix, "FactorGamma", o.FactorGamma);
    object(list, prefix, "CoeffStructural", o.CoeffStructural);
    object(list, prefix, "CoeffGeotechnical", o.CoeffGeotechnical);
    objects(list, prefix, "Conditions", o.Conditions);
    object(list, prefix, "Spettro", o.Spettro);
    G(Name);
    G(TypeComb);
    // Written out because the accessor is getSismicaFlag; G would look for getSismica and, with
    // SismicaFlag as its argument, would change the printed name.
    value(list, prefix, "Sismica", o.getSismicaFlag());
    G(Strutturale);
    G(Ribaltamento);
    G(Scorrimento);
    G(CaricoLimite);
    G(StabilitaGlobale);
    G(Tensioniesercizio);
    G(Fessurazione);
    G(Spostamenti);
    G(FS);
    G(R0);
    G(R1);
    G(R2);
    G(R3);
    G(R4);
    G(GammaB);
    G(GammaS);
    G(GammaST);
    G(GammaT);
}

void addFields(FieldList& list, const std::string& prefix, const LayProperty& o) {
    G(Density);
    G(FI);
    G(C);
    G(GAMMA);
    G(GAMMASAT);
    G(H);
    G(Z);
}

void addFields(FieldList& list, const std::string& prefix, const dataPileGroup& o) {
    objects(list, prefix, "Layers", o.Layers);
    G(L);
    G(D);
    G(N);
    G(H);
    G(ZF);
    G(Q0);
}

void addFields(FieldList& list, const std::string& prefix, const mCriterionPile& o) {
    G(Rck);
    G(Fyk);
    G(Ec0);
    G(Ecu);
    G(K);
    G(Efu);
    G(Es);
    G(GAMMAC);
    G(GAMMAS);
    G(ALFACC);
    G(Ntond);
    G(Cfc);
    G(Dtond);
    G(Spcweight);
}

void addFields(FieldList& list, const std::string& prefix, const qlvpiledata& o) {
    addFields(list, prefix, static_cast<const dataPileGroup&>(o));
    G(TypeTech);
    G(Sv0);
    G(Cond);
    G(Kishida);
    G(Nc);
    G(Nq);
    G(P);
    G(S);
}

void addFields(FieldList& list, const std::string& prefix, const qlhpiledata& o) {
    addFields(list, prefix, static_cast<const dataPileGroup&>(o));
    P(Btype);
    object(list, prefix, "CritPile", o.CritPile);
    G(Mu);
    G(Mmax);
    G(F);
    G(Cond);
    G(HL);
}

void addFields(FieldList& list, const std::string& prefix, const qlsCoeffGroup& o) {
    G(Nc);
    G(Nq);
    G(Ng);
    G(Ic);
    G(Iq);
    G(Ig);
    G(Bc);
    G(Bq);
    G(Bg);
    G(Sc);
    G(Sq);
    G(Sg);
    G(Dc);
    G(Dq);
    G(Dg);
    G(Gc);
    G(Gq);
    G(Gg);
    G(Irc);
    G(Ir);
    G(PSIc);
    G(PSIq);
    G(PSIg);
    G(Zc);
    G(Zq);
    G(Zg);
}

// The bearing-capacity factors of the base come first, then the data of this class. The three
// public flags are read as members with P, the rest through accessors.
void addFields(FieldList& list, const std::string& prefix, const qlsurfdata& o) {
    addFields(list, prefix, static_cast<const qlsCoeffGroup&>(o));
    P(Buoyancy);
    P(Loadinclination);
    P(Indefinitefond);
    G(V);
    G(H);
    G(B);
    G(L);
    G(Br);
    G(Lr);
    G(ALPHA);
    G(BETA);
    G(FI);
    G(C);
    G(GAMMA);
    G(GAMMASAT);
    G(GAMMA1);
    G(GAMMA1SAT);
    G(D);
    G(ZF);
    G(G);
    G(EXTV);
    G(Kh);
    G(COND);
    G(QL);
}

void addFields(FieldList& list, const std::string& prefix, const verDataGroup& o) {
    G(Cfc);
    G(RCK);
    G(FYK);
    G(XN);
    G(Es);
    G(EC0);
    G(ECU);
    G(EYU);
    G(K);
    G(N);
    G(Mult);
    G(GAMMAC);
    G(GAMMAS);
    G(ALFACC);
    G(VRds);
    G(VRdmax);
    G(Alpha);
    G(Asw);
    G(S);
}

void addFields(FieldList& list, const std::string& prefix, const verSezRett& o) {
    addFields(list, prefix, static_cast<const verDataGroup&>(o));
    G(FibreTeseInf);
    G(B);
    G(H);
    G(Nsup);
    G(Ninf);
    G(Nmonc);
    G(Nlat);
    G(FIsup);
    G(FImonc);
    G(FIinf);
    G(FIlat);
    G(FIsupver);
    G(FIinfver);
}

void addFields(FieldList& list, const std::string& prefix, const verSezCirc& o) {
    addFields(list, prefix, static_cast<const verDataGroup&>(o));
    G(D);
    G(Nton);
    G(FIton);
}

void addFields(FieldList& list, const std::string& prefix, const mGeometryProperty& o) {
    G(B);
    G(H);
    G(C);
    G(Fieq);
    G(Spacing);
    G(As);
    G(Beta);
    G(AsTesa);
}

void addFields(FieldList& list, const std::string& prefix, const mStresses& o) {
    G(N);
    G(M);
}

void addFields(FieldList& list, const std::string& prefix, const mStressState& o) {
    G(SigmaC_sup);
    G(SigmaC_inf);
    G(SigmaS_sup);
    G(SigmaS_inf);
    G(EpsS_sup);
    G(EpsS_inf);
    G(Yn);
}

void addFields(FieldList& list, const std::string& prefix, const mConcreteProperty& o) {
    G(Rck);
    G(Fck);
    G(Fcd);
    G(Ecm);
    G(Ect);
    G(Fcm);
    G(Fctm);
    G(Fctk);
    G(Fctd);
    G(Fcfm);
    G(Fcteff);
    G(Fbk);
    G(Fbd);
    G(EC2);
    G(ECU);
    G(ALFACC);
    G(GammaC);
    G(Eta);
}

void addFields(FieldList& list, const std::string& prefix, const mSteelProperty& o) {
    G(Fyk);
    G(Fyd);
    G(Es);
    G(EUK);
    G(K);
    G(GammaS);
}

void addFields(FieldList& list, const std::string& prefix, const mMaterialProperty& o) {
    object(list, prefix, "Concrete", o.Concrete);
    object(list, prefix, "Steel", o.Steel);
    G(AlfaC);
}

void addFields(FieldList& list, const std::string& prefix, const mStressLimitationSet& o) {
    G(K1);
    G(K2);
    G(K3);
    G(Reduction);
}

void addFields(FieldList& list, const std::string& prefix, const mStressLimitation& o) {
    G(SigmaC_lim);
    G(SigmaS_lim);
}

void addFields(FieldList& list, const std::string& prefix, const mCrackControlData& o) {
    G(TypeComb);
    G(Kt);
    G(K1);
}

void addFields(FieldList& list, const std::string& prefix, const mFunParameters& o) {
    object(list, prefix, "Stresses", o.Stresses);
    object(list, prefix, "StressState", o.StressState);
    object(list, prefix, "Geometry", o.Geometry);
    object(list, prefix, "Material", o.Material);
    G(Check);
    G(Cracked);
}

void addFields(FieldList& list, const std::string& prefix, const mClippedLay& o) {
    P(LayerId);
    P(IsUnderWater);
    P(Area);
    values(list, prefix, "Polygon", o.Polygon);
    P(Centroid);
}

void addFields(FieldList& list, const std::string& prefix, const mDataCalc& o) {
    P(PushTop);
    P(Heel);
    values(list, prefix, "Profile", o.Profile);
    values(list, prefix, "ProfileSlopes", o.ProfileSlopes);
    values(list, prefix, "ProfileIntercepts", o.ProfileIntercepts);
    values(list, prefix, "PushInclination", o.PushInclination);
    objects(list, prefix, "ClippedLayers", o.ClippedLayers);
    G(ZFalda);
    G(FifondEq);
    G(AfondEq);
    G(Theta);
}

void addFields(FieldList& list, const std::string& prefix, const mSollDiagrams& o) {
    P(StartPoint);
    P(EndPoint);
    values(list, prefix, "Abscissae", o.Abscissae);
    values(list, prefix, "N", o.N);
    values(list, prefix, "V", o.V);
    values(list, prefix, "M", o.M);
}

// Middle step of a chain: the diagrams of mSollDiagrams come first, then the name, and pushResults
// and pLoadResults add their own entries behind both, all at the same level.
void addFields(FieldList& list, const std::string& prefix, const pushResultsBase& o) {
    addFields(list, prefix, static_cast<const mSollDiagrams&>(o));
    P(Name);
}

void addFields(FieldList& list, const std::string& prefix, const pushResultsLay& o) {
    P(Resultant);
    P(ApplPoint);
    values(list, prefix, "Pressures", o.Pressures);
}

void addFields(FieldList& list, const std::string& prefix, const pushResults& o) {
    addFields(list, prefix, static_cast<const pushResultsBase&>(o));
    values(list, prefix, "Pressures", o.Pressures);
    objects(list, prefix, "Layers", o.Layers);
}

void addFields(FieldList& list, const std::string& prefix, const pLoadResults& o) {
    addFields(list, prefix, static_cast<const pushResultsBase&>(o));
    values(list, prefix, "Positions", o.Positions);
    values(list, prefix, "Depths", o.Depths);
    // The dimensions play the part of the size entry, for example 2 x 101, and an empty matrix
    // lists nothing more than 0 x 0. A transposed matrix is thus noticed here even when it has the
    // same number of cells.
    put(list, prefix, "SubLoadMatrix",
        std::to_string(o.SubLoadMatrix.n_rows) + " x " + std::to_string(o.SubLoadMatrix.n_cols));
    // Cells are named by row and column and listed row by row, whatever the storage order of the
    // matrix, so SubLoadMatrix(1,0) follows the last column of row 0.
    for (arma::uword r = 0; r < o.SubLoadMatrix.n_rows; ++r) {
        for (arma::uword c = 0; c < o.SubLoadMatrix.n_cols; ++c) {
            list.push_back(
                {join(prefix, "SubLoadMatrix") + "(" + std::to_string(r) + "," + std::to_string(c) + ")",
                 fmt(o.SubLoadMatrix(r, c))});
        }
    }
    put(list, prefix, "SubLoadLays", sizeText(o.SubLoadLays.size()));
    for (std::size_t i = 0; i < o.SubLoadLays.size(); ++i) {
        // A vector of vectors: the inner vector is passed to objects with its index as the name,
        // which gives SubLoadLays.[0] its own size entry and SubLoadLays.[0][1].Resultant for an
        // element.
        objects(list, join(prefix, "SubLoadLays"), "[" + std::to_string(i) + "]", o.SubLoadLays[i]);
    }
}

void addFields(FieldList& list, const std::string& prefix, const mResultsCond& o) {
    P(Name);
    objects(list, prefix, "UniformResults", o.UniformResults);
    objects(list, prefix, "StripResults", o.StripResults);
    objects(list, prefix, "LineResults", o.LineResults);
    objects(list, prefix, "PointResults", o.PointResults);
    G(CondID);
}

// The common results hold several push diagrams of the same class, kept apart only by the prefix:
// SoilPush.Pressures[5] and WaterPush.Pressures[5] are separate entries. The results of the load
// conditions follow as an indexed vector.
void addFields(FieldList& list, const std::string& prefix, const mResultsComm& o) {
    P(Resultant);
    P(Weight);
    P(WeightPoint);
    values(list, prefix, "SoilWeights", o.SoilWeights);
    values(list, prefix, "SoilWeightPoints", o.SoilWeightPoints);
    values(list, prefix, "Depths", o.Depths);
    object(list, prefix, "Diagrams", o.Diagrams);
    object(list, prefix, "SoilPush", o.SoilPush);
    object(list, prefix, "WaterPush", o.WaterPush);
    object(list, prefix, "SeismWaterPush", o.SeismWaterPush);
    objects(list, prefix, "CondResults", o.CondResults);
    G(M);
    G(Theta);
}

void addFields(FieldList& list, const std::string& prefix, const mPressFond& o) {
    object(list, prefix, "Diagram", o.Diagram);
    G(Br);
    G(Pvalle);
    G(Pmonte);
    G(Pmean);
    G(IsEquilib);
    G(IsParalyze);
}

void addFields(FieldList& list, const std::string& prefix, const mCantStemDiagrams& o) {
    object(list, prefix, "Actions", o.Actions);
    values(list, prefix, "Abscissae", o.Abscissae);
    values(list, prefix, "N", o.N);
    values(list, prefix, "M", o.M);
    values(list, prefix, "V", o.V);
    P(StartPoint);
    P(EndPoint);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mCantFondDiagrams& o) {
    values(list, prefix, "SoilLoads", o.SoilLoads);
    values(list, prefix, "SoilPress", o.SoilPress);
    values(list, prefix, "PileActions", o.PileActions);
    values(list, prefix, "PilePositions", o.PilePositions);
    values(list, prefix, "Abscissae", o.Abscissae);
    values(list, prefix, "N", o.N);
    values(list, prefix, "V", o.V);
    values(list, prefix, "M", o.M);
    P(StartPoint);
    P(EndPoint);
}

void addFields(FieldList& list, const std::string& prefix, const mFondDiagrams& o) {
    object(list, prefix, "Actions", o.Actions);
    object(list, prefix, "PressFond", o.PressFond);
    object(list, prefix, "Heel", o.Heel);
    object(list, prefix, "Tip", o.Tip);
    G(IsExecute);
}

// The IsExecute flags in this and the other verifications are listed as ordinary values. No
// overload tests them, so a verification that did not run is still listed in full with whatever it
// holds, and leftovers in it are compared too.
void addFields(FieldList& list, const std::string& prefix, const mStrVerify& o) {
    object(list, prefix, "StemDiagrams", o.StemDiagrams);
    object(list, prefix, "FondDiagrams", o.FondDiagrams);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mEnvelopediagrams& o) {
    values(list, prefix, "Abscissae", o.Abscissae);
    values(list, prefix, "NMax", o.NMax);
    values(list, prefix, "MMax", o.MMax);
    values(list, prefix, "VMax", o.VMax);
    values(list, prefix, "NMin", o.NMin);
    values(list, prefix, "MMin", o.MMin);
    values(list, prefix, "VMin", o.VMin);
    P(StartPoint);
    P(EndPoint);
}

void addFields(FieldList& list, const std::string& prefix, const mEnvelopeGroup& o) {
    object(list, prefix, "Stem", o.Stem);
    object(list, prefix, "Heel", o.Heel);
    object(list, prefix, "Tip", o.Tip);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mOverturnVerify& o) {
    object(list, prefix, "Actions", o.Actions);
    G(Mr);
    G(Ms);
    G(SF);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mSlidingVerify& o) {
    object(list, prefix, "Actions", o.Actions);
    P(LocalForce);
    object(list, prefix, "PassivePush", o.PassivePush);
    G(IsExecute);
    G(IsActivePassPush);
    G(ISS);
    G(RS);
    G(SF);
}

void addFields(FieldList& list, const std::string& prefix, const mQlimSurfVerify& o) {
    object(list, prefix, "Actions", o.Actions);
    object(list, prefix, "PressFond", o.PressFond);
    object(list, prefix, "SurfData", o.SurfData);
    G(SF);
    G(IsExecute);
}

// The vertical and the horizontal data are both listed for a row, under VData and HData. Each
// starts with the same dataPileGroup entries, so the prefix is what tells VData.L from HData.L.
void addFields(FieldList& list, const std::string& prefix, const mFilePileVerify& o) {
    object(list, prefix, "VData", o.VData);
    object(list, prefix, "HData", o.HData);
    G(Nt);
    G(Ntmin);
    G(SF);
    G(PosRispG);
    G(R);
    G(Rd);
}

void addFields(FieldList& list, const std::string& prefix, const mQlimPileVerify& o) {
    object(list, prefix, "Actions", o.Actions);
    objects(list, prefix, "PileRows", o.PileRows);
    G(IsExecute);
    G(SF);
}

void addFields(FieldList& list, const std::string& prefix, const mClipData& o) {
    // Only the address of the element is listed. Following the pointer would pull another object
    // into the slice, and two slices agree here only if they refer to the very same element or to
    // none.
    put(list, prefix, "Element", fmtPointer(o.Element));
    P(IsWall);
    P(IsLoaded);
    P(Width);
    P(BaseLength);
    P(BasePoint);
    P(IsUnderWater);
    P(Area);
    P(Centroid);
    values(list, prefix, "Polygon", o.Polygon);
    P(PieceWeight);
    P(LeverArm);
    P(Phi);
    P(Cohesion);
    P(Alpha);
    P(PorePressure);
    P(UniformLoad);
    P(StripLoad);
    P(LineLoad);
    P(PointLoad);
}

void addFields(FieldList& list, const std::string& prefix, const mSlopeVerify& o) {
    P(Centre);
    values(list, prefix, "CentreSF", o.CentreSF);
    values(list, prefix, "CentreRadius", o.CentreRadius);
    // Slices are held in two levels, so the outer size is listed by hand and each inner vector
    // goes through objects, as for SubLoadLays.
    put(list, prefix, "Slices", sizeText(o.Slices.size()));
    for (std::size_t i = 0; i < o.Slices.size(); ++i) {
        objects(list, join(prefix, "Slices"), "[" + std::to_string(i) + "]", o.Slices[i]);
    }
    values(list, prefix, "CirclePoints", o.CirclePoints);
    values(list, prefix, "CentreMstab", o.CentreMstab);
    values(list, prefix, "CentreMdestab", o.CentreMdestab);
    values(list, prefix, "CentreVrdPile", o.CentreVrdPile);
    G(IsExecute);
    G(SF);
    G(Rmin);
    G(Ngmin);
    G(VrdPile);
    G(Mstab);
    G(Mdestab);
}

void addFields(FieldList& list, const std::string& prefix, const mDispVerify& o) {
    object(list, prefix, "Actions", o.Actions);
    object(list, prefix, "PressFond", o.PressFond);
    P(DispW);
    P(DispS);
    G(Theta);
    G(IsExecute);
    G(SF);
}

void addFields(FieldList& list, const std::string& prefix, const mCrackStateControl& o) {
    object(list, prefix, "Stresses", o.Stresses);
    values(list, prefix, "Domain", o.Domain);
    G(IsCracked);
    G(SF);
}

void addFields(FieldList& list, const std::string& prefix, const mCrackControlResults& o) {
    object(list, prefix, "StressState", o.StressState);
    object(list, prefix, "CrackState", o.CrackState);
    G(Asmin);
    G(Em);
    G(Srmax);
    G(Wk);
}

void addFields(FieldList& list, const std::string& prefix, const mCrackResults& o) {
    object(list, prefix, "Geometry", o.Geometry);
    object(list, prefix, "Stresses", o.Stresses);
    object(list, prefix, "Control", o.Control);
    G(X);
    G(Sf);
}

void addFields(FieldList& list, const std::string& prefix, const mStemCrackVerify& o) {
    objects(list, prefix, "Sections", o.Sections);
    G(IsExecute);
    G(Wmax);
}

void addFields(FieldList& list, const std::string& prefix, const mFondCrackVerify& o) {
    objects(list, prefix, "HeelSections", o.HeelSections);
    objects(list, prefix, "TipSections", o.TipSections);
    G(IsExecute);
    G(Wmax);
    G(Sigmat);
}

// Has no entries of its own: everything comes from the three embedded objects, among them a
// complete structural verification under StrVerify, separate from the StrVerify that mCombResults
// lists beside it.
void addFields(FieldList& list, const std::string& prefix, const mCrackVerify& o) {
    object(list, prefix, "StrVerify", o.StrVerify);
    object(list, prefix, "Stem", o.Stem);
    object(list, prefix, "Fond", o.Fond);
}

void addFields(FieldList& list, const std::string& prefix, const mStressLimResults& o) {
    object(list, prefix, "Geometry", o.Geometry);
    object(list, prefix, "Stresses", o.Stresses);
    object(list, prefix, "StressState", o.StressState);
    object(list, prefix, "CrackState", o.CrackState);
    G(X);
    G(Sf);
}

void addFields(FieldList& list, const std::string& prefix, const mStemStressLimVerify& o) {
    objects(list, prefix, "Sections", o.Sections);
    object(list, prefix, "Limits", o.Limits);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mFondStressLimVerify& o) {
    objects(list, prefix, "HeelSections", o.HeelSections);
    objects(list, prefix, "TipSections", o.TipSections);
    object(list, prefix, "Limits", o.Limits);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mStressLimVerify& o) {
    object(list, prefix, "StrVerify", o.StrVerify);
    object(list, prefix, "Stem", o.Stem);
    object(list, prefix, "Fond", o.Fond);
}

void addFields(FieldList& list, const std::string& prefix, const mSectionCaVerify& o) {
    G(Base);
    G(Altezza);
    G(Copriferro);
    G(X);
    G(Muplus);
    G(Muneg);
    G(Nd);
    G(Mdplus);
    G(Mdneg);
    G(NAxisplus);
    G(NAxisneg);
    G(SfPlus);
    G(SfNeg);
}

void addFields(FieldList& list, const std::string& prefix, const mCantStemReinf& o) {
    objects(list, prefix, "Sections", o.Sections);
    P(Point1);
    P(Point2);
    P(Point3);
    P(Point4);
    G(FibaseMonte);
    G(FibaseValle);
    G(Fimonc);
    G(LnMonc);
    G(Intbase);
    G(Intmonc);
    G(SFmiddle);
    G(SFjoint);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mCantFondReinf& o) {
    objects(list, prefix, "Sections", o.Sections);
    P(Point1);
    P(Point2);
    P(Point3);
    P(Point4);
    G(Inter);
    G(SF);
}

void addFields(FieldList& list, const std::string& prefix, const mFondReinf& o) {
    object(list, prefix, "Heel", o.Heel);
    object(list, prefix, "Tip", o.Tip);
    G(FiSup);
    G(FiInf);
    G(SF);
    G(Inter);
    G(IsExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mReinforcements& o) {
    object(list, prefix, "Stem", o.Stem);
    object(list, prefix, "Foundation", o.Foundation);
    G(IsCdExecute);
    G(IsVerExecute);
}

void addFields(FieldList& list, const std::string& prefix, const mCombResults& o) {
    object(list, prefix, "StrVerify", o.StrVerify);
    object(list, prefix, "OverturnVerify", o.OverturnVerify);
    object(list, prefix, "SlidingVerify", o.SlidingVerify);
    object(list, prefix, "QlimSurfVerify", o.QlimSurfVerify);
    object(list, prefix, "QlimVPileVerify", o.QlimVPileVerify);
    object(list, prefix, "QlimHPileVerify", o.QlimHPileVerify);
    object(list, prefix, "SlopeVerify", o.SlopeVerify);
    object(list, prefix, "StressLimVerify", o.StressLimVerify);
    object(list, prefix, "CrackVerify", o.CrackVerify);
    object(list, prefix, "DispVerify", o.DispVerify);
}

// Root of the result side. CombResults is a vector of vectors, so an entry of a verification reads
// CombResults.[0][2].SlidingVerify.SF; the envelope and the reinforcements stand outside it, once
// for the whole object.
void addFields(FieldList& list, const std::string& prefix, const mResults& o) {
    put(list, prefix, "CombResults", sizeText(o.CombResults.size()));
    for (std::size_t i = 0; i < o.CombResults.size(); ++i) {
        objects(list, join(prefix, "CombResults"), "[" + std::to_string(i) + "]", o.CombResults[i]);
    }
    object(list, prefix, "Envelope", o.Envelope);
    object(list, prefix, "Reinforcements", o.Reinforcements);
}

#undef G
#undef P

// Returns an empty string when the lists agree, otherwise one line of text per difference.
// Example: a vector grown from 2 to 3 elements first gives a line expected size 2, actual size 3;
// then the names part at the third element and the comparison ends there.
std::string fieldDifferences(const FieldList& expected, const FieldList& actual) {
    std::string out;
    std::size_t i = 0;
    for (; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i].name != actual[i].name) {
            // Entries are paired by position, so once the names part, the pairs that follow no
            // longer belong together and would only add noise. The value differences collected so
            // far are returned with this line.
            out += "listing differs from " + expected[i].name + " (expected) / " + actual[i].name +
                   " (actual)\n";
            return out;
        }
        if (expected[i].value != actual[i].value) {
            out +=
                expected[i].name + ": expected " + expected[i].value + ", actual " + actual[i].value + "\n";
        }
    }
    // The loop above stopped at the end of the shorter list, so at most one of these two loops
    // runs. They report a listing that is the beginning of the other, as when the last vector has
    // lost or gained elements.
    for (std::size_t j = i; j < expected.size(); ++j) {
        out += expected[j].name + ": missing\n";
    }
    for (std::size_t j = i; j < actual.size(); ++j) {
        out += actual[j].name + ": unexpected (" + actual[j].value + ")\n";
    }
    return out;
}

// Takes the first entry whose full name matches exactly. The marker for an unknown name cannot be
// mistaken for a string field with that content, because fmt puts such text in quotes.
std::string valueOf(const FieldList& list, const std::string& name) {
    for (const Field& f : list) {
        if (f.name == name) {
            return f.value;
        }
    }
    return "<absent>";
}

namespace {
// Cuts at the first dot, bracket or brace: Wall.Tooth.Dtooth gives Wall, and Layers[0].Z gives
// Layers. When none is found the position is npos and substr returns the whole name.
std::string topLevel(const std::string& name) {
    return name.substr(0, name.find_first_of(".[{"));
}
} // namespace

// Walks the defaults and swaps each kept member for its block from filled. With Layers kept,
// defaults of Name, Layers size 0 and Options and a filled object with two layers give the default
// Name, then Layers size 2 with its elements, then the default Options. A kept name without an
// entry in the defaults adds nothing. Kept names may be nested, such as Wall.Tooth, but if one
// contains another the outer one has to come first, or the inner entries are added twice.
FieldList expectedAfter(const FieldList& defaults, const FieldList& filled,
                        const std::vector<std::string>& kept) {
    // True for the member itself and for what lies below it. The character after the match must be
    // a separator, so Param1 covers Param1 but not Param10. Equal lengths are tested first, which
    // keeps the index within the name; a name shorter than the member already fails the compare.
    auto under = [](const std::string& name, const std::string& member) {
        return name.compare(0, member.size(), member) == 0 &&
               (name.size() == member.size() ||
                std::string(".[{").find(name[member.size()]) != std::string::npos);
    };
    // Returns a pointer into kept, hence the loop by reference: a copy would be gone when the
    // lambda returns. The first match in kept decides.
    auto keptMember = [&](const std::string& name) -> const std::string* {
        for (const std::string& member : kept) {
            if (under(name, member)) {
                return &member;
            }
        }
        return nullptr;
    };
    FieldList expected;
    std::set<std::string> emitted;
    for (const Field& f : defaults) {
        const std::string* member = keptMember(f.name);
        if (!member) {
            // insert reports true only the first time a member is met. Its remaining default
            // entries are skipped, so the whole filled block stands where the member began, even
            // if it has more or fewer entries than the default one.
            expected.push_back(f);
        } else if (emitted.insert(*member).second) {
            for (const Field& g : filled) {
                if (under(g.name, *member)) {
                    expected.push_back(g);
                }
            }
        }
    }
    return expected;
}

// Counts distinct members of the root object, however many entries each has: Name, Layers,
// Layers[0].Z and Layers[0].H make 2. The list has to be made with an empty prefix, since
// otherwise each name begins with that prefix and the count collapses to 1.
std::size_t topLevelCount(const FieldList& list) {
    std::set<std::string> names;
    for (const Field& f : list) {
        names.insert(topLevel(f.name));
    }
    return names.size();
}

} // namespace fennic::testing
