// The sentences of the checks that did not run with a catalogue that translates all ten: only
// the uplift and the piping sentences go through it. Binding a catalogue changes the whole
// process, so this test has its own executable.

#include "plugins/Tolvar/report/pReportCheckPlan.h"
#include "plugins/tests/integration/report/TolvarReportChecksSupport.h"

#include "engine/wall/checks/xLimitStates.h"
#include "translation/Lingwe.h"

#include <QDir>
#include <QFile>

#include <clocale>

using namespace tolvar_test;

namespace {

class TranslatedPlan : public ReportTest {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir locale;
        ASSERT_TRUE(locale.isValid());
        // A domain of its own: the product's domain is bound already, to the program's folder.
        const QString folder = locale.path() + "/it/LC_MESSAGES";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString po = QString::fromStdString(reportFixtures()) + "Vesk-report-checks.po";
        rtftools::run(QString::fromLocal8Bit(qgetenv("MSGFMT")), {"-o", folder + "/TolvarReportTest.mo", po});
        ASSERT_TRUE(QFile::exists(folder + "/TolvarReportTest.mo"))
            << "msgfmt failed on " << po.toStdString();
        // gettext ignores LANGUAGE in the "C" locale; the libraries set the locale when they
        // were loaded, so it is set again here.
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("LANGUAGE", "it", 1);
        iSetLocale(LC_ALL, "");
        iBindTextDomain("TolvarReportTest", QFile::encodeName(locale.path()).constData());
    }

    void SetUp() override {
        ASSERT_STREQ(iTranslate("Verifica del sifonamento non eseguita"), "Piping check not run")
            << "the catalogue is not active";
    }

    QString writeAll() {
        load(reportFixtures() + "limit-states-master.rtf");
        tolvar::insertPlan(context,
                           {{"VerificheULS", "VerificheULS.rtf"}, {"VerificheSLS", "VerificheSLS.rtf"}});
        tolvar::writeUlsChecks(context, *calculation);
        tolvar::writeSlsChecks(context, *calculation);
        return text();
    }
};

} // namespace

TEST_F(TranslatedPlan, OnlyTheUpliftAndThePipingSentencesAreTranslated) {
    EXPECT_TRUE(inOrder(writeAll(), {"Verifica atto di moto rigido non eseguita",
                                     "Verifica strutturale della paratia non eseguita",
                                     "Verifica trave coronamento della paratia non eseguita",
                                     QString::fromUtf8("Verifica di stabilità globale non eseguita"),
                                     "Verifica strutturale degli ancoraggi non eseguita",
                                     "Verifica geotecnica degli ancoraggi non eseguita",
                                     "Verifica a carico limite dei pali non eseguita", "Uplift check not run",
                                     "Piping check not run", "Verifica degli spostamenti non eseguita"}));
}

TEST_F(TranslatedPlan, WithRigidBodyAndPipingResultsTheUpliftSentenceIsTheTranslatedOne) {
    rigidBodyMotionCheck rigid;
    rigid.setCheckID(-1, 0, "CR1");
    calculation->getUlsCheckRes().rigidBody.records.push_back(rigid);
    verificaSifonamento piping;
    piping.setCheckID(-1, 0, "CS1");
    piping.pathLength = 1.0;
    calculation->getUlsCheckRes().hydraulic.pipingChecks.push_back(piping);
    const QString t = writeAll();
    EXPECT_TRUE(
        inOrder(t, {"CR1", "Verifica strutturale della paratia non eseguita",
                    "Verifica a carico limite dei pali non eseguita", "Uplift check not run", "CS1"}));
    EXPECT_FALSE(t.contains("Piping check not run"));
    EXPECT_FALSE(t.contains("Rigid-body motion check not run"));
}
