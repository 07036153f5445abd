#pragma once
// Reading element counts of the family records: a count is accepted only when that many
// elements of the given size can still be in the stream. A negative or impossible count marks
// the read failed (failbit), so the object's read fails before anything is sized.

#include "platform/kestrum/iStream.h"

#include <cstdint>
#include <ios>
#include <vector>

namespace ferrow {

// The count read, or -1 with the stream failed.
inline std::int32_t readCount(iInStream& in, std::int64_t elementSize) {
    const std::int32_t count = in.readInt();
    if (in.fail() || count < 0 || !in.canHold(count, elementSize)) {
        in.setstate(std::ios::failbit);
        return -1;
    }
    return count;
}

// A list: its count checked, then each element read in place by `read`; nothing changes on a
// stream already failed or a count refused, and the reading stops at the first failed element.
template <class T, class Read> void readList(iInStream& in, std::vector<T>& list, std::int64_t elementSize, Read read) {
    if (in.fail())
        return;
    const std::int32_t count = readCount(in, elementSize);
    if (count < 0)
        return;
    list.clear();
    list.resize(std::size_t(count));
    for (T& element : list) {
        if (in.fail())
            return;
        read(element);
    }
}

} // namespace ferrow
