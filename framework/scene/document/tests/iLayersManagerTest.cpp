/*
 * Tests iLayersManager as the holder of a whole document: layer registration, current layer and
 * history, and the saving and loading of project files. The fixture registers layers A and B, and
 * fillDocument fills them with links, shared children, a proxy pair and a selection. Many tests
 * then compare the bytes from documentBytes before and after an operation, so one comparison
 * covers the whole document. ManagerSpy turns signals into text to check their order. Some tests
 * edit or write file bytes by hand and so depend on the exact record layout.
 */
#include "DocumentTestHelpers.h"
#include "SignalSpy.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iProgressHandler.h"
#include "framework/scene/document/iProgressInterface.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fstream>
#include <iterator>
#include <memory>

// The loader finds classes by their registered name. Without this, the tLink record of a project
// would come back as a ghost and not as an object.
KORRIN_REGISTER(tLink)

namespace {

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

// Records each watched signal as one line of text, in the order of arrival. has_slots breaks the
// connections in its destructor, so a spy may go out of scope before the manager does.
class ManagerSpy : public sigslot::has_slots<> {
public:
    std::vector<std::string> events;
    void watch(iLayersManager& m) {
        // A sigslot slot is not told which signal called it, so the signal's name is baked into
        // the slot as a template argument, giving one slot function per signal.
        m.currentLayerChanged.connect(this, &ManagerSpy::layer<"currentLayerChanged">);
        m.layerAdded.connect(this, &ManagerSpy::layer<"layerAdded">);
        m.aboutToEmptyLayers.connect(this, &ManagerSpy::none<"aboutToEmptyLayers">);
        m.saveStarted.connect(this, &ManagerSpy::none<"saveStarted">);
        m.saveFinished.connect(this, &ManagerSpy::none<"saveFinished">);
        m.loadStarted.connect(this, &ManagerSpy::none<"loadStarted">);
        m.loadFinished.connect(this, &ManagerSpy::none<"loadFinished">);
        m.modifiedChanged.connect(this, &ManagerSpy::flag);
        m.fileNameChanged.connect(this, &ManagerSpy::name);
    }
    template <spy::Name N> void none() { events.push_back(std::string(N.value) + "()"); }
    // The layer may be null, as it is in a currentLayerChanged signal during a switch, and is then
    // logged as "null".
    template <spy::Name N> void layer(iBaseModel* l) {
        events.push_back(std::string(N.value) + "(" + (l ? l->getModelId() : "null") + ")");
    }
    void flag(bool b) { events.push_back(std::string("modifiedChanged(") + (b ? "1" : "0") + ")"); }
    void name(const std::string& n) { events.push_back("fileNameChanged(" + n + ")"); }
};

// Members are destroyed in reverse order: first the references to the objects, then the manager,
// and the folder last.
class Manager : public testing::Test {
protected:
    // A is registered first and thereby becomes the current layer.
    Manager() : manager(new iLayersManager) {
        a = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        b = iLayersManager::registerNodeLayerClass("iNodeLayer", "B");
    }

    // Layer A: p (link to q of layer B) with child c; c is also a child of d. Layer B: q, and
    // a proxy r standing for q. Selection: c and p in A, q in B.
    void fillDocument() {
        p = makeObject<tLink>("p");
        c = makeObject("c");
        d = makeObject("d");
        q = makeObject("q");
        r = makeObject("r");
        a->addObject(p.get(), true);
        a->addChildObject(p.get(), c.get(), true);
        a->addObject(d.get(), true);
        // The second parent is added on the node itself, which makes c a shared child: one object
        // with two parents, not two copies.
        d->addChild(c.get());
        b->addObject(q.get(), true);
        b->addObject(r.get(), true);
        b->addProxySelector(r.get(), q.get());
        // The link points from layer A into layer B. A comes first in the file, so on loading the
        // target is not there yet when p is read, and the link has to be resolved later.
        p->setTarget(q.get());
        // The order matters: the selection is stored as c, then p, and the layout test expects it
        // that way.
        a->addObjectSelection(c.get());
        a->addObjectSelection(p.get());
        b->addObjectSelection(q.get());
        // B is not the default current layer, so a load that failed to restore it would be
        // noticed.
        iLayersManager::setCurrentLayer("B");
    }

    std::string path(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }

    QTemporaryDir dir;
    std::unique_ptr<iLayersManager> manager;
    // Plain pointers to layers that belong to the manager. They are stale after freeLayerObjects,
    // and the layers must then be registered again.
    iNodeLayer* a;
    iNodeLayer* b;
    // These references keep the objects alive after a load has replaced them, so a test can still
    // look at the old ones.
    osg::ref_ptr<tLink> p;
    osg::ref_ptr<iNodeGroup> c, d, q, r;
};

} // namespace

TEST_F(Manager, RegistrationAndCurrentLayer) {
    EXPECT_EQ(iLayersManager::getInstance(), manager.get());
    EXPECT_EQ(iLayersManager::getCurrentLayer(), a); // the first registered
    // The layer name decides: A exists, so the existing layer is returned although another class
    // is asked for.
    EXPECT_EQ(iLayersManager::registerNodeLayerClass("iGhostLayer", "A"), a);
    EXPECT_EQ(iLayersManager::registerNodeLayerClass("tNoSuchLayerClass", "C"), nullptr);
    EXPECT_EQ(iLayersManager::registerNodeLayerClass("iNodeGroup", "C"), nullptr); // no layer
    EXPECT_EQ(iLayersManager::getLayer("C"), nullptr);
    EXPECT_EQ(a->getModelId(), "A");
    EXPECT_TRUE(iLayersManager::getLayersRoot()->containsNode(a->getRoot()));

    ManagerSpy spy;
    spy.watch(*manager);
    EXPECT_FALSE(iLayersManager::setCurrentLayer("nope"));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), a);
    EXPECT_TRUE(iLayersManager::setCurrentLayer("B"));
    {
        // While the lock lives, both forms of setCurrentLayer are refused, and B stays current.
        iLayersManagerLock lock;
        EXPECT_FALSE(iLayersManager::setCurrentLayer("A"));
        EXPECT_FALSE(iLayersManager::setCurrentLayer(a));
    }
    // A null layer is announced before B, so listeners must cope with null. The unknown name and
    // the refused switches to A leave no entry naming a layer other than B.
    EXPECT_EQ(spy.events, (std::vector<std::string>{"currentLayerChanged(null)", "currentLayerChanged(B)",
                                                    "currentLayerChanged(B)"}));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), b);
}

TEST_F(Manager, HistoryKeepsSixteenAndDropsForwardNames) {
    iLayerManagerHistory* history = manager->getHistoryManager();
    for (int i = 0; i < 17; ++i) {
        const std::string name = "L" + std::to_string(i);
        iLayersManager::registerNodeLayerClass("iNodeLayer", name);
        iLayersManager::setCurrentLayer(name);
    }
    // The size counts the current layer too: L1 to L15 behind it are 15 names, and L16 makes 16. A
    // and L0 have dropped off the old end.
    ASSERT_EQ(history->getHistorySize(), 16);
    EXPECT_EQ(history->getPrevClasses().back(), "L1");
    EXPECT_TRUE(history->goPrev());
    EXPECT_EQ(iLayersManager::getCurrentLayer()->getModelId(), "L15");
    // The previous list has its newest name in front. Going back moves L16 to the next list, so
    // the total stays 16.
    EXPECT_EQ(history->getNextClasses(), std::list<std::string>{"L16"});
    iLayersManager::setCurrentLayer("A");
    // Choosing A drops L16 from the forward side and puts L15 in front of the previous names: 15
    // names plus A make 16 again, so nothing falls off the old end.
    EXPECT_EQ(history->getHistorySize(), 16);
    EXPECT_FALSE(history->canGoNext());
    EXPECT_EQ(history->getPrevClasses().front(), "L15");
}

// A document of two layers with links across them, shared children, proxy pairs and selection
// reloads with equal objects, ids and links, and saves again to the same bytes.
TEST_F(Manager, ProjectFileRoundTrip) {
    fillDocument();
    const std::string file = path("project.vsk");
    ASSERT_TRUE(manager->saveAs(file));
    EXPECT_EQ(manager->getCurrentFileName(), file);
    const std::string saved = readFile(file);
    const std::int32_t pid = p->getUniqueId(), qid = q->getUniqueId(), cid = c->getUniqueId();
    // Moves away from the saved state, so that B being current after the load can only come from
    // the file.
    iLayersManager::setCurrentLayer("A");

    ManagerSpy spy;
    spy.watch(*manager);
    ASSERT_TRUE(manager->load(file));
    EXPECT_EQ(spy.events.front(), "aboutToEmptyLayers()");
    EXPECT_EQ(spy.events.back(), "modifiedChanged(0)");
    EXPECT_EQ(std::count(spy.events.begin(), spy.events.end(), "loadFinished()"), 1);

    // The old objects are gone from the document; the new ones carry the stored ids.
    EXPECT_EQ(p->getNumParents(), 0u);
    tLink* p2 = dynamic_cast<tLink*>(a->findObjectByName("p"));
    iNodeGroup* q2 = b->findObjectByName("q");
    iNodeGroup* c2 = a->findObjectByName("c");
    ASSERT_TRUE(p2 && q2 && c2);
    // The old p is still referenced by the fixture, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(p2, p.get());
    EXPECT_EQ(p2->getUniqueId(), pid);
    EXPECT_EQ(q2->getUniqueId(), qid);
    EXPECT_EQ(c2->getUniqueId(), cid);
    EXPECT_EQ(p2->target.get(), q2); // resolved across layers
    // c was stored under p and d, and must come back as a single object with both parents.
    EXPECT_EQ(c2->getNumParents(), 2u);
    EXPECT_EQ(b->getProxySelector(b->findObjectByName("r")), q2);
    EXPECT_TRUE(a->isObjectSelected(c2) && a->isObjectSelected(p2) && b->isObjectSelected(q2));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), b);
    EXPECT_EQ(manager->findObjectByUniqueId(qid), q2);
    // c2 is in layer A and q2 in layer B, so the search by id from an object is not confined to
    // its own layer.
    EXPECT_EQ(c2->findObjectByUniqueId(qid), q2);

    EXPECT_EQ(documentBytes(*manager), saved);
}

// A layer of a missing plug-in and a record of a missing class come back byte for byte.
TEST_F(Manager, GhostLayerAndGhostRecordSurviveASave) {
    fillDocument();
    osg::ref_ptr<iNodeGroup> plugin = makeObject("zz");
    a->addObject(plugin.get(), true);
    std::string bytes = documentBytes(*manager);
    // Rename the class of one record to one that is not registered (same length): the class
    // name before the record's size, not the one in the object header after it.
    const std::string from = std::string("\x0a\x00\x00\x00", 4) + "iNodeGroup";
    // The search runs backwards from the object's name "zz". The nearest match is the class name
    // in the object header, and the next one before it is the class name in front of the record
    // size.
    const std::size_t header = bytes.rfind(from, bytes.find("zz"));
    ASSERT_NE(header, std::string::npos);
    const std::size_t at = bytes.rfind(from, header - 1);
    // Confirms the layout between the two matches: 4 bytes of string length, 10 letters and the
    // 4-byte record size, 18 bytes in all.
    ASSERT_EQ(at + from.size() + 4, header);
    // Skips the 4-byte length and overwrites the 10 letters with 10 others, so every stored size
    // in the file stays right.
    bytes.replace(at + 4, 10, "zNodeGroup");
    const std::string file = path("ghosts.vsk");
    writeFile(file, bytes);

    // The layers are gone after this call. Only A is registered again, so b must not be used in
    // the rest of this test.
    manager->freeLayerObjects();
    a = iLayersManager::registerNodeLayerClass("iNodeLayer", "A"); // B's plug-in is missing
    ASSERT_TRUE(manager->load(file));
    EXPECT_EQ(iLayersManager::getLayer("B"), nullptr);
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    // The ghost layer is kept for saving only and shows up neither by name nor in the list.
    EXPECT_EQ(layers, std::vector<iNodeLayer*>{a});
    EXPECT_EQ(a->findObjectByName("zz"), nullptr); // kept as a ghost

    const std::string again = path("again.vsk");
    ASSERT_TRUE(manager->saveAs(again));
    // Everything but the current layer, which cannot be the ghost layer B.
    std::string expected = bytes;
    // The file ends with the name of the current layer, here the single letter B, so one byte can
    // be exchanged without touching a size.
    ASSERT_EQ(expected.back(), 'B');
    expected.back() = 'A';
    EXPECT_EQ(readFile(again), expected);

    // Emptying the document drops the ghost layer.
    manager->emptyAllLayers();
    const std::string empty = documentBytes(*manager);
    // Skips the total size (4 bytes), the length of the id string (4), the id itself and two more
    // integers (8). The next integer is the number of layers, and only A may be left.
    std::stringbuf buffer(empty.substr(4 + 4 + std::strlen(iLayersManager::FileId) + 8));
    iInStream in(&buffer);
    EXPECT_EQ(in.readInt(), 1); // the layer count
}

// Damaged, foreign, missing and inconsistent files: a clear failure, and the open document,
// its name and its state stay as they were.
TEST_F(Manager, BadFilesKeepTheOpenDocument) {
    fillDocument();
    const std::string good = path("good.vsk");
    ASSERT_TRUE(manager->saveAs(good));
    const std::string bytes = readFile(good);
    // Marks the document as modified, so that a failed load which wrongly cleared the flag would
    // be seen.
    manager->storeForUndo("change");
    ASSERT_TRUE(manager->dbChanged());
    const std::string before = documentBytes(*manager);

    // Compares everything a failed load could disturb: contents, file name, modified flag, layer
    // objects and current layer. The text names the case in a failure message.
    auto expectUnchanged = [&](const std::string& what) {
        EXPECT_EQ(documentBytes(*manager), before) << what;
        EXPECT_EQ(manager->getCurrentFileName(), good) << what;
        EXPECT_TRUE(manager->dbChanged()) << what;
        EXPECT_EQ(iLayersManager::getLayer("A"), a) << what;
        EXPECT_EQ(iLayersManager::getCurrentLayer(), b) << what;
    };
    const std::string bad = path("bad.vsk");
    // Every cut of the file.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        writeFile(bad, bytes.substr(0, n));
        // There are two ways to fail: a foreign file throws a const char*, a damaged one makes
        // load return false. The flag tells which one happened.
        bool thrown = false;
        try {
            EXPECT_FALSE(manager->load(bad)) << n;
        } catch (const char* text) {
            EXPECT_STREQ(text, "i_invalid_ff_id");
            thrown = true;
        }
        // Only a file too short to hold the id is taken for a foreign one.
        EXPECT_EQ(thrown, n < 4 + 4 + std::strlen(iLayersManager::FileId)) << n;
        expectUnchanged("cut at " + std::to_string(n));
    }

    std::string wrongTotal = bytes;
    // The file starts with its total size, lowest byte first, so this changes only the stored size
    // while the contents stay intact.
    wrongTotal[0] = char(wrongTotal[0] + 1);
    writeFile(bad, wrongTotal);
    EXPECT_FALSE(manager->load(bad));
    EXPECT_NE(manager->getLastError().find("total size"), std::string::npos);
    expectUnchanged("wrong total size");

    std::string foreign = bytes;
    // The id's letters begin at byte 8, after the total size and the string length, so byte 10 is
    // its third letter.
    foreign[10] = 'X';
    writeFile(bad, foreign);
    EXPECT_THROW(manager->load(bad), const char*);
    expectUnchanged("foreign id");

    EXPECT_FALSE(manager->load(path("missing.vsk")));
    expectUnchanged("missing file");

    ManagerSpy spy;
    spy.watch(*manager);
    EXPECT_FALSE(manager->load(""));
    EXPECT_FALSE(manager->saveAs(""));
    // An empty name is turned down before any signal is sent, so listeners see no started save or
    // load without an end.
    EXPECT_TRUE(spy.events.empty());
    EXPECT_FALSE(manager->saveAs(path("no/such/folder.vsk")));
    expectUnchanged("unwritable path");
}

// A save that fails part-way, here at a file size limit (as a full disk would stop it),
// leaves the old file byte for byte, returns false and keeps the document modified; no partial
// copy stays beside the file. A complete save then replaces it.
TEST_F(Manager, SaveThatFailsPartWayKeepsTheOldFile) {
    const std::string file = path("project.vsk");
    // Saves the still empty layers first, so the old file is short and the later document clearly
    // outgrows it.
    ASSERT_TRUE(manager->saveAs(file));
    const std::string old = readFile(file);
    fillDocument();
    manager->storeForUndo("change");
    ASSERT_TRUE(manager->dbChanged());
    const std::string wanted = documentBytes(*manager);
    // The limit below is the old size plus 8. The new document must be larger than that, or the
    // save would succeed and test nothing.
    ASSERT_GT(wanted.size(), old.size() + 16);

    // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit is kept, because a process without privileges
    // may raise the soft limit only up to the hard one.
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(old.size() + 8);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is just stored here. The limit holds for the whole process, so it is lifted
    // before any check or report can write to a file.
    const bool written = manager->saveAs(file);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(file), old) << "the old file is untouched";
    EXPECT_TRUE(manager->dbChanged()) << "the document is still modified";
    EXPECT_FALSE(manager->getLastError().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"project.vsk"}) << "no partial copy is left";

    // Saving to the same name again shows that the failed attempt left nothing in the way, and
    // only now is the modified flag cleared.
    ASSERT_TRUE(manager->saveAs(file));
    EXPECT_EQ(readFile(file), wanted);
    EXPECT_FALSE(manager->dbChanged());
}

TEST_F(Manager, ProgressInterfaceAndLoopLock) {
    iProgressInterface mine;
    manager->setProgressInterface(&mine);
    EXPECT_EQ(manager->getProgressInterface(), &mine);
    EXPECT_TRUE(manager->setProgressInterfaceEnabled(false));
    EXPECT_NE(manager->getProgressInterface(), &mine);
    // With the interface disabled, another one takes its place, so callers get an object to report
    // to and need no null check.
    EXPECT_NE(manager->getProgressInterface(), nullptr);
    EXPECT_NE(manager->getExceptionManagerInterface(), nullptr);
    {
        iLoopLock lock;
        EXPECT_TRUE(manager->isLoopLocked());
    }
    EXPECT_FALSE(manager->isLoopLocked());
    // The interval grows more slowly than the number of steps: from 100 to 1000 steps it only goes
    // from 64 to 216, and for 2 steps it is 0.
    EXPECT_EQ(iProgressHandler::calcOptimalRefreshInterval(2), 0);
    EXPECT_EQ(iProgressHandler::calcOptimalRefreshInterval(100), 64);
    EXPECT_EQ(iProgressHandler::calcOptimalRefreshInterval(1000), 216);
}

// Format 1: layer records without selection (record version 3), the selection blocks after the
// layer table.
TEST_F(Manager, FormatOneSelectionBlocks) {
    osg::ref_ptr<iNodeGroup> x = makeObject("x");
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    // Fills in a size that was written as 0 before its length was known. It notes the end, writes
    // the distance from "from" to the end at "at", and returns to the end so that later writes
    // append.
    auto patchAt = [&](std::streampos at, std::streampos from) {
        const std::streampos end = out.tellp();
        out.seekp(at);
        out.writeInt(std::int32_t(end - from));
        out.seekp(end);
    };
    // The leading 0 is the place of the total size, and the last 1 is the number of layers.
    out.writeInt(0).writeString(iLayersManager::FileId).writeInt(1).writeInt(1).writeInt(1);
    out.writeString("B");
    const std::streampos sizeAt = out.tellp();
    out.writeInt(0);
    const std::streampos payload = out.tellp();
    // The layer's object record by hand: header, then one class part of version 3.
    out.writeString("iNodeLayer").writeInt(4242).writeString("layer B").writeInt(1);
    out.writeString("iNodeLayer").writeInt(3);
    const std::streampos partAt = out.tellp();
    out.writeInt(0);
    const std::streampos part = out.tellp();
    // One object: its class name, followed by the record that iWriteNodeGroup produces.
    out.writeInt(1).writeString("iNodeGroup");
    iNodeLayer::iWriteNodeGroup(x.get(), out);
    out.writeInt(0); // pairs
    // Patched from the inside out: the class part, the layer record, then the total. The total is
    // taken here, before the selection block and the current layer are appended, so it does not
    // count them.
    patchAt(partAt, part);
    patchAt(sizeAt, payload);
    patchAt(0, 0);
    out.writeInt(1).writeInt(x->getUniqueId()); // the selection block of B
    out.writeString("B");
    const std::string file = path("format1.vsk");
    writeFile(file, buffer.str());

    ASSERT_TRUE(manager->load(file)) << manager->getLastError();
    iNodeGroup* x2 = b->findObjectByName("x");
    ASSERT_NE(x2, nullptr);
    EXPECT_EQ(x2->getUniqueId(), x->getUniqueId());
    EXPECT_TRUE(b->isObjectSelected(x2));
    EXPECT_EQ(b->get_name(), "layer B");
    EXPECT_EQ(iLayersManager::getCurrentLayer(), b);
}

// An outside reader of the written-down layout finds the same document.
TEST_F(Manager, LayoutAgreesWithAnIndependentReader) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    // A missing or empty setting fails the test instead of skipping it, so the check cannot
    // silently drop out.
    ASSERT_TRUE(python && *python) << "VESK_PYTHON is not set: the layout check cannot run";
    ASSERT_TRUE(source && *source) << "VESK_SOURCE_DIR is not set";
    fillDocument();
    const std::string file = path("layout.vsk");
    ASSERT_TRUE(manager->saveAs(file));

    auto id = [](osg::Node* n) { return std::to_string(dynamic_cast<iNodeGroup*>(n)->getUniqueId()); };
    // Objects appear in the order they were added. The shared child c is listed once with both
    // parents, p and d, and the selection keeps the order in which it was made.
    const std::string expected = "layer A class iNodeLayer\n"
                                 "object tLink id " +
                                 id(p.get()) +
                                 " name p parents \n"
                                 "object iNodeGroup id " +
                                 id(c.get()) + " name c parents " + id(p.get()) + "," + id(d.get()) +
                                 "\n"
                                 "object iNodeGroup id " +
                                 id(d.get()) +
                                 " name d parents \n"
                                 "pairs \n"
                                 "selection " +
                                 id(c.get()) + "," + id(p.get()) +
                                 "\n"
                                 "layer B class iNodeLayer\n"
                                 "object iNodeGroup id " +
                                 id(q.get()) +
                                 " name q parents \n"
                                 "object iNodeGroup id " +
                                 id(r.get()) +
                                 " name r parents \n"
                                 "pairs " +
                                 id(r.get()) + ":" + id(q.get()) +
                                 "\n"
                                 "selection " +
                                 id(q.get()) +
                                 "\n"
                                 "current B\n";

    // The paths are quoted so that spaces in them survive the shell. Error output is merged into
    // the pipe and so appears in the failure message.
    const std::string command = "\"" + std::string(python) + "\" \"" + source +
                                "/framework/scene/document/tests/project_file_reader.py\" \"" + file +
                                "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char chunk[512];
    // Takes at most 511 characters at a time; a longer line arrives in pieces that are joined
    // again here.
    while (std::fgets(chunk, sizeof chunk, pipe))
        output += chunk;
    // pclose waits for the reader to end and returns its status, so it comes after the pipe has
    // been read to the end.
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output, expected);
}
