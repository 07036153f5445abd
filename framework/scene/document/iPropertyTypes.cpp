/*
 * Implements property values that pair a current choice with labelled numbers or plain texts, and
 * the stream code for map lists and colours. Named maps live in one process-wide table:
 * constructors given entries and a name add to it, while the constructor given only a name copies
 * from it. The installer at the end registers the read and write functions by type name, and these
 * work on untyped pointers.
 */
#include "framework/scene/document/iPropertyTypes.h"

#include "platform/kestrum/iStream.h"
#include "platform/kestrum/iStreamHandler.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Named enumerations; a registered map is never replaced or removed, so pointers into the
// table (std::map nodes) stay valid for the process.
std::map<std::string, iSimpleMapList>& namedMaps() {
    // Built on first use, so maps can be registered even while other static objects are still
    // being constructed.
    static std::map<std::string, iSimpleMapList> maps;
    return maps;
}

bool g_handlersInstalled = false;

void readMapList(iInStream& in, void* value) {
    iMapList* list = static_cast<iMapList*>(value);
    iSimpleMapList entries;
    const std::int32_t count = in.readInt();
    // Each entry takes at least an empty string's length and a value: a count that cannot be
    // in the stream is not walked.
    for (std::int32_t i = 0; i < count && !in.fail(); ++i) {
        std::string label = in.readString();
        const std::int32_t v = in.readInt();
        // Checked after both reads, so a half-read entry is never added.
        if (in.fail())
            break;
        entries.emplace(std::move(label), v); // a label met again keeps its first value
    }
    list->map = std::move(entries);
    list->current = in.readInt();
}

// Must mirror readMapList: count, label and value pairs, then the current value. The map's label
// order makes equal lists give equal bytes.
void writeMapList(iOutStream& out, const void* value) {
    const iMapList* list = static_cast<const iMapList*>(value);
    out.writeInt(std::int32_t(list->map.size()));
    for (const auto& [label, v] : list->map) {
        out.writeString(label);
        out.writeInt(v);
    }
    out.writeInt(list->current);
}

// A damaged component leaves the colour as it was and the stream failed.
void readColor4(iInStream& in, void* value) {
    iColor4 read = *static_cast<iColor4*>(value);
    for (int i = 0; i < 4; ++i)
        if (!readColorComponent(in, read[i]))
            return;
    *static_cast<iColor4*>(value) = read;
}

void writeColor4(iOutStream& out, const void* value) {
    const iColor4* color = static_cast<const iColor4*>(value);
    for (int i = 0; i < 4; ++i)
        out.writeDouble(double((*color)[i]));
}

} // namespace

// ---- iMapList ---------------------------------------------------------------------------------

iMapList::iMapList(int current, const std::string& name) : current(current) {
    // Takes a copy, so later changes to this list leave the table alone; an unknown name leaves
    // the map empty.
    if (const iSimpleMapList* found = findRegisteredMap(name))
        map = *found;
}

iMapList::iMapList(const char* const* labels, const int* values, int count, int current,
                   const std::string& name)
    : current(current) {
    // Labels are keys after translation: if two translate to the same text, only the first one's
    // value is kept. A null array gives an empty map.
    for (int i = 0; labels && values && i < count; ++i)
        map.emplace(iTranslate(labels[i] ? labels[i] : ""), values[i]);
    // If the name is already taken, the table keeps its earlier map and this object still holds
    // its own.
    if (!name.empty())
        registerMapList(map, name);
}

iMapList::iMapList(iSimpleMapList entries, int current, const std::string& name)
    : map(std::move(entries)), current(current) {
    if (!name.empty())
        registerMapList(map, name);
}

bool iMapList::registerMapList(const iSimpleMapList& entries, const std::string& name) {
    // emplace never overwrites, so the result is false for a name already present.
    return namedMaps().emplace(name, entries).second;
}

const iSimpleMapList* iMapList::findRegisteredMap(const std::string& name) {
    auto& maps = namedMaps();
    auto it = maps.find(name);
    return it == maps.end() ? nullptr : &it->second;
}

bool iMapList::operator!=(const iMapList& other) const {
    // std::map compares entry by entry in label order: label bytes and length, then value.
    if (map != other.map)
        return true;
    return current != other.current;
}

// ---- iStringList ------------------------------------------------------------------------------

iStringList::iStringList(const char* const* items, int count, int current) : current(current) {
    for (int i = 0; items && i < count; ++i)
        list.emplace_back(iTranslate(items[i] ? items[i] : ""));
}

iStringList::iStringList(std::vector<std::string> texts, int current)
    : list(std::move(texts)), current(current) {}

bool iStringList::operator!=(const iStringList& other) const {
    if (list != other.list)
        return true;
    return current != other.current;
}

// ---- iSimpleMapListPtr ------------------------------------------------------------------------

bool iSimpleMapListPtr::findkey(int value) const {
    if (!map)
        return false;
    for (const auto& entry : *map)
        if (entry.second == value)
            return true;
    return false;
}

// The map is keyed by label, so a value needs a linear search. When labels share a value the first
// in label order wins: Alto=1 and Basso=1 give "Alto" for 1. An empty result can also mean a
// missing value, which findkey tells apart.
std::string iSimpleMapListPtr::getStrAt(int value) const {
    if (!map)
        return {};
    for (const auto& entry : *map)
        if (entry.second == value)
            return entry.first;
    return {};
}

// ---- stream handlers --------------------------------------------------------------------------

namespace korrin {

bool readColorComponent(iInStream& in, float& component) {
    const double d = in.readDouble();
    if (!in)
        return false;
    // Tested before the clamp, which would let NaN through and turn infinity into 1. Finite values
    // are only limited: 1.7 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(d)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    component = float(std::clamp(d, 0.0, 1.0));
    return true;
}

void Korrin_initDefaultTypesIOHandler() {
    if (g_handlersInstalled)
        return;
    // Each name must go with functions that cast to that same type, since the void pointers carry
    // no type to check.
    iStreamHandler::registerNewIOHandlers("iMapList", &readMapList, &writeMapList);
    iStreamHandler::registerNewIOHandlers("iColor4", &readColor4, &writeColor4);
    g_handlersInstalled = true;
}

} // namespace korrin
