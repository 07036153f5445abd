#pragma once
// The colour-scale legend drawn beside a colour map of results: a vertical band whose colour
// runs from the colour of the smallest value (bottom) to that of the largest (top), a label at
// each step, a title above the band and, optionally, a triangular marker at a current value.
//
// The legend hangs under its own transform. In screen space (view space 0) that transform sits
// under an orthographic overlay camera over the viewer's viewport in pixels (origin bottom
// left), added to the viewer's view layer; in scene space (view space 1) it sits directly in
// the view layer, in world units.
//
// Most setters only store: the legend changes at the next rebuildGeometry. The text colour and
// size, the cell outlines and the view space rebuild at once; the current value, the marker
// switch and the position move what exists.

#include "korrin_export.h"

#include <osg/Object>
#include <osg/Vec4f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class iTransformGroup;
class iViewer;
namespace osg {
class Camera;
class Geode;
} // namespace osg

class KORRIN_EXPORT iChromaticScaleBuilder : public osg::Object {
public:
    // Where the labels stand: 1 right of the band; any other value left of it.
    enum iTextPosition { TextLeft = 0, TextRight = 1 };
    // 0: screen overlay in pixels; 1: inside the viewer's view layer.
    enum iViewSpace { ScreenSpace = 0, SceneSpace = 1 };
    // Converts a label value; `data` is the pointer given with it.
    using iUnitConverterCallback = double (*)(double value, void* data);

    iChromaticScaleBuilder();
    // Every setting is copied; the copy gets transforms of its own and no viewer or camera.
    iChromaticScaleBuilder(const iChromaticScaleBuilder& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(Krelvo, iChromaticScaleBuilder)

    // Stored; used by the next rebuildGeometry.
    void setValMin(double value) { _valMin = value; }
    void setValMax(double value) { _valMax = value; }
    void setNumSteps(int steps) { _numSteps = steps; }
    void setHeight(double height) { _height = height; }
    void setWidth(double width) { _width = width; }
    void setPrecision(int precision) { _precision = precision; }
    void setTitle(const std::string& title) { _title = title; }
    void setColorsRange(const std::vector<osg::Vec4f>& colors) { _colors = colors; }
    void setTextValuesPosition(iTextPosition position) { _textPosition = position; }
    // The converter is used only when both it and the data are set.
    void setUnitConverterCallbackAndData(iUnitConverterCallback callback, void* data) {
        _converter = callback;
        _converterData = data;
    }

    double getValMin() const { return _valMin; }
    double getValMax() const { return _valMax; }
    int getNumSteps() const { return _numSteps; }
    double getHeight() const { return _height; }
    double getWidth() const { return _width; }
    int getPrecision() const { return _precision; }
    const std::string& getTitle() const { return _title; }
    iTextPosition getTextValuesPosition() const { return _textPosition; }
    iUnitConverterCallback getUnitConverterCallback() const { return _converter; }
    void* getUnitConverterData() const { return _converterData; }
    // Empty means the default list of iColorRange.
    std::vector<osg::Vec4f>& getColorsRange() { return _colors; }

    // Stored, then the legend is rebuilt.
    void setTextColor(const osg::Vec4f& color);
    void setTextSize(float size);
    void setDrawRect(bool draw);
    void setViewSpace(iViewSpace space);
    const osg::Vec4f& getTextColor() const { return _textColor; }
    float getTextSize() const { return _textSize; }
    bool getDrawRect() const { return _drawRect; }
    iViewSpace getViewSpace() const { return _viewSpace; }

    // Stored, then the marker is updated.
    void setCurrentValue(double value);
    void showCurrentValue(bool show);
    double getCurrentValue() const { return _currentValue; }
    bool isCurrentValueShown() const { return _showCurrentValue; }

    // Moves the legend transform to (x, y, 0).
    void setPosition(float x, float y);
    void getPosition(float& x, float& y) const {
        x = _posX;
        y = _posY;
    }

    // Another viewer: the legend leaves the old one first (resetViewer), then the new one is
    // kept. Nothing is shown in it before rebuildGeometry. The viewer is not owned; a viewer
    // that is deleted is forgotten.
    void setViewer(iViewer* viewer);
    iViewer* getViewer() const;
    // Takes the legend out of the viewer's view layer (view space 1) or takes the overlay camera
    // out and releases it (view space 0). The viewer stays set.
    void resetViewer();

    // Empties the legend transform and, with a viewer, places and fills it again.
    void rebuildGeometry();

    // Width and height of the bounds of everything drawn under the legend transform; 0 and 0
    // when nothing is drawn.
    void getSize(float& width, float& height) const;
    // The viewer camera's viewport, truncated; 0 and 0 without viewer or viewport.
    void getViewportSize(int& width, int& height) const;

    iTransformGroup* getLegendTransform() const { return _legendTransform.get(); }
    iTransformGroup* getMarkerTransform() const { return _markerTransform.get(); }
    osg::Camera* getScreenCamera() const { return _screenCamera.get(); }
    // The marker shared by every legend: a black triangle with its tip at the origin, pointing
    // along +x. Made once, kept until the process ends.
    static osg::Geode* getMarkerGeode();

protected:
    ~iChromaticScaleBuilder() override;

    // The band, its outlines, the labels and the title; null (nothing built) unless steps > 0,
    // minimum <= maximum, height > 0 and width > 0.
    osg::ref_ptr<osg::Geode> buildGeode();
    double unitConvert(double value) const;
    void updatePosition();
    // Shows the marker when wanted and the current value lies in [minimum, maximum], and
    // places it beside the band at the value's height.
    void updateValueIndicator();

private:
    void createTransforms();

    int _numSteps = 15;
    double _valMin = 0.0;
    double _valMax = 0.0;
    double _height = 400.0;
    double _width = 30.0;
    std::vector<osg::Vec4f> _colors;
    iTextPosition _textPosition = TextRight;
    double _currentValue = 0.0;
    bool _showCurrentValue = false;
    float _posX = 0.0f;
    float _posY = 0.0f;
    int _precision = 2;
    std::string _title;
    osg::observer_ptr<iViewer> _viewer;
    osg::ref_ptr<osg::Camera> _screenCamera;
    osg::ref_ptr<iTransformGroup> _legendTransform;
    osg::ref_ptr<iTransformGroup> _markerTransform;
    bool _drawRect = false;
    iUnitConverterCallback _converter = nullptr;
    void* _converterData = nullptr;
    float _textSize = 12.0f;
    osg::Vec4f _textColor{0, 0, 0, 1};
    iViewSpace _viewSpace = ScreenSpace;
};
