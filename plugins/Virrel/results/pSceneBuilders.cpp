/*
 * Builds the basic scene pieces of the result views: polylines, filled polygons, label texts and a
 * colour legend drawn over the view. buildLegendOverlay has buildColorLegend make the bar, whose
 * texts come from makeLabelText and formatLegendValue, and hangs it under a camera that works in
 * pixels. That camera belongs to the caller's reference: the first call creates it, and later
 * calls reuse it and add their legend to what it already holds. The geometry lies in the plane z =
 * 0 and shares the normal made by unitNormal.
 */
#include "plugins/Virrel/results/pSceneBuilders.h"

#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mDrawingHelpers.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/Viewport>
#include <osgSim/ColorRange>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace virrel {

// One normal is enough because the callers bind it to the whole geometry, which is flat in the xy
// plane. Each call makes a new array, so no two geometries share one.
osg::ref_ptr<osg::Vec3Array> unitNormal() {
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    return normals;
}

namespace {

// The file name of the label font, made once.
const std::string& labelFontName() {
    static const std::string name = korrin::labelFontFile;
    return name;
}

} // namespace

osg::ref_ptr<osg::Geode> buildPolyline(osg::Vec3Array* vertices, osg::Vec4Array* colours, bool closed) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    // Null vertices become an empty array, which gives a valid node that draws nothing.
    osg::ref_ptr<osg::Vec3Array> points = vertices ? vertices : new osg::Vec3Array;
    geometry->setVertexArray(points.get());
    // A closed line joins the last vertex to the first by itself, so the first need not be
    // repeated. The count is taken now: vertices added to the array later are not drawn.
    geometry->addPrimitiveSet(new osg::DrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, GLsizei(points->size())));
    // Bound to the whole line, so just the first entry of the array takes effect.
    if (colours)
        geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    geometry->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    return geode;
}

osg::ref_ptr<osg::Geode> buildPolyline(osg::Vec3Array* vertices, const osg::Vec4f& colour, bool closed) {
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    return buildPolyline(vertices, colours.get(), closed);
}

osg::ref_ptr<osg::Geode> buildFilledPolygon(const std::vector<osg::Vec3d>& vertices, bool outline,
                                            const osg::Vec4f& colour) {
    // An empty node instead of null lets callers add the result to a group without a check.
    if (vertices.empty())
        return new osg::Geode;
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    // The z of the input is dropped, so the polygon lies flat at z = 0 whatever the vertices hold.
    for (const osg::Vec3d& v : vertices)
        points->push_back(osg::Vec3f(float(v.x()), float(v.y()), 0.0f));
    osg::ref_ptr<osg::Geode> geode = ferrowui::drawPolygon(points.get(), outline, colour);
    // PROTECTED keeps an override higher up in the scene from switching blending off, which a
    // colour with alpha below 1 needs.
    geode->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
    return geode;
}

osg::ref_ptr<osgText::Text> makeLabelText(const std::string& text) {
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    // The ready font object is preferred; the file name is the fallback when there is none.
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    else
        label->setFont(labelFontName());
    label->setCharacterSize(12.0f);
    label->setColor(osg::Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
    // The position is the middle of the text. buildColorLegend relies on this when it shifts
    // labels by half their width.
    label->setAlignment(osgText::Text::CENTER_CENTER);
    label->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
    label->setBackdropImplementation(osgText::Text::DEPTH_RANGE);
    label->setText(text);
    return label;
}

std::string formatLegendValue(double value) {
    std::ostringstream out;
    // The global locale could bring a decimal comma or grouping; the classic one always writes a
    // point.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << value;
    std::string text = out.str();
    // A value that rounds to zero (within half a hundredth) shows as "0.00", never as "-0.00".
    if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

osg::ref_ptr<osg::Group> buildColorLegend(const ColourList& colours, double minValue, double maxValue,
                                          double height, double width, int steps, const std::string& title) {
    // A step count of zero or less counts as one, since the divisions below need at least one
    // band.
    const int n = std::max(steps, 1);
    const double dy = height / n;
    const double dv = (maxValue - minValue) / n;
    // Without a usable span or without colours no range object is made, and the bar becomes plain
    // green. range is null then and may be read only when flat is false.
    const bool flat = std::fabs(maxValue - minValue) < 1e-6 || colours.empty();
    osg::ref_ptr<osgSim::ColorRange> range =
        flat ? nullptr : new osgSim::ColorRange(float(minValue), float(maxValue), colours);

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> vertexColours = new osg::Vec4Array;
    std::vector<double> values;
    // n bands need n + 1 levels. With height 300, n = 15 and values from 1.0 to 2.5, level 5 lies
    // at y = 100 and stands for 1.5. Each level adds its left and then its right vertex, the order
    // a quad strip requires, and one colour entry for each of the two.
    for (int k = 0; k <= n; ++k) {
        const double value = minValue + k * dv;
        const osg::Vec4f colour = flat ? osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f) : range->getColor(float(value));
        vertices->push_back(osg::Vec3f(0.0f, float(k * dy), 0.0f));
        vertices->push_back(osg::Vec3f(float(width), float(k * dy), 0.0f));
        vertexColours->push_back(colour);
        vertexColours->push_back(colour);
        values.push_back(value);
    }
    osg::ref_ptr<osg::Geometry> bar = new osg::Geometry;
    bar->setVertexArray(vertices.get());
    bar->setColorArray(vertexColours.get(), osg::Array::BIND_PER_VERTEX);
    bar->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    bar->addPrimitiveSet(new osg::DrawArrays(GL_QUAD_STRIP, 0, GLsizei(vertices->size())));
    osg::ref_ptr<osg::Geode> barGeode = new osg::Geode;
    barGeode->addDrawable(bar.get());

    // The same geometry is drawn a second time as lines. The line state sits on this node and not
    // on the shared geometry, where it would also affect the filled bar.
    osg::ref_ptr<osg::Geode> wire = new osg::Geode;
    wire->addDrawable(bar.get());
    osg::StateSet* wireState = wire->getOrCreateStateSet();
    const auto on = osg::StateAttribute::ON;
    const auto onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    // The negative offset pulls the lines towards the viewer, so that they do not flicker against
    // the fill at equal depth.
    wireState->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f), on);
    wireState->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), on);
    wireState->setAttributeAndModes(new osg::LineWidth(1.0f), on);
    wireState->setMode(GL_LINE_SMOOTH, onOverride);
    osg::ref_ptr<osg::Material> black = new osg::Material;
    black->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    const osg::Vec4f blackColour(0.0f, 0.0f, 0.0f, 1.0f);
    black->setAmbient(osg::Material::FRONT_AND_BACK, blackColour);
    black->setDiffuse(osg::Material::FRONT_AND_BACK, blackColour);
    black->setSpecular(osg::Material::FRONT_AND_BACK, blackColour);
    black->setEmission(osg::Material::FRONT_AND_BACK, blackColour);
    wireState->setAttributeAndModes(black.get(), on);
    // The material takes effect only with lighting on, whereas the group below turns it off. This
    // setting is nearer to the geometry and the group sets no OVERRIDE, so it wins here.
    wireState->setMode(GL_LIGHTING, onOverride);
    wireState->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);

    osg::ref_ptr<osg::Geode> labels = new osg::Geode;
    for (int k = 0; k <= n; ++k) {
        osg::ref_ptr<osgText::Text> text = makeLabelText(formatLegendValue(values[std::size_t(k)]));
        const osg::BoundingBox box = text->getBoundingBox();
        const double w = box.xMax() - box.xMin();
        const double hc = text->getCharacterHeight();
        // Half the width plus half a character height to the left of the bar: a text 28 wide and
        // 12 high is centred at -20, so its right edge ends 6 before the bar.
        text->setPosition(osg::Vec3f(float(-w / 2.0 - hc / 2.0), float(k * dy), 0.0f));
        labels->addDrawable(text.get());
    }
    osg::ref_ptr<osgText::Text> titleText = makeLabelText(title);
    const osg::BoundingBox titleBox = titleText->getBoundingBox();
    const double th = titleBox.yMax() - titleBox.yMin();
    // Centred over the bar, two text heights above its top, which keeps the title clear of the
    // uppermost value label.
    titleText->setPosition(osg::Vec3f(float(width / 2.0), float(height + 2.0 * th), 0.0f));
    labels->addDrawable(titleText.get());

    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(barGeode.get());
    group->addChild(wire.get());
    group->addChild(labels.get());
    group->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return group;
}

void buildLegendOverlay(iViewer* viewer, osg::ref_ptr<osg::Camera>& legendCamera, const ColourList& colours,
                        double minValue, double maxValue, const std::string& title) {
    if (!viewer)
        return;
    // The sizes are pixels under the legend camera: 15 bands of 20 each. The same 300 is used
    // again below to centre the bar vertically.
    osg::ref_ptr<osg::Group> legend = buildColorLegend(colours, minValue, maxValue, 300.0, 30.0, 15, title);
    const osg::Viewport* viewport = viewer->getCamera() ? viewer->getCamera()->getViewport() : nullptr;
    const int w = viewport ? int(viewport->width()) : 0;
    const int h = viewport ? int(viewport->height()) : 0;
    if (!legendCamera.valid()) {
        legendCamera = new osg::Camera;
        // One unit equals one pixel of the viewport as it is when the camera is created.
        legendCamera->setProjectionMatrix(osg::Matrixd::ortho2D(0.0, w, 0.0, h));
        legendCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        legendCamera->setViewMatrix(osg::Matrixd::identity());
        // Clearing depth alone keeps the picture already drawn and lets the legend, rendered after
        // it, lie on top.
        legendCamera->setClearMask(GL_DEPTH_BUFFER_BIT);
        legendCamera->setRenderOrder(osg::Camera::POST_RENDER, 0);
        legendCamera->setAllowEventFocus(false);
        if (osg::Group* viewLayer = viewer->getViewLayer())
            viewLayer->addChild(legendCamera.get());
    }
    osg::ref_ptr<iTransformGroup> place = new iTransformGroup;
    place->addChild(legend.get());
    // The bar starts 50 pixels from the right border and is 30 wide, leaving 20 free; the labels
    // extend to its left. A viewport 900 high puts it between y = 300 and 600.
    place->setPosition(osg::Vec3f(float(w - 50), float((h - 300) / 2.0), 0.0f));
    legendCamera->addChild(place.get());
}

} // namespace virrel
