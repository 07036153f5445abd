// The plug-in's class records against a copy of its class table: every class built so far is
// registered under its parent with version 1 and a factory; the others are not registered yet
// (their rows switch on as the classes come). The setting nodes name the document library as
// theirs, as every setting node does.

#include "plugins/tests/ClassRecordsCheck.h"

#include <iterator>

namespace quendo_class_records_test {

namespace {

using Row = plugin_test::ClassRecordRow;

// Each row gives a class name, the parent the registry holds for it, an on/off flag and, for the
// setting nodes alone, a library name of their own. The parent is the registered one, which can
// differ from the C++ base: mCreaCaricoLineareIA derives from mCreaForzaIA, yet its row names
// mCreaCaricoApplicatoIA, as its KESTRUM_DECLARE does. The in-between C++ steps
// mCreaCaricoPreviewIA, mCreaForzaIA and mCreaCoppiaIA are not declared to the registry and so
// have no row.
const Row classTable[] = {
    {"mCarichiExceptionBlock", "iExceptionBlock", true},
    {"mCarichiRendererOptionWidget", "Kestrum", true},
    {"mCaricoGroup3DRenderer", "iGeometryRenderer", true},
    {"mCaricoLineareGroup", "mCaricoLineareBaseGroup", true},
    {"mCaricoLineareGroup2DRenderer", "mCaricoLineareGroup3DRenderer", true},
    {"mCaricoLineareGroup3DRenderer", "mCaricoGroup3DRenderer", true},
    {"mCaricoNastriformeBaseGroup2DRenderer", "mCaricoNastriformeBaseGroup3DRenderer", true},
    {"mCaricoNastriformeBaseGroup3DRenderer", "mCaricoGroup3DRenderer", true},
    {"mCaricoNastriformeGroup", "mCaricoNastriformeBaseGroup", true},
    {"mCaricoPuntiformeGroup", "mCaricoLineareBaseGroup", true},
    {"mCaricoPuntiformeGroup2DRenderer", "mCaricoPuntiformeGroup3DRenderer", true},
    {"mCaricoPuntiformeGroup3DRenderer", "mCaricoGroup3DRenderer", true},
    {"mCaricoUniformeGroup", "mCaricoNastriformeBaseGroup", true},
    {"mCoppiaConcentrataGroup", "mCoppiaBaseGroup", true},
    {"mCoppiaConcentrataGroup2DRenderer", "mCoppiaConcentrataGroup3DRenderer", true},
    {"mCoppiaConcentrataGroup3DRenderer", "mCaricoGroup3DRenderer", true},
    {"mCoppiaDistribuitaGroup", "mCoppiaBaseGroup", true},
    {"mCoppiaDistribuitaGroup2DRenderer", "mCoppiaDistribuitaGroup3DRenderer", true},
    {"mCoppiaDistribuitaGroup3DRenderer", "mCaricoGroup3DRenderer", true},
    {"mCreaCaricoApplicatoIA", "mCreaCaricoIA", true},
    {"mCreaCaricoApplicatoIACBItem", "mCreaCaricoIACBItem", true},
    {"mCreaCaricoLineareIA", "mCreaCaricoApplicatoIA", true},
    {"mCreaCaricoLineareIACBItem", "mCreaCaricoApplicatoIACBItem", true},
    {"mCreaCaricoNastriformeIA", "mCreaCaricoIA", true},
    {"mCreaCaricoNastriformeIACBItem", "mCreaCaricoIACBItem", true},
    {"mCreaCaricoPuntiformeIA", "mCreaCaricoApplicatoIA", true},
    {"mCreaCaricoPuntiformeIACBItem", "mCreaCaricoApplicatoIACBItem", true},
    {"mCreaCaricoUniformeIA", "mCreaCaricoIA", true},
    {"mCreaCaricoUniformeIACBItem", "mCreaCaricoIACBItem", true},
    {"mCreaCoppiaConcentrataIA", "mCreaCaricoApplicatoIA", true},
    {"mCreaCoppiaConcentrataIACBItem", "mCreaCaricoApplicatoIACBItem", true},
    {"mCreaCoppiaDistribuitaIA", "mCreaCaricoApplicatoIA", true},
    {"mCreaCoppiaDistribuitaIACBItem", "mCreaCaricoApplicatoIACBItem", true},
    {"mPropertyEditorItemAsseSelector", "iPropertyEditorItem", true},
    {"doubleQuendo_scalauniformiloads", "iSettingNodeBase", true, "Korrin"},
    {"doubleQuendo_scalanastriformiloads", "iSettingNodeBase", true, "Korrin"},
    {"doubleQuendo_scalalineariloads", "iSettingNodeBase", true, "Korrin"},
    {"doubleQuendo_scalapuntiformiloads", "iSettingNodeBase", true, "Korrin"},
    {"doubleQuendo_scalacoppiedistribuiteloads", "iSettingNodeBase", true, "Korrin"},
    {"doubleQuendo_scalacoppieconcentrateloads", "iSettingNodeBase", true, "Korrin"},
};

} // namespace

TEST(QuendoClassRecords, MatchTheClassTable) {
    // The table holds 34 classes of the plug-in and 6 setting nodes, 40 rows in all. A row lost or
    // added by accident stops the test here, before any record is compared; a class that is added
    // on purpose needs its row and a new count together.
    ASSERT_EQ(std::size(classTable), 40u);
    // "Quendo" is the plug-in's own library name, the one its load objects also report; the six
    // setting rows carry "Korrin" in their fourth column instead.
    plugin_test::expectClassRecords(classTable, "Quendo");
}

} // namespace quendo_class_records_test
