/*
 * Values written through iOutStream into a std::stringbuf are read back through iInStream, and the
 * tests check the results, the exact bytes and the failure states. The buffer is the only link
 * between the two streams; it keeps separate put and get positions, so a reader starts at the
 * first byte without a rewind. The bytes carry no type tags, so reads must follow the order and
 * types of the writes.
 */
#include "platform/kestrum/iStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

TEST(iStream, TypedValuesAndRawBlocksShareOnePosition) {
    std::stringbuf buf;
    iOutStream out(&buf);
    const char raw4[4] = {'a', 'b', 'c', 'd'};
    const char raw8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    out.writeInt(-7);
    out.writeRaw(raw4, 4);
    out.writeLong(2147483647);
    out.writeDouble(-2.5e-300);
    out.write(raw8, 8);
    out.writeBool(true);
    out.writeString("Ø è UTF-8");
    out.writeBool(false);
    out.writeString("");
    out.writeInt64(-1234567890123456789LL);
    ASSERT_TRUE(out.good());

    iInStream in(&buf);
    EXPECT_EQ(in.readInt(), -7);
    char back4[4];
    ASSERT_TRUE(in.readRaw(back4, 4));
    EXPECT_EQ(std::memcmp(back4, raw4, 4), 0);
    EXPECT_EQ(in.readLong(), 2147483647);
    EXPECT_EQ(in.readDouble(), -2.5e-300);
    char back8[8];
    in.read(back8, 8);
    EXPECT_EQ(std::memcmp(back8, raw8, 8), 0);
    EXPECT_TRUE(in.readBool());
    EXPECT_EQ(in.readString(), "Ø è UTF-8");
    EXPECT_FALSE(in.readBool());
    EXPECT_EQ(in.readString(), "");
    EXPECT_EQ(in.readInt64(), -1234567890123456789LL);
    EXPECT_TRUE(in.good());
    // Nothing may be left over: a reader that consumed too few bytes at the end could still report
    // good().
    EXPECT_EQ(in.bytesLeft(), 0);
}

TEST(iStream, GoldenBytes) {
    std::stringbuf buf;
    iOutStream out(&buf);
    out.writeInt(0x01020304);
    out.writeDouble(1.5);
    out.writeBool(true);
    out.writeString("ab");
    const unsigned char expected[] = {0x04, 0x03, 0x02, 0x01,                         // int32 LE
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
                                      0x01,                                           // bool
                                      0x02, 0x00, 0x00, 0x00, 'a',  'b'};             // string
    const std::string bytes = buf.str();
    // This must stop the test on a mismatch, or memcmp could run past a shorter string. The sum is
    // 4 + 8 + 1 + (4 + 2) = 19 bytes.
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
}

TEST(iStream, SeekBackPatchesASizeField) {
    std::stringbuf buf;
    iOutStream out(&buf);
    out.writeInt(99);
    const std::streampos sizeAt = out.tellp();
    // Reserves four bytes; an int has a fixed width, so filling it in later moves nothing behind
    // it.
    out.writeInt(0);
    const std::streampos start = out.tellp();
    out.writeString("payload");
    out.writeDouble(3.0);
    const std::streampos end = out.tellp();
    out.seekp(sizeAt);
    out.writeInt(static_cast<std::int32_t>(end - start));
    // After the patch the put position is back at start, where the next write would overwrite the
    // length prefix of "payload".
    out.seekp(end);
    out.writeInt(-1);

    iInStream in(&buf);
    EXPECT_EQ(in.readInt(), 99);
    const std::int32_t size = in.readInt();
    EXPECT_EQ(size, 4 + 7 + 8);
    in.seekg(size, std::ios::cur);
    EXPECT_EQ(in.readInt(), -1);
}

TEST(iStream, ImpossibleStringLengthFailsWithoutAllocating) {
    std::stringbuf buf;
    iOutStream out(&buf);
    out.writeInt(2000000000); // a length no stream of 4 bytes can hold
    iInStream in(&buf);
    EXPECT_EQ(in.readString(), "");
    EXPECT_TRUE(in.fail());

    std::stringbuf neg;
    iOutStream out2(&neg);
    // A negative length needs its own case, because a signed comparison with the bytes left would
    // let -5 through.
    out2.writeInt(-5);
    iInStream in2(&neg);
    EXPECT_EQ(in2.readString(), "");
    EXPECT_TRUE(in2.fail());
}

TEST(iStream, ReadPastTheEndFailsAndThrowsWhenAsked) {
    // Two bytes are half an int: the result is 0, not the partial value 0x0201.
    std::stringbuf buf("\x01\x02", std::ios::in);
    iInStream in(&buf);
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_TRUE(in.fail());

    std::stringbuf buf2("\x01", std::ios::in);
    iInStream in2(&buf2);
    // The mask must be set before the read; without it a failure shows only in fail().
    in2.exceptions(std::ios::failbit);
    EXPECT_THROW(in2.readDouble(), std::ios::failure);
}

TEST(iStream, CanHoldComparesCountsWithRemainingBytes) {
    std::stringbuf buf(std::string(16, '\0'), std::ios::in);
    iInStream in(&buf);
    EXPECT_TRUE(in.canHold(2, 8));
    // Two items of 8 bytes fill the 16 exactly; three would need 24.
    EXPECT_FALSE(in.canHold(3, 8));
    EXPECT_FALSE(in.canHold(-1, 8));
    in.readInt();
    EXPECT_EQ(in.bytesLeft(), 12);
}

} // namespace
