// The link chooser of a catalogue in the real property grid, with the soils plug-in loaded by the
// application's loader: three soil layers of the family (links "terreno") edited at once in a
// layer of their own, picked with real key events on the chooser.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mTerreniSelectorWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QtTest/QtTest>

#include <stdexcept>
#include <string>
#include <set>
#include <vector>

namespace {

// Holds the three edited strata, so the soils' layer stays unlocked when the test locks this one.
// Its read and write do nothing, so objects of the layer itself carry no data of their own through
// a stream.
class tStrataLayer : public iNodeLayer {
    KORRIN_CLASS(tStrataLayer, iNodeLayer, 1)

public:
    tStrataLayer() = default;
    tStrataLayer(const tStrataLayer& other, const osg::CopyOp& copyop) : iNodeLayer(other, copyop) {}
    // Does not look at the present state: each call runs one beginLock or one endLock. TearDown
    // passes false after every test, also after those that never locked.
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

// Counts the grid's two notifications. The sigslot base lets its methods be connected to the
// signals.
struct Notes : sigslot::has_slots<sigslot::multi_threaded_local> {
    int begins = 0;
    int ends = 0;
    void begin(iProperty*) { ++begins; }
    void end(iProperty*) { ++ends; }
};

// SetUp selects all three strata in one layer and points the grid at it, so a single chooser edits
// three links at once.
class SoilLinkItem : public testing::Test {
protected:
    void SetUp() override {
        soils = iLayersManager::getLayer("mTerreniLayer");
        ASSERT_NE(soils, nullptr);
        // The layer is made from its class name, which KORRIN_REGISTER further down makes known.
        // The cast gives null if a layer of another class comes back.
        strata =
            dynamic_cast<tStrataLayer*>(iLayersManager::registerNodeLayerClass("tStrataLayer", "tStrata"));
        ASSERT_NE(strata, nullptr);
        // The order matters: the tests expect the first Down key to reach sand, and the second to
        // try clay.
        sand = addSoil("Sabbia");
        clay = addSoil("Argilla");
        for (int i = 0; i < 3; ++i) {
            osg::ref_ptr<mStratoTerrenoGroup> stratum = new mStratoTerrenoGroup;
            stratum->set_name("Strato " + std::to_string(i + 1));
            strata->addObject(stratum.get(), true);
            strata->addObjectSelection(stratum.get());
            layers.push_back(stratum.get());
        }
        grid = new iPropertyEditor;
        // Connected before the grid is built, so a notification sent during the build would be
        // counted too and break the expected count of 1 after a pick.
        grid->signalBeginObjectsPropertyChanged.connect(&notes, &Notes::begin);
        grid->signalEndObjectsPropertyChanged.connect(&notes, &Notes::end);
        grid->setViewModel(strata);
        grid->buildOrUpdate(true);
        grid->resize(360, 480);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
        // One widget seen through two types: `item` for the property side, `chooser` for its combo
        // box. Both pointers die with the grid.
        QWidget* widget = grid->findWidgetByProperty("mStratoTerrenoGroup::terreno");
        item = dynamic_cast<iPropertyEditorItem*>(widget);
        chooser = dynamic_cast<mTerreniSelectorWidget*>(widget);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(chooser, nullptr);
        EXPECT_STREQ(dynamic_cast<Kestrum*>(widget)->getClassName(), "mPropertyEditorItemTerrenoSelector");
    }
    void TearDown() override {
        // The grid goes first, while the objects it shows still exist. The lock is lifted next,
        // because the lock test ends with the layer locked, and only then are the objects removed.
        delete grid;
        strata->setLocked(false);
        for (mStratoTerrenoGroup* stratum : layers)
            strata->removeObject(stratum, true);
        soils->removeObject(sand, true);
        soils->removeObject(clay, true);
    }
    // The local reference ends at the return, so the raw pointer stays valid only as long as the
    // layer holds the soil.
    mTerrenoGroup* addSoil(const std::string& name) {
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        soil->set_name(name);
        soils->addObject(soil.get(), true);
        return soil.get();
    }
    // Read from the strata themselves, not from the chooser, in the order they were made; an empty
    // link gives nullptr.
    std::vector<mTerrenoGroup*> links() const {
        std::vector<mTerrenoGroup*> out;
        for (mStratoTerrenoGroup* stratum : layers)
            out.push_back(stratum->get_terreno().get());
        return out;
    }
    void pressDown() {
        chooser->getComboBox()->setFocus();
        QTest::keyClick(chooser->getComboBox(), Qt::Key_Down);
    }

    iNodeLayer* soils = nullptr;
    tStrataLayer* strata = nullptr;
    mTerrenoGroup* sand = nullptr;
    mTerrenoGroup* clay = nullptr;
    std::vector<mStratoTerrenoGroup*> layers;
    iPropertyEditor* grid = nullptr;
    iPropertyEditorItem* item = nullptr;
    mTerreniSelectorWidget* chooser = nullptr;
    Notes notes;
};

} // namespace

KORRIN_REGISTER(tStrataLayer)

TEST_F(SoilLinkItem, APickLinksEveryEditedObjectAsOneChange) {
    pressDown(); // from the empty choice to the first soil
    EXPECT_EQ(links(), (std::vector<mTerrenoGroup*>{sand, sand, sand}));
    // Three links were written but one begin was sent; a notification for each target would make
    // this 3.
    EXPECT_EQ(notes.begins, 1);
    EXPECT_EQ(notes.ends, 1);
    EXPECT_EQ(chooser->getValue(), sand);
}

TEST_F(SoilLinkItem, AnObjectOfAnotherClassClearsEveryLink) {
    pressDown();
    ASSERT_EQ(links(), (std::vector<mTerrenoGroup*>{sand, sand, sand}));
    // A stratum is an iNodeGroup but not an mTerrenoGroup, so the cast in pick() gives null and
    // the empty link is written to all three. The links were set to sand before, so the nulls
    // cannot be just the initial state. invokeMethod finds the slot by name and returns false when
    // there is none.
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "activated", Q_ARG(iNodeGroup*, layers[0])));
    EXPECT_EQ(links(), (std::vector<mTerrenoGroup*>{nullptr, nullptr, nullptr}));
}

TEST_F(SoilLinkItem, ALockedModelKeepsTheLinksAndShowsTheStoredOneAgain) {
    pressDown();
    strata->setLocked(true);
    pressDown(); // tries the second soil
    EXPECT_EQ(links(), (std::vector<mTerrenoGroup*>{sand, sand, sand}));
    EXPECT_EQ(chooser->getValue(), sand);
    // Still the 1 of the first pick: the refused one sends no begin.
    EXPECT_EQ(notes.begins, 1);
}

TEST_F(SoilLinkItem, ComparesTheLinkedObjects) {
    // The grid keeps its targets sorted by address, so the index of compareProperty counts in
    // that order, not in the order the layers were made.
    ASSERT_EQ(item->getTargets()->size(), 3u);
    std::vector<mStratoTerrenoGroup*> targets;
    for (Kestrum* target : *item->getTargets())
        targets.push_back(dynamic_cast<mStratoTerrenoGroup*>(target));
    ASSERT_EQ(std::set<mStratoTerrenoGroup*>(targets.begin(), targets.end()),
              std::set<mStratoTerrenoGroup*>(layers.begin(), layers.end()));
    EXPECT_FALSE(item->compareProperty(targets[0], 1)); // both empty
    // Set directly on the objects, past the chooser: compareProperty reads both links from the
    // objects, not the value shown. Clay against sand then differs, and sand against sand does
    // not.
    targets[0]->set_terreno(mTerrenoObserver(clay));
    targets[1]->set_terreno(mTerrenoObserver(sand));
    EXPECT_TRUE(item->compareProperty(targets[0], 1));
    targets[2]->set_terreno(mTerrenoObserver(sand));
    EXPECT_FALSE(item->compareProperty(targets[1], 2));
    // Three targets have the indexes 0 to 2, so at(3) throws.
    EXPECT_THROW(item->compareProperty(targets[0], 3), std::out_of_range);
}

// A click on the soil chooser of the grid opens its list right under (or over) the field, not
// somewhere else on the screen.
TEST_F(SoilLinkItem, TheListOpensAtItsField) {
    QComboBox* combo = chooser->getComboBox();
    grid->move(200, 150);
    QApplication::processEvents();
    QTest::mouseClick(combo, Qt::LeftButton);
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 10000));
    // The list is a window of its own, so both rectangles are taken in screen coordinates.
    // QRect::bottom() is top + height - 1: a field at 200 with height 24 ends at 223, and a list
    // right under it starts at 224.
    const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QRect opened = list->frameGeometry();
    // Right under the field, or right over it where the screen ends below.
    EXPECT_TRUE(opened.top() == field.bottom() + 1 || opened.bottom() == field.top() - 1)
        << "list at " << opened.x() << "," << opened.y() << " " << opened.width() << "x" << opened.height()
        << ", field at " << field.x() << "," << field.y() << " " << field.width() << "x" << field.height();
    EXPECT_EQ(opened.left(), field.left());
    combo->hidePopup();
}
