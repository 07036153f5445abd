// Writes the output of iSpline::createSpline for a fixed set of cases, for an independent
// recomputation (spline_check.py). One block per case:
//   case <interpolate 0|1> <closed 0|1> <density>
//   c <x> <y> <z>      one line per control point
//   p <x> <y> <z>      one line per output point
//   end

#include "framework/cadsupport/tobrek/iSpline.h"

#include <cstdio>
#include <vector>

namespace {

osg::ref_ptr<osg::Vec3Array> along(const std::vector<float>& x) {
    osg::ref_ptr<osg::Vec3Array> out = new osg::Vec3Array;
    for (float v : x)
        out->push_back(osg::Vec3f(v, 0, 0));
    return out;
}

void dump(osg::Vec3Array* control, bool interpolate, bool closed, int density) {
    osg::ref_ptr<osg::Vec3Array> output = new osg::Vec3Array;
    if (!iSpline::createSpline(control, closed, interpolate, density, output.get())) {
        std::printf("refused\n");
        return;
    }
    std::printf("case %d %d %d\n", interpolate ? 1 : 0, closed ? 1 : 0, density);
    for (const osg::Vec3f& c : *control)
        std::printf("c %.9g %.9g %.9g\n", c.x(), c.y(), c.z());
    for (const osg::Vec3f& p : *output)
        std::printf("p %.9g %.9g %.9g\n", p.x(), p.y(), p.z());
    std::printf("end\n");
}

} // namespace

int main() {
    osg::ref_ptr<osg::Vec3Array> three = along({0, 1, 0});
    osg::ref_ptr<osg::Vec3Array> four = along({0, 3, 1, 2});
    osg::ref_ptr<osg::Vec3Array> space = new osg::Vec3Array;
    for (const osg::Vec3f& p : {osg::Vec3f(0, 0, 0), osg::Vec3f(1.5f, 2, -1), osg::Vec3f(3, -0.5f, 2),
                                osg::Vec3f(4.25f, 3, 0.5f), osg::Vec3f(6, 1, -2)})
        space->push_back(p);
    osg::ref_ptr<osg::Vec3Array> threeSpace = new osg::Vec3Array(space->begin(), space->begin() + 3);
    for (bool closed : {false, true})
        for (osg::Vec3Array* set : {three.get(), four.get(), space.get()})
            dump(set, true, closed, 12);
    for (osg::Vec3Array* set : {threeSpace.get(), space.get()})
        for (int density : {12, -1})
            dump(set, false, false, density);
    return 0;
}
