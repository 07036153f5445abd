// The numbers the numeric-values window shows for a cantilever of Ø600 piles retaining 4 m of
// dry sand, computed through the real engine, against Rankine's thrust (offscreen).

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"
#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/pDiagrammiIACBItem.h"

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "framework/gui/shell/iTextEditor.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "platform/ferrow/mStratoTerrenoGroup.h"
#include "platform/ferrow/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <memory>

namespace {

// Lengths in metres and density in kg/m³. The fixture and the expected moment both read these, but
// the test also holds figures worked out from them by hand (5120, 38400, 4000 and the depth text
// "-4.000"), so a change here means reworking those too.
constexpr double H = 4.0, L = 9.0, spacing = 0.8, gammaSoil = 1800.0; // m, m, m, kg/m³

// The ring starts at the top left, runs clockwise for x0 < x1 and y0 < y1, and repeats its first
// corner as a fifth point to close itself.
osg::ref_ptr<osg::Vec3dArray> rectangle(double x0, double y0, double x1, double y1) {
    osg::ref_ptr<osg::Vec3dArray> p = new osg::Vec3dArray;
    for (const osg::Vec3d& v : {osg::Vec3d(x0, y1, 0), osg::Vec3d(x1, y1, 0), osg::Vec3d(x1, y0, 0),
                                osg::Vec3d(x0, y0, 0), osg::Vec3d(x0, y1, 0)})
        p->push_back(v);
    return p;
}

// The check document made calculable: dry sand (φ 30°, γ 1800 kg/m³) under a stratigraphy, Ø600
// piles at 0.8 m, 9 m long, 4 m retained, Rankine's earth pressure, one combination.
class CantileverDocument : public tolvar_test::CheckDocument {
protected:
    CantileverDocument() {
        auto* round = add<mCircularSectionGroup>(sections, "pile");
        // A radius in metres: 0.3 gives the Ø600 pile.
        round->set_radius(0.3);
        wall->set_pilesection(mSectionObserver(round));
        auto* circular = add<pVeskCriterionClsCircularGroup>(criteria, "circcrit");
        circular->set_headDispLim(100.0);
        circular->set_jtsDispLim(100.0);
        wall->set_criterion(pCriterionObserver(circular));
        material->set_youngmod(3e9);
        material->set_specweight(2500.0);
        wall->set_depth(H);
        // With 4 m retained, 9 m piles leave 5 m embedded below the excavation.
        wall->set_pileslength(L);
        wall->set_pilesdistance(spacing);
        wall->set_numpiles(10);
        wall->set_intervals({pSpringInterval(1, 1.0, 1.0)});

        iNodeLayer* soils = Document::layer("mTerreniLayer");
        auto* sand = add<mTerrenoGroup>(soils, "sabbia");
        sand->set_specweight(gammaSoil);
        sand->set_phi(30.0);
        // Wall friction and cohesion are zero so that the plain Ka = tan²(45° − φ/2) holds; either
        // one would change the thrust and break the closed-form comparison.
        sand->set_phisoilwall(0.0);
        sand->set_cohesion(0.0);
        osg::ref_ptr<mStratigrafiaMonteGroup> s = new mStratigrafiaMonteGroup;
        layer->addObject(s.get(), false);
        osg::ref_ptr<mStratoTerrenoGroup> top = new mStratoTerrenoGroup;
        layer->addChildObject(s.get(), top.get(), false);
        top->set_terreno(mTerrenoObserver(sand));
        top->setProfile({osg::Vec2d(-50.0, 0.0)});
        // One layer 30 m deep, far more than the 9 m piles, so no second soil enters the result.
        top->getClippedBoundary() = {rectangle(-50.0, -30.0, 50.0, 0.0)};
        s->setListaStrati({mStratoObserver(top.get())});

        calculation->set_nonseismcond(iSimpleMapListPtr(pCalculationGroup::nonSeismicFormulations(), FORMUL_RANKINE));
        calculation->set_stepMolle(0.1);
        calculation->set_maxiter(200);
        calculation->set_centergrid(mCenterGridObserver());
        pCombination a;
        a.name = "A";
        a.setCheckOn(CHECK_DISPLACEMENTS, true); // limits of 100 m: met
        pCombinationSet set;
        set.setCombinations({a});
        scenario->set_combinations(set);
    }
    // This body runs before the members and the base class are destroyed, so the panel goes first
    // and the tool is then cancelled while the document still exists.
    ~CantileverDocument() override {
        panel.reset();
        interactors.cancelCurrentInteractor();
        interactors.loop();
    }

    iInteractorManager interactors;
    std::unique_ptr<pDiagrammiIACBItem> panel;
};

// Drives the combo box by keyboard, one entry per key press, so the entries in between become
// current on the way: from index 0 to 2 takes two Downs and passes 1. A text not in the list ends
// only this helper; the calling test records the failure and runs on.
void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // With nothing selected the index is −1; Home gives the loops below a real entry to start
    // from.
    if (combo->currentIndex() < 0)
        QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Selects from the first to the last cursor position of the cell, so an empty cell gives an empty
// string.
QString cellText(QTextTable* table, int row, int column) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

TEST_F(CantileverDocument, TheMomentTableAtTheExcavationIsTheMomentOfRankinesThrust) {
    pPileSPCalcExceptionBlock run;
    run.handleExceptions();
    // Each exception is reported without stopping, so the log lists them all before the validity
    // check below ends the test.
    for (const iExceptionItem& item : run.getItems())
        ADD_FAILURE() << item.getId() << " " << item.getDescription();
    ASSERT_TRUE(calculation->get_isValid());

    auto* tool = new pDiagrammiIA;
    ASSERT_TRUE(interactors.pushInteractor(tool));
    panel = std::make_unique<pDiagrammiIACBItem>();
    panel->show();
    choose(panel->combinationSelector(), "A");
    choose(panel->kindSelector(), "Sollecitazioni");
    choose(panel->componentSelector(), "Momento");
    QTest::mouseClick(panel->numericValuesButton(), Qt::LeftButton);
    ASSERT_TRUE(tool->numericValuesWindow->isVisible());

    QTextDocument* document = tool->numericValuesWindow->getTextEdit()->document();
    QTextTable* table = nullptr;
    // Looks only at direct children of the root frame and stops at the first table; a failed cast
    // leaves the pointer null, which the assertion after the loop catches.
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(cellText(table, 0, 1), "y [m]");
    EXPECT_EQ(cellText(table, 0, 2), "M [Kg*m]");

    // Every data cell with exactly three decimals.
    for (int r = 1; r < table->rows(); ++r)
        for (int c = 1; c < table->columns(); ++c) {
            const QString text = cellText(table, r, c);
            // For "-4.000" the point is at 2 and the size is 6, so 6 − 2 − 1 = 3 decimals. Text
            // without a point gives −1 and fails.
            const int point = text.indexOf('.');
            EXPECT_TRUE(point > 0 && text.size() - point - 1 == 3) << text.toStdString();
        }

    // Rankine: Ka = tan²(45° − φ/2) = 1/3 for φ = 30°; γ = 1800 kg/m³ = 1.8e-8 N/mm³ in the engine's
    // convention (1 kgf = 10 N); on one spacing the thrust above the excavation is
    // Pa = Ka·γ·H²·s/2 = 1/3 · 1.8e-8 · 4000² · 800 / 2 = 38400 N at H/3 above it, so the moment at
    // the excavation is Ka·γ·H³·s/6 = 38400 · 4000/3 = 5.12e7 N·mm, shown × 0.0001: 5120.000 Kg*m,
    // within the run tests' tolerance 1e-4·Pa·H = 15360 N·mm = 1.536 shown.
    const double ka = std::pow(std::tan((45.0 - 30.0 / 2) * M_PI / 180.0), 2);
    // The factor 1e-8 is 10 N per kgf over 1e9 mm³ per m³; H and the spacing are multiplied by
    // 1000 to get millimetres.
    const double expected = ka * gammaSoil * 1e-8 * std::pow(H * 1000, 3) * spacing * 1000 / 6 * 0.0001;
    ASSERT_NEAR(expected, 5120.0, 1e-6);
    const double tolerance = 1e-4 * 38400.0 * 4000.0 * 0.0001;
    int found = 0;
    for (int r = 1; r < table->rows(); ++r)
        if (cellText(table, r, 1) == QString::fromLatin1("-4.000")) {
            ++found;
            // Compared by magnitude, so the sign convention of the table does not matter; every
            // row at this depth has to agree.
            EXPECT_NEAR(std::fabs(cellText(table, r, 2).toDouble()), expected, tolerance);
        }
    // Without this the test would pass when no row shows the excavation depth, as the comparison
    // would never run.
    EXPECT_GE(found, 1);
}
