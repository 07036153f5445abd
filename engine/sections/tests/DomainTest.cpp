// Section components: holes, bars, splitting, copies and transformations.
#include "engine/sections/BaseDomain.h"
#include "engine/sections/SteelSLUModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace marvish;

namespace {

// Spans x from a to b and y from c to e, with the corners given counter-clockwise.
void setRect(BaseDomain& d, double a, double b, double c, double e) {
    const double x[4] = {a, b, b, a}, y[4] = {c, c, e, e};
    d.setExternBoundary(4, x, y);
}

TEST(BaseDomain, DefaultsAndContainmentWithAHole) {
    BaseDomain d;
    EXPECT_EQ(d.getExternBoundary()->getCount(), 3); // (0,0), (1,0) closed
    EXPECT_EQ(d.getNomg(), 1.0);
    EXPECT_EQ(d.getSigmaDrawFctor(), 1.0);
    EXPECT_EQ(d.getMatModel(), nullptr);
    EXPECT_STREQ(d.getName(), "");
    EXPECT_EQ(d.IsBroken(Deform()), 1); // no model: broken
    d.setName(nullptr);
    EXPECT_STREQ(d.getName(), "");

    // The 10 × 20 rectangle gets a 4 × 6 hole, and each containment check below runs on an edge or
    // inside; the flag decides whether edge points count.
    setRect(d, 0, 10, 0, 20);
    const double hx[4] = {2, 6, 6, 2}, hy[4] = {5, 5, 11, 11};
    d.addHole(4, hx, hy);
    EXPECT_TRUE(d.Contain(Vec3d(1, 1), false));
    EXPECT_FALSE(d.Contain(Vec3d(4, 8), true)); // inside the hole
    EXPECT_TRUE(d.Contain(Vec3d(4, 5), true));  // on the hole's edge
    EXPECT_FALSE(d.Contain(Vec3d(4, 5), false));
    EXPECT_TRUE(d.Contain(Vec3d(10, 3), true)); // on the outer edge
    EXPECT_FALSE(d.Contain(Vec3d(10, 3), false));
    // The size is the diagonal of the outer box, √(10² + 20²), which the hole does not change.
    EXPECT_DOUBLE_EQ(d.getEpsDimension(), std::sqrt(500.0));
    // Starting from 1 shows that the call itself writes the zeros when there is no model.
    double n = 1, mx = 1, my = 1;
    d.caratteristiche(Deform(1e-3, 0, 0), n, mx, my, nullptr);
    EXPECT_EQ(n, 0.0);
    EXPECT_EQ(mx, 0.0);
}

TEST(SteelBar, AreaAndRadius) {
    SteelBar b;
    EXPECT_EQ(b.getR(), 0.0);
    b.setPosAf(1, 2, 3.14);
    // An area given directly is turned back into the radius of the equal circle, √(3.14/π), so
    // both setters leave area and radius consistent.
    EXPECT_DOUBLE_EQ(b.getR(), std::sqrt(3.14 / PI));
    EXPECT_DOUBLE_EQ(b.A(), 3.14);
    b.setPosR(3, 4, 1.0);
    EXPECT_DOUBLE_EQ(b.A(), PI);
    // The bar counts as a point area, without its own inertia. Ix uses y, 4² = 16, while the next
    // line uses x, 3³ = 27.
    EXPECT_DOUBLE_EQ(b.Ix(), PI * 16);
    EXPECT_DOUBLE_EQ(b.Ixxx(), PI * 27);
    SteelBar c;
    // Equality allows a tolerance: a shift of 1e-11 in y still compares equal.
    c.setPosR(3, 4 + 1e-11, 1.0);
    EXPECT_TRUE(b == c);
}

TEST(BaseDomain, SplitByALine) {
    ClsDomain d;
    setRect(d, 0, 1, 0, 1);
    SteelBar bars[2];
    bars[0].setPosR(0.5, 0.5, 0.1); // on the line: goes left
    bars[1].setPosR(0.8, 0.5, 0.1);
    d.setBars(2, bars);

    // The vertical line x = 0.5 pointing up: its left is x < 0.5.
    SplitData s;
    d.splitDomain(Retta(Vec3d(0.5, 0), Vec3d(0, 1)), s);
    ASSERT_TRUE(s.left && s.right);
    EXPECT_NEAR(s.left->Area(), 0.5, 1e-12);
    EXPECT_NEAR(s.right->Area(), 0.5, 1e-12);
    ASSERT_EQ(s.barsLeft.getCount(), 1);
    EXPECT_EQ(s.barsLeft[0].getX(), 0.5);
    EXPECT_EQ(s.barsRight.getCount(), 1);
    ClsDomain part;
    // The built part takes the bars of its side as well as the outline, so it holds the single bar
    // lying on the line.
    s.buildLeft(part);
    EXPECT_NEAR(part.Area(), 0.5, 1e-12);
    EXPECT_EQ(part.getBarArray().getCount(), 1);

    // A line outside: everything, holes and bars included, on one side.
    const double hx[4] = {0.2, 0.4, 0.4, 0.2}, hy[4] = {0.2, 0.2, 0.4, 0.4};
    d.addHole(4, hx, hy);
    // The line y = 2 points along +x, so its left is above and the whole square falls on the
    // right. Reusing s also shows that the earlier split leaves nothing behind.
    d.splitDomain(Retta(Vec3d(0, 2), Vec3d(1, 0)), s);
    EXPECT_EQ(s.left, nullptr);
    ASSERT_NE(s.right, nullptr);
    EXPECT_EQ(s.holesRight.getCount(), 1);
    EXPECT_EQ(s.barsRight.getCount(), 2);
    s.buildRigth(part);
    // The 0.2 × 0.2 hole takes 0.04 from the unit square.
    EXPECT_NEAR(part.Area(), 0.96, 1e-12);
    s.buildLeft(part); // the missing side resets the target
    EXPECT_EQ(part.Area(), 0.0);
    EXPECT_EQ(part.getBarArray().getCount(), 0);

    // A line through the hole: the hole is clipped to each side.
    d.splitDomain(Retta(Vec3d(0.3, 0), Vec3d(0, 1)), s);
    EXPECT_EQ(s.holesLeft.getCount(), 1);
    EXPECT_EQ(s.holesRight.getCount(), 1);
    s.buildLeft(part);
    // The cut at x = 0.3 halves the hole, so the left strip of 0.3 loses 0.1 × 0.2 = 0.02.
    EXPECT_NEAR(part.Area(), 0.3 - 0.02, 1e-12);
    s.freeData();
    EXPECT_EQ(s.left, nullptr);
}

TEST(BaseDomain, CopiesOwnTheirModelCopy) {
    SteelSLUModel steel;
    steel.getModel().fyk = 3550;
    ClsDomain a;
    setRect(a, 0, 2, 0, 3);
    a.setMatModel(&steel);
    a.setName("Esist.");
    a.set_Nomg(15);
    SteelBar bar;
    bar.setPosR(1, 1, 0.5);
    a.pushBar(bar);
    ASSERT_NE(a.getMatModel(), nullptr);
    // setMatModel stores a copy, so the local steel object stays independent of the component.
    EXPECT_NE(a.getMatModel(), &steel);

    std::unique_ptr<BaseDomain> copy(a.getCopy());
    EXPECT_NE(copy->getMatModel(), a.getMatModel());
    // The cast is valid only because a SteelSLUModel was set above; getMatModel returns the base
    // type.
    EXPECT_EQ(static_cast<SteelSLUModel*>(copy->getMatModel())->getModel().fyk, 3550);
    EXPECT_STREQ(copy->getName(), "Esist.");
    EXPECT_EQ(copy->getNomg(), 15);
    int n = 0;
    SteelBar* bars = nullptr;
    copy->getSteelBars(n, &bars);
    // A count of 1 through the base pointer shows that getCopy kept the derived type, since a
    // plain component reports no bars.
    EXPECT_EQ(n, 1);

    ClsDomain b;
    b = a;
    EXPECT_NE(b.getMatModel(), a.getMatModel());
    a.setMatModel(&steel); // replacing a's model leaves b's alone
    EXPECT_EQ(static_cast<SteelSLUModel*>(b.getMatModel())->getModel().fyk, 3550);

    BaseDomain none;
    std::unique_ptr<BaseDomain> noneCopy(none.getCopy());
    EXPECT_EQ(noneCopy->getMatModel(), nullptr);
    none.setBars(1, &bar); // a plain component has no bars
    none.getSteelBars(n, &bars);
    // n and bars still hold the results of the earlier call, so these checks prove that both are
    // overwritten.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(bars, nullptr);

    b.setBars(0, nullptr);
    EXPECT_EQ(b.getBarArray().getCount(), 0);
    b.reset();
    EXPECT_EQ(b.getMatModel(), nullptr);
    EXPECT_STREQ(b.getName(), "Esist."); // reset keeps name and n
    EXPECT_EQ(b.getNomg(), 15);
    // The outline returns to the three stored points of a new component; the rectangle had five.
    EXPECT_EQ(b.getExternBoundary()->getCount(), 3);
}

TEST(BaseDomain, TranslateAndTransform) {
    ClsDomain d;
    setRect(d, 0, 4, 0, 3);
    const double hx[3] = {1, 2, 1}, hy[3] = {1, 1, 2};
    d.addHole(3, hx, hy);
    SteelBar bar;
    bar.setPosR(1, 2, 0.5);
    d.pushBar(bar);
    EXPECT_DOUBLE_EQ(d.getEpsDimension(), 5);
    d.Translate(Vec3d(10, -1));
    EXPECT_DOUBLE_EQ(d.getBarArray()[0].getX(), 11);
    EXPECT_DOUBLE_EQ(d.getBarArray()[0].getY(), 1);
    EXPECT_DOUBLE_EQ((*d.getHoles())[0].points()[0].x, 11);
    // The moved rectangle has area 12 and centroid x = 12. The triangular hole has area 0.5 and
    // centroid x = 34/3, which leaves 144 − 5.667 = 138.333.
    EXPECT_DOUBLE_EQ(d.Sy(), 12 * 12 - 0.5 * (11 + 12 + 11) / 3.0);
    d.setEpsDimension(99);
    EXPECT_EQ(d.getEpsDimension(), 99);
    // Even a zero shift discards the size set by hand, so setEpsDimension has to come after any
    // move.
    d.Translate(Vec3d(0, 0));
    EXPECT_DOUBLE_EQ(d.getEpsDimension(), 5); // recomputed

    // Into a turned frame and back.
    const double area = d.Area(), ix = d.Ix();
    // The last argument picks the direction: 1 goes into the frame at (3, 4) turned by 0.6 rad, 0
    // comes back. Area survives either way, but Ix is compared only after the return because it
    // depends on the axes.
    d.tranform(3, 4, 0.6, 1);
    EXPECT_NEAR(d.Area(), area, 1e-12);
    d.tranform(3, 4, 0.6, 0);
    EXPECT_NEAR(d.Ix(), ix, 1e-9);
    EXPECT_NEAR(d.getBarArray()[0].getX(), 11, 1e-12);
    // A quarter turn about the origin maps (11, 1) to (1, −11) in the local frame.
    d.tranform(0, 0, PI / 2, 1);
    // Local x is x·cos + y·sin = 11·0 + 1·1, and local y is −x·sin + y·cos = −11.
    EXPECT_NEAR(d.getBarArray()[0].getX(), 1, 1e-12);
    EXPECT_NEAR(d.getBarArray()[0].getY(), -11, 1e-12);
}

} // namespace
