// Writes the sample drawings that dxf_check.py reads with ezdxf. What is drawn here is written
// down again, as the values a reader must find, in that script: change both together.
//
// Usage: ruvane_dxf_samples <folder>

#include "framework/wirecanvas/iDxfWireCanvas.h"
#include "framework/wirecanvas/iOsgWireCanvas.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/Matrixd>
#include <osgText/Text>

#include <cstdio>
#include <fstream>
#include <string>
#include <numbers>

namespace {

using std::numbers::pi;
using Align = iGeometricEntity::iAlignment;

bool writeEntities(const std::string& path) {
    iDxfWireCanvas canvas(path);
    canvas.begin();

    // Layer 0, colour 256 (the defaults).
    canvas.line(0, 0, 0, 100, 50, 0);
    canvas.setLayer(3);
    canvas.setColor(1);
    canvas.line(-10, 5, 0, 10, -5, 2.5);
    canvas.setMatrix(osg::Matrixd::translate(1000, 2000, 0));
    canvas.circle(0, 0, 0, 250);
    canvas.setLayer(0);
    canvas.setColor(256);
    canvas.polyline({0, 100, 100, 0}, {0, 0, 50, 50}, {0, 0, 0, 0});
    canvas.setMatrix(osg::Matrixd::identity());
    canvas.circle(5, 5, 0, 0.5);

    // The nine alignments and one value outside them (9) in a row, on layer 3 in colour 1.
    canvas.setLayer(3);
    canvas.setColor(1);
    for (int a = 0; a <= 9; ++a)
        canvas.text(20.0 * a, -100, 0, 2.5, 0, static_cast<Align>(a), "A" + std::to_string(a));

    // Directions from two points, on layer 0 by layer.
    canvas.setLayer(0);
    canvas.setColor(256);
    canvas.text2p(0, 0, 0, 0, 10, 0, 0, 0, 1, 1.5, iGeometricEntity::ALIGN_CENTER_BOTTOM, "up");
    canvas.text2p(0, 0, 0, 10, 10, 0, 0, 0, 1, 1.5, iGeometricEntity::ALIGN_CENTER_BOTTOM, "diagonal");
    canvas.text2p(10, 0, 0, 0, 0, 0, 0, 0, 1, 1.5, iGeometricEntity::ALIGN_CENTER_BOTTOM, "back");
    canvas.text(0, -50, 0, 1, pi / 6, iGeometricEntity::ALIGN_LEFT_BOTTOM, "thirty");

    // Texts in and outside the file's code page.
    canvas.text(0, -200, 0, 2.5, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "\xC3\x98 20");              // Ø 20
    canvas.text(0, -210, 0, 2.5, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "90\xC2\xB0");               // 90°
    canvas.text(0, -220, 0, 2.5, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "\xCE\xA9 \xE2\x89\xA4 5");  // Ω ≤ 5
    canvas.text(0, -230, 0, 2.5, 0, iGeometricEntity::ALIGN_LEFT_BOTTOM, "pi\xC3\xB9 \xE2\x82\xAC"); // più €
    canvas.end();
    return canvas.good();
}

const char* alignmentName(osgText::TextBase::AlignmentType alignment) {
    using T = osgText::TextBase;
    switch (alignment) {
    case T::LEFT_TOP:
        return "LEFT_TOP";
    case T::LEFT_CENTER:
        return "LEFT_CENTER";
    case T::LEFT_BOTTOM:
        return "LEFT_BOTTOM";
    case T::CENTER_TOP:
        return "CENTER_TOP";
    case T::CENTER_CENTER:
        return "CENTER_CENTER";
    case T::CENTER_BOTTOM:
        return "CENTER_BOTTOM";
    case T::RIGHT_TOP:
        return "RIGHT_TOP";
    case T::RIGHT_CENTER:
        return "RIGHT_CENTER";
    case T::RIGHT_BOTTOM:
        return "RIGHT_BOTTOM";
    case T::LEFT_BASE_LINE:
        return "LEFT_BASE_LINE";
    case T::CENTER_BASE_LINE:
        return "CENTER_BASE_LINE";
    case T::RIGHT_BASE_LINE:
        return "RIGHT_BASE_LINE";
    default:
        return "OTHER";
    }
}

// The same row of texts on the scene canvas: one line "A<a> <alignment of the osgText label>" a
// text, so that the script can check that screen and DXF place each text alike.
bool writeScreenAlignments(const std::string& path) {
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    iOsgWireCanvas canvas(parent.get());
    std::ofstream out(path);
    for (int a = 0; a <= 9; ++a) {
        canvas.text(20.0 * a, -100, 0, 2.5, 0, static_cast<Align>(a), "A" + std::to_string(a));
        osg::Node* last = canvas.root()->getChild(canvas.root()->getNumChildren() - 1);
        auto* transform = dynamic_cast<osg::MatrixTransform*>(last);
        auto* geode = transform ? dynamic_cast<osg::Geode*>(transform->getChild(0)) : nullptr;
        auto* label = geode ? dynamic_cast<osgText::Text*>(geode->getDrawable(0)) : nullptr;
        if (!label)
            return false;
        out << "A" << a << " " << alignmentName(label->getAlignment()) << "\n";
    }
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeEntities(folder + "/entities.dxf")) {
        std::fprintf(stderr, "cannot write %s/entities.dxf\n", folder.c_str());
        return 1;
    }
    if (!writeScreenAlignments(folder + "/screen_alignments.txt")) {
        std::fprintf(stderr, "cannot write %s/screen_alignments.txt\n", folder.c_str());
        return 1;
    }
    return 0;
}
