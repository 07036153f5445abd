/*
 * Checks the flag functions, stream record, copying and class registration of scene-graph document
 * nodes. A SignalSpy watches a node and collects its signals as text in `events`, so a test can
 * compare the order and arguments of the signals as well as the final state. The flag rules run
 * from one table: a fresh node is prepared, the spy is attached after that, then the row's action
 * runs and the results are compared. The other tests build small nodes by hand and check a walk
 * over children, a write and read through a string buffer, and the independence of a copy from its
 * source.
 */
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iObjectData.h"

#include "SignalSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// Looks at the user data directly, because a flag read would itself attach the data being asked
// about. A node without user data gives false, since dynamic_cast of a null pointer is null.
bool hasData(osg::Node* n) {
    return dynamic_cast<iObjectData*>(n->getUserData()) != nullptr;
}

constexpr std::uint32_t All = 0xFFFFFFFFu;
// The bit must be below 32, as a wider shift of a 32-bit value is undefined. without(5) is
// 0xffffffdf and without(1) is 0xfffffffd, the forms seen in the expected signal texts.
constexpr std::uint32_t without(unsigned int bit) {
    return All & ~(1u << bit);
}

// A class declared the way every document class is.
class iTestDocumentObject : public iNodeGroup {
    // The 3 is the class version that getClassVersion returns in the first test.
    KORRIN_CLASS(iTestDocumentObject, iNodeGroup, 3)
public:
    iTestDocumentObject() = default;
    iTestDocumentObject(const iTestDocumentObject& s, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(s, op) {}

protected:
    // Protected because the scene graph counts references: an instance lives on the heap and goes
    // when its last ref_ptr lets go, so a local variable of this type does not compile.
    ~iTestDocumentObject() override = default;
};

} // namespace

KORRIN_REGISTER(iTestDocumentObject)

TEST(NodeGroup, DocumentClassHasOneNameForRegistryAndSceneGraph) {
    osg::ref_ptr<iTestDocumentObject> o = new iTestDocumentObject;
    EXPECT_STREQ(o->className(), "iTestDocumentObject");
    EXPECT_STREQ(o->getClassName(), "iTestDocumentObject");
    EXPECT_STREQ(o->libraryName(), "Korrin");
    EXPECT_STREQ(o->getParentClassName(), "iNodeGroup");
    EXPECT_EQ(o->getClassVersion(), 3);
    EXPECT_TRUE(Kestrum::isClassOf(o->className(), "iNodeGroup"));

    Kestrum* created = Kestrum::newClass("iTestDocumentObject");
    // The registry returns a Kestrum pointer, and the cast crosses to the osg::Node side of the
    // same object, which the ref_ptr then owns. A failed creation gives null here and stops the
    // test at the assertion.
    osg::ref_ptr<osg::Node> node = dynamic_cast<osg::Node*>(created);
    ASSERT_TRUE(node.valid());
    EXPECT_STREQ(node->className(), "iTestDocumentObject");

    osg::ref_ptr<osg::Object> copy = o->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_STREQ(copy->className(), "iTestDocumentObject");
    EXPECT_TRUE(o->isSameKindAs(copy.get()));
    osg::ref_ptr<iNodeGroup> base = new iNodeGroup;
    // The kind test works one way: the argument may be of a derived class, but not of a base
    // class. Swapping object and argument therefore changes the answer.
    EXPECT_FALSE(o->isSameKindAs(base.get()));
    EXPECT_TRUE(base->isSameKindAs(o.get()));
}

// The node-flag rules, one row per case. Each row starts from a fresh node (a document object
// or a plain group), optionally with given flags and node mask, runs its action and checks the
// flags, the node mask and the object's signals.
TEST(NodeGroup, NodeFlags) {
    struct Case {
        const char* name;
        bool documentObject;
        // When empty, setNodeFlags is not called, so the action meets a node without data.
        std::optional<std::uint32_t> initialFlags;
        osg::Node::NodeMask initialMask;
        std::function<void(osg::Node*)> action;
        // When false, expectFlags is not compared at all.
        bool expectData;
        std::uint32_t expectFlags;
        osg::Node::NodeMask expectMask;
        // The exact sequence of signals; an empty list means that the action may send none.
        std::vector<std::string> expectEvents;
    };
    // clang-format off
    const Case cases[] = {
        {"a data-less node reads all flags set and gets data", true, std::nullopt, All,
         [](osg::Node* n) { EXPECT_TRUE(iNodeGroup::isNodeFlagSet(n, 7)); }, true, All, All, {}},
        {"reading the layer id attaches nothing", true, std::nullopt, All,
         [](osg::Node* n) { EXPECT_EQ(iNodeGroup::getNodeLayerId(n), ""); }, false, All, All, {}},
        {"flag 5 clear blocks other flags, silently", true, without(5), All,
         [](osg::Node* n) { iNodeGroup::setNodeFlag(n, 1, false); }, true, without(5), All, {}},
        {"flag 5 itself changes, then flag 1 does", true, without(5), All,
         [](osg::Node* n) {
             // The order matters: with flag 5 still clear, the change of flag 1 would be dropped.
             // The set goes from ffffffdf to ffffffff and then to fffffffd.
             iNodeGroup::setNodeFlag(n, 5, true);
             iNodeGroup::setNodeFlag(n, 1, false);
         },
         true, without(1), All,
         {"sigFlagChanged(o,5,1)", "sigFlagsChanged(o,ffffffdf,ffffffff)", "sigFlagChanged(o,1,0)",
          "sigFlagsChanged(o,ffffffff,fffffffd)"}},
        {"hiding stores the node mask and sets 0", true, std::nullopt, All,
         [](osg::Node* n) { iNodeGroup::setNodeFlag(n, 0, false); }, true, without(0), 0,
         {"sigFlagChanged(o,0,0)", "sigFlagsChanged(o,ffffffff,fffffffe)"}},
        {"showing again restores the stored mask", true, std::nullopt, All,
         [](osg::Node* n) {
             // Hiding stores the mask, so the second call has a value to bring back. Without this
             // first call the second one would give mask 1, as the next row shows.
             iNodeGroup::setNodeFlag(n, 0, false);
             iNodeGroup::setNodeFlag(n, 0, true);
         },
         true, All, All,
         {"sigFlagChanged(o,0,0)", "sigFlagsChanged(o,ffffffff,fffffffe)", "sigFlagChanged(o,0,1)",
          "sigFlagsChanged(o,fffffffe,ffffffff)"}},
        {"showing a never-hidden node sets mask 1 and still signals", true, std::nullopt, All,
         [](osg::Node* n) { iNodeGroup::setNodeFlag(n, 0, true); }, true, All, 1,
         {"sigFlagChanged(o,0,1)", "sigFlagsChanged(o,ffffffff,ffffffff)"}},
        {"setNodeFlags leaves the node mask and signals only the set", true, std::nullopt, All,
         [](osg::Node* n) { iNodeGroup::setNodeFlags(n, std::bitset<32>(without(0))); }, true, without(0), All,
         {"sigFlagsChanged(o,ffffffff,fffffffe)"}},
        {"a plain group gets flags and no signal", false, std::nullopt, All,
         [](osg::Node* n) { iNodeGroup::setNodeFlag(n, 1, false); }, true, without(1), All, {}},
        {"a flag number of 32 or more is out of range", true, std::nullopt, All,
         [](osg::Node* n) {
             // Both calls throw, and still the row expects the node to have data afterwards, with
             // all flags set.
             EXPECT_THROW(iNodeGroup::setNodeFlag(n, 32, true), std::out_of_range);
             EXPECT_THROW(iNodeGroup::isNodeFlagSet(n, 40), std::out_of_range);
         },
         true, All, All, {}},
        {"the flag-5 lock returns before the range test", true, without(5), All,
         [](osg::Node* n) { EXPECT_NO_THROW(iNodeGroup::setNodeFlag(n, 32, true)); }, true, without(5), All, {}},
    };
    // clang-format on

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<osg::Group> node = c.documentObject ? new iNodeGroup : new osg::Group;
        // The signal texts carry the node's name, hence the "o" in the expected events.
        node->setName("o");
        node->setNodeMask(c.initialMask);
        if (c.initialFlags)
            iNodeGroup::setNodeFlags(node.get(), std::bitset<32>(*c.initialFlags));
        // Created after the initial flags are set, so the signal from that setup does not appear
        // among the events of the row.
        SignalSpy spy;
        // The same condition chose the class above, which makes the static_cast valid. For a plain
        // group the spy watches nothing and its list stays empty.
        if (c.documentObject)
            spy.watch(*static_cast<iNodeGroup*>(node.get()));

        c.action(node.get());

        // This check has to come before the flags are read, because a flag read can attach data
        // and would then hide a missing attachment.
        EXPECT_EQ(hasData(node.get()), c.expectData);
        if (c.expectData) {
            EXPECT_EQ(iNodeGroup::getNodeFlags(node.get()).to_ulong(), c.expectFlags);
        }
        EXPECT_EQ(node->getNodeMask(), c.expectMask);
        EXPECT_EQ(spy.events, c.expectEvents);
    }
}

TEST(NodeGroup, FlagOnAllChildrenGoesPreOrder) {
    osg::ref_ptr<iNodeGroup> a = new iNodeGroup, b = new iNodeGroup, c = new iNodeGroup;
    osg::ref_ptr<osg::Group> plain = new osg::Group;
    a->setName("a");
    b->setName("b");
    c->setName("c");
    a->addChild(b);
    a->addChild(plain);
    b->addChild(c);
    SignalSpy spy;
    spy.watch(*a);
    spy.watch(*b);
    spy.watch(*c);
    // The start node itself is changed too, not just the nodes below it.
    iNodeGroup::setNodeFlagToAllChildren(a.get(), 4, false);
    EXPECT_EQ(spy.events,
              (std::vector<std::string>{"sigFlagChanged(a,4,0)", "sigFlagsChanged(a,ffffffff,ffffffef)",
                                        "sigFlagChanged(b,4,0)", "sigFlagsChanged(b,ffffffff,ffffffef)",
                                        "sigFlagChanged(c,4,0)", "sigFlagsChanged(c,ffffffff,ffffffef)"}));
    // The plain group sends no signals, so its flag is read directly. A node without data reads
    // all flags as set, so false shows that the walk reached it.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(plain.get(), 4));
    EXPECT_NO_THROW(iNodeGroup::setNodeFlagToAllChildren(nullptr, 4, false));
}

// The record's bytes follow the registry stream layout: int32 little-endian, then a string
// as an int32 length and its bytes.
TEST(NodeGroup, RecordOfADataLessNodeIsMinusOneAndEmpty) {
    osg::ref_ptr<iNodeGroup> o = new iNodeGroup;
    std::stringbuf buf;
    iOutStream out(&buf);
    o->write(out);
    // The explicit length 8 is needed, since a plain C string would end at the first zero byte.
    // Minus one gives the four FF bytes, and the empty string is just its length 0.
    EXPECT_EQ(buf.str(), std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8));
    EXPECT_FALSE(hasData(o.get()));
}

TEST(NodeGroup, ObjectRoundTripKeepsFlagsLayerIdIdAndName) {
    osg::ref_ptr<iNodeGroup> o = new iNodeGroup;
    o->set_name("Palo 1");
    // A mask other than the default shows below that the record does not carry it: the object read
    // back still has 0xFFFFFFFF.
    o->setNodeMask(0x5);
    // Clears bits 0 and 9, which gives 0xfffffdfe. Clearing bit 0 this way does not hide the node.
    o->setFlags(std::bitset<32>(without(0) & without(9)));
    o->setLayerId("iGeometricsLayer");

    std::stringbuf buf;
    iOutStream out(&buf);
    ASSERT_TRUE(Kestrum::writeObject(o.get(), out));
    // The buffer keeps separate read and write positions, so reading starts at the first byte
    // without a rewind.
    iInStream in(&buf);
    osg::ref_ptr<iNodeGroup> back = new iNodeGroup;
    Kestrum::readObject(back.get(), in);

    EXPECT_EQ(back->getFlags().to_ulong(), without(0) & without(9));
    EXPECT_EQ(back->getLayerId(), "iGeometricsLayer");
    EXPECT_EQ(back->getUniqueId(), o->getUniqueId());
    EXPECT_EQ(back->get_name(), "Palo 1");
    EXPECT_EQ(back->getName(), "Palo 1");        // the scene-graph name follows
    EXPECT_EQ(back->getNodeMask(), 0xFFFFFFFFu); // reading flags leaves the mask alone
}

TEST(NodeGroup, CopyHasItsOwnDataAndNoConnections) {
    osg::ref_ptr<iNodeGroup> source = new iNodeGroup;
    source->set_name("A");
    source->setFlag(9, false);
    source->setLayerId("L");
    source->setAsyncUpdate(false);
    SignalSpy spy;
    spy.watch(*source);
    // Drops whatever was recorded so far, so that the empty check below speaks only of changes
    // made to the copy.
    spy.clear();

    osg::ref_ptr<iNodeGroup> copy = static_cast<iNodeGroup*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    // The unique id is copied as well, so it cannot tell a copy from its source.
    EXPECT_EQ(copy->getUniqueId(), source->getUniqueId());
    EXPECT_EQ(copy->get_name(), "A");
    EXPECT_EQ(copy->getLayerId(), "L");
    EXPECT_FALSE(copy->isFlagSet(9));
    EXPECT_FALSE(copy->getAsyncUpdate());

    copy->setFlag(1, false);
    EXPECT_TRUE(source->isFlagSet(1)); // the two do not share their flags
    EXPECT_TRUE(spy.events.empty());   // nor the source's listeners

    copy->set_name("B");
    EXPECT_EQ(copy->getName(), "B"); // the copy mirrors its own name
    EXPECT_EQ(source->getName(), "A");
}

TEST(NodeGroup, DeletableSlotSetsFlag2) {
    osg::ref_ptr<iNodeGroup> o = new iNodeGroup;
    // The slot accepts a null first argument, and the second one becomes the value of flag 2.
    o->slotdeletableChanged(nullptr, false);
    EXPECT_FALSE(o->isFlagSet(2));
    EXPECT_EQ(o->asGhost(), nullptr);
}
