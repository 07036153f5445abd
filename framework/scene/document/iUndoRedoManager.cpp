#include "framework/scene/document/iUndoRedoManager.h"

#include "framework/scene/document/iLayersManager.h"

#include "platform/os/VeskOs.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTimer>

#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

int iUndoRedoManager::nextuid = 0;

namespace {

using State = iUndoRedoManager::iUndoRedoManagerItem::iUndoRedoManagerState;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// A path read back from a snapshot file, or about to be deleted or written: only ever inside
// the snapshot folder.
bool isOurs(const std::string& path) {
    const std::string folder = iUndoRedoManager::snapshotFolder();
    return !folder.empty() && !path.empty() && vesk::os::isInsideDir(q(path), q(folder));
}

bool readWhole(const std::string& path, std::string& bytes) {
    QFile file(q(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

// The number and the data file path that an index file holds.
bool readIndex(const std::string& indexPath, int& number, std::string& dataPath) {
    std::string text;
    if (!readWhole(indexPath, text))
        return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [rest, error] = std::from_chars(begin, end, number);
    if (error != std::errc())
        return false;
    dataPath.assign(rest, end);
    return true;
}

// Restores the manager's locked flag when a scope ends.
class LockScope {
public:
    explicit LockScope(iUndoRedoManager& manager) : _manager(manager), _previous(manager.lock(true)) {}
    ~LockScope() { _manager.lock(_previous); }

private:
    iUndoRedoManager& _manager;
    bool _previous;
};

} // namespace

// ---- states and items -------------------------------------------------------------------------

State::iUndoRedoManagerState(const std::string& indexPath, int number)
    : _number(number), _indexPath(indexPath) {}

State::~iUndoRedoManagerState() {
    if (_shared || _indexPath.empty())
        return;
    int number = 0;
    std::string dataPath;
    if (readIndex(_indexPath, number, dataPath) && isOurs(dataPath))
        QFile::remove(q(dataPath));
    if (isOurs(_indexPath))
        QFile::remove(q(_indexPath));
}

iUndoRedoManager::iUndoRedoManagerItem::iUndoRedoManagerItem(const std::string& name) : _name(name) {}

iUndoRedoManager::iUndoRedoManagerItem::~iUndoRedoManagerItem() = default;

State* iUndoRedoManager::iUndoRedoManagerItem::setPrevState(const std::string& indexPath, int number) {
    _prevState = std::make_unique<State>(indexPath, number);
    return _prevState.get();
}

State* iUndoRedoManager::iUndoRedoManagerItem::setNewState(const std::string& indexPath, int number) {
    _newState = std::make_unique<State>(indexPath, number);
    return _newState.get();
}

State* iUndoRedoManager::iUndoRedoManagerItem::setSharedNewState(const std::string& indexPath, int number) {
    setNewState(indexPath, number)->setShared(true);
    return _newState.get();
}

void iUndoRedoManager::iUndoRedoManagerItem::clearNewState() {
    _newState.reset();
}

// ---- the manager ------------------------------------------------------------------------------

iUndoRedoManager::iUndoRedoManager(iLayersManager* manager) : _manager(manager) {}

iUndoRedoManager::~iUndoRedoManager() {
    _afterStateTimer.reset();
    flush();
    // A locked manager keeps its files; the items themselves still go.
    clearList(_undoList);
    clearList(_redoList);
    _restingState.reset();
}

std::string iUndoRedoManager::snapshotFolder() {
    return vesk::os::privateTempDir("Vesk").toStdString();
}

bool iUndoRedoManager::lock(bool locked) {
    const bool previous = _locked;
    _locked = locked;
    return previous;
}

void iUndoRedoManager::clearList(std::list<std::unique_ptr<iUndoRedoManagerItem>>& list) {
    // Taken out first: an item going away may remove snapshot files, and the list is empty
    // by then.
    std::list<std::unique_ptr<iUndoRedoManagerItem>> items;
    items.swap(list);
}

std::string iUndoRedoManager::composeUndoRedoName() {
    ++nextuid;
    const std::string folder = snapshotFolder();
    if (folder.empty())
        return std::string();
    const auto tag = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(_manager));
    const QString prefix = QString("iUR%1%2_").arg(tag).arg(nextuid);
    return vesk::os::createExclusiveFile(q(folder), prefix, ".iur").toStdString();
}

bool iUndoRedoManager::documentBytes(std::string& bytes) {
    if (!_manager)
        return false;
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    bool saved = false;
    {
        LockScope locked(*this);
        iOutStream out(&buffer);
        saved = _manager->saveToStream(out);
    }
    bytes = buffer.str();
    return saved;
}

bool iUndoRedoManager::writeUndoRedoData(int number, const std::string& indexPath) {
    std::string bytes;
    return documentBytes(bytes) && writeUndoRedoBytes(number, indexPath, bytes);
}

bool iUndoRedoManager::writeUndoRedoBytes(int number, const std::string& indexPath, const std::string& bytes) {
    if (!_manager || !isOurs(indexPath))
        return false;
    const std::string dataPath = indexPath + "data";
    {
        QFile index(q(indexPath));
        if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text = QByteArray::number(number) + QFile::encodeName(q(dataPath));
        if (index.write(text) != text.size())
            return false;
    }
    QFile data(q(dataPath));
    // Never a file or link that is there already.
    if (!data.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !data.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return data.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && data.flush();
}

bool iUndoRedoManager::readUndoRedoData(int number, const std::string& indexPath) {
    if (!_manager)
        return false;
    int stored = 0;
    std::string dataPath;
    if (!readIndex(indexPath, stored, dataPath) || stored != number)
        return false;
    std::string bytes;
    if (!readWhole(dataPath, bytes))
        return false;

    // Emptying the document and reading the snapshot is not a change of the file name or of
    // the modified state: those two signals stay quiet, and the name is put back.
    const std::string fileName = _manager->getCurrentFileName();
    sigslot::block_guard nameQuiet(_manager->fileNameChanged);
    sigslot::block_guard modifiedQuiet(_manager->modifiedChanged);
    LockScope locked(*this);
    struct PutNameBack {
        iLayersManager* manager;
        const std::string& name;
        ~PutNameBack() { manager->setCurrentFileName(name); }
    } putBack{_manager, fileName};
    return _manager->replaceDocument(bytes);
}

bool iUndoRedoManager::restore(State* state) {
    try {
        return state && readUndoRedoData(state->getNumber(), state->getIndexPath());
    } catch (const char*) {
        // A snapshot that is no project file is refused like any other damaged one (the
        // manager's last error says why): the document is untouched, but the lists have
        // moved already and no longer match it.
        flush();
        return false;
    } catch (const std::exception& e) {
        if (_manager)
            _manager->setLastError(iLayersManager::DamagedText,
                                   std::string("the snapshot could not be read: ") + e.what());
        flush();
        return false;
    }
}

bool iUndoRedoManager::saveForUndo(const std::string& name) {
    if (!_manager)
        return false;
    clearList(_redoList);
    forgetAfterState();
    const std::string path = composeUndoRedoName();
    const int number = nextuid;
    auto item = std::make_unique<iUndoRedoManagerItem>(name);
    item->setPrevState(path, number);
    if (!writeUndoRedoData(number, path)) {
        item.reset();
        flush();
        return false;
    }
    // The snapshot taken now is also the state after the previous step (its own after-state
    // goes) and what a resting snapshot held.
    if (!_undoList.empty())
        _undoList.front()->setSharedNewState(path, number);
    _restingState.reset();
    _undoList.push_front(std::move(item));
    undoRedoChanged();
    // The change is made by the caller once this returns.
    scheduleAfterState();
    return true;
}

bool iUndoRedoManager::storeAfterState() {
    if (!_manager || _locked)
        return false;
    if (_undoList.empty() && _redoList.empty()) {
        _restingState.reset();
        return false;
    }
    // A snapshot that another step shares is that step's state before it: the newest step's
    // own after-state replaces the link, and holds the same bytes when nothing changed since.
    std::string bytes;
    {
        // Written behind the user's back, as the snapshot of a step: no progress shown.
        const bool progress = _manager->setProgressInterfaceEnabled(false);
        const bool taken = documentBytes(bytes);
        _manager->setProgressInterfaceEnabled(progress);
        if (!taken)
            return false;
    }
    const std::size_t hash = std::hash<std::string>{}(bytes);
    if (_afterNumber != -1 && _afterNumber == nextuid && _afterSize == bytes.size() && _afterHash == hash)
        return false;
    const std::string path = composeUndoRedoName();
    const int number = nextuid;
    if (path.empty())
        return false;
    State* state = nullptr;
    if (!_undoList.empty()) {
        state = _undoList.front()->setNewState(path, number);
        _restingState.reset();
    } else {
        _restingState = std::make_unique<State>(path, number);
        state = _restingState.get();
    }
    if (!writeUndoRedoBytes(number, path, bytes)) {
        // No after-state rather than a damaged one: the next undo takes it afresh.
        if (state == _restingState.get())
            _restingState.reset();
        else
            _undoList.front()->clearNewState();
        forgetAfterState();
        return false;
    }
    _afterNumber = number;
    _afterSize = bytes.size();
    _afterHash = hash;
    return true;
}

void iUndoRedoManager::scheduleAfterState() {
    if (!_manager || !QCoreApplication::instance())
        return;
    if (!_afterStateTimer) {
        _afterStateTimer = std::make_unique<QTimer>();
        _afterStateTimer->setSingleShot(true);
        _afterStateTimer->setInterval(0);
        QObject::connect(_afterStateTimer.get(), &QTimer::timeout, [this] { storeAfterState(); });
    }
    _afterStateTimer->start();
}

bool iUndoRedoManager::undo(int index, bool keepRedo) {
    if (_undoList.empty() || index >= int(_undoList.size()))
        return false;
    const int steps = (index < 0 ? 0 : index) + 1;
    // Steps undone without keeping them go after the restore, which reads the oldest one.
    std::vector<std::unique_ptr<iUndoRedoManagerItem>> dropped;
    iUndoRedoManagerItem* last = nullptr;
    for (int k = 0; k < steps; ++k) {
        iUndoRedoManagerItem* item = _undoList.front().get();
        if (keepRedo) {
            // The step's after-state is taken now unless the next step's snapshot is it: one
            // written before may no longer hold what the document became since.
            if (k == 0 && (!item->getNewState() || !item->getNewState()->isShared())) {
                const std::string path = composeUndoRedoName();
                const int number = nextuid;
                item->setNewState(path, number);
                if (!writeUndoRedoData(number, path)) {
                    flush();
                    return false;
                }
            }
            _redoList.push_front(std::move(_undoList.front()));
        } else {
            dropped.push_back(std::move(_undoList.front()));
        }
        _undoList.pop_front();
        last = item;
    }
    // A dropped step owned the snapshot that the step before it kept as its after-state.
    if (!keepRedo && !_undoList.empty())
        _undoList.front()->clearNewState();

    const bool ok = restore(last->getPrevState());
    dropped.clear();
    if (!ok) {
        flush();
        return false;
    }
    _manager->_modified = !_undoList.empty();
    _manager->modifiedChanged(!_undoList.empty());
    undoRedoChanged();
    // The document is an older snapshot now: the newest one must hold it again.
    forgetAfterState();
    scheduleAfterState();
    return true;
}

bool iUndoRedoManager::redo(int index) {
    if (_redoList.empty() || index >= int(_redoList.size()))
        return false;
    const int steps = (index < 0 ? 0 : index) + 1;
    iUndoRedoManagerItem* last = nullptr;
    for (int k = 0; k < steps; ++k) {
        last = _redoList.front().get();
        _undoList.push_front(std::move(_redoList.front()));
        _redoList.pop_front();
    }
    if (!restore(last->getNewState())) {
        flush();
        return false;
    }
    _manager->_modified = true;
    _manager->modifiedChanged(true);
    undoRedoChanged();
    forgetAfterState();
    scheduleAfterState();
    return true;
}

void iUndoRedoManager::removeLastSaved() {
    if (_undoList.empty())
        return;
    std::unique_ptr<iUndoRedoManagerItem> item = std::move(_undoList.front());
    _undoList.pop_front();
    if (nextuid > 0)
        --nextuid;
    if (!_undoList.empty())
        _undoList.front()->clearNewState();
    item.reset();
    forgetAfterState();
    undoRedoChanged();
    scheduleAfterState();
}

void iUndoRedoManager::flush() {
    if (_locked)
        return;
    nextuid = 0;
    clearList(_undoList);
    clearList(_redoList);
    _restingState.reset();
    forgetAfterState();
    if (_afterStateTimer)
        _afterStateTimer->stop();
    undoRedoChanged();
}
