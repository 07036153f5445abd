#pragma once
// Names read from a file (class names, layer names, class part names), in the form an error
// text shows them: a damaged file may hold any bytes there.

#include <cstdio>
#include <string>

namespace kestrum {

// The name with every byte that is not printable text written as \xHH: control characters
// (NUL to 0x1F, DEL, U+0080 to U+009F) and bytes that do not form UTF-8. "(no name)" for an
// empty name.
inline std::string printableName(const std::string& name) {
    if (name.empty())
        return "(no name)";
    std::string out;
    char hex[8];
    auto escape = [&](unsigned char b) {
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        out += hex;
    };
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                escape(b);
            else
                out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length, its value, then the checks of the form.
        std::size_t length = 0;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        }
        bool ok = length > 0 && i + length <= name.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const unsigned char n = static_cast<unsigned char>(name[i + k]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (ok && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (!ok || c < 0xA0) { // not UTF-8, or a C1 control character
            for (std::size_t k = 0; k < (ok ? length : 1); ++k)
                escape(static_cast<unsigned char>(name[i + k]));
            i += ok ? length : 1;
            continue;
        }
        out.append(name, i, length);
        i += length;
    }
    return out;
}

// The name in double quotes, as printableName writes it; "(no name)" without quotes.
inline std::string quotedName(const std::string& name) {
    return name.empty() ? printableName(name) : "\"" + printableName(name) + "\"";
}

} // namespace kestrum
