/*
 * Passes basic values between the engine and the platform streams, and checks the frames and
 * element counts of stored objects. Without a stream, reading leaves the variable as it was,
 * writing does nothing and positions are 0. Unsigned and 64-bit integers go through as raw bytes,
 * the other types through the stream's own calls. A frame opens with a marker and a version and
 * closes with a second marker; a wrong marker raises StreamError.
 */
#include "engine/wall/model/xStream.h"

#include "platform/kestrum/iStream.h"

namespace {

std::ios::seekdir seekDirection(int dir) {
    // Any number other than 1 and 2, 0 included, counts from the beginning.
    switch (dir) {
    case 1:
        return std::ios::cur;
    case 2:
        return std::ios::end;
    default:
        return std::ios::beg;
    }
}

// Raw little-endian forms of unsigned int and the 64-bit integer, whatever the host.
template <class U> void writeLE(iOutStream* s, U v) {
    unsigned char bytes[sizeof(U)];
    // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        bytes[i] = static_cast<unsigned char>(v & 0xFFu);
        v = static_cast<U>(v >> 8);
    }
    s->writeRaw(bytes, sizeof bytes);
}

template <class U> bool readLE(iInStream* s, U& v) {
    unsigned char bytes[sizeof(U)] = {};
    // On a short read v is not touched, so the caller's starting value stands.
    if (!s->readRaw(bytes, sizeof bytes))
        return false;
    U value = 0;
    // The test comes before the decrement, so the unsigned index runs from the last byte down to 0
    // and the highest byte enters the value first.
    for (std::size_t i = sizeof(U); i-- > 0;)
        value = static_cast<U>((value << 8) | bytes[i]);
    v = value;
    return true;
}

} // namespace

void instream::clear(int state, bool reraise) {
    if (!m_stream)
        return;
    const auto newState = static_cast<std::ios::iostate>(state);
    // With reraise the stream's exception reaches the caller; otherwise it is swallowed below and
    // only the state remains.
    if (reraise) {
        m_stream->clear(newState);
        return;
    }
    try {
        m_stream->clear(newState); // the state is set before a matching exception is thrown
    } catch (const std::ios_base::failure&) {
    }
}

std::streampos instream::tellg() {
    return m_stream ? m_stream->tellg() : std::streampos(0);
}

instream& instream::seekg(std::streampos pos, int dir) {
    if (m_stream)
        m_stream->seekg(std::streamoff(pos), seekDirection(dir));
    return *this;
}

bool instream::failed() const {
    return m_stream && m_stream->fail();
}

bool instream::canHold(std::int64_t count, std::int64_t elementBytes) {
    // Without a stream each count passes.
    return !m_stream || m_stream->canHold(count, elementBytes);
}

std::streampos outstream::tellp() {
    return m_stream ? m_stream->tellp() : std::streampos(0);
}

outstream& outstream::seekp(std::streampos pos, int dir) {
    if (m_stream)
        m_stream->seekp(std::streamoff(pos), seekDirection(dir));
    return *this;
}

instream& operator>>(instream& is, int& v) {
    if (iInStream* s = is.stream())
        v = s->readInt();
    return is;
}

instream& operator>>(instream& is, unsigned int& v) {
    if (iInStream* s = is.stream()) {
        // A failed read stores this 0 in v, unlike a missing stream, which leaves v unchanged.
        std::uint32_t value = 0;
        readLE(s, value);
        v = value;
    }
    return is;
}

instream& operator>>(instream& is, xint64& v) {
    if (iInStream* s = is.stream()) {
        std::uint64_t value = 0;
        readLE(s, value);
        v = static_cast<xint64>(value);
    }
    return is;
}

instream& operator>>(instream& is, double& v) {
    if (iInStream* s = is.stream())
        v = s->readDouble();
    return is;
}

instream& operator>>(instream& is, bool& v) {
    if (iInStream* s = is.stream())
        v = s->readBool();
    return is;
}

instream& operator>>(instream& is, std::string& v) {
    if (iInStream* s = is.stream())
        v = s->readString();
    return is;
}

outstream& operator<<(outstream& os, int v) {
    if (iOutStream* s = os.stream()) {
        s->writeInt(v);
        os.noteValue('i');
    }
    return os;
}

outstream& operator<<(outstream& os, unsigned int v) {
    if (iOutStream* s = os.stream()) {
        writeLE<std::uint32_t>(s, v);
        os.noteValue('u');
    }
    return os;
}

outstream& operator<<(outstream& os, xint64 v) {
    if (iOutStream* s = os.stream()) {
        // The cast keeps the bit pattern, so -1 goes out as eight FF bytes and the reader's cast
        // turns it back into -1.
        writeLE<std::uint64_t>(s, static_cast<std::uint64_t>(v));
        os.noteValue('l');
    }
    return os;
}

outstream& operator<<(outstream& os, double v) {
    if (iOutStream* s = os.stream()) {
        s->writeDouble(v);
        os.noteValue('d');
    }
    return os;
}

outstream& operator<<(outstream& os, bool v) {
    if (iOutStream* s = os.stream()) {
        s->writeBool(v);
        os.noteValue('b');
    }
    return os;
}

outstream& operator<<(outstream& os, const std::string& v) {
    if (iOutStream* s = os.stream()) {
        s->writeString(v);
        os.noteValue('s');
    }
    return os;
}

// Without this overload a string literal would convert to bool and be written as a truth value. A
// null pointer is written as an empty string.
outstream& operator<<(outstream& os, const char* v) {
    return os << std::string(v ? v : "");
}

namespace dastel {

// The version follows the marker directly, where readFrameBegin expects it.
void writeFrameBegin(outstream& os, int version) {
    os << kBeginMarker << version;
}

void writeFrameEnd(outstream& os) {
    os << kEndMarker;
}

int readFrameBegin(instream& is, const std::string& className) {
    int marker = 0;
    is >> marker;
    if (marker != kBeginMarker)
        throw StreamError("bad begin marker in " + className);
    // The version is returned without a range check; checkVersion does that separately.
    int version = 0;
    is >> version;
    return version;
}

void readFrameEnd(instream& is, const std::string& className) {
    int marker = 0;
    is >> marker;
    if (marker != kEndMarker)
        throw StreamError("bad end marker in " + className);
}

// An oldest of 0 or less turns the check off. Otherwise the version itself is thrown as an int, so
// a handler for std::exception does not catch it: version 1 with oldest 2 throws 1.
void checkVersion(int version, int oldest) {
    if (oldest > 0 && version < oldest)
        throw int(version);
}

void checkVectorCount(instream& is, int count, std::int64_t elementBytes, const char* where) {
    // A negative count raises std::length_error, while one too large for the stream raises
    // StreamError, so callers that tell them apart need both handlers.
    if (count < 0)
        throw std::length_error(std::string("negative element count in ") + where);
    checkCount(is, count, elementBytes, where);
}

// The sign is not tested here; checkVectorCount does that before it calls this.
void checkCount(instream& is, int count, std::int64_t elementBytes, const char* where) {
    if (!is.canHold(count, elementBytes))
        throw StreamError(std::string("element count larger than the stream in ") + where);
}

} // namespace dastel
