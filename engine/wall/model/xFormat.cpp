#include "engine/wall/model/xFormat.h"

#include <charconv>

namespace {

std::string toChars(double value, std::chars_format format, int precision) {
    // Large enough for any double in fixed notation with the precision asked for.
    std::string buffer(static_cast<std::size_t>(400 + precision), '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return buffer;
}

} // namespace

namespace dastel {

std::string formatFixed(double value, int decimals) {
    return toChars(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
}

std::string formatGeneral(double value) {
    return toChars(value, std::chars_format::general, 6);
}

} // namespace dastel
