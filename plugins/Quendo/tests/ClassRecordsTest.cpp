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
    {"mCarichiExceptionBlock", "iExceptionBlock", true},
    {"mCarichiRendererOptionWidget", "Kestrum", false},
    {"mCaricoGroup3DRenderer", "iGeometryRenderer", false},
    {"mCaricoLineareGroup", "mCaricoLineareBaseGroup", true},
    {"mCaricoLineareGroup2DRenderer", "mCaricoLineareGroup3DRenderer", false},
    {"mCaricoLineareGroup3DRenderer", "mCaricoGroup3DRenderer", false},
    {"mCaricoNastriformeBaseGroup2DRenderer", "mCaricoNastriformeBaseGroup3DRenderer", false},
    {"mCaricoNastriformeBaseGroup3DRenderer", "mCaricoGroup3DRenderer", false},
    {"mCaricoNastriformeGroup", "mCaricoNastriformeBaseGroup", true},
    {"mCaricoPuntiformeGroup", "mCaricoLineareBaseGroup", true},
    {"mCaricoPuntiformeGroup2DRenderer", "mCaricoPuntiformeGroup3DRenderer", false},
    {"mCaricoPuntiformeGroup3DRenderer", "mCaricoGroup3DRenderer", false},
    {"mCaricoUniformeGroup", "mCaricoNastriformeBaseGroup", true},
    {"mCoppiaConcentrataGroup", "mCoppiaBaseGroup", true},
    {"mCoppiaConcentrataGroup2DRenderer", "mCoppiaConcentrataGroup3DRenderer", false},
    {"mCoppiaConcentrataGroup3DRenderer", "mCaricoGroup3DRenderer", false},
    {"mCoppiaDistribuitaGroup", "mCoppiaBaseGroup", true},
    {"mCoppiaDistribuitaGroup2DRenderer", "mCoppiaDistribuitaGroup3DRenderer", false},
    {"mCoppiaDistribuitaGroup3DRenderer", "mCaricoGroup3DRenderer", false},
    {"mCreaCaricoApplicatoIA", "mCreaCaricoIA", false},
    {"mCreaCaricoApplicatoIACBItem", "mCreaCaricoIACBItem", false},
    {"mCreaCaricoLineareIA", "mCreaCaricoApplicatoIA", false},
    {"mCreaCaricoLineareIACBItem", "mCreaCaricoApplicatoIACBItem", false},
    {"mCreaCaricoNastriformeIA", "mCreaCaricoIA", false},
    {"mCreaCaricoNastriformeIACBItem", "mCreaCaricoIACBItem", false},
    {"mCreaCaricoPuntiformeIA", "mCreaCaricoApplicatoIA", false},
    {"mCreaCaricoPuntiformeIACBItem", "mCreaCaricoApplicatoIACBItem", false},
    {"mCreaCaricoUniformeIA", "mCreaCaricoIA", false},
    {"mCreaCaricoUniformeIACBItem", "mCreaCaricoIACBItem", false},
    {"mCreaCoppiaConcentrataIA", "mCreaCaricoApplicatoIA", false},
    {"mCreaCoppiaConcentrataIACBItem", "mCreaCaricoApplicatoIACBItem", false},
    {"mCreaCoppiaDistribuitaIA", "mCreaCaricoApplicatoIA", false},
    {"mCreaCoppiaDistribuitaIACBItem", "mCreaCaricoApplicatoIACBItem", false},
    {"mPropertyEditorItemAsseSelector", "iPropertyEditorItem", false},
    {"doubleQuendo_scalauniformiloads", "iSettingNodeBase", false},
    {"doubleQuendo_scalanastriformiloads", "iSettingNodeBase", false},
    {"doubleQuendo_scalalineariloads", "iSettingNodeBase", false},
    {"doubleQuendo_scalapuntiformiloads", "iSettingNodeBase", false},
    {"doubleQuendo_scalacoppiedistribuiteloads", "iSettingNodeBase", false},
    {"doubleQuendo_scalacoppieconcentrateloads", "iSettingNodeBase", false},
};

} // namespace

TEST(QuendoClassRecords, MatchTheClassTable) {
    ASSERT_EQ(std::size(classTable), 40u);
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
            EXPECT_STREQ(node->libraryName(), "Quendo");
            EXPECT_STREQ(node->className(), row.className);
            osg::ref_ptr<osg::Object> copy = node->clone(osg::CopyOp::SHALLOW_COPY);
            EXPECT_STREQ(copy->className(), row.className);
        } else {
            delete made;
        }
    }
}
