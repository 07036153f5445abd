/*
 * Exercises the class registry from creation by name through object records, properties and their
 * signals to stream handlers and expected class names. The sample classes are registered at load
 * time by macros, and the tests reach them by name or through their static descriptors. Expected
 * bytes come from a separate small encoder, so an error made alike by the stream writer and reader
 * still shows. Registry, id generator, handlers and property texts are shared by the whole
 * process, so several tests remove what they install, and one relies on a class that nothing has
 * constructed before it.
 */
#include "platform/kestrum/Kestrum.h"
#include "platform/kestrum/KestrumExpected.h"
#include "platform/kestrum/KestrumNames.h"

#include <gtest/gtest.h>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A three-level chain, each level with its own stream part and version.
class tLevel1 : public Kestrum {
    // The arguments are the class, its direct parent and its stream version. The versions 3, 5 and
    // 7 along the chain differ, so a reader that is handed another level's version fails a
    // comparison.
    KESTRUM_DECLARE(tLevel1, Kestrum, 3)
public:
    std::int32_t a = 0;
    // Holds the version that read received; -1 is used by no record here, so it means that read
    // has not run.
    int version1 = -1;
    void read(iInStream& in, int version) {
        version1 = version;
        a = in.readInt();
    }
    void write(iOutStream& out) { out.writeInt(a); }
};

class tLevel2 : public tLevel1 {
    KESTRUM_DECLARE(tLevel2, tLevel1, 5)
public:
    double b = 0.0;
    int version2 = -1;
    // Reads this level's own field and does not call the parent's read. A record has one part per
    // class, and readObject gives each part to the reader of its class; calling the parent here
    // would consume bytes of the wrong part.
    void read(iInStream& in, int version) {
        version2 = version;
        b = in.readDouble();
    }
    void write(iOutStream& out) { out.writeDouble(b); }
};

class tLevel3 : public tLevel2 {
    KESTRUM_DECLARE(tLevel3, tLevel2, 7)
public:
    std::string c;
    int version3 = -1;
    void read(iInStream& in, int version) {
        version3 = version;
        c = in.readString();
    }
    void write(iOutStream& out) { out.writeString(c); }
};

// Registered before its parent, in the same file.
class tParentLate : public Kestrum {
    KESTRUM_DECLARE(tParentLate, Kestrum, 1)
};
class tChildEarly : public tParentLate {
    KESTRUM_DECLARE(tChildEarly, tParentLate, 2)
};

// A class with a descriptor and no registration record, and a registered class below it.
class tDescribed : public tLevel1 {
    KESTRUM_DECLARE(tDescribed, tLevel1, 1)
};
class tBelowDescribed : public tDescribed {
    KESTRUM_DECLARE(tBelowDescribed, tDescribed, 1)
};

// Properties.
class tProps : public Kestrum {
    KESTRUM_DECLARE(tProps, Kestrum, 1)
    KESTRUM_PROPERTY(double, depth)
    KESTRUM_PROPERTY(std::int32_t, count)
public:
    tProps() {
        // The registrar runs at the first construction of a tProps or of a class derived from it;
        // later constructions add nothing. Until then the descriptor has no properties. "int" is
        // the type name that goes with std::int32_t.
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "depth", "Geometry", &tProps::get_depth,
                                  &tProps::set_depth);
            __register_property__(staticClass(), "int", "count", "Geometry", &tProps::get_count,
                                  &tProps::set_count);
        });
    }
};

class tSubProps : public tProps {
    // Registers nothing itself: constructing one runs the tProps constructor, and the properties
    // stay with the tProps descriptor, where a lookup through the parents finds them.
    KESTRUM_DECLARE(tSubProps, tProps, 1)
};

// Used by one test only, so that nothing constructs it before the test gives its texts.
class tInfoProps : public Kestrum {
    KESTRUM_DECLARE(tInfoProps, Kestrum, 1)
    KESTRUM_PROPERTY(double, rotation)
    KESTRUM_PROPERTY(bool, femtarget)
public:
    tInfoProps() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "rotation", "Transform", &tInfoProps::get_rotation,
                                  &tInfoProps::set_rotation);
            __register_property__(staticClass(), "bool", "femtarget", "Target", &tInfoProps::get_femtarget,
                                  &tInfoProps::set_femtarget);
        });
    }
};

// Its registrar stops half-way until a second thread has asked for the class's properties
// (or a second has passed), so that thread would see half of them were the class counted as
// registered before the registrar finished.
std::atomic<bool> g_slowHalfway{false};
// Set by the second thread just before it constructs its object, which releases the registrar from
// its wait.
std::atomic<bool> g_slowSecondStarted{false};
class tSlowProps : public Kestrum {
    KESTRUM_DECLARE(tSlowProps, Kestrum, 1)
    KESTRUM_PROPERTY(double, first)
    KESTRUM_PROPERTY(double, second)
public:
    tSlowProps() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "first", "G", &tSlowProps::get_first,
                                  &tSlowProps::set_first);
            g_slowHalfway = true;
            // The time limit keeps the registrar from hanging when no second thread comes, for
            // instance when some other code constructs the first tSlowProps.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (!g_slowSecondStarted && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            // The flag is set before the second thread enters the constructor; the pause gives it
            // time to reach the registration check while "second" is still missing.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Its constructor calls registerPropertiesOnce again on the same thread, while the
            // registrar is running. That call has to return without waiting for itself and without
            // starting the registrar a second time.
            tSlowProps inner; // an object of the class made by its own registrar
            __register_property__(staticClass(), "double", "second", "G", &tSlowProps::get_second,
                                  &tSlowProps::set_second);
        });
    }
};

// A reference-counted registry class, and one that is not.
class tCounted : public osg::Referenced, public Kestrum {
    // Kestrum is the second base here, so going from a Kestrum pointer to tCounted needs a real
    // cast that can adjust the address.
    KESTRUM_DECLARE(tCounted, Kestrum, 1)
};

// The order matters: tChildEarly has to stay before tParentLate for the test of a child that
// precedes its parent. KESTRUM_DESCRIBE gives tDescribed a descriptor but no record, so it can be
// a link in a parent chain but cannot be created by name.
KESTRUM_REGISTER(tLevel1)
KESTRUM_REGISTER(tSlowProps)
KESTRUM_REGISTER(tCounted)
KESTRUM_REGISTER(tLevel2)
KESTRUM_REGISTER(tLevel3)
KESTRUM_REGISTER(tChildEarly)
KESTRUM_REGISTER(tParentLate)
KESTRUM_DESCRIBE(tDescribed)
KESTRUM_REGISTER(tBelowDescribed)
KESTRUM_REGISTER(tProps)
KESTRUM_REGISTER(tSubProps)
KESTRUM_REGISTER(tInfoProps)

namespace {

// An encoder written from the layout in platform/kestrum/design.md, independent of iOutStream.
struct Bytes {
    // The bytes appended so far. Each appender returns the object itself, so a whole record can be
    // built in one expression.
    std::string s;
    Bytes& i32(std::int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes for negative values too: -4
        // becomes 0xFFFFFFFC and is stored as FC FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            s.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& f64(double v) {
        std::uint64_t u;
        // Copies the bit pattern without converting the number; the shifts below then put the low
        // byte first on any host. 1.5 is 0x3FF8000000000000, stored as six zero bytes, F8, 3F.
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            s.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& str(const std::string& v) {
        // The count is in bytes, not characters: "xy" gives 02 00 00 00 78 79.
        i32(static_cast<std::int32_t>(v.size()));
        s += v;
        return *this;
    }
    Bytes& raw(const std::string& v) {
        s += v;
        return *this;
    }
    // Object header: class name, unique id, object name, number of class parts.
    Bytes& header(const std::string& cls, std::int32_t id, const std::string& name, std::int32_t parts) {
        // The part count is written as given and not checked against the parts that follow, which
        // lets a test state a false one. For "tLevel3", 4242, "w", 4 the header takes 11 + 4 + 5 +
        // 4 = 24 bytes.
        return str(cls).i32(id).str(name).i32(parts);
    }
    // Class part: class name, stored version, payload length, payload.
    Bytes& part(const std::string& cls, std::int32_t version, const std::string& payload) {
        // The length is taken from the payload and therefore fits it. Records with a wrong length
        // are put together from str and i32 instead.
        return str(cls).i32(version).i32(static_cast<std::int32_t>(payload.size())).raw(payload);
    }
};

std::string payloadInt(std::int32_t v) {
    return Bytes().i32(v).s;
}
std::string payloadDouble(double v) {
    return Bytes().f64(v).s;
}
std::string payloadString(const std::string& v) {
    return Bytes().str(v).s;
}

// The caller owns the object. An unknown name gives an empty pointer, so tests check the result
// before using it.
template <class T> std::unique_ptr<T> create(const std::string& name) {
    return std::unique_ptr<T>(dynamic_cast<T*>(Kestrum::newClass(name)));
}

// --- Classes by name ---------------------------------------------------------------------------

TEST(KestrumRegistry, ClassCreatedByNameReportsNameParentAndVersion) {
    auto obj = create<tLevel3>("tLevel3");
    ASSERT_TRUE(obj);
    EXPECT_STREQ(obj->getClassName(), "tLevel3");
    EXPECT_STREQ(obj->getParentClassName(), "tLevel2");
    EXPECT_EQ(obj->getClassVersion(), 7);
    // There is one descriptor per class, so comparing pointers is enough: the object, the lookup
    // by name, the lookup by type and staticClass all lead to the same one.
    EXPECT_EQ(obj->getClass(), iClass::findClass("tLevel3"));
    EXPECT_EQ(obj->getClass()->getVersion(), 7);
    EXPECT_EQ(iClass::forType(typeid(tLevel3)), tLevel3::staticClass());
    EXPECT_EQ(obj->getClass()->getSuper(), tLevel2::staticClass());

    // Names match exactly, including case: "tlevel3" is not "tLevel3".
    for (const char* missing : {"nope", "", "tlevel3"}) {
        EXPECT_EQ(Kestrum::newClass(missing), nullptr) << missing;
        EXPECT_FALSE(Kestrum::findClass(missing)) << missing;
    }
    EXPECT_TRUE(Kestrum::findClass("Kestrum"));
    std::unique_ptr<Kestrum> root(Kestrum::newClass("Kestrum"));
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->getClassName(), "Kestrum");

    std::string parent;
    EXPECT_TRUE(Kestrum::getParentClassName("tLevel2", parent));
    EXPECT_EQ(parent, "tLevel1");
    // The root has no parent, so it gives the same false as an unknown class.
    EXPECT_FALSE(Kestrum::getParentClassName("Kestrum", parent));
    EXPECT_FALSE(Kestrum::getParentClassName("nope", parent));

    EXPECT_TRUE(Kestrum::isClassOf("tLevel3", "tLevel1"));
    EXPECT_TRUE(Kestrum::isClassOf("tLevel3", "tLevel3"));
    EXPECT_TRUE(Kestrum::isClassOf("tLevel3", "Kestrum"));
    EXPECT_FALSE(Kestrum::isClassOf("tLevel1", "tLevel3"));
    EXPECT_FALSE(Kestrum::isClassOf("nope", "Kestrum"));

    const iClass* c1 = tLevel1::staticClass();
    const iClass* c3 = tLevel3::staticClass();
    EXPECT_TRUE(c1->isBase(c3));
    EXPECT_FALSE(c3->isBase(c1));
    // isBase is strict, unlike isClassOf, which counts a class as one of its own kind. isRelative
    // accepts either direction along a chain but not two classes that merely share the root.
    EXPECT_FALSE(c1->isBase(c1));
    EXPECT_TRUE(c3->isRelative(c1));
    EXPECT_TRUE(c1->isRelative(c3));
    EXPECT_FALSE(c1->isRelative(tParentLate::staticClass()));
    EXPECT_TRUE(c3->isSame(c3));
}

TEST(KestrumRegistry, ClassRegisteredBeforeItsParentIsFoundAsDescendant) {
    // Registered in this order at load.
    EXPECT_TRUE(Kestrum::isClassOf("tChildEarly", "tParentLate"));
    std::set<std::string> found;
    EXPECT_TRUE(Kestrum::getChildrenClassesList("tParentLate", found, true));
    EXPECT_EQ(found, (std::set<std::string>{"tParentLate", "tChildEarly"}));

    // And while the parent is still missing.
    KestrumMapItem child("tLateChild", "tLateParent", 1, nullptr, nullptr, nullptr);
    // The child's record names a parent that nobody has registered. The lookup by that parent name
    // has to fail and leave the set empty, although a class waits for it.
    found.clear();
    EXPECT_FALSE(Kestrum::getChildrenClassesList("tLateParent", found, true));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(iClass::findClass("tLateChild")->getSuper(), nullptr);
    {
        // A KestrumMapItem registers its class when constructed and removes it when destroyed.
        // Registering the parent connects the waiting child, so getSuper changes from null to the
        // parent and the chain reaches the root. The block ends the parent's record before the
        // child's.
        KestrumMapItem parent("tLateParent", "Kestrum", 1, nullptr, nullptr, nullptr);
        EXPECT_TRUE(Kestrum::getChildrenClassesList("tLateParent", found, false));
        EXPECT_EQ(found, (std::set<std::string>{"tLateParent", "tLateChild"}));
        EXPECT_EQ(iClass::findClass("tLateChild")->getSuper(), iClass::findClass("tLateParent"));
        EXPECT_TRUE(Kestrum::isClassOf("tLateChild", "Kestrum"));
    }
}

TEST(KestrumRegistry, ChildrenListHoldsTheClassItselfAndWithRecursionItsGrandchildren) {
    std::set<std::string> direct;
    // Without recursion the list stops one level down: tLevel2 is in, tLevel3 is not. tDescribed
    // is a direct child too but has no record, so it is left out.
    EXPECT_TRUE(Kestrum::getChildrenClassesList("tLevel1", direct, false));
    EXPECT_EQ(direct, (std::set<std::string>{"tLevel1", "tLevel2"}));

    // The function adds to the caller's set and does not clear it; the entry placed here has to
    // survive.
    std::set<std::string> all{"already there"};
    EXPECT_TRUE(Kestrum::getChildrenClassesList("tLevel1", all, true));
    // tDescribed has a descriptor but no record: it is passed through, not listed.
    EXPECT_EQ(all,
              (std::set<std::string>{"already there", "tLevel1", "tLevel2", "tLevel3", "tBelowDescribed"}));

    std::set<std::string> leaf;
    EXPECT_TRUE(Kestrum::getChildrenClassesList("tLevel3", leaf, true));
    EXPECT_EQ(leaf, (std::set<std::string>{"tLevel3"}));

    for (const char* unregistered : {"nope", "", "tDescribed"}) {
        std::set<std::string> none{"kept"};
        EXPECT_FALSE(Kestrum::getChildrenClassesList(unregistered, none, true)) << unregistered;
        EXPECT_EQ(none, (std::set<std::string>{"kept"}));
    }
    // iClass::findClass looks for a descriptor, while newClass and getChildrenClassesList need a
    // registration record. tDescribed has just the first.
    EXPECT_NE(iClass::findClass("tDescribed"), nullptr);
    EXPECT_EQ(Kestrum::newClass("tDescribed"), nullptr);
    EXPECT_TRUE(Kestrum::isClassOf("tBelowDescribed", "tLevel1"));
}

TEST(KestrumRegistry, AliasesUserDataAndClassCallbacks) {
    EXPECT_EQ(Kestrum::getClassAlias("tLevel2"), "tLevel2"); // default: the class name
    EXPECT_TRUE(Kestrum::setClassAlias("tLevel2", "Livello due"));
    std::string alias;
    EXPECT_TRUE(Kestrum::getClassAlias("tLevel2", alias));
    EXPECT_EQ(alias, "Livello due");
    tLevel2 obj;
    EXPECT_EQ(obj.getClassAlias(), "Livello due");
    EXPECT_FALSE(Kestrum::getClassAlias("nope", alias));

    std::string text;
    EXPECT_FALSE(Kestrum::getClassUserData("tLevel1", text));
    EXPECT_TRUE(Kestrum::setClassUserData("tLevel1", "isnapfilterhidden"));
    EXPECT_TRUE(Kestrum::getClassUserData("tLevel1", text));
    EXPECT_EQ(text, "isnapfilterhidden");

    // Static storage lets the two lambdas below use the list without capturing it. It outlives one
    // run of the test, hence the clear that follows.
    static std::vector<std::string> events;
    events.clear();
    Kestrum::ClassCallback added = [](const char* name) { events.push_back(std::string("+") + name); };
    Kestrum::ClassCallback removed = [](const char* name) { events.push_back(std::string("-") + name); };
    Kestrum::addClassAddedCallback(added);
    Kestrum::addClassRemovedCallback(removed);
    {
        // The factory returns a tLevel1, so the name and version belong to the record and not to
        // the C++ type of the object made. The object is declared after the record and is
        // therefore destroyed before it.
        KestrumMapItem dynamic(
            "tDynamic", "tLevel1", 2, []() -> Kestrum* { return new tLevel1; }, nullptr, nullptr);
        std::unique_ptr<Kestrum> made(Kestrum::newClass("tDynamic"));
        EXPECT_TRUE(made);
        EXPECT_TRUE(Kestrum::isClassOf("tDynamic", "tLevel1"));
    }
    EXPECT_EQ(Kestrum::newClass("tDynamic"), nullptr); // gone with its record
    EXPECT_FALSE(Kestrum::findClass("tDynamic"));
    // The same callback values that were added are passed for removal. tUnseen comes and goes
    // after this, and the event list has to stay at the two tDynamic entries.
    Kestrum::removeClassAddedCallback(added);
    Kestrum::removeClassRemovedCallback(removed);
    { KestrumMapItem unseen("tUnseen", "Kestrum", 1, nullptr, nullptr, nullptr); }
    EXPECT_EQ(events, (std::vector<std::string>{"+tDynamic", "-tDynamic"}));
}

// --- Root object ---------------------------------------------------------------------------------

class Listener : public sigslot::has_slots<> {
public:
    // One list for all slots, so a comparison checks the order across different signals as well as
    // their arguments.
    std::vector<std::string> log;
    void onName(Kestrum*, std::string name) { log.push_back("name:" + name); }
    void onProperty(Kestrum*, const char* name) { log.push_back(std::string("property:") + name); }
    // The signal arrives while the object can still be asked for its id, so the destructor has to
    // send it before the root part is gone.
    void onDestroyed(Kestrum* object) { log.push_back("destroyed:" + std::to_string(object->getUniqueId())); }
    // to_string gives six decimals, "2.000000" for 2.0, and the first three characters make "2.0".
    // This suits values from 0 up to, but not including, 10.
    void onDepthChanging(Kestrum*, double v) { log.push_back("changing:" + std::to_string(v).substr(0, 3)); }
    void onDepthChanged(Kestrum*, double v) { log.push_back("changed:" + std::to_string(v).substr(0, 3)); }
    void onValueChanged(Kestrum*, iProperty* p) { log.push_back("value:" + p->getName()); }
    void onObjectChanged(Kestrum*) { log.push_back("object"); }
    void onChanged() { log.push_back("()"); }
};

TEST(KestrumObject, NameSignalsDestructionSignalAndCopies) {
    Listener listener;
    auto obj = std::make_unique<tLevel1>();
    obj->sigNameChanged.connect(&listener, &Listener::onName);
    obj->sigPropertyChanged.connect(&listener, &Listener::onProperty);
    obj->sigDestroyed.connect(&listener, &Listener::onDestroyed);
    obj->set_name("muro");
    obj->set_name("muro"); // unchanged: nothing
    EXPECT_EQ(obj->get_name(), "muro");
    EXPECT_EQ(obj->getPropertyValue<std::string>("name"), "muro");
    EXPECT_EQ(listener.log, (std::vector<std::string>{"name:muro", "property:name"}));

    // A copy keeps the name and even the unique id, but none of the connections. Renaming it
    // therefore adds nothing to the log, which stays at two entries.
    tLevel1 copy(*obj);
    EXPECT_EQ(copy.getUniqueId(), obj->getUniqueId());
    EXPECT_EQ(copy.get_name(), "muro");
    EXPECT_EQ(copy.sigNameChanged.connection_count(), 0u);
    copy.set_name("copia");
    EXPECT_EQ(listener.log.size(), 2u);

    listener.log.clear();
    const std::int32_t id = obj->getUniqueId();
    // Sending the signal by hand does not silence the destructor, so the listener hears the same
    // id twice. It must be able to take the second call.
    obj->sigDestroyed.emit(obj.get()); // a removal announced by hand
    obj.reset();
    EXPECT_EQ(listener.log, (std::vector<std::string>{"destroyed:" + std::to_string(id),
                                                      "destroyed:" + std::to_string(id)}));
    // The destroyed signals have also removed themselves from the listener's side; otherwise it
    // would keep pointers to signals that no longer exist.
    EXPECT_EQ(listener.connected_signals(), 0u);
}

TEST(KestrumIds, GeneratedIdsAreDistinctAndNeverRepeatSetOrReadIds) {
    tLevel1 setAhead;
    // With G as the id generated here, the set id is G + 5000 and the id read below is G + 8000.
    // Both lie ahead of the generator, so one that merely counted on from G would meet them within
    // the 100000 ids drawn later.
    const std::int32_t setId = Kestrum::generateUniqueId() + 5000;
    setAhead.setUniqueId(setId);

    Bytes record;
    const std::int32_t readId = setId + 3000;
    // A header with no parts is a complete record, enough to give the object its id and name.
    record.header("tLevel1", readId, "", 0);
    std::stringbuf buf(record.s);
    iInStream in(&buf);
    tLevel1 readBack;
    Kestrum::readObject(&readBack, in);
    EXPECT_EQ(readBack.getUniqueId(), readId);

    std::set<std::int32_t> ids;
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t id = Kestrum::generateUniqueId();
        ASSERT_GT(id, readId);
        ASSERT_TRUE(ids.insert(id).second) << "repeated id " << id;
    }
    tLevel1 fresh;
    // The set is sorted, so rbegin is the largest id drawn. A new object takes its id from the
    // same sequence and has to lie above it.
    EXPECT_GT(fresh.getUniqueId(), *ids.rbegin());
}

// Leaves the generator at the top of the range, so it runs in a child process.
[[noreturn]] void generateAtTheTopOfTheRange() {
    // The three objects must stay alive during the loop, because their ids 1, 2 and the largest
    // int32 count as in use just as long as they exist.
    tLevel1 one, two, top;
    one.setUniqueId(1);
    two.setUniqueId(2);
    top.setUniqueId(std::numeric_limits<std::int32_t>::max());
    std::set<std::int32_t> got;
    bool ok = true;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t id = Kestrum::generateUniqueId();
        // Past the maximum the generator has to start again from low numbers. There it must step
        // over 1 and 2, avoid the maximum and repeat none of its own ids. ok stays false after the
        // first failure.
        ok = ok && id > 2 && id != top.getUniqueId() && got.insert(id).second;
    }
    // The exit code is how the child process reports to the parent test, which expects 0.
    std::exit(ok ? 0 : 1);
}

TEST(KestrumIds, AtTheTopOfTheRangeTheGeneratorSkipsIdsInUse) {
    EXPECT_EXIT(generateAtTheTopOfTheRange(), ::testing::ExitedWithCode(0), "");
}

// --- Object records ------------------------------------------------------------------------------

class ObjectRecord : public ::testing::Test {
protected:
    // Each level gets a value different from its default, so a part that was not written or not
    // read shows in the comparison.
    void SetUp() override {
        object.a = 7;
        object.b = 1.5;
        object.c = "xy";
        object.set_name("w");
        object.setUniqueId(4242);
    }
    tLevel3 object;
};

TEST_F(ObjectRecord, BytesFollowTheDocumentedLayout) {
    std::stringbuf buf;
    iOutStream out(&buf);
    ASSERT_TRUE(Kestrum::writeObject(&object, out));
    // There is one part per class, from the root down to the object's own class. The root's part
    // is present although its payload is empty, which makes four parts for a three-level chain.
    const std::string expected = Bytes()
                                     .header("tLevel3", 4242, "w", 4)
                                     .part("Kestrum", 1, "")
                                     .part("tLevel1", 3, payloadInt(7))
                                     .part("tLevel2", 5, payloadDouble(1.5))
                                     .part("tLevel3", 7, payloadString("xy"))
                                     .s;
    EXPECT_EQ(buf.str(), expected);

    // A stringbuf has separate read and write positions, so this stream starts at byte 0 of what
    // was just written.
    iInStream in(&buf);
    EXPECT_EQ(Kestrum::readObjectHeader(in), "tLevel3");
}

TEST_F(ObjectRecord, EachReaderGetsTheVersionStoredForItsClass) {
    // Versions older than the current ones (3, 5, 7), as an old file would hold them.
    const std::string stored = Bytes()
                                   .header("tLevel3", 777, "vecchio", 4)
                                   .part("Kestrum", 1, "")
                                   .part("tLevel1", 1, payloadInt(-3))
                                   .part("tLevel2", 2, payloadDouble(-0.25))
                                   .part("tLevel3", 4, payloadString("ok"))
                                   .s;
    std::stringbuf buf(stored);
    iInStream in(&buf);
    auto read = create<tLevel3>("tLevel3");
    Kestrum::readObject(read.get(), in);
    // The versions are those in the record, 1, 2 and 4, and not the current 3, 5 and 7; a reader
    // depends on this to tell an old layout from the current one.
    EXPECT_EQ(read->version1, 1);
    EXPECT_EQ(read->version2, 2);
    EXPECT_EQ(read->version3, 4);
    EXPECT_EQ(read->a, -3);
    EXPECT_EQ(read->b, -0.25);
    EXPECT_EQ(read->c, "ok");
    EXPECT_EQ(read->getUniqueId(), 777);
    EXPECT_EQ(read->get_name(), "vecchio");

    // And a round trip through writeObject gives each reader the current version.
    std::stringbuf again;
    iOutStream out(&again);
    ASSERT_TRUE(Kestrum::writeObject(&object, out));
    iInStream in2(&again);
    tLevel3 copy;
    Kestrum::readObject(&copy, in2);
    EXPECT_EQ(copy.version1, 3);
    EXPECT_EQ(copy.version2, 5);
    EXPECT_EQ(copy.version3, 7);
    EXPECT_EQ(copy.c, "xy");
}

TEST_F(ObjectRecord, PartsOfUnknownClassesAndUnreadTailsAreSkipped) {
    const std::string stored = Bytes()
                                   .header("tLevel3", 12, "", 5)
                                   .part("Kestrum", 1, "")
                                   .part("tLevel1", 3, payloadInt(11))
                                   .part("tFromANewerRelease", 1, "\x01\x02\x03\x04\x05\x06")
                                   .part("tLevel2", 5, payloadDouble(2.0))
                                   .part("tLevel3", 9, payloadString("z") + "tail") // a newer version's extra
                                   .i32(-99)                                        // what follows the record
                                   .s;
    std::stringbuf buf(stored);
    iInStream in(&buf);
    tLevel3 read;
    // The stored length of a part decides where the next one starts. The tLevel3 payload has 9
    // bytes, of which its reader takes 5 (count and "z"), and the 4 bytes of "tail" are passed
    // over. The part of the unknown class is skipped whole.
    Kestrum::readObject(&read, in);
    EXPECT_EQ(read.a, 11);
    EXPECT_EQ(read.b, 2.0);
    EXPECT_EQ(read.c, "z");
    // Getting -99 shows that the stream stands exactly behind the record; one byte more or less
    // would give another number.
    EXPECT_EQ(in.readInt(), -99);
}

TEST_F(ObjectRecord, DamagedRecordsFailTheReadWithoutCrashing) {
    std::stringbuf buf;
    iOutStream out(&buf);
    ASSERT_TRUE(Kestrum::writeObject(&object, out));
    // The complete record has 118 bytes: a header of 24 and parts of 19, 23, 27 and 25. The loop
    // cuts it at each length from 0 to 117, so the cut falls inside every field at least once.
    const std::string good = buf.str();

    // Every truncation of a good record.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::stringbuf cut(good.substr(0, n));
        iInStream in(&cut);
        tLevel3 target;
        EXPECT_THROW(Kestrum::readObject(&target, in), KestrumReadError) << "first " << n << " bytes";
    }

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Counts and lengths are wrong in both directions. In "reader runs past its part" the part
    // claims 2 bytes, but the string reader wants 4 for its count, and the stream does hold them.
    // The end of the stream cannot reveal this; the end of the part has to be checked. The counts
    // 1000000000 and 1 << 30 have to be refused before memory is reserved for them.
    const std::vector<Case> cases = {
        {"part count beyond the stream", Bytes().header("tLevel3", 1, "", 1000000000).s},
        {"negative part count", Bytes().header("tLevel3", 1, "", -1).s},
        {"negative part length", Bytes().header("tLevel3", 1, "", 1).str("tLevel1").i32(3).i32(-4).i32(0).s},
        {"part length beyond the stream",
         Bytes().header("tLevel3", 1, "", 1).str("tLevel1").i32(3).i32(4000).s},
        {"reader runs past its part",
         Bytes().header("tLevel3", 1, "", 1).str("tLevel3").i32(7).i32(2).str("abc").s},
        {"reader runs out of bytes", Bytes().header("tLevel3", 1, "", 1).part("tLevel2", 5, "\x01\x02").s},
        {"class name length beyond the stream", Bytes().i32(1 << 30).raw("tLevel3").s},
        {"empty class name", Bytes().header("", 1, "", 0).s},
    };
    for (const Case& c : cases) {
        std::stringbuf damaged(c.bytes);
        iInStream in(&damaged);
        tLevel3 target;
        try {
            Kestrum::readObject(&target, in);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(dynamic_cast<const KestrumReadError*>(&e), nullptr) << c.what << ": " << e.what();
        }
    }
    std::stringbuf empty;
    iInStream in(&empty);
    // Neither a null target nor an empty stream may lead to a crash; the two together still give
    // the ordinary read error.
    EXPECT_THROW(Kestrum::readObject(nullptr, in), KestrumReadError);
}

// Names from damaged bytes appear in error texts in printable form.
TEST(KestrumNames, NamesFromAFileArePrintable) {
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {
        {"", "(no name)"},
        {"tLevel3", "tLevel3"},
        {"A\x01", "A\\x01"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x1f", "\\x7f\\x1f"},
        {"Citt\xc3\xa0 \xce\xa9", "Citt\xc3\xa0 \xce\xa9"},    // UTF-8 as it is
        {"\xe0x", "\\xe0x"},                                   // a lead byte alone
        {"\xc2\x85", "\\xc2\\x85"},                            // U+0085, a control character
        {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"}, // overlong, surrogate
    };
    // Escaping works byte by byte where the bytes are not valid UTF-8: a lead byte without its
    // continuation is escaped and the "x" after it kept. Control characters are escaped too, even
    // when correctly encoded.
    for (const auto& c : cases)
        EXPECT_EQ(kestrum::printableName(c.name), c.shown) << c.shown;
    EXPECT_EQ(kestrum::quotedName("A\x01"), "\"A\\x01\"");
    // A missing name gets no quotation marks, so it cannot be mistaken for a class that is really
    // called "(no name)".
    EXPECT_EQ(kestrum::quotedName(""), "(no name)");
}

TEST_F(ObjectRecord, RefusalsShowDamagedNamesInPrintableForm) {
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {Bytes().header("tLevel3", 1, "", 1).str("").i32(3).i32(-4).s,
         "bad length of class part (no name) in tLevel3"},
        {Bytes().header("tLevel3", 1, "", 1).str("tLev\x01").i32(3).i32(4000).s,
         "bad length of class part tLev\\x01 in tLevel3"},
        {Bytes().header("t\x02", 1, "", -1).s, "bad class part count in t\\x02"},
    };
    for (const auto& c : cases) {
        std::stringbuf damaged(c.bytes);
        iInStream in(&damaged);
        tLevel3 target;
        try {
            Kestrum::readObject(&target, in);
            ADD_FAILURE() << c.text << ": no error";
        } catch (const KestrumReadError& e) {
            // The whole text is compared, so it also fixes what is named: the damaged part first,
            // then the object's class, both in printable form. For a bad part count there is no
            // part yet, and the object's class stands alone.
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

// A class whose part holds further objects, each with its own record (as layers hold theirs).
class tContainer : public Kestrum {
    KESTRUM_DECLARE(tContainer, Kestrum, 1)
public:
    std::vector<std::unique_ptr<Kestrum>> children;
    void write(iOutStream& out) {
        // The count comes first, then for each child its class name and its record. The name is
        // also in the record's header, but read needs it earlier, to create the object that
        // readObject then fills.
        out.writeInt(static_cast<std::int32_t>(children.size()));
        for (auto& child : children) {
            out.writeString(child->getClassName());
            Kestrum::writeObject(child.get(), out);
        }
    }
    void read(iInStream& in, int) {
        const std::int32_t n = in.readInt();
        // The check of the stream ends the loop when the count is larger than what can be read;
        // without it a damaged count could keep the loop running on a failed stream.
        for (std::int32_t i = 0; i < n && in.good(); ++i) {
            std::unique_ptr<Kestrum> child(Kestrum::newClass(in.readString()));
            // Without the class there is no object to read into, so the remaining children are
            // given up. What is left of this part is passed over by its stored length, and the
            // outer record stays readable.
            if (!child)
                return;
            Kestrum::readObject(child.get(), in);
            children.push_back(std::move(child));
        }
    }
};
KESTRUM_REGISTER(tContainer)

TEST_F(ObjectRecord, NestedRecordsReadBack) {
    tContainer container;
    // Copies the fixture's object together with its id, which is why 4242 is expected again after
    // reading.
    container.children.push_back(std::make_unique<tLevel3>(object));
    auto second = std::make_unique<tLevel1>();
    second->a = 5;
    container.children.push_back(std::move(second));

    std::stringbuf buf;
    iOutStream out(&buf);
    // Lengths and positions inside a record must not assume that it starts the stream. The numbers
    // 123 and 321 on either side show that reading begins and ends at the right byte.
    out.writeInt(123); // the record need not start at position 0
    ASSERT_TRUE(Kestrum::writeObject(&container, out));
    out.writeInt(321);

    iInStream in(&buf);
    EXPECT_EQ(in.readInt(), 123);
    tContainer read;
    Kestrum::readObject(&read, in);
    ASSERT_EQ(read.children.size(), 2u);
    auto* first = dynamic_cast<tLevel3*>(read.children[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->c, "xy");
    EXPECT_EQ(first->getUniqueId(), 4242);
    EXPECT_EQ(dynamic_cast<tLevel1*>(read.children[1].get())->a, 5);
    EXPECT_EQ(in.readInt(), 321);
}

// --- Properties ----------------------------------------------------------------------------------

TEST(KestrumProperty, TypedAccessThrowsTypeMismatchError) {
    // The properties belong to tProps; using the subclass makes each access go through the lookup
    // in the parents.
    tSubProps obj;
    obj.setPropertyValue<double>("depth", 2.5);
    EXPECT_EQ(obj.get_depth(), 2.5);
    EXPECT_EQ(obj.getPropertyValue<double>("depth"), 2.5);
    obj.setPropertyValue<std::int32_t>("count", 4);
    EXPECT_EQ(obj.getPropertyValue<std::int32_t>("count"), 4);

    // Runs one access and compares the exception text: the property's name for a wrong type or an
    // unknown property, "object" when the object does not fit the descriptor.
    auto expectMismatch = [](auto&& access, const char* what) {
        try {
            access();
            ADD_FAILURE() << "no TypeMismatchError, expected " << what;
        } catch (const TypeMismatchError& e) {
            EXPECT_STREQ(e.what(), what);
        }
    };
    // Types have to match exactly. float is not converted to double, and an int32 is not accepted
    // for a double property, although C++ itself would convert both.
    expectMismatch([&] { obj.getPropertyValue<float>("depth"); }, "depth");
    expectMismatch([&] { obj.setPropertyValue<std::int32_t>("depth", 1); }, "depth");
    expectMismatch([&] { obj.getPropertyValue<double>("count"); }, "count");
    expectMismatch([&] { obj.getPropertyValue<double>("nope"); }, "nope");

    // A descriptor used on an object of an unrelated class.
    iProperty* depth = tProps::staticClass()->getProperty("depth");
    ASSERT_NE(depth, nullptr);
    tLevel1 unrelated;
    // The descriptor checks the object before it touches the member. An object of another class
    // and a null pointer are both refused in the same way.
    expectMismatch([&] { depth->getValue<double>(&unrelated); }, "object");
    expectMismatch([&] { depth->setValue<double>(nullptr, 1.0); }, "object");
    EXPECT_THROW(depth->getValue<double>(&unrelated), std::runtime_error);
}

TEST(KestrumProperty, RegisteredOnceAtFirstConstructionAndFoundThroughParents) {
    tProps first, second;
    const std::vector<iProperty*> own = tProps::staticClass()->getProperties();
    // Two objects were constructed and there are still two descriptors, not four. They stand in
    // the order of registration, which the indices below rely on.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->getName(), "depth");
    EXPECT_EQ(own[0]->getType(), "double");
    EXPECT_EQ(own[0]->getCategory(), "Geometry");
    EXPECT_EQ(own[0]->getClass(), tProps::staticClass());
    EXPECT_EQ(own[1]->getName(), "count");
    EXPECT_EQ(own[1]->getMember()->getType(), "int");
    EXPECT_TRUE(iIsProperty(own[1], "count"));
    EXPECT_FALSE(iIsProperty(own[1], "depth"));
    EXPECT_FALSE(iIsProperty(nullptr, "depth"));

    const iClass* sub = tSubProps::staticClass();
    EXPECT_TRUE(sub->getProperties().empty());
    EXPECT_EQ(sub->getProperty("depth", false), nullptr);
    // The subclass gets the parent's own descriptor, not a copy. A change made through this
    // pointer therefore applies to tProps and to all classes below it.
    EXPECT_EQ(sub->getProperty("depth", true), own[0]);
    EXPECT_NE(sub->getProperty("name", true), nullptr); // the root's
    EXPECT_EQ(sub->getProperty("nope", true), nullptr);
}

TEST(KestrumProperty, SetterAndTypedWriteSendTheirNotificationsInOrder) {
    tProps obj;
    Listener l;
    iProperty* depth = obj.getClass()->getProperty("depth");
    // Signals of two kinds are connected: those of this one object, and those of the descriptor,
    // which is shared by all objects of the class.
    obj.depthChanging.connect(&l, &Listener::onDepthChanging);
    obj.depthChanged.connect(&l, &Listener::onDepthChanged);
    obj.sigPropertyChanged.connect(&l, &Listener::onProperty);
    depth->sigValueChanged.connect(&l, &Listener::onValueChanged);
    depth->sigObjectChanged.connect(&l, &Listener::onObjectChanged);
    depth->sigChanged.connect(&l, &Listener::onChanged);

    // A setter call sends the object's changing and changed signals, then the general property
    // signal, and after those the descriptor's two. sigChanged of the descriptor stays silent on
    // this path.
    obj.set_depth(2.0);
    EXPECT_EQ(l.log, (std::vector<std::string>{"changing:2.0", "changed:2.0", "property:depth", "value:depth",
                                               "object"}));

    l.log.clear();
    obj.set_depth(&obj, 2.0); // unchanged
    EXPECT_TRUE(l.log.empty());
    // With the flag set, an equal value goes through the full sequence of five notifications. The
    // flag sits on the shared descriptor, so it has to be switched off again or it would affect
    // other tests.
    depth->setForceSet(true);
    obj.set_depth(2.0);
    depth->setForceSet(false);
    EXPECT_EQ(l.log.size(), 5u);

    l.log.clear();
    {
        // The guard mutes this one signal until the block ends. The value is still stored and the
        // other four notifications still go out.
        sigslot::block_guard quiet(obj.depthChanged);
        obj.set_depth(3.0);
    }
    EXPECT_EQ(obj.get_depth(), 3.0);
    EXPECT_EQ(l.log, (std::vector<std::string>{"changing:3.0", "property:depth", "value:depth", "object"}));

    l.log.clear();
    obj.setPropertyValue<double>("depth", 4.0);
    // The typed write calls the setter, with its five notifications, and then sends the
    // descriptor's value and object signals again, followed by sigChanged. That makes eight
    // entries, so a listener on the descriptor hears one write twice.
    EXPECT_EQ(l.log, (std::vector<std::string>{"changing:4.0", "changed:4.0", "property:depth", "value:depth",
                                               "object", "value:depth", "object", "()"}));
}

TEST(KestrumProperty, InfoAndVisibilityGivenBeforeRegistrationReadBack) {
    // Nothing has constructed a tInfoProps yet: its properties are not registered.
    ASSERT_TRUE(tInfoProps::staticClass()->getProperties().empty());
    // Texts and visibility are kept by class and property name until the descriptor exists; the
    // first construction below then has to pick them up.
    EXPECT_TRUE(Kestrum::setPropertyInfo("tInfoProps", "rotation", "Rotazione", "Trasformazione",
                                         "Rotazione dell'oggetto", "in gradi", "iUCVec3fRadToGrad"));
    iHideShowProperty("tInfoProps", "femtarget", false);
    iHideShowProperty("tSubProps", "depth", false); // a subclass only: the declaring class keeps it

    tInfoProps obj;
    const iProperty* rotation = obj.getClass()->getProperty("rotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->getAlias(), "Rotazione");
    // The category given at registration keeps its value; the text set from outside goes to the
    // category alias.
    EXPECT_EQ(rotation->getCategory(), "Transform");
    EXPECT_EQ(rotation->getCategoryAlias(), "Trasformazione");
    EXPECT_EQ(rotation->getShortDescription(), "Rotazione dell'oggetto");
    EXPECT_EQ(rotation->getFurtherDescription(), "in gradi");
    EXPECT_EQ(rotation->getConverterClass(), "iUCVec3fRadToGrad");
    EXPECT_TRUE(rotation->isVisible());

    const iProperty* femtarget = obj.getClass()->getProperty("femtarget");
    ASSERT_NE(femtarget, nullptr);
    EXPECT_FALSE(femtarget->isVisible());
    EXPECT_FALSE(iIsPropertyVisible("tInfoProps", "femtarget"));
    EXPECT_EQ(femtarget->getAlias(), "femtarget"); // no texts given: its own name
    EXPECT_EQ(femtarget->getCategoryAlias(), "Target");
    EXPECT_EQ(femtarget->getConverterClass(), "");

    // Visibility is held per class name. Hiding "depth" for the subclass must not write to the
    // descriptor it shares with tProps, or the property would vanish there as well.
    EXPECT_FALSE(iIsPropertyVisible("tSubProps", "depth"));
    EXPECT_TRUE(iIsPropertyVisible("tProps", "depth"));
    tProps p;
    EXPECT_TRUE(p.getClass()->getProperty("depth")->isVisible());

    // The texts read back by class and property name, also for a property that never registers.
    std::string texts[5];
    EXPECT_TRUE(
        Kestrum::getPropertyInfo("tInfoProps", "rotation", texts[0], texts[1], texts[2], texts[3], texts[4]));
    EXPECT_EQ(texts[0], "Rotazione");
    EXPECT_EQ(texts[1], "Trasformazione");
    EXPECT_EQ(texts[2], "Rotazione dell'oggetto");
    EXPECT_EQ(texts[3], "in gradi");
    EXPECT_EQ(texts[4], "iUCVec3fRadToGrad");
    EXPECT_TRUE(Kestrum::setPropertyInfo("tNotYetLoaded", "width", "Larghezza", "Dimensioni", "", "", ""));
    EXPECT_TRUE(
        Kestrum::getPropertyInfo("tNotYetLoaded", "width", texts[0], texts[1], texts[2], texts[3], texts[4]));
    EXPECT_EQ(texts[0], "Larghezza");
    EXPECT_EQ(texts[4], "");
    EXPECT_FALSE(
        Kestrum::getPropertyInfo("tInfoProps", "nothing", texts[0], texts[1], texts[2], texts[3], texts[4]));
    // A failed lookup does not touch the output strings, so the value from the previous successful
    // call is still there.
    EXPECT_EQ(texts[0], "Larghezza"); // left alone

    // Texts given after registration reach the descriptor at once.
    Kestrum::setPropertyInfo("tInfoProps", "femtarget", "Bersaglio", "Carico", "", "", "");
    iHideShowProperty("tInfoProps", "femtarget", true);
    // femtarget was fetched before the change, so the existing descriptor is updated in place and
    // pointers held by callers see the new texts.
    EXPECT_EQ(femtarget->getAlias(), "Bersaglio");
    EXPECT_TRUE(femtarget->isVisible());
}

TEST(KestrumStreamHandler, BuiltInHandlersAndRegistration) {
    std::stringbuf buf;
    iOutStream out(&buf);
    const double d = -1.25;
    const std::int32_t i = 77;
    const bool b = true;
    const std::string s = "strato";
    for (const char* type : {"double", "int", "bool", "std::string"})
        ASSERT_NE(iStreamHandler::getWriteHandler(type), nullptr) << type;
    // The handlers take an untyped pointer, so each variable must have exactly the type behind the
    // name: "int" needs a std::int32_t.
    iStreamHandler::getWriteHandler("double")(out, &d);
    iStreamHandler::getWriteHandler("int")(out, &i);
    iStreamHandler::getWriteHandler("bool")(out, &b);
    iStreamHandler::getWriteHandler("std::string")(out, &s);
    // The bytes follow each other without type marks or padding: 8 + 4 + 1 + 10 = 23. The reads
    // below must therefore come in the same order as the writes.
    EXPECT_EQ(buf.str(), Bytes().f64(-1.25).i32(77).raw("\x01").str("strato").s);

    iInStream in(&buf);
    double d2 = 0;
    std::int32_t i2 = 0;
    bool b2 = false;
    std::string s2;
    iStreamHandler::getReadHandler("double")(in, &d2);
    iStreamHandler::getReadHandler("int")(in, &i2);
    iStreamHandler::getReadHandler("bool")(in, &b2);
    iStreamHandler::getReadHandler("std::string")(in, &s2);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(b2, b);
    EXPECT_EQ(s2, s);

    EXPECT_EQ(iStreamHandler::getReadHandler("iColor4"), nullptr);
    // Without captures the lambdas convert to the plain function pointers the table holds. The
    // stored form is free as long as both sides agree; here a float travels as an 8-byte double.
    auto read = [](iInStream& in, void* v) { *static_cast<float*>(v) = static_cast<float>(in.readDouble()); };
    auto write = [](iOutStream& out, const void* v) { out.writeDouble(*static_cast<const float*>(v)); };
    EXPECT_TRUE(iStreamHandler::registerNewIOHandlers("tFloat", read, write));
    EXPECT_FALSE(iStreamHandler::registerNewIOHandlers("tFloat", read, write));
    EXPECT_FALSE(iStreamHandler::registerNewIOHandlers("tNull", nullptr, write));
    EXPECT_NE(iStreamHandler::getWriteHandler("tFloat"), nullptr);
    // The table is shared by the whole process, so the entry is taken out again; a repeated run
    // would otherwise fail at the first registration.
    EXPECT_TRUE(iStreamHandler::unregisterIOHandlers("tFloat"));
    EXPECT_EQ(iStreamHandler::getWriteHandler("tFloat"), nullptr);
}

} // namespace

TEST(KestrumProperty, SecondThreadCreatingTheFirstObjectSeesEveryProperty) {
    std::size_t seenBySecond = 0;
    std::thread first([] { tSlowProps object; });
    std::thread second([&] {
        // Waits until the first thread is between the two registrations. The second construction
        // then begins at a moment when the descriptor holds one property of two.
        while (!g_slowHalfway)
            std::this_thread::yield();
        g_slowSecondStarted = true;
        tSlowProps object;
        // Counted right after the constructor returns: the constructor has to wait for the other
        // thread's registrar, and the count would be 1 if it did not.
        seenBySecond = tSlowProps::staticClass()->getProperties().size();
    });
    // seenBySecond is an ordinary variable, so it may be read here just because the second thread
    // has been joined.
    first.join();
    second.join();
    EXPECT_EQ(seenBySecond, 2u);
    EXPECT_EQ(tSlowProps::staticClass()->getProperties().size(), 2u);
}

TEST(KestrumRegistry, TypedCreateGivesAHeldObjectOrNull) {
    osg::ref_ptr<tCounted> counted = Kestrum::create<tCounted>("tCounted");
    ASSERT_TRUE(counted.valid());
    // The returned ref_ptr is the single holder, so the object goes away with it and no separate
    // release is needed.
    EXPECT_EQ(counted->referenceCount(), 1);
    EXPECT_STREQ(counted->getClassName(), "tCounted");
    // The class exists but gives an object of another type, and the result is empty, just as for
    // an unknown name.
    EXPECT_FALSE(Kestrum::create<tCounted>("tLevel1").valid()); // not a tCounted
    EXPECT_FALSE(Kestrum::create<tCounted>("noSuchClass").valid());
    EXPECT_FALSE(Kestrum::create<tCounted>("").valid());
}

// ---- Class names expected by tables ------------------------------------------------------------

namespace {
// The entries of the expected-class list that name `part`.
std::vector<std::string> expectedNaming(const std::string& part) {
    std::vector<std::string> out;
    // The list covers the whole process and may hold names from other tests or libraries, so the
    // entries are filtered by a text each test chooses for itself.
    for (const std::string& entry : kestrum::unresolvedExpectedClasses())
        if (entry.find(part) != std::string::npos)
            out.push_back(entry);
    return out;
}
} // namespace

TEST(KestrumExpectedClasses, ANameNoClassAnswersIsListedOncePerTableUntilTheClassComes) {
    EXPECT_TRUE(kestrum::expectClass("Kestrum", "table A"));
    EXPECT_FALSE(kestrum::expectClass("tMisspeltPanel", "table A"));
    // The same name from the same table is kept once, while another table gets its own entry, so
    // the list shows each place that needs correcting.
    EXPECT_FALSE(kestrum::expectClass("tMisspeltPanel", "table A"));
    EXPECT_FALSE(kestrum::expectClass("tMisspeltPanel", "table B"));
    EXPECT_EQ(expectedNaming("tMisspeltPanel"),
              (std::vector<std::string>{"table A: tMisspeltPanel", "table B: tMisspeltPanel"}));
    EXPECT_TRUE(expectedNaming(": Kestrum").empty());
    {
        // A class that comes later answers the name, and goes with its library.
        KestrumMapItem late("tMisspeltPanel", "Kestrum", 1, nullptr, nullptr, nullptr);
        EXPECT_TRUE(expectedNaming("tMisspeltPanel").empty());
    }
    // The record of the late class has ended, and both entries are back without a new expectClass
    // call. The list is worked out from the names kept and the classes present at the time of
    // asking.
    EXPECT_EQ(expectedNaming("tMisspeltPanel").size(), 2u);
}

TEST(KestrumExpectedClasses, ARefusedRowStaysListedUntilTheSameTableTakesTheName) {
    // The third argument marks a row that the table turned down because the class was absent. Such
    // an entry is not cleared by the class arriving, since the table still lacks the row.
    EXPECT_FALSE(kestrum::expectClass("tRefusedRenderer", "renderer table", true));
    KestrumMapItem late("tRefusedRenderer", "Kestrum", 1, nullptr, nullptr, nullptr);
    // The class is there now, but the row was refused when it was registered.
    EXPECT_EQ(expectedNaming("tRefusedRenderer"),
              (std::vector<std::string>{"renderer table: tRefusedRenderer (refused: not registered yet)"}));
    // The same table asks again with the class present, and the call returns true. This, and not
    // the registration, removes the entry.
    EXPECT_TRUE(kestrum::expectClass("tRefusedRenderer", "renderer table", true));
    EXPECT_TRUE(expectedNaming("tRefusedRenderer").empty());
}
