/*
 * Draws one fixed scene through the engine it is given, so that different outputs can be checked
 * against the same calls. Layers and colours come from the engine's pens, so pens 2, 3, 6, 7 and
 * 11 must exist before draw is called.
 */
#include "TestDrawing.h"

#include "plugins/Virrel/reinforcement/pCarpDrawEngine.h"

#include <vector>

namespace testdrawing {

// The pens are local copies, so the c_str pointers handed to the engine stay valid until draw
// returns.
void draw(pCarpDrawEngine& engine) {
    const Pen bar = engine.pens.at(3);
    const Pen dimension = engine.pens.at(2);
    const Pen dashed = engine.pens.at(6);
    const Pen circle = engine.pens.at(7);
    const Pen note = engine.pens.at(11);

    std::vector<Point2d> points;
    for (const auto& p : barPoints)
        points.emplace_back(p[0], p[1]);
    engine.drawBar(nullptr, points, 16, 5, bar.layer.c_str(), bar.colour, bar.layer.c_str(), bar.colour,
                   bar.layer.c_str(), bar.colour, 0.25, 0.2, 0.1, 0.1, false, true, 0.3, true, 0.3, 1.0,
                   "%.2f", true, 0.2, nullptr);

    // Drawn right to left: the texts still read at 0 degrees.
    const std::vector<Point2d> chain = {{4, -1}, {1, -1}, {0, -1}};
    engine.drawDimensionChain(nullptr, dimension.layer.c_str(), dimension.colour, chain, virrel::pi / 4.0,
                              0.2, 0.1, 0.2, 1.0, "%.2f", nullptr);

    const Point2d from(dashFrom[0], dashFrom[1]), to(dashTo[0], dashTo[1]);
    engine.drawLine(nullptr, dashed.layer.c_str(), dashed.colour, &from, &to, 0.5, 1.0);

    const Point2d centre(circleCentre[0], circleCentre[1]);
    engine.drawCircle(nullptr, &centre, circleRadius, circle.layer.c_str(), circle.colour);

    const Point2d corner(6, 0);
    const char* text = "Acciaio: B450C";
    engine.drawText(nullptr, note.layer.c_str(), note.colour, &corner, 0.0, 0.2, 0, text);
    // The frame repeats the corner, text and numbers of the drawText call in another order; change
    // both together.
    engine.drawTextFrame(note.layer.c_str(), note.colour, 0.2, 0.0, &corner, text, 0);
}

} // namespace testdrawing
