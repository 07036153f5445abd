// A project holding a family calculation object in the real program: the start-up routine in
// this process with every plug-in of <build>/bin/plugins (Pashet comes with the plug-ins that
// link it), on an X server of its own with openbox. The test writes a project, the program
// opens it and saves it under a new name through its "Salva con nome" action, and the
// calculation's payload is the same byte for byte; a project whose spectra list holds a class
// the program cannot make opens without a warning and is saved without that entry.

#include "PashetTestRecords.h"

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "product/app/veskMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

using namespace pashet_test;
using namespace fennic::testing;

namespace {

std::string programFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mCalcoloGroup payload of the calculation in a project file: its object record follows
// the layer record's class name and size.
std::string programPayload(const std::string& file) {
    const std::string name = stringBytes("mCalcoloGroup");
    for (std::size_t at = file.find(name); at != std::string::npos; at = file.find(name, at + 1)) {
        const std::size_t record = at + name.size() + 4;
        if (file.compare(record, name.size(), name) != 0)
            continue;
        const ObjectRecord object = RecordReader(file.substr(record)).read();
        if (const RecordPart* part = object.part("mCalcoloGroup"))
            return part->payload;
    }
    return {};
}

void programRounds(const QString& folder) {
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    QStringList warnings;
    mKarvoMainUI::prompts().warning = [&](QWidget*, const QString& text) { warnings << text; };

    iNodeLayer* calculations = iLayersManager::getLayer("mCalcoliLayer");
    iNodeLayer* scenarios = iLayersManager::getLayer("mScenariLayer");
    iNodeLayer* grids = iLayersManager::getLayer("mCenterGridsLayer");
    ASSERT_NE(calculations, nullptr);
    ASSERT_NE(scenarios, nullptr);
    ASSERT_NE(grids, nullptr);

    // The test's project: a scenario, a grid and a calculation that links both and holds input
    // and results, among them three spectrum sets.
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = new mCalcScenarioBaseGroup;
    scenario->set_name("scenario");
    scenarios->addObject(scenario.get(), true);
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    grid->set_name("grid");
    grids->addObject(grid.get(), true);
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    calc->set_name("calcolo");
    calc->set_scenario(mCalcoloScenarioObserver(scenario.get()));
    calc->set_centergrid(mCenterGridObserver(grid.get()));
    calc->set_wlim(12.0);
    calc->getDatiInput().solverData.setZFalda(3.5);
    calc->getDatiInput().combinations.resize(2);
    calc->getDatiInput().spectra = {new mDatiSpettroNTC2018, new mDatiSpettroEC, new mDatiSpettroNTC2008};
    calc->getResults().CombResults = {{filled<mCombResults>()}};
    for (mQlimPileVerify* piles : {&calc->getResults().CombResults[0][0].QlimVPileVerify,
                                   &calc->getResults().CombResults[0][0].QlimHPileVerify})
        for (mFilePileVerify& row : piles->PileRows)
            row.HData.CritPile.setK(1.0);
    for (std::vector<mClipData>& slice : calc->getResults().CombResults[0][0].SlopeVerify.Slices)
        for (mClipData& piece : slice)
            piece.Element = nullptr;
    calculations->addObject(calc.get(), true);
    const QString written = QDir(folder).filePath("scritto.vsk");
    ASSERT_TRUE(iLayersManager::getInstance()->saveAs(written.toStdString()));
    calc = nullptr;
    scenario = nullptr;
    grid = nullptr;
    const std::string original = programPayload(programFile(written));
    ASSERT_FALSE(original.empty());

    // The program opens it and saves it under a new name.
    ui->newAction()->trigger();
    QTest::qWait(50);
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return written; };
    ui->openAction()->trigger();
    QTest::qWait(50);
    auto* opened = dynamic_cast<mCalcoloGroup*>(calculations->findObjectByName("calcolo"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->get_scenario().get(), scenarios->findObjectByName("scenario"));
    EXPECT_EQ(opened->get_centergrid().get(), grids->findObjectByName("grid"));
    EXPECT_EQ(opened->getDatiInput().spectra.size(), 3u);
    const QString saved = QDir(folder).filePath("salvato.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return saved; };
    ui->saveAsAction()->trigger();
    QTest::qWait(50);
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(hex(programPayload(programFile(saved))), hex(original));

    // A project whose second spectrum is of a class the program does not know.
    std::string foreign = programFile(written);
    const std::string known = stringBytes("mDatiSpettroEC");
    const std::string unknown = stringBytes("mDatiSpettroZZ"); // the same length: sizes hold
    for (std::size_t p = foreign.find(known); p != std::string::npos; p = foreign.find(known, p + 1))
        foreign.replace(p, known.size(), unknown);
    const QString foreignPath = QDir(folder).filePath("estraneo.vsk");
    {
        std::ofstream out(foreignPath.toStdString(), std::ios::binary);
        out << foreign;
    }
    ui->newAction()->trigger();
    QTest::qWait(50);
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) {
        return foreignPath;
    };
    ui->openAction()->trigger();
    QTest::qWait(50);
    opened = dynamic_cast<mCalcoloGroup*>(calculations->findObjectByName("calcolo"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->getDatiInput().spectra.size(), 2u);
    EXPECT_EQ(opened->get_wlim(), 12.0);
    const QString resaved = QDir(folder).filePath("risalvato.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return resaved; };
    ui->saveAsAction()->trigger();
    QTest::qWait(50);
    const std::string again = programPayload(programFile(resaved));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.find(unknown), std::string::npos);
    EXPECT_LT(again.size(), original.size());

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(" | ").toStdString();
    ui->newAction()->trigger();
    QTest::qWait(50);
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

} // namespace

TEST(CalcoloProgram, AProjectWithACalculationIsOpenedAndSavedAsByTheProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            programRounds(home.path());
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
