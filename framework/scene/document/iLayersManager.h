#pragma once
// The process-wide registry of the document's layers, with the current layer and its history,
// the open project file (name, modified flag), the undo manager, and the progress and check
// display interfaces. It writes the whole document into one stream (the project file and the
// undo snapshots) and reads it back. Layout of the stream: framework/scene/design.md, "Project file".
//
// The layer registry, the current layer and the layers' scene root are shared by every
// manager; the launcher makes exactly one manager, which getInstance() returns.

#include "korrin_export.h"

#include "framework/scene/document/iUndoStepKind.h"

#include "platform/kestrum/Kestrum.h"
#include "platform/nodwell/sigslot.h"

#include <osg/Group>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class iBaseModel;
class iExceptionManagerInterface;
class iLayerManagerHistory;
class iNodeGroup;
class iNodeLayer;
class iProgressInterface;
class iUndoRedoManager;

class KORRIN_EXPORT iLayersManager : public Kestrum {
    KESTRUM_DECLARE(iLayersManager, Kestrum, 1)

public:
    // The id that opens every project file.
    static const char* const FileId;

    // Becomes the instance of getInstance(); the layers get a new scene root.
    iLayersManager();
    ~iLayersManager() override;
    iLayersManager(const iLayersManager&) = delete;
    iLayersManager& operator=(const iLayersManager&) = delete;

    // The manager constructed last (null once it is destroyed).
    static iLayersManager* getInstance();

    // ---- layers --------------------------------------------------------------------------
    // The layer registered under `name`; a new layer of `className` when the name is new (null,
    // registering nothing, for an unknown class). The first layer registered becomes current.
    static iNodeLayer* registerNodeLayerClass(const std::string& className, const std::string& name);
    // Null for a name not registered and for a ghost layer.
    static iNodeLayer* getLayer(const std::string& name);
    // Every layer that is not a ghost, in ascending name order.
    static void getLayersList(std::vector<iNodeLayer*>& layers);
    static iNodeLayer* getCurrentLayer();
    static bool setCurrentLayer(const std::string& name);
    static bool setCurrentLayer(iNodeLayer* layer);
    // The group holding the roots of all registered layers ("iObjectsLayerRoot").
    static osg::Group* getLayersRoot();
    // The first object with this id in the layers that are not ghosts, in name order.
    iNodeGroup* findObjectByUniqueId(std::int32_t uid);
    iLayerManagerHistory* getHistoryManager() { return _history.get(); }

    // ---- loop ----------------------------------------------------------------------------
    // The per-frame step of every layer that is not a ghost, unless the loop is locked.
    void loop();
    bool lockLoop(bool locked);
    bool isLoopLocked() const { return _loopLocked; }

    // ---- document ------------------------------------------------------------------------
    // Removes every object of every layer and drops the ghost layers; the document becomes
    // unnamed and unmodified.
    void emptyAllLayers();
    // Destroys every layer and empties the registry.
    void freeLayerObjects();
    // Writes the whole document. False when a write failed (what was written stays).
    bool saveToStream(iOutStream& out);
    // Reads a document into the registered layers as they stand. Throws the character string
    // "i_invalid_ff_id" when the stream is not a project file. False when the stream is damaged
    // or cut short (the layers then hold what could be read; getLastError() tells why).
    bool loadFromStream(iInStream& in);
    // Writes the document to `path`; false (the file untouched, the document still modified)
    // for an empty path or when the document or the file cannot be written.
    bool saveAs(const std::string& path);
    bool save() { return saveAs(getCurrentFileName()); }
    // Replaces the document by the project file at `path`. Throws "i_invalid_ff_id" for a file
    // that is no project file; false for an empty path or a file that cannot be read or is
    // damaged. In every failing case the open document, its name and its state are kept.
    bool load(const std::string& path);
    // Why the last load or save failed, in words: the technical account (which layer, which
    // record, the path), for logs and tests.
    const std::string& getLastError() const { return _lastError; }
    // The same failure as the user reads it: one sentence of the catalogue, translated (UTF-8),
    // naming neither path nor record; the window that reports it names the file.
    const std::string& getLastErrorMessage() const { return _lastErrorMessage; }
    // The untranslated texts of getLastErrorMessage().
    static const char* const CannotOpenText;
    static const char* const CannotReadText;
    static const char* const NotAProjectText;
    static const char* const DamagedText;
    static const char* const CannotWriteText;
    static const char* const DocumentNotWrittenText;
    std::string getCurrentFileName() const { return _fileName; }
    void setCurrentFileName(const std::string& name) { _fileName = name; }
    bool dbChanged() const { return _modified; }
    void resetDbState();

    // ---- undo ----------------------------------------------------------------------------
    // Marks the document modified and stores an undo step named `name` of the document as it
    // is now: call it before changing the document. For a step of the model,
    // modelAboutToChange is emitted first, so that what its listeners mark out of date is
    // already so in the snapshot (an undo of the step does not bring it back up to date).
    void storeForUndo(const std::string& name, iUndoStepKind kind = iUndoStepKind::Model);
    // Withdraws the step stored last and gives the document back the modified state it had
    // before that step was stored.
    void cancelUndoStore();
    void undo(int index, bool keepRedo);
    void redo(int index);
    iUndoRedoManager* getUndoRedoManager() { return _undo.get(); }
    bool getUndoRedoEnabled() const { return _undoEnabled; }
    void setUndoRedoEnabled(bool enabled) { _undoEnabled = enabled; }

    // ---- interfaces held -----------------------------------------------------------------
    // Never null: the default (silent) interface when none is set or progress is disabled.
    iProgressInterface* getProgressInterface();
    void setProgressInterface(iProgressInterface* progress) { _progress = progress; }
    bool setProgressInterfaceEnabled(bool enabled);
    iExceptionManagerInterface* getExceptionManagerInterface();
    void setExceptionManagerInterface(iExceptionManagerInterface* display) { _exceptionDisplay = display; }

    // ---- signals, in this order ----------------------------------------------------------
    sigslot::signal1<iBaseModel*> currentLayerChanged;
    sigslot::signal1<iBaseModel*> layerAdded;
    sigslot::signal0<> aboutToEmptyLayers;
    sigslot::signal0<> saveStarted;
    sigslot::signal0<> saveFinished;
    sigslot::signal0<> loadStarted;
    sigslot::signal0<> loadFinished;
    sigslot::signal1<bool> modifiedChanged;
    sigslot::signal1<const std::string&> fileNameChanged;
    // The name of a model step about to be stored (storeForUndo).
    sigslot::signal1<const std::string&> modelAboutToChange;

protected:
    friend class iLayersManagerLock;
    friend class iUndoRedoManager;

    virtual void undoImplementation(int index, bool keepRedo);
    virtual void redoImplementation(int index);
    virtual void storeForUndoImplementation(const std::string& name);
    virtual void cancelUndoStoreImplementation();

    static bool lockCurrentLayer(bool locked);

public:
    // Replaces the document by the project stream in `bytes` (what load and undo read). The id
    // is checked first (throws "i_invalid_ff_id", nothing touched); when the stream proves
    // damaged, the previous document's very objects, layers and selection are put back and
    // false returned.
    bool replaceDocument(const std::string& bytes);

private:
    iProgressInterface* _progress = nullptr;
    iExceptionManagerInterface* _exceptionDisplay = nullptr;
    bool _progressEnabled = true;
    bool _loopLocked = false;
    std::unique_ptr<iLayerManagerHistory> _history;
    bool _undoEnabled = true;
    std::unique_ptr<iUndoRedoManager> _undo;
    std::string _fileName;
    bool _modified = false;
    // The modified state before the last stored step, while that step may still be withdrawn.
    bool _modifiedBeforeStore = false;
    bool _storePending = false;
    std::string _lastError;
    std::string _lastErrorMessage;

    // Records a failure: the catalogue text the user reads and the technical account.
    void setLastError(const char* reason, std::string detail);
};

// The back and forward history of current layers (at most 16 names, oldest first).
class KORRIN_EXPORT iLayerManagerHistory : public Kestrum {
    KESTRUM_DECLARE(iLayerManagerHistory, Kestrum, 1)

public:
    // Follows the manager's current layer (when there is a manager).
    explicit iLayerManagerHistory(iLayersManager* manager);

    bool goPrev();
    bool goNext();
    bool goTo(int index);
    bool canGoPrev() const;
    bool canGoNext() const;
    int getHistorySize() const { return int(_names.size()); }
    int getCurrentIndex() const { return _index; }
    // The names before the current one, the nearest first.
    std::list<std::string> getPrevClasses() const;
    // The names after the current one, in order.
    std::list<std::string> getNextClasses() const;
    void clear();

    void slotCurrentLayerChanged(iBaseModel* layer);

    sigslot::signal0<> historyChanged;

    static constexpr int MaxSize = 16;

private:
    void moveTo(int index);

    iLayersManager* _manager;
    std::vector<std::string> _names;
    int _index = -1;
};

// While it lives the current layer cannot change; the outermost lock makes the layer that was
// current when it began current again.
class KORRIN_EXPORT iLayersManagerLock {
public:
    iLayersManagerLock();
    ~iLayersManagerLock();
    iLayersManagerLock(const iLayersManagerLock&) = delete;
    iLayersManagerLock& operator=(const iLayersManagerLock&) = delete;

private:
    bool _previous;
    std::string _layerName;
};

// While it lives the loop of the process-wide manager is locked.
class KORRIN_EXPORT iLoopLock {
public:
    iLoopLock();
    ~iLoopLock();
    iLoopLock(const iLoopLock&) = delete;
    iLoopLock& operator=(const iLoopLock&) = delete;

private:
    bool _previous;
};

// Finds objects anywhere in the document on behalf of one object (for link resolution).
class KORRIN_EXPORT iNodeFinder {
public:
    explicit iNodeFinder(iNodeGroup* object = nullptr);
    iNodeFinder(const iNodeFinder& other) = default;
    iNodeFinder& operator=(const iNodeFinder& other) = default;
    ~iNodeFinder();

    // The object with this id in the document of the process-wide manager, or null.
    iNodeGroup* findObjectByUniqueId(std::int32_t uid);

private:
    osg::observer_ptr<iNodeGroup> _object;
};
