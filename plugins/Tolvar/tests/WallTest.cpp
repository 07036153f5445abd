// The wall of piles: defaults, the corrections its setters make, its section, its record and
// its FEM element.

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "family/model/mSectionGroup.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <limits>

using namespace ferrow_test;

namespace {

// Only the base is set, the height stays as the class makes it. The caller must hold the returned
// pointer for as long as the wall needs the section: the wall gets an observer, which does not
// keep it alive.
osg::ref_ptr<mRectangularSectionGroup> sectionOfWidth(double width) {
    osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
    section->set_base(width);
    return section;
}

// The x extent of the boundary (vertices 1 and 5).
std::pair<double, double> extent(const pPileSheetPilingGroup& wall) {
    // The outline runs head centre, left head, left toe, toe centre, right toe, right head, head
    // centre, so 1 and 5 are the two head corners. at() throws on an outline that is too short
    // instead of reading past its end. Halving a double is exact, so the tests may compare these
    // pairs with ==.
    return {wall.getBoundary().at(1).x(), wall.getBoundary().at(5).x()};
}

// The class part of the wall, written by hand in the version-5 layout.
std::string wallPayload(std::int32_t sectionUid, double distance, double length, std::int32_t piles,
                        const pSpringIntervalDataArray& intervals, std::int32_t paramDisUid, double base,
                        double height) {
    // The fields stand without names or gaps, so their order is the format: section id, spacing,
    // length, number of piles, number of intervals, the intervals, drawing parameters id, beam
    // width, beam height. An empty array writes the count 0 and goes straight on to the drawing
    // parameters id.
    std::string bytes = int32Bytes(sectionUid) + doubleBytes(distance) + doubleBytes(length) + int32Bytes(piles) +
                        int32Bytes(std::int32_t(intervals.size()));
    for (const pSpringInterval& interval : intervals)
        bytes += int32Bytes(interval.rule) + doubleBytes(interval.length) + doubleBytes(interval.factor);
    return bytes + int32Bytes(paramDisUid) + doubleBytes(base) + doubleBytes(height);
}

} // namespace

TEST(PileWall, NewWallHasTheDefaults) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    EXPECT_EQ(wall->get_numpiles(), 3);
    EXPECT_DOUBLE_EQ(wall->get_pilesdistance(), 1.0);
    EXPECT_DOUBLE_EQ(wall->get_pileslength(), 5.0);
    EXPECT_DOUBLE_EQ(wall->get_depth(), 3.0);
    // The width is the number of piles times their spacing, here 3 x 1.0.
    EXPECT_DOUBLE_EQ(wall->getWidth(), 3.0);
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 0.6);
    EXPECT_DOUBLE_EQ(wall->get_altezzaTrave(), 0.8);
    EXPECT_EQ(wall->get_intervals(), pSpringIntervalDataArray{pSpringInterval(0, 1.0, 1.0)});
    EXPECT_EQ(wall->getColor(), osg::Vec4f(0.505f, 0.505f, 0.505f, 1.0f));
    // An id of -1 stands for no link.
    EXPECT_EQ(wall->getSectionUid(), -1);
    EXPECT_EQ(wall->getParamDisUid(), -1);
    // Without a section the half width is 0.01. The outline starts at the head centre, goes down
    // the negative x side to y = -5 (minus the piles' length) and comes back up the other side, so
    // the first and last vertices coincide.
    const std::vector<osg::Vec3d> expected = {{0, 0, 0},     {-0.01, 0, 0}, {-0.01, -5, 0}, {0, -5, 0},
                                              {0.01, -5, 0}, {0.01, 0, 0},  {0, 0, 0}};
    EXPECT_EQ(wall->getBoundary(), expected);
    // The top point is the closing vertex, 6, not vertex 0 at the same place; the key point is the
    // toe centre, 3.
    EXPECT_EQ(wall->getTopPointIndex(), 6);
    EXPECT_EQ(wall->getKeyPointIndex(), 3);
    osg::Vec3d toe;
    ASSERT_TRUE(wall->getKeyPoint(toe));
    EXPECT_EQ(toe, osg::Vec3d(0, -5, 0));
    // The anchors read these two by name.
    EXPECT_DOUBLE_EQ(wall->getClass()->getProperty("pilesdistance", true)->getValue<double>(wall.get()), 1.0);
    EXPECT_EQ(wall->getClass()->getProperty("numpiles", true)->getValue<std::int32_t>(wall.get()), 3);
}

// A table of single edits, each made on a new wall, so no case sees the correction of another. The
// edits are lambdas without captures because they are stored as plain function pointers.
TEST(PileWall, SettersCorrectPilesLengthAndBeam) {
    struct Case {
        const char* what;
        void (*edit)(pPileSheetPilingGroup&);
        std::int32_t piles;
        double length;
        double width;
    } cases[] = {
        {"no piles", [](pPileSheetPilingGroup& w) { w.set_numpiles(0); }, 1, 5.0, 1.0},
        {"negative piles", [](pPileSheetPilingGroup& w) { w.set_numpiles(-4); }, 1, 5.0, 1.0},
        {"more piles", [](pPileSheetPilingGroup& w) { w.set_numpiles(7); }, 7, 5.0, 7.0},
        {"wider spacing", [](pPileSheetPilingGroup& w) { w.set_pilesdistance(1.5); }, 3, 5.0, 4.5},
        // Piles that end above the 3 m excavation keep their length: nothing replaces it (the
        // model check reports the missing embedment).
        {"piles above the excavation", [](pPileSheetPilingGroup& w) { w.set_pileslength(2.0); }, 3, 2.0, 3.0},
        {"deeper excavation later",
         [](pPileSheetPilingGroup& w) {
             // The order matters: 4 m is still below the 3 m excavation when it is set, and only
             // the later depth of 6 m passes it. This shows that set_depth leaves the length alone
             // too.
             w.set_pileslength(4.0);
             w.set_depth(6.0);
         },
         3, 4.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
        c.edit(*wall);
        EXPECT_EQ(wall->get_numpiles(), c.piles);
        EXPECT_DOUBLE_EQ(wall->get_pileslength(), c.length);
        EXPECT_DOUBLE_EQ(wall->getWidth(), c.width);
        // The toe vertex is read with no update call in between, so the setters themselves must
        // have rebuilt the outline.
        EXPECT_DOUBLE_EQ(wall->getBoundary().at(3).y(), -c.length);
    }
}

TEST(PileWall, SectionDrivesBoundaryAndCappingBeam) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    osg::ref_ptr<mRectangularSectionGroup> section = sectionOfWidth(0.6);
    wall->set_pilesection(mSectionObserver(section.get()));
    EXPECT_EQ(wall->getSectionUid(), section->getUniqueId());
    EXPECT_EQ(extent(*wall), std::make_pair(-0.3, 0.3));

    // The beam may not be narrower than the section: 0.4 is raised to the section's 0.6, while 1.0
    // is wide enough and stays.
    wall->set_baseTrave(0.4);
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 0.6);
    wall->set_baseTrave(1.0);
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 1.0);
    // Back to exactly the section's width. Left at 1.0, the beam would already cover the 0.8
    // section below and the test would not show that a growing section widens it.
    wall->set_baseTrave(0.6);

    // The section's own change reaches the wall.
    section->set_base(0.8);
    EXPECT_EQ(extent(*wall), std::make_pair(-0.4, 0.4));
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 0.8);

    // After the link is replaced, the old section no longer drives the wall.
    osg::ref_ptr<mCircularSectionGroup> round = new mCircularSectionGroup;
    // A radius of 0.25 makes the wall 0.5 wide, hence -0.25 to 0.25.
    round->set_radius(0.25);
    wall->set_pilesection(mSectionObserver(round.get()));
    EXPECT_EQ(wall->getSectionUid(), round->getUniqueId());
    EXPECT_EQ(extent(*wall), std::make_pair(-0.25, 0.25));
    // The old section is still alive here, held by its ref_ptr, so a connection left behind would
    // show as an extent of -1.0 to 1.0.
    section->set_base(2.0);
    EXPECT_EQ(extent(*wall), std::make_pair(-0.25, 0.25));
    // The beam keeps the 0.8 it got from the first section: the correction widens it but does not
    // shrink it when a narrower section is linked.
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 0.8);

    // Without a section the wall is the 0.02 m placeholder again; a dead section likewise.
    wall->set_pilesection(mSectionObserver());
    EXPECT_EQ(wall->getSectionUid(), -1);
    EXPECT_EQ(extent(*wall), std::make_pair(-0.01, 0.01));
    wall->set_pilesection(mSectionObserver(round.get()));
    // This ref_ptr is the owner of the round section, so clearing it destroys the section while
    // the wall is still linked to it.
    round = nullptr;
    double left = 0, right = 0;
    // Both variables start at 0, which differs from the expected values, so a call that left them
    // unwritten would fail the comparison.
    wall->getDim2D(left, right);
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(-0.01, 0.01));
}

TEST(PileWall, CopyKeepsValuesIdsAndFollowsTheSection) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    osg::ref_ptr<mRectangularSectionGroup> section = sectionOfWidth(0.5);
    wall->set_pilesection(mSectionObserver(section.get()));
    wall->set_numpiles(5);
    wall->set_intervals({pSpringInterval(1, 0.4, 0.9), pSpringInterval(2, 0.6, 0.5)});
    wall->set_altezzaTrave(1.1);
    // The section is shared, not cloned: the copy must report the same id as the original.
    osg::ref_ptr<pPileSheetPilingGroup> copy =
        static_cast<pPileSheetPilingGroup*>(wall->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_STREQ(copy->libraryName(), "Tolvar");
    EXPECT_EQ(copy->get_numpiles(), 5);
    EXPECT_DOUBLE_EQ(copy->getWidth(), 5.0);
    EXPECT_EQ(copy->get_intervals(), wall->get_intervals());
    EXPECT_DOUBLE_EQ(copy->get_altezzaTrave(), 1.1);
    EXPECT_EQ(copy->getSectionUid(), section->getUniqueId());
    EXPECT_EQ(extent(*copy), std::make_pair(-0.25, 0.25));
    // The copy has to be connected to the section in its own right; 0.9 gives half widths of 0.45.
    section->set_base(0.9);
    EXPECT_EQ(extent(*copy), std::make_pair(-0.45, 0.45));
    // Its own slots work: no piles gives one.
    copy->set_numpiles(0);
    EXPECT_EQ(copy->get_numpiles(), 1);
}

// The wall is one element along its axis, whatever the number of piles (3 here). The points are
// floats, and -12 is exact in a float, so == is enough.
TEST(PileWall, FemElementRunsFromHeadToToe) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    wall->set_pileslength(12.0);
    std::vector<mFemElement> elements;
    ASSERT_TRUE(wall->getFemElements(elements));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, "Paratia");
    EXPECT_EQ(elements[0].points, (std::vector<osg::Vec3f>{{0, 0, 0}, {0, -12, 0}}));
}

using PileWallRecord = Document;

TEST_F(PileWallRecord, RoundTripKeepsEveryPropertyAndBothLinks) {
    // The section and the drawing parameters are put in the document's layers because the record
    // holds just their ids, and resolveLinks needs objects to find by them.
    mRectangularSectionGroup* section = add<mRectangularSectionGroup>(layer("mSectionsLayer"), "S1");
    section->set_base(0.7);
    auto* params = add<pVeskReinforcementSetBaseGroup>(reinforcements, "P1");
    auto* wall = add<pPileSheetPilingGroup>(geometrics, "W1");
    wall->set_pilesection(mSectionObserver(section));
    wall->set_paramDis(pParamDisObserver(params));
    wall->set_pilesdistance(1.2);
    wall->set_numpiles(4);
    wall->set_pileslength(9.5);
    wall->set_intervals({pSpringInterval(1, 0.25, 0.8), pSpringInterval(0, 0.75, 0.4)});
    wall->set_baseTrave(0.9);
    wall->set_altezzaTrave(1.0);
    const std::string record = recordOf(wall);
    const Part part = partOf(record, "pPileSheetPilingGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 5);
    // Comparing with bytes written by hand catches a change of layout that the writer and the
    // reader make together, which the round trip below would not notice.
    EXPECT_EQ(hex(part.payload), hex(wallPayload(section->getUniqueId(), 1.2, 9.5, 4, wall->get_intervals(),
                                                 params->getUniqueId(), 0.9, 1.0)));

    osg::ref_ptr<pPileSheetPilingGroup> back = new pPileSheetPilingGroup;
    // Reading restores the values and the ids. The wall then joins the layer, and resolveLinks
    // turns the ids into links.
    readRecord(back.get(), record);
    geometrics->addObject(back.get(), true);
    back->resolveLinks();
    EXPECT_DOUBLE_EQ(back->get_pilesdistance(), 1.2);
    EXPECT_EQ(back->get_numpiles(), 4);
    EXPECT_DOUBLE_EQ(back->get_pileslength(), 9.5);
    EXPECT_EQ(back->get_intervals(), wall->get_intervals());
    EXPECT_DOUBLE_EQ(back->get_baseTrave(), 0.9);
    EXPECT_DOUBLE_EQ(back->get_altezzaTrave(), 1.0);
    EXPECT_EQ(back->getSectionUid(), section->getUniqueId());
    EXPECT_EQ(back->getParamDisUid(), params->getUniqueId());
    EXPECT_EQ(back->get_pilesection().get(), section);
    EXPECT_EQ(back->getParamDis().get(), params);
    // The record holds no section width, so 0.7 / 2 = 0.35 can come only from the resolved
    // section.
    EXPECT_EQ(extent(*back), std::make_pair(-0.35, 0.35));
}

// Two ways for a link to fail: the section id belongs to an object that is not a section, and the
// drawing parameters id to none that the test adds. Both links stay empty, but the ids read are
// kept.
TEST_F(PileWallRecord, LinksToMissingOrForeignObjectsStayEmptyAndKeepTheirIds) {
    auto* plainSet = add<mReinforcementSetBaseGroup>(reinforcements, "plain");
    auto* notASection = add<pVeskReinforcementSetBaseGroup>(reinforcements, "P");
    osg::ref_ptr<pPileSheetPilingGroup> source = new pPileSheetPilingGroup;
    const std::string record =
        withPart(recordOf(source.get()), "pPileSheetPilingGroup",
                 wallPayload(notASection->getUniqueId(), 1, 5, 3, {pSpringInterval(0, 1, 1)}, 987654, 0.6, 0.8));
    auto* wall = add<pPileSheetPilingGroup>(geometrics, "W");
    readRecord(wall, record);
    wall->resolveLinks();
    EXPECT_FALSE(wall->get_pilesection().valid());
    EXPECT_FALSE(wall->get_paramDis().valid());
    EXPECT_EQ(wall->getSectionUid(), notASection->getUniqueId());
    EXPECT_EQ(wall->getParamDisUid(), 987654);
    // Drawing parameters of the family's plain class are not the wall's.
    wall->set_paramDis(pParamDisObserver(plainSet));
    // The setter takes the id of whatever set it is given; the class is checked in getParamDis,
    // which returns nothing for the plain one.
    EXPECT_EQ(wall->getParamDisUid(), plainSet->getUniqueId());
    EXPECT_FALSE(wall->getParamDis().valid());
}

TEST(PileWallOldRecords, EachVersionLoadsWhatItHolds) {
    osg::ref_ptr<pPileSheetPilingGroup> source = new pPileSheetPilingGroup;
    const std::string base = recordOf(source.get());
    // The fields that all the versions share: section id 17, spacing 1.5, length 8.0 and 6 piles,
    // which gives the width of 9.0 checked below.
    const std::string head = int32Bytes(17) + doubleBytes(1.5) + doubleBytes(8.0) + int32Bytes(6);
    // The count 2, then the rule and length of the first interval. It stops before the factor
    // because version 2 has none and version 3 appends it.
    const std::string twoIntervals = int32Bytes(2) + int32Bytes(1) + doubleBytes(0.3);
    // Version 1 ends after the shared fields, version 2 adds intervals of rule and length, version
    // 3 their factor, version 4 the drawing parameters id and the beam. Whatever a version lacks
    // keeps its default: factor 1.0, id -1, beam 0.6 by 0.8. Version 4 also has an integer (12345)
    // after the id that version 5 does not; if the reader did not step over it, the beam's 1.2 and
    // 0.9 would come back wrong.
    struct Case {
        int version;
        std::string payload;
        pSpringIntervalDataArray intervals;
        std::int32_t paramDisUid;
        double base;
        double height;
    } cases[] = {
        {1, head, {pSpringInterval(0, 1.0, 1.0)}, -1, 0.6, 0.8},
        {2, head + twoIntervals + int32Bytes(0) + doubleBytes(0.7), {{1, 0.3, 1.0}, {0, 0.7, 1.0}}, -1, 0.6, 0.8},
        {3, head + twoIntervals + doubleBytes(0.9) + int32Bytes(0) + doubleBytes(0.7) + doubleBytes(0.5),
         {{1, 0.3, 0.9}, {0, 0.7, 0.5}}, -1, 0.6, 0.8},
        {4,
         head + int32Bytes(1) + int32Bytes(2) + doubleBytes(1.0) + doubleBytes(0.6) + int32Bytes(33) +
             int32Bytes(12345) + doubleBytes(1.2) + doubleBytes(0.9),
         {{2, 1.0, 0.6}}, 33, 1.2, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
        readRecord(wall.get(), withPartVersion(base, "pPileSheetPilingGroup", c.version, c.payload));
        // The links are not resolved here, so 17 need not belong to any object.
        EXPECT_EQ(wall->getSectionUid(), 17);
        EXPECT_DOUBLE_EQ(wall->get_pilesdistance(), 1.5);
        EXPECT_DOUBLE_EQ(wall->get_pileslength(), 8.0);
        EXPECT_EQ(wall->get_numpiles(), 6);
        EXPECT_DOUBLE_EQ(wall->getWidth(), 9.0);
        EXPECT_EQ(wall->get_intervals(), c.intervals);
        EXPECT_EQ(wall->getParamDisUid(), c.paramDisUid);
        EXPECT_DOUBLE_EQ(wall->get_baseTrave(), c.base);
        EXPECT_DOUBLE_EQ(wall->get_altezzaTrave(), c.height);
    }
}

// A stored file is read as it is: piles of 2.5 m under an excavation of 4 m come back 2.5 m long
// (before, they came back raised to the depth, which hid the wall's missing embedment).
TEST(PileWallOldRecords, ShortPilesComeBackAsStored) {
    // The depth is not among the fields of wallPayload, so the 4.0 set here stays in the rest of
    // the record while the payload replaces the length of 6.0 by 2.5.
    osg::ref_ptr<pPileSheetPilingGroup> source = new pPileSheetPilingGroup;
    source->set_depth(4.0);
    source->set_pileslength(6.0);
    const std::string record = withPart(recordOf(source.get()), "pPileSheetPilingGroup",
                                        wallPayload(-1, 1, 2.5, 3, {pSpringInterval(0, 1, 1)}, -1, 0.6, 0.8));
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    readRecord(wall.get(), record);
    EXPECT_DOUBLE_EQ(wall->get_depth(), 4.0);
    EXPECT_DOUBLE_EQ(wall->get_pileslength(), 2.5);
}

TEST(PileWallOldRecords, ImpossibleIntervalCountsFailTheRead) {
    osg::ref_ptr<pPileSheetPilingGroup> source = new pPileSheetPilingGroup;
    const std::string base = recordOf(source.get());
    const std::string head = int32Bytes(-1) + doubleBytes(1.0) + doubleBytes(5.0) + int32Bytes(3);
    const std::string rest = int32Bytes(-1) + doubleBytes(0.6) + doubleBytes(0.8);
    // With 4-byte integers and 8-byte doubles an interval takes 20 bytes, and 40 bytes follow the
    // count: one interval and the closing fields. A count of 3 needs 60, so it must fail although
    // it looks plausible. The largest count must end in the same read error, not in a failed
    // allocation.
    for (std::int32_t count : {-1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 3}) {
        SCOPED_TRACE(count);
        // One interval follows, whatever the count says.
        const std::string payload = head + int32Bytes(count) + int32Bytes(1) + doubleBytes(1.0) + doubleBytes(1.0) + rest;
        osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
        // These differ from both the default and the interval in the payload, so a partly replaced
        // array would be noticed.
        wall->set_intervals({pSpringInterval(1, 0.5, 0.5), pSpringInterval(1, 0.5, 0.5)});
        const auto before = wall->get_intervals();
        EXPECT_THROW(readRecord(wall.get(), withPart(base, "pPileSheetPilingGroup", payload)), KestrumReadError);
        // A failed read leaves the intervals as they were. The fields before the count are not
        // compared, so the test promises nothing about them.
        EXPECT_EQ(wall->get_intervals(), before);
    }
}
