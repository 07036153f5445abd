#pragma once
// Stream handlers by value type name: how one value of a property type is written to and read
// from the registry streams. A handler receives a pointer to a value of the named type.
// Built in: "double", "int" (std::int32_t), "bool", "std::string" (also as "string").

#include "kestrum_export.h"

#include <string>

class iInStream;
class iOutStream;

class KESTRUM_EXPORT iStreamHandler {
public:
    using ReadHandler = void (*)(iInStream& in, void* value);
    using WriteHandler = void (*)(iOutStream& out, const void* value);

    // Installs the pair for `type`; false (and nothing changes) when the type already has
    // handlers or a handler is null.
    static bool registerNewIOHandlers(const std::string& type, ReadHandler read, WriteHandler write);
    // Removes the pair of `type` (for a library that is unloaded); false when there was none.
    static bool unregisterIOHandlers(const std::string& type);
    // The handler of `type`, or null.
    static ReadHandler getReadHandler(const std::string& type);
    static WriteHandler getWriteHandler(const std::string& type);
};
