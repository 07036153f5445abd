/*
 * Turns plain numbers into OpenSceneGraph geometry and closed 2D outlines, and supplies the label
 * font. The scene functions either return a new geometry or empty the node they are given and fill
 * it again. Both arc builders derive a segment count in their own way, round it with wholeSegments
 * and leave the points to fillArc. buildLabel joins several parts: it takes the font from
 * korrin::labelFont, measures the finished text and asks makeRoundedRectangle for a background of
 * matching size.
 */
#include "framework/scene/entities/iGeometricBuilder.h"

#include "platform/os/VeskOs.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/PositionAttitudeTransform>
#include <osgDB/Registry>
#include <osgText/Font>
#include <osgText/Text>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

namespace {

constexpr double twoPi = 2.0 * 3.14159265358979323846;

// Arcs longer than this many segments are refused: such a count comes from a wrong value
// (a segment length near zero, a huge segment count) and would exhaust memory.
constexpr double maxArcSegments = 16777214.0;

// The number of whole segments in `segments`; a value within 1e-9 of a whole number counts as
// that number, so that a full turn of n segments always gets exactly n although 2*pi/n is
// rounded. -1 when the value is not finite or too large.
int wholeSegments(double segments) {
    // This test has to precede the cast below, since converting a double that an int cannot hold
    // is undefined behaviour. isfinite is needed because a NaN passes both comparisons.
    if (!std::isfinite(segments) || segments > maxArcSegments)
        return -1;
    if (segments <= 0.0)
        return 0;
    // So 7.9999999996 becomes 8, while 7.9 stays at 7.
    return static_cast<int>(std::floor(segments + 1e-9));
}

// An angle whose magnitude exceeds a full turn becomes +2*pi (the sign is not kept).
double clampAngle(double a) {
    return std::fabs(a) > twoPi ? twoPi : a;
}

// Steps 3 to 6 shared by both arc builders: count + 1 points and a copy of the first.
void fillArc(osg::Vec2Array& out, int count, double rx, double ry, double start, double end) {
    out.resize(static_cast<std::size_t>(count) + 1);
    const double s = clampAngle(start);
    const double e = clampAngle(end);
    const double step = (e - s) / count;
    // Runs to count inclusive, so the end angle gets its own point. With rx = ry = 1, a full turn
    // and count 4 the points are (2,1), (1,2), (0,1), (1,0) and, up to rounding, (2,1) again; the
    // closing copy makes six.
    for (int i = 0; i <= count; ++i) {
        const double t = s + i * step;
        out[i].set(static_cast<float>(rx * std::cos(t) + rx), static_cast<float>(ry * std::sin(t) + ry));
    }
    const osg::Vec2f first = out[0];
    out.push_back(first);
    out.dirty();
}

osg::Vec3f unit(const osg::Vec3f& v) {
    osg::Vec3f u = v;
    u.normalize(); // a zero vector stays zero
    return u;
}

} // namespace

// --- Scene geometry ----------------------------------------------------------------------------

osg::Geometry* iGeometricBuilder::buildArrow(const osg::Vec3f& from, const osg::Vec3f& to, const osg::Vec3f& up,
                                             double headLength, double headWidth, const osg::Vec4f& colour) {
    const double shaft = (to - from).length();
    const double length = shaft <= headLength ? shaft : headLength;
    // d runs along the shaft, s sideways across the head, and m is the normal of the head's plane.
    // For a shaft along +x and up = +z, s is +y and m is +z. `up` must not be parallel to the
    // shaft, nor `from` equal to `to`: s then vanishes, both head corners fall together and the
    // normal has no length.
    const osg::Vec3f d = unit(to - from);
    const osg::Vec3f n = unit(up);
    const osg::Vec3f s = unit(n ^ d);
    const osg::Vec3f m = unit(d ^ s);

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(from);
    vertices->push_back(to);
    // With from (0,0,0), to (10,0,0), up +z, headLength 2 and headWidth 1, base is (8,0,0) and the
    // corners are (8,0.5,0) and (8,-0.5,0).
    const osg::Vec3f base = to - d * static_cast<float>(length);
    const osg::Vec3f half = s * static_cast<float>(headWidth / 2.0);
    vertices->push_back(base + half);
    vertices->push_back(base - half);

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    osg::ref_ptr<osg::DrawElementsUInt> shaftLines = new osg::DrawElementsUInt(GL_LINES);
    shaftLines->push_back(0);
    shaftLines->push_back(1);
    geometry->addPrimitiveSet(shaftLines);
    osg::ref_ptr<osg::DrawElementsUInt> head = new osg::DrawElementsUInt(GL_TRIANGLES);
    head->push_back(1);
    head->push_back(2);
    head->push_back(3);
    geometry->addPrimitiveSet(head);

    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(m);
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    // release() gives up the pointer without deleting the object, which leaves a reference count
    // of zero; the caller should put it in a ref_ptr or under a geode.
    return geometry.release();
}

osg::Geometry* iGeometricBuilder::buildLine(const osg::Vec3f& a, const osg::Vec3f& b, const osg::Vec4f& colour) {
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(a);
    vertices->push_back(b);
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    osg::ref_ptr<osg::DrawElementsUInt> line = new osg::DrawElementsUInt(GL_LINES);
    line->push_back(0);
    line->push_back(1);
    geometry->addPrimitiveSet(line);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    // The pattern draws eight pixels and then leaves out eight. It sits in this geometry's own
    // state set, so neighbouring geometry is not dashed.
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineStipple(1, 0x00FF),
                                                          osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    return geometry.release();
}

void iGeometricBuilder::buildBox(osg::Geode* geode, double dx, double dy, double dz) {
    if (!geode)
        return;
    geode->removeDrawables(0, geode->getNumDrawables());
    const float x = static_cast<float>(dx);
    const float y = static_cast<float>(dy);
    const float z = static_cast<float>(dz);

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(x, 0, 0));
    vertices->push_back(osg::Vec3f(x, y, 0));
    vertices->push_back(osg::Vec3f(0, y, 0));
    vertices->push_back(osg::Vec3f(0, 0, z));
    vertices->push_back(osg::Vec3f(x, 0, z));
    vertices->push_back(osg::Vec3f(x, y, z));
    vertices->push_back(osg::Vec3f(0, y, z));

    // Corners 0 to 3 run round the bottom at z = 0, and corner i + 4 lies above corner i. The
    // normals are constants, so they point outward only for positive dx, dy and dz.
    struct Face {
        unsigned int index[4];
        osg::Vec3f normal;
    };
    const Face faces[6] = {
        {{0, 1, 2, 3}, osg::Vec3f(0, 0, -1)}, {{4, 5, 6, 7}, osg::Vec3f(0, 0, 1)},
        {{4, 5, 1, 0}, osg::Vec3f(0, -1, 0)}, {{5, 1, 2, 6}, osg::Vec3f(1, 0, 0)},
        {{6, 2, 3, 7}, osg::Vec3f(0, 1, 0)},  {{3, 0, 4, 7}, osg::Vec3f(-1, 0, 0)},
    };

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    // BIND_PER_PRIMITIVE_SET pairs normals with primitive sets by position, so each pass has to
    // add one of both, in the same order.
    for (const Face& face : faces) {
        osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(GL_QUADS, 4, face.index);
        geometry->addPrimitiveSet(quad);
        normals->push_back(face.normal);
    }
    geometry->setNormalArray(normals, osg::Array::BIND_PER_PRIMITIVE_SET);
    geode->addDrawable(geometry);
}

void iGeometricBuilder::buildLabel(osg::PositionAttitudeTransform* target, const std::string& text, double size,
                                   const osg::Vec4f& background, bool autoContrast, const osg::Vec4f& textColour,
                                   const osg::Vec4f& frameColour) {
    if (!target)
        return;
    target->removeChildren(0, target->getNumChildren());

    osg::Vec4f textClr = textColour;
    osg::Vec4f frameClr = frameColour;
    if (autoContrast) {
        // q = |r + g + b| / sqrt(3) against sqrt(3) / 2, compared as |r + g + b| >= 1.5 so that
        // a mid grey (0.5, 0.5, 0.5) is not left to the rounding of the two square roots.
        const double r = background.r(), g = background.g(), b = background.b();
        const double length = std::sqrt(r * r + g * g + b * b);
        const double sum = length > 1e-6 ? std::fabs(r + g + b) : 0.0;
        // Alpha plays no part. A background of (1,1,0) sums to 2 and gets black; (0,0,1) sums to 1
        // and gets white.
        const osg::Vec4f contrast = sum >= 1.5 ? osg::Vec4f(0, 0, 0, 1) : osg::Vec4f(1, 1, 1, 1);
        textClr = contrast;
        frameClr = contrast;
    }

    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    label->setCharacterSize(static_cast<float>(size));
    if (osgText::Font* font = korrin::labelFont()) // else osgText's built-in font
        label->setFont(font);
    label->setColor(textClr);
    label->setAlignment(osgText::TextBase::CENTER_CENTER);
    label->setText(text, osgText::String::ENCODING_UTF8);

    osg::ref_ptr<osg::Geode> textGeode = new osg::Geode;
    textGeode->addDrawable(label);
    osg::ref_ptr<osg::AutoTransform> screen = new osg::AutoTransform;
    screen->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
    // Makes one unit below this node one pixel on screen, so `size` counts in pixels. The limits
    // of 0 and FLT_MAX leave the scale free.
    screen->setAutoScaleToScreen(true);
    screen->setMinimumScale(0.0);
    screen->setMaximumScale(FLT_MAX);
    screen->addChild(textGeode);
    target->addChild(screen);

    // The background: H = t + h/2 and W = max(w + h/2, H) from the text's own box (w by t) and
    // its character height h. An empty text has no box, so the rounded rectangle is refused.
    const osg::BoundingBox& box = label->getBoundingBox();
    const double h = label->getCharacterHeight();
    const double w = box.valid() ? box.xMax() - box.xMin() : 0.0;
    const double t = box.valid() ? box.yMax() - box.yMin() : 0.0;
    // A text 30 wide and 10 high with character height 12 gives H = 16 and W = 36. A single letter
    // 5 wide would give only 11, so W is raised to 16 and the background becomes a square, not an
    // upright box.
    const double H = t + h / 2.0;
    const double W = std::max(w + h / 2.0, H);
    osg::ref_ptr<osg::Vec2Array> outline = new osg::Vec2Array;
    if (box.valid() && makeRoundedRectangle(outline.get(), W, H, h / 2.0, h / 2.0)) {
        osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
        for (const osg::Vec2f& p : *outline)
            points->push_back(osg::Vec3f(p.x(), p.y(), 0.0f));
        osg::ref_ptr<osg::DrawArrays> polygon = new osg::DrawArrays(GL_POLYGON, 0, static_cast<GLsizei>(points->size()));

        osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
        fill->setVertexArray(points);
        fill->addPrimitiveSet(polygon);
        osg::ref_ptr<osg::Vec4Array> fillColour = new osg::Vec4Array;
        fillColour->push_back(background);
        fill->setColorArray(fillColour, osg::Array::BIND_OVERALL);
        osg::ref_ptr<osg::Geode> fillGeode = new osg::Geode;
        fillGeode->addDrawable(fill);
        screen->addChild(fillGeode);

        osg::ref_ptr<osg::Geometry> frame = new osg::Geometry;
        frame->setVertexArray(points);
        frame->addPrimitiveSet(polygon);
        osg::ref_ptr<osg::Vec4Array> frameColours = new osg::Vec4Array;
        frameColours->push_back(frameClr);
        frame->setColorArray(frameColours, osg::Array::BIND_OVERALL);
        osg::ref_ptr<osg::Geode> frameGeode = new osg::Geode;
        frameGeode->addDrawable(frame);
        osg::StateSet* frameState = frameGeode->getOrCreateStateSet();
        const unsigned int onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
        frameState->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f), onOverride);
        frameState->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), onOverride);
        frameState->setAttributeAndModes(new osg::LineWidth(1.0f), onOverride);
        frameState->setMode(GL_LINE_SMOOTH, onOverride);
        frameState->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
        screen->addChild(frameGeode);
    }

    // PROTECTED keeps an OVERRIDE set higher up in the graph from switching lighting or the depth
    // test on again.
    osg::StateSet* state = target->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    // Bins are drawn in ascending order, so the label follows the lower-numbered ones and, without
    // a depth test, covers what they drew.
    state->setRenderBinDetails(9999, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
}

// --- Normals and collinearity ------------------------------------------------------------------

bool iGeometricBuilder::computeNormal(const osg::Vec3Array& polygon, osg::Vec3f& normal) {
    normal.set(0.0f, 0.0f, 0.0f);
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    // The summed vector is twice the polygon's area long and points to the side from which the
    // points run counter-clockwise. For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) it is
    // (0,0,2).
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const osg::Vec3f& a = polygon[i];
        // The modulo joins the last point to the first. A caller that repeats the first point at
        // the end gets the same result, as the extra edge has no length.
        const osg::Vec3f& b = polygon[(i + 1) % n];
        nx += (double(a.z()) + b.z()) * (double(a.y()) - b.y());
        ny += (double(a.x()) + b.x()) * (double(a.z()) - b.z());
        nz += (double(a.x()) - b.x()) * (double(a.y()) + b.y());
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    normal.set(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
    // A zero normal is off by 1 and a NaN compares false, so both report failure.
    return std::fabs(1.0 - normal.length()) < 1e-6;
}

bool iGeometricBuilder::alignedVerts(const osg::Vec3Array& points, double angle) {
    if (points.size() < 3)
        return true;
    // Directions are compared by cosine. For an angle of 0.1 the limit is about 0.995: with points
    // (0,0,0) and (1,0,0), a third point (10,0.5,0) reaches 0.9988 and passes, while (10,2,0)
    // reaches 0.981 and fails.
    const double limit = std::cos(angle);
    const osg::Vec3f d0 = unit(points[1] - points[0]);
    for (std::size_t i = 2; i < points.size(); ++i) {
        const osg::Vec3f di = unit(points[i] - points[0]);
        // A point exactly at the limit fails. One that coincides with point 0 has a zero direction
        // and fails for any angle from 0 to a quarter turn, so a closing copy of the first point
        // must not be passed in.
        if (limit >= std::fabs(double(d0 * di)))
            return false;
    }
    return true;
}

// --- Outlines ----------------------------------------------------------------------------------

bool iGeometricBuilder::makeArc(osg::Vec2Array* out, double rx, double ry, double start, double end, int segments) {
    // Written as negated comparisons so that a NaN, for which rx <= 0 would be false, is refused
    // too.
    if (!out || !(rx > 0.0) || !(ry > 0.0) || segments < 3 || !(start < end))
        return false;
    // (end - start) x rx / (rx x 2pi / segments): a full turn has `segments` segments.
    const int count = wholeSegments((end - start) * segments / twoPi);
    // A quarter turn with 8 segments gives a count of 2, so the array ends with four points: three
    // on the arc and the closing copy.
    if (count <= 0) // a span shorter than one segment (or no finite count): nothing to draw
        return false;
    fillArc(*out, count, rx, ry, start, end);
    return true;
}

bool iGeometricBuilder::makeArcBySegmentLength(osg::Vec2Array* out, double segmentLength, double rx, double ry,
                                               double start, double end) {
    if (!out || !(segmentLength > 0.0) || !(rx > 0.0) || !(ry > 0.0) || !(start < end))
        return false;
    // The arc's length measured on rx, divided by the segment length.
    const int count = wholeSegments((end - start) * rx / segmentLength);
    // With rx = 1, a full turn and segmentLength 1, about 6.28 lengths fit and 6 are used. They
    // are spread over the whole span, so each covers about 1.047 and no gap remains. A length of 3
    // gives 2 and is refused.
    if (count < 3)
        return false;
    fillArc(*out, count, rx, ry, start, end);
    return true;
}

bool iGeometricBuilder::makeRectangle(osg::Vec2Array* out, double a, double b) {
    if (!out || a == 0.0 || b == 0.0)
        return false;
    // a runs along y and b along x: a = 2, b = 5 gives a rectangle 5 wide and 2 high. Negative
    // values are accepted and mirror it across the axis.
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    out->clear();
    out->push_back(osg::Vec2f(0.0f, 0.0f));
    out->push_back(osg::Vec2f(fb, 0.0f));
    out->push_back(osg::Vec2f(fb, fa));
    out->push_back(osg::Vec2f(0.0f, fa));
    out->push_back(osg::Vec2f(0.0f, 0.0f));
    out->dirty();
    return true;
}

bool iGeometricBuilder::makeRoundedRectangle(osg::Vec2Array* out, double width, double height, double rx, double ry) {
    if (!out || !(width > 0.0) || !(height > 0.0) || !(rx >= 0.0) || !(ry >= 0.0) || rx >= width || ry >= height)
        return false;
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    out->clear();
    if (std::fabs(rx) < 1e-6 || std::fabs(ry) < 1e-6) {
        const float x = static_cast<float>(hw);
        const float y = static_cast<float>(hh);
        out->push_back(osg::Vec2f(-x, -y));
        out->push_back(osg::Vec2f(x, -y));
        out->push_back(osg::Vec2f(x, y));
        out->push_back(osg::Vec2f(-x, y));
        out->push_back(osg::Vec2f(-x, -y));
        out->dirty();
        return true;
    }
    constexpr int n = 4;
    const double step = (twoPi / 4.0) / n;
    const auto corner = [&](double cx, double cy, double t0, int last) {
        for (int i = 0; i <= last; ++i) {
            const double t = t0 + i * step;
            out->push_back(osg::Vec2f(static_cast<float>(cx + rx * std::cos(t)), static_cast<float>(cy + ry * std::sin(t))));
        }
    };
    const double halfPi = twoPi / 4.0;
    // The outline runs counter-clockwise from the left end of the bottom edge. For width 10,
    // height 6 and radii 1 it starts at (-4,-3), and the first corner, centred at (4,-2), begins
    // at (4,-3).
    out->push_back(osg::Vec2f(static_cast<float>(-(hw - rx)), static_cast<float>(-hh)));
    corner(hw - rx, -(hh - ry), -halfPi, n);   // lower right
    corner(hw - rx, hh - ry, 0.0, n);          // upper right
    corner(-(hw - rx), hh - ry, halfPi, n);    // upper left
    // One point fewer than the other corners: the fifth would fall on the start point, which the
    // closing copy adds anyway. The total is 1 + 5 + 5 + 5 + 4 + 1 = 21.
    corner(-(hw - rx), -(hh - ry), 2.0 * halfPi, n - 1); // lower left
    const osg::Vec2f first = (*out)[0];
    out->push_back(first);
    out->dirty();
    return true;
}

// --- Label font --------------------------------------------------------------------------------

namespace korrin {

const char* const labelFontFile = "fonts/tahoma.ttf";

std::string applicationDataFolder() {
    const QString dir = vesk::os::executableDir();
    if (dir.isEmpty())
        return std::string();
    return (dir + QStringLiteral("/../share/vesk")).toStdString();
}

osgText::Font* labelFont() {
    static std::once_flag once;
    static osg::ref_ptr<osgText::Font> font;
    // Threads that arrive during the first call wait until the font is read. A read that yields
    // null is final as well: later calls return null without trying again. The static reference
    // owns the font, so callers must not delete it.
    std::call_once(once, [] {
        const std::string folder = applicationDataFolder();
        if (!folder.empty()) {
            osgDB::FilePathList& paths = osgDB::Registry::instance()->getDataFilePathList();
            if (std::find(paths.begin(), paths.end(), folder) == paths.end())
                paths.push_back(folder);
        }
        font = osgText::readRefFontFile(labelFontFile);
    });
    return font.get();
}

} // namespace korrin
