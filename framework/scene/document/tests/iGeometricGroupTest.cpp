/*
 * Checks geometric objects from three sides: their colour, flag and material properties, the
 * binary record in its versions, and the renderers built below an object. Record tests write an
 * object to bytes, let withPart swap one class part for a hand-made payload, and read the result
 * back. Renderer tests register renderer classes for a shape class by name, force an update, then
 * compare the container's children and the shared call log. Both class descriptors and renderer
 * registrations belong to a class, not to one object, so a test that changes them affects other
 * objects of that class.
 */
#include "GeometricTestHelpers.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iComputeGeomBoundsVisitor.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <osg/StateSet>

#include <limits>
#include <memory>
#include <sstream>

namespace {

// The clr signals of one object and the notifications of its class's "clr" descriptor.
class ColourSpy : public sigslot::has_slots<> {
public:
    explicit ColourSpy(iGeometricGroup* object) : _object(object) {
        object->clrChanging.connect(this, &ColourSpy::changing);
        object->clrChanged.connect(this, &ColourSpy::changed);
        object->sigPropertyChanged.connect(this, &ColourSpy::property);
        iProperty* clr = object->getClass()->getProperty("clr");
        // The descriptor is shared by all objects of the class, so it also signals for others; the
        // two slots below filter by sender. It outlives the spy too, and has_slots disconnects the
        // slots when the spy is destroyed.
        clr->sigValueChanged.connect(this, &ColourSpy::value);
        clr->sigObjectChanged.connect(this, &ColourSpy::objectChanged);
    }
    // Collects the events of all connected signals in order of arrival, so one comparison checks
    // the number, the order and the values.
    std::vector<std::string> events;

private:
    void changing(Kestrum*, osg::Vec4f c) { events.push_back("changing(" + show(c) + ")"); }
    void changed(Kestrum*, osg::Vec4f c) { events.push_back("changed(" + show(c) + ")"); }
    void property(Kestrum*, const char* name) { events.push_back(std::string("property(") + name + ")"); }
    void value(Kestrum* sender, iProperty* p) {
        if (sender == _object)
            events.push_back("descriptor(" + p->getName() + ")");
    }
    void objectChanged(Kestrum* sender) {
        if (sender == _object)
            events.push_back("object");
    }
    // Default stream formatting prints no trailing zeros, so (1, 1, 0.5, 1) becomes "1 1 0.5 1",
    // the form used in the expected events.
    static std::string show(const osg::Vec4f& c) {
        std::ostringstream s;
        s << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3];
        return s.str();
    }
    iGeometricGroup* _object;
};

class UpdateCounter : public sigslot::has_slots<> {
public:
    int updates = 0;
    void updated(iGeometricGroup*) { ++updates; }
};

std::string recordOf(Kestrum* object) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function returning a
    // string cannot do.
    EXPECT_TRUE(Kestrum::writeObject(object, out));
    return buffer.str();
}

// Does not catch anything, so an error thrown while reading reaches the test that expects it.
void readRecord(Kestrum* object, const std::string& bytes) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    Kestrum::readObject(object, in);
}

// The record with the part of class `part` replaced by `payload` stored under `version`.
std::string withPart(const std::string& record, const std::string& part, int version,
                     const std::string& payload) {
    // The record is a string, an int, a string and the number of parts, then for each part a name,
    // a version, a byte length and the bytes. It is copied field by field in that order, since the
    // position of a field is all that tells what it is.
    std::stringbuf source(record, std::ios::in | std::ios::binary);
    iInStream in(&source);
    std::stringbuf target(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&target);
    out.writeString(in.readString());
    out.writeInt(in.readInt());
    out.writeString(in.readString());
    const int parts = in.readInt();
    out.writeInt(parts);
    for (int i = 0; i < parts; ++i) {
        const std::string name = in.readString();
        const int storedVersion = in.readInt();
        // The stored length allows any part to be carried over without knowing its content. The
        // bytes are read even for the part to be replaced, because the next part's name starts
        // after them.
        std::string bytes(std::size_t(in.readInt()), '\0');
        in.readRaw(bytes.data(), bytes.size());
        out.writeString(name);
        // If no part has this name the record comes back unchanged and without an error, so the
        // class name must be spelt exactly as stored.
        if (name == part) {
            out.writeInt(version);
            // The length written is that of the new payload, so it may be shorter or longer than
            // the old part without upsetting the parts after it.
            out.writeInt(int(payload.size()));
            out.writeRaw(payload.data(), payload.size());
        } else {
            out.writeInt(storedVersion);
            out.writeInt(int(bytes.size()));
            out.writeRaw(bytes.data(), bytes.size());
        }
    }
    return target.str();
}

// Runs the caller's writer on a stream in memory. The result is the bare payload; name, version
// and length are added by withPart.
template <class Write> std::string bytesOf(Write write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out);
    return buffer.str();
}

// Widening a float to double loses nothing, so the colour read back can be compared for equality,
// even for values such as 0.1f.
void writeColour(iOutStream& out, const osg::Vec4f& c) {
    for (int i = 0; i < 4; ++i)
        out.writeDouble(c[i]);
}

// A document: a layers manager with a layer holding materials and one holding objects.
class Document : public testing::Test {
protected:
    // The manager comes first: the layers are registered through static calls and need a document
    // to go into. Both layer pointers are borrowed, not owned.
    Document() : manager(new iLayersManager) {
        materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
        // Registered by class and by name, two different strings here, unlike the materials layer
        // above.
        objects = iLayersManager::registerNodeLayerClass("iNodeLayer", "objects");
    }
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* materials;
    iNodeLayer* objects;
};

} // namespace

TEST(GeometricObject, NewObjectDefaults) {
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    const osg::Vec4f yellow(1, 1, 0, 1);
    EXPECT_EQ(object->getColor(), yellow);
    EXPECT_EQ(object->get_clr(), yellow);
    // A single element stands for the whole object; setColor rewrites it in place, as a later test
    // shows.
    ASSERT_EQ(object->getSharedColorArray()->size(), 1u);
    EXPECT_EQ((*object->getSharedColorArray())[0], yellow);
    EXPECT_EQ(object->getSharedColorArray()->getBinding(), osg::Array::BIND_UNDEFINED);
    EXPECT_TRUE(object->get_usecolor());
    EXPECT_FALSE(object->get_usematerial());
    EXPECT_TRUE(object->get_visible());
    EXPECT_TRUE(object->get_selectable());
    EXPECT_FALSE(object->get_material().valid());
    // -1 stands for no material. A cleared link returns to it, and a record without the field
    // leaves it.
    EXPECT_EQ(object->getMaterialUid(), -1);
    EXPECT_EQ(object->getVertices(), nullptr);
    EXPECT_EQ(object->getUpdateCallback(), nullptr);
    ASSERT_NE(object->getStateSet(), nullptr);
    // OVERRIDE makes this texture mode win over the state sets of nodes further down, such as
    // those of the renderers.
    EXPECT_EQ(object->getStateSet()->getTextureMode(0, GL_TEXTURE_2D),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    EXPECT_EQ(object->getNumChildren(), 0u); // no renderer container before the first forced update
    EXPECT_STREQ(object->className(), "iGeometricGroup");
    EXPECT_STREQ(object->libraryName(), "Korrin");
    EXPECT_EQ(object->getClassVersion(), 3);
    EXPECT_STREQ(object->getParentClassName(), "iTransformGroup");
}

TEST(GeometricObject, PropertiesInRegistrationOrder) {
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    struct Row {
        const char* name;
        const char* type;
        const char* category;
    };
    const Row rows[] = {
        {"usecolor", "iBoolSwitch", "Rendering"},
        {"clr", "iColor4", "Rendering"},
        {"usematerial", "iBoolSwitch", "Rendering"},
        {"material", "iMaterialGroupObserver", "Rendering"},
        {"visible", "bool", "State"},
        {"selectable", "bool", "State"},
    };
    const std::vector<iProperty*> properties = iGeometricGroup::staticClass()->getProperties();
    // Must be an ASSERT: with more properties than rows the loop below would read past the end of
    // the table.
    ASSERT_EQ(properties.size(), std::size(rows));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(properties[i]->getName(), rows[i].name);
        EXPECT_EQ(properties[i]->getType(), rows[i].type) << rows[i].name;
        EXPECT_EQ(properties[i]->getCategory(), rows[i].category) << rows[i].name;
    }
    // The descriptors use the getters and setters.
    object->setPropertyValue<osg::Vec4f>("clr", osg::Vec4f(0, 1, 0, 1));
    // Setting by name ends in the same place as set_clr: the value is visible through the ordinary
    // getter.
    EXPECT_EQ(object->getColor(), osg::Vec4f(0, 1, 0, 1));
    EXPECT_EQ(object->getPropertyValue<bool>("selectable"), true);
}

TEST(GeometricObject, ColourSignalsOnlyOnChange) {
    struct Case {
        const char* what;
        osg::Vec4f colour;
        bool forceSet;
        std::vector<std::string> events;
    };
    // The value signals come before the property signals, and the class descriptor reports last.
    const std::vector<std::string> change = {"changing(1 1 0.5 1)", "changed(1 1 0.5 1)", "property(clr)",
                                             "descriptor(clr)", "object"};
    // A forced set sends the full sequence although old and new colour are the same.
    const std::vector<std::string> same = {"changing(1 1 0 1)", "changed(1 1 0 1)", "property(clr)",
                                           "descriptor(clr)", "object"};
    const Case cases[] = {
        {"equal in all four components", osg::Vec4f(1, 1, 0, 1), false, {}},
        {"one component differs", osg::Vec4f(1, 1, 0.5f, 1), false, change},
        {"equal, property force-set", osg::Vec4f(1, 1, 0, 1), true, same},
    };
    for (const Case& c : cases) {
        // A new object for each case, so every case starts from yellow, 1 1 0 1, whatever the one
        // before did.
        osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
        ColourSpy spy(object.get());
        iProperty* clr = object->getClass()->getProperty("clr");
        // The flag sits on the class descriptor and not on this object. It is cleared straight
        // after the set, before any check, so that other objects of the class do not signal on
        // equal values.
        clr->setForceSet(c.forceSet);
        object->set_clr(c.colour);
        clr->setForceSet(false);
        EXPECT_EQ(spy.events, c.events) << c.what;
        EXPECT_EQ(object->getColor(), c.colour) << c.what;
        EXPECT_EQ((*object->getSharedColorArray())[0], c.colour) << c.what;
    }
}

TEST(GeometricObject, SetColorRecoloursTheSharedArray) {
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    // Only the address is kept, to compare later: if setColor replaced the array, drawables
    // holding the old one would keep the old colour.
    osg::Vec4Array* shared = object->getSharedColorArray();
    object->setColor(osg::Vec4f(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_EQ(object->getSharedColorArray(), shared); // the same array, so every drawable follows
    EXPECT_EQ((*shared)[0], osg::Vec4f(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_EQ(object->get_clr(), osg::Vec4f(0.25f, 0.5f, 0.75f, 1.f));
}

TEST(GeometricObject, VisibleAndSelectableMirrorTheFlagsBothWays) {
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    int visibleChanges = 0;
    class Counter : public sigslot::has_slots<> {
    public:
        explicit Counter(int& n) : n(n) {}
        void changed(Kestrum*, bool) { ++n; }
        int& n;
    } counter(visibleChanges);
    object->visibleChanged.connect(&counter, &Counter::changed);

    // The property sets the flag, and the flag in turn sets the property. The second call finds
    // the value already there, so there is one signal and no endless exchange.
    object->set_visible(false);
    EXPECT_FALSE(object->isFlagSet(iNodeFlag::Visible));
    // With a node mask of 0, OSG traversals skip the node and everything below it.
    EXPECT_EQ(object->getNodeMask(), 0u);
    EXPECT_EQ(visibleChanges, 1); // the exchange stops at the setters' equality test

    object->setFlag(iNodeFlag::Selectable, false);
    EXPECT_FALSE(object->get_selectable());
    object->setFlag(iNodeFlag::Visible, true);
    EXPECT_TRUE(object->get_visible());
    // One signal for hiding and one for showing; the change of Selectable in between does not
    // count here.
    EXPECT_EQ(visibleChanges, 2);

    // Replacing all flags at once reaches the properties too.
    std::bitset<32> flags = object->getFlags();
    // At this point the object is visible and not selectable. The new set turns both round, so
    // each property has to follow for the checks to pass.
    flags.set(iNodeFlag::Selectable);
    flags.reset(iNodeFlag::Visible);
    object->setFlags(flags);
    EXPECT_TRUE(object->get_selectable());
    EXPECT_FALSE(object->get_visible());
}

TEST_F(Document, Version3RecordRoundTripAndTheLinkAfterResolving) {
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    // The material goes into its layer now so that resolveLinks can find it by its id further
    // down.
    materials->addObject(material.get(), true);
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    object->set_clr(osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f));
    object->set_usecolor(false);
    object->set_usematerial(true);
    object->set_material(iMaterialGroupObserver(material.get()));
    EXPECT_EQ(object->getMaterialUid(), material->getUniqueId());
    const std::string record = recordOf(object.get());

    // The class part: four doubles, two bools, an int.
    const std::string payload = bytesOf([&](iOutStream& out) {
        writeColour(out, osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f));
        out.writeBool(false);
        out.writeBool(true);
        out.writeInt(material->getUniqueId());
    });
    // Looks for the payload as a run of bytes, so the order of the fields and their encoding are
    // fixed here, not just their values.
    EXPECT_NE(record.find(payload), std::string::npos);
    // The distance from the match to the end equals the payload's length, so nothing is stored
    // after it.
    EXPECT_EQ(record.size() - record.find(payload), payload.size()); // the last part

    osg::ref_ptr<iGeometricGroup> back = new iGeometricGroup;
    readRecord(back.get(), record);
    EXPECT_EQ(back->get_clr(), osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(back->getColor(), osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(back->get_usecolor());
    EXPECT_TRUE(back->get_usematerial());
    // Reading restores only the number. Turning it into a link has to wait until the materials of
    // the document are present.
    EXPECT_EQ(back->getMaterialUid(), material->getUniqueId());
    EXPECT_FALSE(back->get_material().valid()); // the link exists only after resolveLinks

    // In the document, resolving makes the link.
    object = nullptr;
    // The object joins the document before its links are resolved, the order a caller has to keep
    // as well.
    objects->addObject(back.get(), true);
    back->resolveLinks();
    EXPECT_EQ(back->get_material().get(), material.get());
}

TEST_F(Document, MaterialLinkThatFindsNothingKeepsItsIdAndAClearedLinkForgetsIt) {
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    objects->addObject(object.get(), true);
    // Has a valid id in the document but the wrong type, so the lookup meets an existing object
    // that cannot serve as a material.
    osg::ref_ptr<iNodeGroup> notAMaterial = new iNodeGroup;
    objects->addObject(notAMaterial.get(), true);

    const std::string record =
        withPart(recordOf(object.get()), "iGeometricGroup", 3, bytesOf([&](iOutStream& out) {
                     writeColour(out, osg::Vec4f(1, 1, 0, 1));
                     out.writeBool(true);
                     out.writeBool(false);
                     out.writeInt(notAMaterial->getUniqueId());
                 }));
    // The object reads back its own record with only one part changed, so its other values stay as
    // they were.
    readRecord(object.get(), record);
    object->resolveLinks();
    EXPECT_FALSE(object->get_material().valid()); // the id names no material
    // The id is kept although the link stays empty, so the reference is not forgotten when the
    // target cannot be used.
    EXPECT_EQ(object->getMaterialUid(), notAMaterial->getUniqueId());

    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    materials->addObject(material.get(), true);
    object->set_material(iMaterialGroupObserver(material.get()));
    EXPECT_EQ(object->getMaterialUid(), material->getUniqueId());
    // Told that the target's id has changed, the object replaces its stored number because it
    // matches the old one given.
    object->updateTargetUid(material->getUniqueId(), 4242);
    EXPECT_EQ(object->getMaterialUid(), 4242);
    // Clearing on purpose differs from failing to resolve: here the stored id goes as well.
    object->set_material(iMaterialGroupObserver());
    EXPECT_EQ(object->getMaterialUid(), -1);
}

TEST(GeometricObject, Version1RecordSetsMatrixAndLegacyFlags) {
    osg::ref_ptr<iGeometricGroup> source = new iGeometricGroup;
    source->setFlag(iNodeFlag::Cloneable, false); // kept: legacy flags touch flags 0, 1 and 2 only
    // OSG multiplies row vectors from the left, so the scale applies first and the translation is
    // not scaled: the last row holds 1, 2, 3.
    const osg::Matrixd matrix = osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(1, 2, 3);
    const std::string v1 = bytesOf([&](iOutStream& out) {
        // Written row by row, sixteen doubles in all, followed by one int of flags and then the
        // colour. The order must match the version 1 reader.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                out.writeDouble(matrix(row, column));
        out.writeInt(2 | 16);
        writeColour(out, osg::Vec4f(0, 0, 1, 1));
    });
    const std::string record = withPart(recordOf(source.get()), "iGeometricGroup", 1, v1);

    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    // The object read into is a new one, so its cleared Cloneable flag comes from the other parts
    // of the source's record, which withPart left alone.
    readRecord(object.get(), record);
    EXPECT_TRUE(object->isFlagSet(iNodeFlag::Visible));
    EXPECT_FALSE(object->isFlagSet(iNodeFlag::Selectable));
    EXPECT_TRUE(object->isFlagSet(iNodeFlag::Deletable));
    EXPECT_FALSE(object->isFlagSet(iNodeFlag::Cloneable));
    // The old flags must reach the property as well as the flag, through the same mirroring that
    // setFlag uses.
    EXPECT_FALSE(object->get_selectable());
    EXPECT_EQ(object->get_clr(), osg::Vec4f(0, 0, 1, 1));
    const osg::Matrixd back = object->getMatrix();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(back(row, column), matrix(row, column), 1e-6) << row << "," << column;
}

TEST(GeometricObject, Version2AndUnknownVersionsReadTheColourOnly) {
    // 7 stands for a version this code does not know; it is expected to be read just as version 2
    // is, without an error.
    for (int version : {2, 7}) {
        osg::ref_ptr<iGeometricGroup> source = new iGeometricGroup;
        // This false is stored in the part that withPart throws away, so it must not arrive: the
        // new object is expected to keep its own default, true.
        source->set_usecolor(false);
        const std::string record =
            withPart(recordOf(source.get()), "iGeometricGroup", version,
                     bytesOf([](iOutStream& out) { writeColour(out, osg::Vec4f(0, 1, 1, 1)); }));
        osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
        readRecord(object.get(), record);
        EXPECT_EQ(object->get_clr(), osg::Vec4f(0, 1, 1, 1)) << version;
        EXPECT_TRUE(object->get_usecolor()) << version;
        EXPECT_EQ(object->getMaterialUid(), -1) << version;
    }
}

TEST(GeometricObject, AColourComponentNoFloatHoldsFailsTheRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double beyond = 1e39; // above the largest float, 3.4e38
    // Three versions, five bad values and four places for them make 60 records, so each version's
    // reader is checked on each component separately.
    for (int version : {1, 2, 3}) {
        for (double bad : {nan, inf, -inf, beyond, -beyond}) {
            for (int component = 0; component < 4; ++component) {
                osg::ref_ptr<iGeometricGroup> source = new iGeometricGroup;
                const std::string payload = bytesOf([&](iOutStream& out) {
                    // Version 1 has the matrix and the flags ahead of the colour; they must be
                    // valid so that only the colour can cause the failure.
                    if (version == 1) {
                        // The indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this
                        // writes the identity.
                        for (int i = 0; i < 16; ++i)
                            out.writeDouble(i % 5 == 0 ? 1.0 : 0.0);
                        out.writeInt(2 | 4 | 16);
                    }
                    // The other three components are 0.5, which is valid but differs from the
                    // default yellow, so a colour taken over only in part would show in the check
                    // after the throw.
                    for (int i = 0; i < 4; ++i)
                        out.writeDouble(i == component ? bad : 0.5);
                    // Completes the version 3 part, so the record is not too short and the throw
                    // cannot come from running out of data.
                    if (version == 3) {
                        out.writeBool(true);
                        out.writeBool(false);
                        out.writeInt(-1);
                    }
                });
                const std::string record =
                    withPart(recordOf(source.get()), "iGeometricGroup", version, payload);
                osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
                const osg::Vec4f before = object->get_clr();
                EXPECT_THROW(readRecord(object.get(), record), KestrumReadError)
                    << "version " << version << ", component " << component << " = " << bad;
                // The old colour is still there after the throw, so all four components have to be
                // checked before any is stored.
                EXPECT_EQ(object->get_clr(), before) << version << "," << component;
            }
        }
    }
    // The largest float itself is a colour the record can hold.
    osg::ref_ptr<iGeometricGroup> source = new iGeometricGroup;
    // Exactly on the limit: widened to double and narrowed again it gives the same float. The
    // range check must therefore let the limit itself through, with either sign.
    const double largest = double(std::numeric_limits<float>::max());
    const std::string record =
        withPart(recordOf(source.get()), "iGeometricGroup", 2, bytesOf([&](iOutStream& out) {
                     for (double v : {largest, -largest, 0.0, 1.0})
                         out.writeDouble(v);
                 }));
    osg::ref_ptr<iGeometricGroup> object = new iGeometricGroup;
    EXPECT_NO_THROW(readRecord(object.get(), record));
    EXPECT_EQ(object->get_clr(),
              osg::Vec4f(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0, 1));
}

// A priority acts as an index into the renderers placed so far, not as a sort key, so the result
// also depends on the order in which they are handed out, the most recently registered first.
TEST(GeometricObject, RenderersArePlacedByPriority) {
    // Handed out most recent first: tRenderer, tRendererB, tPriority5, tAppended.
    for (const char* renderer : {"tAppended", "tPriority5", "tRendererB", "tRenderer"})
        useRenderer("tPlacedShape", renderer);

    osg::ref_ptr<tPlacedShape> object = new tPlacedShape;
    object->set_name("p");
    // Drops whatever was logged while the object was made and named, so the log below covers one
    // update only.
    geomLog().clear();
    object->updateGeometry(true);
    // Two placed, then priority 5 goes to min(5, 2 - 1) = 1; priority -1 is appended.
    EXPECT_EQ(rendererOrder(object.get()),
              (std::vector<std::string>{"tRenderer", "tPriority5", "tRendererB", "tAppended"}));
    // The object comes first, then each renderer is updated and rebuilt in the order of the
    // children, so tPriority5 runs before tRendererB although it was placed after it.
    EXPECT_EQ(geomLog(),
              (std::vector<std::string>{"object:p", "update:tRenderer", "rebuild:tRenderer",
                                        "update:tPriority5", "rebuild:tPriority5", "update:tRendererB",
                                        "rebuild:tRendererB", "update:tAppended", "rebuild:tAppended"}));

    // The container is child 0, not deletable nor selectable, and locked.
    osg::Group* container = rendererContainer(object.get());
    ASSERT_NE(container, nullptr);
    // The container is a plain osg::Group without flag methods of its own, hence the static
    // function that takes the node.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(container, iNodeFlag::Deletable));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(container, iNodeFlag::Selectable));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(container, iNodeFlag::Unlocked));
    // Renderers are never selectable, and are made once.
    for (unsigned int i = 0; i < container->getNumChildren(); ++i)
        EXPECT_FALSE(iNodeGroup::isNodeFlagSet(container->getChild(i), iNodeFlag::Selectable));
    // Remembered to compare after the second update, which must find the same renderer again.
    const osg::Node* first = container->getChild(0);

    object->updateGeometry(true);
    // The second update adds neither another container nor a second set of renderers; only their
    // content is made anew.
    EXPECT_EQ(object->getNumChildren(), 1u);
    EXPECT_EQ(rendererContainer(object.get()), container);
    EXPECT_EQ(container->getChild(0), first);
    EXPECT_EQ(container->getNumChildren(), 4u);
    // Each rebuild starts from an empty renderer.
    EXPECT_EQ(container->getChild(0)->asGroup()->getNumChildren(), 1u);
}

TEST(GeometricObject, RenderMasksDecideWhatIsRebuilt) {
    for (const char* renderer : {"tMask0", "tMask4", "tMask2", "tRenderer"})
        useRenderer("tMaskedShape", renderer);
    osg::ref_ptr<tMaskedShape> object = new tMaskedShape;
    object->set_name("m");
    geomLog().clear();
    object->updateGeometry(true);
    // No viewer shows mask 4, and mask 0 is never drawn: both are attached but stay empty.
    EXPECT_EQ(rendererOrder(object.get()),
              (std::vector<std::string>{"tRenderer", "tMask2", "tMask4", "tMask0"}));
    // All four renderers are updated, but only two are rebuilt: the check of the mask comes
    // between those two steps.
    EXPECT_EQ(geomLog(),
              (std::vector<std::string>{"object:m", "update:tRenderer", "rebuild:tRenderer", "update:tMask2",
                                        "rebuild:tMask2", "update:tMask4", "update:tMask0"}));
    osg::Group* container = rendererContainer(object.get());
    // The mask stays on the node even though nothing was built for it, so it can be asked again at
    // a later update.
    EXPECT_EQ(container->getChild(2)->getNodeMask(), 4u);
    EXPECT_EQ(container->getChild(2)->asGroup()->getNumChildren(), 0u);
    EXPECT_EQ(container->getChild(3)->asGroup()->getNumChildren(), 0u);
    EXPECT_FALSE(iGeometryRendererManager::canRender(4));
}

// An object without renderers is a normal case, and listeners may rely on the signal all the same.
TEST(GeometricObject, ClassWithoutRendererBuildsNothingAndStillAnnouncesTheUpdate) {
    osg::ref_ptr<tShape> object = new tShape;
    object->set_name("bare");
    UpdateCounter counter;
    object->sigGeometryUpdated.connect(&counter, &UpdateCounter::updated);
    geomLog().clear();
    object->updateGeometry(true);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(geomLog(), std::vector<std::string>{"object:bare"});
    // With no renderer to hold, the container is not created either, so code that looks for child
    // 0 has to expect none.
    EXPECT_EQ(object->getNumChildren(), 0u);
    EXPECT_TRUE(object->getCachedRenderer().empty());

    // An unforced update rebuilds while the async-update flag is set, not while it is clear.
    object->updateGeometry(false);
    // Asynchronous update is on for a new object, so even the unforced call rebuilds and the log
    // holds two entries.
    EXPECT_EQ(logCount("object:bare"), 2u);
    object->setAsyncUpdate(false);
    object->updateGeometry(false);
    EXPECT_EQ(logCount("object:bare"), 2u);
    // Three calls, three signals, but only two rebuilds: the signal is sent even when the update
    // had nothing to do, so it does not prove that the geometry changed.
    EXPECT_EQ(counter.updates, 3);
}

TEST(GeometricObject, RenderersRegisteredLaterComeWithInvalidateRenderer) {
    // Uses a shape class of its own, because a registration stays with the class and would change
    // the renderers other tests expect.
    ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("tLateShape", "tRenderer", 1));
    osg::ref_ptr<tLateShape> object = new tLateShape;
    object->forceGeometryUpdate();
    EXPECT_EQ(rendererOrder(object.get()), std::vector<std::string>{"tRenderer"});
    ASSERT_TRUE(iGeometryRendererManager::registerGeometricRenderer("tLateShape", "tRendererB", 1));
    object->forceGeometryUpdate();
    EXPECT_EQ(rendererOrder(object.get()), std::vector<std::string>{"tRenderer"}); // the list is made once
    // Discards the cached list, so that the next update asks the registry again and learns of
    // tRendererB.
    object->invalidateRenderer();
    object->forceGeometryUpdate();
    // The later registration is handed out first, so the new renderer stands in front of the old
    // one.
    EXPECT_EQ(rendererOrder(object.get()), (std::vector<std::string>{"tRendererB", "tRenderer"}));
    EXPECT_EQ(object->getCachedRenderer().size(), 2u);
    // The container is not doubled when the list is made again.
    EXPECT_EQ(object->getNumChildren(), 1u);
}

TEST_F(Document, CopyMakesItsOwnRenderersAndKeepsTheMaterialId) {
    useRenderer("tBoxShape", "tRenderer");
    osg::ref_ptr<tBoxShape> source = new tBoxShape;
    source->set_clr(osg::Vec4f(0, 0, 1, 1));
    source->set_selectable(false);
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    materials->addObject(material.get(), true);
    source->set_material(iMaterialGroupObserver(material.get()));
    // The source has its renderers before it is copied, so the checks below would notice if the
    // copy shared or duplicated them.
    source->forceGeometryUpdate();

    // Even a shallow copy gets its own colour array and, later, its own renderers; sharing them
    // would let a change to one object show in the other.
    osg::ref_ptr<tBoxShape> copy = new tBoxShape(*source, osg::CopyOp::SHALLOW_COPY);
    EXPECT_EQ(copy->getMaterialUid(), material->getUniqueId());
    EXPECT_EQ(copy->get_material().get(), material.get());
    EXPECT_EQ(copy->get_clr(), osg::Vec4f(0, 0, 1, 1));
    EXPECT_EQ((*copy->getSharedColorArray())[0], osg::Vec4f(0, 0, 1, 1));
    EXPECT_NE(copy->getSharedColorArray(), source->getSharedColorArray());
    EXPECT_FALSE(copy->get_selectable());
    EXPECT_FALSE(copy->isFlagSet(iNodeFlag::Selectable));
    // The copy starts without renderers and makes them at its own first update.
    EXPECT_TRUE(copy->getCachedRenderer().empty());

    copy->forceGeometryUpdate();
    osg::Group* own = rendererContainer(copy.get());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, rendererContainer(source.get()));
    // Exactly one child: the source's container was not carried over beside the copy's own.
    EXPECT_EQ(copy->getNumChildren(), 1u);
    ASSERT_EQ(copy->getCachedRenderer().size(), 1u);
    EXPECT_NE(copy->getCachedRenderer()[0], source->getCachedRenderer()[0]);

    // A copy of an object whose link did not resolve keeps the stored id all the same.
    osg::ref_ptr<iGeometricGroup> unresolved = new iGeometricGroup;
    // The id 777 comes from the record and resolveLinks is never called, so the object holds a
    // number without a link.
    readRecord(unresolved.get(),
               withPart(recordOf(unresolved.get()), "iGeometricGroup", 3, bytesOf([](iOutStream& out) {
                            writeColour(out, osg::Vec4f(1, 1, 0, 1));
                            out.writeBool(true);
                            out.writeBool(false);
                            out.writeInt(777);
                        })));
    osg::ref_ptr<iGeometricGroup> unresolvedCopy = new iGeometricGroup(*unresolved);
    // The empty link cannot supply the id, so the copy has to take over the stored number itself
    // and not derive it from the material.
    EXPECT_EQ(unresolvedCopy->getMaterialUid(), 777);
}

TEST(GeometricObject, BoundsAreThoseOfTheFirstRenderer) {
    // A null object is accepted and gives an invalid box, so callers test valid() and not the
    // pointer.
    EXPECT_FALSE(iComputeGeomBoundsVisitor(nullptr, true).getBoundingBox().valid());
    osg::ref_ptr<tBoxShape> object = new tBoxShape; // tRenderer draws a 2 x 2 x 2 box
    // Moves the object well away from the origin, so that world coordinates, 9 to 11 in x, could
    // not be mistaken for local ones, -1 to 1.
    object->setPosition(osg::Vec3f(10, 0, 0));
    // The second argument allows a rebuild, but as long as there is no container the box stays
    // invalid.
    EXPECT_FALSE(iComputeGeomBoundsVisitor(object.get(), true).getBoundingBox().valid()); // no container yet

    useRenderer("tBoxShape", "tRenderer");
    object->forceGeometryUpdate();
    const osg::BoundingBox box = iComputeGeomBoundsVisitor(object.get(), false).getBoundingBox();
    ASSERT_TRUE(box.valid());
    // In the object's local coordinates: its own translation is not applied.
    EXPECT_FLOAT_EQ(box.xMin(), -1.f);
    EXPECT_FLOAT_EQ(box.xMax(), 1.f);
    EXPECT_FLOAT_EQ(box.zMax(), 1.f);

    // An emptied first renderer gives an empty box, unless the object may be rebuilt first.
    osg::Group* renderer = rendererContainer(object.get())->getChild(0)->asGroup();
    // Empties the renderer but leaves it attached, so the object still has its container and its
    // list of renderers.
    renderer->removeChildren(0, renderer->getNumChildren());
    EXPECT_FALSE(iComputeGeomBoundsVisitor(object.get(), false).getBoundingBox().valid());
    UpdateCounter counter;
    object->sigGeometryUpdated.connect(&counter, &UpdateCounter::updated);
    EXPECT_TRUE(iComputeGeomBoundsVisitor(object.get(), true).getBoundingBox().valid());
    // The visitor with true updated the object once to fill the empty renderer. Asking for bounds
    // can thus change the scene and send signals.
    EXPECT_EQ(counter.updates, 1);
}

TEST(GeometricObject, RendererRegistrationsThatAreRefused) {
    struct Case {
        const char* objectClass;
        const char* rendererClass;
        bool accepted;
    };
    // The order of the rows matters: the first registers the pair that the second repeats.
    const Case cases[] = {
        {"tRegisteredShape", "tRendererB", true},
        {"tRegisteredShape", "tRendererB", false},      // the pair again
        {"tNoSuchShape", "tRendererB", false},          // object class unknown to the registry
        {"tRegisteredShape", "tNoSuchRenderer", false}, // renderer class unknown
        {nullptr, "tRendererB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iGeometryRendererManager::registerGeometricRenderer(c.objectClass, c.rendererClass, 1),
                  c.accepted)
            << (c.objectClass ? c.objectClass : "null") << " " << c.rendererClass;
    // The refused attempts that followed have not disturbed the one registration that was
    // accepted.
    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("tRegisteredShape"));
    EXPECT_FALSE(
        iGeometryRendererManager::hasAttachedRenderer("tRegisteredChild")); // parents are not consulted
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer("tNoSuchShape"));

    // Its own class has no renderer, so a forced update builds nothing; a derived shape has to be
    // registered separately.
    osg::ref_ptr<tRegisteredChild> child = new tRegisteredChild;
    child->forceGeometryUpdate();
    EXPECT_EQ(child->getNumChildren(), 0u);
    osg::ref_ptr<tRegisteredShape> object = new tRegisteredShape;
    object->forceGeometryUpdate();
    // The repeated registration was refused and left no second entry, so the object gets a single
    // renderer.
    EXPECT_EQ(rendererOrder(object.get()), std::vector<std::string>{"tRendererB"}); // created once
    EXPECT_NE(iGeometryRendererManager::getInstance(), nullptr);
}
