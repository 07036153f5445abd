// The reinforcement drawing tool and the results it is drawn from, in a real viewer (Xvfb,
// Mesa's software renderer), pushed through the interactor manager: placing the bars writes them
// into the calculation as one undo step of the results (the document modified, the calculation
// still valid) that undo takes back; new or cleared results while the sheet is shown give a new
// layout or the message; and a section where bars of two diameters meet is credited no more
// steel than is drawn there.

#include "LayoutDocument.h"

#include "engine/wall/model/xStream.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "platform/kestrum/iStream.h"
#include "plugins/Virrel/pSetReinforcementIA.h"
#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include <gtest/gtest.h>

#include <QTest>

#include <osg/Geode>
#include <osgText/Text>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using layout_test::circle;
using layout_test::LayoutDocument;

namespace {

struct Document : LayoutDocument {
    void TestBody() override {}
};

// The texts drawn under `node`.
void collectTexts(osg::Node* node, std::vector<std::string>& out) {
    if (osg::Geode* geode = node->asGeode()) {
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(i)))
                out.push_back(text->getText().createUTF8EncodedString());
        return;
    }
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            collectTexts(group->getChild(i), out);
}

double barArea(int count, int diameter) {
    return count * std::numbers::pi * diameter * diameter / 4.0;
}

// The stored form of the placed reinforcement.
std::string bytesOf(const xReinforcement& reinforcement) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    outstream os(&out);
    reinforcement.pub_write(os);
    return buffer.str();
}

class ReinforcementResults : public ::testing::Test {
protected:
    void SetUp() override {
        Kestrum::setClassAlias("pSetReinforcementIA", "Armatura");
        d.describe(circle(300.0), 1000.0, 10000.0);
        design(8);
        viewer = std::make_unique<iViewer>();
        viewer->resize(400, 300);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->init();
        viewer->setViewModel(d.layer);
        tools = std::make_unique<iInteractorManager>();
        tools->setCurrentViewer(viewer.get());
        iLayersManager::getInstance()->getUndoRedoManager()->flush();
        iLayersManager::getInstance()->resetDbState();
    }
    void TearDown() override {
        while (tools->getCount())
            tools->popInteractor();
        tools.reset();
        viewer.reset();
    }
    // `bars` Ø20 and Ø10/20 stirrups in five sections 2 m apart, as a run designs them.
    void design(unsigned bars) {
        d.designed().sections.clear();
        for (int i = 0; i < 5; ++i) {
            osg::ref_ptr<xReinfCircSection> s = new xReinfCircSection;
            s->z = 2000.0 * i;
            s->bars = {bars, 20};
            s->setBracket(xBracket(10, 2, 200));
            d.designed().sections.push_back(s);
        }
    }
    pSetReinforcementIA* push() {
        auto* tool = new pSetReinforcementIA;
        EXPECT_TRUE(tools->pushInteractor(tool, true));
        tool->start();
        return tool;
    }
    std::size_t steps() const { return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size(); }
    unsigned placedBars() {
        unsigned most = 0;
        for (const auto& s : d.placed().sections)
            most = std::max(most, s->getAf(FERRO_VERTICE).nBars);
        return most;
    }

    Document d;
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> tools;
};

} // namespace

TEST_F(ReinforcementResults, PlacingTheBarsIsOneUndoStepOfTheResultsThatUndoTakesBack) {
    const std::string before = bytesOf(d.placed());
    ASSERT_TRUE(d.placed().sections.empty());
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);

    // The bars placed are in the calculation: one step named after the command, the document
    // modified, the calculation still valid.
    EXPECT_EQ(d.placed().sections.size(), 5u);
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().front()->getName(), "Armatura");
    EXPECT_TRUE(iLayersManager::getInstance()->dbChanged());
    EXPECT_TRUE(d.calculation->get_isValid());
    const std::string placed = bytesOf(d.placed());

    // Drawn again, and rebuilt with the same bars: no further step.
    tool->set_bgcolor(osg::Vec4f(0.9f, 0.9f, 0.9f, 1.f));
    d.drawing->set_lminferro_m(d.drawing->get_lminferro_m()); // unchanged: no rebuild either
    tool->getLayout()->invalidate(CarpPalo::validBit | CarpTrave::validBit, 0u);
    tool->set_bgcolor(osg::Vec4f(0.8f, 0.8f, 0.8f, 1.f));
    EXPECT_EQ(bytesOf(d.placed()), placed);
    EXPECT_EQ(steps(), 1u);
    tool->close();
    tools->popInteractor();

    // Undo: the calculation as before the sheet, valid, without the bars placed.
    iLayersManager::getInstance()->undo(0, true);
    auto* restored = dynamic_cast<pCalculationGroup*>(d.calculations->findObjectByName("calc"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->get_isValid());
    EXPECT_EQ(bytesOf(restored->getUlsCheckRes().structural.checkReinf), before);
}

TEST_F(ReinforcementResults, NewResultsWhileTheSheetIsShownGiveTheirOwnLayout) {
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getBuildCount(), 1);
    EXPECT_EQ(placedBars(), 8u);

    // A new run of the same calculation (same object, same id) designs 12 bars: the sheet is
    // built again from them at once.
    design(12);
    d.calculation->noteResultsChanged();
    ASSERT_NE(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getBuildCount(), 2);
    EXPECT_EQ(placedBars(), 12u);
    EXPECT_EQ(tool->getLayout()->getResultsRevision(), d.calculation->getResultsRevision());

    // The results cleared: the sheet is the message at once.
    const int redraws = tool->getRedrawCount();
    d.calculation->clearResults();
    EXPECT_GT(tool->getRedrawCount(), redraws);
    std::vector<std::string> texts;
    collectTexts(tool->getDrawingGroup(), texts);
    EXPECT_EQ(texts, std::vector<std::string>{"Errore: calcolo non eseguito"});
}

TEST_F(ReinforcementResults, AnUndoAcrossARunGivesTheSheetOfTheResultsBroughtBack) {
    pSetReinforcementIA* tool = push();
    ASSERT_EQ(placedBars(), 8u);
    // A run while the sheet is shown: its step, then 12 bars designed.
    iLayersManager::getInstance()->storeForUndo("Calcolo", iUndoStepKind::Results);
    design(12);
    d.calculation->noteResultsChanged();
    ASSERT_EQ(placedBars(), 12u);
    const int builds = tool->getBuildCount();

    // Undo of the run and of what the sheet placed for it: the calculation of 8 bars is back (a
    // new object), and the sheet is built again from it at once.
    const auto& steps = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.front()->getName(), "Armatura");
    iLayersManager::getInstance()->undo(1, true);
    auto* restored = dynamic_cast<pCalculationGroup*>(d.calculations->findObjectByName("calc"));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(tool->getCurrentCalcolo(), restored) << "the selection comes back with the document";
    EXPECT_GT(tool->getBuildCount(), builds);
    ASSERT_NE(tool->getLayout(), nullptr);
    EXPECT_EQ(tool->getLayout()->getCalculation(), restored);
    unsigned most = 0;
    for (const auto& s : restored->getUlsCheckRes().structural.checkReinf.sections)
        most = std::max(most, s->getAf(FERRO_VERTICE).nBars);
    EXPECT_EQ(most, 8u);
}

TEST_F(ReinforcementResults, ASectionWithBarsOfTwoDiametersIsCreditedNoMoreThanTheyHold) {
    // A rectangular wall, valle face only: 6Ø16 over the top two sections, 4Ø20 below. The
    // layout runs 6Ø16 down the whole wall and adds 1Ø20 where 4Ø20 were asked (4·314 - 6·201
    // = 50 mm² left, one bar of 20). No unification: the sections stand 2 m apart.
    d.describe(layout_test::rectangle(800.0, 600.0), 1000.0, 10000.0);
    d.drawing->set_lminferro_m(1.0);
    d.designed().sections.clear();
    const xBracket stirrups(10, 2, 200);
    for (int i = 0; i < 5; ++i)
        d.addRect(2000.0 * i, {}, i < 2 ? xReinforcementBar(6, 16) : xReinforcementBar(4, 20), {}, stirrups);
    pSetReinforcementIA* tool = push();
    ASSERT_NE(tool->getLayout(), nullptr);
    const CarpPalo* pile = tool->getLayout()->getPile();
    ASSERT_NE(pile, nullptr);

    int mixed = 0;
    ASSERT_EQ(d.placed().sections.size(), 5u);
    for (const auto& s : d.placed().sections) {
        // The bars of the valle face drawn across this section (a section at the head is
        // taken just below the cover, as the write-back takes it).
        const double cover = d.drawing->get_copriferro_cm() / 100.0;
        double z = -s->z / 1000.0;
        if (std::fabs(z) < cover)
            z = -1.001 * cover;
        double drawn = 0.0;
        std::set<int> diameters;
        for (const CarpFerro& bar : pile->bars) {
            if (!bar.left || bar.corner || bar.polyline.empty())
                continue;
            double low = 1e9, high = -1e9;
            for (const Point2d& p : bar.polyline) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
            if (low - 1e-6 <= z && z <= high + 1e-6) {
                drawn += barArea(bar.count, bar.diameter);
                diameters.insert(bar.diameter);
            }
        }
        const double credited = s->getAf(FERRO_VALLE).area();
        EXPECT_LE(credited, drawn + 1e-6) << "section at " << s->z << " mm";
        if (diameters.size() == 2) {
            ++mixed;
            EXPECT_LE(credited, barArea(6, 16) + barArea(1, 20) + 1e-6) << "section at " << s->z << " mm";
            EXPECT_GE(credited, barArea(6, 16) - 1e-6) << "the Ø16 bars are all credited";
        }
    }
    EXPECT_GE(mixed, 2) << "the sections of 4Ø20 carry both diameters";
}
