#pragma once
// What the family tests share: bytes packed by hand in the registry's stream forms (so that a
// layout is checked against bytes that do not come from the stream classes), object records
// and their class parts, and a small document with the layers that the family's callers use.

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace ferrow_test {

// Little-endian two's complement int32 and IEEE-754 binary64, byte by byte.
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

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

inline std::string recordOf(Kestrum* object) {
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

struct Part {
    int version = -1;
    std::string payload;
    bool found = false;
};

// The class part `name` of an object record (found false when the record has none).
inline Part partOf(const std::string& record, const std::string& name) {
    std::stringbuf buffer(record, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    in.readString();
    in.readInt();
    in.readString();
    const int parts = in.readInt();
    for (int i = 0; i < parts && !in.fail(); ++i) {
        const std::string part = in.readString();
        const int version = in.readInt();
        std::string payload(std::size_t(std::max(in.readInt(), 0)), '\0');
        in.readRaw(payload.data(), payload.size());
        if (part == name)
            return {version, payload, true};
    }
    return {};
}

// The record with the payload of class part `name` replaced, stored under `version` (its own
// version when `version` is negative).
inline std::string withPartVersion(const std::string& record, const std::string& name, int version,
                                   const std::string& payload) {
    std::stringbuf source(record, std::ios::in | std::ios::binary);
    iInStream in(&source);
    std::stringbuf target(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&target);
    out.writeString(in.readString());
    out.writeInt(in.readInt());
    out.writeString(in.readString());
    const int parts = in.readInt();
    out.writeInt(parts);
    for (int i = 0; i < parts; ++i) {
        const std::string part = in.readString();
        int partVersion = in.readInt();
        std::string bytes(std::size_t(in.readInt()), '\0');
        in.readRaw(bytes.data(), bytes.size());
        if (part == name) {
            bytes = payload;
            if (version >= 0)
                partVersion = version;
        }
        out.writeString(part);
        out.writeInt(partVersion);
        out.writeInt(int(bytes.size()));
        out.writeRaw(bytes.data(), bytes.size());
    }
    return target.str();
}

// The record with the payload of class part `name` replaced, its version kept.
inline std::string withPart(const std::string& record, const std::string& name, const std::string& payload) {
    return withPartVersion(record, name, -1, payload);
}

// A document: a layers manager and plain layers under the names the family's callers use (the
// geometric objects in a geometrics layer).
class Document : public testing::Test {
protected:
    Document() : manager(new iLayersManager) {
        geometrics = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
        materials = layer("mMaterialsLayer");
        criteria = layer("mCriterionsLayer");
        spectra = layer("mSpettriLayer");
        conditions = layer("mLoadConditionsLayer");
        calculations = layer("mCalcoliLayer");
        scenarios = layer("mScenariLayer");
        reinforcements = layer("mReinforcementSetLayer");
        grids = layer("mCenterGridsLayer");
    }

    static iNodeLayer* layer(const std::string& name) {
        return iLayersManager::registerNodeLayerClass("iNodeLayer", name);
    }

    // A new object of class T named `name`, added to `layer`, which owns it.
    template <class T> T* add(iNodeLayer* layer, const std::string& name) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        layer->addObject(object.get(), true);
        return object.get();
    }
    template <class T> T* find(iNodeLayer* layer, const std::string& name) {
        return dynamic_cast<T*>(layer->findObjectByName(name));
    }

    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* geometrics;
    iNodeLayer* materials;
    iNodeLayer* criteria;
    iNodeLayer* spectra;
    iNodeLayer* conditions;
    iNodeLayer* calculations;
    iNodeLayer* scenarios;
    iNodeLayer* reinforcements;
    iNodeLayer* grids;
};

} // namespace ferrow_test
