#pragma once
// The engine's stream format, on the registry's binary streams.
//
// instream / outstream wrap an iInStream* / iOutStream* (not owned; may be null, and then
// every operation does nothing). Encodings:
//   int (also the 32-bit xlong32)      registry int form (4 bytes, little-endian)
//   double, bool, std::string          registry forms
//   unsigned int                       4 raw bytes, little-endian
//   xint64 (64-bit ids)                8 raw bytes, little-endian
// Every persistent object is framed: int 0x01010101, int class version, payload,
// int 0x02020202 (see xPersistent.h). Element counts are ints.
//
// Reading throws: StreamError ("bad begin marker in X", "bad end marker in X",
// "unknown class in read_vec_refptr", an element count the stream cannot hold),
// std::length_error for a negative vector count, and the refused class version as an int.

#include "dastel_export.h"

#include <algorithm>
#include <cstdint>
#include <ios>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <osg/ref_ptr>

class iInStream;
class iOutStream;

// The 32-bit "long" of the stream format (C++ long is 64-bit here). It is the same type as
// int, so it has the int operators and the int encoding.
using xlong32 = std::int32_t;
// 64-bit signed integer of the stream format (object ids).
using xint64 = std::int64_t;

class DASTEL_EXPORT instream {
public:
    instream(iInStream* stream = nullptr) : m_stream(stream) {}

    iInStream* stream() const { return m_stream; }
    // True when the held stream is in a failed state (false without a stream).
    bool failed() const;

    // std::ios::clear with the given state; unless reraise, a state that matches the
    // stream's exception mask is set without throwing.
    void clear(int state, bool reraise);
    // Current position; 0 when no stream is held.
    std::streampos tellg();
    // dir: 0 from the beginning, 1 from the current position, 2 from the end.
    instream& seekg(std::streampos pos, int dir);

    // True when count elements of at least elementBytes bytes each can still be in the
    // stream (also when no stream is held, or the stream cannot tell).
    bool canHold(std::int64_t count, std::int64_t elementBytes);

private:
    iInStream* m_stream;
};

class DASTEL_EXPORT outstream {
public:
    outstream(iOutStream* stream = nullptr) : m_stream(stream) {}

    iOutStream* stream() const { return m_stream; }

    std::streampos tellp();
    outstream& seekp(std::streampos pos, int dir);

    // While a layout is set, each value written appends its kind to it, one letter per value:
    // 'i' int, 'u' unsigned int, 'l' 64-bit integer, 'd' double, 'b' bool, 's' string. With it
    // a reader of the bytes finds every value at its own position (the comparison of stored
    // results reads dumps so). Null (the default) records nothing.
    void setLayout(std::string* layout) { m_layout = layout; }
    void noteValue(char kind) {
        if (m_layout)
            m_layout->push_back(kind);
    }

private:
    iOutStream* m_stream;
    std::string* m_layout = nullptr;
};

DASTEL_EXPORT instream& operator>>(instream& is, int& v);
DASTEL_EXPORT instream& operator>>(instream& is, unsigned int& v);
DASTEL_EXPORT instream& operator>>(instream& is, xint64& v);
DASTEL_EXPORT instream& operator>>(instream& is, double& v);
DASTEL_EXPORT instream& operator>>(instream& is, bool& v);
DASTEL_EXPORT instream& operator>>(instream& is, std::string& v);

DASTEL_EXPORT outstream& operator<<(outstream& os, int v);
DASTEL_EXPORT outstream& operator<<(outstream& os, unsigned int v);
DASTEL_EXPORT outstream& operator<<(outstream& os, xint64 v);
DASTEL_EXPORT outstream& operator<<(outstream& os, double v);
DASTEL_EXPORT outstream& operator<<(outstream& os, bool v);
DASTEL_EXPORT outstream& operator<<(outstream& os, const std::string& v);
// Without it a string literal would be written as a bool.
DASTEL_EXPORT outstream& operator<<(outstream& os, const char* v);

namespace dastel {

inline constexpr std::int32_t kBeginMarker = 0x01010101;
inline constexpr std::int32_t kEndMarker = 0x02020202;
inline constexpr const char* kNullIoClass = "NullIoClass";
// Smallest possible framed object: begin marker, version, end marker.
inline constexpr std::int64_t kMinFrameBytes = 12;

// A stream read failure with its message as what().
class DASTEL_EXPORT StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class-name string of an object, "NullIoClass" for a null pointer.
template <class T> std::string ioClass(const T* object) {
    return object ? object->getIOClass() : std::string(kNullIoClass);
}

// Frame of a persistent object (used by the DASTEL_IO_DEFINE macro).
DASTEL_EXPORT void writeFrameBegin(outstream& os, int version);
DASTEL_EXPORT void writeFrameEnd(outstream& os);
// Reads and checks the begin marker, returns the version read.
DASTEL_EXPORT int readFrameBegin(instream& is, const std::string& className);
DASTEL_EXPORT void readFrameEnd(instream& is, const std::string& className);
// Throws version as an int when it is below oldest (0: every version is accepted).
DASTEL_EXPORT void checkVersion(int version, int oldest);

// Checks an element count read for a vector or list before it is resized: negative gives
// std::length_error, more elements than the stream can hold gives StreamError.
DASTEL_EXPORT void checkVectorCount(instream& is, int count, std::int64_t elementBytes, const char* where);
// The same for a count of at least 1 (map entries).
DASTEL_EXPORT void checkCount(instream& is, int count, std::int64_t elementBytes, const char* where);

// Bytes a plain value takes at least in the stream.
template <class T> constexpr std::int64_t plainValueBytes() {
    if constexpr (std::is_same_v<T, bool>)
        return 1;
    else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, xint64>)
        return 8;
    else
        return 4; // int, unsigned int, string (its length)
}

// Room for the first elements of a vector whose count was read from a stream: at most about
// 64 KiB up front, the rest grows as elements are really read. A count that the bytes left
// could hold at their smallest encoding may still ask for far more memory than those bytes
// (an element in memory is larger than its frame), so memory follows what is read, not what
// is claimed.
template <class T> void reserveForRead(std::vector<T>& v, int count) {
    constexpr std::size_t upFront = std::max<std::size_t>(1, 65536 / sizeof(T));
    v.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), upFront));
}

// std::vector of persistent objects: count, then each element's frame.
template <class T> void write_vec_obj(const std::vector<T>& v, outstream& os) {
    os << static_cast<int>(v.size());
    for (const T& element : v)
        element.pub_write(os);
}

template <class T> void read_vec_obj(std::vector<T>& v, instream& is) {
    v.clear();
    int count = 0;
    is >> count;
    checkVectorCount(is, count, kMinFrameBytes, "read_vec_obj");
    reserveForRead(v, count);
    for (int i = 0; i < count; ++i) {
        v.emplace_back();
        v.back().pub_read(is);
    }
}

// std::map<int, T> of persistent objects: count, then key and frame of each entry in key
// order. A count below 1 reads an empty map; a key read twice keeps its later value.
template <class T> void write_map(const std::map<int, T>& m, outstream& os) {
    os << static_cast<int>(m.size());
    for (const auto& [key, value] : m) {
        os << key;
        value.pub_write(os);
    }
}

template <class T> void read_map(std::map<int, T>& m, instream& is) {
    m.clear();
    int count = 0;
    is >> count;
    if (count < 1)
        return;
    checkCount(is, count, 4 + kMinFrameBytes, "read_map");
    for (int i = 0; i < count; ++i) {
        int key = 0;
        is >> key;
        T value;
        value.pub_read(is);
        m.insert_or_assign(key, std::move(value));
    }
}

// std::vector of plain values (int, unsigned, xint64, double, bool, std::string): count,
// then each value in its own encoding.
template <class T> void write_vec_val(const std::vector<T>& v, outstream& os) {
    os << static_cast<int>(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        os << v[i];
}

template <class T> void read_vec_val(std::vector<T>& v, instream& is) {
    v.clear();
    int count = 0;
    is >> count;
    checkVectorCount(is, count, plainValueBytes<T>(), "read_vec_val");
    reserveForRead(v, count);
    for (int i = 0; i < count; ++i) {
        T value{};
        is >> value;
        v.push_back(std::move(value));
    }
}

// List of references to polymorphic objects: count, then for each its class-name string and
// its frame. The factory maps a class-name string to a new object (T* or osg::ref_ptr) or
// null; a name it rejects throws "unknown class in read_vec_refptr", leaving the elements
// read so far followed by empty references.
template <class T> void write_vec_refptr(const std::vector<osg::ref_ptr<T>>& v, outstream& os) {
    os << static_cast<int>(v.size());
    for (const osg::ref_ptr<T>& element : v) {
        os << ioClass(element.get());
        if (element.valid())
            element->pub_write(os);
    }
}

template <class T, class Factory>
void read_vec_refptr(std::vector<osg::ref_ptr<T>>& v, instream& is, Factory&& factory) {
    v.clear();
    int count = 0;
    is >> count;
    checkVectorCount(is, count, 4 + kMinFrameBytes, "read_vec_refptr");
    v.resize(static_cast<std::size_t>(count));
    for (osg::ref_ptr<T>& element : v) {
        std::string name;
        is >> name;
        element = factory(name);
        if (!element.valid())
            throw StreamError("unknown class in read_vec_refptr");
        element->pub_read(is);
    }
}

// One optional reference: its class-name string ("NullIoClass" when empty), then its frame
// when it is not empty. A name the factory does not know leaves the reference empty and
// reads nothing more.
template <class T> void write_refptr(const osg::ref_ptr<T>& p, outstream& os) {
    os << ioClass(p.get());
    if (p.valid())
        p->pub_write(os);
}

template <class T, class Factory> void read_refptr(osg::ref_ptr<T>& p, instream& is, Factory&& factory) {
    std::string name;
    is >> name;
    if (name == kNullIoClass)
        p = nullptr;
    else
        p = factory(name);
    if (p.valid())
        p->pub_read(is);
}

// Keeping an object inside a caller's stream so that a failing one can be skipped: an int
// byte count, then the object's frame.
template <class T> void write_embedded(const T& object, outstream& os) {
    const std::streampos placeholder = os.tellp();
    os << 0;
    const std::streampos start = os.tellp();
    object.pub_write(os);
    const std::streampos end = os.tellp();
    os.seekp(placeholder, 0);
    os << static_cast<int>(end - start);
    os.seekp(end, 0);
}

// Reads an object written by write_embedded. The byte count L must be readable and lie
// between 0 and the bytes left, or StreamError is thrown (the embedding record is damaged at
// this point; nothing after it can be found). After the object, read or not, reading goes on at
// its start plus L. An object whose read fails, or goes past its L bytes, is restored to its
// defaults and false is returned.
template <class T> bool read_embedded(T& object, instream& is) {
    int byteCount = 0;
    is >> byteCount;
    if (is.failed() || byteCount < 0 || !is.canHold(byteCount, 1))
        throw StreamError("bad embedded byte count");
    const std::streampos start = is.tellg();
    const std::streampos end = start + std::streamoff(byteCount);
    bool read = false;
    try {
        object.pub_read(is);
        read = !is.failed() && is.tellg() <= end;
    } catch (...) {
        is.clear(0, false);
    }
    is.seekg(end, 0);
    if (!read) {
        if constexpr (requires { object.reset(); })
            object.reset();
        else
            object = T();
    }
    return read;
}

} // namespace dastel

using dastel::ioClass;
using dastel::read_embedded;
using dastel::read_map;
using dastel::read_refptr;
using dastel::read_vec_obj;
using dastel::read_vec_refptr;
using dastel::read_vec_val;
using dastel::write_embedded;
using dastel::write_map;
using dastel::write_refptr;
using dastel::write_vec_obj;
using dastel::write_vec_refptr;
using dastel::write_vec_val;
