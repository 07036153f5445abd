/*
 * Checks how list, colour and checked-number property types are compared, looked up and streamed.
 * The stream tests fetch a handler by type name and run it on a string buffer, against bytes put
 * together by hand, so an error made alike in writing and reading still shows. The type name and
 * the value passed to a handler must belong together, since the name alone selects the handler.
 * Map lists registered under a name stay known after the list that registered them changes, so a
 * new test needs a name of its own.
 */
#include "framework/scene/document/iPropertyTypes.h"

#include "platform/kestrum/iStream.h"
#include "platform/kestrum/iStreamHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Byte forms written out by hand: little-endian int32, int32 length plus bytes for strings.
std::string int32Bytes(std::int32_t v) {
    // Shifting the unsigned form gives the two's complement bytes of negative numbers too: -3
    // becomes FD FF FF FF.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}
// The length counts bytes and no terminator is written: "a" becomes 01 00 00 00 61.
std::string stringBytes(const std::string& text) {
    return int32Bytes(std::int32_t(text.size())) + text;
}
std::string doubleBytes(double v) {
    // memcpy takes the bit pattern as it is, and the shifts put the low byte first whatever the
    // byte order of the machine. 1.0 has the bits 3FF0000000000000, which gives six zero bytes,
    // then F0 and 3F.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = char((bits >> (8 * i)) & 0xFF);
    return s;
}

template <class T> std::string writeByHandler(const char* type, const T& value) {
    Korrin_initDefaultTypesIOHandler();
    iStreamHandler::WriteHandler write = iStreamHandler::getWriteHandler(type);
    // A missing handler is only recorded here, because the ASSERT macros need a function that
    // returns void; readByHandler can stop at once.
    EXPECT_NE(write, nullptr);
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out, &value);
    return buffer.str();
}

// The value is not reset before the read, so a test can fill it first and see what the handler
// replaces or leaves alone.
template <class T> void readByHandler(const char* type, const std::string& bytes, T& value) {
    Korrin_initDefaultTypesIOHandler();
    iStreamHandler::ReadHandler read = iStreamHandler::getReadHandler(type);
    ASSERT_NE(read, nullptr);
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    read(in, &value);
}

TEST(iMapListStream, WritesEntriesInLabelOrderWhateverTheInsertionOrder) {
    iMapList list;
    list.map.emplace("b", 2);
    list.map.emplace("a", 1);
    list.current = 2;
    // The count 2, the two entries with a before b, and last the current value: 4 + 9 + 9 + 4 = 26
    // bytes.
    const std::string expected =
        int32Bytes(2) + stringBytes("a") + int32Bytes(1) + stringBytes("b") + int32Bytes(2) + int32Bytes(2);
    EXPECT_EQ(writeByHandler("iMapList", list), expected);
}

TEST(iMapListStream, ReadReplacesTheMapAndKeepsTheFirstValueOfARepeatedLabel) {
    iMapList list;
    list.map.emplace("old", 9);
    // The label x comes with 1 and again with 5. The second entry is dropped but still consumed,
    // or the current value would not be read as 7.
    readByHandler("iMapList",
                  int32Bytes(2) + stringBytes("x") + int32Bytes(1) + stringBytes("x") + int32Bytes(5) +
                      int32Bytes(7),
                  list);
    EXPECT_EQ(list.map, (iSimpleMapList{{"x", 1}}));
    EXPECT_EQ(list.current, 7);
}

TEST(iMapListStream, ZeroOrNegativeCountGivesAnEmptyMapAndStillReadsTheCurrentValue) {
    // A negative count acts like 0: no entry is read, and the next integer is the current value.
    for (std::int32_t count : {0, -3}) {
        iMapList list;
        list.map.emplace("old", 9);
        readByHandler("iMapList", int32Bytes(count) + int32Bytes(4), list);
        EXPECT_TRUE(list.map.empty()) << count;
        EXPECT_EQ(list.current, 4) << count;
    }
}

TEST(iMapListStream, ACountLargerThanTheStreamEndsTheReadWithoutHanging) {
    iMapList list;
    // The count announces 2147483647 entries and the bytes hold one. The read has to stop when the
    // stream fails, and the entry that was complete stays in the map.
    readByHandler("iMapList",
                  int32Bytes(std::numeric_limits<std::int32_t>::max()) + stringBytes("a") + int32Bytes(1),
                  list);
    EXPECT_EQ(list.map, (iSimpleMapList{{"a", 1}}));
}

TEST(iColor4Stream, WritesFourWidenedDoublesAndReadsThemBack) {
    // These components are exact in binary, so widening them from float gives the very doubles of
    // the expected bytes.
    const iColor4 color(1.0f, 0.5f, 0.25f, 1.0f);
    const std::string bytes = writeByHandler("iColor4", color);
    EXPECT_EQ(bytes, doubleBytes(1.0) + doubleBytes(0.5) + doubleBytes(0.25) + doubleBytes(1.0));
    iColor4 back;
    readByHandler("iColor4", doubleBytes(0.1) + doubleBytes(0.2) + doubleBytes(0.3) + doubleBytes(0.4), back);
    EXPECT_EQ(back, iColor4(0.1f, 0.2f, 0.3f, 0.4f));
}

// A component that is not a number or infinite fails the stream and leaves the colour as it
// was; a finite one outside 0 ... 1 (up to what no float holds) is clamped.
TEST(iColor4Stream, ComponentsAreCheckedAndClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Three bad values at four positions give twelve runs. With the bad value last, the first
    // three components are good and must still not reach the colour, so nothing may be stored
    // until all four are checked.
    for (double bad : {nan, inf, -inf})
        for (int k = 0; k < 4; ++k) {
            std::string bytes;
            for (int i = 0; i < 4; ++i)
                bytes += doubleBytes(i == k ? bad : 0.5);
            Korrin_initDefaultTypesIOHandler();
            // The stream is built here and not in readByHandler, because its fail state has to be
            // looked at after the read.
            std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
            iInStream in(&buffer);
            iColor4 color(0.1f, 0.2f, 0.3f, 0.4f);
            iStreamHandler::getReadHandler("iColor4")(in, &color);
            EXPECT_TRUE(in.fail()) << bad << " at " << k;
            EXPECT_EQ(color, iColor4(0.1f, 0.2f, 0.3f, 0.4f)) << bad << " at " << k;
        }
    // 1e300 is finite as a double but beyond the range of a float, so it must be clamped before it
    // is narrowed. The four values become 1, 0, 1 and 0.
    iColor4 clamped;
    readByHandler("iColor4", doubleBytes(1.5) + doubleBytes(-0.5) + doubleBytes(1e300) + doubleBytes(-1e300),
                  clamped);
    EXPECT_EQ(clamped, iColor4(1, 0, 1, 0));
}

TEST(iStreamHandlers, InstalledOnceAndOnlyForMapListAndColor) {
    Korrin_initDefaultTypesIOHandler();
    Korrin_initDefaultTypesIOHandler();
    EXPECT_NE(iStreamHandler::getReadHandler("iMapList"), nullptr);
    EXPECT_NE(iStreamHandler::getWriteHandler("iColor4"), nullptr);
    // A type without a handler gives a null pointer, so callers have to test the result.
    for (const char* type : {"iStringList", "iptrStringList", "iSimpleMapListPtr", "iCheckedDouble"})
        EXPECT_EQ(iStreamHandler::getReadHandler(type), nullptr) << type;
}

TEST(iMapListCompare, EntriesDecideFirstThenTheCurrentValue) {
    const iMapList a(iSimpleMapList{{"a", 1}, {"b", 2}}, 1, "");
    EXPECT_FALSE(a != iMapList(iSimpleMapList{{"a", 1}, {"b", 2}}, 1, ""));
    EXPECT_TRUE(a != iMapList(iSimpleMapList{{"a", 1}, {"b", 2}}, 2, ""));
    // Different entries are unequal whatever the current values.
    EXPECT_TRUE(a != iMapList(iSimpleMapList{{"a", 1}, {"b", 3}}, 1, ""));
    // Same number of entries and same values; only the label differs, so labels must be compared
    // as well.
    EXPECT_TRUE(a != iMapList(iSimpleMapList{{"a", 1}, {"bb", 2}}, 1, ""));
    EXPECT_TRUE(a != iMapList(iSimpleMapList{{"a", 1}}, 1, ""));
}

TEST(iMapListNamed, TheFirstRegistrationOfANameStands) {
    const char* first[] = {"uno", "due"};
    const char* second[] = {"tre"};
    const int values[] = {1, 2};
    // A constructor given a name also registers its entries under it. The second list keeps its
    // own entries, but the name goes on standing for the first.
    iMapList a(first, values, 2, 1, "tNamedEnumeration");
    iMapList b(second, values, 1, 1, "tNamedEnumeration");
    EXPECT_EQ(b.map, (iSimpleMapList{{"tre", 1}}));
    // Built from a value and a name alone, the list takes its entries from the registry and its
    // current value, 0, from the argument.
    const iMapList copy(0, "tNamedEnumeration");
    EXPECT_EQ(copy.map, (iSimpleMapList{{"due", 2}, {"uno", 1}}));
    EXPECT_EQ(copy.current, 0);
    // A registered map is a copy: later changes of its source do not reach it.
    a.map["quattro"] = 4;
    EXPECT_EQ(iMapList(0, "tNamedEnumeration").map.size(), 2u);
    // Registering a name that is already taken returns false.
    EXPECT_FALSE(iMapList::registerMapList({}, "tNamedEnumeration"));
    EXPECT_TRUE(iMapList(0, "tNeverRegistered").map.empty());
}

TEST(iMapListNamed, LabelsRepeatedInTheArrayKeepTheirFirstValue) {
    const char* labels[] = {"a", "a", "b"};
    // Labels and values pair up by index, so dropping the second a with its 5 does not shift b
    // away from 2.
    const int values[] = {1, 5, 2};
    EXPECT_EQ(iMapList(labels, values, 3, 0, "").map, (iSimpleMapList{{"a", 1}, {"b", 2}}));
    // A negative count gives an empty map and reads neither array.
    EXPECT_TRUE(iMapList(labels, values, -1, 0, "").map.empty());
}

TEST(iStringListCompare, PositionWiseTextsThenTheCurrentPosition) {
    const char* items[] = {"x", "y", "x"};
    // Unlike a map list, a string list keeps repeated texts and their order.
    const iStringList a(items, 3, 0);
    EXPECT_EQ(a.list, (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_FALSE(a != iStringList({"x", "y", "x"}, 0));
    EXPECT_TRUE(a != iStringList({"x", "y", "x"}, 1));
    EXPECT_TRUE(a != iStringList({"x", "x", "y"}, 0));
    EXPECT_TRUE(a != iStringList({"x", "y"}, 0));
    EXPECT_TRUE(iStringList(items, 0, 0).list.empty());
}

TEST(iPointerLists, ComparePointersNotContents) {
    // Equal contents at two addresses: the wrappers count as different although the texts match.
    const std::vector<std::string> one{"a"}, two{"a"};
    EXPECT_TRUE(iptrStringList(&one, 0) != iptrStringList(&two, 0));
    EXPECT_FALSE(iptrStringList(&one, 0) != iptrStringList(&one, 0));
    EXPECT_TRUE(iptrStringList(&one, 0) != iptrStringList(&one, 1));

    const iSimpleMapList m1{{"a", 1}}, m2{{"a", 1}};
    EXPECT_TRUE(iSimpleMapListPtr(&m1, 1) != iSimpleMapListPtr(&m2, 1));
    EXPECT_FALSE(iSimpleMapListPtr(&m1, 1) != iSimpleMapListPtr(&m1, 1));
    const iSimpleMapListPtr empty;
    EXPECT_EQ(empty.getMap(), nullptr);
    EXPECT_EQ(empty.current, 0);
}

TEST(iSimpleMapListPtrLookup, LabelsByValue) {
    // Two labels share the value 2. The map is sorted by label, so a search from its start meets a
    // before b, whatever the order written here.
    const iSimpleMapList map{{"b", 2}, {"a", 2}, {"c", 3}};
    const iSimpleMapListPtr list(&map, 2);
    EXPECT_EQ(list.getStrAt(2), "a"); // the first in label order
    EXPECT_TRUE(list.findkey(3));
    // An unknown value gives an empty text, just as a label that is itself empty would; findkey
    // tells the two apart.
    EXPECT_EQ(list.getStrAt(7), "");
    EXPECT_FALSE(list.findkey(7));
    // A null map acts like an empty one in both lookups, even for the current value 7.
    const iSimpleMapListPtr none(nullptr, 7);
    EXPECT_EQ(none.getStrAt(7), "");
    EXPECT_FALSE(none.findkey(7));
}

TEST(iCheckedDoubleCompare, FlagAndExactValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(iCheckedDouble(true, 1.5) != iCheckedDouble(true, 1.5));
    EXPECT_TRUE(iCheckedDouble(true, 1.5) != iCheckedDouble(false, 1.5));
    // The neighbouring double already counts as different, so there is no tolerance in the
    // comparison.
    EXPECT_TRUE(iCheckedDouble(true, 1.5) != iCheckedDouble(true, std::nextafter(1.5, 2.0)));
    // NaN is not equal to itself, so a value holding it differs even from an identical one.
    EXPECT_TRUE(iCheckedDouble(true, nan) != iCheckedDouble(true, nan));
}

} // namespace
