/*
 * Builds a colour-scale legend as a small scene graph under _legendTransform. Settings are stored
 * first; rebuildGeometry then empties that transform, hangs it in the viewer's view layer or under
 * an overlay camera, and refills it with the geode from buildGeode and the marker transform. Band,
 * outlines and labels are computed from the same rows, so they line up, and updateValueIndicator
 * uses the same linear scale for the marker. A viewer with a view layer has to be set before
 * rebuildGeometry, which otherwise leaves the legend transform empty.
 */
#include "framework/scene/entities/iChromaticScaleBuilder.h"

#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iColorRange.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osgText/Text>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

// Returns an owning pointer because the callers pass only the raw pointer to addDrawable; the
// temporary keeps the text alive until the geode holds its own reference. Without a label font the
// text stays on osgText's default one.
osg::ref_ptr<osgText::Text> makeText(const std::string& text, float size, const osg::Vec4f& colour,
                                     osgText::Text::AlignmentType alignment, const osg::Vec3f& position) {
    osg::ref_ptr<osgText::Text> t = new osgText::Text;
    if (osgText::Font* font = korrin::labelFont())
        t->setFont(font);
    t->setCharacterSize(size);
    t->setColor(colour);
    t->setAlignment(alignment);
    t->setBackdropType(osgText::Text::NONE);
    t->setBackdropImplementation(osgText::Text::DEPTH_RANGE);
    t->setPosition(position);
    // The bytes are decoded as UTF-8, so a title with accents or unit signs must be passed in that
    // encoding.
    t->setText(text, osgText::String::ENCODING_UTF8);
    return t;
}

// Fixed notation with a point as decimal separator, whatever the process locale.
std::string formatValue(double value, int precision) {
    std::ostringstream out;
    // A new stream takes the global locale, which could write a decimal comma or group the digits.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    // A negative precision counts as 0 decimals; with precision 2, 3.14159 becomes "3.14".
    out.precision(std::max(0, precision));
    out << value;
    return out.str();
}

} // namespace

// The lambda runs on the first call only. Each builder hangs this same node under its own marker
// transform, so a change to the node shows in all legends; whatever differs per legend belongs in
// the transform.
osg::Geode* iChromaticScaleBuilder::getMarkerGeode() {
    // Held by one reference that is never given back: the geode outlives every legend.
    static osg::Geode* const marker = [] {
        auto* geode = new osg::Geode;
        geode->ref();
        osg::ref_ptr<osg::Geometry> triangle = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(osg::Vec3(0, 0, 0));
        vertices->push_back(osg::Vec3(-15, 6, 0));
        vertices->push_back(osg::Vec3(-15, -6, 0));
        triangle->setVertexArray(vertices.get());
        osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
        normals->push_back(osg::Vec3(0, 0, 1));
        triangle->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
        osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
        colours->push_back(osg::Vec4(0, 0, 0, 1));
        triangle->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
        triangle->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
        // Set on the triangle itself, so a line mode inherited from a parent does not turn the
        // marker into an outline unless that parent uses OVERRIDE.
        triangle->getOrCreateStateSet()->setAttribute(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL));
        geode->addDrawable(triangle.get());
        return geode;
    }();
    return marker;
}

iChromaticScaleBuilder::iChromaticScaleBuilder() {
    createTransforms();
}

iChromaticScaleBuilder::iChromaticScaleBuilder(const iChromaticScaleBuilder& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), _numSteps(other._numSteps), _valMin(other._valMin), _valMax(other._valMax),
      _height(other._height), _width(other._width), _colors(other._colors), _textPosition(other._textPosition),
      _currentValue(other._currentValue), _showCurrentValue(other._showCurrentValue), _posX(other._posX),
      _posY(other._posY), _precision(other._precision), _title(other._title), _drawRect(other._drawRect),
      _converter(other._converter), _converterData(other._converterData), _textSize(other._textSize),
      _textColor(other._textColor), _viewSpace(other._viewSpace) {
    // The transforms must exist before updatePosition, which writes through _legendTransform. The
    // copy has its position but no band or labels until it gets a viewer and is rebuilt.
    createTransforms();
    updatePosition();
}

iChromaticScaleBuilder::~iChromaticScaleBuilder() {
    // The view layer holds its own reference to the legend or its camera, so without this step the
    // legend would stay on screen after its builder is gone.
    resetViewer();
}

void iChromaticScaleBuilder::createTransforms() {
    _legendTransform = new iTransformGroup;
    _markerTransform = new iTransformGroup;
    // The marker transform is not put under the legend here; rebuildGeometry does that each time,
    // after it has emptied the legend.
    _markerTransform->addChild(getMarkerGeode());
}

void iChromaticScaleBuilder::setTextColor(const osg::Vec4f& color) {
    _textColor = color;
    rebuildGeometry();
}

void iChromaticScaleBuilder::setTextSize(float size) {
    _textSize = size;
    rebuildGeometry();
}

void iChromaticScaleBuilder::setDrawRect(bool draw) {
    _drawRect = draw;
    rebuildGeometry();
}

void iChromaticScaleBuilder::setViewSpace(iViewSpace space) {
    // From here on the field names the new space, so rebuildGeometry recognises the old placement
    // by _screenCamera and by the view layer's children instead.
    _viewSpace = space;
    rebuildGeometry();
}

void iChromaticScaleBuilder::setCurrentValue(double value) {
    _currentValue = value;
    // Only the marker's flag and matrix change, so a value that changes often costs no rebuild of
    // the band and labels.
    updateValueIndicator();
}

void iChromaticScaleBuilder::showCurrentValue(bool show) {
    _showCurrentValue = show;
    updateValueIndicator();
}

void iChromaticScaleBuilder::setPosition(float x, float y) {
    _posX = x;
    _posY = y;
    updatePosition();
}

void iChromaticScaleBuilder::updatePosition() {
    _legendTransform->setPosition(osg::Vec3f(_posX, _posY, 0.0f));
}

iViewer* iChromaticScaleBuilder::getViewer() const {
    return _viewer.get();
}

void iChromaticScaleBuilder::setViewer(iViewer* viewer) {
    if (viewer == _viewer.get())
        return;
    // Must run before _viewer is overwritten, because resetViewer finds the old view layer through
    // it.
    resetViewer();
    _viewer = viewer;
}

// The overlay camera is released even when the viewer is gone or has no view layer, so the next
// rebuildGeometry creates a fresh one for the viewport of the viewer set by then. The legend
// transform survives in either space, because the builder holds a reference to it.
void iChromaticScaleBuilder::resetViewer() {
    iViewer* viewer = _viewer.get();
    osg::Group* viewLayer = viewer ? viewer->getViewLayer() : nullptr;
    if (_viewSpace == SceneSpace) {
        if (viewLayer)
            viewLayer->removeChild(_legendTransform.get());
    } else if (_screenCamera.valid()) {
        if (viewLayer)
            viewLayer->removeChild(_screenCamera.get());
        _screenCamera = nullptr;
    }
}

void iChromaticScaleBuilder::getViewportSize(int& width, int& height) const {
    width = 0;
    height = 0;
    iViewer* viewer = _viewer.get();
    if (!viewer || !viewer->getCamera() || !viewer->getCamera()->getViewport())
        return;
    const osg::Viewport* viewport = viewer->getCamera()->getViewport();
    width = int(viewport->width());
    height = int(viewport->height());
}

void iChromaticScaleBuilder::rebuildGeometry() {
    // This comes before the viewer test, so a rebuild without a viewer still clears the old
    // drawing. The marker transform is removed too, but _markerTransform keeps it alive until it
    // is added again at the end.
    _legendTransform->removeChildren(0, _legendTransform->getNumChildren());
    iViewer* viewer = _viewer.get();
    osg::Group* viewLayer = viewer ? viewer->getViewLayer() : nullptr;
    if (!viewLayer)
        return;

    if (_viewSpace == SceneSpace) {
        // The overlay camera of an earlier screen-space legend goes, with the legend under it;
        // the legend stands in the view layer once.
        if (_screenCamera.valid()) {
            viewLayer->removeChild(_screenCamera.get());
            _screenCamera->removeChild(_legendTransform.get());
            _screenCamera = nullptr;
        }
        // A group accepts the same child twice and would then draw the legend twice, hence the
        // test.
        if (!viewLayer->containsNode(_legendTransform.get()))
            viewLayer->addChild(_legendTransform.get());
    } else {
        // A scene-space legend of before leaves the view layer.
        viewLayer->removeChild(_legendTransform.get());
        // The camera and the legend under it are attached together and released together, so a
        // valid camera already carries the legend and nothing needs adding.
        if (!_screenCamera.valid()) {
            int width = 0;
            int height = 0;
            getViewportSize(width, height);
            _screenCamera = new osg::Camera;
            _screenCamera->setProjectionMatrix(osg::Matrixd::ortho2D(0.0, double(width), 0.0, double(height)));
            // The absolute frame cuts the overlay off from the matrices above it, so the legend
            // stays in place while the scene view moves.
            _screenCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
            _screenCamera->setViewMatrix(osg::Matrixd::identity());
            // Only depth is cleared: the rendered scene stays visible behind the legend, but its
            // depth values cannot hide the legend.
            _screenCamera->setClearMask(GL_DEPTH_BUFFER_BIT);
            // Drawn after the main scene, so the legend lies on top of it.
            _screenCamera->setRenderOrder(osg::Camera::POST_RENDER);
            _screenCamera->setAllowEventFocus(false);
            viewLayer->addChild(_screenCamera.get());
            _screenCamera->addChild(_legendTransform.get());
        }
    }

    // With unusable settings buildGeode returns null, and just the marker transform goes under the
    // legend.
    if (osg::ref_ptr<osg::Geode> geode = buildGeode())
        _legendTransform->addChild(geode.get());
    updateValueIndicator();
    _legendTransform->addChild(_markerTransform.get());
}

// Applied to the label numbers alone; colours, heights and the marker work with the stored values.
// With a converter that multiplies by 1000, the label at 0.5 reads 500.00 at precision 2 and keeps
// its height.
double iChromaticScaleBuilder::unitConvert(double value) const {
    if (_converter && _converterData)
        return _converter(value, _converterData);
    return value;
}

osg::ref_ptr<osg::Geode> iChromaticScaleBuilder::buildGeode() {
    // Written as a negated conjunction so that a NaN limit, height or width, for which each
    // comparison is false, is refused as well. Equal limits are accepted and give a band in one
    // colour.
    if (!(_numSteps > 0 && _valMin <= _valMax && _height > 0.0 && _width > 0.0))
        return nullptr;

    const iColorRange range = _colors.empty() ? iColorRange(float(_valMin), float(_valMax))
                                              : iColorRange(float(_valMin), float(_valMax), _colors);
    const int n = _numSteps;
    const double dy = _height / n;
    const double dv = (_valMax - _valMin) / n;
    const double halfWidth = _width / 2.0;

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    std::vector<double> values;
    std::vector<double> heights;
    // n steps need n + 1 rows, hence <=. For values 0 to 10, height 400 and 5 steps, dy is 80 and
    // dv is 2, so row 3 lies at y = 240 with value 6. Multiplying by i instead of adding up keeps
    // rounding errors from accumulating.
    for (int i = 0; i <= n; ++i) {
        const double y = i * dy;
        const double v = _valMin + i * dv;
        const osg::Vec4f c = range.getColor(float(v));
        // Left before right in each row is the order a quad strip needs; the 6 rows of a 5-step
        // band give 12 vertices and 5 quads.
        vertices->push_back(osg::Vec3(float(-halfWidth), float(y), 0.0f));
        vertices->push_back(osg::Vec3(float(halfWidth), float(y), 0.0f));
        colours->push_back(c);
        colours->push_back(c);
        values.push_back(v);
        heights.push_back(y);
    }

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;

    osg::ref_ptr<osg::Geometry> band = new osg::Geometry;
    band->setVertexArray(vertices.get());
    band->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0, 0, 1));
    band->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    band->addPrimitiveSet(new osg::DrawArrays(GL_QUAD_STRIP, 0, GLsizei(vertices->size())));
    geode->addDrawable(band.get());

    // The outlines are a second drawable over the same vertex array: in line mode each quad of the
    // strip shows as a black frame.
    if (_drawRect) {
        osg::ref_ptr<osg::Geometry> cells = new osg::Geometry;
        cells->setVertexArray(vertices.get());
        cells->addPrimitiveSet(new osg::DrawArrays(GL_QUAD_STRIP, 0, GLsizei(vertices->size())));
        osg::ref_ptr<osg::Vec4Array> black = new osg::Vec4Array;
        black->push_back(osg::Vec4(0, 0, 0, 1));
        cells->setColorArray(black.get(), osg::Array::BIND_OVERALL);
        osg::StateSet* state = cells->getOrCreateStateSet();
        // Pulls the lines slightly towards the eye; they share the band's plane and would
        // otherwise flicker against it.
        state->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f));
        state->setAttribute(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
        state->setAttribute(new osg::LineWidth(1.0f));
        state->setMode(GL_LINE_SMOOTH, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        geode->addDrawable(cells.get());
    }

    const bool right = _textPosition == TextRight;
    // Leaves half a text height between band and label: width 30 and text size 12 give 15 + 6 = 21
    // from the centre line. The alignment makes the text grow away from the band.
    const double offset = halfWidth + _textSize / 2.0;
    const osgText::Text::AlignmentType alignment = right ? osgText::Text::LEFT_CENTER : osgText::Text::RIGHT_CENTER;
    for (int i = 0; i <= n; ++i) {
        osg::Vec4f colour = _textColor;
        // The lowest and highest labels take the colour of their end of the band instead of the
        // text colour.
        if (i == 0)
            colour = colours->front();
        else if (i == n)
            colour = colours->back();
        const osg::Vec3f at(float(right ? offset : -offset), float(heights[i]), 0.0f);
        geode->addDrawable(
            makeText(formatValue(unitConvert(values[i]), _precision), _textSize, colour, alignment, at).get());
    }

    // Measured after the labels are added and before the title is, because the top label is
    // centred on the band's upper edge and rises above it; the title starts where that label ends.
    const osg::BoundingBox& bounds = geode->getBoundingBox();
    const float top = bounds.valid() ? bounds.yMax() : float(_height);
    geode->addDrawable(
        makeText(_title, _textSize, _textColor, osgText::Text::CENTER_BOTTOM, osg::Vec3f(0.0f, top, 0.0f)).get());

    // PROTECTED keeps an override further up from switching lighting back on, and OVERRIDE does
    // the same for states below, so the band shows its exact colours.
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE |
                                                           osg::StateAttribute::PROTECTED);
    return geode;
}

void iChromaticScaleBuilder::updateValueIndicator() {
    // Both limits count as inside, and a NaN value fails the comparisons and hides the marker. A
    // hidden marker keeps its last matrix.
    const bool visible = _showCurrentValue && _valMin <= _currentValue && _currentValue <= _valMax;
    _markerTransform->setFlag(0, visible);
    if (!visible)
        return;
    // For limits 0 and 10 and height 400, the value 2.5 gives y = 100. Equal limits would divide
    // by zero, so the marker then sits at the bottom.
    const double y = _valMax > _valMin ? (_currentValue - _valMin) * _height / (_valMax - _valMin) : 0.0;
    // The marker takes the side without labels, its tip touching the band edge. On the right it is
    // first turned half round about its tip and then moved, as OSG applies the left factor first;
    // swapping the factors would throw it to the other side.
    if (_textPosition == TextRight)
        _markerTransform->setMatrix(osg::Matrixd::translate(-_width / 2.0, y, 0.0));
    else
        _markerTransform->setMatrix(osg::Matrixd::rotate(osg::PI, osg::Vec3d(0, 0, 1)) *
                                    osg::Matrixd::translate(_width / 2.0, y, 0.0));
}

void iChromaticScaleBuilder::getSize(float& width, float& height) const {
    osg::ComputeBoundsVisitor visitor;
    // Starting at the children leaves the legend's own matrix out of the measurement, while the
    // matrices of transforms below it still count.
    for (unsigned int i = 0; i < _legendTransform->getNumChildren(); ++i)
        _legendTransform->getChild(i)->accept(visitor);
    const osg::BoundingBox& box = visitor.getBoundingBox();
    // An empty box has its maximum below its minimum at extreme values, so subtracting them would
    // give a huge size.
    if (!box.valid()) {
        width = 0.0f;
        height = 0.0f;
        return;
    }
    width = std::fabs(box.xMax() - box.xMin());
    height = std::fabs(box.yMax() - box.yMin());
}
