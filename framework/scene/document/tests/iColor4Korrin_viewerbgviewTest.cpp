/*
 * Checks the settings node that holds the viewer background colour: its defaults, property texts,
 * change signals, copying and storage. The tests work on the instance found by name in the
 * settings layer and on further instances they make themselves, while a spy writes each signal
 * down as text so that whole sequences can be compared. The live node and the property descriptor
 * are shared by all the tests, so changes to them last beyond a test unless it undoes them. The
 * settings file test leaves its saved colour in the live node, so tests that expect the default
 * there have to run before it.
 */
#include "framework/scene/document/iColor4Korrin_viewerbgview.h"

#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iSettingsManager.h"

#include "platform/kestrum/iStream.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Components run from 0 to 1. The f suffix matters: 62 / 255 in integers would be 0.
const iColor4 kDefault(62.f / 255.f, 74.f / 255.f, 98.f / 255.f, 1.f);

// The instance the library makes when it is loaded.
iColor4Korrin_viewerbgview* liveNode() {
    // Looked up again on each call, because reading a settings file replaces the object and a
    // pointer kept from before would not be the live node. The result is null when the object
    // found is of another class.
    return dynamic_cast<iColor4Korrin_viewerbgview*>(
        iSettingsManagerBase::getSettingsLayer()->findObjectByName("Korrin_viewerbg"));
}

// The descriptor belongs to the class and not to one node, so value changes of every instance are
// signalled through it.
iProperty* property() {
    return iColor4Korrin_viewerbgview::staticClass()->getProperty("Korrin_viewerbg", false);
}

// Scales to 0..255 for readable events: the default colour gives "62,74,98,255". The stream's six
// significant digits hide small float rounding.
std::string show(const iColor4& c) {
    std::ostringstream s;
    s << c.r() * 255.f << "," << c.g() * 255.f << "," << c.b() * 255.f << "," << c.a() * 255.f;
    return s.str();
}

// Every signal of a setting node and of its property descriptor, in order.
class tSpy : public sigslot::has_slots<> {
public:
    // The has_slots base disconnects on destruction, so a spy local to a test can watch the
    // longer-lived node and descriptor.
    void watch(iColor4Korrin_viewerbgview& node) {
        node.Korrin_viewerbgChanging.connect(this, &tSpy::changing);
        node.Korrin_viewerbgChanged.connect(this, &tSpy::changed);
        node.sigPropertyChanged.connect(this, &tSpy::propertyChanged);
    }
    void watch(iProperty& p) {
        p.sigValueChanged.connect(this, &tSpy::valueChanged);
        p.sigObjectChanged.connect(this, &tSpy::objectChanged);
        p.sigChanged.connect(this, &tSpy::plainChanged);
    }
    std::vector<std::string> events;

private:
    void changing(Kestrum*, iColor4 c) { events.push_back("changing(" + show(c) + ")"); }
    void changed(Kestrum*, iColor4 c) { events.push_back("changed(" + show(c) + ")"); }
    void propertyChanged(Kestrum*, const char* name) { events.push_back(std::string("property(") + name + ")"); }
    void valueChanged(Kestrum* object, iProperty* p) {
        // Reads the colour back from the node at the moment of the signal, so the entry also
        // proves that the new value is already stored by then.
        auto* node = dynamic_cast<iColor4Korrin_viewerbgview*>(object);
        events.push_back("value(" + p->getName() + "=" + (node ? show(node->get_Korrin_viewerbg()) : "?") + ")");
    }
    void objectChanged(Kestrum*) { events.push_back("object()"); }
    void plainChanged() { events.push_back("plain()"); }
};

// One effective set gives the node's three signals first, then the descriptor's three. For white
// the list starts with "changing(255,255,255,255)" and ends with "plain()".
const std::vector<std::string> kSetterSignals(const std::string& color) {
    return {"changing(" + color + ")", "changed(" + color + ")", "property(Korrin_viewerbg)",
            "value(Korrin_viewerbg=" + color + ")", "object()", "plain()"};
}

} // namespace

TEST(ViewerBackground, TheLibraryMakesOneNodeWithTheDefaultColour) {
    iColor4Korrin_viewerbgview* node = liveNode();
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getClassName(), "iColor4Korrin_viewerbgview");
    EXPECT_STREQ(node->getParentClassName(), "iSettingNodeBase");
    EXPECT_EQ(node->getClassVersion(), 1);
    EXPECT_EQ(node->get_name(), "Korrin_viewerbg");
    EXPECT_EQ(node->get_Korrin_viewerbg(), kDefault);
    EXPECT_EQ(node->getDefaultValue(), kDefault);
    EXPECT_EQ(iColor4Korrin_viewerbgview::defaultColor(), kDefault);
    // What the viewers read: the property by name, as an iColor4.
    EXPECT_EQ(node->getPropertyValue<iColor4>("Korrin_viewerbg"), kDefault);
    // Literal decimals check the constant apart from its own formula: 62 / 255 is 0.24313726,
    // within 1e-7 of the value given.
    EXPECT_NEAR(kDefault.r(), 0.2431373, 1e-7);
    EXPECT_NEAR(kDefault.g(), 0.2901961, 1e-7);
    EXPECT_NEAR(kDefault.b(), 0.3843137, 1e-7);
}

TEST(ViewerBackground, PropertyTextsAreRegisteredOnceByTheFirstInstance) {
    ASSERT_NE(liveNode(), nullptr);
    iProperty* p = property();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getType(), "iColor4");
    EXPECT_EQ(p->getCategory(), "view");
    EXPECT_EQ(p->getAlias(), "Colore di sfondo");
    EXPECT_EQ(p->getCategoryAlias(), "Vista grafica");
    EXPECT_EQ(p->getShortDescription(), "Colore di sfondo della vista grafica");
    EXPECT_EQ(p->getFurtherDescription(), "Colore di sfondo della vista grafica");
    EXPECT_EQ(p->getConverterClass(), "");

    // A later instance gives no texts, no name and no colour, and stays out of the settings.
    Kestrum::setPropertyInfo("iColor4Korrin_viewerbgview", "Korrin_viewerbg", "other", "group", "d", "e", "");
    // The alias was just changed to "other"; if this constructor registered the texts again, the
    // check below would find "Colore di sfondo".
    osg::ref_ptr<iColor4Korrin_viewerbgview> later = new iColor4Korrin_viewerbgview;
    EXPECT_EQ(p->getAlias(), "other");
    EXPECT_EQ(later->get_name(), "");
    EXPECT_EQ(later->get_Korrin_viewerbg(), iColor4(0, 0, 0, 0));
    EXPECT_EQ(later->getDefaultValue(), iColor4(0, 0, 0, 0));
    // No parents means that the instance was not put into the settings layer.
    EXPECT_EQ(later->getNumParents(), 0u);
    EXPECT_EQ(liveNode()->get_Korrin_viewerbg(), kDefault);
    // Puts the texts back, since the descriptor outlives this test.
    Kestrum::setPropertyInfo("iColor4Korrin_viewerbgview", "Korrin_viewerbg", "Colore di sfondo", "Vista grafica",
                             "Colore di sfondo della vista grafica", "Colore di sfondo della vista grafica", "");

    // A copy neither.
    osg::ref_ptr<osg::Object> copy = liveNode()->clone(osg::CopyOp::SHALLOW_COPY);
    auto* node = dynamic_cast<iColor4Korrin_viewerbgview*>(copy.get());
    ASSERT_NE(node, nullptr);
    // Unlike a newly made instance, which starts at zero, a clone takes over the colour.
    EXPECT_EQ(node->get_Korrin_viewerbg(), kDefault);
    EXPECT_EQ(node->getNumParents(), 0u);
    EXPECT_EQ(liveNode(), iSettingsManagerBase::getSettingsLayer()->findObjectByName("Korrin_viewerbg"));
}

TEST(ViewerBackground, SetterAndRestoreDefaultEmitTheChangeSignals) {
    iColor4Korrin_viewerbgview* node = liveNode();
    ASSERT_NE(node, nullptr);
    tSpy spy;
    spy.watch(*node);
    spy.watch(*property());

    const iColor4 white(1, 1, 1, 1);
    node->set_Korrin_viewerbg(white);
    EXPECT_EQ(spy.events, kSetterSignals(show(white)));

    // An equal colour is not announced ...
    spy.events.clear();
    node->set_Korrin_viewerbg(white);
    EXPECT_TRUE(spy.events.empty());
    // ... unless the property is force-set.
    property()->setForceSet(true);
    // The flag makes the setter skip its equality check, so the full sequence comes for an
    // unchanged colour. It is cleared straight after because it sits on the shared descriptor.
    node->set_Korrin_viewerbg(white);
    property()->setForceSet(false);
    EXPECT_EQ(spy.events, kSetterSignals(show(white)));

    spy.events.clear();
    node->restoreDefaultValue();
    EXPECT_EQ(node->get_Korrin_viewerbg(), kDefault);
    // The restore emits the same six signals as a call of the setter with the default colour.
    EXPECT_EQ(spy.events, kSetterSignals(show(kDefault)));

    // The restore of all settings reaches it too.
    node->set_Korrin_viewerbg(white);
    iSettingsManagerBase::restoreDefaultValues();
    EXPECT_EQ(node->get_Korrin_viewerbg(), kDefault);
}

TEST(ViewerBackground, CopyFromTakesTheDefaultOfTheSameClassOnly) {
    iColor4Korrin_viewerbgview* live = liveNode();
    ASSERT_NE(live, nullptr);
    osg::ref_ptr<iColor4Korrin_viewerbgview> read = new iColor4Korrin_viewerbgview;
    const iColor4 stored(0.5f, 0.25f, 0.125f, 1.f);
    read->set_Korrin_viewerbg(stored);

    osg::ref_ptr<iSettingNodeBase> other = new iSettingNodeBase;
    // Neither a node of the base class nor null changes anything: the default stays at the zeros
    // of a new instance.
    read->copyFrom(other.get());
    read->copyFrom(nullptr);
    EXPECT_EQ(read->getDefaultValue(), iColor4(0, 0, 0, 0));

    read->copyFrom(live);
    EXPECT_EQ(read->getDefaultValue(), kDefault);
    EXPECT_EQ(read->get_Korrin_viewerbg(), stored) << "only the default is taken";
    // Uses the default just copied, so the colour goes from 0.5, 0.25, 0.125 to that of the live
    // node.
    read->restoreDefaultValue();
    EXPECT_EQ(read->get_Korrin_viewerbg(), kDefault);
}

TEST(ViewerBackground, TheRecordIsTheColourReadThroughTheSetterThenTheChangeSignal) {
    Korrin_initDefaultTypesIOHandler();
    osg::ref_ptr<iColor4Korrin_viewerbgview> source = new iColor4Korrin_viewerbgview;
    // These fractions are exact in binary, so the doubles read back can be compared without a
    // tolerance.
    const iColor4 colour(0.5f, 0.25f, 0.75f, 1.f);
    source->set_Korrin_viewerbg(colour);

    std::stringstream buffer;
    iOutStream out(buffer.rdbuf());
    ASSERT_TRUE(Kestrum::writeObject(source.get(), out));
    // The class part ends with four doubles: the colour, component by component.
    const std::string bytes = buffer.str();
    // Four doubles of 8 bytes make 32. The check also keeps the unsigned size() - 32 from wrapping
    // round.
    ASSERT_GE(bytes.size(), 32u);
    std::stringstream tail(bytes.substr(bytes.size() - 32));
    iInStream doubles(tail.rdbuf());
    EXPECT_EQ(doubles.readDouble(), 0.5);
    EXPECT_EQ(doubles.readDouble(), 0.25);
    EXPECT_EQ(doubles.readDouble(), 0.75);
    EXPECT_EQ(doubles.readDouble(), 1.0);

    osg::ref_ptr<iColor4Korrin_viewerbgview> target = new iColor4Korrin_viewerbgview;
    tSpy spy;
    spy.watch(*target);
    spy.watch(*property());
    // The tail was read from a copy of the bytes, so this stream still starts at the beginning of
    // the record.
    iInStream in(buffer.rdbuf());
    Kestrum::readObject(target.get(), in);
    EXPECT_EQ(target->get_Korrin_viewerbg(), colour);
    std::vector<std::string> expected = kSetterSignals(show(colour));
    // Reading gives the six signals of the setter and then one more plain change of the
    // descriptor.
    expected.push_back("plain()");
    EXPECT_EQ(spy.events, expected);

    // A record cut inside the colour fails and changes nothing.
    osg::ref_ptr<iColor4Korrin_viewerbgview> damaged = new iColor4Korrin_viewerbgview;
    // Dropping 8 bytes removes just the last double, alpha. The other three can still be read, yet
    // the colour must stay at zero, so it may be set only once all four are there.
    std::stringstream cut(bytes.substr(0, bytes.size() - 8));
    iInStream cutIn(cut.rdbuf());
    EXPECT_THROW(Kestrum::readObject(damaged.get(), cutIn), std::exception);
    EXPECT_EQ(damaged->get_Korrin_viewerbg(), iColor4(0, 0, 0, 0));
}

TEST(ViewerBackground, ASettingsFileWrittenAndReadBackGivesTheColour) {
    Korrin_initDefaultTypesIOHandler();
    ASSERT_NE(liveNode(), nullptr);
    QTemporaryDir dir;
    const std::string path = dir.filePath("settings.ift").toStdString();
    const iColor4 saved(0.1f, 0.2f, 0.3f, 1.f);
    liveNode()->set_Korrin_viewerbg(saved);
    ASSERT_TRUE(iSettingsManagerBase::write(path.c_str())) << iSettingsManagerBase::getLastError();
    // Moves the live colour away from the saved one, so that finding it again after the read
    // proves it came from the file.
    liveNode()->set_Korrin_viewerbg(iColor4(1, 1, 1, 1));

    tSpy spy;
    // Only the descriptor is watched: the node is replaced during the read, and the new node's
    // signals arrive here as well.
    spy.watch(*property());
    ASSERT_TRUE(iSettingsManagerBase::read(path.c_str())) << iSettingsManagerBase::getLastError();
    // The node read from the file takes the place of the live one, with its default.
    iColor4Korrin_viewerbgview* node = liveNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_Korrin_viewerbg(), saved);
    // A new instance has a zero default, so this one was given its default during the read.
    EXPECT_EQ(node->getDefaultValue(), kDefault);
    // Guards front() and back(), which are undefined on an empty vector. Only the first and last
    // events are fixed, not those between.
    ASSERT_FALSE(spy.events.empty());
    EXPECT_EQ(spy.events.front(), "value(Korrin_viewerbg=" + show(saved) + ")");
    EXPECT_EQ(spy.events.back(), "plain()");
}
