// The lint of the shipped report templates (bin/docs/it/ of the build). Every field is found by
// its literal text, case-sensitively, from the document's start, and every fill takes the first
// occurrence still in the document; text that came from a template stays searchable. So:
//  - every file holds the markers its writers fill, each a whole word, as often as listed (the
//    table lists each file's markers in the order its writer fills them);
//  - a table marker stands in the first cell of a row with exactly the table's column count;
//  - replayed in the assembly's order, no text that stands before a marker when its field is
//    filled holds the field's name (a label "Stato" in front of the spectra holds "St", a
//    subscripted "a" "g" holds "ag", an unfilled "nomescenario" holds "nomescen"), and no field
//    name is left as a whole word in the finished text.

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tolvar_template_lint_test {

using namespace tolvar_test;

namespace {

struct TableMarker {
    const char* name;
    std::size_t columns;
};

struct TemplateFile {
    const char* name;
    std::vector<std::string> markers; // each once, unless `repeated` gives its count
    std::vector<TableMarker> tables;
    std::map<std::string, std::size_t> repeated = {};
    // Goes in after every field of the report is filled: its text can capture no field.
    bool insertedLast = false;
};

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

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<TemplateFile>& shippedFiles() {
    static const std::vector<TemplateFile> files = {
        // The master: the title fields, then the twelve section markers in reading order.
        {"Relazione_Paratie.rtf",
         {"Comune", "Oggetto", "Data", "Progettista", "Version", "Premessa", "Normative", "Info_Generali",
          "Dati_Paratia", "Stratigrafia", "Condizioni_di_Carico", "Spettri_di_Risposta",
          "Scenario_di_Calcolo", "Settaggi_di_Calcolo", "Teoria_Generale", "VerificheULS", "VerificheSLS"},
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
         {"indicecombinazione",
          "descrizione",
          "verificheattive",
          "tipocombinazione",
          "spettro",
          "fattoresisma",
          "tanfiA",
          "tanfiR",
          "cA",
          "cR",
          "cuA",
          "cuR",
          "gammaA",
          "gammaR",
          "kpermA",
          "kpermR",
          "attomotorigido",
          "caricolimiteverticale",
          "stabilitaglobale",
          "resistenzastrancoraggi",
          "resistenzastrparatia",
          "sifonamento",
          "sollevamento",
          "controllospostamenti",
          "tabcondizionidicarico"},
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
        {"VerificheSpostamenti.rtf", {"jtsDispLim", "headDispLim", "tabresults"}, {{"tabresults", 5}}},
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

bool wordChar(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           c > 0x7F; // accented letters
}

struct Span {
    std::size_t begin, end;
};

// Occurrences of `word` in `text`; with `whole`, only those with no word character beside them.
std::vector<Span> occurrences(const std::u32string& text, const std::u32string& word, bool whole) {
    std::vector<Span> out;
    for (std::size_t at = text.find(word); at != std::u32string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool isWhole =
            (at == 0 || !wordChar(text[at - 1])) && (end >= text.size() || !wordChar(text[end]));
        if (!whole || isWhole)
            out.push_back({at, end});
    }
    return out;
}

std::u32string wide(const std::string& s) {
    return ter::fromUtf8(s);
}

} // namespace

TEST(TemplateLint, EveryShippedFileIsKnownAndLoads) {
    std::set<std::string> known;
    for (const TemplateFile& f : shippedFiles())
        known.insert(f.name);
    const QStringList present = QDir(QString::fromStdString(shippedDocs())).entryList({"*.rtf"}, QDir::Files);
    EXPECT_FALSE(present.isEmpty()) << "no templates in " << shippedDocs();
    for (const QString& name : present)
        EXPECT_TRUE(known.count(name.toStdString())) << name.toStdString() << " is shipped but not linted";
    for (const TemplateFile& f : shippedFiles()) {
        ter::TerDocument doc;
        EXPECT_TRUE(doc.load(shippedDocs() + f.name)) << f.name << ": " << doc.lastError();
    }
}

TEST(TemplateLint, EveryMarkerAsAWholeWordAsOftenAsListed) {
    for (const TemplateFile& f : shippedFiles()) {
        SCOPED_TRACE(f.name);
        ter::TerDocument doc;
        ASSERT_TRUE(doc.load(shippedDocs() + f.name)) << doc.lastError();
        const std::u32string text = wide(doc.plainText());
        const std::set<std::string> own(f.markers.begin(), f.markers.end());
        EXPECT_EQ(own.size(), f.markers.size()) << "a marker listed twice";
        for (const std::string& m : f.markers) {
            const auto repeated = f.repeated.find(m);
            EXPECT_EQ(occurrences(text, wide(m), true).size(),
                      repeated == f.repeated.end() ? 1u : repeated->second)
                << "marker " << m;
        }
    }
}

TEST(TemplateLint, TheHardeningRatioStandsBeforeTheUltimateStrain) {
    for (const char* name : {"Criterio_di_Verifica_Circ.rtf", "Criterio_di_Verifica_Rett.rtf"}) {
        ter::TerDocument doc;
        ASSERT_TRUE(doc.load(shippedDocs() + name));
        const std::u32string text = wide(doc.plainText());
        const auto k = occurrences(text, U"k", true);
        const auto euk = occurrences(text, U"euk", true);
        ASSERT_EQ(k.size(), 1u) << name;
        ASSERT_EQ(euk.size(), 1u) << name;
        EXPECT_LT(k[0].begin, euk[0].begin) << name;
    }
}

TEST(TemplateLint, TableMarkersStandInTheFirstCellOfARowWithTheTablesColumnCount) {
    for (const TemplateFile& f : shippedFiles())
        for (const TableMarker& t : f.tables) {
            SCOPED_TRACE(std::string(f.name) + " " + t.name);
            ter::TerDocument doc;
            ASSERT_TRUE(doc.load(shippedDocs() + f.name));
            int found = 0;
            for (const ter::Block& b : doc.blocks()) {
                if (!b.isTable)
                    continue;
                for (const ter::Row& row : b.table.rows)
                    for (std::size_t c = 0; c < row.cells.size(); ++c) {
                        std::u32string cell;
                        for (const ter::Paragraph& p : row.cells[c].paragraphs)
                            cell += p.text();
                        if (occurrences(cell, wide(t.name), true).empty())
                            continue;
                        ++found;
                        EXPECT_EQ(c, 0u);
                        EXPECT_EQ(row.cells.size(), t.columns);
                        EXPECT_EQ(row.defs.size(), t.columns);
                    }
            }
            EXPECT_EQ(found, 1);
        }
}

namespace {

// The report's assembly replayed on the shipped templates' text, in the order the builder and
// its writers fill them. The document is a list of pieces: template text, which every search
// sees, and filled values, which no search sees. Each step looks for the first occurrence of its
// field's text in the document, as the template manager does, and notes a fault when that
// occurrence is not a whole word of the piece that is meant to hold the marker: text of a file
// earlier in the document, or of its own file in front of the marker, that holds the field's
// name (and the markers still unfilled there) would take the fill.
const TemplateFile& shipped(const std::string& name);

class AssemblyReplay {
public:
    explicit AssemblyReplay(std::set<std::string> fields) : m_fields(std::move(fields)) {}

    std::vector<std::string> faults;
    std::string docs = shippedDocs(); // the templates' folder, ending in "/"
    std::set<std::string> inserted;   // the files the replay put in

    // The master as loaded: the whole document, instance 0.
    void load(const std::string& file) { m_pieces = {{text(file), true, file, newInstance()}}; }

    // changeField, fillTable: the marker of `instance` gives way to a value.
    void fill(const std::string& field, int instance) { replace(field, instance, nullptr); }
    // removeField.
    void remove(const std::string& field, int instance) { replace(field, instance, ""); }
    // removeField then insertFile at its place (a section plan's entry): the new instance.
    int put(const std::string& field, int instance, const std::string& file) {
        replace(field, instance, file.c_str());
        return m_lastInstance;
    }
    // locateField then insertFile: the file goes in front of the marker, which stays.
    int before(const std::string& field, int instance, const std::string& file) {
        const Found f = find(field, instance, "locate");
        if (f.piece < 0)
            return -1;
        Piece& p = m_pieces[std::size_t(f.piece)];
        Piece head{p.text.substr(0, f.at), true, p.file, p.instance};
        Piece tail{p.text.substr(f.at), true, p.file, p.instance};
        Piece inserted{text(file), true, file, newInstance()};
        m_pieces.erase(m_pieces.begin() + f.piece);
        m_pieces.insert(m_pieces.begin() + f.piece, {head, inserted, tail});
        return m_lastInstance;
    }

    // At the end: no field name is left as a whole word in the template text, where it would
    // read as a marker left unfilled. The prose that goes in after every fill is free to use
    // the ordinary words that are also field names ("comune", "sifonamento").
    void checkNothingSurvives() {
        for (const Piece& p : m_pieces) {
            if (!p.live || shipped(p.file).insertedLast)
                continue;
            for (const std::string& field : m_fields)
                for (const Span& s : occurrences(p.text, wide(field), true))
                    faults.push_back("\"" + field + "\" survives in " + p.file + ": " +
                                     around(p.text, s.begin));
        }
    }

private:
    struct Piece {
        std::u32string text;
        bool live; // template text, searchable
        std::string file;
        int instance;
    };
    struct Found {
        int piece = -1;
        std::size_t at = 0;
    };

    std::u32string text(const std::string& file) {
        inserted.insert(file);
        ter::TerDocument doc;
        if (!doc.load(docs + file))
            faults.push_back(file + " does not load");
        return wide(doc.plainText());
    }
    int newInstance() { return ++m_lastInstance; }
    static std::string around(const std::u32string& text, std::size_t at) {
        return ter::toUtf8(text.substr(at > 30 ? at - 30 : 0, 70));
    }

    Found find(const std::string& field, int instance, const char* what) {
        const std::u32string word = wide(field);
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            const Piece& p = m_pieces[i];
            if (!p.live)
                continue;
            const std::size_t at = p.text.find(word);
            if (at == std::u32string::npos)
                continue;
            const std::size_t end = at + word.size();
            const bool whole =
                (at == 0 || !wordChar(p.text[at - 1])) && (end >= p.text.size() || !wordChar(p.text[end]));
            if (!whole || p.instance != instance) {
                std::string owner;
                for (const Piece& q : m_pieces)
                    if (q.instance == instance)
                        owner = q.file;
                faults.push_back(std::string(what) + " \"" + field + "\" of " + owner + " takes " +
                                 (whole ? "a word" : "part of a word") + " of " + p.file + ": " +
                                 around(p.text, at));
                return {};
            }
            return {int(i), at};
        }
        faults.push_back(std::string(what) + " \"" + field + "\": no marker left");
        return {};
    }

    // The marker replaced by a value (file null), by nothing ("") or by a file's text.
    void replace(const std::string& field, int instance, const char* file) {
        const Found f = find(field, instance, file && *file ? "put" : file ? "remove" : "fill");
        if (f.piece < 0) {
            if (file && *file)
                newInstance(); // the caller's instance stays unused
            return;
        }
        Piece& p = m_pieces[std::size_t(f.piece)];
        std::vector<Piece> parts;
        parts.push_back({p.text.substr(0, f.at), true, p.file, p.instance});
        if (!file)
            parts.push_back({U"#", false, p.file, p.instance});
        else if (*file)
            parts.push_back({text(file), true, file, newInstance()});
        parts.push_back({p.text.substr(f.at + wide(field).size()), true, p.file, p.instance});
        m_pieces.erase(m_pieces.begin() + f.piece);
        m_pieces.insert(m_pieces.begin() + f.piece, parts.begin(), parts.end());
    }

    std::set<std::string> m_fields;
    std::vector<Piece> m_pieces;
    int m_lastInstance = -1;
};

const TemplateFile& shipped(const std::string& name) {
    for (const TemplateFile& f : shippedFiles())
        if (name == f.name)
            return f;
    static const TemplateFile none{"", {}, {}};
    ADD_FAILURE() << name << " is not in the lint's table";
    return none;
}

// Fills the listed markers of the file's instance in the table's order (the order its writer
// fills them), each as often as the table says, leaving out `skip`.
void fillAll(AssemblyReplay& r, const std::string& file, int instance,
             const std::set<std::string>& skip = {}) {
    const TemplateFile& f = shipped(file);
    for (const std::string& m : f.markers) {
        if (skip.count(m))
            continue;
        const auto repeated = f.repeated.find(m);
        for (std::size_t n = 0; n < (repeated == f.repeated.end() ? 1u : repeated->second); ++n)
            r.fill(m, instance);
    }
}

// The whole report of a model with every section: a wall with the given criterion file, two
// load conditions with loads of every kind, two spectra, two combinations, every check with its
// theory and two global-stability blocks, and the general theory.
void replayWholeReport(AssemblyReplay& r, const std::string& criterionFile) {
    const std::string masterFile = "Relazione_Paratie.rtf";
    r.load(masterFile);
    const int master = 0;
    for (const char* f : {"Comune", "Oggetto", "Data", "Progettista", "Version"})
        r.fill(f, master);
    // The master's sections in ascending field order; the opening ones wait.
    std::map<std::string, int> section;
    for (const char* f : {"Condizioni_di_Carico", "Dati_Paratia", "Info_Generali", "Scenario_di_Calcolo",
                          "Settaggi_di_Calcolo", "Spettri_di_Risposta", "Stratigrafia", "Teoria_Generale",
                          "VerificheSLS", "VerificheULS"})
        section[f] = r.put(f, master, std::string(f) + ".rtf");

    fillAll(r, "Info_Generali.rtf", section["Info_Generali"]);

    const int wall = section["Dati_Paratia"];
    fillAll(r, "Dati_Paratia.rtf", wall, {"Criterio_di_Verifica", "Dati_Sezione", "Materiale"});
    const int criterion = r.put("Criterio_di_Verifica", wall, criterionFile);
    const int sectionData = r.put("Dati_Sezione", wall, "Dati_Sezione.rtf");
    const int material = r.put("Materiale", wall, "Materiale.rtf");
    fillAll(r, "Dati_Sezione.rtf", sectionData);
    fillAll(r, "Materiale.rtf", material);
    fillAll(r, criterionFile, criterion);

    fillAll(r, "Stratigrafia.rtf", section["Stratigrafia"]);

    const int conditions = section["Condizioni_di_Carico"];
    for (int c = 0; c < 2; ++c) {
        const int block = r.before("Condizione_di_Carico", conditions, "Condizione_di_Carico.rtf");
        fillAll(r, "Condizione_di_Carico.rtf", block, {"Tabella_carico"});
        // The load tables in the order of their kinds' keys.
        for (const char* file :
             {"Carichi_lineari_paratia.rtf", "Carichi_lineari_terreno.rtf", "Carichi_nastriformi_terreno.rtf",
              "Carichi_puntiformi_paratia.rtf", "Carichi_puntiformi_terreno.rtf",
              "Carichi_uniformi_terreno.rtf", "Coppie_paratia.rtf", "Coppie_distribuite_paratia.rtf"})
            fillAll(r, file, r.before("Tabella_carico", block, file));
        r.remove("Tabella_carico", block);
    }
    r.remove("Condizione_di_Carico", conditions);

    const int spectra = section["Spettri_di_Risposta"];
    for (int s = 0; s < 2; ++s)
        fillAll(r, "SpettroNTC2018.rtf", r.before("Spettro", spectra, "SpettroNTC2018.rtf"));
    r.remove("Spettro", spectra);

    const int scenario = section["Scenario_di_Calcolo"];
    r.fill("nomescen", scenario);
    for (int c = 0; c < 2; ++c)
        fillAll(r, "Combinazioni_di Carico.rtf",
                r.before("combinazioni", scenario, "Combinazioni_di Carico.rtf"));
    r.remove("combinazioni", scenario);

    fillAll(r, "Settaggi_di_Calcolo.rtf", section["Settaggi_di_Calcolo"]);

    // The ultimate checks: their files in ascending field order, then the writers in the
    // section's order.
    const int uls = section["VerificheULS"];
    std::map<std::string, int> check;
    const std::pair<const char*, const char*> checks[] = {
        {"VerAttoMotoRigido", "VerificheAttoMotoRigido.rtf"},
        {"VerGeoCaricoLimitePali", "VerGeoCaricoLimitePali.rtf"},
        {"VerSifonamento", "verificasifonamento.rtf"},
        {"VerSollevamento", "verificasollevamento.rtf"},
        {"VerificheGeoAncoraggi", "VerificheGeoAncoraggi.rtf"},
        {"VerificheSTR_Paratia", "VerificheSTR_Paratia.rtf"},
        {"VerificheSTR_TravePar", "VerificheSTR_TravePar.rtf"},
        {"VerificheStabGlobale", "VerificheStabGlobale.rtf"},
        {"VerificheStrAncoraggi", "VerificheStrAncoraggi.rtf"},
    };
    for (const auto& [field, file] : checks)
        check[field] = r.put(field, uls, file);

    int c = check["VerAttoMotoRigido"];
    r.put("Teoria_MotoRigido", c, "Teoria_AttoMotoRigido.rtf");
    fillAll(r, "VerificheAttoMotoRigido.rtf", c, {"Teoria_MotoRigido"});

    fillAll(r, "VerificheSTR_Paratia.rtf", check["VerificheSTR_Paratia"]);

    c = check["VerificheSTR_TravePar"];
    r.put("Modello_trave", c, "Modello_trave.rtf");
    fillAll(r, "VerificheSTR_TravePar.rtf", c, {"Modello_trave"});

    c = check["VerificheStabGlobale"];
    r.put("Resistenza_stabilita_globale", c, "Resistenza_stabilita_globale_NTC.rtf");
    r.put("Teoria_StabGlobale", c, "Teoria_StabGlobale.rtf");
    r.fill("formulazione", c);
    r.fill("tabcentersgrid", c);
    // Each block goes in front of the first marker left, its own after the first block; each
    // block's own marker goes once the block is filled, the section's after the last block.
    int marker = c;
    for (int b = 0; b < 2; ++b) {
        const int block = r.before("DatiStabGlobale", marker, "DatiStabGlobale.rtf");
        fillAll(r, "DatiStabGlobale.rtf", block, {"DatiStabGlobale"});
        r.remove("DatiStabGlobale", block);
    }
    r.remove("DatiStabGlobale", marker);
    r.fill("tabresults", c);

    fillAll(r, "VerificheStrAncoraggi.rtf", check["VerificheStrAncoraggi"]);

    c = check["VerificheGeoAncoraggi"];
    r.put("Teoria_Ancoraggi", c, "Teoria_Ancoraggi.rtf");
    fillAll(r, "VerificheGeoAncoraggi.rtf", c, {"Teoria_Ancoraggi"});

    c = check["VerGeoCaricoLimitePali"];
    r.put("ResistenzaAssialePali", c, "ResistenzaAssialePaliNTC.rtf");
    r.put("TeoriaCaricoLimitePali", c, "TeoriaCaricoLimitePali.rtf");
    fillAll(r, "VerGeoCaricoLimitePali.rtf", c, {"ResistenzaAssialePali", "TeoriaCaricoLimitePali"});

    c = check["VerSollevamento"];
    r.put("teoria_sollevamento", c, "teoria_sollevamento.rtf");
    fillAll(r, "verificasollevamento.rtf", c, {"teoria_sollevamento"});

    c = check["VerSifonamento"];
    r.put("teoria_sifonamento", c, "teoria_sifonamento.rtf");
    fillAll(r, "verificasifonamento.rtf", c, {"teoria_sifonamento"});

    fillAll(r, "VerificheSpostamenti.rtf",
            r.put("VerificheSpostamenti", section["VerificheSLS"], "VerificheSpostamenti.rtf"));

    // The field-free prose last: the general theory's files in ascending field order, then the
    // opening sections.
    const int theory = section["Teoria_Generale"];
    for (const auto& [field, file] : std::map<std::string, std::string>{
             {"Coefficienti_Sismici", "Coefficienti_Sismici_NT.rtf"},
             {"Formulazioni_Spinta", "Formulazioni_Spinta.rtf"},
             {"Semplificazioni_di_Calcolo", "Semplificazioni_di_Calcolo.rtf"},
             {"Teoria_Effetto_Coesione", "Teoria_Effetto_Coesione.rtf"},
             {"Teoria_Spinta_Falda", "Teoria_Spinta_Falda.rtf"},
             {"Teoria_Spinta_Opere_Rigide", "Teoria_Spinta_Opere_Rigide_NT.rtf"},
             {"Teoria_Spinte_Carichi", "Teoria_Spinte_Carichi.rtf"}})
        r.put(field, theory, file);
    r.put("Normative", master, "Normative_NT.rtf");
    r.put("Premessa", master, "Premessa_NT.rtf");
    r.checkNothingSurvives();
}

std::set<std::string> allFields() {
    std::set<std::string> fields(OtherFields.begin(), OtherFields.end());
    for (const TemplateFile& f : shippedFiles())
        fields.insert(f.markers.begin(), f.markers.end());
    return fields;
}

} // namespace

// The shipped templates in the assembly's order: every fill, removal and insertion takes its own
// marker, and no field name is left as a whole word in the finished text.
TEST(TemplateLint, InTheAssemblysOrderEveryStepTakesItsOwnMarkerAndNoFieldNameSurvives) {
    std::set<std::string> inserted;
    for (const char* criterion : {"Criterio_di_Verifica_Circ.rtf", "Criterio_di_Verifica_Rett.rtf"}) {
        SCOPED_TRACE(criterion);
        AssemblyReplay replay(allFields());
        replayWholeReport(replay, criterion);
        EXPECT_TRUE(replay.faults.empty()) << ::testing::PrintToString(replay.faults);
        inserted.insert(replay.inserted.begin(), replay.inserted.end());
    }
    // Every file of the lint's table went through the replay.
    for (const TemplateFile& f : shippedFiles())
        EXPECT_TRUE(inserted.count(f.name)) << f.name << " is not in the replay";
}

// The replay finds what it is there for, on copies of the shipped files changed in a folder of
// their own: two sections in the wrong order, a label that holds a field filled after it, a
// section whose text would take a later field, and a field name left as a whole word.
TEST(TemplateLint, TheReplayFindsAFieldTakenByEarlierTextAndAFieldNameThatSurvives) {
    struct Case {
        std::string file;
        std::string from, to;
        std::string fault;
    };
    // `to` "<>" swaps the two texts of `from`, written "a|b".
    const Case cases[] = {
        // The settings before the scenario: the unfilled "nomescenario" holds "nomescen".
        {"Relazione_Paratie.rtf", "Scenario_di_Calcolo|Settaggi_di_Calcolo", "<>",
         "fill \"nomescen\" of Scenario_di_Calcolo.rtf takes part of a word of Settaggi_di_Calcolo.rtf"},
        // "Versione" in front of "Version": the master's own text.
        {"Relazione_Paratie.rtf", "Programma di calcolo", "Versione",
         "fill \"Version\" of Relazione_Paratie.rtf takes part of a word of Relazione_Paratie.rtf"},
        // "Stato" in the wall data, which stands before the spectra: it would take "St".
        {"Dati_Paratia.rtf", "Dati della paratia", "Stato della paratia",
         "fill \"St\" of SpettroNTC2018.rtf takes part of a word of Dati_Paratia.rtf"},
        // The word "spettro" in the settings, filled last of all: it survives.
        {"Settaggi_di_Calcolo.rtf", "Impostazioni del calcolo", "Impostazioni del calcolo e dello spettro",
         "\"spettro\" survives in Settaggi_di_Calcolo.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder of its own with the shipped files and the changed one.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString shippedFolder = QString::fromStdString(shippedDocs());
        for (const QString& name : QDir(shippedFolder).entryList({"*.rtf"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shippedFolder + name, folder.filePath(name)));
        QFile file(folder.filePath(QString::fromStdString(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray rtf = file.readAll();
        file.close();
        ASSERT_TRUE(rtf.contains(c.from.substr(0, c.from.find('|')).c_str())) << c.from;
        if (c.to == "<>") {
            const auto bar = c.from.find('|');
            const std::string a = c.from.substr(0, bar), b = c.from.substr(bar + 1);
            rtf.replace(a.c_str(), "\x01");
            rtf.replace(b.c_str(), a.c_str());
            rtf.replace("\x01", b.c_str());
        } else {
            rtf.replace(c.from.c_str(), c.to.c_str());
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf);
        file.close();

        AssemblyReplay replay(allFields());
        replay.docs = folder.path().toStdString() + "/";
        replayWholeReport(replay, "Criterio_di_Verifica_Circ.rtf");
        bool seen = false;
        for (const std::string& fault : replay.faults)
            seen = seen || fault.rfind(c.fault, 0) == 0;
        EXPECT_TRUE(seen) << ::testing::PrintToString(replay.faults);
    }
}

namespace {

// The runs of three or more ASCII letters of a text: the words two readers of one file can
// compare whatever each makes of accented letters and symbols.
std::set<QString> asciiWords(const QString& text) {
    std::set<QString> words;
    static const QRegularExpression run(QStringLiteral("[A-Za-z]{3,}"));
    for (auto it = run.globalMatch(text); it.hasNext();)
        words.insert(it.next().captured());
    return words;
}

} // namespace

// A table heading whose cell is too narrow for one of its words breaks inside that word. Every
// shipped file laid out by LibreOffice shows every word of its text whole; subscripts and
// superscripts stand apart in both readings, and markers, which the report replaces, are left
// out.
TEST(TemplateLint, LibreOfficeLaysOutEveryWordOfEveryShippedFileWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    static const QRegularExpression script(QStringLiteral("\\{\\\\(sub|super) [^{}]*\\}"));
    QStringList copies;
    for (const TemplateFile& f : shippedFiles()) {
        QFile in(QString::fromStdString(shippedDocs() + f.name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << f.name;
        const QString original = QString::fromLatin1(in.readAll());
        QString rtf;
        int done = 0;
        for (auto it = script.globalMatch(original); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            rtf += original.mid(done, m.capturedStart() - done) + ' ' + m.captured() + ' ';
            done = m.capturedEnd();
        }
        rtf += original.mid(done);
        const QString copy = folder.filePath(QString::fromUtf8(f.name));
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(rtf.toLatin1());
        copies << copy;
    }
    const QStringList pdfs = rtftools::convert(copies, "pdf", folder.path());
    ASSERT_EQ(pdfs.size(), copies.size());
    for (std::size_t i = 0; i < shippedFiles().size(); ++i) {
        const TemplateFile& f = shippedFiles()[i];
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(QFile::exists(pdfs[int(i)]));
        std::set<QString> markers;
        for (const std::string& m : f.markers)
            markers.insert(QString::fromStdString(m));
        for (const TableMarker& t : f.tables)
            markers.insert(QString::fromUtf8(t.name));
        const std::set<QString> laidOut =
            asciiWords(QString::fromUtf8(rtftools::run("pdftotext", {pdfs[int(i)], "-"})));
        for (const QString& word : asciiWords(rtftools::unrtfText(copies[int(i)]))) {
            if (markers.count(word))
                continue;
            EXPECT_TRUE(laidOut.count(word)) << word.toStdString() << " is broken or missing";
        }
    }
}

} // namespace tolvar_template_lint_test
