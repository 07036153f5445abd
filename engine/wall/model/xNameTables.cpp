/*
 * Serves enumeration keys with their translated display names from function-local static maps.
 * Each accessor owns one map and fills it on its first call, most simply by handing its rows to
 * nameTable; the formulations need an extra flag and run their own loop. Callers get a pointer to
 * a const map that lives until the program ends, so they neither free nor change it. The
 * predefined condition names are the exception: their map stays private and a copy of one name is
 * returned.
 */
#include "engine/wall/model/xNameTables.h"

#include "translation/Lingwe.h"

#include <initializer_list>

namespace {

template <class Key> struct NameRow {
    Key key;
    const char* name;
};

// Fills the map at the first call (in key order, names translated now) and returns it.
template <class Key>
const std::map<Key, std::string>* nameTable(std::map<Key, std::string>& table,
                                            std::initializer_list<NameRow<Key>> rows) {
    // Emptiness is the only sign that the table is still to be filled. Later calls skip the loop,
    // so the names keep the language of the first call even if the translation changes afterwards.
    // The language guards the construction of a function-local static against concurrent calls,
    // but not this filling, hence the rule in the header. If two rows had the same key, emplace
    // would keep the first.
    if (table.empty())
        for (const NameRow<Key>& row : rows)
            table.emplace(row.key, iTranslate(row.name));
    return &table;
}

} // namespace

namespace dastel {

const std::map<pCheckTypes, std::string>* xGetChecksTypeMap() {
    static std::map<pCheckTypes, std::string> table;
    return nameTable<pCheckTypes>(table, {
                                             {CHECK_RIGID_BODY_MOTION, "Atto di moto rigido"},
                                             {CHECK_PILE_BEARING, "Carico limite verticale"},
                                             {CHECK_ANCHOR_PULLOUT, "Sfilamento ancoraggi"},
                                             {CHECK_GLOBAL_STABILITY, "Stabilita' globale"},
                                             {CHECK_ANCHOR_STRUCTURAL, "Resistenza strutturale ancoraggi"},
                                             {CHECK_WALL_STRUCTURAL, "Resistenza strutturale paratia"},
                                             {CHECK_BEAM_STRUCTURAL, "Resistenza strutturale trave"},
                                             {CHECK_PIPING, "Verifica sifonamento"},
                                             {CHECK_UPLIFT, "Verifica sollevamento"},
                                             {CHECK_DISPLACEMENTS, "Controllo degli spostamenti"},
                                         });
}

const std::map<pCombinationTypes, std::string>* xGetCombTypeMap() {
    static std::map<pCombinationTypes, std::string> table;
    return nameTable<pCombinationTypes>(table, {
                                                   {COMB_NON_SEISMIC_SLU, "Non Sismica (SLU)"},
                                                   {COMB_SEISMIC, "Sismica"},
                                                   {COMB_RARE, "Rara"},
                                                   {COMB_FREQUENT, "Frequente"},
                                                   {COMB_QUASI_PERMANENT, "Quasi Permanente"},
                                                   {COMB_ACCIDENTAL, "Accidentale"},
                                               });
}

const std::map<checkUlsFactors, std::string>* xcheckUlsFactorsMap() {
    static std::map<checkUlsFactors, std::string> table;
    return nameTable<checkUlsFactors>(
        table, {
                   {ULS_DOWNSTREAM_SOIL, "Resistenza terreno a valle"},
                   {ULS_GLOBAL_STABILITY, "Stabilita' globale"},
                   {ULS_PILE_BASE, "Resistenza pali alla base"},
                   {ULS_PILE_SHAFT_COMPRESSION, "Resistenza laterale pali in compressione"},
                   {ULS_PILE_SHAFT_TENSION, "Resistenza laterale pali in trazione"},
                   {ULS_ANCHORS, "Resistenza ancoraggi"},
                   {ULS_PIPING, "Sifonamento"},
                   {ULS_UPLIFT, "Sollevamento"},
               });
}

// The key maps to a pair instead of a plain name, so NameRow and nameTable do not fit and the fill
// is repeated here with a local row type.
const std::map<formulType, frmtype>* xformulType_Map() {
    struct Row {
        formulType key;
        bool seismic;
        const char* name;
    };
    // The flag becomes the first member of the stored pair: FORMUL_WOOD maps to true with the
    // translated "Wood", FORMUL_RANKINE to false with the translated "Rankine".
    static const Row rows[] = {
        {FORMUL_AT_REST, false, "Spinta a riposo"},
        {FORMUL_RANKINE, false, "Rankine"},
        {FORMUL_COULOMB, false, "Coulomb"},
        {FORMUL_MONONOBE_OKABE, true, "Mononobe - Okabe"},
        {FORMUL_WOOD, true, "Wood"},
    };
    static std::map<formulType, frmtype> table;
    if (table.empty())
        for (const Row& row : rows)
            table.emplace(row.key, frmtype(row.seismic, iTranslate(row.name)));
    return &table;
}

const std::map<AnchorCsiData, std::string>* xAnchorCsiDataMap() {
    static std::map<AnchorCsiData, std::string> table;
    return nameTable<AnchorCsiData>(table, {
                                               {CSI_MEAN, "Valori medi"},
                                               {CSI_MIN, "Valori minimi"},
                                           });
}

const std::map<SoilCoeffKType, std::string>* xSoilCoeffKTypeMap() {
    static std::map<SoilCoeffKType, std::string> table;
    return nameTable<SoilCoeffKType>(table, {
                                                {SOILK_K0, "Coefficiente di spinta a riposo K0"},
                                                {SOILK_KA, "Coefficiente di spinta attiva Ka"},
                                                {SOILK_MEAN_K0_KA, "Valore medio tra K0 e Ka"},
                                            });
}

// Fills the table on the first call whatever the index is, then looks the index up.
std::string getPredefined_CondName(int index) {
    static std::map<int, std::string> table;
    nameTable<int>(table, {
                              {0, "Permanente strutturali"},
                              {1, "Permanenti geotecniche"},
                              {2, "Spinta idrostatica"},
                          });
    // A find leaves the table as it is, whereas operator[] would insert an empty name for each
    // unknown index. Index 1 gives the translated "Permanenti geotecniche"; index 3 or -1 reaches
    // the end and gives an empty string.
    const auto it = table.find(index);
    return it == table.end() ? std::string() : it->second;
}

} // namespace dastel
