// The plug-in's class records against a copy of its class table: every class built so far is
// registered under its parent with version 1 and a factory; the others are not registered yet
// (their rows switch on as the classes come).

#include "framework/scene/document/iKorrinClass.h"

#include <gtest/gtest.h>

#include <osg/Object>

#include <memory>
#include <string>

namespace {

struct Row {
    const char* className;
    const char* parent;
    bool built;
};

const Row classTable[] = {
    {"mCreateGroundwaterIA", "iInteractor", false},
    {"mCreateGroundwaterIACBItem", "iOCControlBarItem", false},
    {"mCreateStratMonteIA", "iInteractor", false},
    {"mCreateStratMonteIACBItem", "iOCControlBarItem", false},
    {"mCreateStratValleIA", "iInteractor", false},
    {"mCreateStratValleIACBItem", "iOCControlBarItem", false},
    {"mCreateStratoIA", "iInteractor", false},
    {"mCreateStratoIACBItem", "iOCControlBarItem", false},
    {"mFillLayerGroup", "mStratoBaseGroup", true},
    {"mGroundwaterGroup", "mGroundwaterBaseGroup", true},
    {"mGroundwaterGroup2DRenderer", "m2DBaseRenderer", true},
    {"mGroundwaterGroup3DRenderer", "m3DBaseRenderer", true},
    {"mGroundwaterGroupCallback", "iGeometricGroupCallback", false},
    {"mPropEditItemLayersDataArray", "iPropertyEditorItem", false},
    {"mPropEditItemLinearLayersDataArray", "iPropertyEditorItem", false},
    {"mPropEditorStratoBaseGCb", "iPropertyEditorCallBack", false},
    {"mPropEditorStratoPerPuntiGCb", "iPropertyEditorCallBack", false},
    {"mPropertyEditorProfiloItem", "iPropertyEditorItem", false},
    {"mSelectorLayerWidget", "Kestrum", false},
    {"mStratigrafiaExceptionBlock", "iExceptionBlock", false},
    {"mStratigrafiaGroupCallback", "iGeometricGroupCallback", true},
    {"mStratigrafiaMonteGroup", "mStratigrafiaGroup", true},
    {"mStratigrafiaValleGroup", "mStratigrafiaGroup", false},
    {"mStratigrafiaValleGroupCallback", "iGeometricGroupCallback", false},
    {"mStratoGroup2DRenderer", "m2DBaseRenderer", true},
    {"mStratoGroup3DRenderer", "m3DBaseRenderer", true},
    {"mStratoGroupCBItem", "iControlBarItem", false},
    {"mStratoPerPuntiGroup", "mStratoTerrenoGroup", true},
    {"mStratoRettilineoGroup", "mStratoTerrenoGroup", true},
    {"mTerrenoInfoRendererCB", "mInfoRendererCallBack", true},
};

} // namespace

TEST(LorvinClassRecords, MatchTheClassTable) {
    ASSERT_EQ(std::size(classTable), 30u);
    for (const Row& row : classTable) {
        SCOPED_TRACE(row.className);
        if (!row.built) {
            EXPECT_FALSE(Kestrum::findClass(row.className));
            continue;
        }
        ASSERT_TRUE(Kestrum::findClass(row.className));
        std::string parent;
        ASSERT_TRUE(Kestrum::getParentClassName(row.className, parent));
        EXPECT_EQ(parent, row.parent);
        Kestrum* made = Kestrum::newClass(row.className);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), row.className);
        EXPECT_EQ(made->getClassVersion(), 1);
        if (auto* node = dynamic_cast<osg::Object*>(made)) {
            osg::ref_ptr<osg::Object> keep = node;
            EXPECT_STREQ(node->libraryName(), "Lorvin");
            EXPECT_STREQ(node->className(), row.className);
            // A copy is an object of the same class.
            osg::ref_ptr<osg::Object> copy = node->clone(osg::CopyOp::SHALLOW_COPY);
            EXPECT_STREQ(copy->className(), row.className);
        } else {
            delete made;
        }
    }
}
