// The model-data sections of one document filled into one report, saved as
// <build>/screenshots/report-model-data.rtf and read by outside programs: LibreOffice makes a
// PDF of it, pdftoppm its pages as report-model-data-N.png, pdftotext its text.

#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "plugins/Tolvar/report/pReportDataBlocks.h"
#include "plugins/Tolvar/report/pReportModelSections.h"

#include "framework/mainui/Sarnet.h"

#include <QDir>
#include <QFile>

namespace tolvar_report_look_test {

using namespace tolvar_test;

// Adds nothing to the shared fixture; it gives the test a suite name of its own.
class ReportLook : public ReportTest {};

// Works from the inside out: sections go into the master, the writers fill their fields, the
// result is saved, and all further checks read what the outside programs make of the saved file.
// LibreOffice, pdftoppm and pdftotext therefore have to be available where the test runs.
TEST_F(ReportLook, TheModelDataSectionsOfOneDocumentReadWellInAPdf) {
    // Name and version are set before the general information is written, because that section
    // prints them; both are looked for in the PDF text further down.
    Sarnet::setAppName("Vesk");
    Sarnet::setAppVersion("1.0.4");
    load(reportFixtures() + "report-master.rtf");
    // The sections as the report puts them in, in byte order; the general theory's prose holds
    // no field and goes in, as in the report, once every field is filled.
    tolvar::insertPlan(context, {{"Info_Generali", "Info_Generali.rtf"},
                                 {"Teoria_Generale", "Teoria_Generale.rtf"},
                                 {"Dati_Paratia", "Dati_Paratia.rtf"},
                                 {"Stratigrafia", "Stratigrafia.rtf"}});
    // The writers fill fields that the inserted sections bring along, so they can run only after
    // insertPlan.
    tolvar::writeGeneralInfo(context);
    tolvar::writeWallData(context);
    tolvar::writeStratigraphy(context);
    tolvar::writeSpectrumBlock(context, ntc);
    // The test takes this field out itself, after the spectrum block is written; the list of
    // markers at the end expects the word to be gone.
    context.manager->removeField("Spettro");
    // Text that enters after the writers have run cannot be searched or altered by them, which is
    // why the long prose comes last.
    tolvar::writeGeneralTheory(context);

    // VESK_BINARY_DIR has to name the build folder before the test starts: an unset variable reads
    // as empty and the path would become /screenshots at the root.
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    // mkpath creates missing parent folders too and also succeeds when the folder exists, so
    // repeated runs need no cleaning up first.
    QDir().mkpath(shots);
    const QString rtf = shots + "/report-model-data.rtf";
    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData stays valid during saveTo.
    ASSERT_TRUE(context.manager->saveTo(rtf.toLocal8Bit().constData()));

    const QStringList pdfs = rtftools::convert({rtf}, "pdf", shots);
    // One input file has to give one PDF; the test stops otherwise, since everything below indexes
    // the first entry.
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    // Pages of an earlier run go first. A shorter report would leave surplus pages behind, and
    // pdftoppm pads page numbers to the width of the page count, so growing from 9 to 10 pages
    // turns -1 into -01 and would keep both. Old images would also satisfy the check that pages
    // were made.
    for (const QString& old : QDir(shots).entryList({"report-model-data-*.png"}))
        QFile::remove(shots + "/" + old);
    // The last argument is a prefix to which pdftoppm adds the page number and the extension. At
    // 80 dots per inch an A4 page comes out at about 661 by 935 pixels, enough to judge the layout
    // by eye.
    rtftools::run("pdftoppm", {"-png", "-r", "80", pdfs[0], shots + "/report-model-data"});
    EXPECT_FALSE(QDir(shots).entryList({"report-model-data-*.png"}).isEmpty());

    // The dash sends the text to standard output and -layout keeps table rows together on a line.
    // simplified() then turns line breaks and column padding into single spaces, so a phrase that
    // wraps in the PDF can still be found as one string.
    const QString pdfText =
        QString::fromUtf8(rtftools::run("pdftotext", {"-layout", pdfs[0], "-"})).simplified();
    // Values as a reader sees them, one or more from the different sections: 3.50 m is the
    // groundwater depth of the shared fixture, Vesk and 1.0.4 are the name and version set above.
    for (const char* expected : {"circolare (diametro = 60.00 cm)", "7.20", "3.50 m", "474.561", "0.180",
                                 "Ing. Maria Bianchi", "Vesk", "1.0.4", "Profilo della superficie a monte"})
        EXPECT_TRUE(pdfText.contains(expected)) << expected;

    // No marker of the shipped sections is left as a word.
    const char* markers[] = {"nomeprogettista",
                             "indirizzoprogettista",
                             "telprogettista",
                             "faxprogettista",
                             "nome_progetto",
                             "comune_progetto",
                             "data_progetto",
                             "nomeprogramma",
                             "versioneprogramma",
                             "Formulazioni_Spinta",
                             "Coefficienti_Sismici",
                             "Teoria_Effetto_Coesione",
                             "Teoria_Spinta_Falda",
                             "Teoria_Spinta_Opere_Rigide",
                             "Teoria_Spinte_Carichi",
                             "Semplificazioni_di_Calcolo",
                             "Nome_Paratia",
                             "Quota_Fondo_Scavo",
                             "Interasse_Pali",
                             "Lunghezza_Pali",
                             "Numero_Pali",
                             "Sviluppo_Longitudinale",
                             "Criterio_di_Verifica",
                             "Dati_Sezione",
                             "Materiale",
                             "nomesezione",
                             "tiposezione",
                             "areasezione",
                             "iysezione",
                             "izsezione",
                             "rysezione",
                             "rzsezione",
                             "wysezione",
                             "wzsezione",
                             "nomemateriale",
                             "Young",
                             "Poisson",
                             "pspecmateriale",
                             "nomecriterio",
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
                             "headDispLim",
                             "%minAs/Ac",
                             "%maxAs/Ac",
                             "datifalda",
                             "tabprofilo",
                             "tabstrati",
                             "nomespettro",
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
                             "kv",
                             "Spettro",
                             "Info_Generali",
                             "Teoria_Generale",
                             "Dati_Paratia",
                             "Stratigrafia"};
    // Whole words are compared because short markers such as k, ag or St also occur inside
    // ordinary words. It follows that the finished text may not use any listed marker as a word of
    // its own, comune for example. EXPECT keeps the loop going, so one run names every marker left
    // over. A field added to the shipped sections is covered only once it is in the list.
    for (const char* marker : markers)
        EXPECT_FALSE(hasWholeWord(pdfText, marker)) << marker;
}

} // namespace tolvar_report_look_test
