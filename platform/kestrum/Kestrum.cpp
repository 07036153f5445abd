/*
 * Gives objects their unique ids, names and change signals, looks classes up and creates them by
 * name, and writes and reads objects as binary records. Two shared stores lie behind this, each
 * with its own mutex: the id table kept here, and the class registry, to which a KestrumMapItem
 * attaches its class when constructed and from which it detaches it when destroyed. A record holds
 * a header and then one length-prefixed part per class, root first, which readObject matches by
 * name against the classes of the target object.
 */
#include "platform/kestrum/Kestrum.h"

#include "platform/kestrum/KestrumExpected.h"
#include "platform/kestrum/KestrumNames.h"
#include "platform/kestrum/KestrumRegistry.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>

using kestrum::detail::Registry;
using kestrum::detail::registry;

KESTRUM_REGISTER(Kestrum)

namespace {

// --- Unique ids -----------------------------------------------------------------------------

// The generator hands out the id after the high-water mark. Should the mark ever reach the
// top of the range (an id of 2147483647 read from a damaged file), it goes on with the ids
// that no live object holds, so it still never hands out an id in use.
struct IdRegistry {
    // Guards the other fields; the functions ending in Locked expect the caller to hold it.
    std::mutex mutex;
    // Highest id handed out by counting or set through setUniqueId.
    std::int32_t mark = 0;
    // Last id tried once the mark has reached the top; 0 until then.
    std::int32_t wrapCursor = 0;
    std::unordered_map<std::int32_t, std::int32_t> live; // id -> number of live objects holding it
};

// Made on the first call, so objects created while other files' static objects are being built
// find it ready.
IdRegistry& ids() {
    static IdRegistry instance;
    return instance;
}

// Counts up from the mark while it can: after an object read with id 500, the next new one gets
// 501. The id returned is not yet held; the caller does that.
std::int32_t freshIdLocked(IdRegistry& r) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    if (r.mark < top)
        return ++r.mark;
    for (std::int64_t tries = 0; tries < top; ++tries) {
        // Restarts at 1 after the top value, which also avoids overflowing the integer. The cursor
        // keeps its place between calls, so a search goes on from the last id given out.
        r.wrapCursor = (r.wrapCursor < 1 || r.wrapCursor == top) ? 1 : r.wrapCursor + 1;
        if (!r.live.count(r.wrapCursor))
            return r.wrapCursor;
    }
    throw std::overflow_error("no unique id left");
}

void holdIdLocked(IdRegistry& r, std::int32_t id) {
    ++r.live[id];
}

// Drops the entry when the last holder goes, because freshIdLocked takes the mere presence of a
// key as "in use". An id that nobody holds is ignored.
void releaseIdLocked(IdRegistry& r, std::int32_t id) {
    auto it = r.live.find(id);
    if (it != r.live.end() && --it->second <= 0)
        r.live.erase(it);
}

// Drawing and holding share one lock, so no other thread can see the id as free in between.
std::int32_t newHeldId() {
    IdRegistry& r = ids();
    std::lock_guard lock(r.mutex);
    const std::int32_t id = freshIdLocked(r);
    holdIdLocked(r, id);
    return id;
}

// A copy shares its source's id, so the count rises and the id stays in use until both are gone.
// The mark needs no change, since the id is already in circulation.
std::int32_t copyHeldId(std::int32_t id) {
    IdRegistry& r = ids();
    std::lock_guard lock(r.mutex);
    holdIdLocked(r, id);
    return id;
}

void registerKestrumProperties() {
    // The cast picks the one-argument set_name; the name is overloaded with the two-argument slot.
    __register_property__(Kestrum::staticClass(), "std::string", "name", "General", &Kestrum::get_name,
                          static_cast<void (Kestrum::*)(const std::string&)>(&Kestrum::set_name));
}

// --- Object records -------------------------------------------------------------------------

struct ObjectHeader {
    std::string className;
    std::int32_t uniqueId = 0;
    std::string name;
};

// Reads the fields in the order writeObject puts them. An empty class name counts as a bad header
// even if the stream is fine.
bool readHeader(iInStream& in, ObjectHeader& header) {
    header.className = in.readString();
    header.uniqueId = in.readInt();
    header.name = in.readString();
    return !in.fail() && !header.className.empty();
}

// Asks the buffer rather than the stream, because tellg would fail once eofbit is set. Gives -1
// without a buffer or when the buffer cannot seek.
std::streamoff inPosition(iInStream& in) {
    std::streambuf* buf = in.rdbuf();
    return buf ? static_cast<std::streamoff>(buf->pubseekoff(0, std::ios::cur, std::ios::in)) : -1;
}

std::streamoff outPosition(iOutStream& out) {
    std::streambuf* buf = out.rdbuf();
    return buf ? static_cast<std::streamoff>(buf->pubseekoff(0, std::ios::cur, std::ios::out)) : -1;
}

// Smallest byte size of a class part: empty name, version, length.
constexpr std::int64_t minimumPartSize = 4 + 4 + 4;

// The classes of the object from the root down.
std::vector<iClass*> classChain(const Kestrum* object) {
    std::vector<iClass*> chain;
    // The set ends the walk if the chain of super classes ever loops back on itself.
    std::set<iClass*> seen;
    for (iClass* c = object->getClass(); c && seen.insert(c).second; c = c->getSuper())
        chain.push_back(c);
    // The walk goes from the object's class up to the root, while records are written root first.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

// --- Kestrum ----------------------------------------------------------------------------------

Kestrum::Kestrum() : m_uniqueId(newHeldId()) {
    staticClass()->registerPropertiesOnce(&registerKestrumProperties);
}

// The copy takes the id and name of its source, but its three signals start with no listeners.
Kestrum::Kestrum(const Kestrum& other)
    : sigslot::has_slots<sigslot::multi_threaded_local>(other), sigNameChanged(), sigPropertyChanged(),
      sigDestroyed(), m_uniqueId(copyHeldId(other.m_uniqueId)), m_name(other.m_name) {}

// Takes over id and name without emitting a signal; listeners already connected to this object
// stay connected.
Kestrum& Kestrum::operator=(const Kestrum& other) {
    if (this != &other) {
        setUniqueId(other.m_uniqueId);
        m_name = other.m_name;
    }
    return *this;
}

Kestrum::~Kestrum() {
    // Emitted while the id is still held and before the lock is taken, so a listener may create or
    // destroy other objects without blocking on the id table. The derived parts are already gone
    // by now, so listeners must use the pointer as a plain Kestrum.
    sigDestroyed.emit(this);
    IdRegistry& r = ids();
    std::lock_guard lock(r.mutex);
    releaseIdLocked(r, m_uniqueId);
}

// Accepts an id that other objects hold, as a record read twice needs; the table then counts both
// holders. Setting the current id again takes its count from 1 to 2 and back to 1.
void Kestrum::setUniqueId(std::int32_t id) {
    IdRegistry& r = ids();
    std::lock_guard lock(r.mutex);
    holdIdLocked(r, id);
    releaseIdLocked(r, m_uniqueId);
    m_uniqueId = id;
    // Keeps later ids above this one: with the mark at 7, setting 500 makes the next new id 501,
    // while setting 3 leaves the mark at 7.
    r.mark = std::max(r.mark, id);
}

// Draws an id without holding it; it counts as live once an object takes it through setUniqueId.
std::int32_t Kestrum::generateUniqueId() {
    IdRegistry& r = ids();
    std::lock_guard lock(r.mutex);
    return freshIdLocked(r);
}

void Kestrum::set_name(const std::string& name) {
    iClass* cls = getClass();
    iProperty* descriptor = cls ? cls->getProperty("name", true) : nullptr;
    // An equal name is dropped silently unless the property is marked force-set, in which case
    // listeners are told again.
    if (name == m_name && !(descriptor && descriptor->getForceSet()))
        return;
    // Stored before the signals go out, so a listener that asks for the name gets the new one.
    m_name = name;
    sigNameChanged.emit(this, m_name);
    notifyPropertyChanged("name", descriptor);
}

// Has the arguments that sigNameChanged emits, so one object's name can follow another's. Two
// objects following each other stop at the equality test in the other overload, unless the
// property is force-set.
void Kestrum::set_name(Kestrum*, std::string name) {
    set_name(name);
}

std::string Kestrum::getClassAlias() const {
    return getClassAlias(std::string(getClassName()));
}

// Tells the object's own listeners first, then those of the property descriptor; without a
// descriptor the second step is left out.
void Kestrum::notifyPropertyChanged(const char* name, iProperty* descriptor) {
    sigPropertyChanged.emit(this, name);
    if (descriptor)
        descriptor->notifyChanged(this);
}

// --- Classes by name --------------------------------------------------------------------------

Kestrum* Kestrum::newClass(const std::string& className) {
    if (className.empty())
        return nullptr;
    iClass* cls = iClass::findClass(className);
    // Finding the entry is not enough: a class can be known by name with no registration record
    // attached, and then the result is null.
    if (!cls || !cls->isRegistered())
        return nullptr;
    return cls->create();
}

Kestrum* Kestrum::newClassOf(const std::string& className, const std::string& ancestorName) {
    // Checked before creation, so no object of a wrong class is ever built. A class counts as its
    // own ancestor here.
    if (!isClassOf(className, ancestorName))
        return nullptr;
    return newClass(className);
}

bool Kestrum::findClass(const std::string& className) {
    iClass* cls = iClass::findClass(className);
    return cls && cls->isRegistered();
}

// Follows parent names under one lock, starting with the class itself. The step limit, one more
// than the number of classes, ends the walk if the names form a loop.
bool Kestrum::isClassOf(const std::string& className, const std::string& ancestorName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const iClass* cls = KestrumRegistryAccess::find(r, className);
    if (!cls || ancestorName.empty())
        return false;
    // Walked by name, so an ancestor that is named but not (yet) registered still counts.
    for (std::size_t steps = r.classes.size() + 1; cls && steps > 0; --steps) {
        if (cls->getName() == ancestorName)
            return true;
        const std::string& parent = KestrumRegistryAccess::parentName(*cls);
        if (parent.empty())
            return false;
        // Compared before the parent is looked up. If C names B as parent and B has no entry, C is
        // a class of B, but nothing above B can be reached.
        if (parent == ancestorName)
            return true;
        cls = KestrumRegistryAccess::find(r, parent);
    }
    return false;
}

// Adds to the set without clearing it, and leaves it alone when the base is not registered. With C
// derived from B and B from A, asking for A recursively gives A, B and C; otherwise C is left out
// because its direct parent is B.
bool Kestrum::getChildrenClassesList(const std::string& className, std::set<std::string>& out,
                                     bool recursive) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const iClass* base = KestrumRegistryAccess::find(r, className);
    if (!base || !KestrumRegistryAccess::record(*base))
        return false;
    out.insert(className);
    for (const auto& [name, cls] : r.classes) {
        if (!KestrumRegistryAccess::record(*cls) || cls.get() == base)
            continue;
        const iClass* c = cls.get();
        // Climbs from each registered class towards the root until it meets the base; the step
        // limit guards against a loop of parents.
        for (std::size_t steps = r.classes.size(); c && steps > 0; --steps) {
            const std::string& parent = KestrumRegistryAccess::parentName(*c);
            if (parent.empty() || parent == c->getName())
                break;
            if (parent == className) {
                out.insert(name);
                break;
            }
            if (!recursive)
                break;
            c = KestrumRegistryAccess::find(r, parent);
        }
    }
    return true;
}

bool Kestrum::getParentClassName(const std::string& className, std::string& parentName) {
    const iClass* cls = iClass::findClass(className);
    if (!cls)
        return false;
    // Fetched into a local first, so the caller's string changes on success alone.
    std::string parent = cls->getParentName();
    if (parent.empty())
        return false;
    parentName = std::move(parent);
    return true;
}

bool Kestrum::setClassAlias(const std::string& className, const std::string& alias) {
    if (className.empty())
        return false;
    // Comes before the lock below because expectClass locks the registry itself. Its result is
    // ignored: the alias is stored even if the class is not registered yet, and the note lets
    // unresolvedExpectedClasses report it.
    kestrum::expectClass(className, "class alias");
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.aliases[className] = alias;
    return true;
}

bool kestrum::expectClass(const std::string& className, const char* table, bool neededNow) {
    const bool found = Kestrum::findClass(className);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::pair<std::string, std::string> key(table ? table : "", className);
    // Keeps an earlier entry and its flag, so a pair enters the ordered list once however often it
    // is expected.
    auto [it, added] = r.expectedRefused.emplace(key, false);
    if (added)
        r.expectedOrder.push_back(key);
    // The latest call that needs the class at once decides the flag: refused while unregistered,
    // cleared by a later call that finds it. Other calls leave it as it was.
    if (neededNow)
        it->second = !found;
    return found;
}

std::vector<std::string> kestrum::unresolvedExpectedClasses() {
    std::vector<std::pair<std::pair<std::string, std::string>, bool>> noted;
    {
        // Copies the notes under the lock and releases it, so that findClass below runs without
        // it.
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& key : r.expectedOrder)
            noted.emplace_back(key, r.expectedRefused[key]);
    }
    std::vector<std::string> out;
    for (const auto& [key, refused] : noted) {
        // A refusal is reported even if the class has been registered since, because the refused
        // use was not repeated. Otherwise the class is looked up now, and a missing one gives a
        // line such as "class alias: X".
        if (refused)
            out.push_back(key.first + ": " + key.second + " (refused: not registered yet)");
        else if (!Kestrum::findClass(key.second))
            out.push_back(key.first + ": " + key.second);
    }
    return out;
}

// An alias that was set gives true even for an unknown class. Without one the class name itself is
// returned as alias, and the result tells whether the class has an entry.
bool Kestrum::getClassAlias(const std::string& className, std::string& alias) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.aliases.find(className); it != r.aliases.end()) {
        alias = it->second;
        return true;
    }
    alias = className;
    return KestrumRegistryAccess::find(r, className) != nullptr;
}

std::string Kestrum::getClassAlias(const std::string& className) {
    std::string alias;
    getClassAlias(className, alias);
    return alias;
}

bool Kestrum::setClassUserData(const std::string& className, const std::string& text) {
    if (className.empty())
        return false;
    // Stored without checking that the class exists; a second call replaces the first text.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.userData[className] = text;
    return true;
}

bool Kestrum::getClassUserData(const std::string& className, std::string& text) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.userData.find(className);
    if (it == r.userData.end()) {
        // Cleared so that a caller ignoring the result does not go on with an old text.
        text.clear();
        return false;
    }
    text = it->second;
    return true;
}

bool Kestrum::setPropertyInfo(const std::string& className, const std::string& propertyName,
                              const std::string& alias, const std::string& categoryAlias,
                              const std::string& shortDescription, const std::string& furtherDescription,
                              const std::string& converterClass) {
    if (className.empty() || propertyName.empty())
        return false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const kestrum::detail::PropertyTexts texts{alias, categoryAlias, shortDescription, furtherDescription,
                                               converterClass};
    // Kept by class and property name, so texts may be given before either exists.
    r.propertyTexts[{className, propertyName}] = texts;
    // A property that the class already has gets the texts at once as well.
    if (iClass* cls = KestrumRegistryAccess::find(r, className))
        if (iProperty* p = KestrumRegistryAccess::ownProperty(*cls, propertyName))
            KestrumRegistryAccess::applyTexts(*p, texts);
    return true;
}

bool Kestrum::getPropertyInfo(const std::string& className, const std::string& propertyName,
                              std::string& alias, std::string& categoryAlias, std::string& shortDescription,
                              std::string& furtherDescription, std::string& converterClass) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Looks under exactly this class name, without trying its parents. On a miss the five output
    // strings stay as they were.
    auto it = r.propertyTexts.find({className, propertyName});
    if (it == r.propertyTexts.end())
        return false;
    alias = it->second.alias;
    categoryAlias = it->second.categoryAlias;
    shortDescription = it->second.shortDescription;
    furtherDescription = it->second.furtherDescription;
    converterClass = it->second.converterClass;
    return true;
}

namespace {

// Ignores null and a callback already in the list, so adding twice still means one call per event.
void addCallback(std::vector<Kestrum::ClassCallback>& list, Kestrum::ClassCallback callback) {
    if (callback && std::find(list.begin(), list.end(), callback) == list.end())
        list.push_back(callback);
}

void removeCallback(std::vector<Kestrum::ClassCallback>& list, Kestrum::ClassCallback callback) {
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

} // namespace

// Reports records constructed from now on; classes already registered are not replayed to the new
// callback.
void Kestrum::addClassAddedCallback(ClassCallback callback) {
    std::lock_guard lock(registry().mutex);
    addCallback(registry().addedCallbacks, callback);
}

void Kestrum::removeClassAddedCallback(ClassCallback callback) {
    std::lock_guard lock(registry().mutex);
    removeCallback(registry().addedCallbacks, callback);
}

void Kestrum::addClassRemovedCallback(ClassCallback callback) {
    std::lock_guard lock(registry().mutex);
    addCallback(registry().removedCallbacks, callback);
}

void Kestrum::removeClassRemovedCallback(ClassCallback callback) {
    std::lock_guard lock(registry().mutex);
    removeCallback(registry().removedCallbacks, callback);
}

// --- Objects in streams -----------------------------------------------------------------------

bool Kestrum::writeObject(Kestrum* object, iOutStream& out) {
    if (!object)
        return false;
    // The record is class name, id, object name and part count, then for each class its name,
    // version, payload length and payload.
    const std::vector<iClass*> chain = classChain(object);
    out.writeString(object->getClassName());
    out.writeInt(object->getUniqueId());
    out.writeString(object->get_name());
    out.writeInt(static_cast<std::int32_t>(chain.size()));
    for (iClass* cls : chain) {
        out.writeString(cls->getName());
        out.writeInt(cls->getVersion());
        const std::streamoff lengthAt = outPosition(out);
        // Holds the place of the length, which is unknown until the class has written its payload.
        // A stream without a position cannot be patched later, so writing stops here with failbit
        // set.
        out.writeInt(0);
        if (lengthAt < 0 || out.fail()) {
            out.setstate(std::ios::failbit);
            return false;
        }
        // A class with no write function still gets its part, with length 0.
        if (const iClass::WriteFunction write = cls->getWriteFunction())
            write(object, out);
        const std::streamoff end = outPosition(out);
        // The payload starts after the 4-byte length: with the length at 100 and two doubles
        // written, the end is 120 and the length 120 - 104 = 16.
        const std::streamoff length = end - (lengthAt + 4);
        if (end < 0 || out.fail() || length < 0 || length > std::numeric_limits<std::int32_t>::max()) {
            out.setstate(std::ios::failbit);
            return false;
        }
        // Goes back to fill in the length, then returns to the end so that the next part follows
        // the payload.
        out.seekp(lengthAt);
        out.writeInt(static_cast<std::int32_t>(length));
        out.seekp(end);
    }
    return !out.fail();
}

// Leaves the stream after the header. Since readObject reads the header itself, a caller must
// return to the start of the record before calling it.
bool Kestrum::readObjectHeader(iInStream& in, std::string& className) {
    ObjectHeader header;
    if (!readHeader(in, header))
        return false;
    className = header.className;
    return true;
}

// An empty result means failure without ambiguity, as a header with an empty class name is
// refused.
std::string Kestrum::readObjectHeader(iInStream& in) {
    std::string className;
    readObjectHeader(in, className);
    return className;
}

void Kestrum::readObject(Kestrum* object, iInStream& in) {
    if (!object)
        throw KestrumReadError("no object to read into");
    ObjectHeader header;
    if (!readHeader(in, header))
        throw KestrumReadError("bad object header");
    const std::string& what = header.className;
    const std::int32_t count = in.readInt();
    // A part takes at least 12 bytes, so 1000 parts need 12000; a count the stream cannot hold is
    // refused before the object is touched.
    if (in.fail() || count < 0 || !in.canHold(count, minimumPartSize))
        throw KestrumReadError("bad class part count in " + kestrum::printableName(what));
    // From here on the object changes: a later throw leaves the new id, the new name and the parts
    // already read in place. A different name also emits the name signals.
    object->setUniqueId(header.uniqueId);
    object->set_name(header.name);

    // Taken from the object, not from the record; the class name in the header serves error
    // messages and is not compared.
    const std::vector<iClass*> chain = classChain(object);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string part = in.readString();
        const std::int32_t version = in.readInt();
        const std::int32_t length = in.readInt();
        if (in.fail())
            throw KestrumReadError("truncated class part in " + kestrum::printableName(what));
        // Checked before the class's reader runs, so a part cut short throws without that reader
        // having changed anything.
        if (length < 0 || !in.canHold(length, 1))
            throw KestrumReadError("bad length of class part " + kestrum::printableName(part) + " in " +
                                   kestrum::printableName(what));
        const std::streamoff start = inPosition(in);
        if (start < 0)
            throw KestrumReadError("object records need a seekable stream");
        const std::streamoff end = start + length;

        // Matched by name, so parts may stand in any order, and a class missing from the record
        // keeps its current values.
        auto cls = std::find_if(chain.begin(), chain.end(), [&](iClass* c) { return c->getName() == part; });
        if (cls != chain.end()) {
            if (const iClass::ReadFunction read = (*cls)->getReadFunction()) {
                read(object, in, version);
                if (in.fail())
                    throw KestrumReadError("damaged class part " + kestrum::printableName(part) + " in " +
                                           kestrum::printableName(what));
                // A reader that stops at the last byte of the stream may leave eofbit set, which
                // would make the next read fail.
                in.clear(in.rdstate() & ~std::ios::eofbit);
                // Catches a reader that consumed bytes of the following part, for example 24 bytes
                // from a part of length 16.
                if (inPosition(in) > end)
                    throw KestrumReadError("class part " + kestrum::printableName(part) +
                                           " read past its end in " + kestrum::printableName(what));
            }
        }
        // Unknown classes and bytes a reader left unread (a newer version) are skipped.
        if (in.rdbuf()->pubseekpos(end, std::ios::in) != std::streampos(end))
            throw KestrumReadError("truncated class part " + kestrum::printableName(part) + " in " +
                                   kestrum::printableName(what));
    }
}

// --- Registration records ---------------------------------------------------------------------

KestrumMapItem::KestrumMapItem(const char* className, const char* parentClassName, int version,
                               Factory factory, ReadFunction read, WriteFunction write,
                               const std::type_info* type)
    : m_className(className ? className : "") {
    std::vector<Kestrum::ClassCallback> callbacks;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        iClass* cls = KestrumRegistryAccess::obtain(r, m_className);
        // A later record of the same name replaces the earlier one.
        KestrumRegistryAccess::attach(*cls, this, parentClassName, version, factory, std::move(read),
                                      std::move(write), type);
        // Copied under the lock and called after its release, so that a callback can query the
        // registry, whose functions take the same lock.
        callbacks = r.addedCallbacks;
    }
    for (Kestrum::ClassCallback callback : callbacks)
        callback(m_className.c_str());
}

KestrumMapItem::~KestrumMapItem() {
    Registry& r = registry();
    std::vector<Kestrum::ClassCallback> callbacks;
    {
        std::lock_guard lock(r.mutex);
        iClass* cls = KestrumRegistryAccess::find(r, m_className);
        // If a later record of the same name has taken over, the class stays registered and no
        // callback runs.
        if (!cls || KestrumRegistryAccess::record(*cls) != this)
            return;
        callbacks = r.removedCallbacks;
    }
    // Runs before the record is detached, so a callback can still look the class up.
    for (Kestrum::ClassCallback callback : callbacks)
        callback(m_className.c_str());
    // The lock was free during the callbacks, so the test for being the current record is repeated
    // before detaching.
    std::lock_guard lock(r.mutex);
    if (iClass* cls = KestrumRegistryAccess::find(r, m_className);
        cls && KestrumRegistryAccess::record(*cls) == this)
        KestrumRegistryAccess::detach(*cls);
}
