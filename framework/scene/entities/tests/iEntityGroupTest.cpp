// Records of drawing entities and entity groups: registrations, round trips field by field,
// hand-made records (odd counts, matrices that are not inverse, unknown classes, damage) and
// one golden byte fixture of a line entity.

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Entity = osg::ref_ptr<iGeometricEntity>;

// --- Byte helpers ---------------------------------------------------------------------------

// A seekable binary buffer (object records patch their part lengths).
struct Buffer {
    // The in and out modes let the string buffer be written, patched at earlier positions and then
    // copied out. Binary mode keeps every byte as it was written.
    std::stringbuf buf{std::ios::in | std::ios::out | std::ios::binary};
    // Declared after buf because members are built in the order of declaration and the stream
    // takes the address of the buffer.
    iOutStream out{&buf};
};

// Gives the complete record that Kestrum::writeObject makes for the object. A failed write is
// reported with EXPECT_TRUE, since the ASSERT macros cannot be used in a function that returns a
// value.
std::string recordOf(Kestrum* object) {
    Buffer b;
    EXPECT_TRUE(Kestrum::writeObject(object, b.out));
    return b.buf.str();
}

// Reads into an object that already exists, so a caller can fill it first and see what reading
// replaces or keeps. A KestrumReadError passes straight through to the caller, in which case the
// check for left-over bytes is not reached. That check applies to the good records: a reader that
// stops early fails here even if the fields it read look right.
void readRecord(Kestrum* object, const std::string& bytes) {
    std::stringbuf buf(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buf);
    Kestrum::readObject(object, in);
    EXPECT_EQ(in.bytesLeft(), 0) << "the record is read whole";
}

// Bytes written with the stream encodings.
struct Bytes {
    // The writers below return *this, so a payload can be laid out as one chain in the order of
    // its fields.
    Buffer b;
    Bytes& i(std::int32_t v) { b.out.writeInt(v); return *this; }
    Bytes& d(double v) { b.out.writeDouble(v); return *this; }
    Bytes& flag(bool v) { b.out.writeBool(v); return *this; }
    Bytes& s(const std::string& v) { b.out.writeString(v); return *this; }
    // Copies bytes that are already encoded, such as a part's payload or a whole record, and adds
    // nothing in front of them. Where a length is needed, the caller writes it first, as
    // handRecord does.
    Bytes& raw(const std::string& v) { b.out.write(v.data(), static_cast<std::streamsize>(v.size())); return *this; }
    // Sixteen doubles, row by row with the column running fastest. Swapping the loops would store
    // the transposed matrix.
    Bytes& matrix(const osg::Matrixd& m) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                d(m(r, c));
        return *this;
    }
    // The flush comes first so that whatever the stream still holds is in the buffer before it is
    // copied.
    std::string str() { b.out.flush(); return b.buf.str(); }
};

// One class's share of an object record. There is no length field, because handRecord takes the
// length from the payload's size.
struct Part {
    std::string className;
    std::int32_t version;
    std::string payload;
};

// An object record laid out by hand (platform/kestrum/design.md, "Object records").
std::string handRecord(const std::string& className, std::int32_t id, const std::vector<Part>& parts) {
    Bytes r;
    // The header holds the class name, the id, an empty string and the number of parts. The id is
    // the value that getUniqueId gives after reading.
    r.s(className).i(id).s("").i(static_cast<std::int32_t>(parts.size()));
    // Each part carries its class name, version and payload length before the payload. The length
    // is what makes it possible to pass over a part without understanding its content. Parts are
    // written in the order given, and the callers list the base class first.
    for (const Part& p : parts)
        r.s(p.className).i(p.version).i(static_cast<std::int32_t>(p.payload.size())).raw(p.payload);
    return r.str();
}

// The base part of an entity.
std::string basePart(std::int32_t type, std::int32_t count, const std::vector<osg::Vec3f>& vertices,
                     const osg::Vec4f& colour, const osg::Matrixd& matrix, const osg::Matrixd& inverse, bool visible) {
    // The count is a parameter of its own and is not taken from the vertices, so a test can state
    // a count that does not match what follows, such as -1 with no vertices.
    Bytes p;
    p.i(type).i(count);
    for (const osg::Vec3f& v : vertices)
        p.d(v.x()).d(v.y()).d(v.z());
    // Colour and coordinates are floats in memory but doubles in the record. Widening a float to a
    // double and narrowing it again gives the same float, which is why the round trips can compare
    // exactly.
    for (int k = 0; k < 4; ++k)
        p.d(colour[k]);
    p.matrix(matrix).matrix(inverse).flag(visible);
    return p.str();
}

// Compares with no tolerance, since the elements are stored as doubles and must come back
// unchanged. The row and column are printed with a mismatch.
void expectSameMatrix(const osg::Matrixd& a, const osg::Matrixd& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a(r, c), b(r, c)) << r << ',' << c;
}

// Compares what the kinds have in common. The unique id is included, so reading must give the
// object the id from the record in place of the one it was created with.
void expectSameBase(const iGeometricEntity& got, const iGeometricEntity& want) {
    EXPECT_STREQ(got.getClassName(), want.getClassName());
    EXPECT_EQ(got.getType(), want.getType());
    EXPECT_EQ(got.getVertices(), want.getVertices());
    EXPECT_EQ(got.getColor(), want.getColor());
    expectSameMatrix(got.getMatrix(), want.getMatrix());
    expectSameMatrix(got.getInverseMatrix(), want.getInverseMatrix());
    EXPECT_EQ(got.getVisible(), want.getVisible());
    EXPECT_EQ(got.getUniqueId(), want.getUniqueId());
}

// --- Registrations --------------------------------------------------------------------------

TEST(iEntityRecords, Registrations) {
    const char* entities[] = {"iTriangleEntity", "iQuadEntity",   "iPolygonEntity", "iPolyLineEntity", "iPointEntity",
                              "iLineEntity",     "iCircleEntity", "iTextEntity",    "iQuoteEntity"};
    std::string parent;
    ASSERT_TRUE(Kestrum::findClass("iGeometricEntity"));
    ASSERT_TRUE(Kestrum::getParentClassName("iGeometricEntity", parent));
    EXPECT_EQ(parent, "Kestrum");
    ASSERT_TRUE(Kestrum::findClass("iEntityGroup"));
    ASSERT_TRUE(Kestrum::getParentClassName("iEntityGroup", parent));
    EXPECT_EQ(parent, "Kestrum");
    for (const char* name : entities) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Kestrum::findClass(name));
        // The string parent is shared by all the lookups, so success is asserted first. Otherwise
        // a name left over from the previous lookup could satisfy the comparison below.
        ASSERT_TRUE(Kestrum::getParentClassName(name, parent));
        EXPECT_EQ(parent, "iGeometricEntity");
        Kestrum* object = Kestrum::newClass(name);
        // The reference pointer takes hold of the new object here and releases it at the end of
        // each pass. The cast gives null if the registry made something that is not a drawing
        // entity, and the next line stops the test then.
        Entity entity = dynamic_cast<iGeometricEntity*>(object);
        ASSERT_TRUE(entity.valid());
        EXPECT_STREQ(entity->getClassName(), name);
        EXPECT_EQ(entity->getClassVersion(), 1);
    }
    Entity generic = dynamic_cast<iGeometricEntity*>(Kestrum::newClass("iGeometricEntity"));
    ASSERT_TRUE(generic.valid());
    EXPECT_EQ(generic->getType(), iGeometricEntity::GENERIC_ENTITY);
    EXPECT_TRUE(generic->getVertices().empty());
    // Registry defaults of the kinds.
    osg::ref_ptr<iCircleEntity> circle = dynamic_cast<iCircleEntity*>(Kestrum::newClass("iCircleEntity"));
    ASSERT_TRUE(circle.valid());
    EXPECT_EQ(circle->getVertices(), std::vector<osg::Vec3f>{osg::Vec3f()});
    EXPECT_EQ(circle->getRadius(), 1.0);
    EXPECT_EQ(circle->getSegments(), 8);
    osg::ref_ptr<iQuoteEntity> quote = dynamic_cast<iQuoteEntity*>(Kestrum::newClass("iQuoteEntity"));
    ASSERT_TRUE(quote.valid());
    EXPECT_EQ(quote->getVertices().size(), 2u);
    EXPECT_EQ(quote->getSize(), 1.0);
    EXPECT_EQ(quote->getOffset(), 0.1);
    EXPECT_EQ(quote->getText(), "");
    EXPECT_EQ(quote->getAlignment(), iGeometricEntity::ALIGN_LEFT_BOTTOM);
}

// --- Round trips ----------------------------------------------------------------------------

TEST(iEntityRecords, EveryKindReadsBackFieldByField) {
    // One row per kind. The loop below sets and compares the common fields itself, so fill and
    // check deal only with what a kind adds, and kinds that add nothing use the two empty
    // functions.
    struct Case {
        const char* className;
        std::function<void(iGeometricEntity&)> fill; // the kind's own fields
        std::function<void(const iGeometricEntity&, const iGeometricEntity&)> check;
    };
    const auto none = [](iGeometricEntity&) {};
    const auto same = [](const iGeometricEntity&, const iGeometricEntity&) {};
    const Case cases[] = {
        {"iGeometricEntity", none, same},
        {"iTriangleEntity", none, same},
        {"iQuadEntity", none, same},
        {"iPolygonEntity", none, same},
        {"iPolyLineEntity", none, same},
        {"iPointEntity", none, same},
        {"iLineEntity", none, same},
        {"iCircleEntity",
         [](iGeometricEntity& e) {
             auto& c = dynamic_cast<iCircleEntity&>(e);
             c.setRadius(2.75);
             // Set to 30, away from the default of 8, so that the check can tell a stored count
             // from the default of the newly created circle.
             c.setSegments(30);
         },
         [](const iGeometricEntity& got, const iGeometricEntity&) {
             const auto& c = dynamic_cast<const iCircleEntity&>(got);
             EXPECT_EQ(c.getRadius(), 2.75);
             EXPECT_EQ(c.getSegments(), 8) << "the segment count is not stored";
         }},
        {"iTextEntity",
         [](iGeometricEntity& e) {
             auto& t = dynamic_cast<iTextEntity&>(e);
             // The dash lies outside ASCII and takes several bytes in UTF-8, so the text also
             // shows that lengths are counted in bytes and not in characters.
             t.setText("Spinta — 12 kN/m");
             t.setSize(0.35);
             t.setAlignment(iGeometricEntity::ALIGN_RIGHT_TOP);
         },
         [](const iGeometricEntity& got, const iGeometricEntity&) {
             const auto& t = dynamic_cast<const iTextEntity&>(got);
             EXPECT_EQ(t.getText(), "Spinta — 12 kN/m");
             EXPECT_EQ(t.getSize(), 0.35);
             EXPECT_EQ(t.getAlignment(), iGeometricEntity::ALIGN_RIGHT_TOP);
         }},
        {"iQuoteEntity",
         [](iGeometricEntity& e) {
             auto& q = dynamic_cast<iQuoteEntity&>(e);
             q.setText("H");
             q.setSize(0.5);
             q.setOffset(-0.2);
             q.setAlignment(static_cast<iGeometricEntity::iAlignment>(42)); // stored unchanged
         },
         [](const iGeometricEntity& got, const iGeometricEntity&) {
             const auto& q = dynamic_cast<const iQuoteEntity&>(got);
             EXPECT_EQ(q.getText(), "H");
             EXPECT_EQ(q.getSize(), 0.5);
             EXPECT_EQ(q.getOffset(), -0.2);
             EXPECT_EQ(q.getAlignment(), 42);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Entity source = dynamic_cast<iGeometricEntity*>(Kestrum::newClass(c.className));
        ASSERT_TRUE(source.valid());
        // Three vertices go to each kind, even to a point or a line. The record stores a count, so
        // the list must come back whole whatever the kind normally needs.
        source->setVertices({{1.5f, -2.25f, 3}, {0.1f, 0.2f, 0.3f}, {-7, 8, 9}});
        source->setColor({0.1f, 0.6f, 0.3f, 0.5f});
        // Rotation and translation together give a matrix that differs from its inverse, so a
        // reader that swapped the two would be caught.
        source->setMatrix(osg::Matrixd::rotate(0.4, osg::Vec3d(1, 2, 3)) * osg::Matrixd::translate(4, 5, 6));
        source->setVisible(0);
        c.fill(*source);
        const std::string bytes = recordOf(source.get());

        Entity back = dynamic_cast<iGeometricEntity*>(Kestrum::newClass(c.className));
        ASSERT_TRUE(back.valid());
        readRecord(back.get(), bytes);
        expectSameBase(*back, *source);
        c.check(*back, *source);
    }
}

TEST(iEntityRecords, StoredMatricesAreTakenAsTheyAre) {
    // A matrix and an "inverse" that is not its inverse: both come back unchanged.
    const osg::Matrixd matrix = osg::Matrixd::translate(1, 2, 3);
    // The inverse of the translation above would be a translation by (-1, -2, -3). A reader that
    // worked out the inverse itself would return that and not this scaling.
    const osg::Matrixd notInverse = osg::Matrixd::scale(5, 5, 5);
    const std::string record = handRecord(
        "iPointEntity", 11,
        {{"Kestrum", 1, ""},
         {"iGeometricEntity", 1, basePart(4, 1, {{7, 8, 9}}, {1, 0, 0, 1}, matrix, notInverse, true)},
         {"iPointEntity", 1, ""}});
    osg::ref_ptr<iPointEntity> point = new iPointEntity;
    readRecord(point.get(), record);
    EXPECT_EQ(point->getPos(), osg::Vec3f(7, 8, 9));
    expectSameMatrix(point->getMatrix(), matrix);
    expectSameMatrix(point->getInverseMatrix(), notInverse);
    // Equal bytes also require the id 11, the type 4 and the part versions to survive the round
    // trip, not just the fields compared above.
    EXPECT_EQ(recordOf(point.get()), record) << "written back byte for byte";
}

TEST(iEntityRecords, CountOfZeroOrLessGivesNoVertices) {
    // The last value is the smallest 32-bit integer. It is written as a subtraction because
    // 2147483648 does not fit an int, so negating it directly would give a wider type.
    for (std::int32_t count : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(count);
        const std::string record = handRecord(
            "iPolygonEntity", 12,
            {{"Kestrum", 1, ""},
             {"iGeometricEntity", 1, basePart(3, count, {}, {0.25f, 0.5f, 0.75f, 1}, osg::Matrixd(), osg::Matrixd(), false)},
             {"iPolygonEntity", 1, ""}});
        // The polygon starts with two vertices, so an empty list afterwards shows that reading
        // replaced them and did not merely add none.
        osg::ref_ptr<iPolygonEntity> polygon = new iPolygonEntity({{1, 1, 1}, {2, 2, 2}});
        readRecord(polygon.get(), record);
        EXPECT_TRUE(polygon->getVertices().empty());
        EXPECT_EQ(polygon->getColor(), osg::Vec4f(0.25f, 0.5f, 0.75f, 1)) << "the fields behind the count";
        EXPECT_FALSE(polygon->getVisible());
    }
}

TEST(iEntityRecords, DamagedRecordsThrowWithoutAllocating) {
    // A vertex count that the stream cannot hold.
    const std::string huge = handRecord(
        "iPolygonEntity", 13,
        {{"Kestrum", 1, ""}, {"iGeometricEntity", 1, Bytes().i(3).i(2147483647).d(0).d(0).d(0).str()}});
    osg::ref_ptr<iPolygonEntity> polygon = new iPolygonEntity;
    // The record claims 2147483647 vertices but holds the three doubles of a single one. At 24
    // bytes each the claim would come to about 51 GB, so the count has to be checked against the
    // bytes left before memory is reserved.
    EXPECT_THROW(readRecord(polygon.get(), huge), KestrumReadError);

    // A record cut short inside the base part.
    osg::ref_ptr<iLineEntity> line = new iLineEntity({1, 2, 3}, {4, 5, 6});
    const std::string whole = recordOf(line.get());
    osg::ref_ptr<iLineEntity> back = new iLineEntity;
    // A line record is 442 bytes long, as the golden test shows. Cutting 60 removes the 23 bytes
    // of the empty iLineEntity part, the visible flag and the last 36 bytes of the inverse matrix,
    // so the data ends in the middle of a double.
    EXPECT_THROW(readRecord(back.get(), whole.substr(0, whole.size() - 60)), KestrumReadError);

    // A group claiming more entries than the stream can hold.
    const std::string group = handRecord("iEntityGroup", 14,
                                         {{"Kestrum", 1, ""}, {"iEntityGroup", 1, Bytes().i(1000000).flag(true).str()}});
    iEntityGroup target;
    // A million entries are claimed while only the one flag follows. The group must refuse the
    // record and stay empty.
    EXPECT_THROW(readRecord(&target, group), KestrumReadError);
    EXPECT_EQ(target.getSize(), 0u);
}

// --- Groups ---------------------------------------------------------------------------------

TEST(iEntityRecords, GroupReadsBackEveryKindAndAppends) {
    iEntityGroup group;
    group.pushEntity(new iTriangleEntity({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    group.pushEntity(new iPolyLineEntity({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}})); // a polyline reads back too
    group.pushEntity(new iCircleEntity({1, 2, 0}, 3.0, 30));
    group.pushEntity(new iTextEntity("Quota", {0, 1, 0}, 0.2, iGeometricEntity::ALIGN_CENTER_TOP));
    group.pushEntity(new iQuoteEntity({0, 0, 0}, {5, 0, 0}, 0.3, 0.1, "L", iGeometricEntity::ALIGN_CENTER_BOTTOM));
    group.setVisible(0);
    const std::string bytes = recordOf(&group);

    iEntityGroup back;
    back.pushEntity(new iPointEntity({9, 9, 9})); // reading appends to what is there
    readRecord(&back, bytes);
    EXPECT_FALSE(back.getVisible());
    ASSERT_EQ(back.getSize(), group.getSize() + 1);
    EXPECT_STREQ(back.getEntities()[0]->getClassName(), "iPointEntity");
    // The point that was there before sits at index 0, so entry i of the source is found at i + 1.
    for (std::size_t i = 0; i < group.getSize(); ++i) {
        SCOPED_TRACE(i);
        expectSameBase(*back.getEntities()[i + 1], *group.getEntities()[i]);
    }
    const auto* polyline = dynamic_cast<const iPolyLineEntity*>(back.getEntities()[2].get());
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->getType(), iGeometricEntity::POLYLINE_ENTITY);
    const auto* quote = dynamic_cast<const iQuoteEntity*>(back.getEntities()[5].get());
    ASSERT_NE(quote, nullptr);
    // The full text joins the label and the measured length, here the distance 5 from (0, 0, 0) to
    // (5, 0, 0). It is worked out from the fields read back, so it also proves that both end
    // points arrived.
    EXPECT_EQ(quote->getFullText(), "L - 5");

    // An empty group writes a count of 0 and its flag.
    iEntityGroup empty;
    iEntityGroup emptyBack;
    readRecord(&emptyBack, recordOf(&empty));
    EXPECT_EQ(emptyBack.getSize(), 0u);
    EXPECT_TRUE(emptyBack.getVisible());
}

TEST(iEntityRecords, GroupStepsOverEntriesItCannotCreate) {
    // Entry 1: a class this program does not know, with parts of its own.
    const std::string foreign = handRecord(
        "tSplineEntityOfAnotherProgram", 21,
        {{"Kestrum", 1, ""},
         {"iGeometricEntity", 1, basePart(11, 2, {{1, 1, 1}, {2, 2, 2}}, {1, 1, 1, 1}, osg::Matrixd(), osg::Matrixd(), true)},
         {"tSplineEntityOfAnotherProgram", 4, Bytes().d(0.5).i(3).s("knots").str()}});
    // Entry 2: a registered class that is not a drawing entity.
    iEntityGroup nested;
    // The nested group holds an entity of its own. That line must be passed over with its group
    // and must not turn up in the outer one.
    nested.pushEntity(new iLineEntity({5, 5, 5}, {6, 6, 6}));
    // Entry 3: a line, which must read correctly behind the two.
    osg::ref_ptr<iLineEntity> line = new iLineEntity({1, 2, 3}, {4, 5, 6});
    line->setColor({0, 0, 1, 1});

    // A group's payload is the number of entries, then for each entry its class name followed by
    // its complete record, and last the visible flag. The name therefore stands twice, once in
    // front of the record and once inside it.
    Bytes payload;
    payload.i(3);
    payload.s("tSplineEntityOfAnotherProgram").raw(foreign);
    payload.s("iEntityGroup").raw(recordOf(&nested));
    payload.s("iLineEntity").raw(recordOf(line.get()));
    payload.flag(false);
    const std::string record = handRecord("iEntityGroup", 22, {{"Kestrum", 1, ""}, {"iEntityGroup", 1, payload.str()}});

    iEntityGroup back;
    readRecord(&back, record);
    // Three entries are stored and one is kept, so the stored count cannot be relied on as the
    // size of the group after reading.
    ASSERT_EQ(back.getSize(), 1u);
    expectSameBase(*back.getEntities()[0], *line);
    EXPECT_FALSE(back.getVisible()) << "the flag behind the entries";
}

// --- Golden bytes ---------------------------------------------------------------------------

std::string fixtureBytes(const std::string& file) {
    // VESK_SOURCE_DIR must name the root of the source tree. Without it the test is marked as
    // failed, and the current directory is tried so that no null pointer reaches the string.
    const char* source = std::getenv("VESK_SOURCE_DIR");
    EXPECT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    std::ifstream in(std::string(source ? source : ".") + "/framework/scene/entities/tests/" + file);
    EXPECT_TRUE(in) << file;
    std::string bytes, line;
    while (std::getline(in, line)) {
        // Anything after a # is a remark in the fixture. On a line without one, find returns npos
        // and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string hex;
        // Each word is one byte in hexadecimal: "ff" becomes 255 and is narrowed to a char with
        // the same bits.
        while (words >> hex)
            bytes.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
    }
    return bytes;
}

TEST(iEntityRecords, LineEntityMatchesTheGoldenBytes) {
    const std::string golden = fixtureBytes("line_entity_record.hex");
    // The size adds up with four-byte integers, eight-byte doubles, a one-byte flag and a
    // four-byte length before each string: 27 for the header, 19 for the Kestrum part, 28 + 345
    // for the base part and 23 for the iLineEntity part. An unreadable fixture gives no bytes and
    // stops here.
    ASSERT_EQ(golden.size(), 442u);

    // These coordinates and the colour are exact in binary, so the expected bytes do not depend on
    // rounding.
    osg::ref_ptr<iLineEntity> line = new iLineEntity({1, -2, 0.5f}, {3, 0, 0.25f});
    line->setColor({1, 0.5f, 0, 1});
    line->setMatrix(osg::Matrixd::translate(1, 2, 3));
    line->setVisible(0);
    // The id is part of the record, so it has to be fixed for the bytes to be repeatable.
    line->setUniqueId(7);
    EXPECT_EQ(recordOf(line.get()), golden);

    osg::ref_ptr<iLineEntity> back = new iLineEntity;
    // Reading the fixture, and not the bytes just written, catches a mistake that writer and
    // reader share and that a round trip would hide.
    readRecord(back.get(), golden);
    EXPECT_EQ(back->getP1(), osg::Vec3f(1, -2, 0.5f));
    EXPECT_EQ(back->getP2(), osg::Vec3f(3, 0, 0.25f));
    EXPECT_EQ(back->getColor(), osg::Vec4f(1, 0.5f, 0, 1));
    EXPECT_EQ(back->getMatrix().getTrans(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(back->getInverseMatrix().getTrans(), osg::Vec3d(-1, -2, -3));
    EXPECT_FALSE(back->getVisible());
    EXPECT_EQ(back->getUniqueId(), 7);
}

} // namespace

// Colour components and coordinates as a crafted file may hold them: a component that is not a
// number or infinite, or a coordinate no float holds, refuses the record; a finite component
// outside 0 ... 1 is clamped.
TEST(iEntityRecords, ColoursAreCheckedAndClampedCoordinatesChecked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Builds the base part from doubles directly. The helper basePart takes float vectors, which
    // could not carry values such as 1e39 or 1e300 into the record.
    auto record = [](std::vector<double> colour, double x) {
        Bytes p;
        p.i(1).i(1).d(x).d(2).d(3);
        for (double c : colour)
            p.d(c);
        p.matrix(osg::Matrixd()).matrix(osg::Matrixd()).flag(true);
        return handRecord("iPointEntity", 21,
                          {{"Kestrum", 1, ""}, {"iGeometricEntity", 1, p.str()}, {"iPointEntity", 1, ""}});
    };
    for (double bad : {nan, inf, -inf})
        for (int k = 0; k < 4; ++k) {
            std::vector<double> colour{0.5, 0.5, 0.5, 0.5};
            // One bad component at a time among valid ones, so each of the four positions is shown
            // to be checked.
            colour[std::size_t(k)] = bad;
            osg::ref_ptr<iPointEntity> point = new iPointEntity;
            EXPECT_THROW(readRecord(point.get(), record(colour, 1)), KestrumReadError) << bad << " at " << k;
            // White is the colour of a new point. Finding it intact, even when only the last
            // component is bad, means that no component is assigned before all four have been
            // checked.
            EXPECT_EQ(point->getColor(), osg::Vec4f(1, 1, 1, 1)) << "the colour is left as it was";
        }
    // The largest float is about 3.4e38, so 1e39 and -1e300 are finite as doubles but have no
    // finite float value.
    for (double x : {nan, inf, 1e39, -1e300}) {
        osg::ref_ptr<iPointEntity> point = new iPointEntity;
        EXPECT_THROW(readRecord(point.get(), record({0, 0, 0, 1}, x)), KestrumReadError) << x;
    }
    osg::ref_ptr<iPointEntity> point = new iPointEntity;
    // The components become 1, 0, 1 and 0. Here 1e300 is accepted and clamped, while a coordinate
    // of that size is refused, because a colour has a range to be brought back to and a position
    // has none.
    readRecord(point.get(), record({2.5, -1, 1e300, -1e-300}, 1));
    EXPECT_EQ(point->getColor(), osg::Vec4f(1, 0, 1, 0));
    EXPECT_EQ(point->getPos(), osg::Vec3f(1, 2, 3));
}
