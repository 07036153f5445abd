/*
 * Writes and reads numbers, flags, strings and raw blocks in a binary form that does not depend on
 * the byte order of the machine. Integers and the bit patterns of doubles pass through putLE and
 * getLE, lowest byte first, and strings carry a 32-bit byte count in front. Failures are reported
 * through the stream state, so a caller must check it to tell a stored zero, false or empty string
 * from a failed read.
 */
#include "platform/kestrum/iStream.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

template <typename U> void putLE(std::ostream& os, U v) {
    unsigned char bytes[sizeof(U)];
    // Shifting instead of copying memory fixes the order: 0x01020304 is written as 04 03 02 01.
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        bytes[i] = static_cast<unsigned char>(v & 0xFFu);
        v = static_cast<U>(v >> 8);
    }
    os.write(reinterpret_cast<const char*>(bytes), sizeof(U));
}

template <typename U> U getLE(std::istream& is) {
    unsigned char bytes[sizeof(U)] = {};
    if (!is.read(reinterpret_cast<char*>(bytes), sizeof(U)))
        return 0;
    U v = 0;
    // Goes from the last byte down, so the byte read first ends up lowest.
    for (std::size_t i = sizeof(U); i-- > 0;)
        v = static_cast<U>((v << 8) | bytes[i]);
    return v;
}

} // namespace

iOutStream::iOutStream(std::streambuf* buf) : std::ostream(buf) {}

iOutStream& iOutStream::writeInt(std::int32_t v) {
    putLE<std::uint32_t>(*this, static_cast<std::uint32_t>(v));
    return *this;
}

iOutStream& iOutStream::writeLong(std::int32_t v) {
    return writeInt(v);
}

iOutStream& iOutStream::writeInt64(std::int64_t v) {
    putLE<std::uint64_t>(*this, static_cast<std::uint64_t>(v));
    return *this;
}

iOutStream& iOutStream::writeDouble(double v) {
    static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLE<std::uint64_t>(*this, bits);
    return *this;
}

iOutStream& iOutStream::writeBool(bool v) {
    put(v ? '\1' : '\0');
    return *this;
}

// The count is in bytes and no terminator follows: "abc" takes seven bytes, 03 00 00 00 and then
// the three letters.
iOutStream& iOutStream::writeString(const std::string& s) {
    writeInt(static_cast<std::int32_t>(s.size()));
    write(s.data(), static_cast<std::streamsize>(s.size()));
    return *this;
}

iOutStream& iOutStream::writeRaw(const void* data, std::size_t size) {
    write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return *this;
}

iInStream::iInStream(std::streambuf* buf) : std::istream(buf) {}

std::int32_t iInStream::readInt() {
    return static_cast<std::int32_t>(getLE<std::uint32_t>(*this));
}

std::int32_t iInStream::readLong() {
    return readInt();
}

std::int64_t iInStream::readInt64() {
    return static_cast<std::int64_t>(getLE<std::uint64_t>(*this));
}

double iInStream::readDouble() {
    std::uint64_t bits = getLE<std::uint64_t>(*this);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool iInStream::readBool() {
    char c = 0;
    if (!get(c))
        return false;
    // Any byte other than zero counts as true, not just the 1 that writeBool stores.
    return c != 0;
}

std::string iInStream::readString() {
    std::int32_t size = readInt();
    if (!good())
        return {};
    // Short strings are simply read (a short stream fails the read); only a length that would
    // cost real memory is checked against the bytes left, which costs a seek on file streams.
    constexpr std::int32_t kCheckedLength = 1 << 16;
    // Rejected before the allocation below, so a damaged length such as 2000000000 in a short file
    // fails without claiming that memory.
    if (size < 0 || (size > kCheckedLength && !canHold(size, 1))) {
        setstate(std::ios::failbit);
        return {};
    }
    std::string s(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !read(s.data(), size))
        return {};
    return s;
}

bool iInStream::readRaw(void* data, std::size_t size) {
    return static_cast<bool>(read(static_cast<char*>(data), static_cast<std::streamsize>(size)));
}

// Seeks on the buffer itself, which leaves the stream's state flags alone, and then restores the
// read position. Returns -1 when the buffer cannot seek, and 0 when the stream has already failed.
std::streamoff iInStream::bytesLeft() {
    std::streambuf* buf = rdbuf();
    if (!buf || !good())
        return 0;
    const std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return -1;
    const std::streampos end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    buf->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1))
        return -1;
    return static_cast<std::streamoff>(end - here);
}

bool iInStream::canHold(std::int64_t count, std::int64_t elementSize) {
    if (count < 0 || elementSize < 0)
        return false;
    const std::streamoff left = bytesLeft();
    if (left < 0)
        return true; // cannot tell: the reads themselves will fail at the end
    if (elementSize == 0)
        return true;
    // Dividing avoids the overflow that count * elementSize could cause. With 10 bytes left and
    // elements of 4, the quotient is 2, so 2 elements fit and 3 do not.
    return count <= static_cast<std::int64_t>(left) / elementSize;
}
