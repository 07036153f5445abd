// The stratigraphy check on small documents: the missing or empty stratigraphies, the top
// profile, the soils and the overlap of neighbouring layers. The geometry callbacks run before
// every check, as before a calculation.

#include "plugins/Lorvin/mStratigrafiaExceptionBlock.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/tests/LorvinDocument.h"

#include "framework/scene/interaction/iExceptionItem.h"
#include "family/model/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace lorvin_stratigraphy_check_test {

using namespace lorvin_test;
using ferrow_test::tTestWall;

namespace {

// The fixture of all the tests here: it keeps one shared soil in the document and offers helpers
// to run the check, read its findings and build layer records.
class StratigraphyCheck : public LorvinDocument {
protected:
    StratigraphyCheck() { soil = add<mTerrenoGroup>(materials, "soil"); }

    // The findings of one run, after the callbacks.
    std::vector<iExceptionItem> check() {
        // The callbacks must run first, because they bring the layers and their clipped boundaries
        // up to date, and the check reads those.
        frames();
        // Creating the block by its class name also tests that the class is registered. The
        // unique_ptr owns the object, and the cast only looks at it.
        std::unique_ptr<Kestrum> made(Kestrum::newClass("mStratigrafiaExceptionBlock"));
        auto* block = dynamic_cast<mStratigrafiaExceptionBlock*>(made.get());
        EXPECT_NE(block, nullptr);
        if (!block)
            return {};
        block->handleExceptions();
        // Returns a copy, since the block is destroyed at the end of this function. The objects
        // named in the items belong to the document and outlive it.
        return block->getItems();
    }

    static std::vector<std::string> ids(const std::vector<iExceptionItem>& items) {
        std::vector<std::string> out;
        for (const iExceptionItem& item : items)
            out.push_back(item.getId());
        return out;
    }

    // Sets the level of the layer's top and its soil and leaves the other fields at their
    // defaults. A null soil makes a layer without one.
    mLayerData record(double quota, mTerrenoGroup* terreno) {
        mLayerData r;
        r.quota = quota;
        r.terreno = terreno;
        return r;
    }

    // Gives the layer of record i, with 0 as the uppermost. An index outside the list throws, and
    // an entry whose layer is gone gives null.
    mStratoBaseGroup* stratum(mStratigrafiaGroup* strat, std::size_t i) { return strat->getListaStrati().at(i).get(); }

    mTerrenoGroup* soil = nullptr;
};

} // namespace

TEST_F(StratigraphyCheck, AWallAloneGivesOnlyTheMissingUphillStratigraphy) {
    add<tTestWall>(geometrics, "wall");
    const std::vector<iExceptionItem> items = check();
    // The missing downhill stratigraphy gives no finding of its own, so there is exactly one.
    ASSERT_EQ(items.size(), 1u);
    const iExceptionItem& item = items[0];
    EXPECT_EQ(item.getId(), "karvo::mStratigraphyNotDefined");
    EXPECT_EQ(item.getType(), iExceptionItem::Error);
    // There is no stratigraphy to point at, so the finding names no object.
    EXPECT_EQ(item.getObject(), nullptr);
    EXPECT_EQ(item.getMessage(), "Stratigrafia di monte non definita");
    EXPECT_EQ(item.getDescription(), "Definire una stratigrafia appropriata");
    EXPECT_EQ(item.getIAClass(), "");
    EXPECT_EQ(mStratigrafiaExceptionBlock().getTitle(), "Controllo stratigrafia");
}

TEST_F(StratigraphyCheck, TheTopProfile) {
    const std::string origin = "Rilevato punto del profilo coincidente con l'origine locale";
    const std::string duplicated = "Rilevati due o piu' punti del profilo coincidenti";
    // Segments count from 1, so segment 2 runs from the second point to the third.
    const auto slope = [](int segment) { return "Rilevata pendenza del tratto " + std::to_string(segment) + " eccessiva"; };
    // Rises of 60 and 59.9 degrees over a run of 3.
    const double rise60 = 3.0 * std::sqrt(3.0), rise599 = 3.0 * std::tan(59.9 * std::numbers::pi / 180);
    // Each case lists all its messages in the order they must appear. The point repeated later
    // makes segment 2 zero long, which counts as too steep as well as duplicated. In the last case
    // the third segment drops by 3 over a run of 0.2, so falling slopes are judged like rising
    // ones.
    const struct {
        const char* what;
        mStratoBaseGroup::Profile profile;
        std::vector<std::string> messages;
    } cases[] = {
        {"a steep second segment", {{0, 0}, {5, 0}, {5.00001, 3}}, {slope(2)}},
        {"a first point repeated", {{0, 0}, {0, 0}, {5, 0}}, {origin}},
        {"a point repeated later", {{0, 0}, {5, 0}, {5, 0}, {8, 1}}, {duplicated, slope(2)}},
        {"exactly 60 degrees", {{0, 0}, {5, 0}, {8, rise60}}, {slope(2)}},
        {"59.9 degrees", {{0, 0}, {5, 0}, {8, rise599}}, {}},
        {"a steep first segment is not looked at", {{0, 0}, {0.1, 5}, {6, 5}}, {}},
        {"one point", {{0, 0}}, {"Numero di punti del profilo inferiore al minimo consentito"}},
        {"steep third segment", {{0, 0}, {5, 0}, {6, 0}, {6.2, -3}}, {slope(3)}},
    };
    auto* strat = addUphill(nullptr, {record(0.0, soil)});
    // The callbacks must run before the first layer can be fetched, because they create it from
    // the record.
    frames();
    mStratoBaseGroup* top = stratum(strat, 0);
    ASSERT_NE(top, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The qualified name calls the base class version directly, whatever the layer's own class
        // may override. The profile must then survive the callbacks that check() runs.
        top->mStratoBaseGroup::setProfile(c.profile);
        const std::vector<iExceptionItem> items = check();
        std::vector<std::string> messages;
        for (const iExceptionItem& item : items) {
            messages.push_back(item.getMessage());
            EXPECT_EQ(item.getObject(), top);
            EXPECT_EQ(item.getType(), iExceptionItem::Error);
        }
        // Compares the whole lists, so an extra, missing or reordered finding fails.
        EXPECT_EQ(messages, c.messages);
        for (const iExceptionItem& item : items) {
            if (item.getId() == "karvo::mStratProfileSlopeError") {
                EXPECT_EQ(item.getDescription(), "Impostare una pendenza inferiore a 60 gradi");
            }
        }
    }
}

TEST_F(StratigraphyCheck, LayersWithoutSoilEachGiveTheirFinding) {
    // The layer in the middle has a soil, which shows that the findings name the layers at index 0
    // and 2 and not simply the first two. Each layer is reported, even though the message is the
    // same.
    auto* strat = addUphill(nullptr, {record(0.0, nullptr), record(0.3, soil), record(0.6, nullptr)});
    const std::vector<iExceptionItem> items = check();
    ASSERT_EQ(ids(items), (std::vector<std::string>{"karvo::mStratSoilNoDefined", "karvo::mStratSoilNoDefined"}));
    EXPECT_EQ(items[0].getObject(), stratum(strat, 0));
    EXPECT_EQ(items[1].getObject(), stratum(strat, 2));
    EXPECT_EQ(items[0].getMessage(), "Tipo di terreno non assegnato");
    EXPECT_EQ(items[0].getDescription(), "Assegnare un tipo di terreno valido allo strato");
}

TEST_F(StratigraphyCheck, AnInvalidSoilIsReportedOncePerStratigraphy) {
    // The saturated weight of 1e-7 is positive and still reported, so the check works with a small
    // tolerance and not with plain zero. NaN compares false with any limit and gives no finding.
    const struct {
        const char* what;
        double specweight, satspecweight, kperm;
        std::vector<std::string> ids;
    } cases[] = {
        {"unit weight 0", 0.0, 2000.0, 1e-5, {"karvo::mSoilInvalidSpecWeight"}},
        {"saturated unit weight 1e-7", 1800.0, 1e-7, 1e-5, {"karvo::mSoilInvalidSatSpecWeight"}},
        {"permeability 0", 1800.0, 2000.0, 0.0, {"karvo::mSoilInvalidPermability"}},
        {"all three", -1.0, 0.0, -1.0,
         {"karvo::mSoilInvalidSpecWeight", "karvo::mSoilInvalidSatSpecWeight", "karvo::mSoilInvalidPermability"}},
        {"NaN values pass", std::nan(""), std::nan(""), std::nan(""), {}},
    };
    // Two uphill layers and the downhill layer share the soil.
    auto* wall = add<tTestWall>(geometrics, "wall");
    // Both uphill layers use the same soil, yet the uphill side must report it once. The downhill
    // stratigraphy reports it again, so the case with three bad values gives 3 + 3 = 6 findings.
    addUphill(wall, {record(0.0, soil), record(3.0, soil)});
    auto* downhill = add<mStratigrafiaValleGroup>(geometrics, "downhill");
    downhill->set_wall(mRetainingStructureObserver(wall));
    downhill->set_terreno(mTerrenoObserver(soil));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        soil->set_specweight(c.specweight);
        soil->set_satspecweight(c.satspecweight);
        soil->set_Kperm(c.kperm);
        const std::vector<iExceptionItem> items = check();
        std::vector<std::string> expected = c.ids;
        expected.insert(expected.end(), c.ids.begin(), c.ids.end()); // uphill, then downhill
        EXPECT_EQ(ids(items), expected);
        // The findings point at the soil to be corrected, not at the layers that use it.
        for (const iExceptionItem& item : items)
            EXPECT_EQ(item.getObject(), soil);
    }
    // The last case left NaN in the other two values, and those pass the check. The unit weight is
    // thus the one bad value, which gives one finding per stratigraphy and two in all.
    soil->set_specweight(0.0);
    const std::vector<iExceptionItem> items = check();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].getMessage(), "Valore del peso specifico non valido");
    EXPECT_EQ(items[0].getDescription(), "Assegnare al peso specifico un valore > 0");
}

TEST_F(StratigraphyCheck, NeighboursOverlappingByMoreThanFiveSquareDecimetresAreReported) {
    auto* strat = addUphill(nullptr, {record(0.0, soil), record(2.0, soil)});
    // One value on each side of the limit of 0.005.
    for (const double overlap : {0.004, 0.006}) {
        SCOPED_TRACE(overlap);
        frames();
        // The upper layer (its frame at level 0) from level 0 to -2; the lower one (its frame at
        // level -2) pokes a triangle 0.2 wide above its top, into the upper one.
        mStratoBaseGroup* upper = stratum(strat, 0);
        mStratoBaseGroup* lower = stratum(strat, 1);
        upper->getClippedBoundary() = {ring({{0, 0}, {0, -2}, {10, -2}, {10, 0}, {0, 0}})};
        // The triangle has a base of 0.2, so its area is 0.1 times its height: overlaps of 0.004
        // and 0.006 need peaks of 0.04 and 0.06.
        const double peak = overlap / 0.1;
        lower->getClippedBoundary() = {ring({{0, 0}, {0, -3}, {10, -3}, {10, 0}, {0.2, 0}, {0.1, peak}, {0, 0}})};
        std::unique_ptr<mStratigrafiaExceptionBlock> block(new mStratigrafiaExceptionBlock);
        // Calls the block directly and not through check(), whose frames() would run the geometry
        // callbacks again after the boundaries were set by hand.
        block->handleExceptions();
        const std::vector<iExceptionItem>& items = block->getItems();
        if (overlap < 0.005) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(ids(items), std::vector<std::string>{"karvo::mStratCheckIntersection"});
            // Of the two neighbours, the lower layer is the one reported, in line with the message
            // about the layer above.
            EXPECT_EQ(items[0].getObject(), lower);
            EXPECT_EQ(items[0].getMessage(), "Sovrapposizione con lo strato superiore");
            EXPECT_EQ(items[0].getDescription(),
                      "Definire una geometria dello strato tale da evitare sovrapposizioni");
        }
    }
    // The layers the callback leaves on the test wall touch without overlapping.
    auto* wall = add<tTestWall>(geometrics, "wall");
    strat->set_wall(mRetainingStructureObserver(wall));
    // New records replace the hand-made boundaries: check() runs the callbacks first, and they
    // rebuild the layers at levels 0, 3 and 8 against the wall.
    strat->set_layersdataarray({record(0.0, soil), record(3.0, soil), record(8.0, soil)});
    EXPECT_TRUE(check().empty());
}

TEST_F(StratigraphyCheck, LayersThatOnlyTouchGiveNoOverlapWithoutAWall) {
    // No wall: the model runs from x = -3 to 15 (18 wide) and is 1 deep; with a layer top at or
    // below that, its bottom is 1 below the lowest layer top. Each layer then spans from its top
    // to the next one's: its area is 18 times that thickness.
    struct Case {
        std::vector<double> quotas;
        std::vector<double> thickness;
    };
    // With tops at 0 and 0.5 the bottom stays at 1, which gives 0.5 and 0.5. With 0, 3 and 8 it
    // moves to 8 + 1 = 9, which gives 3, 5 and 1. A top exactly at 1 already counts as reaching
    // the bottom and moves it to 2.
    for (const Case& c : {Case{{0.0, 0.5}, {0.5, 0.5}}, Case{{0.0, 3.0, 8.0}, {3.0, 5.0, 1.0}},
                          Case{{0.0, 0.5, 3.0}, {0.5, 2.5, 1.0}}, Case{{0.0, 1.0}, {1.0, 1.0}}}) {
        SCOPED_TRACE(c.quotas.back());
        mStratigraphy records;
        for (const double quota : c.quotas)
            records.push_back(record(quota, soil));
        auto* strat = addUphill(nullptr, records);
        const std::vector<iExceptionItem> items = check();
        EXPECT_TRUE(items.empty()) << (items.empty() ? "" : items[0].getId());
        ASSERT_EQ(strat->getListaStrati().size(), c.quotas.size());
        // For the first case each area is 18 * 0.5 = 9. Checking the areas shows that the layers
        // have real geometry, so the empty list of findings does not come from empty boundaries.
        for (std::size_t i = 0; i < c.quotas.size(); ++i)
            EXPECT_NEAR(clippedArea(stratum(strat, i)), 18.0 * c.thickness[i], 1e-9) << i;
        // Takes the stratigraphy out of the document, so the next case is checked with its own
        // uphill stratigraphy alone.
        layer->removeObject(strat, true);
    }
}

TEST_F(StratigraphyCheck, EmptyAndDeadLayerLists) {
    auto* uphill = add<mStratigrafiaMonteGroup>(geometrics, "uphill");
    auto* downhill = add<mStratigrafiaValleGroup>(geometrics, "downhill");
    frames(); // whatever the additions asked for
    // The downhill list is cleared by hand after the pending callbacks have run; the uphill
    // stratigraphy was added without records and is found empty as it stands.
    downhill->setListaStrati({});
    std::vector<iExceptionItem> items = check(); // nothing asks for the callbacks again
    ASSERT_EQ(ids(items), (std::vector<std::string>{"karvo::mEmptyStratigraphyError", "karvo::mEmptyStratigraphyError"}));
    EXPECT_EQ(items[0].getObject(), uphill);
    EXPECT_EQ(items[0].getMessage(), "Nessuno strato presente nella stratigrafia di monte");
    EXPECT_EQ(items[1].getObject(), downhill);
    EXPECT_EQ(items[1].getMessage(), "Nessuno strato presente nella stratigrafia di valle");
    EXPECT_EQ(items[1].getDescription(), "Aggiungere almeno uno strato");

    // Lists that hold only entries whose layers are gone pass the emptiness test and give nothing.
    {
        // These two references are the sole owners of the layers, so both layers are deleted at
        // the closing brace while the observers stay in the lists and turn null.
        osg::ref_ptr<mStratoPerPuntiGroup> gone = new mStratoPerPuntiGroup;
        osg::ref_ptr<mStratoPerPuntiGroup> gone2 = new mStratoPerPuntiGroup;
        uphill->setListaStrati({mStratoObserver(gone.get()), mStratoObserver(gone2.get())});
        downhill->setListaStrati({mStratoObserver(gone.get())});
    }
    // Dead entries still count in the size of the list. This makes sure the next check really
    // meets them and not an empty list.
    ASSERT_EQ(uphill->getListaStrati().size(), 2u);
    EXPECT_TRUE(check().empty());
}

} // namespace lorvin_stratigraphy_check_test
