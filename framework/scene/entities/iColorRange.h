#pragma once
// A linear colour ramp over [minimum, maximum]: a number maps to a colour interpolated between
// the two neighbouring colours of an evenly spaced list. Used by the colour-scale legend and by
// the colour maps of results.

#include "korrin_export.h"

#include <osg/Vec4f>
#include <osgSim/ScalarsToColors>

#include <vector>

class KORRIN_EXPORT iColorRange : public osgSim::ScalarsToColors {
public:
    // The default list: blue, cyan, green, yellow, red.
    iColorRange(float min, float max);
    iColorRange(float min, float max, const std::vector<osg::Vec4f>& colors);
    iColorRange(const iColorRange& other);
    iColorRange(iColorRange&& other) noexcept;
    iColorRange& operator=(const iColorRange& other);
    iColorRange& operator=(iColorRange&& other) noexcept;
    ~iColorRange() override;

    // No colours: white; one colour: that colour; below the minimum the first colour, above the
    // maximum the last; an empty range the first; otherwise the linear blend of the two colours
    // about (value - min) / (max - min) · (count - 1). A value that is not a number gives the
    // first colour.
    osg::Vec4 getColor(float value) const override;

    void setColors(const std::vector<osg::Vec4f>& colors) { _colors = colors; }
    const std::vector<osg::Vec4f>& getColors() const { return _colors; }

    static std::vector<osg::Vec4f> defaultColors();

private:
    std::vector<osg::Vec4f> _colors;
};
