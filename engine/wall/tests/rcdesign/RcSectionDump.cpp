// Prints the resisting moments of two design sections for the fibre-model check
// (rc_fibre_check.py): a pile of diameter 600 with 12Ø20 at cover 50, and a panel 1000 wide
// and 600 thick with 10Ø20 on each face at cover 40. One line per case: shape, N, sign, M.

#include "RcDesignSupport.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/checks/xConcreteSection.h"

#include <cstdio>

int main() {
    const double axial[] = {5e5, 0.0, -1e6, -2e6, -4e6};

    osg::ref_ptr<xCircSecProp> circle = new xCircSecProp;
    circle->setRadius(300.0);
    osg::ref_ptr<xReinforcement_Settings> circ = rcdesign_test::circSettings().get();
    osg::ref_ptr<ConcreteSection> pile = ConcreteSection::createClsSection(circle.get(), circ);
    osg::ref_ptr<xReinfCircSection> ring = new xReinfCircSection;
    ring->bars = xReinforcementBar(12, 20.0);
    if (!pile || !pile->setReinforcement(ring))
        return 1;

    osg::ref_ptr<xRectSecProp> rect = new xRectSecProp;
    rect->setWidth(1000.0);
    rect->setDepth(600.0);
    osg::ref_ptr<xReinforcement_Settings> rs = rcdesign_test::rectSettings().get();
    osg::ref_ptr<ConcreteSection> panel = ConcreteSection::createClsSection(rect.get(), rs);
    osg::ref_ptr<xReinfRectSection> faces = new xReinfRectSection;
    faces->cornerBars = false;
    faces->valle = xReinforcementBar(10, 20.0);
    faces->monte = xReinforcementBar(10, 20.0);
    if (!panel || !panel->setReinforcement(faces))
        return 1;

    for (double N : axial)
        for (bool positive : {true, false}) {
            std::printf("circle %.17g %d %.17g\n", N, positive ? 1 : 0, pile->getAbsMresist(N, positive));
            std::printf("rect %.17g %d %.17g\n", N, positive ? 1 : 0, panel->getAbsMresist(N, positive));
        }
    return 0;
}
