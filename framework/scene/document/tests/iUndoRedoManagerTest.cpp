#include "DocumentTestHelpers.h"

#include "framework/scene/document/iUndoRedoManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <memory>
#include <vector>

namespace {

using Item = iUndoRedoManager::iUndoRedoManagerItem;

class Undo : public testing::Test, public sigslot::has_slots<> {
protected:
    Undo() {
        // Snapshots go to the folder given by TEMP: a fresh one per test.
        qputenv("TEMP", folder.path().toLocal8Bit());
        manager.reset(new iLayersManager);
        layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        undo = manager->getUndoRedoManager();
        manager->modifiedChanged.connect(this, &Undo::modified);
        states.push_back(documentBytes(*manager));
    }
    ~Undo() override {
        manager.reset();
        qunsetenv("TEMP");
    }

    // Stores a step, then changes the document: one more object; the new state is kept.
    void step(const std::string& name) {
        manager->storeForUndo(name);
        layer->addObject(makeObject(name).get(), true);
        states.push_back(documentBytes(*manager));
    }

    // The data of the snapshot with the highest number (what the crash recovery restores).
    std::string newestSnapshot() const {
        int best = -1;
        std::string bytes;
        const QDir dir(folder.path());
        for (const QString& name : dir.entryList({"*.iur"}, QDir::Files)) {
            QFile index(dir.filePath(name));
            if (!index.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = index.readAll();
            int digits = 0;
            while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
                ++digits;
            const int number = text.left(digits).toInt();
            if (number <= best)
                continue;
            QFile data(QFile::decodeName(text.mid(digits)));
            if (!data.open(QIODevice::ReadOnly))
                continue;
            best = number;
            const QByteArray content = data.readAll();
            bytes.assign(content.constData(), std::size_t(content.size()));
        }
        return bytes;
    }

    int snapshotFiles(const char* pattern) const {
        return int(QDir(folder.path()).entryList({pattern}, QDir::Files).size());
    }
    std::string document() { return documentBytes(*manager); }
    void modified(bool value) { signalled.push_back(value); }

    QTemporaryDir folder;
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* layer;
    iUndoRedoManager* undo;
    std::vector<std::string> states; // states[k]: the document after k steps
    std::vector<bool> signalled;
};

} // namespace

TEST_F(Undo, UndoAndRedoRestoreExactStates) {
    step("one");
    step("two");
    step("three");
    EXPECT_EQ(snapshotFiles("*.iur"), 3);
    EXPECT_EQ(snapshotFiles("*.iurdata"), 3);
    EXPECT_EQ(undo->getUndoList().front()->getName(), "three");

    manager->setCurrentFileName("project.vsk");
    signalled.clear();
    manager->undo(0, true); // takes the after-snapshot of "three"
    EXPECT_EQ(snapshotFiles("*.iurdata"), 4);
    EXPECT_EQ(document(), states[2]);
    EXPECT_EQ(signalled, std::vector<bool>{true});
    EXPECT_EQ(manager->getCurrentFileName(), "project.vsk");

    manager->undo(1, true); // "two" and "one"
    EXPECT_EQ(document(), states[0]);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(signalled.back(), false); // nothing left to undo
    ASSERT_EQ(undo->getRedolist().size(), 3u);
    EXPECT_EQ(undo->getRedolist().front()->getName(), "one");

    manager->redo(0);
    EXPECT_EQ(document(), states[1]);
    EXPECT_EQ(signalled.back(), true);
    manager->redo(1);
    EXPECT_EQ(document(), states[3]);
    EXPECT_FALSE(undo->canRedo());

    // Out of range: nothing happens.
    EXPECT_FALSE(undo->undo(3, true));
    EXPECT_FALSE(undo->redo(0));
    EXPECT_EQ(document(), states[3]);
    // A negative index handles one step.
    EXPECT_TRUE(undo->undo(-4, true));
    EXPECT_EQ(document(), states[2]);
    EXPECT_EQ(manager->getCurrentFileName(), "project.vsk");
}

// A step undone without keeping it takes the snapshot it owned along: the step before it then
// takes a fresh after-snapshot when it is undone in its turn, so redo restores the right state.
TEST_F(Undo, DroppedStepsAndNewStepsDiscardTheirFiles) {
    step("one");
    step("two");
    manager->undo(0, false);
    EXPECT_EQ(document(), states[1]);
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(snapshotFiles("*.iurdata"), 1);

    manager->undo(0, true);
    EXPECT_EQ(document(), states[0]);
    manager->redo(0);
    EXPECT_EQ(document(), states[1]);

    manager->undo(0, true);
    EXPECT_EQ(snapshotFiles("*.iurdata"), 2);
    step("other"); // discards the redo list and the two snapshots of its step
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(snapshotFiles("*.iurdata"), 1);
    EXPECT_EQ(snapshotFiles("*.iur"), 1);
}

// Withdrawing a step gives the document the modified state it had before the step was stored;
// a withdrawal with no step stored since the document was saved or reset changes nothing.
TEST_F(Undo, WithdrawingAStepRestoresTheModifiedStateBeforeIt) {
    struct Spy : sigslot::has_slots<> {
        std::vector<bool> values;
        void hit(bool v) { values.push_back(v); }
    } spy;
    manager->modifiedChanged.connect(&spy, &Spy::hit);
    // The document, unmodified or modified by "before"; then "withdrawn" is stored and withdrawn
    // (twice: the second withdrawal has no step of its own).
    for (bool modifiedBefore : {false, true}) {
        SCOPED_TRACE(modifiedBefore);
        manager->resetDbState();
        if (modifiedBefore)
            step("before");
        manager->storeForUndo("withdrawn");
        spy.values.clear();
        manager->cancelUndoStore();
        EXPECT_EQ(manager->dbChanged(), modifiedBefore);
        manager->cancelUndoStore();
        EXPECT_EQ(manager->dbChanged(), modifiedBefore);
        EXPECT_EQ(spy.values, (std::vector<bool>{modifiedBefore, modifiedBefore}));
    }
    // Nothing stored since the document was reset: still unmodified.
    manager->resetDbState();
    manager->cancelUndoStore();
    EXPECT_FALSE(manager->dbChanged());
}

TEST_F(Undo, RemoveLastSavedAndFlush) {
    step("one");
    step("two");
    EXPECT_EQ(iUndoRedoManager::getNextUid(), 2);
    manager->cancelUndoStore();
    EXPECT_TRUE(manager->dbChanged()); // "one" changed the document before the withdrawn step
    EXPECT_EQ(iUndoRedoManager::getNextUid(), 1);
    EXPECT_EQ(snapshotFiles("*.iurdata"), 1);
    EXPECT_EQ(undo->getUndoList().front()->getNewState(), nullptr);
    step("again");
    EXPECT_EQ(undo->getUndoList().front()->getPrevState()->getNumber(), 2);

    undo->flush();
    EXPECT_EQ(snapshotFiles("*"), 0);
    step("first");
    EXPECT_EQ(undo->getUndoList().front()->getPrevState()->getNumber(), 1);
}

// The snapshot with the highest number is the document as it stands after every change: the
// newest step's after-state (written when the event loop runs after the step, so after the
// change), after a change without a step of its own, after undo and redo, with every step
// undone, and after a withdrawn step; an after-state already holding the document is not
// written again.
TEST_F(Undo, TheNewestSnapshotHoldsTheDocumentAfterEveryChange) {
    int argc = 1;
    char name[] = "undo";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto runLoop = [] { QCoreApplication::processEvents(); };

    step("one");
    step("two");
    EXPECT_EQ(newestSnapshot(), states[1]) << "before the loop ran: the state before the step";
    runLoop();
    EXPECT_EQ(newestSnapshot(), states[2]);
    EXPECT_EQ(snapshotFiles("*.iurdata"), 3);
    EXPECT_FALSE(undo->storeAfterState()) << "nothing new";
    EXPECT_EQ(snapshotFiles("*.iurdata"), 3);

    // A change the step's tool makes later (a drag, a second click).
    layer->addObject(makeObject("later").get(), true);
    EXPECT_TRUE(undo->storeAfterState());
    const std::string afterLater = document();
    EXPECT_EQ(newestSnapshot(), afterLater);
    EXPECT_EQ(snapshotFiles("*.iurdata"), 3) << "the step's after-state replaced";

    manager->undo(0, true);
    runLoop();
    EXPECT_EQ(document(), states[1]);
    EXPECT_EQ(newestSnapshot(), states[1]);
    manager->redo(0);
    runLoop();
    EXPECT_EQ(document(), afterLater) << "redo gives the state after the later change";
    EXPECT_EQ(newestSnapshot(), afterLater);

    manager->undo(1, true);
    runLoop();
    EXPECT_EQ(document(), states[0]);
    EXPECT_EQ(newestSnapshot(), states[0]) << "every step undone: a resting snapshot";
    manager->redo(0);
    runLoop();
    EXPECT_EQ(newestSnapshot(), states[1]);

    step("three"); // discards the redo list
    runLoop();
    EXPECT_EQ(newestSnapshot(), states.back());
    manager->storeForUndo("withdrawn");
    manager->cancelUndoStore();
    runLoop();
    EXPECT_EQ(newestSnapshot(), states.back());
    EXPECT_EQ(document(), states.back());

    // Redo and undo still restore exact states with the after-states in place.
    manager->undo(0, true);
    EXPECT_EQ(document(), states[1]);
    manager->redo(0);
    EXPECT_EQ(document(), states.back());
}

// Snapshot files are outside input: a path read back from one is never deleted unless it lies
// in the snapshot folder, and a snapshot that does not match leaves the document as it is.
TEST_F(Undo, TamperedSnapshotsAreRefused) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim.iurdata");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    step("one");
    const QString index = QString::fromStdString(undo->getUndoList().front()->getPrevState()->getIndexPath());
    {
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("1" + QFile::encodeName(victim));
    }
    // Reading the victim finds no project file: refused like the other damaged snapshots, with
    // the reason, and nothing thrown out of undo.
    bool restored = true;
    EXPECT_NO_THROW(restored = undo->undo(0, false));
    EXPECT_FALSE(restored);
    EXPECT_EQ(manager->getLastError(), "not a project file");
    EXPECT_EQ(document(), states[1]);
    EXPECT_FALSE(undo->canUndo() || undo->canRedo()); // flushed: the lists had moved
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_FALSE(QFile::exists(index));

    step("two");
    const QString second =
        QString::fromStdString(undo->getUndoList().front()->getPrevState()->getIndexPath());
    {
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("77" + QFile::encodeName(second) + "data"); // another number
    }
    EXPECT_FALSE(undo->undo(0, false));
    EXPECT_EQ(document(), states[2]);
    EXPECT_FALSE(undo->canUndo()); // the history is flushed

    // A snapshot cut short: refused, and the document read back as it was.
    step("three");
    const std::string data = undo->getUndoList().front()->getPrevState()->getIndexPath() + "data";
    QFile::resize(QString::fromStdString(data), 60);
    EXPECT_FALSE(undo->undo(0, false));
    EXPECT_EQ(document(), states[3]);
}

TEST(UndoWithoutManager, TakesNoSnapshot) {
    iUndoRedoManager undo(nullptr);
    EXPECT_FALSE(undo.saveForUndo("x"));
    EXPECT_FALSE(undo.undo(0, true));
}
