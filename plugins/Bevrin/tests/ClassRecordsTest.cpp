// The plug-in's class records and the renderer classes' identity.

#include "plugins/Bevrin/pConstraintRenderers.h"
#include "plugins/Bevrin/tests/BevrinTestSupport.h"
#include "plugins/tests/ClassRecordsCheck.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "product/model/pConstraintGroup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using plugin_test::ClassRecordRow;

namespace {

// Compares the plug-in's class table with the registered class records, then checks the renderers
// at run time. One test binds the constraint and spring renderers to a constraint, runs an update
// and looks at what each renderer holds afterwards. The last test uses bare renderer objects to
// check how they compare by kind and clone themselves.
const ClassRecordRow bevrinClasses[] = {
    {"pAnchorGroup2DRenderer", "pConstraintGroup2DRenderer", true},
    {"pAnchorGroup3DRenderer", "pConstraintGroup3DRenderer", true},
    {"pConstraintGroup2DRenderer", "m2DBaseRenderer", true},
    {"pConstraintGroup3DRenderer", "m3DBaseRenderer", true},
    {"pCreateAnchorGroupIA", "iSelectIA", true},
    {"pCreateAnchorGroupIACBItem", "iOCControlBarItem", true},
    {"pCreateConstraintGroupIA", "iSelectIA", true},
    {"pCreateConstraintGroupIACBItem", "iOCControlBarItem", true},
    {"pCreateSpringGroupIA", "iSelectIA", true},
    {"pCreateSpringGroupIACBItem", "iOCControlBarItem", true},
    {"pSpringGroup2DRenderer", "pConstraintGroup2DRenderer", true},
    {"pSpringGroup3DRenderer", "pConstraintGroup3DRenderer", true},
};

} // namespace

TEST(BevrinClasses, AreRegisteredUnderTheirParents) {
    plugin_test::expectClassRecords(bevrinClasses, "Bevrin");
}

TEST(BevrinClasses, ConstraintAndSpringRenderersDrawNothing) {
    // Bound here by hand (the plug-in binds none of them), so that a constraint's update runs
    // their rebuild as the framework does.
    const char* const renderers[] = {"pConstraintGroup2DRenderer", "pConstraintGroup3DRenderer",
                                     "pSpringGroup2DRenderer", "pSpringGroup3DRenderer"};
    for (const char* name : renderers)
        EXPECT_TRUE(iGeometryRendererManager::registerGeometricRenderer("pConstraintGroup", name, 1)) << name;
    osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
    constraint->forceGeometryUpdate();
    // Collects the names met in the loop. Without it the test would pass when the update attached
    // no renderer at all, since the loop body would then not run. Being a set, it ignores order
    // and repeated renderers.
    std::set<std::string> seen;
    for (iGeometryRenderer* renderer : bevrin_test::renderersOf(constraint.get())) {
        seen.insert(renderer->getClassName());
        EXPECT_EQ(renderer->getNumChildren(), 0u) << renderer->getClassName();
        std::vector<iEntityGroup> entities;
        EXPECT_FALSE(renderer->getGeometricEntities(entities));
    }
    EXPECT_EQ(seen, std::set<std::string>(std::begin(renderers), std::end(renderers)));
}

TEST(BevrinClasses, SameKindFollowsTheClassTree) {
    osg::ref_ptr<pConstraintGroup2DRenderer> flat = new pConstraintGroup2DRenderer;
    osg::ref_ptr<pSpringGroup2DRenderer> spring = new pSpringGroup2DRenderer;
    osg::ref_ptr<pConstraintGroup3DRenderer> solid = new pConstraintGroup3DRenderer;
    // The test is one-way: it asks whether the argument is of the receiver's class or derived from
    // it. A spring renderer is a constraint renderer, so this holds, while the reverse does not.
    // The 2D and 3D classes sit on separate branches and do not match.
    EXPECT_TRUE(flat->isSameKindAs(spring.get()));
    EXPECT_FALSE(spring->isSameKindAs(flat.get()));
    EXPECT_FALSE(flat->isSameKindAs(solid.get()));
    // cloneType() hands back a new object with no owner, so the ref_ptr takes it and frees it at
    // the end of the test.
    osg::ref_ptr<osg::Object> made = flat->cloneType();
    EXPECT_STREQ(made->className(), "pConstraintGroup2DRenderer");
}
