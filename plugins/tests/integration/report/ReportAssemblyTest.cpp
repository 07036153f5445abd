// The whole calculation report: the master of the docs folder beside the executable copied,
// loaded into an RTF control, its sections put in and filled by the writers, saved; and the
// choice of the docs folder by language. The executable stands in a folder of its own, whose
// docs/it/ is a copy of the shipped templates.

#include "plugins/Tolvar/report/pReportAssembly.h"
#include "plugins/tests/integration/report/TolvarReportCalculation.h"
#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "framework/mainui/Sarnet.h"
#include "framework/reports/ter/TerControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

using namespace tolvar_test;

namespace {

QString docsRoot() {
    return applicationDocs();
}

// LANG for the time of a test.
class Language {
public:
    explicit Language(const char* value) : m_had(qEnvironmentVariableIsSet("LANG")), m_old(qgetenv("LANG")) {
        if (value)
            qputenv("LANG", value);
        else
            qunsetenv("LANG");
    }
    ~Language() {
        if (m_had)
            qputenv("LANG", m_old);
        else
            qunsetenv("LANG");
    }

private:
    bool m_had;
    QByteArray m_old;
};

class Assembly : public CalculatedReportDocument {
protected:
    Assembly() {
        copyShippedTemplates();
        Sarnet::setAppName("Vesk");
        Sarnet::setAppVersion("1.0.4");
        control.resize(800, 600);
    }
    ~Assembly() override { QDir(docsRoot() + "en").removeRecursively(); }

    std::string output(const QString& name = "relazione.rtf") const {
        return QFile::encodeName(dir.filePath(name)).toStdString();
    }

    bool build(const std::string& path) {
        return tolvar::buildReport(context, &control, calculation, path.c_str());
    }

    QString reportText(const std::string& path) {
        return rtftools::unrtfText(QFile::decodeName(path.c_str()));
    }

    ter::TerControl control;
    pReportContext context;
    QTemporaryDir dir;
};

} // namespace

TEST_F(Assembly, TheWholeReportHoldsTheTitleBlockEverySectionAndTheProseLast) {
    run();
    ASSERT_TRUE(calculation->get_isValid());
    const std::string path = output();
    ASSERT_TRUE(build(path));
    ASSERT_TRUE(QFile::exists(dir.filePath("relazione.rtf")));
    // The control keeps the document; the manager lets go of it.
    EXPECT_EQ(context.manager->getControlHandle(), nullptr);
    EXPECT_TRUE(control.document().plainText().find("Vesk - v. 1.0.4") != std::string::npos);

    const QString text = reportText(path);
    EXPECT_TRUE(inOrder(text, {"RELAZIONE DI CALCOLO", "Lavori", "Paratia di pali per autorimessa interrata",
                               "Moncalieri", "17/12/2026", "Ing. Maria Bianchi", "Vesk - v. 1.0.4",
                               "Premessa", "1 Kg = 1 daN", "NTC 2018", "Informazioni generali", "P1",
                               "Successione degli strati a monte", "Richiami teorici", "Schema di calcolo",
                               "Semplificazioni di calcolo", "Formulazioni della spinta delle terre"}));
    for (const char* marker :
         {"Oggetto", "Comune", "Data", "Progettista", "Version", "Premessa_NT", "Normative", "Info_Generali",
          "Dati_Paratia", "Condizioni_di_Carico", "Spettri_di_Risposta", "Scenario_di_Calcolo",
          "Settaggi_di_Calcolo", "Teoria_Generale", "VerificheULS", "VerificheSLS", "Formulazioni_Spinta",
          "Semplificazioni_di_Calcolo"})
        EXPECT_FALSE(hasWholeWord(text, marker)) << marker;
}

// The writers run in the table's order, each once, while the field-free opening sections wait
// until all of them are done.
TEST_F(Assembly, WritersRunInTheirOrderAndTheFieldFreeSectionsGoInLast) {
    std::vector<std::string> calls;
    std::vector<bool> openingThere;
    std::vector<tolvar::ReportWriter> spies;
    for (const tolvar::ReportWriter& w : tolvar::reportWriters())
        spies.push_back({w.field, [&, field = std::string(w.field)](pReportContext&, pCalculationGroup&) {
                             calls.push_back(field);
                             openingThere.push_back(control.document().plainText().find(
                                                        "Normativa di riferimento") != std::string::npos);
                         }});
    context.docsFolder = QFile::encodeName(docsRoot() + "it/").toStdString();
    context.manager->setControlHandle(&control);
    ASSERT_TRUE(context.manager->loadMasterTemplate(
        QFile::encodeName(docsRoot() + "it/Relazione_Paratie.rtf").toStdString()));
    const std::string path = output();
    ASSERT_TRUE(tolvar::assembleReport(context, calculation, path.c_str(), spies));
    EXPECT_EQ(calls, (std::vector<std::string>{"Info_Generali", "Dati_Paratia", "Stratigrafia",
                                               "Condizioni_di_Carico", "Spettri_di_Risposta",
                                               "Scenario_di_Calcolo", "Settaggi_di_Calcolo", "VerificheULS",
                                               "VerificheSLS", "Teoria_Generale"}));
    EXPECT_EQ(openingThere, std::vector<bool>(calls.size(), false));
    const QString text = reportText(path);
    EXPECT_TRUE(
        inOrder(text, {"Vesk - v. 1.0.4", "Premessa", "Normativa di riferimento", "Informazioni generali"}));
    context.manager->setControlHandle(iRtfHandle(nullptr));
}

TEST_F(Assembly, WithoutTheGeneralTheoryItsMarkerAndTextAreGoneAndTheRestStays) {
    context.generalTheory = false;
    run();
    const std::string path = output();
    ASSERT_TRUE(build(path));
    const QString text = reportText(path);
    EXPECT_FALSE(hasWholeWord(text, "Teoria_Generale"));
    for (const char* theory : {"Richiami teorici", "Formulazioni della spinta", "Coefficienti sismici",
                               "Effetto della coesione", "Semplificazioni di calcolo"})
        EXPECT_FALSE(text.contains(theory)) << theory;
    EXPECT_TRUE(inOrder(text, {"Premessa", "Normativa di riferimento", "Informazioni generali", "P1",
                               "Successione degli strati a monte"}));
}

TEST_F(Assembly, AnExistingFileIsReplaced) {
    const QString path = dir.filePath("relazione.rtf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("una relazione precedente");
    }
    ASSERT_TRUE(build(output()));
    EXPECT_TRUE(reportText(output()).contains("Vesk - v. 1.0.4"));
    EXPECT_FALSE(reportText(output()).contains("precedente"));
}

// A folder without its master, or with one that cannot be read, leaves no file at all: not even
// an earlier report of the same name.
TEST_F(Assembly, AMissingOrUnreadableMasterFailsAndLeavesNoFile) {
    Language english("en_GB.UTF-8");
    ASSERT_TRUE(QDir().mkpath(docsRoot() + "en"));
    const QString path = dir.filePath("relazione.rtf");
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_FALSE(build(output()));
    EXPECT_FALSE(QFile::exists(path));

    QFile bad(docsRoot() + "en/Relazione_Paratie.rtf");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("questo non \xc3\xa8 un documento");
    bad.close();
    EXPECT_FALSE(build(output()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(context.manager->getControlHandle(), nullptr);
}

TEST_F(Assembly, ANullArgumentFails) {
    const std::string path = output();
    EXPECT_FALSE(tolvar::buildReport(context, nullptr, calculation, path.c_str()));
    EXPECT_FALSE(tolvar::buildReport(context, &control, nullptr, path.c_str()));
    EXPECT_FALSE(tolvar::buildReport(context, &control, calculation, nullptr));
    EXPECT_FALSE(tolvar::assembleReport(context, nullptr, path.c_str()));
    EXPECT_FALSE(QFile::exists(dir.filePath("relazione.rtf")));
}

TEST_F(Assembly, TheDocsFolderIsThatOfTheLanguageElseItalian) {
    struct Case {
        const char* lang;
        bool english;
        const char* folder;
    };
    const Case cases[] = {
        {"it_IT.UTF-8", false, "it"}, {"C.UTF-8", false, "it"}, {"en_GB.UTF-8", true, "en"},
        {"en_GB.UTF-8", false, "it"}, {nullptr, true, "it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        QDir(docsRoot() + "en").removeRecursively();
        if (c.english) {
            ASSERT_TRUE(QDir().mkpath(docsRoot() + "en"));
        }
        Language language(c.lang);
        EXPECT_EQ(tolvar::reportDocsFolder(), docsRoot() + c.folder + "/");
    }
}

TEST_F(Assembly, NonAsciiFolderAndFileNamesWork) {
    run();
    ASSERT_TRUE(QDir(dir.path()).mkpath("Relazioni \xc3\xa8"));
    const QString name = QString::fromUtf8("Relazioni \xc3\xa8/Muro \xc3\xa0_01.01.2027.10.00.rtf");
    ASSERT_TRUE(build(output(name)));
    EXPECT_TRUE(QFile::exists(dir.filePath(name)));
    EXPECT_TRUE(reportText(output(name)).contains("Vesk - v. 1.0.4"));
}

namespace {

// The twelve sections' and the nine check sections' headings, in reading order.
const QStringList Headings = {"Premessa",
                              "Normativa di riferimento",
                              "Informazioni generali",
                              "Dati della paratia",
                              "Profilo del terreno",
                              "Condizioni di carico",
                              "Azioni sismiche",
                              "Scenario di calcolo",
                              "Impostazioni del calcolo",
                              "Richiami teorici",
                              "Verifiche degli stati limite ultimi",
                              "Verifica ad atto di moto rigido",
                              "Verifica strutturale della paratia",
                              "Verifica strutturale della trave di coronamento",
                              "Griglia dei centri",
                              "Verifica strutturale dei tiranti",
                              "Verifica geotecnica dei tiranti",
                              "Verifica a carico limite verticale dei pali",
                              "Sollevamento del fondo scavo",
                              "Sifonamento del fondo scavo",
                              "Verifiche degli stati limite di esercizio",
                              "Verifica degli spostamenti"};

// Field names that ordinary words hold, and every marker of the master and of the check part.
const char* const RiskyFields[] = {"k",
                                   "fyk",
                                   "St",
                                   "Tr",
                                   "ag",
                                   "Ss",
                                   "Cu",
                                   "Vr",
                                   "kh",
                                   "kv",
                                   "F0",
                                   "Vn",
                                   "Pvr",
                                   "comune",
                                   "descrizione",
                                   "spettro",
                                   "formulazione",
                                   "Comune",
                                   "Oggetto",
                                   "Data",
                                   "Progettista",
                                   "Version",
                                   "Premessa_NT",
                                   "Normative",
                                   "Info_Generali",
                                   "Dati_Paratia",
                                   "Stratigrafia",
                                   "Condizioni_di_Carico",
                                   "Spettri_di_Risposta",
                                   "Scenario_di_Calcolo",
                                   "Settaggi_di_Calcolo",
                                   "Teoria_Generale",
                                   "VerificheULS",
                                   "VerificheSLS",
                                   "VerAttoMotoRigido",
                                   "VerificheSTR_Paratia",
                                   "VerificheSTR_TravePar",
                                   "VerificheStabGlobale",
                                   "VerificheStrAncoraggi",
                                   "VerificheGeoAncoraggi",
                                   "VerGeoCaricoLimitePali",
                                   "VerSollevamento",
                                   "VerSifonamento",
                                   "VerificheSpostamenti",
                                   "Modello_trave",
                                   "DatiStabGlobale",
                                   "tabresults",
                                   "tabancoraggi",
                                   "tababstr",
                                   "tabshstr",
                                   "tabcentersgrid",
                                   "tabstrisce",
                                   "tabconci",
                                   "tabcarichi",
                                   "Spettro",
                                   "combinazioni",
                                   "Condizione_di_Carico",
                                   "Tabella_carico",
                                   "nomescen",
                                   "nomecalcolo",
                                   "datifalda",
                                   "jtsDispLim",
                                   "headDispLim",
                                   "Teoria_MotoRigido",
                                   "Teoria_StabGlobale",
                                   "Teoria_Ancoraggi",
                                   "TeoriaCaricoLimitePali",
                                   "teoria_sollevamento",
                                   "teoria_sifonamento"};

class RichReport : public Assembly {
protected:
    // The actions of the report document (loads of every kind, four combinations, two of them
    // seismic) on the calculated model, with every check of each combination on.
    RichReport() {
        pCombinationSet set = actions->get_combinations();
        for (pCombination& c : set.getCombinations())
            for (int check = CHECK_RIGID_BODY_MOTION; check <= CHECK_DISPLACEMENTS; ++check)
                c.setCheckOn(pCheckTypes(check), true);
        actions->set_combinations(set);
        calculation->set_scenario(pScenarioObserver(actions));
        calculations->removeObjectSelection(actionsCalculation);
    }

    // The report as LibreOffice reads it: the text of its PDF.
    QString pdfText(const std::string& rtf, const QString& name) {
        const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(shots);
        const QString copy = shots + "/" + name + ".rtf";
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QFile::decodeName(rtf.c_str()), copy));
        const QStringList pdfs = rtftools::convert({copy}, "pdf", shots);
        EXPECT_EQ(pdfs.size(), 1);
        if (pdfs.isEmpty())
            return QString();
        return QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    }
};

} // namespace

TEST_F(RichReport, EverySectionWithItsVerdictsAndNoFieldNameLeft) {
    run();
    ASSERT_TRUE(calculation->get_isValid());
    const std::string path = output();
    ASSERT_TRUE(build(path));
    // Built while hidden, the long report is laid out once when it is shown.
    EXPECT_TRUE(control.isRenderPending());
    // The processor time of this thread, whatever else the machine runs at the same time.
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    QElapsedTimer shown;
    shown.start();
    const double cpuStart = threadMs();
    control.show();
    const double cpuMs = threadMs() - cpuStart;
    EXPECT_FALSE(control.isRenderPending());
    EXPECT_LT(cpuMs, 5000.0) << "ms of processor time to show the report";
    std::cout << "report shown in " << cpuMs << " ms of processor time (" << shown.elapsed() << " ms wall)"
              << std::endl;
    EXPECT_TRUE(control.viewDocument()->toPlainText().contains("Verifica degli spostamenti"));

    const QString text = pdfText(path, "report-whole");
    EXPECT_TRUE(text.contains("Vesk - v. 1.0.4"));
    EXPECT_TRUE(text.contains("Sodd."));
    EXPECT_TRUE(inOrder(text, Headings));
    for (const char* field : RiskyFields)
        EXPECT_FALSE(hasWholeWord(text, field)) << field;
}

TEST_F(RichReport, WithBothFlagsClearNoTheoryIsPrintedAndTheCheckTablesAre) {
    run();
    context.generalTheory = false;
    context.checkTheory = false;
    const std::string path = output();
    ASSERT_TRUE(build(path));
    const QString text = pdfText(path, "report-no-theory");
    for (const char* theory :
         {"Richiami teorici", "Formulazioni della spinta", "Semplificazioni di calcolo", "Metodo dei conci"})
        EXPECT_FALSE(text.contains(theory)) << theory;
    QStringList checks = Headings;
    checks.removeAll("Richiami teorici");
    EXPECT_TRUE(inOrder(text, checks));
    EXPECT_TRUE(text.contains("Sodd."));
}

// The rich model as a project file (screenshots/report-road.vsk), for a person to open in the
// program. The program does not calculate it: the layers' outlines are set in code here and the
// program rebuilds them from the drawn layers, which this model has not ("Nessuna intersezione
// degli strati con la verticale"); the report road in the program (ReportRoadTest.cpp) uses the
// calculations plug-in's road project instead.
TEST_F(RichReport, TheRoadProjectIsTheRichModelSaved) {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    const QString path = shots + "/report-road.vsk";
    QFile::remove(path);
    calculations->removeObjectSelection(calculation);
    ASSERT_TRUE(manager->saveAs(QFile::encodeName(path).toStdString()));
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

namespace {

// A template manager that, before each field is filled, removed or located, looks at the first
// occurrence of the field's text the search will take: it must be a whole word (a marker), not
// part of a longer word of a template's text that stands before the marker at that moment.
class WatchingManager : public iRtfTemplateManager {
public:
    std::vector<std::string> captured;
    int fills = 0;

protected:
    ~WatchingManager() override = default;

    bool changeFieldImplementation(const char* field, const char* value) override {
        watch(field);
        return iRtfTemplateManager::changeFieldImplementation(field, value);
    }
    bool removeFieldImplementation(const char* field) override {
        watch(field);
        return iRtfTemplateManager::removeFieldImplementation(field);
    }
    bool locateFieldImplementation(const char* field) override {
        watch(field);
        return iRtfTemplateManager::locateFieldImplementation(field);
    }
    bool fillTableImplementation(const char* field, const iTextDocumentTable& table,
                                 std::vector<iCellColorInfo>* colours) override {
        watch(field);
        return iRtfTemplateManager::fillTableImplementation(field, table, colours);
    }

private:
    static bool wordChar(char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
               c == U'_' || c > 0x7F;
    }

    void watch(const char* field) {
        ter::TerDocument* doc = getControlHandle();
        if (!doc || !field || !*field)
            return;
        const int line = doc->cursorLine(), column = doc->cursorColumn();
        if (doc->find(field)) {
            ++fills;
            const std::u32string text = ter::fromUtf8(doc->lineText(doc->cursorLine()));
            const std::size_t at = std::size_t(doc->cursorColumn());
            const std::size_t end = at + ter::fromUtf8(field).size();
            const bool whole =
                (at == 0 || !wordChar(text[at - 1])) && (end >= text.size() || !wordChar(text[end]));
            if (!whole)
                captured.push_back(std::string(field) + " in \"" + ter::toUtf8(text) + "\"");
        }
        doc->setCursor(line, column);
    }
};

} // namespace

// The order of the whole report: at every fill of the shipped templates, in the master's order
// and the writers' order, the field's first searchable occurrence is its marker.
TEST_F(RichReport, EveryFillTakesItsOwnMarkerInTheShippedOrder) {
    run();
    osg::ref_ptr<WatchingManager> watching = new WatchingManager;
    context.manager = watching;
    const std::string path = output();
    ASSERT_TRUE(build(path));
    EXPECT_GT(watching->fills, 200);
    EXPECT_TRUE(watching->captured.empty()) << ::testing::PrintToString(watching->captured);
}

// The same watch sees a label that holds its field's text: "Versione" in front of "Version".
TEST_F(RichReport, TheWatchSeesALabelThatHoldsItsFieldsText) {
    Language english("en_GB.UTF-8");
    const QString en = docsRoot() + "en/";
    ASSERT_TRUE(QDir().mkpath(en));
    for (const QString& name : QDir(docsRoot() + "it").entryList({"*.rtf"}, QDir::Files))
        QFile::copy(docsRoot() + "it/" + name, en + name);
    QFile master(en + "Relazione_Paratie.rtf");
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    QByteArray rtf = master.readAll();
    master.close();
    ASSERT_TRUE(rtf.contains("Programma di calcolo"));
    rtf.replace("Programma di calcolo", "Versione");
    ASSERT_TRUE(master.open(QIODevice::WriteOnly | QIODevice::Truncate));
    master.write(rtf);
    master.close();

    osg::ref_ptr<WatchingManager> watching = new WatchingManager;
    context.manager = watching;
    ASSERT_TRUE(build(output()));
    ASSERT_EQ(watching->captured.size(), 1u);
    EXPECT_EQ(watching->captured[0].rfind("Version in \"Versione\"", 0), 0u) << watching->captured[0];
}

namespace {

// The label in front of a field's marker in a shipped template: the cell before the marker's
// cell in a table row, else the paragraph's text before the marker, in which the template's
// other markers (`others`) stand for any word. A regular expression that matches the label in
// the report's text, ending where the field's value begins.
QString labelPattern(const std::string& file, const QString& field, const QStringList& others = {}) {
    ter::TerDocument doc;
    if (!doc.load(shippedDocs() + file))
        return QString();
    const QRegularExpression marker("(?<![\\w])" + QRegularExpression::escape(field) + "(?![\\w])",
                                    QRegularExpression::UseUnicodePropertiesOption);
    auto paragraphs = [](const std::vector<ter::Paragraph>& list) {
        QString text;
        for (const ter::Paragraph& p : list)
            text += QString::fromStdU32String(p.text()) + " ";
        return text.simplified();
    };
    QString label;
    for (const ter::Block& b : doc.blocks()) {
        if (b.isTable) {
            for (const ter::Row& row : b.table.rows)
                for (std::size_t c = 1; c < row.cells.size() && label.isEmpty(); ++c)
                    if (paragraphs(row.cells[c].paragraphs) == field)
                        label = QRegularExpression::escape(paragraphs(row.cells[c - 1].paragraphs));
        } else if (label.isEmpty()) {
            const QString text = QString::fromStdU32String(b.paragraph.text()).simplified();
            const QRegularExpressionMatch m = marker.match(text);
            if (!m.hasMatch())
                continue;
            label = QRegularExpression::escape(text.left(m.capturedStart()));
            for (const QString& other : others)
                label.replace(QRegularExpression::escape(other), "\\S+");
        }
        if (!label.isEmpty())
            break;
    }
    return label.isEmpty() ? QString() : label + "\\s*";
}

} // namespace

// Every short field lands where it belongs: in the report's text, the label that stands in
// front of its marker in the template is followed by the field's value, at every place the
// label is printed. The expected values come from the model's input:
//  - the circular criterion: fyk 4500 Kg/cm2, hardening ratio k 1.35;
//  - the NTC 2018 spectrum "SLV Moncalieri": nominal life VN 50 years and use class II give
//    CU 1.00 and VR = VN CU = 50.0 years; the limit state SLV has PVR 10 %, so
//    TR = -VR / ln(1 - PVR) = -50 / ln 0.9 = 474.561 years; ag 0.150 g, SS 1.200, ST 1.200
//    as given; kh = max(0.2, alpha beta) ag SS ST = 1.0 x 0.15 x 1.2 x 1.2 = 0.216; the program
//    holds no list of municipalities, so the site's "comune" is "--";
//  - the two load conditions and the four combinations by their names, the seismic ones on the
//    spectrum;
//  - the global-stability method "Bishop" in the settings and in the stability section.
TEST_F(RichReport, EveryShortFieldIsFollowedByItsValueAfterItsLabel) {
    circular->set_fyk(4500.0);
    circular->set_incrudimento(true);
    circular->set_kincrudimento(1.35);
    ntc->set_St(1.2);
    // At kh 0.216 the clay of the document (phi 24°, 19.5 kN/m³ saturated), below the water in
    // front of the wall, has the pseudo-static angle atan(0.216 · 19.5 / 9.5) = 23.9°, next to its
    // friction angle: its passive wedge carries next to nothing and the wall does not stand. A
    // clay of 30° keeps the calculation valid, which the report needs.
    clay->set_phi(30.0);
    run();
    ASSERT_TRUE(calculation->get_isValid());
    const std::string path = output();
    ASSERT_TRUE(build(path));
    const QString text = reportText(path);

    struct Case {
        const char* file;
        const char* field;
        QStringList values; // at every place the label is printed, in reading order
        QStringList others = {};
    };
    const Case cases[] = {
        {"Criterio_di_Verifica_Circ.rtf", "fyk", {"4500.00"}},
        {"Criterio_di_Verifica_Circ.rtf", "k", {"1.35"}},
        // The spectrum's block is printed once per seismic combination that uses it: twice.
        {"SpettroNTC2018.rtf", "comune", {"--", "--"}},
        {"SpettroNTC2018.rtf", "Cu", {"1.00", "1.00"}},
        {"SpettroNTC2018.rtf", "Vr", {"50.0", "50.0"}},
        {"SpettroNTC2018.rtf", "Tr", {"474.561", "474.561"}},
        {"SpettroNTC2018.rtf", "ag", {"0.150", "0.150"}},
        {"SpettroNTC2018.rtf", "Ss", {"1.200", "1.200"}},
        {"SpettroNTC2018.rtf", "St", {"1.200", "1.200"}},
        {"SpettroNTC2018.rtf", "kh", {"0.216", "0.216"}},
        {"Condizione_di_Carico.rtf",
         "descrizione",
         {"Permanenti portati", "Sovraccarichi variabili"},
         {"indicecondizione"}},
        {"Combinazioni_di Carico.rtf",
         "descrizione",
         {"SLU A1+M1", "SLV sisma +", "SLV sisma -", "SLE rara"},
         {"indicecombinazione"}},
        {"Combinazioni_di Carico.rtf", "spettro", {"", "SLV Moncalieri", "SLV Moncalieri", ""}},
        {"Settaggi_di_Calcolo.rtf", "formulazione", {"Bishop"}},
        {"VerificheStabGlobale.rtf", "formulazione", {"Bishop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        const QString label = labelPattern(c.file, c.field, c.others);
        ASSERT_FALSE(label.isEmpty()) << "no label in front of the marker";
        QStringList found;
        QRegularExpressionMatchIterator it = QRegularExpression(label).globalMatch(text);
        while (it.hasNext())
            found << text.mid(it.next().capturedEnd(), 40);
        ASSERT_EQ(found.size(), c.values.size()) << label.toStdString() << "\n"
                                                 << found.join("\n").toStdString();
        for (int i = 0; i < found.size(); ++i) {
            const QString& value = c.values[i];
            if (value.isEmpty()) // a combination without spectrum prints nothing after the label
                EXPECT_FALSE(found[i].startsWith("SLV")) << found[i].toStdString();
            else
                EXPECT_TRUE(found[i].startsWith(value + " ") || found[i] == value)
                    << label.toStdString() << " is followed by \"" << found[i].toStdString() << "\", not "
                    << value.toStdString();
        }
    }
}

// A failed check's verdict cell: "Non sodd." in black on the red cell, in the RTF as written
// and as LibreOffice reads it (text colour #000000 on the background #ff0000).
TEST_F(RichReport, AFailedVerdictIsBlackTextOnARedCell) {
    run();
    const std::string path = output();
    ASSERT_TRUE(build(path));
    const QString rtf = QString::fromLatin1(rtftools::readAll(QFile::decodeName(path.c_str())));

    // The colour table: entry 0 is the automatic colour.
    const QRegularExpressionMatch table = QRegularExpression("\\{\\\\colortbl([^}]*)\\}").match(rtf);
    ASSERT_TRUE(table.hasMatch());
    const QStringList colours = table.captured(1).split(';');
    const int black = colours.indexOf("\\red0\\green0\\blue0");
    const int red = colours.indexOf("\\red255\\green0\\blue0");
    ASSERT_GT(black, 0) << table.captured(1).toStdString();
    ASSERT_GT(red, 0) << table.captured(1).toStdString();

    // Every row that prints "Non sodd." in a cell: the cell's text black, a red cell in the row.
    int failed = 0;
    for (const QString& row : rtf.split("\\row")) {
        const QRegularExpressionMatch verdict = QRegularExpression("\\{([^{} ]*) Non sodd\\.\\}").match(row);
        if (!verdict.hasMatch())
            continue;
        ++failed;
        EXPECT_TRUE(verdict.captured(1).contains(QRegularExpression(QString("\\\\cf%1(?!\\d)").arg(black))))
            << verdict.captured(0).toStdString();
        EXPECT_TRUE(row.contains(QRegularExpression(QString("\\\\clcbpat%1(?!\\d)").arg(red))))
            << row.toStdString();
    }
    EXPECT_GT(failed, 0) << "the rich model fails no check";

    // LibreOffice's own reading: the span of "Non sodd." has the text colour black, and its
    // cell the red background.
    const QStringList converted = rtftools::convert({QFile::decodeName(path.c_str())}, "fodt", dir.path());
    ASSERT_EQ(converted.size(), 1);
    const QString fodt = QString::fromUtf8(rtftools::readAll(converted[0]));
    const QRegularExpressionMatch span =
        QRegularExpression("<table:table-cell table:style-name=\"([^\"]+)\"[^>]*>"
                           "\\s*<text:p[^>]*><text:span text:style-name=\"([^\"]+)\">"
                           "Non sodd\\.</text:span>")
            .match(fodt);
    ASSERT_TRUE(span.hasMatch()) << "no \"Non sodd.\" cell in LibreOffice's reading";
    auto style = [&](const QString& name) {
        const int at = fodt.indexOf("style:name=\"" + name + "\"");
        return at < 0 ? QString() : fodt.mid(at, fodt.indexOf("</style:style>", at) - at);
    };
    EXPECT_TRUE(style(span.captured(2)).contains("fo:color=\"#000000\""))
        << style(span.captured(2)).toStdString();
    EXPECT_TRUE(style(span.captured(1)).contains("fo:background-color=\"#ff0000\"", Qt::CaseInsensitive))
        << style(span.captured(1)).toStdString();
}
