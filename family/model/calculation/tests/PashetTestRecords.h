#pragma once
// What the calculation tests share: values packed by hand in the registry's stream forms, and a
// reader of object records written from the record layout itself (header: class name, unique
// id, name, part count; per part: class, version, byte length, payload), so that a record is
// checked against bytes that do not come from Kestrum::readObject.

#include "platform/kestrum/Kestrum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pashet_test {

// Little-endian two's complement int32, IEEE-754 binary64, and a string as its int32 byte count
// and its bytes.
inline std::string int32Bytes(std::int32_t value) {
    const auto u = std::uint32_t(value);
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((u >> (8 * i)) & 0xFFu);
    return bytes;
}

inline std::string doubleBytes(double value) {
    const auto u = std::bit_cast<std::uint64_t>(value);
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes += char((u >> (8 * i)) & 0xFFu);
    return bytes;
}

inline std::string stringBytes(const std::string& text) {
    return int32Bytes(std::int32_t(text.size())) + text;
}

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

struct RecordPart {
    std::string className;
    std::int32_t version = 0;
    std::string payload;
};

struct ObjectRecord {
    std::string className;
    std::int32_t uniqueId = 0;
    std::string name;
    std::vector<RecordPart> parts;
    bool complete = false; // every announced byte was there and nothing followed

    const RecordPart* part(const std::string& name) const {
        for (const RecordPart& p : parts)
            if (p.className == name)
                return &p;
        return nullptr;
    }
};

// Decodes an object record byte by byte.
class RecordReader {
public:
    explicit RecordReader(std::string bytes) : _bytes(std::move(bytes)) {}

    ObjectRecord read() {
        ObjectRecord record;
        if (!string(record.className) || !int32(record.uniqueId) || !string(record.name))
            return record;
        std::int32_t count = 0;
        if (!int32(count) || count < 0)
            return record;
        for (std::int32_t i = 0; i < count; ++i) {
            RecordPart part;
            std::int32_t length = 0;
            if (!string(part.className) || !int32(part.version) || !int32(length) || length < 0 ||
                !take(std::size_t(length), part.payload))
                return record;
            record.parts.push_back(part);
        }
        record.complete = _at == _bytes.size();
        return record;
    }

private:
    bool take(std::size_t size, std::string& out) {
        if (_bytes.size() - _at < size)
            return false;
        out = _bytes.substr(_at, size);
        _at += size;
        return true;
    }
    bool int32(std::int32_t& value) {
        std::string b;
        if (!take(4, b))
            return false;
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | std::uint8_t(b[std::size_t(i)]);
        value = std::int32_t(u);
        return true;
    }
    bool string(std::string& value) {
        std::int32_t size = 0;
        return int32(size) && size >= 0 && take(std::size_t(size), value);
    }

    std::string _bytes;
    std::size_t _at = 0;
};

inline std::string writeRecord(Kestrum* object) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    EXPECT_TRUE(Kestrum::writeObject(object, out));
    return buffer.str();
}

inline void readRecord(Kestrum* object, const std::string& bytes) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    Kestrum::readObject(object, in);
}

// The record encoded again, with the payload of the part `name` replaced.
inline std::string withPayload(const ObjectRecord& record, const std::string& name,
                               const std::string& payload) {
    std::string bytes = stringBytes(record.className) + int32Bytes(record.uniqueId) +
                        stringBytes(record.name) + int32Bytes(std::int32_t(record.parts.size()));
    for (const RecordPart& part : record.parts) {
        const std::string& data = part.className == name ? payload : part.payload;
        bytes += stringBytes(part.className) + int32Bytes(part.version) +
                 int32Bytes(std::int32_t(data.size())) + data;
    }
    return bytes;
}

} // namespace pashet_test
