// The bending and shear check results of the wall: minima, indices, messages and stream forms.

#include "../DesignTestSupport.h"

#include "engine/wall/model/xBendShearResults.h"

#include <gtest/gtest.h>

#include <locale>
#include <vector>

namespace {

// A point whose bending safety factor is Mres/M and shear safety factor VRd/Vd.
xSectionCheck point(double z, double M, double Mres, double Vd, double VRd) {
    xSectionCheck p;
    p.z = z;
    p.flex.M = M;
    p.flex.Mres = Mres;
    p.shear.setVd(Vd);
    p.shear.setVRd(VRd);
    return p;
}

xBendShearCombResults combination(const char* name, int index, const std::vector<double>& bendingSf) {
    xBendShearCombResults c;
    c.setCheckID(42, index, name);
    for (std::size_t k = 0; k < bendingSf.size(); ++k)
        c.sectionChecks.push_back(point(-1.0 * k, 100.0, 100.0 * bendingSf[k], 0.0, 0.0));
    return c;
}

} // namespace

TEST(RcBendShearResults, PointSafetyFactor) {
    // Without any demand the factor is the ceiling 1e10 rather than a division by zero.
    EXPECT_EQ(point(0, 0, 0, 0, 0).getSf(), 1e10);
    // Bending gives 150/100 = 1.5 and shear 12/10 = 1.2; the lower one governs.
    EXPECT_DOUBLE_EQ(point(0, 100, 150, 10, 12).getSf(), 1.2);
    // The sign of M is dropped: 50/100 = 0.5, not -0.5.
    EXPECT_DOUBLE_EQ(point(0, -100, 50, 10, 12).getSf(), 0.5);
    EXPECT_EQ(point(0, 100, 0, 0, 0).getSf(), 0.0) << "a resisting moment that was not found fails";
}

TEST(RcBendShearResults, CombinationMinimumAndMessages) {
    struct Case {
        std::vector<double> sf;
        double minimum;
        double index;
        // Expected factors of the messages, in point order. A message appears when a point is
        // below 1 and also lower than the points before it: 0.9 and 0.8 are reported, the
        // following 0.85 is not. A repeated 0.7 adds no message and leaves the index on the first
        // of the two.
        std::vector<double> messages;
    };
    const Case cases[] = {
        {{0.9, 0.8, 0.85}, 0.8, 1, {0.9, 0.8}},
        {{1.2, 0.7, 0.7}, 0.7, 1, {0.7}},
        {{1.5, 2.0}, 1.5, 0, {}},
        {{}, 1e10, 0, {}},
    };
    for (const Case& c : cases) {
        xBendShearCombResults comb = combination("A", 1, c.sf);
        xCheckInfoList messages;
        // This call also sets the index read next, so it has to come first.
        EXPECT_NEAR(comb.getSfMin(&messages), c.minimum, 1e-12);
        EXPECT_EQ(comb.getIndex(), c.index);
        ASSERT_EQ(messages.size(), c.messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_NEAR(messages[i]->sf, c.messages[i], 1e-12);
        EXPECT_NEAR(comb.computeSfMin(), c.minimum, 1e-12);
    }
}

TEST(RcBendShearResults, MessageCarriesThePointAndTheFailure) {
    xBendShearCombResults comb;
    comb.setCheckID(42, 3, "C1");
    // The first point fails in shear, 85/100 = 0.85 against 200/100 in bending; the second in
    // bending, 60/100 = 0.6 against 90/100 in shear. As 0.6 is below 0.85, both are reported.
    comb.sectionChecks = {point(-4.5, 100, 200, 100, 85), point(-6.0, 100, 60, 100, 90)};
    xCheckInfoList messages;
    comb.getSfMin(&messages);
    ASSERT_EQ(messages.size(), 2u);
    // The list holds base pointers, and the cast gives access to isShear.
    const auto* shear = dynamic_cast<const concreteCheckInfo*>(messages[0].get());
    const auto* bending = dynamic_cast<const concreteCheckInfo*>(messages[1].get());
    ASSERT_TRUE(shear && bending);
    EXPECT_TRUE(shear->isShear);
    EXPECT_FALSE(bending->isShear);
    EXPECT_EQ(shear->idObj, 42);
    EXPECT_EQ(shear->combIndex, 3);
    EXPECT_EQ(shear->getString(), "Verifica a taglio non soddisfatta: comb=C1, sf=0.85, sezione=-4.5");
    EXPECT_EQ(bending->getString(),
              "Verifica a pressoflessione non soddisfatta: comb=C1, sf=0.6, sezione=-6");

    // Cloned through the base interface; equal texts show that the combination name, factor and
    // position were copied too.
    osg::ref_ptr<xCheckInfo> copy = shear->clone();
    EXPECT_EQ(copy->getString(), shear->getString());
}

namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(RcBendShearResults, MessageNumbersIgnoreTheGlobalLocale) {
    osg::ref_ptr<concreteCheckInfo> info = new concreteCheckInfo;
    info->combName = "SLU";
    info->sf = 0.123456789;
    info->z = -12345.678;
    // The locale owns the new facet and deletes it, so there is no delete here. The global locale
    // affects the whole process, hence it is put back before the expectation runs.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string text = info->getString();
    std::locale::global(previous);
    // Six significant digits with a decimal point: -12345.678 becomes -12345.7, not -12345,7.
    EXPECT_EQ(text, "Verifica a pressoflessione non soddisfatta: comb=SLU, sf=0.123457, sezione=-12345.7");
}

TEST(RcBendShearResults, AllCombinations) {
    xBendShearResults all;
    xCheckInfoList messages;
    EXPECT_EQ(all.getSfMin(&messages), 1e10);
    EXPECT_TRUE(messages.empty());

    all.combResults = {combination("A", 0, {0.9, 1.1}), combination("B", 1, {0.6}),
                       combination("C", 2, {0.6, 2})};
    EXPECT_DOUBLE_EQ(all.getSfMin(nullptr), 0.6);
    // This differs from the points within one combination, where the first of equal minima keeps
    // the index.
    EXPECT_EQ(all.getIndex(), 2.0) << "on equal minima the later combination wins";
    EXPECT_DOUBLE_EQ(all.getSfMin(&messages), 0.6);
    // Messages are gathered per combination: 0.9 from A, 0.6 from B and 0.6 from C, although C
    // does not go below B.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->combName, "A");
    EXPECT_EQ(messages[2]->combName, "C");
}

TEST(RcBendShearResults, StreamRoundTrips) {
    xBendShearResults all;
    xBendShearCombResults comb;
    comb.setCheckID(9, 4, "SLV");
    // Bending gives 450/300 = 1.5 and shear 25/20 = 1.25, so shear governs this point and the
    // combination.
    xSectionCheck p = point(-2.5, -300.0, 450.0, 20.0, 25.0);
    p.flex.N = -1000.0;
    p.shear.setVRds(25.0);
    p.shear.setVRdmax(60.0);
    p.shear.abscissa = -2.5;
    comb.sectionChecks = {p, point(-3.0, 1, 2, 3, 4)};
    // The minimum is computed before the combination is copied into the results, so that the copy
    // already carries it.
    comb.computeSfMin();
    all.combResults = {comb};
    all.computeSfMin();

    const xBendShearResults back = dastel_test::roundTrip(all);
    EXPECT_EQ(back.getSf(), all.getSf());
    ASSERT_EQ(back.combResults.size(), 1u);
    const xBendShearCombResults& c = back.combResults[0];
    EXPECT_EQ(c.getIdObj(), 9);
    EXPECT_EQ(c.getCombIndex(), 4);
    EXPECT_EQ(c.getCombName(), "SLV");
    EXPECT_EQ(c.getSf(), comb.getSf());
    ASSERT_EQ(c.sectionChecks.size(), 2u);
    const xSectionCheck& q = c.sectionChecks[0];
    EXPECT_EQ(q.z, -2.5);
    EXPECT_EQ(q.flex.N, -1000.0);
    EXPECT_EQ(q.flex.M, -300.0);
    EXPECT_EQ(q.flex.Mres, 450.0);
    EXPECT_EQ(q.shear.getVd(), 20.0);
    EXPECT_EQ(q.shear.getVRd(), 25.0);
    EXPECT_EQ(q.shear.getVRds(), 25.0);
    EXPECT_EQ(q.shear.getVRdmax(), 60.0);
    EXPECT_EQ(q.shear.abscissa, -2.5);

    // xSectionCheck: z, then the shear and bending frames.
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) { q.pub_write(os); });
    // Comparing bytes fixes the field order, which a round trip would miss if writing and reading
    // changed together.
    const std::string expected = dastel_test::framed(1, [&](outstream& os) {
        os << -2.5;
        q.shear.pub_write(os);
        q.flex.pub_write(os);
    });
    EXPECT_EQ(bytes, expected);
}

TEST(RcBendShearResults, OldCombinationVersionIsRefused) {
    // The body matches that of v2 below, an empty combination; the version number is the sole
    // difference, so it alone causes the refusal.
    const std::string v1 = dastel_test::framed(1, [](outstream& os) {
        xBaseResults().pub_write(os);
        xCheckCombID().pub_write(os);
        os << 0;
    });
    xBendShearCombResults comb;
    EXPECT_EQ(dastel_test::refusedVersion(v1, comb), 1);
    const std::string v2 = dastel_test::framed(2, [](outstream& os) {
        xBaseResults().pub_write(os);
        xCheckCombID().pub_write(os);
        os << 0;
    });
    // A result of 0 means that no version was refused.
    EXPECT_EQ(dastel_test::refusedVersion(v2, comb), 0);
}

TEST(RcBendShearResults, DamagedCountIsAReadFailure) {
    // The version is the accepted one, so reading gets as far as the count, which announces a
    // billion points with none following.
    const std::string bytes = dastel_test::framed(2, [](outstream& os) {
        xBaseResults().pub_write(os);
        xCheckCombID().pub_write(os);
        os << 1000000000;
    });
    dastel_test::Reader r(bytes);
    xBendShearCombResults comb;
    EXPECT_THROW(comb.pub_read(r.is), std::exception);
}
