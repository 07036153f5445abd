/*
 * Turns each drawing call into a CanvasCall and appends it to calls, so a test can check what was
 * drawn and in which order. The four overrides start from current, which stamps the layer and
 * colour, then fill in the fields their kind uses.
 */
#include "RecordingCanvas.h"

// Fields that a kind does not use keep their CanvasCall defaults, such as alignment -1 for a line.
CanvasCall RecordingCanvas::current(CanvasCall::Kind kind) const {
    CanvasCall call;
    call.kind = kind;
    call.layer = getLayer();
    call.colour = getColor();
    return call;
}

void RecordingCanvas::line(double x1, double y1, double z1, double x2, double y2, double z2) {
    CanvasCall call = current(CanvasCall::Line);
    call.xs = {x1, x2};
    call.ys = {y1, y2};
    call.zs = {z1, z2};
    calls.push_back(call);
}

void RecordingCanvas::circle(double x, double y, double z, double r) {
    CanvasCall call = current(CanvasCall::Circle);
    call.xs = {x};
    call.ys = {y};
    call.zs = {z};
    call.radius = r;
    calls.push_back(call);
}

void RecordingCanvas::polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                               const std::vector<double>& zs) {
    CanvasCall call = current(CanvasCall::Polyline);
    call.xs = xs;
    call.ys = ys;
    call.zs = zs;
    calls.push_back(call);
}

void RecordingCanvas::text(double x, double y, double z, double height, double angle,
                           iGeometricEntity::iAlignment alignment, const std::string& text) {
    CanvasCall call = current(CanvasCall::Text);
    call.xs = {x};
    call.ys = {y};
    call.zs = {z};
    call.height = height;
    call.angle = angle;
    call.alignment = static_cast<int>(alignment);
    call.text = text;
    calls.push_back(call);
}

// Returns copies, so the result stays valid when later drawing makes calls reallocate.
std::vector<CanvasCall> RecordingCanvas::of(CanvasCall::Kind kind) const {
    std::vector<CanvasCall> found;
    for (const CanvasCall& call : calls)
        if (call.kind == kind)
            found.push_back(call);
    return found;
}
