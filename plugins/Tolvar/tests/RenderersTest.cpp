// The renderers of the wall of piles: the node trees they build, walked.

#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/pPileSheetPilingGroupRenderers.h"

#include "family/model/mSectionGroup.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>

namespace {

template <class R> class tOpen : public R {
public:
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
};

const osg::Geometry* geometryOf(const osg::Node* node) {
    const osg::Geode* geode = node ? node->asGeode() : nullptr;
    return geode && geode->getNumDrawables() > 0 ? geode->getDrawable(0)->asGeometry() : nullptr;
}

std::vector<osg::Vec3f> verticesOf(const osg::Geometry* geometry) {
    const auto* v = dynamic_cast<const osg::Vec3Array*>(geometry->getVertexArray());
    return v ? std::vector<osg::Vec3f>(v->begin(), v->end()) : std::vector<osg::Vec3f>{};
}

void expectNear(const osg::Vec3d& got, const osg::Vec3d& expected) {
    EXPECT_NEAR((got - expected).length(), 0.0, 1e-6) << got.x() << " " << got.y() << " " << got.z();
}

} // namespace

TEST(PileWall2DRenderer, BandBeamAndOutlineOfAWallWithoutSection) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    osg::ref_ptr<osg::Group> drawing = pPileSheetPilingGroup2DRenderer::getGeometry(wall.get());
    ASSERT_TRUE(drawing.valid());
    ASSERT_EQ(drawing->getNumChildren(), 3u);

    const osg::Geometry* band = geometryOf(drawing->getChild(0));
    ASSERT_NE(band, nullptr);
    const std::vector<osg::Vec3f> expectedBand = {{0, 0, 0},     {-0.01f, 0, 0}, {-0.01f, -5, 0}, {0, -5, 0},
                                                  {0.01f, -5, 0}, {0.01f, 0, 0},  {0, 0, 0}};
    EXPECT_EQ(verticesOf(band), expectedBand);
    EXPECT_EQ(band->getPrimitiveSet(0)->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(band->getColorArray(), wall->getSharedColorArray());
    EXPECT_EQ(drawing->getChild(0)->getStateSet()->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON, 0u);

    const osg::Geometry* beam = geometryOf(drawing->getChild(1));
    ASSERT_NE(beam, nullptr);
    const std::vector<osg::Vec3f> expectedBeam = {
        {-0.3f, 0, 0}, {-0.3f, -0.8f, 0}, {0.3f, -0.8f, 0}, {0.3f, 0, 0}, {-0.3f, 0, 0}};
    EXPECT_EQ(verticesOf(beam), expectedBeam);
    EXPECT_EQ(beam->getColorArray(), wall->getSharedColorArray());

    const osg::Geometry* outline = geometryOf(drawing->getChild(2));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(verticesOf(outline), expectedBand);
    EXPECT_EQ(outline->getColorArray(), nullptr);
    const osg::StateSet* state = outline->getStateSet();
    ASSERT_NE(state, nullptr);
    const auto* offset = dynamic_cast<const osg::PolygonOffset*>(state->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->getFactor(), -2.0f);
    EXPECT_EQ(offset->getUnits(), -2.0f);
    const auto* mode = dynamic_cast<const osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    const auto* material = dynamic_cast<const osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getEmission(osg::Material::FRONT), osg::Vec4(0.15f, 0.15f, 0.15f, 1));
    EXPECT_EQ(material->getDiffuse(osg::Material::BACK), osg::Vec4(0, 0, 0, 1));
}

TEST(PileWall2DRenderer, SectionWidthAndEmptyBoundary) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    osg::ref_ptr<mCircularSectionGroup> section = new mCircularSectionGroup;
    section->set_radius(0.4);
    wall->set_pilesection(mSectionObserver(section.get()));
    osg::ref_ptr<osg::Group> drawing = pPileSheetPilingGroup2DRenderer::getGeometry(wall.get());
    ASSERT_TRUE(drawing.valid());
    const std::vector<osg::Vec3f> band = verticesOf(geometryOf(drawing->getChild(0)));
    ASSERT_EQ(band.size(), 7u);
    EXPECT_FLOAT_EQ(band[1].x(), -0.4f);
    EXPECT_FLOAT_EQ(band[5].x(), 0.4f);
    // Linking the section leaves the beam as it was; widening the section widens it.
    EXPECT_FLOAT_EQ(verticesOf(geometryOf(drawing->getChild(1)))[0].x(), -0.3f);
    section->set_radius(0.45);
    drawing = pPileSheetPilingGroup2DRenderer::getGeometry(wall.get());
    EXPECT_FLOAT_EQ(verticesOf(geometryOf(drawing->getChild(1)))[0].x(), -0.45f);

    wall->setBoundary({});
    EXPECT_EQ(pPileSheetPilingGroup2DRenderer::getGeometry(wall.get()), nullptr);
    osg::ref_ptr<tOpen<pPileSheetPilingGroup2DRenderer>> renderer = new tOpen<pPileSheetPilingGroup2DRenderer>;
    renderer->rebuild(wall.get());
    EXPECT_EQ(renderer->getNumChildren(), 0u);
}

TEST(PileWall3DRenderer, PilesAlongTheRowAndTheBeamOverThem) {
    struct Case {
        bool section;
        unsigned pileSets;
    } cases[] = {{false, 1}, {true, 2 + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
        osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
        section->set_base(0.6);
        section->set_height(0.5);
        if (c.section)
            wall->set_pilesection(mSectionObserver(section.get()));
        osg::ref_ptr<tOpen<pPileSheetPilingGroup3DRenderer>> renderer = new tOpen<pPileSheetPilingGroup3DRenderer>;
        renderer->rebuild(wall.get());
        ASSERT_EQ(renderer->getNumChildren(), 4u);

        const osg::Node* pile = nullptr;
        for (unsigned i = 0; i < 3; ++i) {
            const auto* place = dynamic_cast<const osg::MatrixTransform*>(renderer->getChild(i));
            ASSERT_NE(place, nullptr);
            ASSERT_EQ(place->getNumChildren(), 1u);
            if (pile) {
                EXPECT_EQ(place->getChild(0), pile) << "one pile node for all";
            }
            pile = place->getChild(0);
            const osg::Matrixd& m = place->getMatrix();
            // The pile's axis (0, 0, 0)-(0, 0, L) runs from the head down to -L at its centre.
            expectNear(osg::Vec3d(0, 0, 0) * m, osg::Vec3d(0, 0, -0.5 - i));
            expectNear(osg::Vec3d(0, 0, 5) * m, osg::Vec3d(0, -5, -0.5 - i));
            // The section's y runs along the row.
            expectNear(osg::Vec3d(0, 0.25, 0) * m, osg::Vec3d(0, 0, -0.25 - i));
        }
        const osg::Geometry* pileGeometry = geometryOf(pile);
        ASSERT_NE(pileGeometry, nullptr);
        EXPECT_EQ(pileGeometry->getNumPrimitiveSets(), c.pileSets);
        EXPECT_EQ(pileGeometry->getColorArray(), wall->getSharedColorArray());
        const std::vector<osg::Vec3f> pileVertices = verticesOf(pileGeometry);
        if (!c.section) {
            EXPECT_EQ(pileVertices, (std::vector<osg::Vec3f>{{0, 0, 0}, {0, 0, 5}}));
            EXPECT_EQ(pileGeometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
        } else {
            ASSERT_EQ(pileVertices.size(), 10u); // the closed outline of 5 points, twice
            EXPECT_EQ(pileVertices[0], osg::Vec3f(-0.3f, -0.25f, 0));
            EXPECT_EQ(pileVertices[5], osg::Vec3f(-0.3f, -0.25f, 5));
            EXPECT_EQ(pileGeometry->getPrimitiveSet(2)->getMode(), GLenum(GL_QUADS));
            EXPECT_EQ(pileGeometry->getNormalBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
            const auto* normals = dynamic_cast<const osg::Vec3Array*>(pileGeometry->getNormalArray());
            ASSERT_NE(normals, nullptr);
            ASSERT_EQ(normals->size(), 6u);
            // Side k: (top of k+1 - k) x (k+1 - k), unit length; for the first side, along the
            // edge y = -0.25 of a counter-clockwise outline, that is +y.
            expectNear((*normals)[2], osg::Vec3d(0, 1, 0));
        }

        const osg::Geometry* beam = geometryOf(renderer->getChild(3));
        ASSERT_NE(beam, nullptr);
        const std::vector<osg::Vec3f> beamVertices = verticesOf(beam);
        ASSERT_EQ(beamVertices.size(), 10u);
        EXPECT_EQ(beamVertices[1], osg::Vec3f(-0.3f, -0.8f, 0));
        EXPECT_EQ(beamVertices[7], osg::Vec3f(0.3f, -0.8f, -3));
    }
}

TEST(PileWall3DRenderer, AnEmptyOutlineGivesAnEmptySolid) {
    osg::ref_ptr<osg::Vec2dArray> none = new osg::Vec2dArray;
    osg::ref_ptr<osg::Geode> solid = tolvar::extrudedSolid(*none, 2.0, nullptr);
    EXPECT_EQ(solid->getNumDrawables(), 0u);
}
