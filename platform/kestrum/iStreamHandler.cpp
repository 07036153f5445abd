/*
 * Maps a type name to a pair of functions that read and write one value of that type. The built-in
 * functions cast the untyped pointer and forward to the matching typed stream call. Registration,
 * removal and lookup share one table and hold its mutex for the map access; a lookup hands out a
 * plain function pointer, which the caller runs outside the lock.
 */
#include "platform/kestrum/iStreamHandler.h"

#include "platform/kestrum/iStream.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace {

struct Handlers {
    iStreamHandler::ReadHandler read;
    iStreamHandler::WriteHandler write;
};

// The cast is unchecked: value must point to a live double, because the type name used for the
// lookup is the sole link to the real type.
void readDouble(iInStream& in, void* value) {
    *static_cast<double*>(value) = in.readDouble();
}
void writeDouble(iOutStream& out, const void* value) {
    out.writeDouble(*static_cast<const double*>(value));
}
void readInt(iInStream& in, void* value) {
    *static_cast<std::int32_t*>(value) = in.readInt();
}
void writeInt(iOutStream& out, const void* value) {
    out.writeInt(*static_cast<const std::int32_t*>(value));
}
void readBool(iInStream& in, void* value) {
    *static_cast<bool*>(value) = in.readBool();
}
void writeBool(iOutStream& out, const void* value) {
    out.writeBool(*static_cast<const bool*>(value));
}
void readText(iInStream& in, void* value) {
    *static_cast<std::string*>(value) = in.readString();
}
void writeText(iOutStream& out, const void* value) {
    out.writeString(*static_cast<const std::string*>(value));
}

struct Table {
    std::mutex mutex;
    std::map<std::string, Handlers> handlers{
        {"double", {&readDouble, &writeDouble}}, {"int", {&readInt, &writeInt}},
        {"bool", {&readBool, &writeBool}},       {"std::string", {&readText, &writeText}},
        {"string", {&readText, &writeText}},
    };
};

// Made on first use: libraries install handlers from their load-time code.
Table& table() {
    // Initialisation of a local static is thread-safe, and the built-in pairs are in place before
    // the first registration can look for a duplicate.
    static Table instance;
    return instance;
}

} // namespace

bool iStreamHandler::registerNewIOHandlers(const std::string& type, ReadHandler read, WriteHandler write) {
    if (type.empty() || !read || !write)
        return false;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // emplace leaves an existing entry as it is and gives false in second, so replacing a pair
    // means unregistering it first.
    return t.handlers.emplace(type, Handlers{read, write}).second;
}

bool iStreamHandler::unregisterIOHandlers(const std::string& type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.handlers.erase(type) > 0;
}

iStreamHandler::ReadHandler iStreamHandler::getReadHandler(const std::string& type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.handlers.find(type);
    return it == t.handlers.end() ? nullptr : it->second.read;
}

iStreamHandler::WriteHandler iStreamHandler::getWriteHandler(const std::string& type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.handlers.find(type);
    return it == t.handlers.end() ? nullptr : it->second.write;
}
