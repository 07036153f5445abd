// Taking objects from another project file: which files are project files, which objects are
// collected, and how they enter the open document (fresh ids, links kept among them).

#include "framework/scene/document/iDBScanner.h"

#include "DocumentTestHelpers.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iProgressHandler.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <set>

KORRIN_REGISTER(tLink)

namespace {

std::set<std::int32_t> idsOf(iNodeLayer* layer) {
    std::set<std::int32_t> ids;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects)
        if (auto* object = dynamic_cast<iNodeGroup*>(node.get()))
            ids.insert(object->getUniqueId());
    return ids;
}

std::set<std::string> namesOf(iNodeLayer* layer) {
    std::set<std::string> names;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects)
        names.insert(node->getName());
    return names;
}

// A project file with the layers "objects", "extra" and "gone":
//   objects: A (links B), B, and below A the child C (links B); also X, shared from "extra";
//   extra:   X, Y;   gone: G.
// The open document then has the layers "objects" and "extra" only, empty.
class ProjectImport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("other.vsk").toStdString();
        iNodeLayer* objects = iLayersManager::registerNodeLayerClass("iNodeLayer", "objects");
        iNodeLayer* extra = iLayersManager::registerNodeLayerClass("iNodeLayer", "extra");
        iNodeLayer* gone = iLayersManager::registerNodeLayerClass("iNodeLayer", "gone");
        osg::ref_ptr<tLink> a = makeObject<tLink>("A");
        osg::ref_ptr<tLink> b = makeObject<tLink>("B");
        osg::ref_ptr<tLink> c = makeObject<tLink>("C");
        a->setTarget(b.get());
        c->setTarget(b.get());
        a->addChild(c.get());
        objects->addObject(a.get(), true);
        objects->addObject(b.get(), true);
        extra->addObject(makeObject("X").get(), true);
        extra->addObject(makeObject("Y").get(), true);
        objects->addObject(extra->findObjectByName("X"), true);
        gone->addObject(makeObject("G").get(), true);
        ASSERT_TRUE(manager->saveAs(file));

        manager->freeLayerObjects();
        this->objects = iLayersManager::registerNodeLayerClass("iNodeLayer", "objects");
        this->extra = iLayersManager::registerNodeLayerClass("iNodeLayer", "extra");
        target = new iNodeLayer;
    }

    std::set<std::string> collect(const std::set<std::string>& filter) {
        iDBScanner scanner(new iDBScannerHandler);
        scanner.addFilePath(file);
        scanner.setLayerFilter(filter);
        scanner.collectObjects(target.get());
        return namesOf(target.get());
    }

    QTemporaryDir dir;
    std::string file;
    std::unique_ptr<iLayersManager> manager = std::make_unique<iLayersManager>();
    iNodeLayer* objects = nullptr;
    iNodeLayer* extra = nullptr;
    osg::ref_ptr<iNodeLayer> target;
};

TEST_F(ProjectImport, ValidFiles) {
    const std::string wrongId = dir.filePath("wrong.vsk").toStdString();
    {
        std::ofstream out(wrongId, std::ios::binary);
        std::filebuf* buffer = out.rdbuf();
        iOutStream stream(buffer);
        stream.writeInt(100);
        stream.writeString("Korrin::iLayersManager::id::000000");
    }
    const std::string empty = dir.filePath("empty.vsk").toStdString();
    std::ofstream(empty, std::ios::binary).close();

    iDBScanner scanner(new iDBScannerHandler);
    EXPECT_TRUE(scanner.isValidFile(file));
    EXPECT_FALSE(scanner.isValidFile(wrongId));
    EXPECT_FALSE(scanner.isValidFile(empty));
    EXPECT_FALSE(scanner.isValidFile(dir.filePath("missing.vsk").toStdString()));
    EXPECT_FALSE(scanner.isValidFile(""));
    EXPECT_FALSE(iDBScanner(nullptr).isValidFile(file));

    // Collecting from a file that is no project file throws the text "Invalid file".
    scanner.addFilePath(wrongId);
    try {
        scanner.collectObjects(target.get());
        ADD_FAILURE() << "nothing thrown";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Invalid file");
    }
    // A missing or empty file is skipped quietly.
    iDBScanner quiet(new iDBScannerHandler);
    quiet.addFilePath(dir.filePath("missing.vsk").toStdString());
    quiet.addFilePath(empty);
    EXPECT_NO_THROW(quiet.collectObjects(target.get()));
    EXPECT_EQ(target->getObjectsCount(), 0);
}

TEST_F(ProjectImport, PathsAreListedOnceWhenAddedOneByOne) {
    iDBScanner scanner(new iDBScannerHandler);
    scanner.addFilePath("a.vsk");
    scanner.addFilePath("b.vsk");
    scanner.addFilePath("a.vsk");
    EXPECT_EQ(scanner.getFilePaths(), (std::vector<std::string>{"a.vsk", "b.vsk"}));
    scanner.setFilesPaths({"c.vsk", "c.vsk"});
    EXPECT_EQ(scanner.getFilePaths(), (std::vector<std::string>{"c.vsk", "c.vsk"}));
}

TEST_F(ProjectImport, CollectsTheLayersTheDocumentHas) {
    // No filter: both layers the document has; "gone" is not one of them.
    EXPECT_EQ(collect({}), (std::set<std::string>{"A", "B", "C", "X", "Y"}));
}

TEST_F(ProjectImport, CollectsOnlyTheFilteredLayers) {
    // X is stored in "objects" too, but its layer id is "extra": not collected from there.
    EXPECT_EQ(collect({"objects"}), (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(ProjectImport, LayerUnknownToTheDocumentIsSkippedEvenWhenFiltered) {
    EXPECT_EQ(collect({"gone", "extra"}), (std::set<std::string>{"X", "Y"}));
}

TEST_F(ProjectImport, ImportedObjectsGetFreshIdsAndKeepTheirLinks) {
    // The open document is the file itself: every id of the file is in use.
    ASSERT_TRUE(manager->load(file));
    objects = iLayersManager::getLayer("objects");
    ASSERT_NE(objects, nullptr);
    const std::set<std::int32_t> used = idsOf(objects);
    ASSERT_FALSE(used.empty());

    collect({"objects"});
    iNodeList chosen{target->findObjectByName("A"), target->findObjectByName("B")};
    ASSERT_NE(chosen[0], nullptr);
    ASSERT_NE(chosen[1], nullptr);
    const std::size_t undoBefore = manager->getUndoRedoManager()->getUndoList().size();

    iDBScanner scanner(new iDBScannerHandler);
    scanner.addObjectsToDB(chosen);

    // Two new top-level objects, named as the objects they were made from.
    std::vector<tLink*> as, bs;
    for (unsigned int i = 0; i < objects->getObjects()->getNumChildren(); ++i) {
        auto* object = dynamic_cast<tLink*>(objects->getObjects()->getChild(i));
        if (object && object->get_name() == "A")
            as.push_back(object);
        if (object && object->get_name() == "B")
            bs.push_back(object);
    }
    ASSERT_EQ(as.size(), 2u);
    ASSERT_EQ(bs.size(), 2u);
    tLink* newA = used.count(as[0]->getUniqueId()) ? as[1] : as[0];
    tLink* newB = used.count(bs[0]->getUniqueId()) ? bs[1] : bs[0];
    EXPECT_EQ(used.count(newA->getUniqueId()), 0u);
    EXPECT_EQ(used.count(newB->getUniqueId()), 0u);
    EXPECT_NE(newA->getUniqueId(), newB->getUniqueId());
    // The copy of A links the copy of B, by id and by pointer.
    EXPECT_EQ(newA->targetUid, newB->getUniqueId());
    EXPECT_EQ(newA->target.get(), newB);

    // The child below the copy of A has a fresh id too and links the copy of B.
    ASSERT_EQ(newA->getNumChildren(), 1u);
    auto* newC = dynamic_cast<tLink*>(newA->getChild(0));
    ASSERT_NE(newC, nullptr);
    EXPECT_EQ(used.count(newC->getUniqueId()), 0u);
    EXPECT_EQ(newC->targetUid, newB->getUniqueId());
    EXPECT_EQ(newC->target.get(), newB);

    // Every id of the layer is now used once.
    iNodeList all;
    objects->getObjectsList(objects->getObjects(), all);
    std::set<std::int32_t> distinct;
    std::set<osg::Node*> nodes;
    for (const osg::ref_ptr<osg::Node>& node : all)
        nodes.insert(node.get());
    for (osg::Node* node : nodes)
        distinct.insert(dynamic_cast<iNodeGroup*>(node)->getUniqueId());
    EXPECT_EQ(distinct.size(), nodes.size());

    // One undo step for the whole import.
    const auto& undo = manager->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(undo.size(), undoBefore + 1);
    EXPECT_EQ(undo.front()->getName(), "Importa elementi");
    EXPECT_TRUE(manager->dbChanged());
}

TEST_F(ProjectImport, ObjectsWithoutLayerOrCloneFlagAreLeftOut) {
    collect({});
    osg::ref_ptr<iNodeGroup> stray = makeObject("stray");
    stray->setLayerId("nowhere");
    target->addObject(stray.get(), true);
    iNodeGroup* y = target->findObjectByName("Y");
    ASSERT_NE(y, nullptr);
    y->setFlag(iNodeFlag::Cloneable, false);

    iDBScanner scanner(new iDBScannerHandler);
    scanner.addObjectsToDB({stray.get(), y, target->findObjectByName("X")});
    EXPECT_EQ(namesOf(extra), (std::set<std::string>{"X"}));
    EXPECT_EQ(objects->getObjectsCount(), 0);

    // An empty list stores no undo step.
    const std::size_t undoBefore = manager->getUndoRedoManager()->getUndoList().size();
    scanner.addObjectsToDB({});
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().size(), undoBefore);
}

TEST(ProgressHandler, RefreshIntervalIsTheCubeOfTheTruncatedLogarithm) {
    // t = floor(ln n): ln 100 = 4.6 -> 64, ln 1000 = 6.9 -> 216.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {3, 1}, {8, 8}, {100, 64}, {1000, 216}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(iProgressHandler::calcOptimalRefreshInterval(n), expected) << n;
}

} // namespace
