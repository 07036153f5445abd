// The base of the load renderers: the load-condition mask, and the shapes it builds for the
// renderers of each kind (checked on the scene graph).

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mLoadConditionGroup.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>

#include <cmath>
#include <memory>

namespace quendo_renderer_base_test {

namespace {

// The protected members of the base, opened for the tests.
class tProbeRenderer : public mCaricoGroup3DRenderer {
public:
    using mCaricoGroup3DRenderer::makeArrow;
    using mCaricoGroup3DRenderer::makeArrowHead;
    using mCaricoGroup3DRenderer::makeRibbon;
    using mCaricoGroup3DRenderer::makeTargetFemBeams;

    // What the object does to each of its renderers before it rebuilds them.
    void attachTo(iGeometricGroup* object) {
        // The mask comes last, because it depends on the load condition of the object that the two
        // calls before it hand over.
        setGeometryGroup(object);
        sigUpdate(object);
        applyRenderMask();
    }

protected:
    // Protected, as usual for reference-counted OSG nodes: a probe has to live in a ref_ptr and
    // cannot be put on the stack or deleted directly.
    ~tProbeRenderer() override = default;
};

// A target with two beam elements: one of three points (not drawable) and one of four.
class tBeamTarget : public mGeometricVolumeGroup {
public:
    bool getFemElements(std::vector<mFemElement>& elements) override {
        elements = {{"odd", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, {"pair", {{0, 0, 0}, {0, -4, 0}, {0, -4, 0}, {0, -8, 0}}}};
        return true;
    }

protected:
    ~tBeamTarget() override = default;
};

// Null stands for a missing geode, a number of drawables other than one, or a drawable that is not
// a geometry, so a single assertion in the caller covers all of these.
osg::Geometry* onlyGeometry(osg::Geode* geode) {
    if (!geode || geode->getNumDrawables() != 1)
        return nullptr;
    return geode->getDrawable(0)->asGeometry();
}

// Passes null on, which lets callers nest it around onlyGeometry and assert once. An array of
// another element type gives null too.
osg::Vec3Array* verticesOf(osg::Geometry* geometry) {
    return geometry ? dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
}

// Reads the indices through the base class, so the expectations hold whether a shape uses a plain
// vertex range or an index list.
std::vector<unsigned int> indicesOf(const osg::PrimitiveSet* set) {
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < set->getNumIndices(); ++i)
        out.push_back(set->index(i));
    return out;
}

} // namespace

// Walks the full table of cases: 2 x 3 x 2 = 12 combinations, less the 2 skipped ones, leaves 10.
// Of these only two are hidden: the layer exists and the condition is unlisted, once with an empty
// filter and once with a filter that names another condition.
TEST(LoadRendererMask, ALoadIsHiddenExactlyWhenTheConditionsLayerExistsAndItsLiveConditionIsNotShown) {
    enum Condition { None, Listed, Unlisted };
    for (bool layer : {false, true})
        for (Condition condition : {None, Listed, Unlisted})
            for (bool emptyFilter : {false, true}) {
                // A listed condition needs an entry in the filter, so this combination contradicts
                // itself.
                if (condition == Listed && emptyFilter)
                    continue;
                SCOPED_TRACE(testing::Message() << "layer " << layer << ", condition " << condition << ", empty filter "
                                                << emptyFilter);
                // A manager per case, so that a conditions layer registered for one case does not
                // carry over into a case that has to run without it.
                iLayersManager manager;
                iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
                if (layer)
                    iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
                // The second condition only supplies an id for the filter: a filter that is not
                // empty can then still leave the load's own condition out.
                osg::ref_ptr<mLoadConditionGroup> own = new mLoadConditionGroup, other = new mLoadConditionGroup;
                osg::ref_ptr<mCaricoLineareGroup> load = new mCaricoLineareGroup;
                if (condition != None)
                    load->set_loadcondition(own.get());
                mCaricoGroup3DRenderer::ConditionsFilter filter;
                if (!emptyFilter)
                    filter = {other->getUniqueId()};
                if (condition == Listed)
                    filter.push_back(own->getUniqueId());
                // The filter is static and shared by all load renderers, so it has to be set
                // before attachTo computes the mask, and it is cleared after the loop to keep the
                // last case out of later tests.
                mCaricoGroup3DRenderer::setConditionsFilter(filter);

                osg::ref_ptr<tProbeRenderer> renderer = new tProbeRenderer;
                renderer->attachTo(load.get());
                // A mask of 0 makes OSG traversals skip the node; 8 is the mask of a load that is
                // shown.
                const bool hidden = layer && condition != None && condition != Listed;
                EXPECT_EQ(renderer->getNodeMask(), hidden ? 0u : 8u);
            }
    mCaricoGroup3DRenderer::setConditionsFilter({});
}

TEST(LoadRendererMask, ALoadWhoseConditionIsGoneStaysVisible) {
    iLayersManager manager;
    iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
    osg::ref_ptr<mCaricoPuntiformeGroup> load = new mCaricoPuntiformeGroup;
    {
        // The inner block holds the only owning reference in the test, so the condition is
        // destroyed at its end while the load was set to it and never reset.
        osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
        load->set_loadcondition(condition.get());
    }
    // With the conditions layer present and an empty filter, a live condition would give mask 0,
    // as in the table above. The 8 expected below thus shows that a destroyed condition counts as
    // none.
    mCaricoGroup3DRenderer::setConditionsFilter({});
    osg::ref_ptr<tProbeRenderer> renderer = new tProbeRenderer;
    renderer->attachTo(load.get());
    EXPECT_EQ(renderer->getNodeMask(), 8u);
    EXPECT_EQ(renderer->getPriority(), 1);
}

TEST(LoadRendererShapes, TheArrowHasItsShaftAndHeadAndNoneBelowTheMinimumLength) {
    const osg::Vec4f colour(0.2f, 0.3f, 0.4f, 1.0f);
    // Too short and negative lengths both give null and not an empty geode, so a caller has to
    // check the result before using it.
    EXPECT_EQ(tProbeRenderer::makeArrow(1e-7, colour), nullptr);
    EXPECT_EQ(tProbeRenderer::makeArrow(-2.0, colour), nullptr);

    // A length of 0.1 is shorter than the head, which reaches from its tip at the origin to y =
    // 0.15. The shaft still joins the head's base to the arrow's length, so it runs from 0.15 back
    // to 0.1, inside the head.
    osg::ref_ptr<osg::Geode> arrow = tProbeRenderer::makeArrow(0.1, colour);
    osg::Geometry* geometry = onlyGeometry(arrow.get());
    ASSERT_NE(geometry, nullptr);
    osg::Vec3Array* vertices = verticesOf(geometry);
    ASSERT_NE(vertices, nullptr);
    const std::vector<osg::Vec3f> expected{{0, 0.15f, 0}, {0, 0.1f, 0}, {0, 0, 0}, {0.025f, 0.15f, 0}, {-0.025f, 0.15f, 0}};
    EXPECT_EQ(std::vector<osg::Vec3f>(vertices->begin(), vertices->end()), expected);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 2u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    EXPECT_EQ(indicesOf(geometry->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(geometry->getPrimitiveSet(1)->getMode(), GLenum(GL_TRIANGLES));
    EXPECT_EQ(indicesOf(geometry->getPrimitiveSet(1)), (std::vector<unsigned int>{2, 3, 4}));
    auto* colours = dynamic_cast<osg::Vec4Array*>(geometry->getColorArray());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->size(), 1u);
    EXPECT_EQ((*colours)[0], colour);
    // The mode value can carry override and protection bits besides on and off, so only the ON bit
    // is tested.
    EXPECT_EQ(geometry->getStateSet()->getMode(GL_LIGHTING) & osg::StateAttribute::ON, 0u);
}

// Both calls return the same node, so it can hang below many parents at once, and a change made
// for one arrow would show on all of them.
TEST(LoadRendererShapes, TheArrowHeadIsOneSharedNode) {
    osg::Geode* head = tProbeRenderer::makeArrowHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(tProbeRenderer::makeArrowHead(), head);
    osg::Vec3Array* vertices = verticesOf(onlyGeometry(head));
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->size(), 3u);
}

// The strip has 41 stations of two vertices, 82 in all, and the head adds 3. From -180 to 135
// degrees are 315 degrees in 40 steps of 7.875; the tip lies two steps further, at 135 + 15.75 =
// 150.75.
TEST(LoadRendererShapes, TheRibbonRunsFromMinus180DegreesToAHeadWhoseTipIsAt150Point75) {
    osg::ref_ptr<osg::Geode> ribbon = tProbeRenderer::makeRibbon(1.0);
    osg::Geometry* geometry = onlyGeometry(ribbon.get());
    ASSERT_NE(geometry, nullptr);
    osg::Vec3Array* v = verticesOf(geometry);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->size(), 85u);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 2u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_QUAD_STRIP));
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getNumIndices(), 82u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->index(0), 0u);
    EXPECT_EQ(indicesOf(geometry->getPrimitiveSet(1)), (std::vector<unsigned int>{82, 83, 84}));
    // The first station, at -pi: the band from radius 0.96 to 1.04 on the negative x axis.
    EXPECT_NEAR((*v)[0].x(), -0.96, 1e-6);
    EXPECT_NEAR((*v)[1].x(), -1.04, 1e-6);
    EXPECT_NEAR((*v)[0].y(), 0.0, 1e-6);
    // The last station at 135 degrees, the head twice as wide, the tip at 150.75 degrees.
    const osg::Vec3f last = ((*v)[80] + (*v)[81]) * 0.5f;
    EXPECT_NEAR(std::atan2(last.y(), last.x()) * 180.0 / M_PI, 135.0, 1e-4);
    EXPECT_NEAR(((*v)[83] - (*v)[82]).length(), 0.16, 1e-6);
    EXPECT_NEAR(std::atan2((*v)[84].y(), (*v)[84].x()) * 180.0 / M_PI, 150.75, 1e-4);
    EXPECT_NEAR((*v)[84].length(), 1.0, 1e-6);
    EXPECT_EQ(geometry->getNormalArray()->getNumElements(), 85u);

    // At radius 0 the centre line shrinks to a point, where scaling a vector of length 0 to unit
    // length would give NaN. Such a vertex would also spoil the bounds that OSG computes from the
    // points.
    osg::ref_ptr<osg::Geode> degenerate = tProbeRenderer::makeRibbon(0.0);
    osg::Vec3Array* points = verticesOf(onlyGeometry(degenerate.get()));
    ASSERT_NE(points, nullptr);
    for (const osg::Vec3f& p : *points)
        EXPECT_FALSE(std::isnan(p.x()) || std::isnan(p.y()) || std::isnan(p.z()));
}

TEST(LoadRendererShapes, FemBeamsDrawEachEvenElementDashedInTheLoadsFrame) {
    // Without a target the result is an empty geode and not null, so unlike makeArrow it can be
    // added to the scene unchecked.
    osg::ref_ptr<mCaricoLineareGroup> alone = new mCaricoLineareGroup;
    osg::ref_ptr<osg::Geode> none = tProbeRenderer::makeTargetFemBeams(alone.get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getNumDrawables(), 0u);

    osg::ref_ptr<tBeamTarget> target = new tBeamTarget;
    // This offset must cancel out, since the element points and the load both live in the target's
    // frame. If it leaked in, the expected x of -1 would be off by 5.
    target->setPosition(osg::Vec3d(5, 0, 0));
    osg::ref_ptr<mCaricoLineareGroup> load = new mCaricoLineareGroup;
    target->addChild(load.get());
    load->set_target(target.get());
    // The load's own position is subtracted from each point: (0, -4, 0) becomes (-1, -6, 0).
    load->setPosition(osg::Vec3d(1, 2, 0));

    osg::ref_ptr<osg::Geode> beams = tProbeRenderer::makeTargetFemBeams(load.get());
    osg::Geometry* geometry = onlyGeometry(beams.get());
    ASSERT_NE(geometry, nullptr) << "the element of three points is skipped";
    osg::Vec3Array* v = verticesOf(geometry);
    ASSERT_NE(v, nullptr);
    // The target's points seen from the load, one unit right and two up inside the target.
    const std::vector<osg::Vec3f> expected{{-1, -2, 0}, {-1, -6, 0}, {-1, -6, 0}, {-1, -10, 0}};
    EXPECT_EQ(std::vector<osg::Vec3f>(v->begin(), v->end()), expected);
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    EXPECT_EQ(indicesOf(geometry->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1, 2, 3}));
    // In the pattern eight bits are set and eight are clear, and with factor 1 each bit covers one
    // pixel, which gives even dashes.
    auto* stipple = dynamic_cast<osg::LineStipple*>(
        geometry->getStateSet()->getAttribute(osg::StateAttribute::LINESTIPPLE));
    ASSERT_NE(stipple, nullptr);
    EXPECT_EQ(stipple->getFactor(), 1);
    EXPECT_EQ(stipple->getPattern(), 0x00FF);
    // The beams are drawn as a guide only: they stay visible but can be neither selected nor
    // snapped to.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(beams.get(), iNodeFlag::Selectable));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(beams.get(), iNodeFlag::SnapTarget));
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(beams.get(), iNodeFlag::Visible));
}

} // namespace quendo_renderer_base_test
