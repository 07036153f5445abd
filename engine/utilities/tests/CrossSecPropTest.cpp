#include "engine/utilities/CrossSecProp.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <cmath>
#include <limits>

namespace {

const double kPi = 3.141592653589793;

osg::ref_ptr<xRectSecProp> rect(double width, double depth) {
    osg::ref_ptr<xRectSecProp> s = new xRectSecProp;
    s->setWidth(width);
    s->setDepth(depth);
    s->computeProp();
    return s;
}

TEST(xRectSecProp, ValuesOfA300By600Rectangle) {
    // b = 300 (width), h = 600 (depth): A = bh, Jy = bh³/12, Jz = hb³/12, r = I/A under the
    // square root, W = I/(extreme fibre distance).
    const auto s = rect(300, 600);
    EXPECT_DOUBLE_EQ(s->getArea(), 180000);
    EXPECT_DOUBLE_EQ(s->getJy(), 5.4e9);
    EXPECT_DOUBLE_EQ(s->getJz(), 1.35e9);
    EXPECT_DOUBLE_EQ(s->getRy(), 600 / std::sqrt(12.0));
    EXPECT_DOUBLE_EQ(s->getRz(), 300 / std::sqrt(12.0));
    EXPECT_DOUBLE_EQ(s->getJp(), 6.75e9);
    EXPECT_DOUBLE_EQ(s->getWy(), 1.8e7);
    EXPECT_DOUBLE_EQ(s->getWz(), 9e6);
    // Side ratio 2: α = 0.0064 - 0.0672 + 0.2872 - 0.6172 + 0.7138 - 0.0936 = 0.2294 (Saint-Venant's
    // coefficient for b/t = 2 is 0.229), Jt = 300³ · 600 · α.
    EXPECT_NEAR(s->getJt(), 300.0 * 300 * 300 * 600 * 0.2294, 1e-6 * s->getJt());
}

TEST(xRectSecProp, TorsionFactorAtItsBreakpoints) {
    // Width 2, depth 2r: Jt = 2³ · 2r · α, so α = Jt / (16 r). Hand values from the polynomial
    // and the linear law; in brackets Saint-Venant's coefficients (Roark, Table 10.7):
    // r = 1: 0.0002 - 0.0042 + 0.0359 - 0.1543 + 0.3569 - 0.0936 = 0.1409 (0.141)
    // r -> 5-: 0.625 - 2.625 + 4.4875 - 3.8575 + 1.7845 - 0.0936 = 0.3209 (0.291: the jump)
    // r = 5: 0.0042·5 + 0.27 = 0.291 (0.291); r = 10: 0.312 (0.312); r > 10: 0.3333333333 (1/3)
    struct Case {
        double r, alpha, tol;
    };
    const Case cases[] = {
        {1, 0.1409, 1e-12},     {5 - 1e-12, 0.3209, 1e-9},
        {5, 0.291, 1e-12},      {7.5, 0.0042 * 7.5 + 0.27, 1e-12},
        {10, 0.312, 1e-12},     {10 + 1e-9, 0.3333333333, 0},
        {1e6, 0.3333333333, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        const auto s = rect(2, 2 * c.r);
        EXPECT_NEAR(s->getJt() / (16 * c.r), c.alpha, c.tol);
        // The ratio is larger over smaller whichever side is larger.
        const auto t = rect(2 * c.r, 2);
        EXPECT_DOUBLE_EQ(t->getJt(), s->getJt());
    }
}

TEST(xRectSecProp, ZeroDimensions) {
    // One side 0: the ratio is infinite; both 0: not a number. Either way Jt = 0.
    for (const auto& wh : {std::pair{0.0, 3.0}, std::pair{3.0, 0.0}, std::pair{0.0, 0.0}}) {
        const auto s = rect(wh.first, wh.second);
        EXPECT_EQ(s->getJt(), 0);
        EXPECT_EQ(s->getArea(), 0);
        EXPECT_EQ(s->getJp(), 0);
    }
}

TEST(xRectSecProp, SwappingWidthAndDepthSwapsTheAxes) {
    const auto a = rect(300, 600);
    const auto b = rect(600, 300);
    EXPECT_DOUBLE_EQ(a->getArea(), b->getArea());
    EXPECT_DOUBLE_EQ(a->getJp(), b->getJp());
    EXPECT_DOUBLE_EQ(a->getJt(), b->getJt());
    EXPECT_DOUBLE_EQ(a->getJy(), b->getJz());
    EXPECT_DOUBLE_EQ(a->getJz(), b->getJy());
    EXPECT_DOUBLE_EQ(a->getRy(), b->getRz());
    EXPECT_DOUBLE_EQ(a->getRz(), b->getRy());
    EXPECT_DOUBLE_EQ(a->getWy(), b->getWz());
    EXPECT_DOUBLE_EQ(a->getWz(), b->getWy());
    // A wall panel 1000 wide along the wall and 600 thick bends with width · depth³ / 12.
    EXPECT_DOUBLE_EQ(rect(1000, 600)->getJy(), 1000.0 * 600 * 600 * 600 / 12);
}

TEST(xCircSecProp, ExactValues) {
    // A = πR², J = πR⁴/4, Jp = Jt = πR⁴/2, i = R/2, W = πR³/4.
    for (double r : {1.0, 250.0}) {
        SCOPED_TRACE(r);
        osg::ref_ptr<xCircSecProp> s = new xCircSecProp;
        s->setRadius(r);
        s->computeProp();
        const double r2 = r * r, r3 = r2 * r, r4 = r2 * r2;
        EXPECT_DOUBLE_EQ(s->getArea(), kPi * r2);
        EXPECT_DOUBLE_EQ(s->getJy(), kPi * r4 / 4);
        EXPECT_DOUBLE_EQ(s->getJz(), kPi * r4 / 4);
        EXPECT_DOUBLE_EQ(s->getRy(), r / 2);
        EXPECT_DOUBLE_EQ(s->getRz(), r / 2);
        EXPECT_DOUBLE_EQ(s->getJp(), kPi * r4 / 2);
        EXPECT_DOUBLE_EQ(s->getJt(), kPi * r4 / 2);
        EXPECT_DOUBLE_EQ(s->getWy(), kPi * r3 / 4);
        EXPECT_DOUBLE_EQ(s->getWz(), kPi * r3 / 4);
    }
}

TEST(xCrossSecProp, ClearZeroesTheDimensionsOnlyUntilTheNextCompute) {
    auto s = rect(300, 600);
    s->clear();
    EXPECT_EQ(s->getWidth(), 0);
    EXPECT_EQ(s->getDepth(), 0);
    EXPECT_DOUBLE_EQ(s->getArea(), 180000);
    s->computeProp();
    EXPECT_EQ(s->getArea(), 0);

    osg::ref_ptr<xCircSecProp> c = new xCircSecProp;
    c->setRadius(2);
    c->computeProp();
    c->clear();
    EXPECT_EQ(c->getRadius(), 0);
    EXPECT_DOUBLE_EQ(c->getArea(), 4 * kPi);
}

TEST(xCrossSecProp, SettersStoreOneValueAndLeaveTheRest) {
    auto s = rect(300, 600);
    s->setJz(7);
    EXPECT_EQ(s->getJz(), 7);
    EXPECT_DOUBLE_EQ(s->getJy(), 5.4e9);
    EXPECT_EQ(s->getWidth(), 300);
    s->setWidth(100); // the values follow only at the next computeProp
    EXPECT_DOUBLE_EQ(s->getArea(), 180000);
}

TEST(xCrossSecProp, CloneIsAnIndependentObjectOfTheSameClass) {
    const auto s = rect(300, 600);
    osg::ref_ptr<xCrossSecProp> copy = s->clone();
    EXPECT_EQ(copy->referenceCount(), 1); // the ref_ptr's own reference only
    auto* r = dynamic_cast<xRectSecProp*>(copy.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getWidth(), 300);
    EXPECT_EQ(r->getDepth(), 600);
    EXPECT_EQ(r->getJt(), s->getJt());
    r->setWidth(50);
    r->computeProp();
    EXPECT_EQ(s->getWidth(), 300);
    EXPECT_DOUBLE_EQ(s->getArea(), 180000);
    EXPECT_DOUBLE_EQ(r->getArea(), 30000);

    osg::ref_ptr<xCircSecProp> c = new xCircSecProp;
    c->setRadius(3);
    c->computeProp();
    osg::ref_ptr<xCrossSecProp> cc = c->clone();
    ASSERT_NE(dynamic_cast<xCircSecProp*>(cc.get()), nullptr);
    EXPECT_DOUBLE_EQ(cc->getArea(), 9 * kPi);
    c->setArea(1);
    EXPECT_DOUBLE_EQ(cc->getArea(), 9 * kPi);
}

TEST(xCrossSecProp, CopiesStartWithTheirOwnReferenceCount) {
    const auto s = rect(300, 600);
    osg::ref_ptr<xRectSecProp> extra = s; // the source now has two references
    xRectSecProp* raw = new xRectSecProp(*s);
    EXPECT_EQ(raw->referenceCount(), 0);
    osg::ref_ptr<xRectSecProp> held = raw;
    EXPECT_EQ(held->getJy(), s->getJy());

    osg::ref_ptr<xRectSecProp> other = rect(1, 2);
    *other = *s;
    EXPECT_EQ(other->getWidth(), 300);
    EXPECT_EQ(other->getJy(), s->getJy());
    EXPECT_EQ(other->referenceCount(), 1);
}

} // namespace
