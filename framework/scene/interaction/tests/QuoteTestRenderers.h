/*
 * Stands in for the real drawing of dimensions and leaders. On a rebuild each renderer casts its
 * target, records the rebuild in the shared log and adds one geode of line segments as its child.
 * Both renderers write to the same log, so its count is their sum and its text size is that of the
 * latest rebuild. registerRenderers() ties them to the entity class names and has to run before a
 * test relies on them.
 */
#pragma once
// Small renderers for linear dimensions and leaders (their real renderers live in the CAD
// support libraries): lines in the object's own frame, and a count of the rebuilds with the
// text size each one saw.
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>

#include <cmath>

namespace quote_test {

struct RebuildLog {
    int count = 0;
    // Stays -1 until a first rebuild, which tells "never built" from a real size.
    double charsize = -1;
};
inline RebuildLog& rebuilds() {
    static RebuildLog log;
    return log;
}

// Each pair of points is one separate segment, so the count should be even; GL_LINES ignores a
// leftover point. The geode is returned without an owner, and the caller must attach it to a
// parent or a ref_ptr.
inline osg::Geode* lines(const std::vector<osg::Vec3>& points, const osg::Vec4& color) {
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(points.begin(), points.end());
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
    colors->push_back(color);
    // One colour for the whole geometry, hence an array with a single element.
    geometry->setColorArray(colors.get(), osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(points.size())));
    osg::Geode* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    // The vertices carry no normals, so lighting is switched off to show the given colour
    // unchanged.
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(2.f));
    return geode;
}

// Extension lines and the dimension line at "offset" along local y.
class tLinearQuoteRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tLinearQuoteRenderer, iGeometryRenderer, 1)

public:
    tLinearQuoteRenderer() = default;
    tLinearQuoteRenderer(const tLinearQuoteRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tLinearQuoteRenderer() override = default;
    void rebuildGeometry(iGeometricGroup* target) override {
        auto* quote = dynamic_cast<iLinearQuote*>(target);
        // A target of another class returns before the count, so only rebuilds that draw something
        // are logged.
        if (!quote)
            return;
        ++rebuilds().count;
        rebuilds().charsize = quote->get_charsize();
        const float l = (quote->getEndPoint() - quote->getStartPoint()).length();
        const float o = float(quote->get_offset());
        const float a = float(quote->get_charsize());
        // Seven segments: two extension lines, the dimension line and two strokes per arrowhead.
        // With length 10, offset 2 and text size 1, the dimension line runs from (0,2) to (10,2),
        // and the strokes end at (1,2.3), (1,1.7), (9,2.3) and (9,1.7).
        addChild(lines({{0, 0, 0},
                        {0, o, 0},
                        {l, 0, 0},
                        {l, o, 0},
                        {0, o, 0},
                        {l, o, 0},
                        {0, o, 0},
                        {a, o + a * 0.3f, 0},
                        {0, o, 0},
                        {a, o - a * 0.3f, 0},
                        {l, o, 0},
                        {l - a, o + a * 0.3f, 0},
                        {l, o, 0},
                        {l - a, o - a * 0.3f, 0}},
                       quote->get_clr()));
    }
};

// The leader line from the anchor and the landing line.
class tLeaderRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tLeaderRenderer, iGeometryRenderer, 1)

public:
    tLeaderRenderer() = default;
    tLeaderRenderer(const tLeaderRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tLeaderRenderer() override = default;
    void rebuildGeometry(iGeometricGroup* target) override {
        auto* leader = dynamic_cast<iLeader*>(target);
        if (!leader)
            return;
        ++rebuilds().count;
        rebuilds().charsize = leader->get_charsize();
        // Flipping mirrors x only; the height keeps its sign. With flip on, widths 3 and 4 and
        // height 2, the leader goes from (0,0) to (-3,2) and the landing line on to (-7,2).
        const float side = leader->get_flip() ? -1.f : 1.f;
        const float b = side * float(leader->get_bleaderline());
        const float h = float(leader->get_hleaderline());
        const float land = side * float(leader->get_lenlandingline());
        addChild(lines({{0, 0, 0}, {b, h, 0}, {b, h, 0}, {b + land, h, 0}}, leader->get_clr()));
    }
};

inline bool registerRenderers() {
    // Registers once per process and keeps the result. If the first registration fails, the second
    // is not attempted and each later call returns false as well.
    static const bool done =
        iGeometryRendererManager::registerGeometricRenderer("iLinearQuote", "tLinearQuoteRenderer", 1) &&
        iGeometryRendererManager::registerGeometricRenderer("iLeader", "tLeaderRenderer", 1);
    return done;
}

} // namespace quote_test
