#pragma once
// Undo and redo by whole-document snapshots. Each stored step keeps the snapshot of the
// document taken before it; the snapshot taken for the next step is also the state after it.
// The newest step's own after-state is written as well once the change is made (when the event
// loop next runs after the step, after an interactive tool's release, after undo and redo), so
// that the snapshot with the highest number always holds the document as it stands: the crash
// recovery restores that one. A snapshot is a pair of files in the private temporary folder:
// "iUR<tag><number>_<unique>.iur", a text holding the snapshot number followed by the path of
// the data file, and that path plus "data", the document as a project file.

#include "korrin_export.h"

#include "platform/nodwell/sigslot.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>

class iLayersManager;
class QTimer;

class KORRIN_EXPORT iUndoRedoManager {
public:
    class iUndoRedoManagerItem {
    public:
        class iUndoRedoManagerState {
        public:
            explicit iUndoRedoManagerState(const std::string& indexPath = std::string(), int number = -1);
            // Deletes the snapshot files when it owns them.
            ~iUndoRedoManagerState();
            iUndoRedoManagerState(const iUndoRedoManagerState&) = delete;
            iUndoRedoManagerState& operator=(const iUndoRedoManagerState&) = delete;

            bool isShared() const { return _shared; }
            void setShared(bool shared) { _shared = shared; }
            int getNumber() const { return _number; }
            const std::string& getIndexPath() const { return _indexPath; }

        private:
            bool _shared = false;
            int _number;
            std::string _indexPath;
        };

        explicit iUndoRedoManagerItem(const std::string& name);
        ~iUndoRedoManagerItem();
        iUndoRedoManagerItem(const iUndoRedoManagerItem&) = delete;
        iUndoRedoManagerItem& operator=(const iUndoRedoManagerItem&) = delete;

        std::string getName() const { return _name; }
        iUndoRedoManagerState* getPrevState() const { return _prevState.get(); }
        iUndoRedoManagerState* getNewState() const { return _newState.get(); }
        // Replace the state by a new owning one (the old one goes, with its files if it owns them).
        iUndoRedoManagerState* setPrevState(const std::string& indexPath, int number);
        iUndoRedoManagerState* setNewState(const std::string& indexPath, int number);
        // The new state refers to the snapshot owned by the next step.
        iUndoRedoManagerState* setSharedNewState(const std::string& indexPath, int number);
        void clearNewState();

    private:
        std::string _name;
        std::unique_ptr<iUndoRedoManagerState> _prevState;
        std::unique_ptr<iUndoRedoManagerState> _newState;
    };

    // Without a layers manager no snapshot is taken.
    explicit iUndoRedoManager(iLayersManager* manager = nullptr);
    // Flushes (deleting the snapshot files unless locked).
    ~iUndoRedoManager();
    iUndoRedoManager(const iUndoRedoManager&) = delete;
    iUndoRedoManager& operator=(const iUndoRedoManager&) = delete;

    // Stores a step with a snapshot of the document as it is now; discards the redo list. The
    // after-state follows (scheduleAfterState).
    bool saveForUndo(const std::string& name);
    // Writes the document as it is now as the newest snapshot: the newest step's own
    // after-state (or, with every step undone, a resting snapshot of the document), unless the
    // newest snapshot already holds these very bytes. Nothing while no step is stored or
    // undone. False when nothing was written.
    bool storeAfterState();
    // storeAfterState when the event loop next runs (nothing without an application object).
    void scheduleAfterState();
    // Undoes the steps 0..index of the undo list (0 the newest; a negative index counts as 0).
    // A damaged snapshot, or one that is no project file, gives false (the manager's last
    // error says why) and flushes the history; nothing is thrown.
    bool undo(int index, bool keepRedo);
    // Redoes the steps 0..index of the redo list.
    bool redo(int index);
    void removeLastSaved();
    void flush();
    bool canUndo() const { return !_undoList.empty(); }
    bool canRedo() const { return !_redoList.empty(); }
    const std::list<std::unique_ptr<iUndoRedoManagerItem>>& getUndoList() const { return _undoList; }
    const std::list<std::unique_ptr<iUndoRedoManagerItem>>& getRedolist() const { return _redoList; }
    bool lock(bool locked);

    // The number of the last snapshot named.
    static int getNextUid() { return nextuid; }
    // The folder of the snapshot files (empty when no safe folder can be had).
    static std::string snapshotFolder();

    sigslot::signal0<> undoRedoChanged;

protected:
    // A new index file, created empty and exclusively, for the next snapshot number; empty
    // when it cannot be created.
    std::string composeUndoRedoName();
    bool writeUndoRedoData(int number, const std::string& indexPath);
    // The same with the document's bytes already taken.
    bool writeUndoRedoBytes(int number, const std::string& indexPath, const std::string& bytes);
    // Reads the snapshot and makes it the document. When the snapshot cannot be read, or
    // proves damaged, the document stays as it was and false is returned.
    bool readUndoRedoData(int number, const std::string& indexPath);

private:
    bool restore(iUndoRedoManagerItem::iUndoRedoManagerState* state);
    void clearList(std::list<std::unique_ptr<iUndoRedoManagerItem>>& list);
    bool documentBytes(std::string& bytes);
    void forgetAfterState() { _afterNumber = -1; }

    std::list<std::unique_ptr<iUndoRedoManagerItem>> _undoList;
    std::list<std::unique_ptr<iUndoRedoManagerItem>> _redoList;
    iLayersManager* _manager;
    bool _locked = false;
    // The snapshot of the document with every step undone (the redo list holds them all).
    std::unique_ptr<iUndoRedoManagerItem::iUndoRedoManagerState> _restingState;
    // The number, size and hash of the after-state written last; -1 when the document may no
    // longer be what it holds as the newest snapshot.
    int _afterNumber = -1;
    std::size_t _afterSize = 0;
    std::size_t _afterHash = 0;
    std::unique_ptr<QTimer> _afterStateTimer;

    static int nextuid;
};
