// The wall engine's stream readers. The first byte picks the object read, the rest is its
// stream. A damaged stream gives one of the documented errors (a StreamError, a refused
// version thrown as an int, std::length_error for a negative count); a stream that reads is
// written again and that rewrite reads back to the same bytes.

#include "fuzz/FuzzTarget.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "engine/wall/model/xFemResults.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xReinforcement.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xSoil.h"
#include "engine/wall/model/xStream.h"
#include "platform/kestrum/iStream.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace {

template <class T> auto make() {
    if constexpr (std::is_base_of_v<osg::Referenced, T>)
        return osg::ref_ptr<T>(new T);
    else
        return std::make_unique<T>();
}

template <class T> std::string written(const T& object) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    outstream os(&out);
    object.pub_write(os);
    return buffer.str();
}

// True when the bytes read into the object; false for a documented refusal.
template <class T> bool read(T& object, const std::string& bytes) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    instream is(&in);
    try {
        object.pub_read(is);
    } catch (const dastel::StreamError&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    } catch (int) {
        return false;
    }
    return !is.failed();
}

template <class T> void exercise(const std::string& bytes) {
    auto object = make<T>();
    if (!read(*object, bytes))
        return;
    const std::string first = written(*object);
    auto again = make<T>();
    veskfuzz::check(read(*again, first), "a rewrite does not read back");
    veskfuzz::check(written(*again) == first, "a rewrite is not exact");
}

using Reader = void (*)(const std::string&);
const Reader readers[] = {
    &exercise<xSheetpilingRes>, &exercise<xSlopeStability>, &exercise<xReinforcement>,
    &exercise<xBoundSoilLayer>, &exercise<xLoadCond>,       &exercise<xFemResults>,
};
constexpr std::size_t readerCount = sizeof(readers) / sizeof(readers[0]);

template <class T> std::string seed(std::uint8_t which) {
    auto object = make<T>();
    return std::string(1, char(which)) + written(*object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    readers[data[0] % readerCount](std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    std::vector<Input> list = {
        {"seed-results", seed<xSheetpilingRes>(0)},   {"seed-slope", seed<xSlopeStability>(1)},
        {"seed-reinforcement", seed<xReinforcement>(2)}, {"seed-soil-layer", seed<xBoundSoilLayer>(3)},
        {"seed-load-condition", seed<xLoadCond>(4)},  {"seed-fem-results", seed<xFemResults>(5)},
    };
    // A polygon count that the bytes could hold at four bytes each: a 16 MiB stream of them.
    {
        auto layer = make<xBoundSoilLayer>();
        std::string bytes = written(*layer);
        list.push_back({"repro-claimed-polygons", std::string(1, char(3)) + bytes.substr(0, bytes.size() / 2) +
                                                       std::string(1 << 20, '\xff')});
    }
    return list;
}

} // namespace veskfuzz
