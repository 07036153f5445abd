#pragma once
// The data that the document attaches to any scene-graph node through its user-data slot:
// the 32 node flags, the node mask that showing the node again restores, and the id of the
// layer that owns the node. A node without it counts as having every flag set.

#include "korrin_export.h"

#include <osg/Referenced>

#include <bitset>
#include <cstdint>
#include <string>

class KORRIN_EXPORT iObjectData : public osg::Referenced {
public:
    iObjectData() = default;
    iObjectData(const iObjectData& other)
        : osg::Referenced(), flags(other.flags), savedNodeMask(other.savedNodeMask), layerId(other.layerId) {}
    iObjectData& operator=(const iObjectData& other) {
        flags = other.flags;
        savedNodeMask = other.savedNodeMask;
        layerId = other.layerId;
        return *this;
    }

    std::bitset<32> flags{0xFFFFFFFFu};
    std::uint32_t savedNodeMask = 1;
    std::string layerId;

protected:
    ~iObjectData() override = default;
};
