/*
 * Builds textured quads that act as on-screen buttons and places them in four corner rows measured
 * in device pixels. Mouse calls arrive from outside and turn into mouse capture, scale changes and
 * signals; the slider variant swaps the scaling for a stream of drag offsets. A visibility change
 * emits a signal the layout is connected to, so the rows close up or open without the caller
 * asking. Positions are computed from the viewer's framebuffer size, so a layout must be run again
 * after that size changes.
 */
#include "framework/scene/viewer/iViewerButtons.h"

#include "framework/scene/viewer/iViewer.h"

#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Texture2D>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The float factors, held as doubles.
constexpr double kHoverScale = double(1.2f);
// Lies between 1 and the hover scale, so a hovered button shrinks a little when pressed and grows
// back on release.
constexpr double kPressScale = double(1.13f);
} // namespace

iViewerBaseButton::iViewerBaseButton(iViewer* viewer, const QImage& image) {
    // A null image skips the texture and the state set, but the quad is still built below.
    if (!image.isNull()) {
        // OpenGL layout: RGBA bytes, the bottom row first.
        const QImage gl = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
        const int bytes = gl.width() * gl.height() * 4;
        unsigned char* data = new unsigned char[std::size_t(bytes)];
        // Copying row by row packs the pixels without depending on the stride QImage uses.
        for (int row = 0; row < gl.height(); ++row)
            std::memcpy(data + std::size_t(row) * std::size_t(gl.width()) * 4, gl.constScanLine(row),
                        std::size_t(gl.width()) * 4);
        _image = new osg::Image;
        // USE_NEW_DELETE hands the buffer to the osg::Image, which frees it with delete[]; it must
        // come from new[] and not be freed here. The final 1 is the row packing and matches the
        // tight copy above.
        _image->setImage(gl.width(), gl.height(), 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, data,
                         osg::Image::USE_NEW_DELETE, 1);
        _texture = new osg::Texture2D(_image.get());
        _texture->setDataVariance(osg::Object::STATIC);
        _texture->setResizeNonPowerOfTwoHint(false); // 24 x 24 as it is
        _texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
        _texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
        _texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
        _texture->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
        osg::StateSet* state = getOrCreateStateSet();
        state->setMode(GL_BLEND, osg::StateAttribute::ON);
        state->setTextureAttributeAndModes(0, _texture.get(), osg::StateAttribute::ON);
    }
    _viewer = viewer;
    // 24 widget pixels a side, in the device pixels of the overlay camera.
    _width = _height = int(std::lround(24 * (viewer ? viewer->pixelRatio() : 1.0)));
    // Called from a constructor, this runs the base version even if a derived class overrides it.
    updateGeometry();
}

iViewerBaseButton::~iViewerBaseButton() = default;

void iViewerBaseButton::updateGeometry() {
    // Drops whatever hangs below the button, not just the old quad, so extra children do not
    // survive a rebuild.
    removeChildren(0, getNumChildren());
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(0, 0, 0), osg::Vec3(float(_width), 0, 0),
                                                       osg::Vec3(0, float(_height), 0), 0.f, 0.f, 1.f, 1.f));
    addChild(geode.get());
}

void iViewerBaseButton::setScale(double s) {
    // Scaling is about the node's origin, the lower left corner, so the button grows to the right
    // and upwards; z stays at 1.
    osg::PositionAttitudeTransform::setScale(osg::Vec3d(s, s, 1.0));
}

void iViewerBaseButton::mousePressEvent(int, const osg::Vec2i&) {
    if (_viewer)
        _viewer->setCapture();
    // Slots run before the scale changes, so the button has to outlive its own signal.
    sigPressed.emit();
    setScale(kPressScale);
}

void iViewerBaseButton::mouseReleaseEvent(int, const osg::Vec2i&) {
    if (_viewer)
        _viewer->releaseCapture();
    sigReleased.emit();
    // Goes to the hover size wherever the pointer is; a later leave event brings it back to 1.
    setScale(kHoverScale);
}

void iViewerBaseButton::mouseMoveEvent(const osg::Vec2i&) {}

void iViewerBaseButton::mouseEnterEvent(const osg::Vec2i&) {
    setScale(kHoverScale);
}

void iViewerBaseButton::mouseLeaveEvent(const osg::Vec2i&) {
    osg::PositionAttitudeTransform::setScale(osg::Vec3d(1, 1, 1));
}

void iViewerBaseButton::setPosition(const osg::Vec2i& position) {
    // The integers serve hit testing and the transform serves drawing; both are set here so that
    // they agree.
    _x = position.x();
    _y = position.y();
    osg::PositionAttitudeTransform::setPosition(osg::Vec3d(_x, _y, 0));
}

void iViewerBaseButton::setVisible(bool visible) {
    _visible = visible;
    setNodeMask(visible ? 0xFFFFFFu : 0u);
    // Emitted even when the value did not change, which costs a layout pass.
    sigVisibilityChanged.emit();
}

void iViewerSliderButton::mousePressEvent(int button, const osg::Vec2i& position) {
    if (button != 0)
        return;
    if (_viewer)
        _viewer->setCapture();
    // Set before the signal, so a slot that asks isDragging() already gets true. The base class is
    // not called, so sigPressed stays silent here.
    _dragging = true;
    _lastX = position.x();
    _lastY = position.y();
    _offsetX = 0;
    _offsetY = 0;
    sigSliderPressed.emit(position.x(), position.y());
}

void iViewerSliderButton::mouseReleaseEvent(int button, const osg::Vec2i&) {
    if (button != 0)
        return;
    if (_viewer)
        _viewer->releaseCapture();
    _dragging = false;
    sigReleased.emit();
}

void iViewerSliderButton::mouseMoveEvent(const osg::Vec2i& position) {
    if (!_dragging)
        return;
    _offsetX = position.x() - _lastX;
    _offsetY = position.y() - _lastY;
    // Offsets are steps, not totals. Press at (10, 10), then move to (13, 10) and (15, 12): the
    // signals carry (10, 10, 3, 0) and (13, 10, 2, 2).
    sigSliderMoved.emit(_lastX, _lastY, _offsetX, _offsetY);
    _lastX = position.x();
    _lastY = position.y();
}

// ---- layout ------------------------------------------------------------------------------------

iViewerButtonsLayout::iViewerButtonsLayout(iViewer* viewer) : _viewer(viewer) {}

// The overlay camera also references the buttons, so they can outlive the layout; without the
// disconnect their signal would call a destroyed object.
iViewerButtonsLayout::~iViewerButtonsLayout() {
    for (auto& row : _buttons)
        for (osg::ref_ptr<osg::Node>& node : row)
            if (auto* button = dynamic_cast<iViewerBaseButton*>(node.get()))
                button->sigVisibilityChanged.disconnect(this);
}

void iViewerButtonsLayout::addButton(iViewerBaseButton* button, iViewerButtonPos position) {
    if (!button || int(position) < 0 || int(position) > 3)
        return;
    std::vector<osg::ref_ptr<osg::Node>>& row = _buttons[position];
    // Must precede the placement, which answers (0, 0) for an index not yet in the row.
    row.push_back(button);
    button->setPosition(getButtonPlacement(position, int(row.size()) - 1));
    if (_viewer && _viewer->getUICamera())
        _viewer->getUICamera()->addChild(button);
    button->sigVisibilityChanged.connect(this, &iViewerButtonsLayout::relayout);
}

std::vector<osg::ref_ptr<osg::Node>>& iViewerButtonsLayout::getButtons(int position) {
    // Out-of-range positions are clamped, not refused: 7 gives the bottom right row and -1 the top
    // left.
    return _buttons[std::clamp(position, 0, 3)];
}

osg::Vec2i iViewerButtonsLayout::getButtonPlacement(int position, int index) {
    if (position < 0 || position > 3)
        return osg::Vec2i(0, 0);
    const std::vector<osg::ref_ptr<osg::Node>>& row = _buttons[position];
    const int n = int(row.size());
    if (n == 0 || index >= n || index < 0)
        return osg::Vec2i(0, 0);
    auto at = [&](int i) { return static_cast<iViewerBaseButton*>(row[std::size_t(i)].get()); };
    // Margin and spacing are widget pixels; the overlay camera counts device pixels.
    const double ratio = _viewer ? _viewer->pixelRatio() : 1.0;
    const int margin = int(std::lround(_margin * ratio)), spacing = int(std::lround(_spacing * ratio));
    // Width of the visible row, with the margin in front and one spacing after each button.
    int total = margin;
    for (int i = 0; i < n; ++i)
        if (at(i)->getVisible())
            total += at(i)->getWidth() + spacing;
    int x = margin;
    int rowHeight = at(0)->getHeight();
    // Only visible buttons before this one push it along, so a hidden button gets the place its
    // visible successor would take.
    for (int i = 0; i < index; ++i)
        if (at(i)->getVisible()) {
            x += at(i)->getWidth() + spacing;
            rowHeight = std::max(rowHeight, at(i)->getHeight());
        }
    const int W = _viewer ? _viewer->framebufferSize().width() : 0;
    const int H = _viewer ? _viewer->framebufferSize().height() : 0;
    switch (position) {
    case 0:
        return osg::Vec2i(x, H - margin - rowHeight);
    case 1:
        // Both total and x begin with the margin, which cancels out, and adding spacing removes
        // the gap after the last button. With W 800, margin 8, spacing 4 and three buttons 24
        // wide, total is 92 and x is 8, 36, 64, giving 712, 740, 768; the last one ends at 792.
        return osg::Vec2i(W - margin - total + spacing + x, H - margin - rowHeight);
    case 2:
        return osg::Vec2i(x, margin);
    case 3:
        return osg::Vec2i(W - margin - total + spacing + x, margin);
    default:
        return osg::Vec2i(0, 0);
    }
}

void iViewerButtonsLayout::relayoutButtons(int position) {
    std::vector<osg::ref_ptr<osg::Node>>& row = _buttons[position];
    // The cast is unchecked, so a row may hold nothing but iViewerBaseButton nodes.
    for (std::size_t i = 0; i < row.size(); ++i)
        static_cast<iViewerBaseButton*>(row[i].get())->setPosition(getButtonPlacement(position, int(i)));
}

void iViewerButtonsLayout::relayout() {
    for (int p = 0; p < 4; ++p)
        relayoutButtons(p);
}

void iViewerButtonsLayout::setSpacing(int spacing) {
    _spacing = spacing;
    relayout();
}

void iViewerButtonsLayout::setMargin(int margin) {
    _margin = margin;
    relayout();
}

void iViewerButtonsLayout::setButtonsVisible(int position, bool visible) {
    if (position < 0 || position > 3)
        return;
    for (osg::ref_ptr<osg::Node>& node : _buttons[position]) {
        auto* button = static_cast<iViewerBaseButton*>(node.get());
        const bool wasBlocked = button->sigVisibilityChanged.block(true);
        // Writes the flag and mask directly instead of calling setVisible(), which would lay out
        // all rows once per button.
        button->_visible = visible;
        button->setNodeMask(visible ? 0xFFFFFFu : 0u);
        button->sigVisibilityChanged.block(wasBlocked);
    }
    relayout();
}

void iViewerButtonsLayout::setAllButtonsVisible(bool visible) {
    for (int p = 0; p < 4; ++p)
        setButtonsVisible(p, visible);
}
