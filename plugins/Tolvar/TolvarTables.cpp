/*
 * Holds the rows that the plug-in's init and post-init turn into registrations: texts, value
 * limits and catalogue layers. Small constexpr helpers build the text rows, and the accessors at
 * the end hand out read-only spans over the static arrays, so a row can be added without touching
 * a count. Init walks the texts and then the limits; post-init walks one list of layers, registers
 * the spectrum callbacks and walks the other list. The rows refer to classes and properties by
 * string, so a misspelt name still compiles and simply fails to reach its target.
 */
#include "plugins/Tolvar/TolvarTables.h"

#include <limits>

namespace tolvar {

namespace {

// Builds a property row. The last argument can be left out, in which case the label is translated;
// only "intervals" and "combinations" pass true.
constexpr TextStep P(const char* cls, const char* prop, const char* label, const char* category,
                     const char* description, bool verbatim = false) {
    return {TextStep::Property, cls, prop, label, category, description, verbatim};
}
// An alias row stores the alias in the label field and leaves the property, category and
// description null, so code that walks the table must check the kind before reading those.
constexpr TextStep A(const char* cls, const char* alias) {
    return {TextStep::Alias, cls, nullptr, alias, nullptr, nullptr};
}
// Same layout as an alias row, with the resource path of the icon in the label field.
constexpr TextStep I(const char* cls, const char* icon) {
    return {TextStep::Icon, cls, nullptr, icon, nullptr, nullptr};
}

// Must stay equal to WallClass in the header, since both name the same registered class.
constexpr const char* Wall = "pPileSheetPilingGroup";
// Used in the text and domain rows; the mCalcoliLayer row spells the same name out, so a rename
// has to change both places.
constexpr const char* Calc = "pCalculationGroup";
constexpr const char* Section = "mSectionGroup";
// A category title, not a class name. Its rows belong to two classes, mCalcBaseGroup and
// pCalculationGroup, and share this one string so that their category text cannot drift apart.
constexpr const char* Stability = "Verifica di Stabilita' Globale";

// Rows are applied from top to bottom. A unit in a label is part of the meaning of the value:
// "dispLimBowles" is in cm, "toll_mm" in mm, and the limits in Domains are read in the same units.
// The Greek letters are written as HTML entities, and the labels pass through iTranslate, so
// editing an Italian text here also changes the key by which its translation is found.
const TextStep Steps[] = {
    P("pSheetPilingGroup", "depth", "Quota di fondo scavo [m]", "Scavo",
      "Quota di fondo scavo misurata dalla testa della paratia"),
    P("pSheetPilingGroup", "material", "Materiale", "Generici", "Materiale"),
    P("pSheetPilingGroup", "criterion", "Criterio di verifica", "Generici", "Criterio di verifica della paratia"),

    P(Wall, "pilesection", "Sezione pali", "Geometria", "sezione dei pali"),
    P(Wall, "pilesdistance", "Interasse pali [m]", "Geometria", "Interasse tra i pali"),
    P(Wall, "pileslength", "Lunghezza pali [m]", "Geometria", "Lunghezza dei pali"),
    P(Wall, "numpiles", "Numero pali", "Geometria", "Numero di pali da considerare nel modello di calcolo"),
    P(Wall, "intervals", "Intervalli", "Fem", "Parametri per la determinazione della pressione ultima delle molle",
      true),
    P(Wall, "paramDis", "Parametri di disegno", "Generici", "Parametri di disegno della paratia"),
    P(Wall, "baseTrave", "Base [m]", "Trave coronamento", "Base della trave di coronamento"),
    P(Wall, "altezzaTrave", "Altezza [m]", "Trave coronamento", "Altezza della trave di coronamento"),

    A("mIsotropicMaterialGroup", "Materiale isotropo"),
    P("mIsotropicMaterialGroup", "youngmod", "E [kg/mq]", "Generici", "Modulo di Young"),
    P("mIsotropicMaterialGroup", "poissonratio", "&nu;", "Generici", "Coefficiente di Poisson"),

    A("pNTSpectrumGroup", "Spettro NTC 2018"),
    P("pNTSpectrumGroup", "alpha", "&alpha;", "Stato limite", "Coefficiente di deformabilita'"),
    P("pNTSpectrumGroup", "beta", "&beta;", "Stato limite", "Coefficiente di spostamento"),

    A("pCalcScenarioNTGroup", "Scenario di calcolo NTC 2018"),
    A("pCalcScenarioECGroup", "Scenario di calcolo EC"),
    P("pCalcScenarioGroup", "combinations", " ", "Combinazioni di carico", "Combinazioni di carico", true),

    A(Calc, "Calcolo"),
    P(Calc, "scenario", "Scenario di calcolo", "Generici", "Scenario di calcolo"),
    P(Calc, "nonseismcond", "Condizioni non sismiche", "Spinta del terreno",
      "Formulazione usata per il calcolo della spinta del terreno in condizioni non sismiche"),
    P(Calc, "seismcond", "Condizioni sismiche", "Spinta del terreno",
      "Formulazione usata per il calcolo della spinta del terreno in condizioni sismiche"),
    P("mCalcBaseGroup", "centergrid", "Griglia dei centri", Stability, "Griglia dei centri"),
    P(Calc, "formulation", "Formulazione", Stability, "Formulazione usata nella verifica di stabilita' globale"),
    P(Calc, "widthstripe", "Ampiezza strisce [m]", Stability, "Ampiezza delle strisce"),
    P(Calc, "stepradius", "Step incremento raggio [m]", Stability, "Incremento raggio"),
    P(Calc, "stepMolle", "Step discretizzazione strati [m]", "Fem", "Lunghezza di discretizzazione strati"),
    P(Calc, "dispLimBowles", "Deformazione snervamento [cm]", "Fem",
      "Derformazione a cui corrisponde il carico ultimo delle molle"),
    P(Calc, "lineare", "Molle lineari", "Solutore", "Terreno discretizzato con molle lineari o non lineari"),
    P(Calc, "toll_mm", "Tolleranza [mm]", "Solutore", "Criterio di convergenza per il solutore non lineare"),
    P(Calc, "maxiter", "Iterazioni max", "Fem", "Numero massimo di iterazioni del solutore non lineare"),

    P("pAnchorMaterialGroup", "young", "Modulo di Young [kg/mq]", "Generali", "Modulo di Young"),
    P("pAnchorMaterialGroup", "poisson", "Coefficiente di Poisson", "Generali", "Coefficiente di Poisson"),

    I("pAnchorMaterialGroup", ":/images/material.png"),
    I("pAnchorCriterionGroup", ":/images/criterion.png"),
    P(Section, "autorecalc", "Ricalcolo automatico", "Geometria",
      "Ricalcola automaticamente le proprieta' della sezione"),
    P(Section, "recalculate", "Calcolo", "Geometria", "Ricalcola le proprieta' della sezione"),
    P(Section, "area", "Area [mq]", "Proprieta'", "Area della sezione"),
    P(Section, "ix", "Ix [m^4]", "Proprieta'", "Momento di inerzia rispetto a x"),
    P(Section, "iy", "Iy [m^4]", "Proprieta'", "Momento di inerzia rispetto a y"),
    P(Section, "rx", "Rx [m]", "Proprieta'", "Raggio di inerzia rispetto a x"),
    P(Section, "ry", "Ry [m]", "Proprieta'", "Raggio di inerzia rispetto a y"),
    P(Section, "wx", "Wx [m^3]", "Proprieta'", "Modulo di resitenza rispetto a x"),
    P(Section, "wy", "Wy [m^3]", "Proprieta'", "Modulo di resitenza rispetto a y"),
    P("mRectangularSectionGroup", "base", "Base [m]", "Geometria", "Base della sezione"),
    P("mRectangularSectionGroup", "height", "Altezza [m]", "Geometria", "Altezza della sezione"),
    P("mCircularSectionGroup", "radius", "Raggio [m]", "Geometria", "Raggio della sezione"),
};

// Stands for "no upper limit" in the rows below. Each row gives the lower bound, whether the bound
// itself is allowed, then the same for the upper one. So {0, true} accepts an excavation depth of
// exactly 0, {0, false} refuses a spacing of 0 but takes 0.01, and {1, true} accepts one pile and
// refuses none.
constexpr double Inf = std::numeric_limits<double>::infinity();
// The reason shared by the rows for lengths; like the others it is translated when the domain is
// set.
constexpr const char* Length = "una lunghezza è positiva";

// A spacing of 0 leaves nothing to compute per pile; a wall, a pile or a beam of no size is none.
const DomainStep Domains[] = {
    {"pSheetPilingGroup", "depth", 0, true, Inf, true, "il fondo scavo non è sopra la testa della paratia"},
    {Wall, "pilesdistance", 0, false, Inf, true, "un interasse è positivo"},
    {Wall, "pileslength", 0, false, Inf, true, Length},
    {Wall, "numpiles", 1, true, Inf, true, "almeno un palo"},
    {Wall, "baseTrave", 0, false, Inf, true, Length},
    {Wall, "altezzaTrave", 0, false, Inf, true, Length},
    {"mRectangularSectionGroup", "base", 0, false, Inf, true, Length},
    {"mRectangularSectionGroup", "height", 0, false, Inf, true, Length},
    {"mCircularSectionGroup", "radius", 0, false, Inf, true, "un raggio è positivo"},
    {Calc, "widthstripe", 0, false, Inf, true, Length},
    {Calc, "stepradius", 0, false, Inf, true, Length},
    {Calc, "stepMolle", 0, false, Inf, true, Length},
    {Calc, "dispLimBowles", 0, false, Inf, true, "uno spostamento limite è positivo"},
    {Calc, "toll_mm", 0, false, Inf, true, "una tolleranza è positiva"},
    {Calc, "maxiter", 1, true, Inf, true, "almeno un'iterazione"},
    {"pNTSpectrumGroup", "alpha", 0, false, Inf, true, "un coefficiente di riduzione è positivo"},
    {"pNTSpectrumGroup", "beta", 0, false, Inf, true, "un coefficiente di riduzione è positivo"},
};

// Each row has exactly three class slots, padded with null, so a fourth class needs a larger array
// in CatalogueLayer. The type strings such as "osg::observer_ptr<pAnchorMaterialGroup>" are
// compared as text and must match the property's type name to the letter. pAnchorCriterionGroup is
// given an icon twice, first by its row in Steps and later from mCriterionGroup when this row is
// opened.
const CatalogueLayer Before[] = {
    {"mMaterialsLayer", {"mIsotropicMaterialGroup", "pAnchorMaterialGroup", nullptr}, nullptr,
     "osg::observer_ptr<pAnchorMaterialGroup>", "pPropertyEditorItempAnchorMaterialsSelector"},
    {"mCriterionsLayer",
     {"pVeskCriterionClsRectangularGroup", "pVeskCriterionClsCircularGroup", "pAnchorCriterionGroup"},
     "mCriterionGroup", "osg::observer_ptr<pAnchorCriterionGroup>", "pPropertyEditorItempAnchorCriterionsSelector"},
    {"mReinforcementSetLayer", {"pVeskReinforcementSetBaseGroup", nullptr, nullptr}, "mReinforcementSetBaseGroup",
     nullptr, nullptr},
    {"mCalcoliLayer", {"pCalculationGroup", nullptr, nullptr}, "mCalcBaseGroup", nullptr, nullptr},
    {"mSpettriLayer", {"pNTSpectrumGroup", nullptr, nullptr}, nullptr, nullptr, nullptr},
};

// Kept apart from Before because post-init registers the spectrum callbacks between the two;
// moving the row up would open the scenarios' layer ahead of them.
const CatalogueLayer After[] = {
    {"mScenariLayer", {"pCalcScenarioNTGroup", nullptr, nullptr}, "mCalcScenarioBaseGroup", nullptr, nullptr},
};

} // namespace

// The span points into a static array, so it stays valid for the whole run and callers may keep it
// without copying the rows.
std::span<const TextStep> textSteps() {
    return Steps;
}

// The limits are separate from the texts, so a property can have a label and no limit, as
// "ocr"-like free values do; here "area" and "ix" are examples.
std::span<const DomainStep> domainSteps() {
    return Domains;
}

// Opened first in post-init, in the order of the rows.
std::span<const CatalogueLayer> catalogueLayersBefore() {
    return Before;
}

// Opened last in post-init, once the spectrum callbacks are in place.
std::span<const CatalogueLayer> catalogueLayersAfter() {
    return After;
}

} // namespace tolvar
