#pragma once
// Byte buffers for stream tests: write through an outstream, read back through an instream.

#include "engine/wall/model/xStream.h"
#include "platform/kestrum/iStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace dastel_test {

template <class Writer> std::string writeBytes(Writer&& write) {
    std::stringbuf buf;
    iOutStream out(&buf);
    outstream os(&out);
    write(os);
    return buf.str();
}

// Reads from a copy of the given bytes.
struct Reader {
    explicit Reader(const std::string& bytes) : buf(bytes), in(&buf), is(&in) {}
    std::streamoff left() { return in.bytesLeft(); }

    std::stringbuf buf;
    iInStream in;
    instream is;
};

inline std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

inline std::string leDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}

// Writes an object, reads it into a fresh one and returns that.
template <class T> T roundTrip(const T& object) {
    const std::string bytes = writeBytes([&](outstream& os) { object.pub_write(os); });
    Reader r(bytes);
    T back;
    back.pub_read(r.is);
    EXPECT_EQ(r.left(), 0) << "the reader must take exactly the bytes written";
    return back;
}

} // namespace dastel_test
