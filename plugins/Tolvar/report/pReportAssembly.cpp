/*
 * Produces the finished RTF report by working on a copy of the master template. buildReport()
 * resolves the docs folder, copies the master to the output path, loads that copy into the control
 * and hands over to assembleReport(), which fills the title fields, swaps markers for section
 * files, runs the writers and saves. The context carries the shared state: its docsFolder must be
 * set before a section is inserted, and its manager must be attached to the control before a field
 * is touched. Sections have to be in the document before their writers run, because the writers
 * look up fields that arrive with the section files.
 */
#include "plugins/Tolvar/report/pReportAssembly.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/report/pReportCheckPlan.h"
#include "plugins/Tolvar/report/pReportDataBlocks.h"
#include "plugins/Tolvar/report/pReportModelSections.h"
#include "plugins/Tolvar/report/pReportScenarioSections.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mProjectGroup.h"
#include "translation/Lingwe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tolvar {

namespace {

const char* const MasterFile = "Relazione_Paratie.rtf";

// The sections without fields, put in after the writers.
const SectionPlan& openingSections() {
    // The keys alone are read, to split the master plan in two; the file names inserted come from
    // masterPlan().
    static const SectionPlan plan = {{"Normative", "Normative_NT.rtf"}, {"Premessa", "Premessa_NT.rtf"}};
    return plan;
}

// Adapts a writer that needs no calculation to the two-argument signature of ReportWriter::write.
// The writer is a template argument, so the adapter carries no state.
template <void (*Write)(pReportContext&)> void contextOnly(pReportContext& context, pCalculationGroup&) {
    Write(context);
}

} // namespace

// Run order is independent of insertion order: "Condizioni_di_Carico" sorts first in the plan and
// is inserted first, yet its writer runs fourth.
const std::vector<ReportWriter>& reportWriters() {
    static const std::vector<ReportWriter> writers = {
        {"Info_Generali", contextOnly<writeGeneralInfo>},
        {"Dati_Paratia", contextOnly<writeWallData>},
        {"Stratigrafia", contextOnly<writeStratigraphy>},
        {"Condizioni_di_Carico", writeLoadConditions},
        {"Spettri_di_Risposta", writeResponseSpectra},
        {"Scenario_di_Calcolo", writeScenario},
        {"Settaggi_di_Calcolo", writeCalculationSettings},
        {"VerificheULS", writeUlsChecks},
        {"VerificheSLS", writeSlsChecks},
        {"Teoria_Generale", contextOnly<writeGeneralTheory>},
    };
    return writers;
}

// An entry of "" has two effects: insertPlan() removes the marker without inserting a file, and
// isPlanned() returns false, so the section's writer is skipped as well.
SectionPlan masterPlan(const pReportContext& context) {
    return {
        {"Premessa", "Premessa_NT.rtf"},
        {"Info_Generali", "Info_Generali.rtf"},
        {"Normative", "Normative_NT.rtf"},
        {"Teoria_Generale", context.generalTheory ? "Teoria_Generale.rtf" : ""},
        {"Dati_Paratia", "Dati_Paratia.rtf"},
        {"Stratigrafia", "Stratigrafia.rtf"},
        {"Condizioni_di_Carico", "Condizioni_di_Carico.rtf"},
        {"Spettri_di_Risposta", "Spettri_di_Risposta.rtf"},
        {"Scenario_di_Calcolo", "Scenario_di_Calcolo.rtf"},
        {"Settaggi_di_Calcolo", "Settaggi_di_Calcolo.rtf"},
        {"VerificheULS", "VerificheULS.rtf"},
        {"VerificheSLS", "VerificheSLS.rtf"},
    };
}

QString reportDocsFolder() {
    const QString docs = QCoreApplication::applicationDirPath() + QStringLiteral("/docs/");
    const QString language = iGetCurrentLocale();
    // An empty locale must be ruled out first: the path tested would be the docs folder itself,
    // and the result would end in a double slash.
    if (!language.isEmpty() && QDir(docs + language).exists())
        return docs + language + QLatin1Char('/');
    return docs + QStringLiteral("it/");
}

std::string versionText() {
    return (Sarnet::getAppName() + QStringLiteral(" - v. ") + Sarnet::getAppVersion()).toStdString();
}

void writeMasterFields(pReportContext& context) {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    // The ref_ptr list keeps the nodes alive while the raw project pointer below is in use.
    std::vector<osg::ref_ptr<osg::Node>> found;
    objectsOfClass(*layer, layer->getObjects(), "mProjectGroup", found);
    mProjectGroup* project = nullptr;
    // The cast result is assigned inside the condition, so project is null again after a loop in
    // which no node matched.
    for (const auto& node : found)
        if ((project = dynamic_cast<mProjectGroup*>(node.get())))
            break;
    if (!project)
        return;
    iRtfTemplateManager& m = *context.manager;
    m.changeFieldStr("Comune", project->get_comune());
    m.changeFieldStr("Oggetto", project->get_progetto());
    m.changeFieldStr("Data", project->get_data());
    m.changeFieldStr("Progettista", project->get_nomeprogettista());
}

bool assembleReport(pReportContext& context, pCalculationGroup* calculation, const char* outputPath,
                    const std::vector<ReportWriter>& writers) {
    if (!calculation || !outputPath)
        return false;
    writeMasterFields(context);
    context.manager->changeFieldStr("Version", versionText());

    // The master's sections, in ascending field order; the field-free opening sections wait
    // for the writers to be done.
    const SectionPlan plan = masterPlan(context);
    SectionPlan sections;
    for (const auto& entry : plan)
        if (!openingSections().count(entry.first))
            sections.insert(entry);
    insertPlan(context, sections);

    // The test uses the full plan, not the subset inserted above. An empty std::function is
    // skipped, since calling it would throw.
    for (const ReportWriter& writer : writers)
        if (writer.write && isPlanned(plan, writer.field))
            writer.write(context, *calculation);

    SectionPlan opening;
    for (const auto& entry : plan)
        if (openingSections().count(entry.first))
            opening.insert(entry);
    insertPlan(context, opening);
    return context.manager->saveTo(outputPath);
}

bool assembleReport(pReportContext& context, pCalculationGroup* calculation, const char* outputPath) {
    return assembleReport(context, calculation, outputPath, reportWriters());
}

bool buildReport(pReportContext& context, iRtfHandle control, pCalculationGroup* calculation,
                 const char* outputPath) {
    if (!control || !calculation || !outputPath || !*outputPath)
        return false;
    const QString docs = reportDocsFolder();
    // Section paths are joined as bytes and passed on as char pointers, so the folder is kept in
    // the file name encoding, the same one outputPath arrives in.
    context.docsFolder = QFile::encodeName(docs).toStdString();

    const QString output = QFile::decodeName(outputPath);
    // QFile::copy() refuses to overwrite, so an earlier report has to go first.
    if (QFile::exists(output))
        QFile::remove(output);
    if (!QFile::copy(docs + QLatin1String(MasterFile), output))
        return false;
    // The copy keeps the template's permissions; the report is the user's to edit.
    QFile::setPermissions(output, QFile::permissions(output) | QFileDevice::WriteOwner);

    // The manager is attached just for loading and filling. The detach below runs on success and
    // failure alike, and a failed load skips the assembly through the short-circuit.
    context.manager->setControlHandle(control);
    const bool built =
        context.manager->loadMasterTemplate(outputPath) && assembleReport(context, calculation, outputPath);
    context.manager->setControlHandle(iRtfHandle(nullptr));
    // No half-built file stands under the report's name.
    if (!built)
        QFile::remove(output);
    return built;
}

} // namespace tolvar
