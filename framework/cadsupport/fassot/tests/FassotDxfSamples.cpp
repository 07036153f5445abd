// Writes the entities of a 3-4-5 linear dimension and of a leader (plain and flipped) through
// the DXF wire canvas, one file each, for fassot_dxf_check.py. Usage: <program> <folder>.
#include "FassotTestSupport.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/wirecanvas/iDxfWireCanvas.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Fails before the canvas is created when findRenderer gave null or the renderer refuses its
// target. Otherwise the result is the canvas state after end().
bool writeEntities(iGeometryRenderer* renderer, const std::string& path) {
    std::vector<iEntityGroup> groups;
    if (!renderer || !renderer->getGeometricEntities(groups))
        return false;
    iDxfWireCanvas canvas(path);
    canvas.begin();
    for (const iEntityGroup& group : groups)
        for (const auto& entity : group.getEntities()) {
            canvas.setColor(entity->getColor());
            const osg::Matrixd m = entity->getMatrix();
            if (auto* line = dynamic_cast<iLineEntity*>(entity.get())) {
                // Points are row vectors in OSG, hence point times matrix. The canvas receives
                // coordinates with the entity's placement already applied.
                const osg::Vec3d a = osg::Vec3d(line->getVertices()[0]) * m;
                const osg::Vec3d b = osg::Vec3d(line->getVertices()[1]) * m;
                canvas.line(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
            } else if (auto* text = dynamic_cast<iTextEntity*>(entity.get())) {
                const osg::Vec3d p = osg::Vec3d(text->getPos()) * m;
                // Subtracting p removes the translation and leaves only the turned x direction. An
                // unturned text gives (1, 0) and angle 0, a half-turned one gives (-1, 0) and an
                // angle of pi in size.
                const osg::Vec3d d = osg::Vec3d(text->getPos() + osg::Vec3f(1, 0, 0)) * m - p;
                canvas.text(p.x(), p.y(), p.z(), text->getSize(), std::atan2(d.y(), d.x()), text->getAlignment(),
                            text->getText());
            }
        }
    canvas.end();
    return canvas.good();
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong argument count or failed registration; 1 means that at least one
    // drawing could not be written.
    if (argc != 2 || !fassot_test::registerRenderers())
        return 2;
    const std::string folder = argv[1];
    osg::ref_ptr<iLinearQuote> quote = new iLinearQuote;
    quote->setNormal(osg::Vec3f(0, 0, 1));
    quote->setStartPoint(osg::Vec3f(0, 0, 0));
    quote->setEndPoint(osg::Vec3f(3, 4, 0));
    quote->set_offset(1.0);
    quote->setColor(osg::Vec4f(1, 0, 0, 1));
    // The forced update has to come before findRenderer, which searches the nodes hanging under
    // the object.
    quote->updateGeometry(true);
    bool ok = writeEntities(fassot_test::findRenderer<iLinearQuoteRenderer>(quote.get()), folder + "/dimension.dxf");
    for (bool flip : {false, true}) {
        osg::ref_ptr<iLeader> leader = new iLeader;
        leader->set_position(osg::Vec3f(1.5f, 2.f, 0.f));
        leader->set_flip(flip);
        leader->setColor(osg::Vec4f(0, 0, 1, 1));
        leader->updateGeometry(true);
        // The call stands left of && so that this file is still written when an earlier one
        // failed, while ok keeps the earlier failure.
        ok = writeEntities(fassot_test::findRenderer<iLeaderRenderer>(leader.get()),
                           folder + (flip ? "/leader_flipped.dxf" : "/leader.dxf")) &&
             ok;
    }
    std::puts(ok ? "written" : "failed");
    return ok ? 0 : 1;
}
