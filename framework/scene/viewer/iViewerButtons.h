#pragma once
// The small image buttons over a viewer's 3D view, drawn by its screen-overlay camera (pixels,
// origin at the bottom left): a push button, a drag ("slider") button that reports the drag
// offset while it is held, and the layout of one viewer's four corner rows. The viewer's event
// handler finds the button under the cursor and delivers press, release, drag, enter and leave.
//
// A button is a 24 x 24 textured quad whose corner is the node's origin; it grows to 1.2 under
// the cursor and to 1.13 while pressed. Invisible buttons have node mask 0 and take no room in
// their row, but keep the place last computed for them. GUI thread only.

#include "korrin_export.h"

#include "platform/nodwell/sigslot.h"

#include <osg/PositionAttitudeTransform>
#include <osg/Vec2i>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class QImage;
class iViewer;
namespace osg {
class Image;
class Texture2D;
} // namespace osg

class KORRIN_EXPORT iViewerBaseButton : public sigslot::has_slots<sigslot::multi_threaded_local>,
                                        public osg::PositionAttitudeTransform {
public:
    // A null image leaves the button untextured. Width and height 24; visible.
    iViewerBaseButton(iViewer* viewer, const QImage& image);

    sigslot::signal0<> sigPressed;
    sigslot::signal0<> sigReleased;
    sigslot::signal0<> sigVisibilityChanged;

    // Rebuilds the quad: corner (0, 0, 0), width x height, texture coordinates 0 to 1.
    virtual void updateGeometry();
    // The event handler passes 0 as the button.
    virtual void mousePressEvent(int button, const osg::Vec2i& position);
    virtual void mouseReleaseEvent(int button, const osg::Vec2i& position);
    virtual void mouseMoveEvent(const osg::Vec2i& position);
    virtual void mouseEnterEvent(const osg::Vec2i& position);
    virtual void mouseLeaveEvent(const osg::Vec2i& position);

    int getX() const { return _x; }
    int getY() const { return _y; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    osg::Vec2i getPosition() const { return osg::Vec2i(_x, _y); }
    bool getVisible() const { return _visible; }
    iViewer* getViewer() const { return _viewer; }
    osg::Image* getImage() const { return _image.get(); }

    // Stores x and y and moves the node to (x, y, 0).
    void setPosition(const osg::Vec2i& position);
    // Flag and node mask (0xFFFFFF or 0), then sigVisibilityChanged.
    void setVisible(bool visible);
    // The class of the tool the button starts; while the pointer rests on the button, its
    // class alias is the button's tool tip (empty: none).
    void setToolClass(const std::string& className) { _toolClass = className; }
    const std::string& getToolClass() const { return _toolClass; }

protected:
    friend class iViewerButtonsLayout;
    ~iViewerBaseButton() override;
    void setScale(double s);

    iViewer* _viewer = nullptr;
    bool _visible = true;
    std::string _toolClass;
    osg::ref_ptr<osg::Image> _image;
    osg::ref_ptr<osg::Texture2D> _texture;
    int _x = 0;
    int _y = 0;
    int _width = 24;
    int _height = 24;
};

class KORRIN_EXPORT iViewerButton : public iViewerBaseButton {
public:
    iViewerButton(iViewer* viewer, const QImage& image) : iViewerBaseButton(viewer, image) {}

protected:
    ~iViewerButton() override = default;
};

class KORRIN_EXPORT iViewerSliderButton : public iViewerButton {
public:
    iViewerSliderButton(iViewer* viewer, const QImage& image) : iViewerButton(viewer, image) {}

    // (x, y) of the press.
    sigslot::signal2<int, int> sigSliderPressed;
    // (previous x, previous y, dx, dy) of each drag step.
    sigslot::signal4<int, int, int, int> sigSliderMoved;

    // Only button 0: capture, start dragging, report the press; no scaling.
    void mousePressEvent(int button, const osg::Vec2i& position) override;
    // Only button 0: release the capture, stop dragging, sigReleased.
    void mouseReleaseEvent(int button, const osg::Vec2i& position) override;
    // While dragging: the offset from the last position.
    void mouseMoveEvent(const osg::Vec2i& position) override;

    bool isDragging() const { return _dragging; }

protected:
    ~iViewerSliderButton() override = default;

    int _lastX = 0;
    int _lastY = 0;
    bool _dragging = false;
    int _offsetX = 0;
    int _offsetY = 0;
};

class KORRIN_EXPORT iViewerButtonsLayout : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    enum iViewerButtonPos { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    // Four empty rows, spacing 4, margin 8.
    explicit iViewerButtonsLayout(iViewer* viewer);
    ~iViewerButtonsLayout() override;

    // Appends the button to the row, places it, adds it to the viewer's screen-overlay camera
    // and relays out the rows when its visibility changes. Nothing for null.
    void addButton(iViewerBaseButton* button, iViewerButtonPos position);
    std::vector<osg::ref_ptr<osg::Node>>& getButtons(int position);

    // Places every button of the four rows again.
    void relayout();
    void setSpacing(int spacing);
    void setMargin(int margin);
    int getSpacing() const { return _spacing; }
    int getMargin() const { return _margin; }

    // Sets the visibility of every button of a row without their own signal (each signal's
    // blocking state is restored afterwards), then relays out once.
    void setButtonsVisible(int position, bool visible);
    void setAllButtonsVisible(bool visible);

protected:
    osg::Vec2i getButtonPlacement(int position, int index);
    void relayoutButtons(int position);

private:
    int _spacing = 4;
    int _margin = 8;
    iViewer* _viewer = nullptr;
    std::vector<osg::ref_ptr<osg::Node>> _buttons[4];
};
