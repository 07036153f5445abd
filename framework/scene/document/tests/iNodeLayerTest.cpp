/*
 * Checks the binary record that a layer writes and reads, with string buffers in place of files. A
 * version 4 record holds a counted list of object blocks, then the proxy pairs, then the
 * selection; a block is a class name, a byte size and that many bytes with the object and its
 * parent ids. Some tests write a layer and read the bytes into a second one, others build the
 * bytes by hand to get unknown classes, cycles or bad counts. Reading rebuilds the tree from the
 * parent ids, so the checks look at roots, children and their order.
 */
#include "DocumentTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// The using declaration makes setModelId callable from the tests, which need layers with a known
// id.
class TestLayer : public iNodeLayer {
public:
    using iBaseModel::setModelId;
};

osg::ref_ptr<TestLayer> makeLayer(const std::string& id) {
    osg::ref_ptr<TestLayer> layer = new TestLayer;
    layer->setModelId(id);
    return layer;
}

// A layer record as `write` makes it, without the object header around it.
std::string record(iNodeLayer& layer) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    layer.write(out);
    return buffer.str();
}

// Runs the writer over memory and returns what it wrote. The buffer can also seek, which the tests
// that fill in a block size afterwards rely on.
std::string bytes(const std::function<void(iOutStream&)>& fill) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    fill(out);
    return buffer.str();
}

// Reads one record from the given bytes. `end` receives the stream position after the read, so a
// test can tell whether the record was used up to its last byte; if the read throws, it keeps its
// old value.
void readRecord(iNodeLayer& layer, const std::string& data, int version, std::streamoff* end = nullptr) {
    std::stringbuf buffer(data, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    // The record itself holds no version, so the caller must pass the one its bytes were laid out
    // for.
    layer.read(in, version);
    if (end)
        *end = std::streamoff(in.tellg());
}

// Gives null when the child is not a document object. The index must be below the number of
// children.
iNodeGroup* child(osg::Group* group, unsigned int i) {
    return dynamic_cast<iNodeGroup*>(group->getChild(i));
}

} // namespace

// Objects with two parents are written once with both parent ids; transient objects stay out;
// proxy pairs and the selection come back with their order.
TEST(NodeLayer, RoundTripKeepsTreeIdsPairsAndSelection) {
    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    osg::ref_ptr<iNodeGroup> a = makeObject("a"), b = makeObject("b"), c = makeObject("c"),
                             proxy = makeObject("p"), transient = makeObject("t");
    layer->addObject(a.get(), true);
    layer->addChildObject(a.get(), b.get(), true);
    layer->addChildObject(a.get(), c.get(), true);
    // Gives c a second parent beside a, so it can be reached both directly from a and through b.
    b->addChild(c.get());
    layer->addObject(proxy.get(), true);
    layer->addObject(transient.get(), true);
    transient->setFlag(iNodeFlag::Saved, false);
    layer->addProxySelector(proxy.get(), a.get());
    // c is selected before b, the reverse of their order in the tree, so a selection rebuilt in
    // tree order would be noticed.
    layer->addObjectSelection(c.get());
    layer->addObjectSelection(b.get());

    const std::string data = record(*layer);
    std::stringbuf countBuffer(data);
    iInStream count(&countBuffer);
    // Five objects were added, the transient one is left out, and c counts once in spite of its
    // two parents, which leaves 4.
    EXPECT_EQ(count.readInt(), 4); // a, b, c once, p

    osg::ref_ptr<TestLayer> copy = makeLayer("L");
    std::streamoff end = 0;
    readRecord(*copy, data, 4, &end);
    // Holds only if the read also took the pairs and the selection, with no byte left over.
    EXPECT_EQ(end, std::streamoff(data.size()));
    copy->resolveLinks();

    osg::Group* root = copy->getObjects();
    // The roots are a and p; the transient object was the third root and did not get into the
    // record.
    ASSERT_EQ(root->getNumChildren(), 2u);
    iNodeGroup* a2 = child(root, 0);
    EXPECT_EQ(a2->get_name(), "a");
    EXPECT_EQ(a2->getUniqueId(), a->getUniqueId());
    ASSERT_EQ(a2->getNumChildren(), 2u);
    iNodeGroup* b2 = child(a2, 0);
    iNodeGroup* c2 = child(a2, 1);
    EXPECT_EQ(b2->getUniqueId(), b->getUniqueId());
    EXPECT_EQ(c2->getUniqueId(), c->getUniqueId());
    ASSERT_EQ(c2->getNumParents(), 2u);
    // Compares pointers: the same c hangs below both parents, not a second object with equal
    // content.
    EXPECT_EQ(b2->getChild(0), c2);
    EXPECT_EQ(copy->findObjectByName("t"), nullptr);

    iNodeGroup* p2 = child(root, 1);
    // The pair must lead to the newly read a, not to the object of the source layer.
    EXPECT_EQ(copy->getProxySelector(p2), a2);
    iNodeList selected;
    copy->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].get(), c2);
    EXPECT_EQ(selected[1].get(), b2);

    // Written again, the record is the same byte for byte.
    EXPECT_EQ(record(*copy), data);
}

TEST(NodeLayer, UnsavedObjectsOnlyGiveEmptyBlocks) {
    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    osg::ref_ptr<iNodeGroup> a = makeObject("a");
    layer->addObject(a.get(), true);
    a->setFlag(iNodeFlag::Saved, false);
    // Three zero counts, for objects, pairs and selection, make up the whole record of 12 bytes.
    EXPECT_EQ(record(*layer), bytes([](iOutStream& out) { out.writeInt(0).writeInt(0).writeInt(0); }));
}

// Records of classes that are not registered, or of size 0, are kept and written back as they
// came; an object whose parent was a ghost becomes a root object.
TEST(NodeLayer, GhostsKeepTheirBytes) {
    osg::ref_ptr<iNodeGroup> orphan = makeObject("orphan");
    const std::string ghostPayload = "\x01\x02\x03\x04 any bytes, parent ids included \x05";
    const std::string ghostRecord = bytes([&](iOutStream& out) {
        // The size before the payload lets a reader step over a class that it cannot create and
        // still find the next block.
        out.writeString("tMissingPlugInNode").writeInt(std::int32_t(ghostPayload.size()));
        out.writeRaw(ghostPayload.data(), ghostPayload.size());
    });
    // This class is registered, but with size 0 there is nothing to build an object from, so it
    // becomes a ghost too.
    const std::string emptyRecord = bytes([](iOutStream& out) { out.writeString("iNodeGroup").writeInt(0); });
    const std::string data = bytes([&](iOutStream& out) {
        out.writeInt(3);
        out.writeRaw(ghostRecord.data(), ghostRecord.size());
        out.writeRaw(emptyRecord.data(), emptyRecord.size());
        // The orphan names a parent id that only the ghost's stored bytes could carry.
        out.writeString("iNodeGroup").writeInt(0);
        // The size is known only after the object is written. `start` is the byte after the
        // placeholder 0, so the size, end - start, goes to start - 4, where that 4-byte integer
        // lies. The last seek returns to the end; without it the next write would land inside the
        // block.
        const std::streampos start = out.tellp();
        Kestrum::writeObject(orphan.get(), out);
        // One parent id follows the object. It leads to no object in the layer, so the orphan ends
        // up at the root.
        out.writeInt(1).writeInt(987654);
        const std::streampos end = out.tellp();
        out.seekp(start - std::streamoff(4));
        out.writeInt(std::int32_t(end - start));
        out.seekp(end);
        out.writeInt(0).writeInt(0);
    });

    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    readRecord(*layer, data, 4);
    osg::Group* root = layer->getObjects();
    // The two ghosts count as objects of the layer and keep their places before the orphan.
    ASSERT_EQ(root->getNumChildren(), 3u);
    iGhostNode* ghost = child(root, 0)->asGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getOriginalClassName(), "tMissingPlugInNode");
    EXPECT_EQ(ghost->getDataCount(), int(ghostPayload.size()));
    iGhostNode* empty = child(root, 1)->asGhost();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDataCount(), 0);
    EXPECT_EQ(child(root, 2)->get_name(), "orphan");
    EXPECT_EQ(child(root, 2)->asGhost(), nullptr);

    const std::string again = record(*layer);
    const std::string expectedStart =
        bytes([](iOutStream& out) { out.writeInt(3); }) + ghostRecord + emptyRecord;
    // Only the start is compared, because the orphan's block follows, and the orphan was read with
    // a parent id that it no longer has a parent for.
    EXPECT_EQ(again.substr(0, expectedStart.size()), expectedStart);

    // A copy of a ghost is a ghost without data.
    osg::ref_ptr<iGhostNode> copy = static_cast<iGhostNode*>(ghost->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->getDataCount(), 0);
    EXPECT_EQ(copy->getOriginalClassName(), "");
    EXPECT_EQ(copy->asGhost(), copy.get());
}

// Parent ids naming objects that the layer holds already attach through the model; older
// record versions read no selection (3) and neither pairs nor selection, with class names from
// the object headers (1).
TEST(NodeLayer, ParentsAlreadyInTheLayerAndOlderVersions) {
    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    osg::ref_ptr<iNodeGroup> parent = makeObject("parent");
    layer->addObject(parent.get(), true);

    osg::ref_ptr<iNodeGroup> object = makeObject("object");
    // The object hangs below the parent only while it is written, so that its parent id gets into
    // the bytes. It is removed again before the read, so a child found afterwards must come from
    // the record.
    parent->addChild(object.get());
    const std::string v1 = bytes([&](iOutStream& out) {
        // The text names no class, yet the read below gives a real node and no ghost, so this name
        // does not decide the class.
        out.writeInt(1).writeString("not trusted in version 1");
        // No size goes before the object here, unlike in the version 4 blocks built by hand.
        iNodeLayer::iWriteNodeGroup(object.get(), out);
    });
    parent->removeChild(object.get());

    std::streamoff end = 0;
    readRecord(*layer, v1, 1, &end);
    EXPECT_EQ(end, std::streamoff(v1.size()));
    ASSERT_EQ(parent->getNumChildren(), 1u);
    EXPECT_EQ(child(parent.get(), 0)->getUniqueId(), object->getUniqueId());
    EXPECT_EQ(child(parent.get(), 0)->asGhost(), nullptr);
    // An object that is read in takes the id of the layer it lands in.
    EXPECT_EQ(child(parent.get(), 0)->getLayerId(), "L");

    // The two zeros are the object count and the pair count. A version 4 read of these bytes would
    // go on to look for a selection count.
    const std::string v3 = bytes([](iOutStream& out) { out.writeInt(0).writeInt(0); });
    readRecord(*layer, v3, 3, &end);
    EXPECT_EQ(end, std::streamoff(v3.size()));
}

TEST(NodeLayer, SelectionIdsNotFoundAreSkipped) {
    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    osg::ref_ptr<iNodeGroup> a = makeObject("a"), b = makeObject("b");
    layer->addObject(a.get(), true);
    layer->addObject(b.get(), true);
    const std::string block = bytes([&](iOutStream& out) {
        // The count of 3 includes the id -77, which no object has. It must still be consumed, or
        // the id of a after it would not be reached.
        out.writeInt(3).writeInt(b->getUniqueId()).writeInt(-77).writeInt(a->getUniqueId());
    });
    std::stringbuf buffer(block);
    iInStream in(&buffer);
    layer->loadLayersSelection(in);
    iNodeList selected;
    layer->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 2u);
    // The result follows the stored order, b then a, and not the order in which the objects were
    // added.
    EXPECT_EQ(selected[0].get(), b.get());
    EXPECT_EQ(selected[1].get(), a.get());
}

// Damaged records: the read fails with KestrumReadError before anything is allocated or added.
TEST(NodeLayer, DamagedRecordsFailCleanly) {
    struct Case {
        const char* what;
        std::function<void(iOutStream&)> fill;
    };
    // The rows follow the version 4 layout up to one bad spot. The rows for pairs and selection
    // put zero counts first, so that the read gets as far as the block under test.
    const Case cases[] = {
        {"huge object count", [](iOutStream& out) { out.writeInt(0x7fffffff); }},
        {"negative object count", [](iOutStream& out) { out.writeInt(-1); }},
        {"negative size", [](iOutStream& out) { out.writeInt(1).writeString("tMissing").writeInt(-5); }},
        {"size past the end",
         [](iOutStream& out) { out.writeInt(1).writeString("tMissing").writeInt(100).writeInt(0); }},
        {"registered class cut short",
         [](iOutStream& out) {
             // The string is a 4-byte length plus 10 characters, so the size 14 is true. The block
             // ends right after the class name, and the rest of the object is lacking.
             out.writeInt(1).writeString("iNodeGroup").writeInt(14).writeString("iNodeGroup");
         }},
        {"huge pair count", [](iOutStream& out) { out.writeInt(0).writeInt(0x10000000); }},
        {"huge selection count", [](iOutStream& out) { out.writeInt(0).writeInt(0).writeInt(0x10000000); }},
        {"cut before the pairs", [](iOutStream& out) { out.writeInt(0); }},
    };
    for (const Case& c : cases) {
        // A new layer for each row, so that objects left by one failed read cannot affect the next
        // check.
        osg::ref_ptr<TestLayer> layer = makeLayer("L");
        EXPECT_THROW(readRecord(*layer, bytes(c.fill), 4), KestrumReadError) << c.what;
        EXPECT_EQ(layer->getObjects()->getNumChildren(), 0u) << c.what;
    }
}

// Parent ids that would close a cycle (an object below itself) are dropped.
TEST(NodeLayer, CyclicParentIdsAreDropped) {
    osg::ref_ptr<iNodeGroup> a = makeObject("a"), b = makeObject("b"), self = makeObject("self");
    const std::string data = bytes([&](iOutStream& out) {
        out.writeInt(3);
        // Writes one block with a single parent id, given as a plain number, which allows ties
        // between objects that a real tree could not hold. The size is filled in afterwards.
        auto write = [&](iNodeGroup* object, std::int32_t parentId) {
            out.writeString("iNodeGroup").writeInt(0);
            const std::streampos start = out.tellp();
            Kestrum::writeObject(object, out);
            out.writeInt(1).writeInt(parentId);
            const std::streampos end = out.tellp();
            out.seekp(start - std::streamoff(4));
            out.writeInt(std::int32_t(end - start));
            out.seekp(end);
        };
        // a names b as its parent before b has been read, so parents cannot be settled block by
        // block. Once a is below b, the tie from b back to a would close a loop and is dropped,
        // which leaves b as a root.
        write(a.get(), b->getUniqueId());
        write(b.get(), a->getUniqueId());
        write(self.get(), self->getUniqueId());
        out.writeInt(0).writeInt(0);
    });
    osg::ref_ptr<TestLayer> layer = makeLayer("L");
    readRecord(*layer, data, 4);
    osg::Group* root = layer->getObjects();
    ASSERT_EQ(root->getNumChildren(), 2u); // b (a is below it) and self
    EXPECT_EQ(child(root, 0)->get_name(), "b");
    EXPECT_EQ(child(child(root, 0), 0)->get_name(), "a");
    EXPECT_EQ(child(root, 1)->get_name(), "self");
    EXPECT_EQ(child(root, 1)->getNumChildren(), 0u);
    iNodeList objects;
    // The list holds b, a and self once each. If a loop were left in the tree, a walk like this
    // might not end.
    layer->getObjectsList(root, objects);
    EXPECT_EQ(objects.size(), 3u);
}
