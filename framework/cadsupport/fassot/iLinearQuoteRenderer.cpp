/*
 * Builds a linear dimension twice from the same few numbers: as drawables under the renderer and
 * as plain entities for export. Both paths cast their target to iLinearQuote first and stop when
 * the cast fails. Both then take the length from measuredLength, its label from lengthText and the
 * extension height from extensionEnd, so the two drawings agree. The results lie in the
 * dimension's own frame, with x running along the measured line and y across it. Apart from the
 * function-local font name, the state used is what the target holds at the moment of the call.
 */
#include "framework/cadsupport/fassot/iLinearQuoteRenderer.h"

#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/entities/iEntityGroup.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osgText/Text>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

KORRIN_REGISTER(iLinearQuoteRenderer)

namespace {

const std::string& quoteFontFile() {
    static const std::string name = "fonts/tahoma.ttf";
    return name;
}

constexpr double halfTurn = 3.141592653589793;

} // namespace

iLinearQuoteRenderer::iLinearQuoteRenderer() = default;

iLinearQuoteRenderer::iLinearQuoteRenderer(const iLinearQuoteRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iLinearQuoteRenderer::~iLinearQuoteRenderer() = default;

// The squares are summed in float and only the root is widened to double. A length of 0.6f thus
// becomes about 0.60000002, which the six digits of lengthText bring back to "0.6".
double iLinearQuoteRenderer::measuredLength(const iLinearQuote& quote) {
    const osg::Vec3f d = quote.getEndPoint() - quote.getStartPoint();
    const float sum = d.x() * d.x() + d.y() * d.y() + d.z() * d.z();
    return double(std::sqrt(sum));
}

std::string iLinearQuoteRenderer::lengthText(double length) {
    std::ostringstream text;
    // The classic locale keeps the decimal separator a point and adds no digit grouping, whatever
    // global locale the application has set.
    text.imbue(std::locale::classic());
    text << length;
    return text.str();
}

double iLinearQuoteRenderer::extensionEnd(double offset, double overshoot) {
    // Zero falls on the negative side: offset 0 with overshoot 0.2 gives -0.2, offset -1 gives
    // -1.2, and offset 2 with overshoot 0.25 gives 2.25.
    const double side = offset > 0 ? 1.0 : -1.0;
    return offset + side * overshoot;
}

void iLinearQuoteRenderer::rebuildGeometry(iGeometricGroup* object) {
    iLinearQuote* quote = dynamic_cast<iLinearQuote*>(object);
    if (!quote)
        return;
    const osg::Vec4f colour = quote->getColor();
    const double length = measuredLength(*quote);
    const double o = quote->get_offset();
    const double t = quote->get_textoffset();
    const double e = extensionEnd(o, quote->get_extlineoffset());
    // Each head gets at most half the length, so the two cannot overlap. With length 0.6 and a
    // head of 0.5, k is 0.3 and the bases meet in the middle.
    const double k = std::min(quote->get_arrowheadlength(), length / 2);
    const double halfBase = quote->get_arrowheadbase() / 2;
    const float L = float(length);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;

    osg::ref_ptr<osgText::Text> text = new osgText::Text;
    text->setCharacterSize(float(quote->get_charsize()));
    text->setFont(quoteFontFile());
    text->setAlignment(osgText::Text::CENTER_BOTTOM);
    text->setBackdropType(osgText::Text::NONE);
    text->setText(lengthText(length), osgText::String::ENCODING_UTF8);
    text->setColor(colour);
    if (quote->get_fliptext()) {
        text->setPosition(osg::Vec3f(L / 2, float(o - t), 0.f));
        // The half turn about z makes the bottom-aligned text grow towards negative y from its
        // position. That is why this branch subtracts t: the gap to the dimension line stays the
        // same, on the other side.
        text->setRotation(osg::Quat(halfTurn, osg::Vec3d(0, 0, 1)));
    } else {
        text->setPosition(osg::Vec3f(L / 2, float(o + t), 0.f));
    }
    geode->addDrawable(text.get());

    // A single colour is enough because both geometries bind it overall, and they share this one
    // array.
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);

    osg::ref_ptr<osg::Geometry> extension = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> extensionVertices = new osg::Vec3Array;
    extensionVertices->push_back(osg::Vec3f(0.f, 0.f, 0.f));
    extensionVertices->push_back(osg::Vec3f(0.f, float(e), 0.f));
    extensionVertices->push_back(osg::Vec3f(L, 0.f, 0.f));
    extensionVertices->push_back(osg::Vec3f(L, float(e), 0.f));
    extension->setVertexArray(extensionVertices.get());
    osg::ref_ptr<osg::DrawElementsUShort> extensionLines = new osg::DrawElementsUShort(GL_LINES);
    for (unsigned short i : {0, 1, 2, 3})
        extensionLines->push_back(i);
    extension->addPrimitiveSet(extensionLines.get());
    extension->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    // The pattern draws eight pixels and skips eight. The attribute sits on this geometry alone,
    // so the dimension line stays solid.
    extension->getOrCreateStateSet()->setAttributeAndModes(new osg::LineStipple(1, 0x00FF),
                                                           osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    geode->addDrawable(extension.get());

    osg::ref_ptr<osg::Geometry> dimension = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0.f, float(o), 0.f));
    vertices->push_back(osg::Vec3f(L, float(o), 0.f));
    vertices->push_back(osg::Vec3f(float(k), float(o - halfBase), 0.f));
    vertices->push_back(osg::Vec3f(float(k), float(o + halfBase), 0.f));
    vertices->push_back(osg::Vec3f(float(length - k), float(o + halfBase), 0.f));
    vertices->push_back(osg::Vec3f(float(length - k), float(o - halfBase), 0.f));
    dimension->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUShort> line = new osg::DrawElementsUShort(GL_LINES);
    line->push_back(0);
    line->push_back(1);
    dimension->addPrimitiveSet(line.get());
    osg::ref_ptr<osg::DrawElementsUShort> heads = new osg::DrawElementsUShort(GL_TRIANGLES);
    // Each triangle starts at its tip, vertex 0 or 1, and takes the two base corners on its own
    // side. With positive head sizes both run counter-clockwise seen from +z.
    for (unsigned short i : {0, 2, 3, 1, 4, 5})
        heads->push_back(i);
    dimension->addPrimitiveSet(heads.get());
    dimension->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(dimension.get());

    osg::StateSet* state = geode->getOrCreateStateSet();
    // Without the depth test the dimension is not hidden by geometry drawn before it.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::OFF);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);

    addChild(geode.get());
}

bool iLinearQuoteRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iLinearQuote* quote = dynamic_cast<iLinearQuote*>(getGeometryGroup());
    if (!quote)
        return false;
    const osg::Vec4f colour = quote->getColor();
    const double length = measuredLength(*quote);
    const float L = float(length);
    const float o = float(quote->get_offset());
    const float e = float(extensionEnd(quote->get_offset(), quote->get_extlineoffset()));

    osg::ref_ptr<iTextEntity> text = new iTextEntity(lengthText(length), osg::Vec3f(0, 0, 0), quote->get_charsize(),
                                                     iGeometricEntity::ALIGN_CENTER_BOTTOM);
    // OSG multiplies row vectors from the left, so the leftmost matrix acts first: text gap, half
    // turn, then the shift to the middle of the line. With L = 2, offset 2, gap 0.3 and flip, the
    // origin goes to (0, 0.3), (0, -0.3) and finally (1, 1.7), the same point rebuildGeometry
    // uses.
    osg::Matrixd placement = osg::Matrixd::translate(0, quote->get_textoffset(), 0);
    if (quote->get_fliptext())
        placement = placement * osg::Matrixd::rotate(halfTurn, osg::Vec3d(0, 0, 1));
    placement = placement * osg::Matrixd::translate(length / 2, quote->get_offset(), 0);
    text->setMatrix(placement);

    iEntityGroup group;
    osg::ref_ptr<iGeometricEntity> entities[] = {
        new iLineEntity(osg::Vec3f(0, 0, 0), osg::Vec3f(0, e, 0)),
        new iLineEntity(osg::Vec3f(L, 0, 0), osg::Vec3f(L, e, 0)),
        new iLineEntity(osg::Vec3f(0, o, 0), osg::Vec3f(L, o, 0)),
        text.get(),
    };
    for (auto& entity : entities) {
        entity->setColor(colour);
        group.pushEntity(entity.get());
    }
    // The group is appended, so whatever the caller already had in the list stays in front of it.
    groups.push_back(group);
    return true;
}
