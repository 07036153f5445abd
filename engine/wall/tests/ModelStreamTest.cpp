/*
 * Pins down the binary stream format and its behaviour on damaged input. Values are little-endian,
 * an object is a frame of begin marker, version, payload and end marker, and containers put a
 * count in front. The tests write into a string, compare it with bytes built by hand, and read it
 * back through a Reader; altered bytes then show which error is thrown, what the target holds
 * afterwards and where the stream stands. Small classes in the streamtest namespace supply
 * payloads for frames, references and embedded objects. The last test measures peak memory.
 */
#include "StreamTestSupport.h"

#include "engine/wall/model/xElasticProps.h"
#include "engine/wall/model/xObjectID.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xStreamPoints.h"

#include <osg/Referenced>

#include <sys/resource.h>

#include <climits>
#include <functional>
#include <string_view>

using namespace dastel_test;

namespace streamtest {

// Stand-ins with the names and versions of classes of the results and loads: a result with a
// refused old version, and a small polymorphic family for the reference lists.
class xFemResults {
public:
    virtual ~xFemResults() = default;
    // Gives the state in which read_embedded leaves an object it could not read: value 0 and no
    // points.
    virtual void reset() {
        value = 0.0;
        points.clear();
    }

    // Declares the persistence members, among them the Write and Read defined below. Those two
    // handle the payload alone; markers and version are added around them by pub_write and
    // pub_read.
    DASTEL_IO_CLASS()

    double value = 0.0;
    std::vector<xPoint2d> points;
};

// The bare class name selects the row of the version table, so this class writes version 6 and
// refuses anything older. The namespace keeps it apart from an engine class of the same name.
DASTEL_IO_DEFINE(xFemResults)
void xFemResults::Write(outstream& os) const {
    // The order of the fields here must match Read, since the stream carries no field names.
    os << value;
    write_vec_obj(points, os);
}
// The int argument is left unnamed because there is a single payload layout to read.
void xFemResults::Read(instream& is, int) {
    is >> value;
    read_vec_obj(points, is);
}

// osg::Referenced puts the reference count inside the object, so lists can hold the loads through
// osg::ref_ptr and release them without an explicit delete.
class xBaseLoad : public osg::Referenced {
public:
    DASTEL_IO_CLASS()
    double value = 0.0;
};
DASTEL_IO_DEFINE(xBaseLoad)
void xBaseLoad::Write(outstream& os) const {
    os << value;
}
void xBaseLoad::Read(instream& is, int) {
    is >> value;
}

class xUniformLoad : public xBaseLoad {
public:
    DASTEL_IO_CLASS()
    std::string label;
};
DASTEL_IO_DEFINE(xUniformLoad)
void xUniformLoad::Write(outstream& os) const {
    // The base part goes first, as a complete frame nested in this payload; Read has to take it
    // back in the same order.
    xBaseLoad::pub_write(os);
    os << label;
}
void xUniformLoad::Read(instream& is, int) {
    xBaseLoad::pub_read(is);
    is >> label;
}

// The factory for the reference readers: maps a class name from the stream to a new object, or to
// null for a name it does not know. The object starts with reference count 0, so the osg::ref_ptr
// that receives it becomes its owner.
xBaseLoad* createLoad(const std::string& name) {
    if (name == "xBaseLoad")
        return new xBaseLoad;
    if (name == "xUniformLoad")
        return new xUniformLoad;
    return nullptr;
}

} // namespace streamtest

namespace {

using streamtest::xBaseLoad;
using streamtest::xFemResults;
using streamtest::xUniformLoad;

// Runs f and returns what() of the std::exception it throws ("" when it throws none).
std::string errorOf(const std::function<void()>& f) {
    // Only std::exception is caught. The plain int thrown for a refused version would pass
    // through, which is why the version test has its own try block.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(EngineStream, RawValuesTakeFourFourAndEightBytesLittleEndian) {
    const std::string bytes = writeBytes([](outstream& os) {
        // The bytes within each positive test value differ, so a wrong byte order cannot go
        // unnoticed; -2 shows the sign carried in two's complement as FE FF FF FF.
        os << 0x01020304u << xlong32(-2) << xint64(0x0102030405060708LL) << 0xFFFFFFFFu;
    });
    const std::string expected = std::string("\x04\x03\x02\x01", 4) + std::string("\xFE\xFF\xFF\xFF", 4) +
                                 std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) +
                                 std::string("\xFF\xFF\xFF\xFF", 4);
    EXPECT_EQ(bytes, expected);

    Reader r(bytes);
    unsigned int u = 0, u2 = 0;
    xlong32 l = 0;
    xint64 i64 = 0;
    r.is >> u >> l >> i64 >> u2;
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(i64, 0x0102030405060708LL);
    EXPECT_EQ(u2, 0xFFFFFFFFu);
}

TEST(EngineStream, TypedValuesRoundTrip) {
    const std::string bytes = writeBytes([](outstream& os) {
        // A string literal converts to bool by a standard conversion, which C++ prefers to the
        // user-defined one to std::string. Without an overload of its own the literal would go out
        // as a single true.
        os << -7 << 2.5e-300 << true << std::string("Ø già") << "literal" << false << xint64(-5);
    });
    Reader r(bytes);
    int i = 0;
    double d = 0;
    bool b1 = false, b2 = true;
    std::string s1, s2;
    xint64 l = 0;
    r.is >> i >> d >> b1 >> s1 >> s2 >> b2 >> l;
    EXPECT_EQ(i, -7);
    EXPECT_EQ(d, 2.5e-300);
    EXPECT_TRUE(b1);
    EXPECT_EQ(s1, "Ø già");
    EXPECT_EQ(s2, "literal"); // a literal is a string, not a bool
    EXPECT_FALSE(b2);
    EXPECT_EQ(l, -5);
    // Nothing left over means that each value was read with exactly the size it was written with.
    EXPECT_EQ(r.left(), 0);
}

TEST(EngineStream, WithoutStreamNothingHappens) {
    // Default-constructed streams have no underlying stream. Every operation below must then do
    // nothing: targets keep their values and positions read as 0.
    outstream os;
    instream is;
    xPoint2d p(1, 2);
    p.pub_write(os); // writes nothing, does not crash
    int i = 42;
    std::string s = "kept";
    is >> i >> s;
    EXPECT_EQ(i, 42);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(is.tellg(), std::streampos(0));
    EXPECT_EQ(os.tellp(), std::streampos(0));
    is.seekg(10, 0);
    os.seekp(10, 0);
    is.clear(0, false);
}

TEST(EngineStream, ClassTables) {
    // Copy of the list of persistent classes of the engine.
    const char* names[] = {
        "AnchorSoll",
        "diag_Point",
        "DispData",
        "Fsoil",
        "NodeModulus",
        "PressAtEnds",
        "reacTerr",
        "rigidBodyMotionCheck",
        "TraveResults",
        "verificaSifonamento",
        "verificaSollevamento",
        "verificheIdrauliche",
        "xAnchorResults",
        "xBaseLoad",
        "xBaseResults",
        "xBeamStress",
        "xBearCapacityPile",
        "xBendShearCombResults",
        "xBendShearResults",
        "xBoundSoilLayer",
        "xBracket",
        "xBracketSettings",
        "xBulbAnchor",
        "xCheckCombID",
        "xCheckSettings",
        "xCircShear",
        "xCircularReinfSettings",
        "xClipData",
        "xCombRes",
        "xCombResults",
        "xConcenterdLoad",
        "xConcreteProps",
        "xDescription",
        "xDesignSoil",
        "xDiagram",
        "xDistribuitedLoad",
        "xDistribuitedTorque",
        "xEarthPress",
        "xElasticProps",
        "xFemLoadCond",
        "xFemNodeData",
        "xFemNodeData_pos",
        "xFemResults",
        "xFlexCheck",
        "xGeoAnchorCombRes",
        "xGeoAnchorResults",
        "xGeotechnicalAnchorDesign",
        "xGeotechnicalPileDesign",
        "xGridPointResults",
        "xHydrostaticPress",
        "xLayerPress",
        "xLinearLoad",
        "xLoadCond",
        "xLoadCondPress",
        "xLoadPress",
        "xLocalizedLoad",
        "xMaterialProps",
        "xNastriformLoad",
        "xObjectID",
        "xPile_Sheetpiling",
        "xPoint2d",
        "xPointStress",
        "xPuntiformLoad",
        "xRectReinfSettings",
        "xRectShear",
        "xReinfCircSection",
        "xReinfCrossSection",
        "xReinforcement",
        "xReinforcement_Settings",
        "xReinforcement_SettingsTrave",
        "xReinforcementBar",
        "xReinfRectSection",
        "xrigidBodyDesign",
        "xSectionCheck",
        "xSeismicAction",
        "xSeismicActionEC8",
        "xSeismicActionNTC2008",
        "xServiceabilityLimitStates",
        "xServiceLimitDispCombRes",
        "xServiceLimitDisplacements",
        "xShear",
        "xShearCombResults",
        "xShearResults",
        "xSheetpiling_Props",
        "xSheetpilingMaterial",
        "xSheetpilingRes",
        "xShpileLoad",
        "xSlopeStability",
        "xSlopeStabilityDesign",
        "xSoilLoad",
        "xSoilProps",
        "xSollVector",
        "xSteelProps",
        "xStrAnchorCombRes",
        "xStrAnchorResults",
        "xStructCombRes",
        "xStructuralAnchorDesign",
        "xStructuralDesign",
        "xSubgradeReactionModulus",
        "xTorqueLoad",
        "xUltimateLimitStates",
        "xUniformLoad",
    };
    // The sizes are asserted first because the loop indexes both arrays up to 102. Rows are
    // compared by position, so the order of the table counts as well as its content.
    ASSERT_EQ(std::size(names), 102u);
    ASSERT_EQ(dastel::kIoClassCount, 102u);
    for (std::size_t i = 0; i < 102; ++i)
        EXPECT_STREQ(dastel::kIoClassNames[i], names[i]) << "row " << i;

    // Copy of the version table: name, version written, oldest read (0: any).
    const dastel::IoClassVersion versions[] = {
        {"xFemResults", 6, 6},
        {"xStructCombRes", 6, 5},
        {"xCheckSettings", 4, 4},
        {"xReinforcement_Settings", 4, 4},
        {"xUltimateLimitStates", 4, 4},
        {"xCircularReinfSettings", 3, 3},
        {"xStructuralDesign", 3, 3},
        {"Fsoil", 2, 2},
        {"PressAtEnds", 2, 2},
        {"rigidBodyMotionCheck", 2, 2},
        {"xBendShearCombResults", 2, 2},
        {"xBracket", 2, 2},
        {"xClipData", 2, 2},
        {"xCombRes", 2, 2},
        {"xCombResults", 2, 2},
        {"xGridPointResults", 2, 2},
        {"xReinfRectSection", 2, 2},
        {"xReinforcement", 2, 2},
        {"xStrAnchorCombRes", 2, 2},
        {"xPile_Sheetpiling", 2, 0},
        {"xSoilProps", 2, 0},
    };
    // A row such as {6, 5} means that version 6 is written and 5 is still read. An oldest version
    // of 0 sets no lower limit, which is how version 1 of xSoilProps stays readable.
    ASSERT_EQ(std::size(dastel::kIoClassVersions), std::size(versions));
    for (std::size_t i = 0; i < std::size(versions); ++i) {
        EXPECT_STREQ(dastel::kIoClassVersions[i].name, versions[i].name);
        EXPECT_EQ(dastel::kIoClassVersions[i].written, versions[i].written) << versions[i].name;
        EXPECT_EQ(dastel::kIoClassVersions[i].oldest, versions[i].oldest) << versions[i].name;
    }
    // A class without a row writes version 1 and accepts any older one. Being in a static_assert,
    // the lookup must also work at compile time.
    static_assert(dastel::ioClassVersion("xPoint2d").written == 1 &&
                  dastel::ioClassVersion("xPoint2d").oldest == 0);
    static_assert(dastel::ioClassVersion("xFemResults").written == 6);
}

TEST(EngineStream, FrameOfAVersionedClass) {
    xFemResults r;
    r.value = 3.5;
    const std::string bytes = writeBytes([&](outstream& os) { r.pub_write(os); });
    // 4 + 4 + 8 + 4 + 4 = 24 bytes: begin marker, version 6 from the table, the value, a count of
    // 0 for the empty point list, and the end marker.
    EXPECT_EQ(bytes, le32(0x01010101) + le32(6) + leDouble(3.5) + le32(0) + le32(0x02020202));
    EXPECT_EQ(r.getIOClass(), "xFemResults");
}

TEST(EngineStream, VersionBelowTheOldestIsThrownAsInt) {
    // A hand-made version-5 frame; nothing of the payload may be read.
    const std::string bytes = le32(0x01010101) + le32(5) + leDouble(9.0) + le32(0) + le32(0x02020202);
    Reader r(bytes);
    xFemResults res;
    res.value = 1.0;
    // The version arrives as a thrown int, not as an exception object, so a handler for
    // std::exception alone would miss it.
    try {
        res.pub_read(r.is);
        FAIL() << "version 5 was accepted";
    } catch (int version) {
        EXPECT_EQ(version, 5);
    }
    EXPECT_EQ(res.value, 1.0);
    // Only the begin marker and the version, 8 bytes, have been consumed; the stream stands at the
    // start of the payload.
    EXPECT_EQ(r.left(), std::streamoff(bytes.size() - 8));
}

TEST(EngineStream, MarkerErrorsNameTheMostDerivedClass) {
    const xPoint2d p(1.5, -2.0);
    // A valid frame of 28 bytes, 4 + 4 + 2·8 + 4, from which the damaged variants below are made.
    const std::string point = writeBytes([&](outstream& os) { p.pub_write(os); });

    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(instream&)> read;
        const char* expected;
    };
    std::string badBegin = point;
    badBegin[0] = '\x05';
    // One double short: y takes the end marker and the stream runs dry.
    const std::string shortPayload = point.substr(0, 16) + le32(0x02020202);
    xSheetpilingMaterial m;
    m.setName("C30");
    m.setUnitWeight(2.5e-5);
    std::string nestedBad = writeBytes([&](outstream& os) { m.pub_write(os); });
    nestedBad[8] = '\x00'; // begin marker of the nested xElasticProps frame
    std::string nestedBadEnd = writeBytes([&](outstream& os) { m.pub_write(os); });
    // Counted from the end because the nested frame holds the name, whose length would shift any
    // offset taken from the front.
    nestedBadEnd[nestedBadEnd.size() - 13] = '\x07'; // end marker of the nested frame

    const Case cases[] = {
        {"corrupted begin marker", badBegin,
         [](instream& is) {
             xPoint2d q;
             q.pub_read(is);
         },
         "bad begin marker in xPoint2d"},
        {"short payload", shortPayload,
         [](instream& is) {
             xPoint2d q;
             q.pub_read(is);
         },
         "bad end marker in xPoint2d"},
        {"nested base begin", nestedBad,
         [](instream& is) {
             // The damaged marker belongs to the nested base frame, yet the message must name
             // xSheetpilingMaterial, the class of the object being read.
             xSheetpilingMaterial q;
             q.pub_read(is);
         },
         "bad begin marker in xSheetpilingMaterial"},
        {"nested base end", nestedBadEnd,
         [](instream& is) {
             xSheetpilingMaterial q;
             q.pub_read(is);
         },
         "bad end marker in xSheetpilingMaterial"},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        EXPECT_EQ(errorOf([&] { c.read(r.is); }), c.expected) << c.what;
    }

    // Fields read before the failure keep their values.
    Reader r(shortPayload);
    // Starts at 7, so the 1.5 found in x afterwards must come from the stream. A failed read does
    // not roll the object back.
    xPoint2d q(7, 7);
    EXPECT_THROW(q.pub_read(r.is), dastel::StreamError);
    EXPECT_EQ(q.x, 1.5);
}

TEST(EngineStream, VectorOfObjectsAndEmptyContainers) {
    const std::vector<xPoint2d> points = {{1, 2}, {3, 4}, {-5, 0.25}};
    const std::string bytes = writeBytes([&](outstream& os) { write_vec_obj(points, os); });
    EXPECT_EQ(bytes.substr(0, 4), le32(3));
    // Four bytes for the count and 28 for each point's frame, 88 in all.
    EXPECT_EQ(bytes.size(), 4u + 3u * 28u);
    Reader r(bytes);
    // The target already holds a point, which must be replaced and not kept in front of the new
    // ones.
    std::vector<xPoint2d> back = {{9, 9}};
    read_vec_obj(back, r.is);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].x, points[i].x);
        EXPECT_EQ(back[i].y, points[i].y);
    }

    const std::string empty = writeBytes([](outstream& os) {
        write_vec_obj(std::vector<xPoint2d>{}, os);
        write_map(std::map<int, xPoint2d>{}, os);
    });
    EXPECT_EQ(empty, le32(0) + le32(0));
    Reader e(empty);
    // Both targets start with content, so an empty result proves that reading a count of 0 clears
    // them.
    std::vector<xPoint2d> v = {{1, 1}};
    std::map<int, xPoint2d> m = {{1, {}}};
    read_vec_obj(v, e.is);
    read_map(m, e.is);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(m.empty());
}

TEST(EngineStream, MapKeepsTheLaterValueAndReadsEmptyBelowOne) {
    const std::map<int, xPoint2d> m = {{-4, {1, 1}}, {2, {2, 2}}};
    const std::string bytes = writeBytes([&](outstream& os) { write_map(m, os); });
    // Ascending key order: key, then the value's frame.
    EXPECT_EQ(bytes.substr(0, 8), le32(2) + le32(-4));
    EXPECT_EQ(bytes.substr(36, 4), le32(2)); // 4 + 4 + a 28-byte frame

    // A hand-made map holding key 2 twice.
    const std::string frameA = writeBytes([](outstream& os) { xPoint2d(10, 0).pub_write(os); });
    const std::string frameB = writeBytes([](outstream& os) { xPoint2d(20, 0).pub_write(os); });
    // The count claims three entries but only two keys are distinct. The second entry for key 2
    // replaces 10 with 20, and all three are consumed.
    Reader dup(le32(3) + le32(2) + frameA + le32(5) + frameA + le32(2) + frameB);
    std::map<int, xPoint2d> back;
    read_map(back, dup.is);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(2).x, 20.0);
    EXPECT_EQ(back.at(5).x, 10.0);

    // A count of 0 or below empties the map without an error, even though bytes of an entry
    // follow.
    for (int count : {0, -3}) {
        Reader r(le32(count) + le32(2) + frameA);
        std::map<int, xPoint2d> target = {{1, {}}};
        EXPECT_NO_THROW(read_map(target, r.is)) << count;
        EXPECT_TRUE(target.empty()) << count;
    }
}

TEST(EngineStream, BadCountsFailBeforeAnythingIsAllocated) {
    const std::string frame = writeBytes([](outstream& os) { xPoint2d(1, 2).pub_write(os); });
    auto factory = [](const std::string& name) { return streamtest::createLoad(name); };
    struct Case {
        const char* container;
        std::function<void(instream&)> read;
    };
    // These containers live through the whole loop, so the capacity checks after it cover every
    // attempt made on them.
    std::vector<xPoint2d> objects;
    std::map<int, xPoint2d> map;
    std::vector<arma::Col<double>::fixed<2>> polygon;
    std::vector<osg::ref_ptr<xBaseLoad>> loads;
    std::vector<double> doubles;
    const Case cases[] = {
        {"read_vec_obj", [&](instream& is) { read_vec_obj(objects, is); }},
        {"read_map", [&](instream& is) { read_map(map, is); }},
        {"read_vec", [&](instream& is) { read_vec(polygon, is); }},
        {"read_vec_refptr", [&](instream& is) { read_vec_refptr(loads, is, factory); }},
        {"read_vec_val", [&](instream& is) { read_vec_val(doubles, is); }},
    };
    for (const Case& c : cases) {
        // More elements than the stream can hold: refused with a read error, nothing reserved.
        for (int count : {INT_MAX, 2}) {
            // Only ten bytes follow the count. Even the smallest element type here, a double,
            // needs 16 bytes for two elements, so both counts claim more than the stream can hold.
            Reader r(le32(count) + frame.substr(0, 10));
            EXPECT_THROW(c.read(r.is), dastel::StreamError) << c.container << " " << count;
        }
        // A negative count is a length error for every list (a map reads empty).
        Reader r(le32(-1) + frame);
        // The map is the exception, because it treats every count below one as empty.
        if (std::string_view(c.container) == "read_map")
            EXPECT_NO_THROW(c.read(r.is));
        else
            EXPECT_THROW(c.read(r.is), std::length_error) << c.container;
    }
    // Capacity, not size, is checked, since a vector that reserved memory and then failed could
    // still have size 0. A map has no capacity, so there only emptiness can be tested.
    EXPECT_EQ(objects.capacity(), 0u);
    EXPECT_EQ(polygon.capacity(), 0u);
    EXPECT_EQ(loads.capacity(), 0u);
    EXPECT_EQ(doubles.capacity(), 0u);
    EXPECT_TRUE(map.empty());
}

TEST(EngineStream, PolygonsAndPlainValueLists) {
    const std::vector<arma::Col<double>::fixed<2>> polygon = {{0, 0}, {1.5, -3}, {2, 4}};
    // std::vector<bool> hands out proxies in place of bool references, so its elements cannot be
    // read in place like those of other vectors; this list covers that case.
    const std::vector<bool> flags = {true, false, true};
    const std::vector<std::string> texts = {"a", "", "Ø"};
    const std::vector<int> ints = {-1, 7};
    const std::string bytes = writeBytes([&](outstream& os) {
        write_vec(polygon, os);
        write_vec_val(flags, os);
        write_vec_val(texts, os);
        write_vec_val(ints, os);
    });
    // Points are bare coordinates, without frames.
    EXPECT_EQ(bytes.substr(0, 4 + 32), le32(3) + leDouble(0) + leDouble(0) + leDouble(1.5) + leDouble(-3));
    Reader r(bytes);
    // Starts with five elements and must end with the three that were read.
    std::vector<arma::Col<double>::fixed<2>> polygonBack(5);
    std::vector<bool> flagsBack;
    std::vector<std::string> textsBack;
    std::vector<int> intsBack;
    read_vec(polygonBack, r.is);
    read_vec_val(flagsBack, r.is);
    read_vec_val(textsBack, r.is);
    read_vec_val(intsBack, r.is);
    ASSERT_EQ(polygonBack.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(polygonBack[i](0), polygon[i](0));
        EXPECT_EQ(polygonBack[i](1), polygon[i](1));
    }
    EXPECT_EQ(flagsBack, flags);
    EXPECT_EQ(textsBack, texts);
    EXPECT_EQ(intsBack, ints);
    EXPECT_EQ(r.left(), 0);
}

TEST(EngineStream, ListOfReferencesToPolymorphicObjects) {
    std::vector<osg::ref_ptr<xBaseLoad>> loads;
    auto* uniform = new xUniformLoad;
    uniform->value = 2.5;
    uniform->label = "q";
    loads.push_back(uniform);
    loads.push_back(new xBaseLoad);
    loads.back()->value = -1;
    // The class name goes in front of each frame as a string, its length first. The first 28 bytes
    // are 4 for the list count, 4 for the length 12, the 12 letters, and 4 + 4 for begin marker
    // and version.
    const std::string bytes = writeBytes([&](outstream& os) { write_vec_refptr(loads, os); });
    // count, class-name string, frame (whose payload starts with the base frame)
    EXPECT_EQ(bytes.substr(0, 28), le32(2) + le32(12) + "xUniformLoad" + le32(0x01010101) + le32(1));

    std::vector<osg::ref_ptr<xBaseLoad>> back = {new xBaseLoad};
    // A second reference to the old element. The count drops from 2 to 1 once the list lets go of
    // its own.
    osg::ref_ptr<xBaseLoad> old = back[0];
    Reader r(bytes);
    read_vec_refptr(back, r.is, streamtest::createLoad);
    EXPECT_EQ(old->referenceCount(), 1) << "old elements are released";
    ASSERT_EQ(back.size(), 2u);
    // The list is typed by the base class; the cast shows that the factory made the derived class
    // named in the stream and did not cut it down to the base.
    auto* u = dynamic_cast<xUniformLoad*>(back[0].get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->value, 2.5);
    EXPECT_EQ(u->label, "q");
    EXPECT_EQ(back[1]->getIOClass(), "xBaseLoad");
    EXPECT_EQ(back[1]->value, -1);

    // A name the factory rejects: the elements read so far, then empty references.
    auto onlyBase = [](const std::string& name) -> osg::ref_ptr<xBaseLoad> {
        return name == "xBaseLoad" ? new xBaseLoad : nullptr;
    };
    // The order is reversed so that the accepted class comes first and the rejected one second,
    // leaving one good element before the failure.
    std::vector<osg::ref_ptr<xBaseLoad>> swapped = {loads[1], loads[0]};
    Reader s(writeBytes([&](outstream& os) { write_vec_refptr(swapped, os); }));
    std::vector<osg::ref_ptr<xBaseLoad>> partial;
    EXPECT_EQ(errorOf([&] { read_vec_refptr(partial, s.is, onlyBase); }), "unknown class in read_vec_refptr");
    // The list keeps its full length after the error, so whoever goes on using it has to test each
    // reference with valid().
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_TRUE(partial[0].valid());
    EXPECT_FALSE(partial[1].valid());
}

TEST(EngineStream, OptionalReference) {
    // A null reference is stored as a reserved class name of 11 letters with no frame after it.
    const std::string empty = writeBytes([](outstream& os) { write_refptr(osg::ref_ptr<xBaseLoad>(), os); });
    EXPECT_EQ(empty, le32(11) + "NullIoClass");
    EXPECT_EQ(dastel::ioClass(static_cast<const xBaseLoad*>(nullptr)), "NullIoClass");

    // Begins with an object in place, so the read has to release it to pass.
    osg::ref_ptr<xBaseLoad> target = new xBaseLoad;
    // The trailing 77 can only be read correctly if the null entry consumed exactly its own 4 + 11
    // bytes.
    Reader r(empty + le32(77));
    read_refptr(target, r.is, streamtest::createLoad);
    EXPECT_FALSE(target.valid());
    int next = 0;
    r.is >> next;
    EXPECT_EQ(next, 77);

    osg::ref_ptr<xBaseLoad> full = new xUniformLoad;
    full->value = 4;
    Reader f(writeBytes([&](outstream& os) { write_refptr(full, os); }));
    read_refptr(target, f.is, streamtest::createLoad);
    ASSERT_TRUE(target.valid());
    EXPECT_EQ(target->getIOClass(), "xUniformLoad");
    EXPECT_EQ(target->value, 4);

    // A name the factory does not know reads nothing more.
    Reader u(le32(5) + "xFoo1" + le32(99));
    // Unlike read_vec_refptr, this does not throw for an unknown name: the target becomes null and
    // the stream stops just after the name, leaving whatever follows unread.
    read_refptr(target, u.is, streamtest::createLoad);
    EXPECT_FALSE(target.valid());
    u.is >> next;
    EXPECT_EQ(next, 99);
}

TEST(EngineStream, EmbeddedObjectsSkipTheOneThatFails) {
    // The value also appears in the coordinates, so the three objects differ in their points as
    // well and cannot be taken for one another.
    auto make = [](double value) {
        xFemResults r;
        r.value = value;
        r.points = {{value, 1}, {2, value}};
        return r;
    };
    const xFemResults objects[3] = {make(1), make(2), make(3)};
    // Each embedded object is preceded by the byte count of its frame, which lets the reader step
    // over a damaged one and find the next.
    const std::string bytes = writeBytes([&](outstream& os) {
        for (const xFemResults& o : objects)
            write_embedded(o, os);
    });
    // Byte count of the first object: its frame, 4 + 4 + 8 + 4 + 2 * 28 + 4 bytes.
    ASSERT_EQ(bytes.substr(0, 4), le32(80));

    struct Corruption {
        const char* what;
        std::size_t offset; // within the first object's frame
        std::string bytes;
    };
    // The offsets follow from the frame layout: the version is at 4, the point count at 8 + 8 = 16
    // after the value, and the end marker in the last four bytes at 80 - 4 = 76.
    const Corruption corruptions[] = {
        {"begin marker", 0, le32(0x01010100)}, {"refused version", 4, le32(5)},
        {"negative count", 16, le32(-1)},      {"impossible count", 16, le32(1000000)},
        {"end marker", 76, le32(0)},
    };
    for (const Corruption& c : corruptions) {
        std::string damaged = bytes;
        // The extra 4 passes over the byte count in front of the first frame. That count stays
        // intact, because skipping to the second object relies on it.
        damaged.replace(4 + c.offset, c.bytes.size(), c.bytes);
        Reader r(damaged);
        xFemResults back[3];
        // Preset to -9 with two points, so the zero and the empty list found in the first object
        // must come from the failed read and not from construction.
        for (xFemResults& b : back)
            b = make(-9);
        // A failure is reported by the return value alone. This holds for the refused version too,
        // which pub_read throws as an int.
        EXPECT_FALSE(read_embedded(back[0], r.is)) << c.what;
        EXPECT_TRUE(read_embedded(back[1], r.is)) << c.what;
        EXPECT_TRUE(read_embedded(back[2], r.is)) << c.what;
        EXPECT_EQ(back[0].value, 0.0) << c.what;
        EXPECT_TRUE(back[0].points.empty()) << c.what;
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(back[i].value, objects[i].value) << c.what;
            ASSERT_EQ(back[i].points.size(), 2u) << c.what;
            EXPECT_EQ(back[i].points[0].x, objects[i].value) << c.what;
        }
        // Both later objects were read in full and the stream is used up, so the damage in the
        // first frame moved nothing behind it.
        EXPECT_EQ(r.left(), 0) << c.what;
    }
}

} // namespace

// A 16 MiB stream whose count claims as many combination results as the bytes could hold at
// the smallest frame each: reading it costs memory in proportion to what is read, not to the
// count (before, the whole claimed vector was made up front: about 80 times the file).
TEST(EngineStream, AClaimedCountCostsOnlyWhatIsRead) {
    constexpr std::size_t fileBytes = 16u << 20;
    // The largest count that the remaining bytes could hold at the smallest frame size, so it
    // passes as plausible and the read gets as far as the first element.
    const int count = int((fileBytes - 4) / dastel::kMinFrameBytes);
    std::string bytes = le32(count);
    bytes.resize(fileBytes, '\0'); // no frame marker: the first element fails
    // The ratio gives the measurement its meaning: at more than 50 times the smallest frame, a
    // vector made for the whole claim would take over 50 times 16 MiB, about 800 MiB.
    ASSERT_GT(sizeof(xCombResults), std::size_t(50 * dastel::kMinFrameBytes))
        << "the element must be much larger than its smallest frame for this test to mean anything";

    // ru_maxrss is the highest resident size so far and never falls. It is taken after the byte
    // string was built, so that string does not count as growth.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long before = usage.ru_maxrss; // KiB
    {
        Reader r(bytes);
        std::vector<xCombResults> results;
        EXPECT_ANY_THROW(read_vec_obj(results, r.is));
    }
    // The reader and the vector are already gone here, but the peak they caused is still recorded.
    getrusage(RUSAGE_SELF, &usage);
    const long grownKiB = usage.ru_maxrss - before;
    // The reader's copy of the bytes and a little more; the claimed vector would be gigabytes.
    EXPECT_LT(grownKiB, long(3 * fileBytes / 1024)) << "peak grew by " << grownKiB << " KiB";
}
