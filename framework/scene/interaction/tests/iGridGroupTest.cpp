// The working grid on its own: its drawing, its record, its copies, bad values, its layer class
// and the grid snap in plane coordinates.
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iGridSnap.h"
#include "framework/scene/interaction/iGridsLayer.h"
#include "platform/os/tests/TestPaths.h"

#include "platform/kestrum/iStream.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives null for a null geode, for one without drawables and, through asGeometry(), for a first
// drawable that is no geometry. The helpers below pass that null on, so a test has to assert the
// pointer before it reads the array.
osg::Geometry* geometryOf(osg::Geode* geode) {
    return geode && geode->getNumDrawables() ? geode->getDrawable(0)->asGeometry() : nullptr;
}
const osg::Vec3Array* verticesOf(osg::Geode* geode) {
    osg::Geometry* g = geometryOf(geode);
    // The dynamic_cast also turns an array of another element type into null, so a change from
    // Vec3 to another vertex type shows up as a failed assertion and not as misread memory.
    return g ? dynamic_cast<const osg::Vec3Array*>(g->getVertexArray()) : nullptr;
}
const osg::Vec4Array* colorsOf(osg::Geode* geode) {
    osg::Geometry* g = geometryOf(geode);
    return g ? dynamic_cast<const osg::Vec4Array*>(g->getColorArray()) : nullptr;
}
// Takes the components on the 0 to 255 scale, alpha included. The tests compare the result with
// exact equality, so it relies on the same single-precision quotients as the grid's default
// colours.
osg::Vec4f c255(float r, float g, float b, float a) {
    return osg::Vec4f(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

// Records the property names of one object's changes, in order.
struct PropertySpy : sigslot::has_slots<> {
    std::vector<std::string> names;
    // Stores the text in a std::string, so the recorded names do not depend on how long the
    // sender's pointer stays valid.
    void hit(Kestrum*, const char* name) { names.push_back(name); }
};

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up give an index of 0 to 15. For
    // example 0xe0 gives digits[14] and digits[0], "e0"; a negative char would index before the
    // table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Calls the grid's own write, so the result holds only the fields of this class, without what
// Kestrum::writeObject puts around them. The bytes travel in a std::string because the record
// contains zero bytes.
std::string writeRecord(iGridGroup& grid) {
    std::stringbuf buffer;
    iOutStream out(&buffer);
    grid.write(out);
    return buffer.str();
}

void readRecord(iGridGroup& grid, const std::string& bytes) {
    std::stringbuf buffer(bytes);
    iInStream in(&buffer);
    grid.read(in, 1);
}

// The values of the golden record: every one differs from the default.
void setGoldenValues(iGridGroup& g) {
    // gridvisible and axisvisible are left alone, so the three flags that open the record are 00
    // 01 01.
    g.set_planevisible(false);
    // Components such as 0.5 and 0.25 are exact in binary, so widening them to the record's
    // doubles gives clean bytes: 0.5 is 000000000000e03f. A value like 0.1f would carry its float
    // rounding into the record.
    g.set_bg(osg::Vec4f(0.5f, 0.25f, 0.f, 1.f));
    g.set_hstep(2.0);
    g.set_vstep(0.5);
    g.set_nhs(3);
    g.set_nvs(4);
    g.set_clrh(osg::Vec4f(1, 0, 0, 1));
    g.set_clrv(osg::Vec4f(0, 1, 0, 1));
    g.set_nhq(2);
    // A negative interval is stored like any other int: -1 appears in the record as ffffffff.
    g.set_vvq(-1);
    g.set_clrhq(osg::Vec4f(0, 0, 1, 1));
    g.set_clrvq(osg::Vec4f(1, 1, 1, 0));
}

// Made with Python's struct module from the values above, in the record's order.
const char* const GoldenRecord = "000101000000000000e03f000000000000d03f00000000000000000000000000"
                                 "00f03f0000000000000040000000000000e03f03000000040000000000000000"
                                 "00f03f00000000000000000000000000000000000000000000f03f0000000000"
                                 "000000000000000000f03f0000000000000000000000000000f03f02000000ff"
                                 "ffffff00000000000000000000000000000000000000000000f03f0000000000"
                                 "00f03f000000000000f03f000000000000f03f000000000000f03f0000000000"
                                 "000000";

} // namespace

// Pins the defaults first and then the geometry built from them without any setter being called.
// The expected numbers below all follow from 50 lines per side, a step of 1.0 and a major line
// every 10.
TEST(GridGroup, DefaultsAndTheirDrawing) {
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    EXPECT_TRUE(grid->get_planevisible() && grid->get_gridvisible() && grid->get_axisvisible());
    EXPECT_EQ(grid->get_bg(), c255(77, 92, 123, 63));
    EXPECT_EQ(grid->get_hstep(), 1.0);
    EXPECT_EQ(grid->get_vstep(), 1.0);
    EXPECT_EQ(grid->get_nhs(), 50);
    EXPECT_EQ(grid->get_nvs(), 50);
    EXPECT_EQ(grid->get_clrh(), c255(58, 69, 92, 255));
    EXPECT_EQ(grid->get_clrv(), c255(58, 69, 92, 255));
    EXPECT_EQ(grid->get_nhq(), 10);
    EXPECT_EQ(grid->get_vvq(), 10);
    EXPECT_EQ(grid->get_clrhq(), c255(46, 56, 74, 255));
    EXPECT_EQ(grid->get_clrvq(), c255(46, 56, 74, 255));
    // Never selectable.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(grid.get(), iNodeFlag::Selectable));
    EXPECT_FALSE(grid->get_selectable());

    ASSERT_EQ(grid->getNumChildren(), 3u);
    // The plane reaches count times step from the origin on each side, here 50 * 1.0. Vertices 0
    // and 2 are opposite corners, so these two fix the whole rectangle.
    const osg::Vec3Array* plane = verticesOf(grid->getPlaneGeode());
    ASSERT_TRUE(plane && plane->size() == 4);
    EXPECT_EQ((*plane)[0], osg::Vec3f(-50, 50, 0));
    EXPECT_EQ((*plane)[2], osg::Vec3f(50, -50, 0));

    // 50 lines on each side in each direction, two vertices each, per-vertex colours.
    const osg::Vec3Array* lines = verticesOf(grid->getLinesGeode());
    const osg::Vec4Array* colors = colorsOf(grid->getLinesGeode());
    ASSERT_TRUE(lines && colors);
    // In general there are 4 * (nhs + nvs) vertices, two sides with two vertices per line; here 4
    // * (50 + 50) = 400. The later tests use the same formula.
    ASSERT_EQ(lines->size(), 400u);
    ASSERT_EQ(colors->size(), 400u);
    EXPECT_EQ(geometryOf(grid->getLinesGeode())->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    // One pair of colours serves both directions only because the defaults of clrh and clrv are
    // equal, as are those of clrhq and clrvq.
    const osg::Vec4f minor = grid->get_clrh(), major = grid->get_clrhq();
    // Each step covers one line, k being its start and k + 1 its end. The first 200 vertices are
    // the lines of constant x, the other 200 those of constant y.
    for (unsigned int k = 0; k < 400; k += 2) {
        const osg::Vec3f a = (*lines)[k], b = (*lines)[k + 1];
        const bool constantX = k < 200;
        const float c = constantX ? a.x() : a.y();
        // With a step of 1.0 the distance from the centre is also the line's number, so the test
        // for a multiple of 10 can be made on the coordinate itself.
        const int index = int(std::lround(std::fabs(c)));
        EXPECT_NE(index, 0) << "the centre lines belong to the axes";
        EXPECT_FLOAT_EQ(constantX ? b.x() : b.y(), c);
        EXPECT_FLOAT_EQ(constantX ? std::fabs(a.y()) : std::fabs(a.x()), 50.f);
        EXPECT_EQ((*colors)[k], index % 10 == 0 ? major : minor) << k;
        EXPECT_EQ((*colors)[k + 1], (*colors)[k]);
    }
    // First -1 ... -50, then +1 ... +50; the outermost lines are major lines.
    EXPECT_EQ((*lines)[0], osg::Vec3f(-1, -50, 0));
    EXPECT_EQ((*lines)[98], osg::Vec3f(-50, -50, 0));
    EXPECT_EQ((*lines)[100], osg::Vec3f(1, -50, 0));
    EXPECT_EQ((*lines)[200], osg::Vec3f(-50, -1, 0));
    EXPECT_EQ((*colors)[98], major);

    const osg::Vec3Array* axes = verticesOf(grid->getAxesGeode());
    const osg::Vec4Array* axisColors = colorsOf(grid->getAxesGeode());
    ASSERT_TRUE(axes && axes->size() == 4 && axisColors && axisColors->size() == 4);
    // The first axis runs from negative to positive x, the second from positive to negative y. The
    // two colour checks take one end of each: vertex 0 for the red axis, vertex 3 for the green
    // one.
    EXPECT_EQ((*axes)[0], osg::Vec3f(-50, 0, 0));
    EXPECT_EQ((*axes)[1], osg::Vec3f(50, 0, 0));
    EXPECT_EQ((*axes)[2], osg::Vec3f(0, 50, 0));
    EXPECT_EQ((*axes)[3], osg::Vec3f(0, -50, 0));
    EXPECT_EQ((*axisColors)[0], osg::Vec4f(1, 0, 0, 0.6f));
    EXPECT_EQ((*axisColors)[3], osg::Vec4f(0, 1, 0, 0.6f));
}

TEST(GridGroup, HidingOnePartHidesOnlyItsGeode) {
    struct Case {
        void (iGridGroup::*setter)(const bool&);
        // Index of the child that the setter must hide: 0 the plane, 1 the lines, 2 the axes.
        int hidden;
    };
    const Case cases[] = {
        {&iGridGroup::set_planevisible, 0},
        {&iGridGroup::set_gridvisible, 1},
        {&iGridGroup::set_axisvisible, 2},
    };
    for (const Case& c : cases) {
        // A new grid for each case, since a part hidden by the previous setter would otherwise
        // still be hidden.
        osg::ref_ptr<iGridGroup> grid = new iGridGroup;
        (grid.get()->*c.setter)(false);
        // Hiding works through a node mask of 0 and does not remove the child, so the indices of
        // the parts stay fixed.
        ASSERT_EQ(grid->getNumChildren(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(grid->getChild(k)->getNodeMask() == 0, k == c.hidden) << c.hidden << " " << k;
    }
    // With the three parts off only the background colour is left to show.
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    grid->set_planevisible(false);
    grid->set_gridvisible(false);
    grid->set_axisvisible(false);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(grid->getChild(k)->getNodeMask(), 0u);
}

TEST(GridGroup, RecordBytesAndRoundTrip) {
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    setGoldenValues(*grid);
    const std::string bytes = writeRecord(*grid);
    EXPECT_EQ(toHex(bytes), GoldenRecord);

    // The byte example of the design notes is this record.
    std::ifstream doc(vesk_test::sourcePath(KORRIN_DESIGN_DOC));
    ASSERT_TRUE(doc.good());
    std::stringstream text;
    text << doc.rdbuf();
    std::string hex;
    // Together the two loops leave only the hex digits of the whole document, so the record may be
    // wrapped or spaced there. Any digit or letter from a to f standing between its parts, even in
    // a word, would break the match, and so would upper-case hex.
    for (char c : text.str())
        if (std::isxdigit(static_cast<unsigned char>(c)) || c == '\n')
            hex += c;
    std::string joined;
    for (char c : hex)
        if (c != '\n')
            joined += c;
    EXPECT_NE(joined.find(GoldenRecord), std::string::npos) << "framework/scene/design.md holds the grid record";

    // Reading fires each property's signals, in the record's order, and rebuilds.
    osg::ref_ptr<iGridGroup> read = new iGridGroup;
    PropertySpy spy;
    // Connected before the read, because the signals fire while the record is being read. Only
    // values that really change are reported.
    read->sigPropertyChanged.connect(&spy, &PropertySpy::hit);
    readRecord(*read, bytes);
    const std::vector<std::string> order = {"planevisible", "bg",   "hstep", "vstep", "nhs",   "nvs",
                                            "clrh",         "clrv", "nhq",   "vvq",   "clrhq", "clrvq"};
    EXPECT_EQ(spy.names, order); // gridvisible and axisvisible keep their default
    EXPECT_EQ(writeRecord(*read), bytes);
    EXPECT_EQ(verticesOf(read->getLinesGeode())->size(), 4u * (3 + 4));
    // Half extents are count times step: 3 * 2.0 = 6 in x and 4 * 0.5 = 2 in y. The geometry is
    // rebuilt even though the plane is hidden.
    EXPECT_EQ((*verticesOf(read->getPlaneGeode()))[0], osg::Vec3f(-6, 2, 0));
    EXPECT_EQ(read->getPlaneGeode()->getNodeMask(), 0u);

    // Through the registry: the class's own record inside an object record.
    std::stringbuf buffer;
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(grid.get(), out));
    osg::ref_ptr<iGridGroup> viaRegistry = new iGridGroup;
    std::stringbuf inBuffer(buffer.str());
    iInStream in(&inBuffer);
    Kestrum::readObject(viaRegistry.get(), in);
    EXPECT_EQ(writeRecord(*viaRegistry), bytes);

    // A colour component beyond the float range reads as an infinity.
    std::string huge = bytes;
    const double big = 1.0e300;
    // The three one-byte flags come first, so the red component is the double at bytes 3 to 10.
    // Green starts at byte 11 and must still read as 0.25.
    huge.replace(3, 8, reinterpret_cast<const char*>(&big), 8); // bg red; the host is little-endian
    osg::ref_ptr<iGridGroup> hugeRead = new iGridGroup;
    readRecord(*hugeRead, huge);
    EXPECT_TRUE(std::isinf(hugeRead->get_bg().r()));
    EXPECT_EQ(hugeRead->get_bg().g(), 0.25f);

    // A short record changes nothing.
    osg::ref_ptr<iGridGroup> shortRead = new iGridGroup;
    // The full record has 195 bytes. Cutting at 100 falls inside clrv, well after planevisible at
    // byte 0 and nhs at bytes 51 to 54, so the checks show that even fields that arrived complete
    // are not applied.
    readRecord(*shortRead, bytes.substr(0, 100));
    EXPECT_EQ(shortRead->get_nhs(), 50);
    EXPECT_TRUE(shortRead->get_planevisible());
}

TEST(GridGroup, ACopyRebuildsOnItsOwnChangesOnly) {
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    // Two values away from their defaults, so that an equal record proves the copy took them over
    // and did not start afresh.
    grid->set_nhs(5);
    grid->set_clrh(osg::Vec4f(1, 0, 1, 1));
    osg::ref_ptr<iGridGroup> copy = dynamic_cast<iGridGroup*>(grid->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(writeRecord(*copy), writeRecord(*grid));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(copy.get(), iNodeFlag::Selectable));
    ASSERT_EQ(copy->getNumChildren(), 3u);
    // Although the clone is asked for as a shallow copy, the geodes must not be shared: otherwise
    // a rebuild of one grid would redraw the other.
    EXPECT_NE(copy->getLinesGeode(), grid->getLinesGeode());
    EXPECT_EQ(verticesOf(copy->getLinesGeode())->size(), 4u * (5 + 50));

    // Each grid is changed in turn and both are measured after each change, so a signal still
    // wired to the other grid would show in either direction. Here the copy drops to 4 * (5 + 2) =
    // 28 vertices while the source keeps 220.
    copy->set_nvs(2);
    EXPECT_EQ(verticesOf(copy->getLinesGeode())->size(), 4u * (5 + 2));
    EXPECT_EQ(verticesOf(grid->getLinesGeode())->size(), 4u * (5 + 50));
    grid->set_nhs(1);
    EXPECT_EQ(verticesOf(grid->getLinesGeode())->size(), 4u * (1 + 50));
    EXPECT_EQ(verticesOf(copy->getLinesGeode())->size(), 4u * (5 + 2));
}

TEST(GridGroup, BadValuesDrawBoundedAndRoundTrip) {
    struct Case {
        const char* what;
        int nhs, nvs, nhq, vvq;
        double hstep, vstep;
        std::size_t vertices;
        // Whether a line in a major colour is expected; intervals of 0 or below give none, and
        // neither does a grid without lines.
        bool majors;
    };
    // A count is clamped to the range 0 to MaxLines for drawing only. The 80000 vertices of two
    // huge counts are 4 * (MaxLines + MaxLines), which ties this case to a MaxLines of 10000. A
    // step that cannot be used drops the lines of its own direction and leaves 4 * 50 = 200.
    const Case cases[] = {
        {"nhq 0 and vvq -1", 50, 50, 0, -1, 1.0, 1.0, 400, false},
        {"negative counts", -5, -1, 10, 10, 1.0, 1.0, 0, false},
        {"a count of 2^31 - 1", INT_MAX, 50, 10, 10, 1.0, 1.0, 4u * (iGridGroup::MaxLines + 50), true},
        {"both counts at most", INT_MAX, INT_MAX, 10, 10, 1.0, 1.0, 80000, true},
        {"hstep 0", 50, 50, 10, 10, 0.0, 1.0, 200, true},
        {"vstep not finite", 50, 50, 10, 10, 1.0, std::nan(""), 200, true},
        {"negative step", 50, 50, 10, 10, -1.0, 1.0, 200, true},
        {"a step past the float range", 50, 50, 10, 10, 1.0e300, 1.0, 200, true},
    };
    for (const Case& c : cases) {
        // Each case runs once through the setters and once through a record, since both ways in
        // must give the same bounded drawing.
        for (bool fromStream : {false, true}) {
            osg::ref_ptr<iGridGroup> grid = new iGridGroup;
            // Pure red and blue differ from the default colours of the minor lines, so a match
            // further down can only come from a major line.
            grid->set_clrhq(osg::Vec4f(1, 0, 0, 1));
            grid->set_clrvq(osg::Vec4f(0, 0, 1, 1));
            osg::ref_ptr<iGridGroup> source = new iGridGroup(*grid);
            source->set_nhs(c.nhs);
            source->set_nvs(c.nvs);
            source->set_nhq(c.nhq);
            source->set_vvq(c.vvq);
            source->set_hstep(c.hstep);
            source->set_vstep(c.vstep);
            iGridGroup* shown = source.get();
            if (fromStream) {
                // Comparing records and not single getters also covers the NaN step, which is
                // never equal to itself.
                readRecord(*grid, writeRecord(*source));
                shown = grid.get();
                // The values are kept as given.
                EXPECT_EQ(writeRecord(*grid), writeRecord(*source)) << c.what;
                EXPECT_EQ(grid->get_nhs(), c.nhs) << c.what;
            }
            const osg::Vec3Array* lines = verticesOf(shown->getLinesGeode());
            const osg::Vec4Array* colors = colorsOf(shown->getLinesGeode());
            // Both arrays must exist even when there is nothing to draw, as with the negative
            // counts, where their size is 0.
            ASSERT_TRUE(lines && colors) << c.what;
            EXPECT_EQ(lines->size(), c.vertices) << c.what;
            bool anyMajor = false;
            for (const osg::Vec4f& color : *colors)
                anyMajor = anyMajor || color == shown->get_clrhq() || color == shown->get_clrvq();
            EXPECT_EQ(anyMajor, c.majors) << c.what;
            for (const osg::Vec3f& v : *lines)
                EXPECT_TRUE(v.valid()) << c.what;
        }
    }
}

TEST(GridGroup, LayerClass) {
    osg::ref_ptr<iGridsLayer> layer = new iGridsLayer;
    EXPECT_EQ(layer->getInstantiableClasses(), std::vector<std::string>{"iGridGroup"});
    // Made by name through the registry, the layer must be of the same class and offer the same
    // list as one made with new.
    osg::ref_ptr<iGridsLayer> made = dynamic_cast<iGridsLayer*>(Kestrum::newClass("iGridsLayer"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getInstantiableClasses(), std::vector<std::string>{"iGridGroup"});
    EXPECT_STREQ(made->libraryName(), "Korrin");
}

TEST(GridSnap, NodesInPlaneCoordinates) {
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    // OSG multiplies row vectors from the left, so the product rotates first and then translates.
    const osg::Matrixd rotated = osg::Matrixd::rotate(osg::PI_2, osg::X_AXIS) * osg::Matrixd::translate(1, 2, 3);
    struct Case {
        const char* what;
        osg::Matrixd plane;
        osg::Vec3f local;
        bool snaps;
        osg::Vec3f node; // local
    };
    const osg::Matrixd I;
    // With both steps 1 the limit is (1 + 1) / 4 = 0.5 from the nearest node. The cell centre is
    // about 0.71 away and stays put, while (3.8, -6.9) is about 0.22 from (4, -7) and snaps. The
    // local z is kept, as the far node's 2 shows.
    const Case cases[] = {
        {"0.3 from a node", I, {0.3f, 0, 0}, true, {0, 0, 0}},
        {"the cell centre", I, {0.5f, 0.5f, 0}, false, {}},
        {"negative cell", I, {-0.2f, -0.2f, 0}, true, {0, 0, 0}},
        {"a far node", I, {3.8f, -6.9f, 2}, true, {4, -7, 2}},
        {"just inside the limit", I, {0.49f, 0, 0}, true, {0, 0, 0}},
        {"on a rotated plane", rotated, {1.2f, -0.1f, 0.5f}, true, {1, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const osg::Vec3f world = osg::Vec3f(osg::Vec3d(c.local) * c.plane);
        osg::Vec3f point = world;
        EXPECT_EQ(iGridSnap::snapToGrid(*grid, c.plane, point), c.snaps) << c.what;
        // A point that does not snap must come back as it was given. The comparison has a
        // tolerance because a snapped point passes through the plane's matrix and its inverse
        // direction in floating point.
        const osg::Vec3f expected = c.snaps ? osg::Vec3f(osg::Vec3d(c.node) * c.plane) : world;
        EXPECT_NEAR((point - expected).length(), 0.f, 1e-5f) << c.what;
    }
    // A coordinate below 1e-6 in magnitude becomes exactly 0.
    osg::Vec3f tiny(0.2f, 0.1f, 1e-7f);
    ASSERT_TRUE(iGridSnap::snapToGrid(*grid, I, tiny));
    EXPECT_EQ(tiny.z(), 0.f);
    // The sign is checked separately because -0 compares equal to 0.
    EXPECT_FALSE(std::signbit(tiny.x()));

    // Other steps: the limit is (hstep + vstep) / 4.
    grid->set_hstep(2.0);
    grid->set_vstep(4.0);
    // The limit is now (2 + 4) / 4 = 1.5. In x, 1.4 is nearer to the node at 2 than to the one at
    // 0, and the distance of about 0.61 is within the limit.
    osg::Vec3f p(1.4f, 0.1f, 0);
    EXPECT_TRUE(iGridSnap::snapToGrid(*grid, I, p));
    EXPECT_EQ(p, osg::Vec3f(2, 0, 0));

    // A step of 0 (or not finite) snaps nothing.
    for (double bad : {0.0, -1.0, std::nan(""), 1.0e300}) {
        grid->set_hstep(bad);
        osg::Vec3f q(0.1f, 0.1f, 0);
        EXPECT_FALSE(iGridSnap::snapToGrid(*grid, I, q));
        EXPECT_EQ(q, osg::Vec3f(0.1f, 0.1f, 0));
    }

    // Without a viewer, or a viewer without grid, nothing.
    iGridSnap snap;
    // A new snap is active at once and asks for no geometry: its nodes follow from the steps and
    // the plane alone, so collecting from an empty input still succeeds.
    EXPECT_TRUE(snap.getActive());
    EXPECT_FALSE(snap.getNeedGeometry());
    EXPECT_TRUE(snap.collectGeometry({}));
    osg::Vec3f r(0.1f, 0, 0);
    EXPECT_FALSE(snap.snap(nullptr, r, osg::Vec2f()));
}
