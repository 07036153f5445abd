#pragma once
// The drawing engine over a wire canvas: the primitives go to the canvas (the DXF writer or the
// scene canvas), layer names become canvas layer numbers in the order of first use ("0" is 0,
// the first other name 1, the next 2, ...), and the colour of each call becomes the canvas's
// current colour. The numbers stay for the engine's life, across reset().
//
// The canvas is not owned and may be null: then nothing is drawn and every primitive reports
// the empty box (a dashed line still reports its end points). Texts reach the canvas with
// alignment 0 (left), 1 (centre) or 2 (right) on their bottom line, the alignments for which the
// scene canvas and the DXF writer agree, and angles in radians.

#include "plugins/Virrel/reinforcement/pCarpDrawEngine.h"

#include <map>
#include <string>

class iBaseWireCanvas;

class CanvasEngine : public pCarpDrawEngine {
public:
    explicit CanvasEngine(iBaseWireCanvas* canvas);
    CanvasEngine(const CanvasEngine&) = default;
    CanvasEngine& operator=(const CanvasEngine&) = default;
    ~CanvasEngine() override;

    using pCarpDrawEngine::drawPolyline;

    void drawLine(Box2d* out, const char* layer, int colour, const Point2d* p1, const Point2d* p2, double gap,
                  double dash) override;
    void drawText(Box2d* out, const char* layer, int colour, const Point2d* position, double angle,
                  double height, int alignment, const char* text) override;
    void drawPolyline(Box2d* out, int n, const Point2d* points, const char* layer, int colour,
                      int closed) override;
    void drawIndexedPolyline(Box2d* out, int n, const int* indices, const std::vector<Point2d>& points,
                             const char* layer, int colour, int closed) override;
    void drawCircle(Box2d* out, const Point2d* centre, double radius, const char* layer, int colour) override;

    // Makes `layer` (numbered on first use) and `colour` current on the canvas; false, with
    // nothing changed, when there is no canvas or no layer name.
    bool selectLayer(const char* layer, int colour);

    iBaseWireCanvas* canvas() const { return _canvas; }
    // Layer name to canvas layer number.
    const std::map<std::string, int>& layers() const { return _layers; }

private:
    // One solid line on the canvas; extends `box` with its ends. False when nothing was drawn.
    bool solidLine(const char* layer, int colour, const Point2d& a, const Point2d& b);

    std::map<std::string, int> _layers;
    iBaseWireCanvas* _canvas = nullptr;
};
