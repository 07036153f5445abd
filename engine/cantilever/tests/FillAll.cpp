// fillAll: every member a distinct value that differs from its default.
#include "engine/cantilever/tests/FieldsOf.h"

namespace fennic::testing {

// These shorthands paste a member name into its setter, so SD(Fi) becomes o.setFi(f.d()) and draws
// one value from the filler. They expand to the identifiers o and f, so a function that uses them
// must give its record and its filler exactly those names. The argument is pasted letter for
// letter, which means its case and underscores must match the setter. Values are drawn in
// statement order, so moving or inserting a line shifts the numbers that later members receive.
#define SD(name) o.set##name(f.d())
#define SI(name) o.set##name(f.i())
// A flag has only two values, so it is inverted instead of drawn: a default of false becomes true.
// This needs a matching getter as well as a setter. The result depends on what the record held
// before, so filling the same record a second time turns its flags back.
#define SB(name) o.set##name(!o.get##name())
#define SS(name) o.set##name(f.s())

namespace {

// Fills a vector with two elements, whatever it held before. The fillAll call depends on T, so the
// overload is picked for the element type when the template is instantiated, and a new element
// type needs an overload of its own.
template <class T> void fillTwo(std::vector<T>& v, Filler& f) {
    // Starting from fresh T() elements matters for the flags: they are inverted from their
    // defaults, not from what an earlier element left behind.
    v.assign(2, T());
    // The reference is needed, since a copy would be filled and dropped while the stored element
    // kept its defaults.
    for (T& item : v) {
        fillAll(item, f);
    }
}
// Polylines have their own helper because their elements are bare points, drawn straight from the
// filler. The old content is replaced, and the braces guarantee that the first point is drawn
// before the second.
void fillPoints(FennicPolyline& v, Filler& f) {
    v = {f.p(), f.p()};
}
// Adds to the map without clearing it, unlike the vector helpers, which replace the content. An
// empty map ends with two entries as long as the two keys differ; an equal key would overwrite the
// first value.
void fillMap(std::map<int, double>& m, Filler& f) {
    // Key and value come from separate draws. Since C++17 the right side of an assignment is
    // evaluated first, so the double is drawn before the key.
    m[f.i()] = f.d();
    m[f.i()] = f.d();
}

} // namespace

void fillAll(mSoilProperty& o, Filler& f) {
    // Density is a flag in this record and is inverted, while LayProperty has a Density that takes
    // an integer.
    SB(Density);
    SD(Fi);
    SD(C);
    SD(Adhesion);
    SD(Delta);
    SD(Gamma);
    SD(GammaSat);
    SD(OCR);
    SD(Poisson);
    SD(E);
    SD(Eed);
    SD(G);
}

void fillAll(mSoilLayProperty& o, Filler& f) {
    // Nested records go through their own overload, so a member added to the soil has to be filled
    // only there and reaches every record that holds one this way.
    fillAll(o.Soil, f);
    SD(Z);
    SD(H);
    SD(Angle);
}

// Draws six points for the geometry: two for Boundary and two for each of the two polygons. Two
// points enclose no area, so the result serves to tell members apart and not as a region to
// compute with.
void fillAll(mBoundLayProperty& o, Filler& f) {
    fillPoints(o.Boundary, f);
    // The outer vector is sized by hand because its elements are polylines, which are filled by
    // fillPoints and not by a fillAll overload as fillTwo expects.
    o.Polygons.assign(2, FennicPolyline());
    for (FennicPolyline& polygon : o.Polygons) {
        fillPoints(polygon, f);
    }
    fillAll(o.Soil, f);
    SD(Quota);
    SD(Angle);
}

void fillAll(mMatProperty& o, Filler& f) {
    // Name is a plain member here, so it is assigned directly and not through a setter shorthand.
    o.Name = f.s();
    SD(Sweight);
}

void fillAll(mCriterionsGroup& o, Filler& f) {
    o.Name = f.s();
    // Each of the three limit maps gets two entries of its own, so six keys and six values are
    // drawn before Rck.
    fillMap(o.CrackLimits, f);
    fillMap(o.ConcreteStressLimits, f);
    fillMap(o.SteelStressLimits, f);
    SD(Rck);
    SD(Fyk);
    SD(Ec0);
    SD(Ecu);
    SB(ModelloIncrudente);
    SD(K);
    SD(Efu);
    SD(Es);
    SD(GAMMAC);
    SD(GAMMAS);
    SD(ALFACC);
    SD(CF);
    SI(StepArmatura);
    SB(Escludiverificasls);
    SB(Escludilimstatotensione);
    SB(Autocalclimtens);
    SB(Ecludicontrollofessurazione);
    SD(Fceff);
    SD(Alfac);
    SD(Betac);
    SD(CoeffKt);
    SD(CoeffK1);
    SB(Autocalcwmax);
    SI(Classesp);
    SI(CondAmbient);
}

void fillAll(mCriterionsWall& o, Filler& f) {
    // The cast to the base selects the overload for the shared members. Without it the call would
    // match this same function again and recurse without end. The other derived records below use
    // the same pattern.
    fillAll(static_cast<mCriterionsGroup&>(o), f);
    SD(IntMin);
    SD(IntMax);
}

void fillAll(mCantElevCriterion& o, Filler& f) {
    // Casting to the direct base is enough, as that overload in turn fills its own base:
    // mCriterionsGroup first, then IntMin and IntMax, then the members below. Casting straight to
    // mCriterionsGroup would skip the two in between.
    fillAll(static_cast<mCriterionsWall&>(o), f);
    SI(FibaseMonte);
    SI(FibaseValle);
    SI(Fimonc);
    SD(IntMinmonc);
    SD(IntMaxmonc);
    SD(Lmonc);
    SB(Withmonc);
}

void fillAll(mCantFondCriterion& o, Filler& f) {
    fillAll(static_cast<mCriterionsWall&>(o), f);
    SI(FiSup);
    SI(FiInf);
}

void fillAll(mCriterionsPile& o, Filler& f) {
    // This record goes straight to mCriterionsGroup, so the IntMin and IntMax of the wall criteria
    // play no part in it.
    fillAll(static_cast<mCriterionsGroup&>(o), f);
    SI(D);
    SD(RAmin);
    SD(RAmax);
    SI(TecPalo);
    SD(GammaB);
    SD(GammaS);
    SD(GammaST);
    SD(GammaT);
    SD(EtaV);
    SD(EtaH);
    SI(Valori);
    SD(Csi3);
    SD(Csi4);
    SI(Numvert);
    SI(Dsw);
    SD(S);
}

void fillAll(mFilePile& o, Filler& f) {
    fillTwo(o.SoilLayers, f);
    SD(Pos);
    SD(Length);
    SD(Diam);
    SD(WeightPalo);
    SD(AreaPalo);
}

void fillAll(mPile& o, Filler& f) {
    fillAll(o.Material, f);
    fillAll(o.Criterion, f);
    // Two rows, each with two soil layers from the mFilePile overload, give four layers in all,
    // each with its own draws.
    fillTwo(o.Rows, f);
    SB(HASpile);
    SD(Distpile);
    SI(NpileFile);
}

// These members are public, so every draw is written out and the flags are inverted by hand, with
// the same effect as the setter shorthands. The integers and flags stand between the doubles, and
// the draws follow that order.
void fillAll(mReinforcementSetData& o, Filler& f) {
    o.Name = f.s();
    o.IntParam1 = f.i();
    o.Param1 = f.d();
    o.Param2 = f.d();
    o.Param3 = f.d();
    o.Flag1 = !o.Flag1;
    o.Param4 = f.d();
    o.Param5 = f.d();
    o.Param6 = f.d();
    o.IntParam2 = f.i();
    o.Param7 = f.d();
    o.Param8 = f.d();
    o.Param9 = f.d();
    o.Param10 = f.d();
    o.Param11 = f.d();
    o.Param12 = f.d();
    o.Flag2 = !o.Flag2;
    o.Param13 = f.d();
    o.Flag3 = !o.Flag3;
    o.Flag4 = !o.Flag4;
    o.Param14 = f.d();
    o.IntParam3 = f.i();
    o.Flag5 = !o.Flag5;
    o.Flag6 = !o.Flag6;
    o.Param15 = f.d();
}

void fillAll(mTooth& o, Filler& f) {
    SB(HAStooth);
    SD(Dtooth);
    SD(Htooth);
    SD(Btooth);
    SD(Atooth);
}

void fillAll(mLineElement& o, Filler& f) {
    o.Start = f.p();
    o.End = f.p();
}

// The wall is filled depth first: the nested criteria, tooth and pile take their values before the
// wall's own dimensions. A member added to one of them therefore also shifts the numbers that Area
// and the later members receive.
void fillAll(mWallProperty& o, Filler& f) {
    o.Name = f.s();
    o.RefPoint = f.p();
    fillAll(o.Material, f);
    o.Heel = f.p();
    o.WeightPoint = f.p();
    fillPoints(o.WallOutline, f);
    fillPoints(o.StemOutline, f);
    fillAll(o.StemCriterion, f);
    fillAll(o.FoundationCriterion, f);
    fillAll(o.Tooth, f);
    fillAll(o.Pile, f);
    // LineElements is indexed by beam, and each index needs its own call. An entry for another
    // index would keep its content unless a line were added for it.
    fillTwo(o.LineElements[beamToe], f);
    fillTwo(o.LineElements[beamStem], f);
    SI(TypeWall);
    SD(Area);
    SD(Alpha);
    SD(Theta);
    SD(L);
    SD(H);
    SD(Headthick);
    SD(Lheel);
    SD(Ltip);
    SD(HheelInc);
    SD(HheelExt);
    SD(HtipInc);
    SD(HtipExt);
    SD(Gamma);
}

void fillAll(mCentersGrid& o, Filler& f) {
    fillPoints(o.Centres, f);
    // A braced list is evaluated from left to right, so the first entry always gets the earlier
    // draw.
    o.MinRadii = {f.d(), f.d()};
    o.MaxRadii = {f.d(), f.d()};
    SD(Step);
    SI(Nxstep);
    SI(Nystep);
}

void fillAll(mCalcoloProperty& o, Filler& f) {
    o.Name = f.s();
    o.Label = f.s();
    o.DesignCode = f.i();
    fillAll(o.CentersGrid, f);
    SB(Hydropushbank);
    SB(Corrtermcohesion);
    SB(Rigidwall);
    SB(Rankine);
    SB(Amplifypushwater);
    SI(Secflagover);
    SI(Secflagslid);
    SB(DownstreamPush);
    // The lower-case p is deliberate in effect: the shorthand pastes it unchanged and calls
    // setpushPassiveRate.
    SD(pushPassiveRate);
    SI(Secflaglimload);
    SB(Buoyancy);
    SB(Loadinclination);
    SB(Indefinitefond);
    SD(Significantdeep);
    SB(Kishida);
    SD(Significantvolume);
    SI(SecflagDisp);
    SD(Wlim);
    SD(Slim);
    SI(Formulation);
    SD(Widthstripe);
    SD(Stepradius);
    SB(ShearStrengthPile);
    SD(PercShearStrPile);
}

namespace {
// The stubs do nothing when called. They supply function addresses that are not null, and their
// signatures must match the callback members they are assigned to.
void statusStub(mStatusMessage*) {}
void beginStub(int, void*) {}
void stepStub(int, const std::string&, void*) {}
void endStub(void*) {}
// Two elements give two different addresses for the two user-data pointers. Being static, the
// array outlives every record that points into it.
int userData[2];
} // namespace

void fillAll(FennicData& o, Filler& f) {
    o.ProfileOrigin = f.p();
    fillPoints(o.Profile, f);
    fillAll(o.Wall, f);
    fillTwo(o.Layers, f);
    fillAll(o.FillValley, f);
    fillAll(o.Options, f);
    // Callbacks and user data are fixed addresses, not draws, so two filled FennicData records
    // hold equal ones. The two user-data pointers take different elements, so mistaking one for
    // the other is noticeable.
    o.StatusCallback = statusStub;
    o.StatusUserData = &userData[0];
    o.BeginCallback = beginStub;
    o.StepCallback = stepStub;
    o.EndCallback = endStub;
    o.ProgressUserData = &userData[1];
    SB(HasFalda);
    SB(HasFillValley);
    SD(ZFalda);
}

// Fills what all the load types share. Each derived load calls this first through a base cast and
// then draws its own values.
void fillAll(mloadPropertyBase& o, Filler& f) {
    o.Name = f.s();
    SI(Id);
    SI(Asse);
    SD(Posizione);
    SD(X);
    SD(Y);
}

void fillAll(uLoadProperty& o, Filler& f) {
    fillAll(static_cast<mloadPropertyBase&>(o), f);
    SD(Q);
}

void fillAll(nLoadProperty& o, Filler& f) {
    fillAll(static_cast<mloadPropertyBase&>(o), f);
    SD(Q0);
    SD(Q1);
    SD(Ext);
}

void fillAll(linLoadProperty& o, Filler& f) {
    fillAll(static_cast<mloadPropertyBase&>(o), f);
    SD(Qx);
    SD(Qy);
}

void fillAll(pLoadProperty& o, Filler& f) {
    fillAll(static_cast<mloadPropertyBase&>(o), f);
    SD(Fx);
    SD(Fy);
}

void fillAll(cLoadProperty& o, Filler& f) {
    fillAll(static_cast<mloadPropertyBase&>(o), f);
    SD(M);
}

void fillAll(mLoadConditionCoeff& o, Filler& f) {
    SD(Fav);
    SD(UnFav);
}

// Eight load vectors with two loads each make sixteen loads per condition, and each load draws its
// own name, numbers and position.
void fillAll(mLoadCondition& o, Filler& f) {
    o.Name = f.s();
    fillTwo(o.UniformLoads, f);
    fillTwo(o.StripLoads, f);
    fillTwo(o.LineLoads, f);
    fillTwo(o.PointLoads, f);
    fillTwo(o.WallPointLoads, f);
    fillTwo(o.WallLineLoads, f);
    fillTwo(o.WallPointCouples, f);
    fillTwo(o.WallLineCouples, f);
    fillAll(o.Coefficients, f);
    SB(Inertialeffects);
}

void fillAll(mPartialFacSoilPar& o, Filler& f) {
    SD(CoeffActionGEO);
    SD(CoeffResistanceGEO);
}

void fillAll(mSpettro& o, Filler& f) {
    SS(NameSpettro);
    SD(Kv);
    SD(Kh);
    SD(St);
    SD(Amax);
}

// The partial factors and coefficients come first, then two whole conditions of sixteen loads
// each, so thirty-two loads are drawn before the combination's own name.
void fillAll(mCombFramework& o, Filler& f) {
    fillAll(o.FactorPhi, f);
    fillAll(o.FactorC, f);
    fillAll(o.FactorCu, f);
    fillAll(o.FactorGamma, f);
    fillAll(o.CoeffStructural, f);
    fillAll(o.CoeffGeotechnical, f);
    fillTwo(o.Conditions, f);
    fillAll(o.Spettro, f);
    SS(Name);
    SI(TypeComb);
    // Written out because the getter is called getSismicaFlag while the setter is setSismica; SB
    // pastes one name into both and would not find the pair.
    o.setSismica(!o.getSismicaFlag());
    SB(Strutturale);
    SB(Ribaltamento);
    SB(Scorrimento);
    SB(CaricoLimite);
    SB(StabilitaGlobale);
    SB(Tensioniesercizio);
    SB(Fessurazione);
    SB(Spostamenti);
    SD(FS);
    SD(R0);
    SD(R1);
    SD(R2);
    SD(R3);
    SD(R4);
    SD(GammaB);
    SD(GammaS);
    SD(GammaST);
    SD(GammaT);
}

void fillAll(LayProperty& o, Filler& f) {
    // Here Density takes an integer draw, in contrast to the flag of the same name in
    // mSoilProperty.
    SI(Density);
    SD(FI);
    SD(C);
    SD(GAMMA);
    SD(GAMMASAT);
    SD(H);
    SD(Z);
}

// Serves as the base part of both qlvpiledata and qlhpiledata, so a change here alters the draws
// of both.
void fillAll(dataPileGroup& o, Filler& f) {
    fillTwo(o.Layers, f);
    SD(L);
    SD(D);
    SD(N);
    SD(H);
    SD(ZF);
    SD(Q0);
}

void fillAll(mCriterionPile& o, Filler& f) {
    SD(Rck);
    SD(Fyk);
    SD(Ec0);
    SD(Ecu);
    SD(K);
    SD(Efu);
    SD(Es);
    SD(GAMMAC);
    SD(GAMMAS);
    SD(ALFACC);
    SI(Ntond);
    SD(Cfc);
    SI(Dtond);
    SD(Spcweight);
}

void fillAll(qlvpiledata& o, Filler& f) {
    fillAll(static_cast<dataPileGroup&>(o), f);
    SI(TypeTech);
    SD(Sv0);
    SI(Cond);
    SB(Kishida);
    SD(Nc);
    SD(Nq);
    SD(P);
    SD(S);
}

// Three ways of filling meet here: the base through a cast, Btype as a plain member, and CritPile
// through its own overload. The remaining members go through setters.
void fillAll(qlhpiledata& o, Filler& f) {
    fillAll(static_cast<dataPileGroup&>(o), f);
    o.Btype = f.i();
    fillAll(o.CritPile, f);
    SD(Mu);
    SD(Mmax);
    SD(F);
    o.setCondQH(f.i());
    SD(HL);
}

void fillAll(qlsCoeffGroup& o, Filler& f) {
    SD(Nc);
    SD(Nq);
    SD(Ng);
    SD(Ic);
    SD(Iq);
    SD(Ig);
    SD(Bc);
    SD(Bq);
    SD(Bg);
    SD(Sc);
    SD(Sq);
    SD(Sg);
    SD(Dc);
    SD(Dq);
    SD(Dg);
    SD(Gc);
    SD(Gq);
    SD(Gg);
    SD(Irc);
    SD(Ir);
    SD(PSIc);
    SD(PSIq);
    SD(PSIg);
    SD(Zc);
    SD(Zq);
    SD(Zg);
}

void fillAll(qlsurfdata& o, Filler& f) {
    // The coefficients belong to the base and are drawn before anything else in this record.
    fillAll(static_cast<qlsCoeffGroup&>(o), f);
    // These three flags are public members, so they are inverted directly; SB would need getters
    // and setters for them.
    o.Buoyancy = !o.Buoyancy;
    o.Loadinclination = !o.Loadinclination;
    o.Indefinitefond = !o.Indefinitefond;
    SD(V);
    SD(H);
    SD(B);
    SD(L);
    SD(Br);
    SD(Lr);
    SD(ALPHA);
    SD(BETA);
    SD(FI);
    SD(C);
    SD(GAMMA);
    SD(GAMMASAT);
    SD(GAMMA1);
    SD(GAMMA1SAT);
    SD(D);
    SD(ZF);
    SD(G);
    SD(EXTV);
    SD(Kh);
    SI(COND);
    SD(QL);
}

// Shared by the rectangular and the circular section, which each add their own geometry and bar
// members after it.
void fillAll(verDataGroup& o, Filler& f) {
    SD(Cfc);
    SD(RCK);
    SD(FYK);
    SD(XN);
    SD(Es);
    SD(EC0);
    SD(ECU);
    SD(EYU);
    SD(K);
    SD(N);
    SD(Mult);
    SD(GAMMAC);
    SD(GAMMAS);
    SD(ALFACC);
    SD(VRds);
    SD(VRdmax);
    SD(Alpha);
    SD(Asw);
    SD(S);
}

void fillAll(verSezRett& o, Filler& f) {
    fillAll(static_cast<verDataGroup&>(o), f);
    SB(FibreTeseInf);
    SD(B);
    SD(H);
    SI(Nsup);
    SI(Ninf);
    SI(Nmonc);
    SI(Nlat);
    SI(FIsup);
    SI(FImonc);
    SI(FIinf);
    SI(FIlat);
    SI(FIsupver);
    SI(FIinfver);
}

void fillAll(verSezCirc& o, Filler& f) {
    fillAll(static_cast<verDataGroup&>(o), f);
    SD(D);
    SI(Nton);
    SI(FIton);
}

void fillAll(mGeometryProperty& o, Filler& f) {
    SD(B);
    SD(H);
    SD(C);
    SD(Fieq);
    SD(Spacing);
    SD(As);
    SD(Beta);
    SD(AsTesa);
}

void fillAll(mStresses& o, Filler& f) {
    SD(N);
    SD(M);
}

void fillAll(mStressState& o, Filler& f) {
    // The underscore is part of the pasted name, so this calls setSigmaC_sup.
    SD(SigmaC_sup);
    SD(SigmaC_inf);
    SD(SigmaS_sup);
    SD(SigmaS_inf);
    SD(EpsS_sup);
    SD(EpsS_inf);
    SD(Yn);
}

void fillAll(mConcreteProperty& o, Filler& f) {
    SD(Rck);
    SD(Fck);
    SD(Fcd);
    SD(Ecm);
    SD(Ect);
    SD(Fcm);
    SD(Fctm);
    SD(Fctk);
    SD(Fctd);
    SD(Fcfm);
    SD(Fcteff);
    SD(Fbk);
    SD(Fbd);
    SD(EC2);
    SD(ECU);
    SD(ALFACC);
    SD(GammaC);
    SD(Eta);
}

void fillAll(mSteelProperty& o, Filler& f) {
    SD(Fyk);
    SD(Fyd);
    SD(Es);
    SD(EUK);
    SD(K);
    SD(GammaS);
}

void fillAll(mMaterialProperty& o, Filler& f) {
    fillAll(o.Concrete, f);
    fillAll(o.Steel, f);
    SD(AlfaC);
}

void fillAll(mStressLimitationSet& o, Filler& f) {
    SD(K1);
    SD(K2);
    SD(K3);
    SD(Reduction);
}

void fillAll(mStressLimitation& o, Filler& f) {
    SD(SigmaC_lim);
    SD(SigmaS_lim);
}

void fillAll(mCrackControlData& o, Filler& f) {
    SI(TypeComb);
    SD(Kt);
    SD(K1);
}

// Four nested records are filled before the two members that belong to this one, so their draws
// come first.
void fillAll(mFunParameters& o, Filler& f) {
    fillAll(o.Stresses, f);
    fillAll(o.StressState, f);
    fillAll(o.Geometry, f);
    fillAll(o.Material, f);
    SI(Check);
    SB(Cracked);
}

void fillAll(mClippedLay& o, Filler& f) {
    o.LayerId = f.i();
    o.IsUnderWater = !o.IsUnderWater;
    o.Area = f.d();
    fillPoints(o.Polygon, f);
    o.Centroid = f.p();
}

// Mixes plain members, assigned directly, with members behind setters. The lists of slopes,
// intercepts and inclinations get two entries each, independent of how many points the profile
// has.
void fillAll(mDataCalc& o, Filler& f) {
    o.PushTop = f.p();
    o.Heel = f.p();
    fillPoints(o.Profile, f);
    o.ProfileSlopes = {f.d(), f.d()};
    o.ProfileIntercepts = {f.d(), f.d()};
    o.PushInclination = {f.d(), f.d()};
    fillTwo(o.ClippedLayers, f);
    SD(ZFalda);
    SD(FifondEq);
    SD(AfondEq);
    SD(Theta);
}

namespace {
// Replaces the content with two numbers, the earlier draw first. It is not a template, so it has
// to be declared before the first function that calls it.
void fillValues(std::vector<double>& v, Filler& f) {
    v = {f.d(), f.d()};
}
} // namespace

// Ten numbers and points are drawn: two end points, then two values for each of the four vectors.
// The result records derived from it reach this through base casts.
void fillAll(mSollDiagrams& o, Filler& f) {
    o.StartPoint = f.p();
    o.EndPoint = f.p();
    fillValues(o.Abscissae, f);
    fillValues(o.N, f);
    fillValues(o.V, f);
    fillValues(o.M, f);
}

void fillAll(pushResultsBase& o, Filler& f) {
    fillAll(static_cast<mSollDiagrams&>(o), f);
    o.Name = f.s();
}

// A layer result has no base call, so it draws only its two points and its pressures.
void fillAll(pushResultsLay& o, Filler& f) {
    o.Resultant = f.p();
    o.ApplPoint = f.p();
    fillValues(o.Pressures, f);
}

void fillAll(pushResults& o, Filler& f) {
    // Going through pushResultsBase fills the diagrams and the name in one call, since that
    // overload first calls the one for mSollDiagrams.
    fillAll(static_cast<pushResultsBase&>(o), f);
    fillValues(o.Pressures, f);
    fillTwo(o.Layers, f);
}

void fillAll(pLoadResults& o, Filler& f) {
    fillAll(static_cast<pushResultsBase&>(o), f);
    fillValues(o.Positions, f);
    fillValues(o.Depths, f);
    // Three inner lists of two values: the unequal counts keep the outer dimension distinguishable
    // from the inner one, which a square block would not.
    o.SubLoadMatrix = {{f.d(), f.d()}, {f.d(), f.d()}, {f.d(), f.d()}};
    // A vector of vectors needs the outer size set first; fillTwo then sizes each inner vector,
    // giving two by two, or four, layer results.
    o.SubLoadLays.assign(2, std::vector<pushResultsLay>());
    for (std::vector<pushResultsLay>& lays : o.SubLoadLays) {
        fillTwo(lays, f);
    }
}

void fillAll(mResultsCond& o, Filler& f) {
    o.Name = f.s();
    fillTwo(o.UniformResults, f);
    fillTwo(o.StripResults, f);
    fillTwo(o.LineResults, f);
    fillTwo(o.PointResults, f);
    SI(CondID);
}

// The soil, water and seismic water thrusts are filled separately, each with its own draws, so a
// value read from the wrong one does not match.
void fillAll(mResultsComm& o, Filler& f) {
    o.Resultant = f.p();
    o.Weight = f.p();
    o.WeightPoint = f.p();
    fillPoints(o.SoilWeights, f);
    fillPoints(o.SoilWeightPoints, f);
    fillValues(o.Depths, f);
    fillAll(o.Diagrams, f);
    fillAll(o.SoilPush, f);
    fillAll(o.WaterPush, f);
    fillAll(o.SeismWaterPush, f);
    fillTwo(o.CondResults, f);
    SD(M);
    SD(Theta);
}

void fillAll(mPressFond& o, Filler& f) {
    fillAll(o.Diagram, f);
    SD(Br);
    SD(Pvalle);
    SD(Pmonte);
    SD(Pmean);
    SB(IsEquilib);
    SB(IsParalyze);
}

void fillAll(mCantStemDiagrams& o, Filler& f) {
    // The actions are a whole nested record, so all of their draws come before the first abscissa.
    fillAll(o.Actions, f);
    fillValues(o.Abscissae, f);
    fillValues(o.N, f);
    fillValues(o.M, f);
    fillValues(o.V, f);
    o.StartPoint = f.p();
    o.EndPoint = f.p();
    SB(IsExecute);
}

void fillAll(mCantFondDiagrams& o, Filler& f) {
    fillPoints(o.SoilLoads, f);
    fillPoints(o.SoilPress, f);
    fillPoints(o.PileActions, f);
    fillValues(o.PilePositions, f);
    fillValues(o.Abscissae, f);
    fillValues(o.N, f);
    fillValues(o.V, f);
    fillValues(o.M, f);
    o.StartPoint = f.p();
    o.EndPoint = f.p();
}

// Heel and Tip are filled by separate calls, so the two sides hold different numbers and cannot be
// exchanged unnoticed.
void fillAll(mFondDiagrams& o, Filler& f) {
    fillAll(o.Actions, f);
    fillAll(o.PressFond, f);
    fillAll(o.Heel, f);
    fillAll(o.Tip, f);
    SB(IsExecute);
}

void fillAll(mStrVerify& o, Filler& f) {
    fillAll(o.StemDiagrams, f);
    fillAll(o.FondDiagrams, f);
    SB(IsExecute);
}

// Each maximum has a minimum partner filled from different draws. The numbers are in draw order
// only, so nothing makes a maximum larger than its minimum.
void fillAll(mEnvelopediagrams& o, Filler& f) {
    fillValues(o.Abscissae, f);
    fillValues(o.NMax, f);
    fillValues(o.MMax, f);
    fillValues(o.VMax, f);
    fillValues(o.NMin, f);
    fillValues(o.MMin, f);
    fillValues(o.VMin, f);
    o.StartPoint = f.p();
    o.EndPoint = f.p();
}

void fillAll(mEnvelopeGroup& o, Filler& f) {
    fillAll(o.Stem, f);
    fillAll(o.Heel, f);
    fillAll(o.Tip, f);
    SB(IsExecute);
}

void fillAll(mOverturnVerify& o, Filler& f) {
    fillAll(o.Actions, f);
    SD(Mr);
    SD(Ms);
    SD(SF);
    SB(IsExecute);
}

void fillAll(mSlidingVerify& o, Filler& f) {
    fillAll(o.Actions, f);
    o.LocalForce = f.p();
    fillAll(o.PassivePush, f);
    SB(IsExecute);
    SB(IsActivePassPush);
    SD(ISS);
    SD(RS);
    SD(SF);
}

void fillAll(mQlimSurfVerify& o, Filler& f) {
    fillAll(o.Actions, f);
    fillAll(o.PressFond, f);
    fillAll(o.SurfData, f);
    SD(SF);
    SB(IsExecute);
}

void fillAll(mFilePileVerify& o, Filler& f) {
    fillAll(o.VData, f);
    fillAll(o.HData, f);
    SI(Nt);
    SI(Ntmin);
    SD(SF);
    SD(PosRispG);
    SD(R);
    SD(Rd);
}

void fillAll(mQlimPileVerify& o, Filler& f) {
    fillAll(o.Actions, f);
    fillTwo(o.PileRows, f);
    SB(IsExecute);
    SD(SF);
}

namespace {
// Exists only to be pointed at. It is never filled, and its static lifetime keeps the pointer
// valid for as long as any record holds it.
const mBoundLayProperty someRegion;
} // namespace

void fillAll(mClipData& o, Filler& f) {
    // Element is a pointer that this record does not own, so it gets an address and not a draw.
    // Every filled mClipData therefore points to the same region, and this member does not tell
    // two of them apart.
    o.Element = &someRegion;
    o.IsWall = !o.IsWall;
    o.IsLoaded = !o.IsLoaded;
    o.Width = f.d();
    o.BaseLength = f.d();
    o.BasePoint = f.p();
    o.IsUnderWater = !o.IsUnderWater;
    o.Area = f.d();
    o.Centroid = f.p();
    fillPoints(o.Polygon, f);
    o.PieceWeight = f.d();
    o.LeverArm = f.d();
    o.Phi = f.d();
    o.Cohesion = f.d();
    o.Alpha = f.d();
    o.PorePressure = f.d();
    o.UniformLoad = f.d();
    o.StripLoad = f.d();
    o.LineLoad = f.d();
    o.PointLoad = f.d();
}

void fillAll(mSlopeVerify& o, Filler& f) {
    o.Centre = f.p();
    fillValues(o.CentreSF, f);
    fillValues(o.CentreRadius, f);
    // Two slices with two pieces each make four mClipData records; the outer vector must have its
    // size before the loop can fill the inner ones.
    o.Slices.assign(2, std::vector<mClipData>());
    for (std::vector<mClipData>& slice : o.Slices) {
        fillTwo(slice, f);
    }
    fillPoints(o.CirclePoints, f);
    fillValues(o.CentreMstab, f);
    fillValues(o.CentreMdestab, f);
    fillValues(o.CentreVrdPile, f);
    SB(IsExecute);
    SD(SF);
    SD(Rmin);
    SI(Ngmin);
    SD(VrdPile);
    SD(Mstab);
    SD(Mdestab);
}

void fillAll(mDispVerify& o, Filler& f) {
    fillAll(o.Actions, f);
    fillAll(o.PressFond, f);
    o.DispW = f.p();
    o.DispS = f.p();
    SD(Theta);
    SB(IsExecute);
    SD(SF);
}

void fillAll(mCrackStateControl& o, Filler& f) {
    fillAll(o.Stresses, f);
    fillPoints(o.Domain, f);
    SB(IsCracked);
    SD(SF);
}

void fillAll(mCrackControlResults& o, Filler& f) {
    fillAll(o.StressState, f);
    fillAll(o.CrackState, f);
    SD(Asmin);
    SD(Em);
    SD(Srmax);
    SD(Wk);
}

void fillAll(mCrackResults& o, Filler& f) {
    fillAll(o.Geometry, f);
    fillAll(o.Stresses, f);
    fillAll(o.Control, f);
    SD(X);
    SD(Sf);
}

void fillAll(mStemCrackVerify& o, Filler& f) {
    fillTwo(o.Sections, f);
    SB(IsExecute);
    SD(Wmax);
}

void fillAll(mFondCrackVerify& o, Filler& f) {
    fillTwo(o.HeelSections, f);
    fillTwo(o.TipSections, f);
    SB(IsExecute);
    SD(Wmax);
    SD(Sigmat);
}

void fillAll(mCrackVerify& o, Filler& f) {
    // The structural part is filled first, as in mStressLimVerify. Each record holds its own
    // StrVerify with its own draws, so the two do not agree with each other.
    fillAll(o.StrVerify, f);
    fillAll(o.Stem, f);
    fillAll(o.Fond, f);
}

void fillAll(mStressLimResults& o, Filler& f) {
    fillAll(o.Geometry, f);
    fillAll(o.Stresses, f);
    fillAll(o.StressState, f);
    fillAll(o.CrackState, f);
    SD(X);
    SD(Sf);
}

void fillAll(mStemStressLimVerify& o, Filler& f) {
    fillTwo(o.Sections, f);
    fillAll(o.Limits, f);
    SB(IsExecute);
}

void fillAll(mFondStressLimVerify& o, Filler& f) {
    fillTwo(o.HeelSections, f);
    fillTwo(o.TipSections, f);
    fillAll(o.Limits, f);
    SB(IsExecute);
}

void fillAll(mStressLimVerify& o, Filler& f) {
    fillAll(o.StrVerify, f);
    fillAll(o.Stem, f);
    fillAll(o.Fond, f);
}

void fillAll(mSectionCaVerify& o, Filler& f) {
    SD(Base);
    SD(Altezza);
    SD(Copriferro);
    SD(X);
    SD(Muplus);
    SD(Muneg);
    SD(Nd);
    SD(Mdplus);
    SD(Mdneg);
    SD(NAxisplus);
    SD(NAxisneg);
    SD(SfPlus);
    SD(SfNeg);
}

void fillAll(mCantStemReinf& o, Filler& f) {
    // Two whole section checks are drawn before the four corner points and the bar data.
    fillTwo(o.Sections, f);
    o.Point1 = f.p();
    o.Point2 = f.p();
    o.Point3 = f.p();
    o.Point4 = f.p();
    SI(FibaseMonte);
    SI(FibaseValle);
    SI(Fimonc);
    SD(LnMonc);
    SD(Intbase);
    SD(Intmonc);
    SD(SFmiddle);
    SD(SFjoint);
    SB(IsExecute);
}

void fillAll(mCantFondReinf& o, Filler& f) {
    fillTwo(o.Sections, f);
    o.Point1 = f.p();
    o.Point2 = f.p();
    o.Point3 = f.p();
    o.Point4 = f.p();
    SD(Inter);
    SD(SF);
}

void fillAll(mFondReinf& o, Filler& f) {
    // Heel and Tip each draw their own SF and Inter, apart from the SF and Inter that this record
    // sets below.
    fillAll(o.Heel, f);
    fillAll(o.Tip, f);
    SI(FiSup);
    SI(FiInf);
    SD(SF);
    SD(Inter);
    SB(IsExecute);
}

void fillAll(mReinforcements& o, Filler& f) {
    fillAll(o.Stem, f);
    fillAll(o.Foundation, f);
    SB(IsCdExecute);
    SB(IsVerExecute);
}

// Gathers the result of each check for one run. A check added to mCombResults needs a line here,
// or its members stay at their defaults.
void fillAll(mCombResults& o, Filler& f) {
    fillAll(o.StrVerify, f);
    fillAll(o.OverturnVerify, f);
    fillAll(o.SlidingVerify, f);
    fillAll(o.QlimSurfVerify, f);
    fillAll(o.QlimVPileVerify, f);
    fillAll(o.QlimHPileVerify, f);
    fillAll(o.SlopeVerify, f);
    fillAll(o.StressLimVerify, f);
    fillAll(o.CrackVerify, f);
    fillAll(o.DispVerify, f);
}

// A seismic combination with two runs and a plain one with one.
void fillAll(mResults& o, Filler& f) {
    // The outer vector starts with two empty run lists, which are then sized 2 and 1, so three
    // mCombResults are filled. The unequal sizes show whether code keeps the combination index and
    // the run index apart.
    o.CombResults.assign(2, std::vector<mCombResults>());
    o.CombResults[0].assign(2, mCombResults());
    o.CombResults[1].assign(1, mCombResults());
    // Both loops take references, so the stored runs are filled and not copies of them.
    for (std::vector<mCombResults>& runs : o.CombResults) {
        for (mCombResults& run : runs) {
            fillAll(run, f);
        }
    }
    // The envelope and the reinforcements exist once per mResults, not per run, and draw their
    // values after all three runs.
    fillAll(o.Envelope, f);
    fillAll(o.Reinforcements, f);
}

} // namespace fennic::testing

#undef SD
#undef SI
#undef SB
#undef SS
