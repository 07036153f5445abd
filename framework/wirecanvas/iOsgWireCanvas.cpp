/*
 * Turns drawing calls into OpenSceneGraph nodes under one root group, which the constructor can
 * hang below a caller's group. Every line, polyline, circle or text adds its own geode there,
 * coloured from the palette index current at the call. Lines and polylines get their points
 * already multiplied by the matrix, while circles and texts keep local coordinates under a
 * MatrixTransform, so the matrix also scales radius and character height. Later changes of colour
 * or matrix leave earlier nodes as they are.
 */
#include "framework/wirecanvas/iOsgWireCanvas.h"

#include "framework/scene/entities/iGeometricBuilder.h"

#include <osg/Array>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PrimitiveSet>
#include <osg/StateSet>
#include <osgText/Text>

#include <numbers>

namespace {

using std::numbers::pi;

// The osgText alignment of a text placement (iBaseWireCanvas::textPlacement): the rows are the
// vertical codes (baseline, bottom, middle, top), the columns the horizontal ones (left, centre,
// right).
osgText::TextBase::AlignmentType osgAlignment(const iBaseWireCanvas::iTextPlacement& placement) {
    using T = osgText::TextBase;
    static const T::AlignmentType table[4][3] = {
        {T::LEFT_BASE_LINE, T::CENTER_BASE_LINE, T::RIGHT_BASE_LINE},
        {T::LEFT_BOTTOM, T::CENTER_BOTTOM, T::RIGHT_BOTTOM},
        {T::LEFT_CENTER, T::CENTER_CENTER, T::RIGHT_CENTER},
        {T::LEFT_TOP, T::CENTER_TOP, T::RIGHT_TOP},
    };
    // No range check is needed for values from textPlacement, which stay within 0..2 and 0..3.
    // Alignment 5 gives horizontal 5 mod 3 = 2 and vertical 1 + 5 div 3 = 2, hence RIGHT_CENTER.
    return table[placement.vertical][placement.horizontal];
}

// Numbers the vertices 0 to count - 1 in order. The result has no owner until a geometry takes it
// through addPrimitiveSet.
osg::DrawElementsUInt* indicesUpTo(GLenum mode, std::size_t count) {
    auto* indices = new osg::DrawElementsUInt(mode);
    indices->reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        indices->push_back(static_cast<unsigned int>(i));
    return indices;
}

// A single entry is enough because the callers bind it with BIND_OVERALL.
osg::Vec4Array* oneColour(const osg::Vec4f& colour) {
    auto* colours = new osg::Vec4Array;
    colours->push_back(colour);
    return colours;
}

} // namespace

iOsgWireCanvas::iOsgWireCanvas(osg::Group* parent) : _root(new osg::Group) {
    // Replaces the base's starting value 256, so a new canvas draws with palette entry 0, black.
    setColor(0);
    // Without lighting the palette colours show unshaded; OVERRIDE also imposes this on state sets
    // further down.
    _root->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    if (parent)
        parent->addChild(_root.get());
}

// Copies share the root group, so both draw into the same subtree, but colour, layer and matrix
// are separate from then on.
iOsgWireCanvas::iOsgWireCanvas(const iOsgWireCanvas&) = default;
iOsgWireCanvas& iOsgWireCanvas::operator=(const iOsgWireCanvas&) = default;
iOsgWireCanvas::~iOsgWireCanvas() = default;

osg::Group* iOsgWireCanvas::root() const { return _root.get(); }

// Takes the table values directly, without the 8-bit steps of getAcadColorByIndex: the green of
// index 11 is 0.5 here and 127/255 there.
osg::Vec4f iOsgWireCanvas::getAciColor(unsigned short index) {
    const iAcadRgb& c = acadColorTable[index <= 255 ? index : 0];
    return osg::Vec4f(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f);
}

osg::Vec4f iOsgWireCanvas::currentColour() const {
    // The range is tested before narrowing, since 65537 would otherwise wrap to 1 and draw red.
    // Colour 256 (by layer) falls back to entry 0.
    const int index = getColor();
    return getAciColor(static_cast<unsigned short>(index >= 0 && index <= 255 ? index : 0));
}

void iOsgWireCanvas::line(double x1, double y1, double z1, double x2, double y2, double z2) {
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(transformPoint(x1, y1, z1));
    vertices->push_back(transformPoint(x2, y2, z2));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(indicesUpTo(GL_LINES, 2));
    geometry->setColorArray(oneColour(currentColour()), osg::Array::BIND_OVERALL);
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    _root->addChild(geode);
}

void iOsgWireCanvas::polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                              const std::vector<double>& zs) {
    // Empty vectors pass this test and add a geode without vertices.
    if (xs.size() != ys.size() || xs.size() != zs.size())
        return;
    auto* vertices = new osg::Vec3Array;
    vertices->reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        vertices->push_back(transformPoint(xs[i], ys[i], zs[i]));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(indicesUpTo(GL_LINE_STRIP, xs.size()));
    geometry->setColorArray(oneColour(currentColour()), osg::Array::BIND_OVERALL);
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    _root->addChild(geode);
}

void iOsgWireCanvas::circle(double x, double y, double z, double r) {
    // The builder's points lie on the circle of radius r around (r, r).
    osg::ref_ptr<osg::Vec2Array> outline = new osg::Vec2Array;
    // Leaves before any node is made, so a failed arc adds nothing to the scene.
    if (!iGeometricBuilder::makeArc(outline.get(), r, r, 0.0, 2.0 * pi, 30))
        return;
    auto* vertices = new osg::Vec3Array;
    vertices->reserve(outline->size());
    for (const osg::Vec2f& p : *outline)
        vertices->push_back(osg::Vec3f(p.x(), p.y(), 0.0f));
    auto* normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));

    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    // GL_POLYGON joins the last point to the first by itself, which closes the outline.
    geometry->addPrimitiveSet(indicesUpTo(GL_POLYGON, vertices->size()));
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    geometry->setColorArray(oneColour(currentColour()), osg::Array::BIND_OVERALL);
    // The polygon shows as its outline.
    geometry->getOrCreateStateSet()->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    // Centre at (x, y, z) first, then the canvas transform (row vectors: T x M).
    auto* transform = new osg::MatrixTransform(osg::Matrixd::translate(x - r, y - r, z) * getMatrix());
    transform->addChild(geode);
    _root->addChild(transform);
}

void iOsgWireCanvas::text(double x, double y, double z, double height, double angle,
                          iGeometricEntity::iAlignment alignment, const std::string& text) {
    auto* label = new osgText::Text;
    label->setCharacterSize(static_cast<float>(height));
    label->setColor(currentColour());
    // "fonts/tahoma.ttf" from the application's data folder; osgText's own font without it.
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    label->setAlignment(osgAlignment(textPlacement(alignment)));
    label->setText(text, osgText::String::ENCODING_UTF8);
    // Left untransformed because the node above applies the matrix; using transformPoint here
    // would apply it twice.
    label->setPosition(osg::Vec3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    // The angle is in radians and turns the text about local z, before the canvas matrix acts.
    label->setRotation(osg::Quat(angle, osg::Vec3d(0.0, 0.0, 1.0)));

    auto* geode = new osg::Geode;
    geode->addDrawable(label);
    auto* transform = new osg::MatrixTransform(getMatrix());
    transform->addChild(geode);
    _root->addChild(transform);
}
