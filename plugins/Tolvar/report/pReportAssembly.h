#pragma once
// The assembly of the whole calculation report: the master template "Relazione_Paratie.rtf" of
// the docs folder is copied to the output file and loaded into the report viewer's RTF control;
// its title fields are written, its twelve section markers are replaced by the section files
// (in ascending field order), and the section writers fill their sections in the fixed order of
// reportWriters(). The opening sections ("Premessa", "Normative") and the general theory hold
// no field: they go in after every writer has run, so that no field filled later can be found
// in their prose. The document is saved back to the output file.

#include "plugins/Tolvar/report/pReportContext.h"

#include "framework/reports/printal/iRtfViewerContainer.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class pCalculationGroup;

namespace tolvar {

// One section writer of the report: it runs when the master plan holds its field.
struct ReportWriter {
    const char* field;
    std::function<void(pReportContext&, pCalculationGroup&)> write;
};

// The writers in the order they run: "Info_Generali", "Dati_Paratia", "Stratigrafia",
// "Condizioni_di_Carico", "Spettri_di_Risposta", "Scenario_di_Calcolo", "Settaggi_di_Calcolo",
// "VerificheULS", "VerificheSLS", then the field-free "Teoria_Generale".
const std::vector<ReportWriter>& reportWriters();

// The master's section plan: the twelve fields and their files; "Teoria_Generale" has "" when
// the context's general-theory flag is clear.
SectionPlan masterPlan(const pReportContext& context);

// The templates folder of the current language, ending in "/": the first of
// <application folder>/docs/<iGetCurrentLocale()>/ and <application folder>/docs/it/ that
// exists (the second also when neither does).
QString reportDocsFolder();

// Builds the whole report of the calculation into outputPath (a file name in the encoding of
// QFile::encodeName) in the control's document: false for a null argument, when the master
// cannot be copied or loaded, and when the filled document cannot be saved. An existing file
// of that name is replaced; a build that fails after the copy removes it again. The control
// keeps the document; the context's manager is detached from it at the end.
bool buildReport(pReportContext& context, iRtfHandle control, pCalculationGroup* calculation,
                 const char* outputPath);

// Fills the loaded master with the given writers (reportWriters() for the report) and saves
// it to outputPath; the result of the save. False for a null calculation or path.
bool assembleReport(pReportContext& context, pCalculationGroup* calculation, const char* outputPath,
                    const std::vector<ReportWriter>& writers);
bool assembleReport(pReportContext& context, pCalculationGroup* calculation, const char* outputPath);

// "Comune", "Oggetto", "Data", "Progettista" from the first project data object of the
// geometrics layer; without the layer or the object the four markers stay.
void writeMasterFields(pReportContext& context);

// The application's name, " - v. ", its version.
std::string versionText();

} // namespace tolvar
