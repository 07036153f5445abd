#pragma once
// A wire canvas that records every drawing call with the layer and colour current at the call.

#include "framework/wirecanvas/iBaseWireCanvas.h"

#include <string>
#include <vector>

struct CanvasCall {
    enum Kind { Line, Circle, Polyline, Text };
    Kind kind = Line;
    int layer = 0;
    int colour = 0;
    // Line: the two ends; polyline: its vertices; circle and text: the one position.
    std::vector<double> xs, ys, zs;
    double radius = 0.0;
    double height = 0.0;
    double angle = 0.0;
    int alignment = -1;
    std::string text;
};

class RecordingCanvas : public iBaseWireCanvas {
public:
    void line(double x1, double y1, double z1, double x2, double y2, double z2) override;
    void circle(double x, double y, double z, double r) override;
    void polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::vector<double>& zs) override;
    void text(double x, double y, double z, double height, double angle,
              iGeometricEntity::iAlignment alignment, const std::string& text) override;

    // The calls of one kind, in order.
    std::vector<CanvasCall> of(CanvasCall::Kind kind) const;

    std::vector<CanvasCall> calls;

private:
    CanvasCall current(CanvasCall::Kind kind) const;
};
