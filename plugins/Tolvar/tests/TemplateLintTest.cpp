// The lint of the shipped report templates (bin/docs/it/ of the build). Every field is found by
// its literal text, case-sensitively, from the document's start, and every fill takes the first
// occurrence still in the document; text that came from a template stays searchable. So:
//  - every file holds the markers its writers fill, each a whole word, as often as listed;
//  - a table marker stands in the first cell of a row with exactly the table's column count;
//  - no other text of any shipped file holds a field's name (a label "Stato" holds "St", a
//    subscripted "a" "g" holds "ag"), unless the allow-list below says why that text can never
//    stand before the field's fill.
// Later templates add their rows to the tables.

#include "plugins/Tolvar/tests/TolvarReportSupport.h"

#include <QDir>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tolvar_test;

namespace {

// A marker that stands for a table, with the number of columns its row must have. The name is
// listed among the file's markers as well, because the table test looks at cells and the marker
// test at the whole text.
struct TableMarker {
    const char* name;
    // Compared with both the cells and the cell definitions of the marker's row.
    std::size_t columns;
};

// One row of the lint table. The last two members have defaults, so most rows stop after the
// tables, and a file without fields is written with empty braces.
struct TemplateFile {
    const char* name;
    std::vector<std::string> markers; // each once, unless `repeated` gives its count
    std::vector<TableMarker> tables;
    // Expected counts for markers that occur more than once, such as indicecombinazione with 3 in
    // DatiStabGlobale.rtf. The count check walks the markers list, so a name given here must be
    // listed there too.
    std::map<std::string, std::size_t> repeated = {};
    // Goes in after every field of the report is filled: its text can capture no field.
    bool insertedLast = false;
};

// Fields shared by the two criterion templates, the one for circular and the one for rectangular
// sections. The order here is not checked. The field k is the delicate one: it is also a letter of
// fckcube, fyk and euk, and so needs rows in the allow-list. Kishida does not matter to it, since
// the search is case-sensitive.
const std::vector<std::string> CriterionFields = {"nomecriterio",
                                                  "fckcube",
                                                  "fyk",
                                                  "ec2",
                                                  "ecu2",
                                                  "modelloincrudente",
                                                  "k",
                                                  "euk",
                                                  "eacc",
                                                  "gammacls",
                                                  "gammaacciaio",
                                                  "riduzionefcd",
                                                  "etacls",
                                                  "copriferrocalcolo",
                                                  "steparmatura",
                                                  "tecnologiapali",
                                                  "etav",
                                                  "etah",
                                                  "valoriverifica",
                                                  "csi3",
                                                  "csi4",
                                                  "Kishida",
                                                  "diametroferri",
                                                  "diametrostaffe",
                                                  "bracciastaffe",
                                                  "passomaxstaffe",
                                                  "passominstaffe",
                                                  "incrpassostaffe",
                                                  "copriFerroCalcolo_trave",
                                                  "stepArmVerifiche_trave",
                                                  "diamFerri_trave",
                                                  "percMinArmCls_trave",
                                                  "percMaxArmCls_trave",
                                                  "diamstaffe_trave",
                                                  "narms_trave",
                                                  "stepminstaffe_trave",
                                                  "stepmaxstaffe_trave",
                                                  "stepinstaffever_trave",
                                                  "jtsDispLim",
                                                  "headDispLim"};

// Takes the first list by value, so the shared criterion fields stay unchanged while each template
// gets its own extended copy.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built on the first call and kept for the whole run, so the tests can hold references to its
// rows. A new template needs a row here, or the first test reports it as shipped but not linted.
// Its markers then join the names that the other files are searched for, which may call for new
// allow-list rows.
const std::vector<TemplateFile>& shippedFiles() {
    static const std::vector<TemplateFile> files = {
        // The master: the title fields, then the twelve section markers in reading order.
        {"Relazione_Paratie.rtf",
         {"Oggetto", "Comune", "Data", "Progettista", "Version", "Premessa", "Normative", "Info_Generali",
          "Dati_Paratia", "Stratigrafia", "Condizioni_di_Carico", "Spettri_di_Risposta", "Scenario_di_Calcolo",
          "Settaggi_di_Calcolo", "Teoria_Generale", "VerificheULS", "VerificheSLS"},
         {}},
        // The prose without fields that goes in last: the opening sections and the general theory.
        {"Premessa_NT.rtf", {}, {}, {}, true},
        {"Normative_NT.rtf", {}, {}, {}, true},
        {"Formulazioni_Spinta.rtf", {}, {}, {}, true},
        {"Coefficienti_Sismici_NT.rtf", {}, {}, {}, true},
        {"Teoria_Effetto_Coesione.rtf", {}, {}, {}, true},
        {"Teoria_Spinta_Falda.rtf", {}, {}, {}, true},
        {"Teoria_Spinta_Opere_Rigide_NT.rtf", {}, {}, {}, true},
        {"Teoria_Spinte_Carichi.rtf", {}, {}, {}, true},
        {"Semplificazioni_di_Calcolo.rtf", {}, {}, {}, true},
        {"Info_Generali.rtf",
         {"nomeprogettista", "indirizzoprogettista", "telprogettista", "faxprogettista", "nome_progetto",
          "comune_progetto", "data_progetto", "nomeprogramma", "versioneprogramma"},
         {}},
        {"Teoria_Generale.rtf",
         {"Formulazioni_Spinta", "Coefficienti_Sismici", "Teoria_Effetto_Coesione", "Teoria_Spinta_Falda",
          "Teoria_Spinta_Opere_Rigide", "Teoria_Spinte_Carichi", "Semplificazioni_di_Calcolo"},
         {}},
        {"Dati_Paratia.rtf",
         {"Nome_Paratia", "Quota_Fondo_Scavo", "Interasse_Pali", "Lunghezza_Pali", "Numero_Pali",
          "Sviluppo_Longitudinale", "Criterio_di_Verifica", "Dati_Sezione", "Materiale"},
         {}},
        {"Dati_Sezione.rtf",
         {"nomesezione", "tiposezione", "areasezione", "iysezione", "izsezione", "rysezione", "rzsezione",
          "wysezione", "wzsezione"},
         {}},
        {"Materiale.rtf", {"nomemateriale", "Young", "Poisson", "pspecmateriale"}, {}},
        {"Criterio_di_Verifica_Circ.rtf", plus(CriterionFields, {"%minAs/Ac", "%maxAs/Ac"}), {}},
        {"Criterio_di_Verifica_Rett.rtf",
         plus(CriterionFields, {"diammethod", "%minValleAs/Ac", "%maxValleAs/Ac", "%minMonteAs/Ac",
                                "%maxMonteAs/Ac", "ratiocomptesa"}),
         {}},
        {"Stratigrafia.rtf",
         {"datifalda", "tabprofilo", "tabstrati"},
         {{"tabprofilo", 3}, {"tabstrati", 15}}},
        {"SpettroNTC2018.rtf",
         {"nomespettro",
          "comune",
          "isola",
          "coordinategeografiche",
          "categoriasuolo",
          "categoriatopografica",
          "tipocostruzione",
          "Vn",
          "classeuso",
          "Cu",
          "Vr",
          "statolimite",
          "Pvr",
          "Tr",
          "ag",
          "F0",
          "Ss",
          "St",
          "alpha",
          "beta",
          "kh",
          "kv"},
         {}},
        // load conditions, response spectra, scenario and calculation settings
        {"Condizioni_di_Carico.rtf", {"Condizione_di_Carico"}, {}},
        {"Condizione_di_Carico.rtf", {"indicecondizione", "descrizione", "Tabella_carico"}, {}},
        {"Carichi_uniformi_terreno.rtf", {"tabcarichiuniformi"}, {{"tabcarichiuniformi", 2}}},
        {"Carichi_nastriformi_terreno.rtf", {"tabcarichinastriformi"}, {{"tabcarichinastriformi", 6}}},
        {"Carichi_lineari_terreno.rtf", {"tabcarichilineariterreno"}, {{"tabcarichilineariterreno", 3}}},
        {"Carichi_lineari_paratia.rtf", {"tabcarichilineariparatia"}, {{"tabcarichilineariparatia", 4}}},
        {"Carichi_puntiformi_terreno.rtf",
         {"tabcarichipuntiformiterreno"},
         {{"tabcarichipuntiformiterreno", 3}}},
        {"Carichi_puntiformi_paratia.rtf",
         {"tabcarichipuntiformiparatia"},
         {{"tabcarichipuntiformiparatia", 4}}},
        {"Coppie_distribuite_paratia.rtf", {"tabcoppiedistrparatia"}, {{"tabcoppiedistrparatia", 3}}},
        {"Coppie_paratia.rtf", {"tabcoppieparatia"}, {{"tabcoppieparatia", 3}}},
        {"Spettri_di_Risposta.rtf", {"Spettro"}, {}},
        {"Scenario_di_Calcolo.rtf", {"nomescen", "combinazioni"}, {}},
        {"Combinazioni_di Carico.rtf",
         {"indicecombinazione", "descrizione", "verificheattive", "tipocombinazione", "spettro",
          "fattoresisma", "tanfiA", "tanfiR", "cA", "cR", "cuA", "cuR", "gammaA", "gammaR", "kpermA",
          "kpermR", "attomotorigido", "caricolimiteverticale", "sfilamentoancoraggi", "stabilitaglobale",
          "resistenzastrancoraggi", "resistenzastrparatia", "sifonamento", "sollevamento",
          "controllospostamenti", "tabcondizionidicarico"},
         {{"tabcondizionidicarico", 3}}},
        {"Settaggi_di_Calcolo.rtf",
         {"nomecalcolo", "nomescenario", "formNonSism", "formSism", "formulazione", "ampiezzastrisce",
          "stepraggio"},
         {}},
        // The limit-state parts: the nine ultimate sections in the order their writers run, the
        // serviceability section.
        {"VerificheULS.rtf",
         {"VerAttoMotoRigido", "VerificheSTR_Paratia", "VerificheSTR_TravePar", "VerificheStabGlobale",
          "VerificheStrAncoraggi", "VerificheGeoAncoraggi", "VerGeoCaricoLimitePali", "VerSollevamento",
          "VerSifonamento"},
         {}},
        {"VerificheSLS.rtf", {"VerificheSpostamenti"}, {}},
        // The check sections, in the order their writers run, and their theory parts.
        {"VerificheAttoMotoRigido.rtf", {"Teoria_MotoRigido", "tabresults"}, {{"tabresults", 9}}},
        {"Teoria_AttoMotoRigido.rtf", {}, {}},
        {"VerificheSTR_Paratia.rtf",
         {"sez_str", "copr_str", "tababstr", "tabshstr"},
         {{"tababstr", 10}, {"tabshstr", 9}}},
        {"VerificheSTR_TravePar.rtf",
         {"Modello_trave", "sez_str", "copr_str", "tababstr", "tabshstr"},
         {{"tababstr", 10}, {"tabshstr", 9}}},
        {"Modello_trave.rtf", {}, {}},
        {"VerificheStabGlobale.rtf",
         {"Teoria_StabGlobale", "Resistenza_stabilita_globale", "formulazione", "tabcentersgrid",
          "DatiStabGlobale", "tabresults"},
         {{"tabcentersgrid", 5}, {"tabresults", 8}}},
        {"Teoria_StabGlobale.rtf", {}, {}},
        {"Resistenza_stabilita_globale_NTC.rtf", {}, {}},
        // Its own marker once, for the next combination's block; the combination's name at the
        // heading and the captions of the slice and the load tables.
        {"DatiStabGlobale.rtf",
         {"indicecombinazione", "tabstrisce", "tabconci", "tabcarichi", "DatiStabGlobale"},
         {{"tabstrisce", 8}, {"tabconci", 7}, {"tabcarichi", 9}},
         {{"indicecombinazione", 3}}},
        {"VerificheStrAncoraggi.rtf",
         {"tabancoraggi", "tabresults"},
         {{"tabancoraggi", 6}, {"tabresults", 6}}},
        {"VerificheGeoAncoraggi.rtf",
         {"Teoria_Ancoraggi", "tabancoraggi", "tabresults"},
         {{"tabancoraggi", 8}, {"tabresults", 6}}},
        {"Teoria_Ancoraggi.rtf", {}, {}},
        {"VerGeoCaricoLimitePali.rtf",
         {"TeoriaCaricoLimitePali", "ResistenzaAssialePali", "datifalda", "tabresults"},
         {{"tabresults", 10}}},
        {"TeoriaCaricoLimitePali.rtf", {}, {}},
        {"ResistenzaAssialePaliNTC.rtf", {}, {}},
        {"verificasollevamento.rtf", {"teoria_sollevamento", "tabresults"}, {{"tabresults", 7}}},
        {"teoria_sollevamento.rtf", {}, {}},
        {"verificasifonamento.rtf", {"teoria_sifonamento", "tabresults"}, {{"tabresults", 6}}},
        {"teoria_sifonamento.rtf", {}, {}},
        {"VerificheSpostamenti.rtf", {"headDispLim", "jtsDispLim", "tabresults"}, {{"tabresults", 5}}},
    };
    return files;
}

// The fields of the master and of the sections that no shipped file holds yet: no shipped text
// may hold them either.
const std::vector<std::string> OtherFields = {
    // load conditions and response spectra
    "Condizione_di_Carico", "indicecondizione", "descrizione", "Tabella_carico", "Spettro",
    "Carichi_lineari_paratia", "Carichi_lineari_terreno", "Carichi_nastriformi_terreno",
    "Carichi_puntiformi_paratia", "Carichi_puntiformi_terreno", "Carichi_uniformi_terreno", "Coppie_paratia",
    "Coppie_distribuite_paratia", "tabcarichilineariparatia", "tabcarichilineariterreno",
    "tabcarichinastriformi", "tabcarichipuntiformiparatia", "tabcarichipuntiformiterreno",
    "tabcarichiuniformi", "tabcoppieparatia", "tabcoppiedistrparatia",
    // scenario, combinations and settings
    "nomescen", "combinazioni", "indicecombinazione", "verificheattive", "tipocombinazione", "spettro",
    "fattoresisma", "tanfiA", "tanfiR", "cA", "cR", "cuA", "cuR", "gammaA", "gammaR", "kpermA", "kpermR",
    "attomotorigido", "caricolimiteverticale", "sfilamentoancoraggi", "stabilitaglobale",
    "resistenzastrancoraggi", "resistenzastrparatia", "sifonamento", "sollevamento", "controllospostamenti",
    "tabcondizionidicarico", "nomecalcolo", "nomescenario", "formNonSism", "formSism", "formulazione",
    "ampiezzastrisce", "stepraggio",
    // check sections
    "VerAttoMotoRigido", "VerificheSTR_Paratia", "VerificheSTR_TravePar", "VerificheStabGlobale",
    "VerificheStrAncoraggi", "VerificheGeoAncoraggi", "VerGeoCaricoLimitePali", "VerSollevamento",
    "VerSifonamento", "VerificheSpostamenti"};

// (file, field, the marker of that file the occurrence stands in) and why it can never stand
// before the field's fill.
struct Allowed {
    // The file name, exactly as in the table of shipped files; a row holds for this file alone.
    const char* file;
    const char* field;
    // The full name of the surrounding marker, or an empty string when the field's name stands in
    // the static text. The empty form covers every such place in the file: one row for "ag" lets
    // through each "taglio" of a check section.
    const char* inside;
    // For the reader; the test does not evaluate it. Most reasons rest on the order in which the
    // report is written, so a change to that order means going through these rows again.
    const char* why;
};

// The exceptions to the rule that a field's name stands nowhere but at its marker. A row applies
// when file, field and surrounding marker all match, so the same field inside another marker of
// the same file needs a row of its own. For example, "ag" in VerificheULS.rtf has one row for
// VerificheStrAncoraggi and one for VerificheGeoAncoraggi.
const Allowed AllowList[] = {
    // The master's section markers give way to their sections before any writer runs.
    {"Relazione_Paratie.rtf", "St", "Stratigrafia", "the sections go in before any writer runs"},
    {"Relazione_Paratie.rtf", "ag", "Settaggi_di_Calcolo", "the sections go in before any writer runs"},
    {"Criterio_di_Verifica_Circ.rtf", "k", "fckcube", "fckcube is filled before k"},
    {"Criterio_di_Verifica_Rett.rtf", "k", "fckcube", "fckcube is filled before k"},
    {"Criterio_di_Verifica_Circ.rtf", "k", "fyk", "fyk is filled before k"},
    {"Criterio_di_Verifica_Rett.rtf", "k", "fyk", "fyk is filled before k"},
    {"Criterio_di_Verifica_Circ.rtf", "k", "euk", "euk stands after k (checked below)"},
    {"Criterio_di_Verifica_Rett.rtf", "k", "euk", "euk stands after k (checked below)"},
    {"SpettroNTC2018.rtf", "k", "kh", "the spectrum blocks go in after the wall data (with k) are written"},
    {"SpettroNTC2018.rtf", "k", "kv", "the spectrum blocks go in after the wall data (with k) are written"},
    {"SpettroNTC2018.rtf", "spettro", "nomespettro",
     "each block's name is filled as the block goes in, before any combination block exists"},
    {"Info_Generali.rtf", "comune", "comune_progetto",
     "the general information is filled before any spectrum block goes in"},
    {"Combinazioni_di Carico.rtf", "k", "kpermA",
     "the combination blocks go in after the wall data (with k) are written"},
    {"Combinazioni_di Carico.rtf", "k", "kpermR",
     "the combination blocks go in after the wall data (with k) are written"},
    {"Combinazioni_di Carico.rtf", "St", "",
     "the group name \"Stabilita' globale\": the scenario section stands behind the spectrum section"},
    {"Combinazioni_di Carico.rtf", "ag", "",
     "the group name \"Resistenza ancoraggi\": the scenario section stands behind the spectrum section"},
    {"Combinazioni_di Carico.rtf", "ag", "sfilamentoancoraggi",
     "the scenario section stands behind the spectrum section and is written after it"},
    {"Combinazioni_di Carico.rtf", "ag", "stabilitaglobale",
     "the scenario section stands behind the spectrum section and is written after it"},
    {"Combinazioni_di Carico.rtf", "ag", "resistenzastrancoraggi",
     "the scenario section stands behind the spectrum section and is written after it"},
    {"Settaggi_di_Calcolo.rtf", "ag", "stepraggio",
     "the settings section stands behind the spectrum section and is written after it"},
    {"Settaggi_di_Calcolo.rtf", "nomescen", "nomescenario",
     "the scenario section stands before the settings section and is written first"},
    // The limit-state parts stand behind the spectrum section and go in after it is written.
    {"VerificheULS.rtf", "St", "VerificheStabGlobale", "the spectrum blocks are written before"},
    {"VerificheULS.rtf", "St", "VerificheStrAncoraggi", "the spectrum blocks are written before"},
    {"VerificheULS.rtf", "Tr", "VerificheSTR_TravePar", "the spectrum blocks are written before"},
    {"VerificheULS.rtf", "ag", "VerificheStrAncoraggi", "the spectrum blocks are written before"},
    {"VerificheULS.rtf", "ag", "VerificheGeoAncoraggi", "the spectrum blocks are written before"},
    // The check sections go in after every other section is written ("taglio" holds "ag").
    {"VerificheSTR_Paratia.rtf", "ag", "", "the spectrum blocks are written before"},
    {"VerificheSTR_TravePar.rtf", "ag", "", "the spectrum blocks are written before"},
    {"VerificheStabGlobale.rtf", "St", "Teoria_StabGlobale", "the spectrum blocks are written before"},
    {"VerificheStabGlobale.rtf", "St", "DatiStabGlobale", "the spectrum blocks are written before"},
    {"DatiStabGlobale.rtf", "St", "DatiStabGlobale", "the spectrum blocks are written before"},
    {"VerificheGeoAncoraggi.rtf", "ag", "Teoria_Ancoraggi", "the spectrum blocks are written before"},
    {"VerificheGeoAncoraggi.rtf", "ag", "tabancoraggi", "the spectrum blocks are written before"},
    {"VerificheStrAncoraggi.rtf", "ag", "tabancoraggi", "the spectrum blocks are written before"},
    {"verificasollevamento.rtf", "sollevamento", "teoria_sollevamento",
     "the combination blocks are written before"},
    {"verificasifonamento.rtf", "sifonamento", "teoria_sifonamento",
     "the combination blocks are written before"},
    // "tabcarichi" of the global-stability block is a prefix of the load tables' markers, which
    // are filled before any check section goes in.
    {"Carichi_lineari_paratia.rtf", "tabcarichi", "tabcarichilineariparatia", "the loads are written before"},
    {"Carichi_lineari_terreno.rtf", "tabcarichi", "tabcarichilineariterreno", "the loads are written before"},
    {"Carichi_nastriformi_terreno.rtf", "tabcarichi", "tabcarichinastriformi",
     "the loads are written before"},
    {"Carichi_puntiformi_paratia.rtf", "tabcarichi", "tabcarichipuntiformiparatia",
     "the loads are written before"},
    {"Carichi_puntiformi_terreno.rtf", "tabcarichi", "tabcarichipuntiformiterreno",
     "the loads are written before"},
    {"Carichi_uniformi_terreno.rtf", "tabcarichi", "tabcarichiuniformi", "the loads are written before"},
};

// Decides where a marker ends. Digits and the underscore belong to a word, so "comune" inside
// "comune_progetto" is not whole. The percent sign and the slash do not, although some markers
// contain them. Everything above 0x7F counts as a word character, so a marker directly beside a
// non-breaking space or a typographic quote is not taken as whole either.
bool wordChar(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           c > 0x7F; // accented letters
}

// A half-open range of positions in the decoded text, counted in characters and not in bytes; end
// is one past the last character.
struct Span {
    std::size_t begin, end;
};

// Occurrences of `word` in `text`; with `whole`, only those with no word character beside them.
std::vector<Span> occurrences(const std::u32string& text, const std::u32string& word, bool whole) {
    std::vector<Span> out;
    // Goes on one character after each hit, not after its end, so overlapping hits are found too.
    // In "fckcube k" the word "k" is found at 2 and at 8; with whole set, just the one at 8
    // remains, because the first has letters on both sides. The word must not be empty.
    for (std::size_t at = text.find(word); at != std::u32string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        // The start and the end of the text count as word borders. The position is tested before
        // the neighbour is read, so nothing is read outside the string.
        const bool isWhole =
            (at == 0 || !wordChar(text[at - 1])) && (end >= text.size() || !wordChar(text[end]));
        if (!whole || isWhole)
            out.push_back({at, end});
    }
    return out;
}

// Decodes to one element per character. In UTF-8 an accented letter takes several bytes, and both
// the neighbour test and the positions would then work on parts of letters.
std::u32string wide(const std::string& s) {
    return ter::fromUtf8(s);
}

} // namespace

// Checks both directions: a file in the folder without a row in the table fails, and so does a row
// whose file is missing or cannot be loaded.
TEST(TemplateLint, EveryShippedFileIsKnownAndLoads) {
    std::set<std::string> known;
    for (const TemplateFile& f : shippedFiles())
        known.insert(f.name);
    // Looks at the folder itself, without subfolders. The name is compared with the table
    // case-sensitively, so a file renamed only in its capitals shows up as unknown.
    const QStringList present = QDir(QString::fromStdString(shippedDocs())).entryList({"*.rtf"}, QDir::Files);
    // Without this, an empty or wrong folder would pass the loop below without checking a thing.
    EXPECT_FALSE(present.isEmpty()) << "no templates in " << shippedDocs();
    for (const QString& name : present)
        EXPECT_TRUE(known.count(name.toStdString())) << name.toStdString() << " is shipped but not linted";
    for (const TemplateFile& f : shippedFiles()) {
        // The file name is appended directly, so shippedDocs() has to end with a separator. A
        // failed load is noted and the loop goes on, so one run lists every broken template.
        ter::TerDocument doc;
        EXPECT_TRUE(doc.load(shippedDocs() + f.name)) << f.name << ": " << doc.lastError();
    }
}

// Searches each template for every field name of the whole report, not just its own, because once
// the parts are joined a fill meets the text of all of them. Each hit must be the file's own
// marker or match an allow-list row; after that the markers are counted.
TEST(TemplateLint, EveryMarkerOnceAsAWholeWordAndNoFieldNameElsewhere) {
    // A set, because many names occur both in this list and in several files' markers, and each
    // should be searched for once per file.
    std::set<std::string> fields(OtherFields.begin(), OtherFields.end());
    for (const TemplateFile& f : shippedFiles())
        fields.insert(f.markers.begin(), f.markers.end());

    for (const TemplateFile& f : shippedFiles()) {
        SCOPED_TRACE(f.name);
        ter::TerDocument doc;
        ASSERT_TRUE(doc.load(shippedDocs() + f.name)) << doc.lastError();
        // All positions below refer to this one string, so the spans of markers and of fields can
        // be compared directly.
        const std::u32string text = wide(doc.plainText());
        // A set drops repeats, so a smaller size than the list's reveals a name entered twice; a
        // marker that really occurs several times belongs in repeated instead.
        const std::set<std::string> own(f.markers.begin(), f.markers.end());
        EXPECT_EQ(own.size(), f.markers.size()) << "a marker listed twice";

        // The whole-word markers of this file, to tell an occurrence inside a marker from one in
        // the static text.
        std::map<std::string, std::vector<Span>> markerSpans;
        // Fills an entry for every marker, even one that is not found, whose list is then empty
        // and fails the count at the end.
        for (const std::string& m : f.markers)
            markerSpans[m] = occurrences(text, wide(m), true);

        for (const std::string& field : fields) {
            // Text that goes in after all fills cannot capture one, so the search is skipped for
            // such a file. The loading and the marker count still apply to it.
            if (f.insertedLast)
                break;
            // Searches for parts of words on purpose: a fill looks for the literal text and would
            // also hit the "ag" in "taglio".
            for (const Span& s : occurrences(text, wide(field), false)) {
                // A name that belongs to this file is fine where it stands as a whole word. The
                // same name inside a longer word, like "k" in "fyk", is no marker and goes on to
                // the allow-list.
                if (own.count(field)) {
                    bool isMarker = false;
                    for (const Span& m : markerSpans[field])
                        isMarker = isMarker || (m.begin == s.begin && m.end == s.end);
                    // Surplus whole-word copies of the file's own marker pass here as well; the
                    // count after this loop catches them.
                    if (isMarker)
                        continue;
                }
                // Finds the marker that encloses the hit and stays empty for static text. In
                // VerificheULS.rtf, "Tr" starts at character 13 of VerificheSTR_TravePar, so that
                // marker is the enclosing one; the capital "TR" before it does not match.
                std::string inside;
                for (const auto& [marker, spans] : markerSpans)
                    for (const Span& m : spans)
                        if (marker != field && m.begin <= s.begin && s.end <= m.end)
                            inside = marker;
                bool allowed = false;
                // The file name is turned into a string first, because comparing two char pointers
                // would compare addresses and not text.
                for (const Allowed& a : AllowList)
                    allowed =
                        allowed || (f.name == std::string(a.file) && field == a.field && inside == a.inside);
                // Shows up to 70 characters of context, starting 30 before the hit. The position
                // is unsigned, so a hit at 12 has to start the excerpt at 0 instead of
                // subtracting.
                EXPECT_TRUE(allowed) << "\"" << field << "\" at " << s.begin
                                     << (inside.empty() ? " in the text" : " in ") << inside << ": "
                                     << ter::toUtf8(text.substr(s.begin > 30 ? s.begin - 30 : 0, 70));
            }
        }
        // Counts the whole-word occurrences: 0 means that a writer would find nothing to fill, and
        // more than expected means that a copy would be left standing in the report.
        for (const std::string& m : f.markers) {
            const auto repeated = f.repeated.find(m);
            EXPECT_EQ(markerSpans[m].size(), repeated == f.repeated.end() ? 1u : repeated->second)
                << "marker " << m;
        }
    }
}

// Backs the two allow-list rows that let "k" stand inside euk. A fill takes the first occurrence,
// so with euk in front, the value of k would replace the last letter of euk. The other two words
// with a k, fckcube and fyk, are covered by their own rows, as they are filled before it.
TEST(TemplateLint, TheHardeningRatioStandsBeforeTheUltimateStrain) {
    for (const char* name : {"Criterio_di_Verifica_Circ.rtf", "Criterio_di_Verifica_Rett.rtf"}) {
        ter::TerDocument doc;
        ASSERT_TRUE(doc.load(shippedDocs() + name));
        const std::u32string text = wide(doc.plainText());
        const auto k = occurrences(text, U"k", true);
        const auto euk = occurrences(text, U"euk", true);
        // Both counts are asserted before the first elements are read, since an empty list would
        // have none.
        ASSERT_EQ(k.size(), 1u) << name;
        ASSERT_EQ(euk.size(), 1u) << name;
        EXPECT_LT(k[0].begin, euk[0].begin) << name;
    }
}

// Checks the place and shape of each table marker's row, which the plain text of the marker test
// does not show. Each marker gets a freshly loaded document and a trace with the file and marker
// name, so a failure can be placed.
TEST(TemplateLint, TableMarkersStandInTheFirstCellOfARowWithTheTablesColumnCount) {
    for (const TemplateFile& f : shippedFiles())
        for (const TableMarker& t : f.tables) {
            SCOPED_TRACE(std::string(f.name) + " " + t.name);
            ter::TerDocument doc;
            ASSERT_TRUE(doc.load(shippedDocs() + f.name));
            int found = 0;
            for (const ter::Block& b : doc.blocks()) {
                // Other blocks are passed over, so a marker that has slipped into an ordinary
                // paragraph is not counted and fails the final check.
                if (!b.isTable)
                    continue;
                for (const ter::Row& row : b.table.rows)
                    for (std::size_t c = 0; c < row.cells.size(); ++c) {
                        // Joins the cell's paragraphs without a separator. A marker must therefore
                        // not be followed directly by text in the next paragraph: "tabstrati" and
                        // "Nome" would join to "tabstratiNome", where the marker is no longer
                        // whole.
                        std::u32string cell;
                        for (const ter::Paragraph& p : row.cells[c].paragraphs)
                            cell += p.text();
                        // Whole words matter here because marker names can be prefixes of others,
                        // as tabcarichi is of tabcarichiuniformi.
                        if (occurrences(cell, wide(t.name), true).empty())
                            continue;
                        // Counts cells, not occurrences: a marker twice in one cell counts once
                        // here and is caught by the marker test.
                        ++found;
                        // The index is zero-based, so 0 is the first cell; a marker further right
                        // is still counted but fails here.
                        EXPECT_EQ(c, 0u);
                        EXPECT_EQ(row.cells.size(), t.columns);
                        // The row keeps its cell definitions apart from its cells, so both must
                        // have the expected number; for tabstrati that is 15 of each.
                        EXPECT_EQ(row.defs.size(), t.columns);
                    }
            }
            // Neither a missing marker nor a second cell with the same one is accepted; with none
            // found, the checks inside the loops would not have run at all.
            EXPECT_EQ(found, 1);
        }
}
