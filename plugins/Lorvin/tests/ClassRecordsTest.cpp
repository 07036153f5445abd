// The plug-in's class records against a copy of its class table: every class built so far is
// registered under its parent with version 1 and a factory; the others are not registered yet
// (their rows switch on as the classes come).

#include "plugins/tests/ClassRecordsCheck.h"

#include <iterator>

namespace lorvin_class_records_test {

namespace {

using Row = plugin_test::ClassRecordRow;

const Row classTable[] = {
    {"mCreateGroundwaterIA", "iInteractor", true},
    {"mCreateGroundwaterIACBItem", "iOCControlBarItem", true},
    {"mCreateStratMonteIA", "iInteractor", true},
    {"mCreateStratMonteIACBItem", "iOCControlBarItem", true},
    {"mCreateStratValleIA", "iInteractor", true},
    {"mCreateStratValleIACBItem", "iOCControlBarItem", true},
    {"mCreateStratoIA", "iInteractor", true},
    {"mCreateStratoIACBItem", "iOCControlBarItem", true},
    {"mFillLayerGroup", "mStratoBaseGroup", true},
    {"mGroundwaterGroup", "mGroundwaterBaseGroup", true},
    {"mGroundwaterGroup2DRenderer", "m2DBaseRenderer", true},
    {"mGroundwaterGroup3DRenderer", "m3DBaseRenderer", true},
    {"mGroundwaterGroupCallback", "iGeometricGroupCallback", true},
    {"mPropEditItemLayersDataArray", "iPropertyEditorItem", true},
    {"mPropEditItemLinearLayersDataArray", "iPropertyEditorItem", true},
    {"mPropEditorStratoBaseGCb", "iPropertyEditorCallBack", true},
    {"mPropEditorStratoPerPuntiGCb", "iPropertyEditorCallBack", true},
    {"mPropertyEditorProfiloItem", "iPropertyEditorItem", true},
    {"mSelectorLayerWidget", "Kestrum", true},
    {"mStratigrafiaExceptionBlock", "iExceptionBlock", true},
    {"mStratigrafiaGroupCallback", "iGeometricGroupCallback", true},
    {"mStratigrafiaMonteGroup", "mStratigrafiaGroup", true},
    {"mStratigrafiaValleGroup", "mStratigrafiaGroup", true},
    {"mStratigrafiaValleGroupCallback", "iGeometricGroupCallback", true},
    {"mStratoGroup2DRenderer", "m2DBaseRenderer", true},
    {"mStratoGroup3DRenderer", "m3DBaseRenderer", true},
    {"mStratoGroupCBItem", "iControlBarItem", true},
    {"mStratoPerPuntiGroup", "mStratoTerrenoGroup", true},
    {"mStratoRettilineoGroup", "mStratoTerrenoGroup", true},
    {"mTerrenoInfoRendererCB", "mInfoRendererCallBack", true},
};

} // namespace

TEST(LorvinClassRecords, MatchTheClassTable) {
    ASSERT_EQ(std::size(classTable), 30u);
    plugin_test::expectClassRecords(classTable, "Lorvin");
}

} // namespace lorvin_class_records_test
