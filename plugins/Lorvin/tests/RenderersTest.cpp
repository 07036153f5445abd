// The renderers of the soil layers and the groundwater, read as scene graphs, and the info
// text of a soil layer.

#include "plugins/Lorvin/mFillLayerGroup.h"
#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRenderers.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/TriangleFunctor>

#include <cmath>
#include <vector>

namespace lorvin_renderers_test {

namespace {

// The renderers with their rebuild in reach.
template <class R> class tOpen : public R {
public:
    // R is a dependent base class, so an unqualified rebuildGeometry would not be looked up in it;
    // the prefix R:: makes the call compile.
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
};

// Runs one rebuild directly, without a viewer or a traversal. The returned ref_ptr keeps the
// renderer alive, so a chained call such as drawn<...>(...)->getNumChildren() is valid until the
// end of its statement. The object may be null, and one test passes nullptr.
template <class R> osg::ref_ptr<tOpen<R>> drawn(iGeometricGroup* object) {
    osg::ref_ptr<tOpen<R>> renderer = new tOpen<R>;
    renderer->rebuild(object);
    return renderer;
}

using Points = std::vector<osg::Vec2d>;

// Copies the points as they are at z = 0 and adds no closing point, so a closed outline must
// already repeat its first point at the end.
osg::ref_ptr<osg::Vec3dArray> polygon(const Points& points) {
    osg::ref_ptr<osg::Vec3dArray> array = new osg::Vec3dArray;
    for (const osg::Vec2d& p : points)
        array->push_back(osg::Vec3d(p.x(), p.y(), 0.0));
    return array;
}

// A closed square of side 10: five points, the last repeating the first (area 100).
const Points square = {{0, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};
// A 10 x 10 square with a notch 2 wide and 4 deep cut into its top side (area 92).
const Points notched = {{0, 0}, {4, 0}, {4, -4}, {6, -4}, {6, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};

// Twice the signed area of the polygon (shoelace), as the reference of the filled area.
double shoelaceArea(const Points& points) {
    // The loop pairs each point with the next and does not join the last to the first, so the
    // polygon must be closed. The sum is negative for clockwise points, hence the abs: notched
    // gives -16 + 8 + 24 - 100 - 100 = -184, so the area is 92. An empty list gives 0.
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        twice += points[i].x() * points[i + 1].y() - points[i + 1].x() * points[i].y();
    return std::abs(twice) / 2.0;
}

// Puts the polygons straight into the clipped boundary, so the tests need no document and no
// geometry callbacks. Entries may be null, which one test uses to check that they are skipped.
template <class Layer> osg::ref_ptr<Layer> layerWith(std::vector<osg::ref_ptr<osg::Vec3dArray>> polygons) {
    osg::ref_ptr<Layer> layer = new Layer;
    layer->getClippedBoundary() = std::move(polygons);
    return layer;
}

// The functor that osg::TriangleFunctor calls for each triangle. Half the length of the cross
// product is never negative, so overlapping or spilling triangles add to the sum instead of
// cancelling out, and a wrong tessellation shows up as too large an area. The defaulted bool lets
// it be called with three or four arguments.
struct AreaSum {
    double area = 0.0;
    int triangles = 0;
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool = false) {
        area += ((b - a) ^ (c - a)).length() / 2.0;
        ++triangles;
    }
};

// The area of the triangles of the primitive sets [first, last) of a geometry.
double triangleArea(osg::Geometry* geometry, unsigned int first, unsigned int last) {
    // The sum starts at zero in each call, so callers can add up the results of several calls. The
    // cast below needs a vertex array of float Vec3; the double array that polygon() makes would
    // be misread.
    osg::TriangleFunctor<AreaSum> sum;
    sum.setVertexArray(geometry->getVertexArray()->getNumElements(),
                       static_cast<const osg::Vec3*>(geometry->getVertexArray()->getDataPointer()));
    // TriangleFunctor splits strips and fans, but also quads and polygons, into triangles. Callers
    // that want the caps of a prism must therefore leave out the quads of its sides themselves.
    for (unsigned int i = first; i < last; ++i)
        geometry->getPrimitiveSet(i)->accept(sum);
    return sum.area;
}

// GL_POLYGON is left out on purpose of the check: a face that was never tessellated keeps that
// mode and must fail.
bool isTriangles(GLenum mode) {
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
}

// A fatal ASSERT cannot be used in a function that returns a value, so problems are recorded as
// non-fatal failures and null is returned. Callers that go on to read the geometry test it for
// null first where a crash would hide the failure.
osg::Geometry* geometryOf(osg::Group* renderer, unsigned int child) {
    EXPECT_LT(child, renderer->getNumChildren());
    if (child >= renderer->getNumChildren())
        return nullptr;
    // asGeode gives null for a node that is not a geode, which the test below catches together
    // with a geode that has no drawable or several.
    osg::Geode* geode = renderer->getChild(child)->asGeode();
    EXPECT_NE(geode, nullptr);
    if (!geode || geode->getNumDrawables() != 1) {
        ADD_FAILURE() << "child " << child << " holds no single drawable";
        return nullptr;
    }
    return geode->getDrawable(0)->asGeometry();
}

// Reads through index(), which works for index lists and for plain vertex ranges alike: a range of
// 6 vertices from vertex 6 gives 6, 7, 8, 9, 10, 11. The expectations thus do not depend on the
// kind of primitive set.
std::vector<unsigned int> indicesOf(const osg::PrimitiveSet* set) {
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < set->getNumIndices(); ++i)
        out.push_back(set->index(i));
    return out;
}

// Modes are compared with this value as a whole, so a missing OVERRIDE fails, and so does an extra
// PROTECTED bit.
const auto onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

// The state of an outline: offset, wire frame, dark material, lighting on, no texture.
void expectOutlineState(osg::Geometry* outline, float offset) {
    // The helper returns void so that it can use ASSERT; a fatal failure here leaves the helper,
    // not the test that called it.
    ASSERT_NE(outline, nullptr);
    const osg::StateSet* state = outline->getStateSet();
    ASSERT_NE(state, nullptr);
    auto* polygonOffset =
        dynamic_cast<const osg::PolygonOffset*>(state->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(polygonOffset, nullptr);
    // Factor and units come from the same argument: the tests pass -2 for the outlines of the 2D
    // renderers and -1 for the prisms of the soil layers.
    EXPECT_EQ(polygonOffset->getFactor(), offset);
    EXPECT_EQ(polygonOffset->getUnits(), offset);
    EXPECT_EQ(state->getMode(GL_POLYGON_OFFSET_FILL), onOverride);
    auto* mode = dynamic_cast<const osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
    auto* material = dynamic_cast<const osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    // With the colour mode off, the material's own values count and no vertex colour replaces
    // them.
    EXPECT_EQ(material->getColorMode(), osg::Material::OFF);
    for (auto face : {osg::Material::FRONT, osg::Material::BACK}) {
        // Diffuse, ambient and specular are black, so the lights add nothing and the emission of
        // 0.15 alone gives a uniform dark grey.
        EXPECT_EQ(material->getEmission(face), osg::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
        EXPECT_EQ(material->getDiffuse(face), osg::Vec4(0, 0, 0, 1));
        EXPECT_EQ(material->getAmbient(face), osg::Vec4(0, 0, 0, 1));
        EXPECT_EQ(material->getSpecular(face), osg::Vec4(0, 0, 0, 1));
    }
    // The attributes themselves override what lies below (a mode-less attribute keeps only that bit).
    for (auto type : {osg::StateAttribute::POLYGONOFFSET, osg::StateAttribute::POLYGONMODE, osg::StateAttribute::MATERIAL})
        EXPECT_TRUE(state->getAttributeList().at({type, 0}).second & osg::StateAttribute::OVERRIDE) << type;
    // Material values take effect only under lighting, so lighting is forced on even where the
    // scene above switches it off.
    EXPECT_EQ(state->getMode(GL_LIGHTING), onOverride);
    EXPECT_EQ(state->getTextureMode(0, GL_TEXTURE_2D), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // Normals are not needed, because a material that reflects nothing looks the same at each
    // angle. Colours are absent because the material supplies the grey.
    EXPECT_EQ(outline->getNormalArray(), nullptr);
    EXPECT_EQ(outline->getColorArray(), nullptr);
}

// The cast and the index are unchecked: the geometry must hold a float Vec3Array with more than i
// elements.
osg::Vec3f point(const osg::Geometry* geometry, unsigned int i) {
    return (*static_cast<const osg::Vec3Array*>(geometry->getVertexArray()))[i];
}

} // namespace

TEST(SoilLayer2D, DrawsAFilledFaceWithTheSharedColourAndADarkOutline) {
    osg::ref_ptr<mStratoPerPuntiGroup> layer = layerWith<mStratoPerPuntiGroup>({polygon(square)});
    auto renderer = drawn<mStratoGroup2DRenderer>(layer.get());
    // One polygon gives two children: the face at index 0 and its outline at index 1. The other
    // tests of the soil renderers rely on this order.
    ASSERT_EQ(renderer->getNumChildren(), 2u);

    osg::Geometry* face = geometryOf(renderer.get(), 0);
    ASSERT_NE(face, nullptr);
    ASSERT_GT(face->getNumPrimitiveSets(), 0u);
    for (unsigned int i = 0; i < face->getNumPrimitiveSets(); ++i)
        EXPECT_TRUE(isTriangles(face->getPrimitiveSet(i)->getMode())) << "set " << i;
    EXPECT_NEAR(triangleArea(face, 0, face->getNumPrimitiveSets()), 100.0, 1e-4);
    auto* normals = dynamic_cast<osg::Vec3Array*>(face->getNormalArray());
    ASSERT_NE(normals, nullptr);
    // With BIND_OVERALL a single normal serves the whole face, so exactly one element is expected.
    ASSERT_EQ(normals->size(), 1u);
    EXPECT_EQ((*normals)[0], osg::Vec3f(0, 0, 1));
    EXPECT_EQ(face->getNormalBinding(), osg::Geometry::BIND_OVERALL);
    // Compares pointers, not values: the face must use the layer's own colour array, so that a
    // later change of colour reaches it.
    EXPECT_EQ(face->getColorArray(), layer->getSharedColorArray());
    EXPECT_EQ(face->getColorBinding(), osg::Geometry::BIND_OVERALL);

    osg::Geometry* outline = geometryOf(renderer.get(), 1);
    expectOutlineState(outline, -2.0f);
    ASSERT_EQ(outline->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(outline->getPrimitiveSet(0)->getMode(), GLenum(GL_POLYGON));
    // The closing point has its own index, so the list runs to 4 for the five points of the
    // square.
    EXPECT_EQ(indicesOf(outline->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    // The outline has its own vertices, so whatever tessellation does to the array of the face
    // leaves the outline's points and indices intact.
    EXPECT_NE(outline->getVertexArray(), face->getVertexArray());
    ASSERT_EQ(outline->getVertexArray()->getNumElements(), 5u);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(point(outline, i), osg::Vec3f(square[i].x(), square[i].y(), 0)) << i;
    // No state on the geodes of a soil layer.
    EXPECT_EQ(renderer->getChild(0)->getStateSet(), nullptr);
    EXPECT_EQ(renderer->getStateSet(), nullptr);
}

TEST(SoilLayer3D, ExtrudesEachPolygonIntoAPrismWithNormalsPerPrimitiveSet) {
    const float w = 2.5f;
    // A closed square with a repeated point: the side between the two gets a zero normal.
    const Points withRepeat = {{0, 0}, {10, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}};
    osg::ref_ptr<mStratoRettilineoGroup> layer = layerWith<mStratoRettilineoGroup>({polygon(withRepeat)});
    layer->setWidth(w);
    auto renderer = drawn<mStratoGroup3DRenderer>(layer.get());
    ASSERT_EQ(renderer->getNumChildren(), 2u);
    // Six points, counting the repeated and the closing one. The front cap uses vertices 0 to 5
    // and the back cap 6 to 11, so point k has its copy at n + k.
    const unsigned int n = withRepeat.size();

    osg::Geometry* solid = geometryOf(renderer.get(), 0);
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->getVertexArray()->getNumElements(), 2 * n);
    for (unsigned int k = 0; k < n; ++k) {
        EXPECT_EQ(point(solid, k), osg::Vec3f(withRepeat[k].x(), withRepeat[k].y(), 0)) << k;
        EXPECT_EQ(point(solid, n + k), osg::Vec3f(withRepeat[k].x(), withRepeat[k].y(), -w)) << k;
    }
    EXPECT_EQ(solid->getColorArray(), layer->getSharedColorArray());
    // With this binding, normal i belongs to primitive set i. Tessellating a cap may replace its
    // one polygon by several sets, so the normals must grow with them; the size check below guards
    // that before they are indexed by set number.
    EXPECT_EQ(solid->getNormalBinding(), osg::Geometry::BIND_PER_PRIMITIVE_SET);
    auto* normals = dynamic_cast<osg::Vec3Array*>(solid->getNormalArray());
    ASSERT_NE(normals, nullptr);
    ASSERT_EQ(normals->size(), solid->getNumPrimitiveSets());

    // The n - 1 sides are quads in point order; the caps were tessellated into triangles.
    std::vector<unsigned int> quads;
    double capArea = 0.0;
    for (unsigned int i = 0; i < solid->getNumPrimitiveSets(); ++i) {
        const osg::PrimitiveSet* set = solid->getPrimitiveSet(i);
        // The mode tells sides from caps, so the test does not depend on where tessellation leaves
        // the cap sets in the list. The quads keep their relative order, which makes quads[k] the
        // side from point k to k + 1.
        if (set->getMode() == GL_QUADS) {
            quads.push_back(i);
            continue;
        }
        EXPECT_TRUE(isTriangles(set->getMode())) << "set " << i;
        // Both caps carry the same normal (0, 0, 1), the back one too.
        EXPECT_EQ((*normals)[i], osg::Vec3f(0, 0, 1)) << "cap " << i;
        capArea += triangleArea(solid, i, i + 1);
    }
    EXPECT_NEAR(capArea, 200.0, 1e-3); // front and back cap
    ASSERT_EQ(quads.size(), n - 1);
    for (unsigned int k = 0; k + 1 < n; ++k) {
        SCOPED_TRACE(k);
        const unsigned int set = quads[k];
        // Side 0 is {1, 0, 6, 7}: back along the front edge from point 1 to 0, then along the rear
        // edge from 6 to 7.
        EXPECT_EQ(indicesOf(solid->getPrimitiveSet(set)), (std::vector<unsigned int>{k + 1, k, n + k, n + k + 1}));
        // The side from P to Q, d = Q - P, faces (d.y, -d.x, 0) / |d|; a zero side has a zero normal.
        const osg::Vec2d d = withRepeat[k + 1] - withRepeat[k];
        // The top side has d = (10, 0) and the normal (0, -1, 0); the next real side has d = (0,
        // -10) and the normal (-1, 0, 0). At k = 1 the repeated point gives d = (0, 0), where
        // dividing by the length would give NaN.
        const osg::Vec3f expected =
            d.length() > 0 ? osg::Vec3f(d.y() / d.length(), -d.x() / d.length(), 0) : osg::Vec3f(0, 0, 0);
        EXPECT_NEAR(((*normals)[set] - expected).length(), 0.0, 1e-6);
    }

    osg::Geometry* outline = geometryOf(renderer.get(), 1);
    expectOutlineState(outline, -1.0f);
    // Seven sets: the front polygon, the back polygon, then the five sides from set 2 on. Unlike
    // the caps of the solid, the outline polygons stay untessellated, so no inner triangle edges
    // appear in the wire frame.
    ASSERT_EQ(outline->getNumPrimitiveSets(), n + 1);
    EXPECT_EQ(outline->getPrimitiveSet(0)->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(outline->getPrimitiveSet(1)->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(indicesOf(outline->getPrimitiveSet(1)), (std::vector<unsigned int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(indicesOf(outline->getPrimitiveSet(2)), (std::vector<unsigned int>{1, 0, 6, 7}));
    EXPECT_EQ(outline->getVertexArray()->getNumElements(), 2 * n);
    EXPECT_NE(outline->getVertexArray(), solid->getVertexArray());
}

TEST(SoilLayer3D, AWidthOfZeroPutsTheBackCapOnTheFrontCap) {
    osg::ref_ptr<mStratoPerPuntiGroup> layer = layerWith<mStratoPerPuntiGroup>({polygon(square)});
    // A width of zero must still give a solid with both caps. The vectors are compared by value,
    // so a z of -0 at the back equals the 0 at the front.
    layer->setWidth(0.0);
    auto renderer = drawn<mStratoGroup3DRenderer>(layer.get());
    osg::Geometry* solid = geometryOf(renderer.get(), 0);
    ASSERT_NE(solid, nullptr);
    for (unsigned int k = 0; k < square.size(); ++k)
        EXPECT_EQ(point(solid, square.size() + k), point(solid, k)) << k;
}

TEST(Groundwater2D, BlendsItsFacesAndDrawsOverTheScene) {
    for (bool withPolygon : {true, false}) {
        SCOPED_TRACE(withPolygon ? "one polygon" : "no polygon");
        osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
        if (withPolygon)
            water->getClippedBoundary().push_back(polygon(square));
        auto renderer = drawn<mGroundwaterGroup2DRenderer>(water.get());
        // Without a polygon the renderer has no children, yet the state checked next must still be
        // there: it depends on the class of the object, not on there being something to draw.
        ASSERT_EQ(renderer->getNumChildren(), withPolygon ? 2u : 0u);
        const osg::StateSet* own = renderer->getStateSet();
        ASSERT_NE(own, nullptr);
        // PROTECTED keeps an OVERRIDE set higher in the scene from switching the depth test back
        // on.
        EXPECT_EQ(own->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        EXPECT_EQ(own->getRenderingHint(), int(osg::StateSet::TRANSPARENT_BIN));
        if (!withPolygon)
            continue;
        // Blending sits on the geode of the face, while the depth test and the bin sit on the
        // renderer and so cover the outline as well.
        const osg::StateSet* face = renderer->getChild(0)->getStateSet();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getMode(GL_BLEND), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
        EXPECT_EQ(geometryOf(renderer.get(), 0)->getColorArray(), water->getSharedColorArray());
        expectOutlineState(geometryOf(renderer.get(), 1), -2.0f);
    }
}

TEST(Groundwater3D, DrawsTranslucentPrismsInTheirOwnBinWithoutOutline) {
    osg::ref_ptr<mGroundwaterGroup> water = layerWith<mGroundwaterGroup>({polygon(square), polygon(notched)});
    water->setWidth(3.0);
    auto renderer = drawn<mGroundwaterGroup3DRenderer>(water.get());
    ASSERT_EQ(renderer->getNumChildren(), 2u); // one geode per polygon, no outline
    for (unsigned int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const osg::StateSet* state = renderer->getChild(i)->getStateSet();
        ASSERT_NE(state, nullptr);
        // Bin 10 is drawn after the default bin 0, so the opaque scene is already there to blend
        // with. The name "RenderBin" selects the plain bin and not the depth-sorted one that the
        // transparent hint would choose.
        EXPECT_EQ(state->getRenderBinMode(), osg::StateSet::USE_RENDERBIN_DETAILS);
        EXPECT_EQ(state->getBinNumber(), 10);
        EXPECT_EQ(state->getBinName(), "RenderBin");
        EXPECT_EQ(state->getMode(GL_BLEND), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
        auto* offset = dynamic_cast<const osg::PolygonOffset*>(state->getAttribute(osg::StateAttribute::POLYGONOFFSET));
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->getFactor(), -1.0f);
        EXPECT_EQ(offset->getUnits(), -1.0f);
        osg::Geometry* solid = geometryOf(renderer.get(), i);
        ASSERT_NE(solid, nullptr);
        // The state belongs to the geode, and the geometry carries none of its own. Both prisms
        // share the one colour array of the water.
        EXPECT_EQ(solid->getStateSet(), nullptr);
        EXPECT_EQ(solid->getColorArray(), water->getSharedColorArray());
        EXPECT_EQ(solid->getNormalBinding(), osg::Geometry::BIND_PER_PRIMITIVE_SET);
    }
    // Unlike the 2D renderer, the 3D one sets nothing on itself, so the depth test stays as the
    // scene has it.
    EXPECT_EQ(renderer->getStateSet(), nullptr);
}

TEST(StratoRenderers, SkipWhatCannotBeDrawnAndTessellateConcaveOutlines) {
    // Skipped: a null polygon and one of three points; drawn: a closed triangle of four points.
    const Points open3 = {{0, 0}, {5, 0}, {0, -5}};
    const Points closed4 = {{0, 0}, {5, 0}, {0, -5}, {0, 0}};
    osg::ref_ptr<mStratoPerPuntiGroup> layer =
        layerWith<mStratoPerPuntiGroup>({nullptr, polygon(open3), polygon(closed4)});
    auto flat = drawn<mStratoGroup2DRenderer>(layer.get());
    // Two children are the face and the outline of a single polygon, so the two skipped entries
    // leave no empty geodes behind.
    ASSERT_EQ(flat->getNumChildren(), 2u);
    // A right triangle with legs of 5: 5 * 5 / 2 = 12.5.
    EXPECT_NEAR(triangleArea(geometryOf(flat.get(), 0), 0, geometryOf(flat.get(), 0)->getNumPrimitiveSets()), 12.5,
                1e-4);
    auto solid = drawn<mStratoGroup3DRenderer>(layer.get());
    ASSERT_EQ(solid->getNumChildren(), 2u);
    // Four points at the front and four at the back; the skipped polygons add no vertices.
    EXPECT_EQ(geometryOf(solid.get(), 0)->getVertexArray()->getNumElements(), 8u);

    // A notch in the outline: the filled triangles cover exactly the polygon.
    osg::ref_ptr<mFillLayerGroup> fill = layerWith<mFillLayerGroup>({polygon(notched)});
    // Checks the reference value itself before the rendered areas are measured against it.
    ASSERT_EQ(shoelaceArea(notched), 92.0);
    auto notchedFace = drawn<mStratoGroup2DRenderer>(fill.get());
    osg::Geometry* face = geometryOf(notchedFace.get(), 0);
    ASSERT_NE(face, nullptr);
    // A plain fan from the first point would run across the notch and sum to 8 + 4 + 12 + 50 + 50
    // = 124, so 92 proves a real tessellation of the concave outline.
    EXPECT_NEAR(triangleArea(face, 0, face->getNumPrimitiveSets()), 92.0, 1e-4);
    auto notchedSolid = drawn<mStratoGroup3DRenderer>(fill.get());
    osg::Geometry* prism = geometryOf(notchedSolid.get(), 0);
    ASSERT_NE(prism, nullptr);
    double caps = 0.0;
    // Skips the quads of the sides, whose area triangleArea would otherwise add to that of the
    // caps.
    for (unsigned int i = 0; i < prism->getNumPrimitiveSets(); ++i)
        if (prism->getPrimitiveSet(i)->getMode() != GL_QUADS)
            caps += triangleArea(prism, i, i + 1);
    EXPECT_NEAR(caps, 2 * 92.0, 1e-3);
    // The outline follows the notch.
    EXPECT_EQ(geometryOf(notchedFace.get(), 1)->getPrimitiveSet(0)->getNumIndices(), notched.size());

    // No polygons, or objects of other classes: nothing drawn, no state.
    osg::ref_ptr<mStratoPerPuntiGroup> empty = new mStratoPerPuntiGroup;
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    osg::ref_ptr<mStratoPerPuntiGroup> soil = layerWith<mStratoPerPuntiGroup>({polygon(square)});
    EXPECT_EQ(drawn<mStratoGroup2DRenderer>(empty.get())->getNumChildren(), 0u);
    EXPECT_EQ(drawn<mStratoGroup3DRenderer>(empty.get())->getNumChildren(), 0u);
    EXPECT_EQ(drawn<mStratoGroup2DRenderer>(stratigraphy.get())->getNumChildren(), 0u);
    EXPECT_EQ(drawn<mStratoGroup3DRenderer>(nullptr)->getNumChildren(), 0u);
    // The soil layer has a drawable polygon, so it is its class that stops the groundwater
    // renderer. In contrast to a groundwater object without polygons, the state is not set either.
    auto foreign2D = drawn<mGroundwaterGroup2DRenderer>(soil.get());
    EXPECT_EQ(foreign2D->getNumChildren(), 0u);
    EXPECT_EQ(foreign2D->getStateSet(), nullptr);
    EXPECT_EQ(drawn<mGroundwaterGroup3DRenderer>(soil.get())->getNumChildren(), 0u);
}

TEST(StratoRenderers, ANewColourReachesTheFacesWithoutARebuild) {
    osg::ref_ptr<mStratoPerPuntiGroup> layer = layerWith<mStratoPerPuntiGroup>({polygon(square)});
    auto flat = drawn<mStratoGroup2DRenderer>(layer.get());
    auto solid = drawn<mStratoGroup3DRenderer>(layer.get());
    const osg::Vec4f red(0.9f, 0.1f, 0.1f, 1.0f);
    // Both renderers were built before this call and are not rebuilt after it. The new colour can
    // reach the faces only if it is written into the shared array; putting a new array in its
    // place would leave the faces with the old one.
    layer->setColor(red);
    for (osg::Geometry* face : {geometryOf(flat.get(), 0), geometryOf(solid.get(), 0)}) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ((*static_cast<osg::Vec4Array*>(face->getColorArray()))[0], red);
    }
    // The outlines keep their own dark material and no colours.
    expectOutlineState(geometryOf(flat.get(), 1), -2.0f);
}

TEST(SoilInfo, GivesTheFourValuesOfALiveSoil) {
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    soil->set_specweight(1800.0);
    soil->set_cohesion(0.2);
    soil->set_phi(30.0);
    soil->set_phisoilwall(20.0);
    osg::ref_ptr<mStratoPerPuntiGroup> layer = new mStratoPerPuntiGroup;
    // The layer holds an observer, which does not keep the soil alive. The local ref_ptr must
    // therefore stay set until the strings have been read.
    layer->set_terreno(mTerrenoObserver(soil.get()));
    mTerrenoInfoRendererCB info;
    // The bytes C2 B0 are the degree sign in UTF-8. The last line has no line break after it.
    EXPECT_EQ(info.getInfoString(nullptr, layer.get()),
              "Gamma = 1800 Kg/mc\nc = 0.2 Kg/cmq\nphi = 30 \xC2\xB0\ndelta = 20 \xC2\xB0");
    // Six significant digits, in the classic notation whatever the values.
    soil->set_specweight(1234567.0);
    soil->set_cohesion(1.0 / 3.0);
    // The expected text is exactly 40 characters long: 26 for the first line with its break and 14
    // up to the K of the unit. The two angles after it are not compared here.
    EXPECT_EQ(info.getInfoString(nullptr, layer.get()).substr(0, 40),
              std::string("Gamma = 1.23457e+06 Kg/mc\nc = 0.333333 K").substr(0, 40));

    osg::ref_ptr<mStratoRettilineoGroup> noSoil = new mStratoRettilineoGroup;
    osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
    EXPECT_EQ(info.getInfoString(nullptr, noSoil.get()), "");
    EXPECT_EQ(info.getInfoString(nullptr, water.get()), "");
    // Drops the reference that kept the soil alive, so the layer's observer turns null and the
    // text must become empty instead of reading a dead object.
    soil = nullptr; // the soil is deleted
    EXPECT_EQ(info.getInfoString(nullptr, layer.get()), "");
}

} // namespace lorvin_renderers_test
