/*
 * Keeps one registry of named layers for the whole process and moves the complete document between
 * that registry, streams and files. Saving goes from saveAs through saveToStream into memory and
 * then to disk; loading goes from load through replaceDocument, which sets the open document
 * aside, to loadFromStream, and puts the old one back if the new one is refused. Layers unknown
 * here travel as ghosts that carry their payload unread. The undo calls and the history of current
 * layers hang on the same manager, and small scope guards restore flags, cursor and stream state
 * on every way out.
 */
#include "framework/scene/document/iLayersManager.h"

#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iProgressInterface.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "platform/kestrum/KestrumNames.h"
#include "translation/Lingwe.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

KESTRUM_REGISTER(iLayersManager)
KESTRUM_DESCRIBE(iLayerManagerHistory)

const char* const iLayersManager::FileId = "Korrin::iLayersManager::id::240608";

const char* const iLayersManager::CannotOpenText = "Il file non può essere aperto.";
const char* const iLayersManager::CannotReadText = "Il file non può essere letto.";
const char* const iLayersManager::NotAProjectText = "Il file non è un progetto.";
const char* const iLayersManager::DamagedText = "Il file di progetto è danneggiato o incompleto.";
const char* const iLayersManager::CannotWriteText = "Il file non può essere scritto.";
const char* const iLayersManager::DocumentNotWrittenText = "Il documento non può essere scritto per intero.";

namespace {

// The state shared by every manager.
struct SharedState {
    // Ghost layers are entries here too, so code that walks the map directly must test isGhost().
    // The map's order by name is also the order in which layers are written.
    std::map<std::string, osg::ref_ptr<iNodeLayer>> nodelayers;
    // Observes without owning: a current layer that is destroyed elsewhere reads as null instead
    // of dangling.
    osg::observer_ptr<iNodeLayer> curnodelayer;
    osg::ref_ptr<osg::Group> layersroot;
    bool lockcurrentlayer = false;
    iLayersManager* instance = nullptr;
};

void freeRegistry();

// The registry lives on the heap and is never destroyed by the process's exit handlers: an
// exit() with the window open (Qt calls exit(1) when its display goes) must not destroy layers
// whose views still listen, long after Qt's own services are gone. It is emptied when the
// layers manager goes, or at the latest when the application object goes.
SharedState& shared() {
    // Built once, at the first call. The clean-up routine is registered then, and only if an
    // application object already exists.
    static SharedState* state = [] {
        auto* created = new SharedState;
        if (QCoreApplication::instance())
            qAddPostRoutine(&freeRegistry);
        return created;
    }();
    return *state;
}

void freeRegistry() {
    SharedState& s = shared();
    std::map<std::string, osg::ref_ptr<iNodeLayer>> layers;
    // Swapped out first, so that anything a dying layer looks up finds an empty registry and not a
    // map in the middle of being cleared. The layers leave the scene next, and the registry's
    // references go last.
    layers.swap(s.nodelayers);
    s.curnodelayer = nullptr;
    if (s.layersroot.valid())
        s.layersroot->removeChildren(0, s.layersroot->getNumChildren());
    layers.clear();
}

iProgressInterface& defaultProgress() {
    static iProgressInterface progress;
    return progress;
}

iExceptionManagerInterface& defaultExceptionDisplay() {
    static iExceptionManagerInterface display;
    return display;
}

// Drops a layer from the registry and from the layers' scene root.
void unregisterLayer(std::map<std::string, osg::ref_ptr<iNodeLayer>>::iterator it) {
    // The erase comes last because it may drop the final reference to the layer, which the lines
    // before still use. It also invalidates the iterator, so a caller that walks the map must take
    // the next one beforehand.
    SharedState& s = shared();
    iNodeLayer* layer = it->second.get();
    if (s.layersroot.valid())
        s.layersroot->removeChild(layer->getRoot());
    // Cleared by hand because the layer may outlive its entry: replaceDocument, for one, holds
    // references of its own, and the observer would then go on pointing at an unregistered layer.
    if (s.curnodelayer.get() == layer)
        s.curnodelayer = nullptr;
    s.nodelayers.erase(it);
}

// Sets the stream's exception mask for a scope, clearing its state when it ends.
class ExceptionMask {
public:
    // With the mask set, a failed read or write throws at the point of failure, so the save and
    // load code needs no test after each call.
    ExceptionMask(std::ios& stream, std::ios::iostate mask)
        : _stream(stream), _previous(stream.exceptions()) {
        _stream.exceptions(mask);
    }
    ~ExceptionMask() {
        // Restoring a mask while a matching error bit is set throws at once, so the state is
        // cleared first. The catch keeps an exception from leaving the destructor, which would end
        // the program. A caller therefore learns of a failure from the returned bool and not from
        // the stream's state.
        _stream.clear();
        try {
            _stream.exceptions(_previous);
        } catch (const std::exception&) {
        }
    }

private:
    std::ios& _stream;
    std::ios::iostate _previous;
};

// A read failure in the system's words: a stream that ran out of bytes says so, not in the
// library's own text.
std::string readErrorText(const std::exception& e) {
    // The text of what() for this type differs between standard libraries, so it is replaced by a
    // fixed one; the reader's own errors keep their words.
    if (dynamic_cast<const std::ios_base::failure*>(&e))
        return "the data ends before the record it holds";
    return e.what();
}

std::streamoff position(iInStream& in) {
    return std::streamoff(in.tellg());
}

// Restores the manager's progress-enabled flag when a scope ends.
class ProgressOff {
public:
    // The value restored is the one found on entry, not simply true, so scopes nest: an inner one
    // that ends leaves progress off for the outer one. The manager must outlive the scope.
    explicit ProgressOff(iLayersManager* manager)
        : _manager(manager), _previous(manager->setProgressInterfaceEnabled(false)) {}
    ~ProgressOff() { _manager->setProgressInterfaceEnabled(_previous); }

private:
    iLayersManager* _manager;
    bool _previous;
};

// The wait cursor while a scope lives, when there is a GUI application to show it.
class WaitCursor {
public:
    // The cast gives null both without an application and with a console-only one. The answer is
    // remembered because Qt stacks override cursors: each one set must be matched by exactly one
    // restore.
    WaitCursor() : _shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (_shown)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool _shown;
};

} // namespace

// ---- construction -----------------------------------------------------------------------------

iLayersManager::iLayersManager() {
    SharedState& s = shared();
    // The shared state is filled before the history and the undo manager are built, so both are
    // constructed with getInstance() and the scene root already in place.
    s.instance = this;
    s.layersroot = new osg::Group;
    s.layersroot->setName("iObjectsLayerRoot");
    _history.reset(new iLayerManagerHistory(this));
    _undo.reset(new iUndoRedoManager(this));
}

iLayersManager::~iLayersManager() {
    // The layers go first, while the history and undo members still exist for whatever their
    // removal sets off.
    freeLayerObjects();
    _history.reset();
    _undo.reset(); // flushes, deleting the snapshot files
    // A manager built later may have taken the place already; its pointer must survive this one's
    // end.
    if (shared().instance == this)
        shared().instance = nullptr;
}

iLayersManager* iLayersManager::getInstance() {
    return shared().instance;
}

// ---- layers -----------------------------------------------------------------------------------

iNodeLayer* iLayersManager::registerNodeLayerClass(const std::string& className, const std::string& name) {
    SharedState& s = shared();
    // A known name wins whatever className says: the existing layer is returned, even a ghost, and
    // nothing new is made.
    auto it = s.nodelayers.find(name);
    if (it != s.nodelayers.end())
        return it->second.get();
    // Checked by name before anything is made: the constructor of another registered class
    // (a second layers manager) would already act on the shared state.
    Kestrum* created = Kestrum::newClassOf(className, iNodeLayer::staticClassName());
    osg::ref_ptr<iNodeLayer> layer = dynamic_cast<iNodeLayer*>(created);
    // The object may exist and still not be a layer, so it is deleted here; if nothing was
    // created, deleting null does nothing.
    if (!layer) {
        delete created;
        return nullptr;
    }
    if (!name.empty())
        layer->setModelId(name);
    // The entry must exist before the signal goes out and before setCurrentLayer(name), which
    // finds the layer through the registry. Listeners of layerAdded hear of a first layer before
    // it becomes current.
    s.nodelayers[name] = layer;
    if (s.layersroot.valid())
        s.layersroot->addChild(layer->getRoot());
    if (s.instance)
        s.instance->layerAdded(layer.get());
    if (s.nodelayers.size() == 1)
        setCurrentLayer(name);
    return layer.get();
}

iNodeLayer* iLayersManager::getLayer(const std::string& name) {
    SharedState& s = shared();
    auto it = s.nodelayers.find(name);
    if (it == s.nodelayers.end() || it->second->isGhost())
        return nullptr;
    return it->second.get();
}

void iLayersManager::getLayersList(std::vector<iNodeLayer*>& layers) {
    layers.clear();
    for (auto& entry : shared().nodelayers)
        if (!entry.second->isGhost())
            layers.push_back(entry.second.get());
}

iNodeLayer* iLayersManager::getCurrentLayer() {
    return shared().curnodelayer.get();
}

bool iLayersManager::setCurrentLayer(const std::string& name) {
    SharedState& s = shared();
    if (s.lockcurrentlayer)
        return false;
    // A name that is unknown or belongs to a ghost leaves the current layer as it was, yet the
    // signal still goes out, carrying null. Listeners must accept null, as the history does.
    iNodeLayer* layer = getLayer(name);
    if (layer)
        s.curnodelayer = layer;
    if (s.instance)
        s.instance->currentLayerChanged(layer);
    return layer != nullptr;
}

bool iLayersManager::setCurrentLayer(iNodeLayer* layer) {
    SharedState& s = shared();
    if (s.lockcurrentlayer)
        return false;
    // Unlike the overload by name, this one takes the pointer as given: null clears the current
    // layer, and no check is made that the layer is registered.
    s.curnodelayer = layer;
    if (s.instance)
        s.instance->currentLayerChanged(layer);
    return true;
}

bool iLayersManager::lockCurrentLayer(bool locked) {
    // Handing back the old state lets locks nest: each holder puts back what it found, and only
    // the outermost one really unlocks.
    const bool previous = shared().lockcurrentlayer;
    shared().lockcurrentlayer = locked;
    return previous;
}

osg::Group* iLayersManager::getLayersRoot() {
    return shared().layersroot.get();
}

iNodeGroup* iLayersManager::findObjectByUniqueId(std::int32_t uid) {
    for (auto& entry : shared().nodelayers)
        if (!entry.second->isGhost())
            if (iNodeGroup* object = entry.second->findObjectByUniqueId(uid))
                return object;
    return nullptr;
}

// ---- loop -------------------------------------------------------------------------------------

void iLayersManager::loop() {
    if (_loopLocked)
        return;
    // Works on a copy of the list, so a layer registered during a step does not disturb the walk
    // and gets its first step in the next call. The pointers own nothing: a step must not destroy
    // a layer that is still to come.
    std::vector<iNodeLayer*> layers;
    getLayersList(layers);
    for (iNodeLayer* layer : layers)
        layer->loop();
}

bool iLayersManager::lockLoop(bool locked) {
    const bool previous = _loopLocked;
    _loopLocked = locked;
    return previous;
}

// ---- document ---------------------------------------------------------------------------------

void iLayersManager::emptyAllLayers() {
    // Emitted while the objects still exist, so that listeners can let go of them.
    aboutToEmptyLayers();
    SharedState& s = shared();
    for (auto it = s.nodelayers.begin(); it != s.nodelayers.end();) {
        auto next = std::next(it);
        // Holds the layer through its removal from the registry, and the successor is taken before
        // that because the erase invalidates the iterator. Ordinary layers lose their objects but
        // stay registered, ready to be read into.
        osg::ref_ptr<iNodeLayer> layer = it->second;
        if (layer->isGhost())
            unregisterLayer(it);
        else
            layer->removeAllObjects();
        it = next;
    }
    _storePending = false;
    _modified = false;
    modifiedChanged(false);
    _fileName.clear();
    fileNameChanged(_fileName);
}

void iLayersManager::freeLayerObjects() {
    SharedState& s = shared();
    // Starts again from begin() each time instead of keeping an iterator, so changes made to the
    // registry while a layer is destroyed do no harm.
    while (!s.nodelayers.empty())
        unregisterLayer(s.nodelayers.begin());
    s.curnodelayer = nullptr;
}

bool iLayersManager::saveToStream(iOutStream& out) {
    saveStarted();
    bool ok = true;
    {
        ExceptionMask mask(out, std::ios::failbit | std::ios::badbit);
        try {
            const std::streampos p0 = out.tellp();
            // A placeholder for the total size, overwritten once the end of the layer table is
            // known. The sizes need a stream that can seek, and are differences of positions, so
            // the document may start anywhere: a table from 64 to 564 gives 500, just as one from
            // 0 to 500 does.
            out.writeInt(0);
            out.writeString(FileId);
            out.writeInt(2);
            out.writeInt(getClassVersion());
            SharedState& s = shared();
            out.writeInt(std::int32_t(s.nodelayers.size()));
            for (auto& [name, layer] : s.nodelayers) {
                out.writeString(name);
                const std::streampos p1 = out.tellp();
                out.writeInt(0);
                const std::streampos p2 = out.tellp();
                try {
                    if (layer->isGhost()) {
                        // A ghost's payload goes back out without being wrapped in an object
                        // record, so a layer this program cannot read survives a load and a save.
                        // A ghost without a node gets an empty payload of size 0.
                        iGhostLayer* ghostLayer = dynamic_cast<iGhostLayer*>(layer.get());
                        if (iGhostNode* ghost = ghostLayer ? ghostLayer->getGhostNode() : nullptr)
                            ghost->writeData(out);
                    } else {
                        Kestrum::writeObject(layer.get(), out);
                    }
                } catch (const std::exception& e) {
                    // The layer's payload ends where the failure left it; the next layer follows.
                    ok = false;
                    setLastError(DocumentNotWrittenText,
                                 "the layer " + name + " could not be written: " + e.what());
                    // The error bits must go before the stream can be positioned again to fill in
                    // the size. The partial payload gets its true length, which keeps the
                    // following records findable, though the save as a whole still reports false.
                    out.clear();
                }
                // Goes back to fill in the payload size, then returns to the end. With p2 at 120
                // and p3 at 420 the size is 300, not counting the size field itself.
                const std::streampos p3 = out.tellp();
                out.seekp(p1);
                out.writeInt(std::int32_t(p3 - p2));
                out.seekp(p3);
            }
            const std::streampos p4 = out.tellp();
            // The total runs from p0, so it includes its own field, but it stops before the name
            // of the current layer written below. loadFromStream makes its check at the same
            // point.
            out.seekp(p0);
            out.writeInt(std::int32_t(p4 - p0));
            out.seekp(p4);
            iNodeLayer* current = getCurrentLayer();
            out.writeString(current ? current->getModelId() : std::string());
        } catch (const std::exception& e) {
            ok = false;
            setLastError(DocumentNotWrittenText,
                         std::string("the document could not be written: ") + e.what());
        }
    }
    saveFinished();
    return ok;
}

bool iLayersManager::loadFromStream(iInStream& in) {
    loadStarted();
    bool ok = true;
    {
        ExceptionMask mask(in, std::ios::failbit | std::ios::badbit);
        try {
            const std::streamoff p0 = position(in);
            const std::int32_t total = in.readInt();
            const std::string id = in.readString();
            // The thrown string is no std::exception, so the handler at the end of this function
            // does not catch it and it reaches the caller.
            if (id != FileId) {
                setLastError(NotAProjectText, "not a project file");
                throw "i_invalid_ff_id";
            }
            const std::int32_t format = in.readInt();
            in.readInt(); // the writer's class version
            const std::int32_t count = in.readInt();
            // A damaged count is refused before the loop starts: it must be zero or more, and the
            // rest of the stream must have room for that many records at 8 bytes each.
            if (count < 0 || !in.canHold(count, 8))
                throw KestrumReadError("bad layer count " + std::to_string(count));

            SharedState& s = shared();
            std::vector<iNodeLayer*> read;
            for (std::int32_t i = 0; i < count; ++i) {
                const std::string name = in.readString();
                const std::int32_t size = in.readInt();
                if (size < 0 || !in.canHold(size, 1))
                    throw KestrumReadError("the layer " + kestrum::quotedName(name) + " claims " +
                                           std::to_string(size) +
                                           " bytes, more than the file holds after it");
                const std::streamoff start = position(in);
                // getLayer gives null for a ghost as well, so a name held by a ghost takes the
                // other branch and the old ghost is replaced.
                if (iNodeLayer* layer = getLayer(name)) {
                    try {
                        Kestrum::readObject(layer, in);
                        read.push_back(layer);
                    } catch (const std::exception& e) {
                        // The layer keeps what was read; the next record starts after its payload.
                        ok = false;
                        setLastError(DamagedText, "the layer " + kestrum::quotedName(name) +
                                                      " is damaged: " + readErrorText(e));
                        // Cleared first, since a seek on a failed stream fails too. With start at
                        // 120 and size 300 reading resumes at 420, wherever inside the payload the
                        // failure came.
                        in.clear();
                        in.seekg(start + size);
                    }
                } else {
                    // No layer of that name here: keep its payload unread, as it came.
                    osg::ref_ptr<iGhostNode> ghost = new iGhostNode;
                    // The ghost is registered below but its root is not added to the layers' scene
                    // root, and neither layerAdded nor any other signal announces it.
                    ghost->readData(in, size);
                    osg::ref_ptr<iGhostLayer> ghostLayer = new iGhostLayer;
                    ghostLayer->setModelId(name);
                    ghostLayer->addObject(ghost.get(), true);
                    auto old = s.nodelayers.find(name);
                    if (old != s.nodelayers.end())
                        unregisterLayer(old);
                    s.nodelayers[name] = ghostLayer;
                }
            }
            // Compared before the name of the current layer is read, because the total does not
            // cover that name. On a mismatch no links are resolved and the current layer is not
            // changed.
            if (position(in) - p0 != total) {
                // The layer table does not end where the header says: nothing read can be trusted.
                ok = false;
                setLastError(DamagedText, "the project file is inconsistent (wrong total size)");
            } else {
                // Two full passes: every layer finishes its objects' links before the first layer
                // resolves its own, so the second pass can rely on the first in all layers.
                for (auto& entry : s.nodelayers)
                    entry.second->resolveObjectsLinks();
                for (auto& entry : s.nodelayers)
                    entry.second->resolveLinks();
                // In format 1 a selection for each layer follows the table. Only layers read
                // without error take part, in file order, and a selection that fails is passed
                // over without making the load fail.
                if (format == 1) {
                    for (iNodeLayer* layer : read) {
                        try {
                            layer->loadLayersSelection(in);
                        } catch (const std::exception&) {
                            in.clear();
                        }
                    }
                }
                // Read last, when all layers are in place for the lookup by name. An empty name
                // means that no layer was current at the save.
                const std::string current = in.readString();
                if (!current.empty())
                    setCurrentLayer(current);
            }
        } catch (const std::exception& e) {
            ok = false;
            setLastError(DamagedText,
                         std::string("the project file is damaged or cut short: ") + readErrorText(e));
        }
    }
    loadFinished();
    return ok;
}

bool iLayersManager::replaceDocument(const std::string& bytes) {
    {
        // The id first: a foreign file must not cost the open document anything.
        std::stringbuf buffer(bytes, std::ios::in);
        iInStream in(&buffer);
        in.readInt();
        if (in.readString() != FileId || in.fail()) {
            setLastError(NotAProjectText, "not a project file");
            throw "i_invalid_ff_id";
        }
    }

    // The open document is kept aside, the very objects and layers, and put back when the new
    // one is refused: views and code holding its objects keep valid pointers, and nothing moves.
    struct KeptLayer {
        osg::ref_ptr<iNodeLayer> layer;
        // Filled by keepContents before the layers are emptied and handed back by restoreContents,
        // so the restored document has the same objects and not copies.
        iBaseModel::iKeptContents contents;
        std::string record; // the layer's own record (id, name, properties) without its objects
        // Ghosts that came from a file were never put in the scene, so the restore must know which
        // roots to add again.
        bool inScene = false;
    };
    SharedState& s = shared();
    std::map<std::string, KeptLayer> kept;
    for (auto& [name, layer] : s.nodelayers) {
        // The extra reference in k.layer keeps each layer alive when it leaves the registry, as
        // the ghosts do in emptyAllLayers.
        KeptLayer& k = kept[name];
        k.layer = layer;
        k.inScene = s.layersroot.valid() && s.layersroot->containsNode(layer->getRoot());
        if (!layer->isGhost())
            layer->keepContents(k.contents);
    }
    // The current layer, name and modified flag are copied now because emptyAllLayers resets the
    // last two and may drop a ghost that is current.
    const osg::observer_ptr<iNodeLayer> current = s.curnodelayer;
    const std::string fileName = _fileName;
    const bool modified = _modified;

    emptyAllLayers();
    {
        ProgressOff quiet(this);
        for (auto& [name, k] : kept) {
            if (k.layer->isGhost())
                continue;
            std::stringbuf record(std::ios::in | std::ios::out | std::ios::binary);
            iOutStream out(&record);
            // Written after the emptying, which is why the record holds the layer's own data and
            // none of its objects. Ghosts need none, since their objects are left untouched.
            Kestrum::writeObject(k.layer.get(), out);
            k.record = record.str();
        }
    }

    std::stringbuf buffer(bytes, std::ios::in);
    iInStream in(&buffer);
    // On success the document is left unnamed and unmodified, as emptyAllLayers made it; load then
    // sets the name.
    if (loadFromStream(in))
        return true;

    // Copied so that nothing run by the restore, such as a signal's listener, can change the
    // reason the caller reads.
    const std::string error = _lastError;
    const std::string message = _lastErrorMessage;
    {
        ProgressOff quiet(this);
        // Layers the refused file brought (ghosts of layers not registered here) go.
        for (auto it = s.nodelayers.begin(); it != s.nodelayers.end();) {
            auto next = std::next(it);
            auto k = kept.find(it->first);
            // The object is compared as well as the name: if the old document had a ghost "X" and
            // the refused file brought its own "X", the new one must go so that the old one can
            // return.
            if (k == kept.end() || k->second.layer != it->second)
                unregisterLayer(it);
            it = next;
        }
        for (auto& [name, k] : kept) {
            // emplace reports true only when the name was missing, so a layer that stayed
            // registered all along is not added to the scene a second time.
            if (s.nodelayers.emplace(name, k.layer).second && k.inScene && s.layersroot.valid())
                s.layersroot->addChild(k.layer->getRoot());
            if (k.layer->isGhost())
                continue;
            // The order matters: objects read from the refused file go first, then the layer's own
            // properties are read back, and the kept objects return last, since removing or
            // reading after that would disturb them.
            k.layer->removeAllObjects();
            std::stringbuf record(k.record, std::ios::in | std::ios::binary);
            iInStream recordIn(&record);
            try {
                Kestrum::readObject(k.layer.get(), recordIn);
            } catch (const std::exception&) {
                // Written a moment ago by the same code: cannot fail short of memory.
            }
            k.layer->restoreContents(k.contents);
        }
        setCurrentLayer(current.get());
    }
    _lastError = error;
    _lastErrorMessage = message;
    _fileName = fileName;
    fileNameChanged(_fileName);
    // The step stored before the attempt can no longer restore the modified flag through
    // cancelUndoStore.
    _storePending = false;
    _modified = modified;
    modifiedChanged(_modified);
    return false;
}

void iLayersManager::setLastError(const char* reason, std::string detail) {
    // Translated when the failure is recorded, so the message keeps the language in force at that
    // moment. A later failure replaces both texts.
    _lastErrorMessage = iTranslate(reason);
    _lastError = std::move(detail);
}

bool iLayersManager::saveAs(const std::string& path) {
    if (path.empty())
        return false;
    // The whole document first, so that a failure leaves the file as it was.
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    if (!saveToStream(out))
        return false;
    const std::string bytes = buffer.str();
    // Written beside the file and renamed over it only once complete, so that a write that
    // fails part-way (a full disk) leaves the old file as it was. Unbuffered, so that a short
    // write shows in the count here rather than in a final flush the rename would not see.
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setLastError(CannotWriteText, "the file " + path + " could not be written");
        return false;
    }
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        // After cancelWriting, commit discards the temporary file and leaves the target alone.
        file.commit(); // removes the partial copy
        setLastError(CannotWriteText, "the file " + path + " could not be written");
        return false;
    }
    if (!file.commit()) {
        setLastError(CannotWriteText, "the file " + path + " could not be written");
        return false;
    }
    // The signal goes out only for a new name. Name and flags change only after the commit has
    // succeeded, so a failed save leaves the document modified.
    if (path != _fileName) {
        _fileName = path;
        fileNameChanged(_fileName);
    }
    _storePending = false;
    _modified = false;
    modifiedChanged(false);
    return true;
}

bool iLayersManager::load(const std::string& path) {
    if (path.empty())
        return false;
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            setLastError(CannotOpenText, "the file " + path + " cannot be opened");
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            setLastError(CannotReadText, "the file " + path + " cannot be read");
            return false;
        }
    }
    // Reached with the file already closed and its bytes in memory. On false the error texts are
    // those set by replaceDocument.
    if (!replaceDocument(bytes))
        return false;
    // The history belongs to the document just replaced.
    if (_undo)
        _undo->flush();
    // Set only now, because replaceDocument empties the layers and with them clears the name.
    _fileName = path;
    fileNameChanged(_fileName);
    _storePending = false;
    _modified = false;
    modifiedChanged(false);
    return true;
}

void iLayersManager::resetDbState() {
    _storePending = false;
    _modified = false;
    modifiedChanged(false);
}

// ---- undo -------------------------------------------------------------------------------------

void iLayersManager::storeForUndo(const std::string& name, iUndoStepKind kind) {
    if (kind == iUndoStepKind::Model)
        modelAboutToChange(name);
    // Only one earlier state is remembered. On an unmodified document a store followed by a cancel
    // gives unmodified again; after two stores, a cancel gives modified, because the second store
    // found the flag already set.
    _modifiedBeforeStore = _modified;
    _storePending = true;
    _modified = true;
    modifiedChanged(true);
    // With undo disabled no snapshot is taken, but the document has been marked modified all the
    // same.
    if (_undoEnabled)
        storeForUndoImplementation(name);
}

void iLayersManager::cancelUndoStore() {
    // A document changed before the withdrawn step stays modified; with no step to withdraw the
    // state is left as it is.
    if (_storePending)
        _modified = _modifiedBeforeStore;
    _storePending = false;
    modifiedChanged(_modified);
    if (_undoEnabled)
        cancelUndoStoreImplementation();
}

void iLayersManager::undo(int index, bool keepRedo) {
    if (_undoEnabled)
        undoImplementation(index, keepRedo);
}

void iLayersManager::redo(int index) {
    if (_undoEnabled)
        redoImplementation(index);
}

void iLayersManager::undoImplementation(int index, bool keepRedo) {
    if (!_undo)
        return;
    // Both guards end when the undo manager returns or throws, so neither a silenced progress
    // display nor a wait cursor is left behind.
    ProgressOff quiet(this);
    WaitCursor wait;
    _undo->undo(index, keepRedo);
}

void iLayersManager::redoImplementation(int index) {
    if (!_undo)
        return;
    ProgressOff quiet(this);
    WaitCursor wait;
    _undo->redo(index);
}

void iLayersManager::storeForUndoImplementation(const std::string& name) {
    if (!_undo)
        return;
    ProgressOff quiet(this);
    _undo->saveForUndo(name);
}

void iLayersManager::cancelUndoStoreImplementation() {
    if (_undo)
        _undo->removeLastSaved();
}

// ---- interfaces held --------------------------------------------------------------------------

iProgressInterface* iLayersManager::getProgressInterface() {
    return (_progress && _progressEnabled) ? _progress : &defaultProgress();
}

bool iLayersManager::setProgressInterfaceEnabled(bool enabled) {
    const bool previous = _progressEnabled;
    _progressEnabled = enabled;
    return previous;
}

iExceptionManagerInterface* iLayersManager::getExceptionManagerInterface() {
    return _exceptionDisplay ? _exceptionDisplay : &defaultExceptionDisplay();
}

// ---- history ----------------------------------------------------------------------------------

iLayerManagerHistory::iLayerManagerHistory(iLayersManager* manager) : _manager(manager) {
    if (_manager)
        _manager->currentLayerChanged.connect(this, &iLayerManagerHistory::slotCurrentLayerChanged);
}

void iLayerManagerHistory::slotCurrentLayerChanged(iBaseModel* layer) {
    if (!layer)
        return;
    const std::string id = layer->getModelId();
    // Choosing the current entry again adds nothing. This is also what keeps moveTo from recording
    // its own step.
    if (_index != -1 && _names[std::size_t(_index)] == id)
        return;
    // A new choice discards the forward part: with A, B, C and the index at B, choosing D gives A,
    // B, D with the index at 2.
    if (_index != -1)
        _names.erase(_names.begin() + _index + 1, _names.end());
    _names.push_back(id);
    // One name is added per call, so dropping the oldest is enough: a 17th name pushes out the
    // first, and the index ends at 15.
    if (int(_names.size()) > MaxSize)
        _names.erase(_names.begin());
    _index = int(_names.size()) - 1;
    historyChanged();
}

void iLayerManagerHistory::moveTo(int index) {
    // The index must move before the layer is changed: the change comes back through
    // slotCurrentLayerChanged, which then finds the name already current and returns. In the other
    // order it would record a new entry and cut off the forward part.
    _index = index;
    iLayersManager::setCurrentLayer(_names[std::size_t(index)]);
    historyChanged();
}

bool iLayerManagerHistory::goPrev() {
    if (!canGoPrev())
        return false;
    moveTo(_index - 1);
    return true;
}

bool iLayerManagerHistory::goNext() {
    if (!canGoNext())
        return false;
    moveTo(_index + 1);
    return true;
}

bool iLayerManagerHistory::goTo(int index) {
    if (index < 0 || index >= int(_names.size()) || _index == -1)
        return false;
    moveTo(index);
    return true;
}

bool iLayerManagerHistory::canGoPrev() const {
    // An index of -1 goes with an empty list; otherwise the index names an existing entry. Both
    // tests rely on that, and so does moveTo, which does no range check of its own.
    return !_names.empty() && _index > 0;
}

bool iLayerManagerHistory::canGoNext() const {
    return !_names.empty() && _index >= 0 && _index < int(_names.size()) - 1;
}

std::list<std::string> iLayerManagerHistory::getPrevClasses() const {
    std::list<std::string> names;
    // Walks backwards: with A, B, C, D and the index at 2 the result is B, A, while getNextClasses
    // gives D.
    for (int i = _index - 1; i >= 0; --i)
        names.push_back(_names[std::size_t(i)]);
    return names;
}

std::list<std::string> iLayerManagerHistory::getNextClasses() const {
    std::list<std::string> names;
    if (_index < 0)
        return names;
    for (int i = _index + 1; i < int(_names.size()); ++i)
        names.push_back(_names[std::size_t(i)]);
    return names;
}

void iLayerManagerHistory::clear() {
    _names.clear();
    _index = -1;
    historyChanged();
}

// ---- locks and the document-wide finder -------------------------------------------------------

iLayersManagerLock::iLayersManagerLock() : _previous(iLayersManager::lockCurrentLayer(true)) {
    // The name is kept rather than the pointer, so the layer may be destroyed during the lock
    // without leaving anything dangling.
    if (iNodeLayer* current = iLayersManager::getCurrentLayer())
        _layerName = current->getModelId();
}

iLayersManagerLock::~iLayersManagerLock() {
    // Unlocked first, because setCurrentLayer refuses while the lock is on. An inner lock finds
    // _previous true and restores no layer; if none was current at the start, nothing is restored
    // either.
    iLayersManager::lockCurrentLayer(_previous);
    if (!_previous && !_layerName.empty())
        iLayersManager::setCurrentLayer(_layerName);
}

iLoopLock::iLoopLock() {
    iLayersManager* manager = iLayersManager::getInstance();
    _previous = manager ? manager->lockLoop(true) : false;
}

iLoopLock::~iLoopLock() {
    // Looked up again rather than kept from the constructor, since the manager may have gone in
    // the meantime.
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->lockLoop(_previous);
}

iNodeFinder::iNodeFinder(iNodeGroup* object) : _object(object) {}
iNodeFinder::~iNodeFinder() = default;

iNodeGroup* iNodeFinder::findObjectByUniqueId(std::int32_t uid) {
    // The manager is asked for at each call, so a finder may outlive it and then simply finds
    // nothing.
    iLayersManager* manager = iLayersManager::getInstance();
    return manager ? manager->findObjectByUniqueId(uid) : nullptr;
}
