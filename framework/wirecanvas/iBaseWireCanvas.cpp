#include "framework/wirecanvas/iBaseWireCanvas.h"

#include "framework/scene/entities/iAlgoUtils.h"

#include <algorithm>
#include <cmath>

namespace {

using iAcadRgb = iBaseWireCanvas::iAcadRgb;

// The fully saturated colour of hue band h (hue 15 x h degrees, saturation and value 1), in
// quarters: every component of these hues is a multiple of 0.25.
constexpr std::array<int, 3> hueQuarters(int h) {
    const int f = h % 4; // 15-degree steps inside the 60-degree sector
    switch (h / 4) {
    case 0:
        return {4, f, 0};
    case 1:
        return {4 - f, 4, 0};
    case 2:
        return {0, 4, f};
    case 3:
        return {0, 4 - f, 4};
    case 4:
        return {f, 0, 4};
    default:
        return {4, 0, 4 - f};
    }
}

// The table is built in integers so that every entry is exactly the double nearest to its
// four-decimal value (0.65 x 0.625 = 0.40625 is 0.4063, not a neighbour of it).
constexpr std::array<iAcadRgb, 256> buildAcadColorTable() {
    std::array<iAcadRgb, 256> t{};
    const iAcadRgb named[10] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 10; ++i)
        t[i] = named[i];
    // Value factors in percent for k div 2.
    const int valuePercent[5] = {100, 65, 50, 30, 15};
    for (int i = 10; i <= 249; ++i) {
        const int h = (i - 10) / 10, k = (i - 10) % 10;
        const std::array<int, 3> q = hueQuarters(h);
        for (int c = 0; c < 3; ++c) {
            // The component in eighths: c = q / 4, lightened to half saturation 0.5 + 0.5 c.
            const int eighths = (k % 2 == 1) ? 4 + q[c] : 2 * q[c];
            // eighths / 8 x percent / 100 in 1/20000, then rounded half-up to 1/10000.
            const int twentyThousandths = eighths * valuePercent[k / 2] * 25;
            const int tenThousandths = (twentyThousandths + 1) / 2;
            t[i][c] = tenThousandths / 10000.0;
        }
    }
    // Greys 0.33 + 0.134 x (i - 250), in thousandths.
    for (int i = 250; i <= 255; ++i) {
        const double g = (330 + 134 * (i - 250)) / 1000.0;
        t[i] = {g, g, g};
    }
    return t;
}

int channel8(double component) { return static_cast<int>(std::floor(component * 255.0)); }

std::uint32_t packedKey(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) * 65536u + static_cast<std::uint32_t>(g) * 256u +
           static_cast<std::uint32_t>(b);
}

std::map<std::uint32_t, std::uint8_t>& colourCache() {
    static std::map<std::uint32_t, std::uint8_t> cache = [] {
        std::map<std::uint32_t, std::uint8_t> m;
        // The keys of 10..255 are all different, so no entry hides another; 0 to 9 are not
        // entered (pure red finds 10, white 255, black is computed).
        for (int i = 10; i <= 255; ++i)
            m[iBaseWireCanvas::packedKeyOfIndex(i)] = static_cast<std::uint8_t>(i);
        return m;
    }();
    return cache;
}

// The palette index of an 8-bit colour that is not a palette entry: its hue band of 15
// degrees, an offset by value and one more when the saturation is below one half.
int acadColorFromHsv(std::uint32_t key) {
    const int r = static_cast<int>((key >> 16) & 0xFF);
    const int g = static_cast<int>((key >> 8) & 0xFF);
    const int b = static_cast<int>(key & 0xFF);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int delta = max - min;

    double hue = 0.0;
    if (delta != 0) {
        if (r == max) {
            hue = 60.0 * (g - b) / delta + 360.0;
            if (hue >= 360.0)
                hue -= 360.0;
        } else if (g == max) {
            hue = 60.0 * (b - r) / delta + 120.0;
        } else {
            hue = 60.0 * (r - g) / delta + 240.0;
        }
    }
    const int band = std::clamp(static_cast<int>(std::floor(hue / 15.0)), 0, 23);
    const int base = 10 + 10 * band;

    // V = max / 255 against 0.8, 0.6, 0.5 and 0.3, in whole channel steps.
    int offset = 8;
    if (max >= 204)
        offset = 0;
    else if (max >= 153)
        offset = 2;
    else if (max >= 128)
        offset = 4;
    else if (max >= 77)
        offset = 6;

    // S = delta / max below one half; black counts as saturated.
    const bool pale = max > 0 && 2 * delta < max;
    return base + offset + (pale ? 1 : 0);
}

} // namespace

constinit const std::array<iAcadRgb, 256> iBaseWireCanvas::acadColorTable = buildAcadColorTable();

iBaseWireCanvas::iBaseWireCanvas() { _matrix.makeIdentity(); }

std::uint32_t iBaseWireCanvas::packedKeyOfIndex(int index) {
    const iAcadRgb& c = acadColorTable[(index >= 0 && index <= 255) ? index : 0];
    return packedKey(channel8(c[0]), channel8(c[1]), channel8(c[2]));
}

const std::map<std::uint32_t, std::uint8_t>& iBaseWireCanvas::rgbToAcadIndex() { return colourCache(); }

int iBaseWireCanvas::getAcadColor(const osg::Vec4f& color) {
    // Scaled in single precision, clamped, truncated; alpha takes no part in the key.
    const auto to8 = [](float component) {
        const float v = component * 255.0f;
        if (!(v > 0.0f)) // also NaN
            return 0;
        return static_cast<int>(std::min(v, 255.0f));
    };
    const std::uint32_t key = packedKey(to8(color.r()), to8(color.g()), to8(color.b()));
    std::map<std::uint32_t, std::uint8_t>& cache = colourCache();
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const int index = acadColorFromHsv(key);
    cache.emplace(key, static_cast<std::uint8_t>(index));
    return index;
}

osg::Vec4f iBaseWireCanvas::getAcadColorByIndex(int index) {
    const std::uint32_t key = packedKeyOfIndex(index);
    return osg::Vec4f(static_cast<float>((key >> 16) & 0xFF) / 255.0f, static_cast<float>((key >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(key & 0xFF) / 255.0f, 1.0f);
}

osg::Vec3f iBaseWireCanvas::transformPoint(double x, double y, double z) const {
    const osg::Vec3f p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    const double v[4] = {p.x(), p.y(), p.z(), 1.0};
    double r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = v[0] * _matrix(0, j) + v[1] * _matrix(1, j) + v[2] * _matrix(2, j) + v[3] * _matrix(3, j);
    return osg::Vec3f(static_cast<float>(r[0] / r[3]), static_cast<float>(r[1] / r[3]),
                      static_cast<float>(r[2] / r[3]));
}

iBaseWireCanvas::iTextPlacement iBaseWireCanvas::textPlacement(iGeometricEntity::iAlignment alignment) {
    const int a = static_cast<int>(alignment);
    if (a < 0 || a > 8)
        return {};
    return {a % 3, 1 + a / 3};
}

void iBaseWireCanvas::text2p(double x1, double y1, double z1, double x2, double y2, double z2, double nx,
                             double ny, double nz, double height, iGeometricEntity::iAlignment alignment,
                             const std::string& text) {
    osg::Vec3f n(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
    if (n.length() > 0.0f)
        n.normalize();
    const osg::Vec3f p1(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1));
    const osg::Vec3f p2(static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(z2));
    osg::Vec3f d = p2 - p1;
    const float length = d.length();
    if (length > 0.0f)
        d /= length;
    // The frame: d along the text, s across it in the plane, u out of the plane.
    osg::Vec3f s = n ^ d;
    if (s.length() > 0.0f)
        s.normalize();
    if (s.length() < 1e-5f)
        return; // n parallel to d, or either of them zero
    osg::Vec3f u = d ^ s;
    if (u.length() > 0.0f)
        u.normalize();

    const osg::Matrixd rotation(d.x(), d.y(), d.z(), 0.0, s.x(), s.y(), s.z(), 0.0, u.x(), u.y(), u.z(), 0.0,
                                0.0, 0.0, 0.0, 1.0);
    double aboutX = 0.0, aboutY = 0.0, aboutZ = 0.0;
    iAlgoUtils::matrixAnglesToEuler(rotation, aboutX, aboutY, aboutZ);

    const osg::Vec3f m = p1 + d * (length / 2.0f);
    this->text(m.x(), m.y(), m.z(), height, aboutZ, alignment, text);
}
