// The display-scale settings with the real settings manager and settings file: defaults, a
// stored value taking the static node's place, restoring, the record, the setter signals, and
// the redraw of the loads drawn so far after a write through the registry.

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "plugins/Quendo/mQuendoScaleSettings.h"

#include "framework/scene/document/iNodeLayer.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace quendo_scale_settings_test {

using namespace ferrow_test;

namespace {

// NaN compares unequal to every number, itself included. As the fallback of scaleFactor it makes
// an equality check fail if the key is not found, whereas a plausible number could hide that.
const double notSet = std::numeric_limits<double>::quiet_NaN();

// Searches the settings layer afresh on each call, because reading a settings file can put another
// object under the same key. A pointer obtained before a read may therefore no longer be the node
// in use. The result is null when the key is absent or the object found is of another type, so
// tests assert on it before relying on it.
mQuendoScaleSetting* liveNode(const char* key) {
    return dynamic_cast<mQuendoScaleSetting*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(key));
}

// Lets a test attach a renderer to a load and run its update directly, with no scene or viewer to
// trigger it.
class tAttachingRenderer : public mCaricoGroup3DRenderer {
public:
    // The group is set before the update runs, so the update already finds the load it belongs to.
    void attachTo(iGeometricGroup* object) {
        setGeometryGroup(object);
        sigUpdate(object);
    }

protected:
    // A protected destructor rules out stack objects and a direct delete: instances live on the
    // heap and go when the last osg::ref_ptr releases them.
    ~tAttachingRenderer() override = default;
};

// Writes the signals into one log in arrival order, so a single comparison checks which were
// emitted, how often and in what sequence. Set node before connecting changing, which dereferences
// it.
struct Recorder : sigslot::has_slots<sigslot::multi_threaded_local> {
    std::vector<std::string> log;
    mQuendoScaleSetting* node = nullptr;
    // Reading the node inside the slot shows whether the new value is stored yet when the signal
    // arrives. std::to_string prints six decimals, so 0.007 appears as 0.007000 in the expected
    // texts.
    void changing(Kestrum*, double v) { log.push_back("changing " + std::to_string(v) + " stored " + std::to_string(node->getValue())); }
    void changed(Kestrum*, double v) { log.push_back("changed " + std::to_string(v)); }
    void plain() { log.push_back("plain"); }
    int redraws = 0;
    void redrawn(iGeometricGroup*) { ++redraws; }
};

// Each test starts from the defaults and a scratch home.
class ScaleSettings : public testing::Test {
protected:
    // Settings nodes are shared by the whole process, so defaults are restored here as well as in
    // TearDown: a test then depends neither on what ran before it nor on the order of the tests.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        iSettingsManagerBase::restoreDefaultValues();
    }
    void TearDown() override {
        iSettingsManagerBase::restoreDefaultValues();
        qputenv("HOME", previousHome);
    }
    QTemporaryDir home;
    QByteArray previousHome;
};

} // namespace

TEST_F(ScaleSettings, AFreshRunHasTheDefaultsAndTheTextsOfEachSetting) {
    const struct {
        const char* key;
        double value;
    } expected[] = {{"Quendo_scalauniformi", 0.002},          {"Quendo_scalanastriformi", 0.002},
                    {"Quendo_scalalineari", 0.002},           {"Quendo_scalapuntiformi", 0.002},
                    {"Quendo_scalacoppiedistribuite", 0.001}, {"Quendo_scalacoppieconcentrate", 0.001}};
    // The table above has six rows; the size check catches a setting added to the plug-in but not
    // to the table.
    ASSERT_EQ(quendo::scaleSettings().size(), 6u);
    for (const auto& row : expected) {
        SCOPED_TRACE(row.key);
        mQuendoScaleSetting* node = liveNode(row.key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getPropertyValue<double>(row.key), row.value);
        // The same value is read by a second route, the lookup by key that takes a fallback.
        EXPECT_EQ(quendo::scaleFactor(row.key, notSet), row.value);
        EXPECT_STREQ(node->getParentClassName(), "iSettingNodeBase");
        std::string label, category, description, further, converter;
        ASSERT_TRUE(Kestrum::getPropertyInfo(node->getClassName(), row.key, label, category, description, further,
                                             converter));
        EXPECT_EQ(category, "Fattori di scala dei carichi");
        EXPECT_EQ(further, description);
        EXPECT_EQ(converter, "");
    }
    std::string label, category, description, further, converter;
    ASSERT_TRUE(Kestrum::getPropertyInfo("doubleQuendo_scalauniformiloads", "Quendo_scalauniformi", label, category,
                                         description, further, converter));
    EXPECT_EQ(label, "Carichi uniformi");
    EXPECT_EQ(description, "Fattore di scala dei carichi uniformi \n(1m=1kg/m)");
    // An unknown key gives back the caller's fallback unchanged, here 0.5.
    EXPECT_EQ(quendo::scaleFactor("Quendo_nessuna", 0.5), 0.5);
}

TEST_F(ScaleSettings, AStoredValueReplacesTheStaticNodeAndRestoringGivesTheDefaultAgain) {
    mQuendoScaleSetting* staticNode = liveNode("Quendo_scalalineari");
    ASSERT_NE(staticNode, nullptr);
    const std::string path = iSettingsManagerBase::settingsFilePath("Vesk", "1.0.4");
    staticNode->setValue(0.005);
    ASSERT_TRUE(iSettingsManagerBase::write(path.c_str())) << iSettingsManagerBase::getLastError();
    // Puts the static node back to 0.002 after 0.005 went into the file, so the 0.005 found below
    // can only have come from reading it.
    staticNode->setValue(0.002);

    ASSERT_TRUE(iSettingsManagerBase::read(path.c_str())) << iSettingsManagerBase::getLastError();
    mQuendoScaleSetting* stored = liveNode("Quendo_scalalineari");
    ASSERT_NE(stored, nullptr);
    // The read put a different object under the key. From here on the static pointer serves for
    // comparison only and is not dereferenced.
    EXPECT_NE(stored, staticNode);
    EXPECT_STREQ(stored->getClassName(), "doubleQuendo_scalalineariloads");
    EXPECT_EQ(stored->getValue(), 0.005);
    EXPECT_EQ(quendo::scaleFactor("Quendo_scalalineari", notSet), 0.005);

    iSettingsManagerBase::restoreDefaultValues();
    // Restoring acts on the node that came from the file, and its default is still 0.002: the
    // stored 0.005 replaced the value, not the default.
    EXPECT_EQ(stored->getValue(), 0.002);
    EXPECT_EQ(stored->getDefaultValue(), 0.002);
}

TEST_F(ScaleSettings, EachRecordCarriesTheValueAsOneDouble) {
    // One setting is moved off its default, so the loop also covers a record whose value differs
    // from the initial one.
    liveNode("Quendo_scalacoppieconcentrate")->setValue(0.25);
    for (const quendo::ScaleSettingRow& row : quendo::scaleSettings()) {
        SCOPED_TRACE(row.key);
        mQuendoScaleSetting* node = liveNode(row.key);
        ASSERT_NE(node, nullptr);
        const Part part = partOf(recordOf(node), row.className);
        ASSERT_TRUE(part.found);
        EXPECT_EQ(part.version, 1);
        // The size must be asserted before the memcpy below, which would read past the end of a
        // shorter payload.
        ASSERT_EQ(part.payload.size(), sizeof(double));
        double value = 0;
        std::memcpy(&value, part.payload.data(), sizeof value); // little-endian, as the machine
        EXPECT_EQ(value, node->getValue());
    }

    // Read into a node the factory makes: it takes the stored value.
    const std::string record = recordOf(liveNode("Quendo_scalacoppieconcentrate"));
    osg::ref_ptr<mQuendoScaleSetting> node =
        Kestrum::create<mQuendoScaleSetting>("doubleQuendo_scalacoppieconcentrateloads");
    ASSERT_TRUE(node.valid());
    // The new node starts at its own default of 0.001 although the live node holds 0.25, so the
    // 0.25 expected after readRecord comes from the record.
    EXPECT_EQ(node->getValue(), 0.001);
    readRecord(node.get(), record);
    EXPECT_EQ(node->getValue(), 0.25);
}

TEST_F(ScaleSettings, TheSetterEmitsNothingForAnEqualValueAndChangingStoreChangedOtherwise) {
    mQuendoScaleSetting* node = liveNode("Quendo_scalapuntiformi");
    ASSERT_NE(node, nullptr);
    Recorder recorder;
    recorder.node = node;
    node->scaleChanging.connect(&recorder, &Recorder::changing);
    node->scaleChanged.connect(&recorder, &Recorder::changed);
    iProperty* property = node->getClass()->getProperty("Quendo_scalapuntiformi", true);
    ASSERT_NE(property, nullptr);
    property->sigChanged.connect(&recorder, &Recorder::plain);

    // SetUp left the node at 0.002, so this writes the value it already has.
    node->setValue(0.002);
    EXPECT_TRUE(recorder.log.empty());
    node->setValue(0.007);
    // The changing signal carries 0.007 while the node still holds 0.002, so it precedes the
    // store. No plain entry appears: the setter alone does not raise the property's sigChanged.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"changing 0.007000 stored 0.002000", "changed 0.007000"}));
    recorder.log.clear();
    // Writing through the registry runs the same setter, then raises sigChanged on the property,
    // which adds plain as the last entry.
    node->setPropertyValue<double>("Quendo_scalapuntiformi", 0.008);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"changing 0.008000 stored 0.007000", "changed 0.008000", "plain"}));
}

TEST_F(ScaleSettings, AGenericWriteRedrawsEveryLinearLoadDrawnSoFarAndTheSetterAloneDoesNot) {
    osg::ref_ptr<mCaricoLineareGroup> first = new mCaricoLineareGroup, second = new mCaricoLineareGroup;
    osg::ref_ptr<mCaricoPuntiformeGroup> point = new mCaricoPuntiformeGroup;
    Recorder recorder;
    std::vector<osg::ref_ptr<tAttachingRenderer>> renderers;
    // The casts give the three loads one pointer type, which the braced list needs for its element
    // type to be deduced.
    for (iGeometricGroup* load : {static_cast<iGeometricGroup*>(first.get()), static_cast<iGeometricGroup*>(second.get()),
                                  static_cast<iGeometricGroup*>(point.get())}) {
        load->sigGeometryUpdated.connect(&recorder, &Recorder::redrawn);
        renderers.push_back(new tAttachingRenderer);
        renderers.back()->attachTo(load);
        renderers.back()->attachTo(load); // wired once only
    }
    const std::map<std::string, std::string> keys{{"mCaricoPuntiformeGroup", "Quendo_scalapuntiformi"},
                                                  {"mCaricoLineareGroup", "Quendo_scalalineari"},
                                                  {"mCaricoUniformeGroup", "Quendo_scalauniformi"},
                                                  {"mCoppiaDistribuitaGroup", "Quendo_scalacoppiedistribuite"},
                                                  {"mCaricoNastriformeGroup", "Quendo_scalanastriformi"},
                                                  {"mCoppiaConcentrataGroup", "Quendo_scalacoppieconcentrate"}};
    // Every load class maps to its key; classes derived from them (another test of this program
    // registers one) map to the key of their base.
    const auto& notifiers = mCaricoGroup3DRenderer::getSettingsNotifiersMap();
    for (const auto& [className, key] : keys) {
        // Asserted first because at() on the next line throws for a missing key.
        ASSERT_EQ(notifiers.count(className), 1u) << className;
        EXPECT_EQ(notifiers.at(className), key) << className;
    }
    for (const auto& [className, key] : notifiers) {
        if (keys.count(className) == 0) {
            // clang 14 cannot capture a structured binding: the lambda takes the class name
            // through an init-capture.
            const auto base =
                std::find_if(keys.begin(), keys.end(), [&derived = className](const auto& entry) {
                    return Kestrum::isClassOf(derived, entry.first);
                });
            // Stops the test before base is dereferenced when no known load class is an ancestor.
            ASSERT_NE(base, keys.end()) << className;
            EXPECT_EQ(key, base->second) << className;
        }
    }

    mQuendoScaleSetting* node = liveNode("Quendo_scalalineari");
    ASSERT_NE(node, nullptr);
    // The value does change, from 0.002 to 0.003, so the absence of redraws comes from the route
    // taken and not from an equal value.
    node->setValue(0.003);
    EXPECT_EQ(recorder.redraws, 0);
    node->setPropertyValue<double>("Quendo_scalalineari", 0.004);
    // One redraw for each linear load. Had the repeated attachTo connected a renderer twice, the
    // count would exceed 2.
    EXPECT_EQ(recorder.redraws, 2); // the two linear loads, not the point load
}

} // namespace quendo_scale_settings_test
