// The anchor renderers: the row across the wall, the tie-back drawing and its prisms, against
// closed forms.

#include "plugins/Bevrin/pAnchorRenderers.h"
#include "plugins/Bevrin/tests/BevrinTestSupport.h"

#include "product/model/pAnchorGroup.h"
#include "product/model/pConstraintGroup.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>

#include <cmath>
#include <vector>

using bevrin_test::tOddWall;
using bevrin_test::tOpen;
using bevrin_test::tPileRowWall;
using ferrow_test::tTestWall;
// Builds anchor drawings through the two renderers or straight from the bevrin functions, then
// reads the scene graph back as matrices, vertex indices and normals. A rebuilt renderer holds a
// row, the row holds a matrix transform for each copy, and the copies lead to a shared drawing
// that places a cable prism and a bulb prism. The helpers unpack this nesting so that the tests
// compare plain numbers. Points are transformed in OSG's order, point times matrix, so the images
// of unit vectors show where a local axis ends up.
KORRIN_REGISTER(tTestWall)
KORRIN_REGISTER(tPileRowWall)
KORRIN_REGISTER(tOddWall)

namespace {

// The offsets along the renderer's z axis of the copies of a row.
std::vector<double> offsets(osg::Group* row) {
    // The offsets keep the order of the row's children, so the expected lists depend on the order
    // in which the copies are added.
    std::vector<double> out;
    for (unsigned i = 0; i < row->getNumChildren(); ++i) {
        auto* copy = dynamic_cast<osg::MatrixTransform*>(row->getChild(i));
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded here and the child skipped, which leaves the list short, so the size check in
        // expectOffsets fails as well.
        EXPECT_NE(copy, nullptr);
        if (!copy)
            continue;
        const osg::Vec3d t = copy->getMatrix().getTrans();
        EXPECT_NEAR(t.x(), 0.0, 1e-12);
        EXPECT_NEAR(t.y(), 0.0, 1e-12);
        out.push_back(t.z());
    }
    return out;
}

// The size is checked fatally because the loop indexes both vectors; a mismatch leaves this
// helper, while the calling test goes on.
void expectOffsets(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

// The width the renderers work with is the product of the two arguments: pileWall(10, 0.8) is 8
// wide.
osg::ref_ptr<tPileRowWall> pileWall(int piles, double distance) {
    osg::ref_ptr<tPileRowWall> wall = new tPileRowWall;
    wall->set_numpiles(piles);
    wall->set_pilesdistance(distance);
    return wall;
}

// The placement of the first prism transform under a placed-prism group.
osg::Matrixd placement(osg::Group* prism) {
    auto* transform = dynamic_cast<osg::MatrixTransform*>(prism->getChild(0));
    EXPECT_NE(transform, nullptr);
    // A child of another type gives the identity matrix, so the caller continues after the
    // recorded failure.
    return transform ? transform->getMatrix() : osg::Matrixd();
}

} // namespace

TEST(AnchorRow, SpreadsTheCopiesAcrossTheWallWidth) {
    // W = 10 x 0.8 = 8, s = 8/3; the 2D row is shifted by 2 W.
    osg::ref_ptr<tPileRowWall> wall = pileWall(10, 0.8);
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    anchor->set_number(3);
    anchor->set_freelength(5);
    anchor->set_bulblength(4);
    // The wall width reaches the renderers through this link alone; the row is not told it
    // separately.
    anchor->set_target(wall.get());
    osg::ref_ptr<tOpen<pAnchorGroup2DRenderer>> flat = new tOpen<pAnchorGroup2DRenderer>;
    osg::ref_ptr<tOpen<pAnchorGroup3DRenderer>> solid = new tOpen<pAnchorGroup3DRenderer>;
    flat->rebuild(anchor.get());
    solid->rebuild(anchor.get());
    // b is the z value from which the copies are counted: twice the width, 16, for the 2D row and
    // 0 for the 3D one.
    for (auto [renderer, b] : {std::pair<iGeometryRenderer*, double>{flat.get(), 16.0}, {solid.get(), 0.0}}) {
        SCOPED_TRACE(renderer->getClassName());
        ASSERT_EQ(renderer->getNumChildren(), 1u);
        osg::Group* row = renderer->getChild(0)->asGroup();
        ASSERT_NE(row, nullptr);
        // Copy i stands in the middle of its share of the width, at b - (i + 1/2) s. With s = 8/3
        // the 3D offsets are -1.333, -4 and -6.667, and the 2D ones 14.667, 12 and 9.333.
        expectOffsets(offsets(row), {b - 4.0 / 3.0, b - 4.0, b - 20.0 / 3.0});
        // One drawing, shared by the copies.
        ASSERT_EQ(row->getNumChildren(), 3u);
        EXPECT_EQ(row->getChild(0)->asGroup()->getChild(0), row->getChild(2)->asGroup()->getChild(0));
    }
}

// A single anchor has the whole width as its spacing, so it stands at -8/2 = -4, or at 16 - 4 = 12
// in the 2D row. Width 0 makes both the spacing and the 2D shift vanish, yet the number of copies
// stays.
TEST(AnchorRow, CountsAndWidthsOfTheEdges) {
    const struct {
        int number;
        double width;
        bool flat;
        std::vector<double> expected;
    } rows[] = {
        {0, 8.0, false, {-4.0}},       // no number counts as one
        {0, 8.0, true, {16.0 - 4.0}},  // and the 2D row is shifted by 2 W
        {-2, 8.0, false, {}},          // a negative number draws nothing
        {3, 0.0, false, {0, 0, 0}},    // no wall: every copy at 0
        {3, 0.0, true, {0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.number << " " << row.width << " " << row.flat);
        bevrin::AnchorShape shape;
        shape.number = row.number;
        // This overload takes the width as an argument, so no wall object is needed. The temporary
        // row lives until its offsets have been copied out.
        expectOffsets(offsets(bevrin::buildAnchorRow(shape, row.width, row.flat, nullptr).get()), row.expected);
    }

    // An anchor whose wall is gone.
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    anchor->set_number(3);
    {
        // The wall is owned by this block, as the anchor's link does not keep it alive. After the
        // closing brace the width reads as 0, and the three copies remain at offset 0.
        osg::ref_ptr<tPileRowWall> wall = pileWall(10, 0.8);
        anchor->set_target(wall.get());
    }
    expectOffsets(offsets(bevrin::buildAnchorRow(*anchor, false).get()), {0, 0, 0});
}

TEST(AnchorRow, TurnsTheDrawingIntoTheRendererFrame) {
    bevrin::AnchorShape shape;
    osg::ref_ptr<osg::Group> row = bevrin::buildAnchorRow(shape, 2.0, false, nullptr);
    auto* copy = dynamic_cast<osg::MatrixTransform*>(row->getChild(0));
    ASSERT_NE(copy, nullptr);
    const osg::Matrixd& m = copy->getMatrix();
    // Subtracting the image of the origin removes the copy's shift along the wall and leaves the
    // pure rotation.
    const osg::Vec3d origin = osg::Vec3d(0, 0, 0) * m;
    // Along the wall -> z, away from the wall -> x, up -> y.
    EXPECT_LT((osg::Vec3d(1, 0, 0) * m - origin - osg::Vec3d(0, 0, 1)).length(), 1e-12);
    EXPECT_LT((osg::Vec3d(0, 1, 0) * m - origin - osg::Vec3d(1, 0, 0)).length(), 1e-12);
    EXPECT_LT((osg::Vec3d(0, 0, 1) * m - origin - osg::Vec3d(0, 1, 0)).length(), 1e-12);
}

TEST(AnchorRow, ReadsTheWallWidthByName) {
    osg::ref_ptr<tTestWall> plain = new tTestWall;
    osg::ref_ptr<tOddWall> odd = new tOddWall;
    odd->set_pilesdistance(0.8);
    // If this count were converted and used, the width would be 10 x 0.8 = 8, the same as for the
    // regular wall, instead of the 0.8 expected below.
    odd->set_numpiles(10.0);
    EXPECT_DOUBLE_EQ(bevrin::wallWidth(pileWall(10, 0.8).get()), 8.0);
    EXPECT_DOUBLE_EQ(bevrin::wallWidth(nullptr), 0.0);
    // Neither property: nothing read.
    EXPECT_DOUBLE_EQ(bevrin::wallWidth(plain.get()), 0.0);
    // "numpiles" of another type: the reading stops there and the count stays 1.
    EXPECT_DOUBLE_EQ(bevrin::wallWidth(odd.get()), 0.8);
}

// In the drawing's frame x runs along the wall, y away from it and z up. An inclination a points
// the anchor down along (0, cos a, -sin a), which for 30 degrees is (0, 0.866, -0.5).
TEST(TieBack, LeavesTheWallAtItsDepthAndInclination) {
    const struct {
        double angle;
        osg::Vec3d direction;
    } rows[] = {
        {0.0, {0, 1, 0}},
        {90.0, {0, 0, -1}},
        {30.0, {0, std::cos(M_PI / 6), -0.5}},
    };
    for (const auto& row : rows) {
        // With a free length of 0 the cable must still have a valid axis and the bulb starts at
        // the head itself. With 6 at 30 degrees it starts at (0, 5.196, -4.5).
        for (double freeLength : {6.0, 0.0}) {
            SCOPED_TRACE(testing::Message() << row.angle << " " << freeLength);
            bevrin::AnchorShape shape;
            shape.angleDeg = row.angle;
            shape.distWallTop = 1.5;
            shape.cableDiam = 0.1;
            shape.freeLength = freeLength;
            shape.bulbDiam = 0.3;
            shape.bulbLength = 4.0;
            osg::ref_ptr<osg::Group> drawing = bevrin::buildTieBack(shape, nullptr);
            ASSERT_EQ(drawing->getNumChildren(), 2u);
            const osg::Vec3d head(0, 0, -1.5);
            // The cable's transform is a direct child of the drawing, while the bulb's lies one
            // group deeper, hence the extra step for the bulb below.
            const osg::Matrixd cable = placement(drawing.get());
            const osg::Vec3d cableStart = osg::Vec3d(0, 0, 0) * cable;
            EXPECT_LT((cableStart - head).length(), 1e-6);
            // The prism axis (local z) runs along the anchor.
            EXPECT_LT((osg::Vec3d(0, 0, 1) * cable - cableStart - row.direction).length(), 1e-6);
            // The section plane is across the axis.
            EXPECT_NEAR((osg::Vec3d(1, 0, 0) * cable - cableStart) * row.direction, 0.0, 1e-6);
            EXPECT_NEAR((osg::Vec3d(0, 1, 0) * cable - cableStart) * row.direction, 0.0, 1e-6);
            // The bulb starts where the free length ends.
            osg::Group* bulb = drawing->getChild(1)->asGroup();
            ASSERT_NE(bulb, nullptr);
            EXPECT_LT((osg::Vec3d(0, 0, 0) * placement(bulb) - (head + row.direction * freeLength)).length(), 1e-5);
        }
    }
}

TEST(TieBack, PrismHas24SidedRingsAndAnOpenSeam) {
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array(1);
    const float length = 2.0f;
    osg::ref_ptr<osg::Geode> geode = bevrin::buildPrismMesh(*bevrin::circleSection(0.5f), length, colours.get());
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(geometry, nullptr);
    auto* vertices = dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    // Two rings of 24 points: 0 to 23 at z = 0, then 24 to 47 at z = length.
    ASSERT_EQ(vertices->size(), 48u);
    EXPECT_NEAR(((*vertices)[0] - osg::Vec3f(0.5f, 0, 0)).length(), 0.0, 1e-6);
    // Points are 15 degrees apart, so point 6 is a quarter turn from point 0 and lies on the y
    // axis.
    EXPECT_NEAR(((*vertices)[24 + 6] - osg::Vec3f(0, 0.5f, length)).length(), 0.0, 1e-6);
    // Two end polygons come first, then 23 side quads; the edge from point 23 back to point 0 has
    // none.
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 2u + 23u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(geometry->getPrimitiveSet(i)->getMode(), GLenum(osg::PrimitiveSet::POLYGON));
        EXPECT_EQ(geometry->getPrimitiveSet(i)->getNumIndices(), 24u);
        EXPECT_EQ(geometry->getPrimitiveSet(i)->index(0), 24u * i);
    }
    auto* normals = dynamic_cast<osg::Vec3Array*>(geometry->getNormalArray());
    ASSERT_NE(normals, nullptr);
    // Normals are bound per primitive set, so their count and order must match the 2 + 23 sets.
    ASSERT_EQ(normals->size(), 25u);
    EXPECT_EQ(geometry->getNormalBinding(), osg::Geometry::BIND_PER_PRIMITIVE_SET);
    EXPECT_EQ((*normals)[0], (*normals)[1]);
    // Quad k joins points k and k + 1 of both rings; its normal is the radial direction at the
    // middle of the edge, pointing in.
    for (unsigned k : {0u, 7u, 22u}) {
        osg::PrimitiveSet* quad = geometry->getPrimitiveSet(2 + k);
        EXPECT_EQ(quad->getMode(), GLenum(osg::PrimitiveSet::QUADS));
        ASSERT_EQ(quad->getNumIndices(), 4u);
        // For k = 7 the indices are 8, 7, 31, 32.
        EXPECT_EQ(std::vector<unsigned>({quad->index(0), quad->index(1), quad->index(2), quad->index(3)}),
                  std::vector<unsigned>({k + 1, k, k + 24, k + 25}));
        // For k = 7 the angle is 7.5 x 15 = 112.5 degrees and the inward normal (0.383, -0.924,
        // 0).
        const double middle = (k + 0.5) * 2 * M_PI / 24;
        EXPECT_LT(((*normals)[2 + k] - osg::Vec3f(-std::cos(middle), -std::sin(middle), 0)).length(), 1e-5) << k;
    }
    // Compares pointers: the geometry must hold the caller's array itself, not a copy with equal
    // colours.
    EXPECT_EQ(geometry->getColorArray(), colours.get());
    EXPECT_EQ(geometry->getColorBinding(), osg::Geometry::BIND_OVERALL);

    // A section without points still gives a geode, but one without geometry, so callers need no
    // null check.
    osg::ref_ptr<osg::Vec2Array> empty = new osg::Vec2Array;
    EXPECT_EQ(bevrin::buildPrismMesh(*empty, length, colours.get())->getNumDrawables(), 0u);
}

TEST(AnchorRenderers, DrawNothingForOtherObjects) {
    osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
    osg::ref_ptr<tOpen<pAnchorGroup2DRenderer>> flat = new tOpen<pAnchorGroup2DRenderer>;
    osg::ref_ptr<tOpen<pAnchorGroup3DRenderer>> solid = new tOpen<pAnchorGroup3DRenderer>;
    flat->rebuild(constraint.get());
    solid->rebuild(constraint.get());
    EXPECT_EQ(flat->getNumChildren(), 0u);
    EXPECT_EQ(solid->getNumChildren(), 0u);
    // The anchor's own colour array colours its prisms: row, copy, drawing, placement, mesh.
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    // This anchor has no target, so the wall width is 0; it is drawn all the same.
    solid->rebuild(anchor.get());
    ASSERT_EQ(solid->getNumChildren(), 1u);
    osg::Node* node = solid->getChild(0);
    for (int depth = 0; depth < 4; ++depth) {
        ASSERT_NE(node->asGroup(), nullptr) << depth;
        node = node->asGroup()->getChild(0);
    }
    auto* geode = dynamic_cast<osg::Geode*>(node);
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    EXPECT_EQ(geode->getDrawable(0)->asGeometry()->getColorArray(), anchor->getSharedColorArray());
}
