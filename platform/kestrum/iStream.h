#pragma once
// Binary streams of the class registry. Every typed value has one fixed byte form
// (little-endian, whatever the host), so project files are the same on every machine:
//   int / 32-bit long : 4 bytes, two's complement, least significant byte first
//   64-bit int        : 8 bytes, least significant byte first
//   double            : 8 bytes, IEEE-754 binary64, least significant byte first
//   bool              : 1 byte, 0 or 1 (any non-zero byte reads as true)
//   string            : int32 byte count, then that many UTF-8 bytes, no terminator
// Typed and raw operations (std::istream::read / std::ostream::write) share one position.

#include "kestrum_export.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class KESTRUM_EXPORT iOutStream : public std::ostream {
public:
    explicit iOutStream(std::streambuf* buf);

    iOutStream& writeInt(std::int32_t v);
    iOutStream& writeLong(std::int32_t v);
    iOutStream& writeInt64(std::int64_t v);
    iOutStream& writeDouble(double v);
    iOutStream& writeBool(bool v);
    iOutStream& writeString(const std::string& s);
    iOutStream& writeRaw(const void* data, std::size_t size);
};

class KESTRUM_EXPORT iInStream : public std::istream {
public:
    explicit iInStream(std::streambuf* buf);

    // Each read returns the value stored by the matching write. A read past the end sets
    // failbit (and throws when the caller asked for exceptions) and returns 0, false or "".
    std::int32_t readInt();
    std::int32_t readLong();
    std::int64_t readInt64();
    double readDouble();
    bool readBool();
    std::string readString();
    bool readRaw(void* data, std::size_t size);

    void readInt(std::int32_t& v) { v = readInt(); }
    void readDouble(double& v) { v = readDouble(); }
    void readBool(bool& v) { v = readBool(); }
    void readString(std::string& v) { v = readString(); }

    // Bytes between the current position and the end of the stream, or -1 when the
    // underlying buffer cannot tell (not seekable). Used to refuse element counts and string
    // lengths that cannot be in the stream before anything is allocated.
    std::streamoff bytesLeft();
    // True when at least `count` elements of `elementSize` bytes can still be in the stream.
    bool canHold(std::int64_t count, std::int64_t elementSize);
};
