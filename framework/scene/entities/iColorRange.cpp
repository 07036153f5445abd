/*
 * Maps a number to a colour by its position between the limits kept in the osgSim base class and
 * the colour list kept here. getColor handles the special cases first, so the interpolation only
 * sees a finite position within a list of at least two colours.
 */
#include "framework/scene/entities/iColorRange.h"

#include <cmath>
#include <utility>

std::vector<osg::Vec4f> iColorRange::defaultColors() {
    return {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
}

iColorRange::iColorRange(float min, float max) : osgSim::ScalarsToColors(min, max), _colors(defaultColors()) {}

iColorRange::iColorRange(float min, float max, const std::vector<osg::Vec4f>& colors)
    : osgSim::ScalarsToColors(min, max), _colors(colors) {}

iColorRange::iColorRange(const iColorRange& other) : osgSim::ScalarsToColors(other), _colors(other._colors) {}

// The limits are copied and only the list is moved; the source is left without colours.
iColorRange::iColorRange(iColorRange&& other) noexcept
    : osgSim::ScalarsToColors(other), _colors(std::move(other._colors)) {}

iColorRange& iColorRange::operator=(const iColorRange& other) {
    if (this != &other) {
        osgSim::ScalarsToColors::operator=(other);
        _colors = other._colors;
    }
    return *this;
}

iColorRange& iColorRange::operator=(iColorRange&& other) noexcept {
    if (this != &other) {
        osgSim::ScalarsToColors::operator=(other);
        _colors = std::move(other._colors);
    }
    return *this;
}

iColorRange::~iColorRange() = default;

osg::Vec4 iColorRange::getColor(float value) const {
    if (_colors.empty())
        return osg::Vec4(1, 1, 1, 1);
    if (_colors.size() == 1)
        return _colors.front();
    const float min = getMin();
    const float max = getMax();
    // NaN must be caught here, since it passes both limit tests and cannot be converted to an
    // index.
    if (std::isnan(value) || value < min)
        return _colors.front();
    if (value > max)
        return _colors.back();
    const float range = max - min;
    if (range == 0.0f)
        return _colors.front();
    const std::size_t last = _colors.size() - 1;
    // With the five default colours over 0 to 10, the value 6 gives x = 2.4, so i0 = 2, i1 = 3 and
    // t = 0.4: green blended towards yellow, (0.4, 1, 0, 1). On a whole x both indices agree and t
    // is 0.
    const double x = double(value - min) / double(range) * double(last);
    std::size_t i0 = std::size_t(std::floor(x));
    std::size_t i1 = std::size_t(std::ceil(x));
    // Rounding can put x a hair past the last colour.
    if (i0 > last)
        i0 = last;
    if (i1 > last)
        i1 = last;
    const float t = float(x - std::floor(x));
    const osg::Vec4f& c0 = _colors[i0];
    const osg::Vec4f& c1 = _colors[i1];
    return c0 + (c1 - c0) * t;
}
