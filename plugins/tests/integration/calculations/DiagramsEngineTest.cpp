// The diagrams of a calculation computed by the real engine: the cantilever of Ø600 piles
// retaining H = 4 m of dry sand (TolvarRunDocument.h). The values the tool draws are checked
// against Rankine's thrust on the retained height, taken at the excavation level, in the display
// units of the diagrams (1 kgf = 10 N: N × 0.1 = daN, N·mm × 0.0001 = daN·m).

#include "plugins/tests/integration/pilewall/TolvarRunDocument.h"

#include "plugins/Virrel/pDiagrammiIA.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "framework/scene/document/iLayersManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace tolvar_test;

namespace {

// The value of the record at the abscissa `at` (m) from its start; NaN when no point is there.
double valueAt(const virrel::DiagramRecord& record, double at) {
    for (std::size_t i = 0; i < record.positions.size(); ++i)
        if (std::fabs(std::fabs(record.positions[i]) - at) < 1e-9)
            return record.values[i];
    return std::nan("");
}

struct ComputedDocument : RunDocument {
    void TestBody() override {}
};

class DiagramsOfTheEngine : public ::testing::Test {
protected:
    void SetUp() override {
        for (const iExceptionItem& item : d.run())
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
        ASSERT_TRUE(d.calculation->get_isValid());
        ASSERT_EQ(d.calculation->getCalcResults().combinations.size(), 1u);
        tool->set_combinazione(0);
    }
    virrel::DiagramRecord wallRecord(int kind, int component) {
        tool->set_tipo_diag_pila(pDiagrammiIA::tipo_soll_disp(component));
        tool->set_tipodiagramma(pDiagrammiIA::pTipoDiagramma(kind));
        std::vector<virrel::DiagramRecord> records;
        std::vector<virrel::ResultantRecord> resultants;
        EXPECT_TRUE(virrel::collectDiagrams(*tool, records, resultants));
        return records.empty() ? virrel::DiagramRecord() : records.front();
    }

    ComputedDocument d;
    std::unique_ptr<pDiagrammiIA> tool = std::make_unique<pDiagrammiIA>();
    // Rankine: Ka = tan²(45° − φ/2) = 1/3 for φ = 30°; γ = 1800 kg/m³ = 1.8e-5 N/mm³ (the engine's
    // 1 kgf = 10 N); H = 4000 mm; s = 800 mm.
    const double Ka = 1.0 / 3.0, gamma = 1.8e-5, Hmm = 4000.0, s = 800.0;
};

} // namespace

TEST_F(DiagramsOfTheEngine, TheMomentAtTheExcavationIsRankinesThrustTimesAThirdOfTheHeight) {
    const virrel::DiagramRecord moment = wallRecord(pDiagrammiIA::Sollecitazioni, pDiagrammiIA::Flessione);
    EXPECT_EQ(moment.valueLabel, "M [Kg*m]");
    // Ka·γ·H³·s/6 = 5.12e7 N·mm = 5120 daN·m.
    const double expected = Ka * gamma * Hmm * Hmm * Hmm * s / 6.0 * 0.0001;
    ASSERT_NEAR(expected, 5120.0, 1e-6);
    EXPECT_NEAR(std::fabs(valueAt(moment, H)), expected, 1e-4 * expected);
}

TEST_F(DiagramsOfTheEngine, TheShearAtTheExcavationIsRankinesThrust) {
    const virrel::DiagramRecord shear = wallRecord(pDiagrammiIA::Sollecitazioni, pDiagrammiIA::Trasversale);
    EXPECT_EQ(shear.valueLabel, "T [Kg]");
    // Ka·γ·H²·s/2 = 38400 N = 3840 daN.
    const double expected = Ka * gamma * Hmm * Hmm * s / 2.0 * 0.1;
    ASSERT_NEAR(expected, 3840.0, 1e-6);
    EXPECT_NEAR(std::fabs(valueAt(shear, H)), expected, 1e-4 * expected);
}

TEST_F(DiagramsOfTheEngine, TheCantileverMovesMostAtItsHead) {
    const virrel::DiagramRecord u = wallRecord(pDiagrammiIA::Spostamenti, pDiagrammiIA::Trasversale);
    ASSERT_GT(u.values.size(), 10u);
    const double head = valueAt(u, 0.0);
    ASSERT_FALSE(std::isnan(head));
    EXPECT_GT(std::fabs(head), 0.0);
    const auto& raw = d.calculation->getCalcResults().combinations[0].femResults.transDisp.points;
    for (const diag_Point& p : raw)
        EXPECT_LE(std::fabs(p.y), std::fabs(head) + 1e-12) << "at " << p.x << " mm";
    // mm stay mm.
    EXPECT_DOUBLE_EQ(head, raw.front().y);
}

// The same cantilever with its centre grid linked and the global stability checked, computed
// and saved as a project: the document the program opens for the pictures of the diagrams
// (VESK_DIAGRAMS_PROJECT names the file; a temporary one without it). The soil of the slope
// model is cut down to the excavation in front of the wall (the ground 4 m higher behind it, as
// the wall retains it): the circles through the cut have a driving moment, so the centres'
// factors differ and the map has its colours (over level ground every circle is balanced and
// every factor is the same 1e10).
TEST(DiagramsProject, TheComputedCantileverWithItsGlobalStabilityIsSavedAsAProject) {
    ComputedDocument d;
    osg::ref_ptr<osg::Vec3dArray> cut = new osg::Vec3dArray;
    for (const osg::Vec3d& v :
         {osg::Vec3d(-50.0, -H, 0), osg::Vec3d(0.0, -H, 0), osg::Vec3d(0.0, 0.0, 0), osg::Vec3d(50.0, 0.0, 0),
          osg::Vec3d(50.0, -30.0, 0), osg::Vec3d(-50.0, -30.0, 0), osg::Vec3d(-50.0, -H, 0)})
        cut->push_back(v);
    d.stratum->getClippedBoundary() = {cut};
    // Centres over the excavation in front of the wall, off its axis (a centre on the axis finds
    // no circle).
    d.grid->set_orig(osg::Vec2d(-8.0, 1.0));
    d.grid->set_step(1.0);
    d.grid->set_nxsteps(6);
    d.grid->set_nysteps(5);
    d.calculation->set_centergrid(mCenterGridObserver(d.grid));
    pCombinationSet set = d.scenario->get_combinations();
    set.getCombinations()[0].setCheckOn(CHECK_GLOBAL_STABILITY, true);
    d.scenario->set_combinations(set);
    for (const iExceptionItem& item : d.run())
        if (item.getType() == iExceptionItem::Error)
            ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(d.calculation->get_isValid());
    const auto& slope = d.calculation->getUlsCheckRes().slope.results;
    ASSERT_EQ(slope.size(), 1u);
    EXPECT_EQ(slope[0].getCombIndex(), 0);
    EXPECT_FALSE(const_cast<xSlopeStability&>(slope[0]).get_gridPointRes().empty());

    QTemporaryDir folder;
    QString path = QString::fromLocal8Bit(qgetenv("VESK_DIAGRAMS_PROJECT"));
    if (path.isEmpty())
        path = folder.filePath("cantilever.vsk");
    QFile::remove(path);
    ASSERT_TRUE(iLayersManager::getInstance()->saveAs(path.toStdString()));
    EXPECT_TRUE(QFileInfo::exists(path));
}
