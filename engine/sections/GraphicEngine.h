#pragma once
// An abstract drawing target for sections and their diagrams. The base draws nothing: a concrete
// target overrides the primitives. The base keeps the drawing origin (coordinates handed to the
// primitives are relative to it) and a stack of bounding boxes of what has been drawn.

#include "marvish_export.h"

#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"

#include <cstdint>

namespace marvish {

struct MARVISH_EXPORT MinMax {
    double xmin, xmax, ymin, ymax;
};

struct MARVISH_EXPORT gpraph_rgb {
    std::int32_t red, green, blue;
};

// One axis of a diagram.
struct MARVISH_EXPORT MarvishGraphAaxisData {
    double vmin = 0.0, vmax = 0.0; // value range
    double scale = 1.0;            // drawing length per unit of value
    double tick = 0.0;             // tick step in drawing length
    double labelAngle = 0.0;
    double length = 0.0;      // axis length
    double labelOffset = 0.0; // distance of the labels from the axis
    char format[16] = "%.0lf";
    int power = 0; // power of ten of the labels
};

class MARVISH_EXPORT GraphicEngine {
public:
    GraphicEngine();
    GraphicEngine(const GraphicEngine& o);
    GraphicEngine& operator=(const GraphicEngine& o);
    virtual ~GraphicEngine() = default;

    virtual void BeginEngine();
    virtual void EndEngine() {}
    virtual void ShowModal() {}
    virtual void resetMinMax(double xmin, double xmax, double ymin, double ymax);
    virtual void pushMinMax();
    virtual void pushMinMax(double xmin, double xmax, double ymin, double ymax);
    // The current box becomes the union with the saved one, which is removed.
    virtual void popMinMax();
    virtual void setMinMax(double x, double y);
    virtual void setMinMax(int n, const Vec3d* p);
    virtual void setMinMax(int n, const double* x, const double* y);
    virtual void setMinMax(MyArrayNoCopy<Vec3d>& p);
    virtual void SetRef(double x, double y);
    virtual double getXOrigin() const { return m_x0; }
    virtual double getYOrigin() const { return m_y0; }
    // Primitives: nothing in the base.
    virtual void Line(const char* /*layer*/, int /*colour*/, const Vec3d& /*a*/, const Vec3d& /*b*/, double,
                      double) {}
    virtual void Text(const char* /*layer*/, int /*colour*/, const Vec3d& /*position*/, double /*rotation*/,
                      double /*height*/, int /*alignment*/, const char* /*text*/, int /*style*/) {}
    virtual void PolyLine(int /*n*/, const Vec3d* /*p*/, const char* /*layer*/, int /*colour*/,
                          int /*closed*/, int* /*colours*/) {}
    virtual void PolyLine(MyArrayNoCopy<Vec3d>& /*p*/, const char* /*layer*/, int /*colour*/, int /*closed*/,
                          int* /*colours*/) {}
    virtual void PolyLine(int /*n*/, const double* /*x*/, const double* /*y*/, const char* /*layer*/,
                          int /*colour*/, int /*closed*/, int* /*colours*/) {}
    virtual void Circle(double /*x*/, double /*y*/, double /*r*/, const char* /*layer*/, int /*colour*/) {}
    virtual void Circle(const Vec3d& /*centre*/, double /*r*/, const char* /*layer*/, int /*colour*/) {}
    virtual void Arc(const Vec3d& /*centre*/, double /*r*/, double, double, const char* /*layer*/,
                     int /*colour*/) {}
    virtual int CreateTextStyle(const char*, const char*) { return -1; }
    virtual void Ellipse(const Vec3d& /*centre*/, double, double, double, const char* /*layer*/,
                         int /*colour*/, int) {}
    virtual void Cross(double /*x*/, double /*y*/, double /*size*/, const char* /*layer*/, int /*colour*/) {}
    virtual void DrawAsse(double /*x*/, double /*y*/, double /*angle*/, const char* /*layer*/, int /*colour*/,
                          MarvishGraphAaxisData* /*axis*/, int) {}
    virtual gpraph_rgb GetRgbColor(int) { return {255, 255, 255}; }
    virtual int GetColorIndex(gpraph_rgb) { return 7; }

    const MinMax& getMinMax() const { return m_box; }

private:
    double m_x0 = 0.0, m_y0 = 0.0;
    MinMax m_box;
    MyArrayNoCopy<MinMax> m_saved;
};

// What Section::Draw draws.
class MARVISH_EXPORT DrawOpt {
public:
    std::int32_t drawAxes = 0;
    double scale = 0.05; // symbols and diagrams as a fraction of the characteristic size
    std::int32_t drawCentroid = 1;
    std::int32_t drawStress = 0; // neutral axis and stress diagram of `plane`
    double sigmaScale = 1.0;     // stress-to-length factor
    Deform plane;
    std::int32_t stressOffset = 0; // shift the stress diagram by its most negative stress
    std::int32_t drawFailure = 0;  // 1: failure curve in the interaction diagram
    std::int32_t drawYield = 0;    // 1: first-yield curve
    std::int32_t drawMomentCurvature = 0;
    double angle = 0.0; // direction of bending of the diagrams
    std::int32_t points = 20;
};

// A process-wide target for callers that want one; the library does not use it.
MARVISH_EXPORT void SetGraphicHandler(GraphicEngine* g);
MARVISH_EXPORT GraphicEngine* GetGraphicHandler();

// Rounds [lo, hi] to whole multiples of a step of 1, 2 or 5 (times a power of ten) giving 5 to 10
// intervals; power is the power of ten of the labels and format their printf format.
MARVISH_EXPORT void niceAxisScale(double& lo, double& hi, double& step, int& power, char* format);

} // namespace marvish
