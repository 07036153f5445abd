// The renderer registry without a viewer: registrations, placement, copies, the entities that
// renderers hand out, and the display lists.

#include "RendererTestClasses.h"

#include "framework/scene/document/iNodeGroup.h"

#include <gtest/gtest.h>

#include <osg/Geometry>
#include <osg/Matrixd>

#include <cmath>

KORRIN_REGISTER(rPlain)
KORRIN_REGISTER(rSecond)
KORRIN_REGISTER(rDerived)
KORRIN_REGISTER(rFirst0)
KORRIN_REGISTER(rSecond0)
KORRIN_REGISTER(rHigh)
KORRIN_REGISTER(rMask1)
KORRIN_REGISTER(rMask2)
KORRIN_REGISTER(rMask4)

R_SHAPE(rTableShape, iGeometricGroup)
R_SHAPE(rTableChild, rTableShape)
R_SHAPE(rOrderShape, iGeometricGroup)
R_SHAPE(rPlaceShape, iGeometricGroup)
R_SHAPE(rEntityShape, iGeometricGroup)
R_SHAPE(rNeverShape, iGeometricGroup)

KORRIN_REGISTER(rTableShape)
KORRIN_REGISTER(rTableChild)
KORRIN_REGISTER(rOrderShape)
KORRIN_REGISTER(rPlaceShape)
KORRIN_REGISTER(rEntityShape)
KORRIN_REGISTER(rNeverShape)

namespace {

// The geometry drawn by the test renderers, counting the requests to rebuild its display list.
class CountingGeometry : public osg::Geometry {
public:
    void dirtyGLObjects() override {
        ++dirtied;
        osg::Geometry::dirtyGLObjects();
    }
    int dirtied = 0;
};

void expectNear(const osg::Vec3f& a, const osg::Vec3f& b, const char* what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-5) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-5) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-5) << what;
}

} // namespace

TEST(RendererRegistry, RegistrationTable) {
    struct Case {
        const char* objectClass;
        const char* rendererClass;
        bool accepted;
    };
    const Case cases[] = {
        {"rTableShape", "rPlain", true},
        {"rTableShape", "rPlain", false},     // the pair again
        {"rNoSuchShape", "rPlain", false},    // unknown object class
        {"rTableShape", "rNoSuchRend", false}, // unknown renderer class
        {nullptr, "rPlain", false},
        {"rTableShape", nullptr, false},
        {"rOrderShape", "rPlain", true},
        {"rOrderShape", "rSecond", true},
        {"rOrderShape", "rDerived", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iGeometryRendererManager::registerGeometricRenderer(c.objectClass, c.rendererClass, 4),
                  c.accepted)
            << (c.objectClass ? c.objectClass : "null") << " / " << (c.rendererClass ? c.rendererClass : "null");

    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("rTableShape"));
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer("rTableChild")); // the parent's is not used
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer("rNoSuchShape"));
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer("rNeverShape"));
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer(nullptr));

    // One renderer per object despite the duplicate; none for the subclass.
    const int before = rPlain::live;
    {
        osg::ref_ptr<rTableShape> object = new rTableShape;
        object->updateGeometry(true);
        object->updateGeometry(true);
        EXPECT_EQ(placedRenderers(object.get()), std::vector<std::string>{"rPlain"});
        EXPECT_EQ(rPlain::live, before + 1);
        osg::ref_ptr<rTableChild> child = new rTableChild;
        child->updateGeometry(true);
        EXPECT_TRUE(placedRenderers(child.get()).empty());
        EXPECT_EQ(rPlain::live, before + 1);
    }
    EXPECT_EQ(rPlain::live, before);

    // Handed out last registered first; the mask given at registration is not kept.
    osg::ref_ptr<rOrderShape> object = new rOrderShape;
    object->updateGeometry(true);
    EXPECT_EQ(placedRenderers(object.get()), (std::vector<std::string>{"rDerived", "rSecond", "rPlain"}));
    EXPECT_EQ(placedRenderer<rPlain>(object.get())->getNodeMask(), 1u);
    EXPECT_NE(iGeometryRendererManager::getInstance(), nullptr);
}

TEST(RendererRegistry, PlacementByPriority) {
    // Handed out (most recent first): rFirst0, rSecond0, rPlain, rHigh.
    for (const char* renderer : {"rHigh", "rPlain", "rSecond0", "rFirst0"})
        ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("rPlaceShape", renderer, 1));
    osg::ref_ptr<rPlaceShape> object = new rPlaceShape;
    object->updateGeometry(true);
    // rFirst0 appended (none placed); rSecond0 at min(0, 0) before it; rPlain appended; rHigh at
    // min(7, 3 - 1) = 2.
    EXPECT_EQ(placedRenderers(object.get()),
              (std::vector<std::string>{"rSecond0", "rFirst0", "rHigh", "rPlain"}));
}

TEST(RendererRegistry, CopyKeepsPriorityMaskAndVisibleButNoTarget) {
    osg::ref_ptr<rHigh> source = new rHigh;
    source->setRenderMask(6);
    osg::ref_ptr<rTableShape> object = new rTableShape;
    source->setGeometryGroup(object.get());
    source->set_visible(false);
    osg::ref_ptr<rHigh> copy = new rHigh(*source);
    EXPECT_EQ(copy->getPriority(), 7);
    EXPECT_EQ(copy->getRenderMask(), 6);
    EXPECT_FALSE(copy->get_visible());
    EXPECT_EQ(copy->getNodeMask(), 0u);
    EXPECT_EQ(copy->getGeometryGroup(), nullptr);
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(copy.get(), iNodeFlag::Selectable));
    // Shown again, the copy brings back its own mask; the source stays hidden.
    copy->set_visible(true);
    EXPECT_EQ(copy->getNodeMask(), 6u);
    EXPECT_EQ(source->getNodeMask(), 0u);
}

TEST(RendererEntities, CylinderEntities) {
    osg::ref_ptr<rPlain> renderer = new rPlain;
    const double r = 0.5, L = 4.0;
    const osg::Vec4f colour(0.1f, 0.2f, 0.3f, 1.f);
    const osg::Vec3f position(10.f, 20.f, 30.f);
    const osg::Quat rotation(M_PI / 2.0, osg::Vec3d(0, 0, 1)); // the axis turns from x to y
    std::vector<iGeometricEntity*> out;
    ASSERT_TRUE(renderer->getCylinderEntities(r, L, colour, out, position, rotation));
    ASSERT_EQ(out.size(), 6u);
    std::vector<osg::ref_ptr<iGeometricEntity>> owned(out.begin(), out.end());

    const iGeometricEntity::iGeometryRendererType kinds[6] = {
        iGeometricEntity::POLYGON_ENTITY, iGeometricEntity::POLYGON_ENTITY, iGeometricEntity::QUAD_ENTITY,
        iGeometricEntity::QUAD_ENTITY,    iGeometricEntity::QUAD_ENTITY,    iGeometricEntity::QUAD_ENTITY};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i]->getType(), kinds[i]) << i;
        EXPECT_EQ(out[i]->getColor(), colour) << i;
    }

    // The caps: a circle of radius r about their origin (30 segments, the first point again at
    // the end of the turn and once more to close it: 32 points), in the plane
    // across the axis, centred at +L/2 and -L/2 along it. After the rotation the axis is y.
    for (int cap = 0; cap < 2; ++cap) {
        const std::vector<osg::Vec3f>& outline = out[cap]->getVertices();
        ASSERT_EQ(outline.size(), 32u);
        for (const osg::Vec3f& p : outline) {
            EXPECT_NEAR(p.length(), r, 1e-5);
            EXPECT_NEAR(p.z(), 0.0, 1e-6);
        }
        const osg::Matrixd m = out[cap]->getMatrix();
        const float along = cap == 0 ? 2.f : -2.f;
        expectNear(osg::Vec3f(0, 0, 0) * m, position + osg::Vec3f(0.f, along, 0.f), "cap centre");
        // The cap's normal (its z) lies along the axis, so every outline point is at the same
        // height along it.
        for (const osg::Vec3f& p : outline)
            EXPECT_NEAR((p * m).y(), position.y() + along, 1e-4);
        // A right-handed turn by +-pi/2 about y takes the local z to +-x, the outward axis
        // direction of each cap, which the placement turns to +-y.
        const osg::Vec3f normal = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), m);
        expectNear(normal, osg::Vec3f(0.f, cap == 0 ? 1.f : -1.f, 0.f), "cap normal");
    }
    // The quads: the listed loops, placed by the rotation then the translation.
    const float h = 2.f, R = 0.5f;
    const std::vector<osg::Vec3f> loops[4] = {
        {{h, R, 0}, {-h, R, 0}, {-h, -R, 0}, {h, -R, 0}, {h, R, 0}},
        {{h, R, 0}, {h, -R, 0}, {-h, -R, 0}, {-h, R, 0}, {h, R, 0}},
        {{h, 0, R}, {h, 0, -R}, {-h, 0, -R}, {-h, 0, R}, {h, 0, R}},
        {{h, 0, R}, {-h, 0, R}, {-h, 0, -R}, {h, 0, -R}, {h, 0, R}},
    };
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(out[2 + q]->getVertices(), loops[q]) << q;
        expectNear(osg::Vec3f(1, 0, 0) * out[2 + q]->getMatrix(), position + osg::Vec3f(0, 1, 0), "quad matrix");
    }
}

TEST(RendererEntities, ExtrudedPolygon) {
    osg::ref_ptr<rPlain> renderer = new rPlain;
    const osg::Vec4f colour(1.f, 0.f, 0.f, 1.f);
    osg::ref_ptr<osg::Vec3Array> triangle = new osg::Vec3Array;
    triangle->push_back({0, 0, 0});
    triangle->push_back({1, 0, 0});
    triangle->push_back({0, 1, 0});
    iEntityGroup group;
    ASSERT_TRUE(renderer->getExtrudedPolygonEntities(*triangle, osg::Vec3f(0, 0, 1), 2.0, colour, group));
    ASSERT_EQ(group.getSize(), 4u);
    const osg::Vec3f P0(0, 0, 0), P1(1, 0, 0), P2(0, 1, 0), P3(0, 0, 2), P4(1, 0, 2), P5(0, 1, 2);
    const auto& e = group.getEntities();
    EXPECT_EQ(e[0]->getType(), iGeometricEntity::POLYGON_ENTITY);
    EXPECT_EQ(e[0]->getVertices(), (std::vector<osg::Vec3f>{P2, P1, P0}));
    EXPECT_EQ(e[1]->getType(), iGeometricEntity::POLYGON_ENTITY);
    EXPECT_EQ(e[1]->getVertices(), (std::vector<osg::Vec3f>{P3, P4, P5}));
    EXPECT_EQ(e[2]->getType(), iGeometricEntity::QUAD_ENTITY);
    EXPECT_EQ(e[2]->getVertices(), (std::vector<osg::Vec3f>{P0, P1, P4, P3, P0}));
    EXPECT_EQ(e[3]->getVertices(), (std::vector<osg::Vec3f>{P1, P2, P5, P4, P1}));
    for (const auto& entity : e)
        EXPECT_EQ(entity->getColor(), colour);

    iEntityGroup empty;
    EXPECT_FALSE(renderer->getExtrudedPolygonEntities(*osg::ref_ptr<osg::Vec3Array>(new osg::Vec3Array), osg::Vec3f(0, 0, 1), 2.0, colour, empty));
    EXPECT_EQ(empty.getSize(), 0u);
}

TEST(RendererEntities, CollectedByRendererClass) {
    // Placed: rDerived (3), rSecond (2), rPlain (1); rDerived derives from rPlain.
    for (const char* renderer : {"rPlain", "rSecond", "rDerived"})
        ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("rEntityShape", renderer, 1));
    osg::ref_ptr<rEntityShape> object = new rEntityShape;
    object->updateGeometry(true);
    auto numbers = [](const std::vector<iEntityGroup>& groups) {
        std::vector<float> xs;
        for (const iEntityGroup& g : groups)
            xs.push_back(g.getEntities().at(0)->getVertices().at(0).x());
        return xs;
    };
    std::vector<iEntityGroup> out;
    EXPECT_TRUE(iGeometryRendererManager::getGeometricEntities(object.get(), "iGeometryRenderer", out));
    EXPECT_EQ(numbers(out), (std::vector<float>{3, 2, 1}));
    out.clear();
    EXPECT_TRUE(iGeometryRendererManager::getGeometricEntities(object.get(), "rPlain", out));
    EXPECT_EQ(numbers(out), (std::vector<float>{3, 1}));
    out.clear();
    EXPECT_FALSE(iGeometryRendererManager::getGeometricEntities(object.get(), "rFirst0", out));
    // Entries already there count.
    out.resize(1);
    EXPECT_TRUE(iGeometryRendererManager::getGeometricEntities(object.get(), "rFirst0", out));

    // The base renderer hands out nothing.
    osg::ref_ptr<iGeometryRenderer> base = new iGeometryRenderer;
    std::vector<iEntityGroup> none;
    EXPECT_FALSE(base->getGeometricEntities(none));
    EXPECT_TRUE(none.empty());
    // An object without renderers gives nothing.
    osg::ref_ptr<rNeverShape> bare = new rNeverShape;
    bare->updateGeometry(true);
    EXPECT_FALSE(iGeometryRendererManager::getGeometricEntities(bare.get(), "iGeometryRenderer", none));
}

TEST(RendererRegistry, DirtyDisplayListReachesNestedGeodes) {
    osg::ref_ptr<rPlain> renderer = new rPlain;
    osg::ref_ptr<CountingGeometry> direct = new CountingGeometry;
    osg::ref_ptr<CountingGeometry> nested = new CountingGeometry;
    osg::ref_ptr<osg::Geode> top = new osg::Geode;
    top->addDrawable(direct.get());
    osg::ref_ptr<osg::Group> outer = new osg::Group;
    osg::ref_ptr<osg::Group> inner = new osg::Group;
    osg::ref_ptr<osg::Geode> deep = new osg::Geode;
    deep->addDrawable(nested.get());
    inner->addChild(deep.get());
    outer->addChild(inner.get());
    renderer->addChild(top.get());
    renderer->addChild(outer.get());
    const int d0 = direct->dirtied, n0 = nested->dirtied;
    renderer->dirtyDisplayList();
    EXPECT_EQ(direct->dirtied, d0 + 1);
    EXPECT_EQ(nested->dirtied, n0 + 1);
}

TEST(RendererRegistry, NewRendererDefaults) {
    osg::ref_ptr<rPlain> renderer = new rPlain;
    EXPECT_EQ(renderer->getPriority(), -1);
    EXPECT_EQ(renderer->getRenderMask(), 1);
    EXPECT_EQ(renderer->getNodeMask(), 1u);
    EXPECT_TRUE(renderer->get_visible());
    EXPECT_EQ(renderer->getGeometryGroup(), nullptr);
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(renderer.get(), iNodeFlag::Selectable));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(renderer.get(), iNodeFlag::Unlocked));
    ASSERT_NE(iClass::findClass("iGeometryRenderer"), nullptr);
    EXPECT_NE(iClass::findClass("iGeometryRenderer")->getProperty("visible"), nullptr);
    // Without a geometrics layer the mask stays as it is.
    osg::ref_ptr<rTableShape> object = new rTableShape;
    renderer->setGeometryGroup(object.get());
    iGeometryRenderer::getClassFilter().insert("rTableShape");
    renderer->applyRenderMask();
    EXPECT_EQ(renderer->getNodeMask(), 1u);
    iGeometryRenderer::getClassFilter().clear();
}
