// Expected values are hand calculations from the relations of EN 1992-1-1 (Table 3.1, 3.2.7)
// and NTC 2018 (11.2.10): fck = 0.83 Rck, fcm = fck + 8, fcd = acc fck / gc,
// Ecm = 22000 (fcm/10)^0.3, fctm = 0.30 fck^(2/3) up to C50/60 and 2.12 ln(1 + fcm/10) above,
// fctk = 0.7 fctm, fcfm = 1.2 fctm, fbk = 2.25 eta fctk, fyd = fyk / gs, eud = 0.9 euk.

#include "StreamTestSupport.h"

#include "engine/wall/model/xMaterialProps.h"

#include <cmath>

using namespace dastel_test;

namespace {

// No setter is called, so the expected values follow from the defaults alone and a changed default
// breaks this test. The results build on each other: Fck feeds Fcm and Fctm, and Fctm feeds Fctk,
// from which Fctd and the bond strengths come. Hand values rounded to seven decimals get a
// tolerance of 1e-6, while short exact decimals get 1e-12.
TEST(EngineMaterials, DefaultConcrete) {
    const xConcreteProps c;                  // Rck 30, acc 0.85, gc 1.5, eta 1
    EXPECT_NEAR(c.Fck(), 24.9, 1e-12);       // 0.83 * 30
    EXPECT_NEAR(c.Fcm(), 32.9, 1e-12);       // 24.9 + 8
    EXPECT_NEAR(c.Fcd(), 14.11, 1e-12);      // 24.9 * 0.85 / 1.5
    EXPECT_NEAR(c.Ecm(), 31447.16144, 1e-4); // 22000 * 3.29^0.3 (EN 1992 table: 31 GPa for C25/30)
    EXPECT_NEAR(c.Fctm(), 2.5581194, 1e-6);  // 0.3 * 24.9^(2/3) (table: 2.6 for fck 25)
    EXPECT_NEAR(c.Fctk(), 1.7906836, 1e-6);  // 0.7 * 2.5581194
    EXPECT_NEAR(c.Fcfm(), 3.0697433, 1e-6);  // 1.2 * 2.5581194
    EXPECT_NEAR(c.Fctd(), 1.1937891, 1e-6);  // 1.7906836 / 1.5
    EXPECT_NEAR(c.Fbk(), 4.0290381, 1e-6);   // 2.25 * 1 * 1.7906836
    EXPECT_NEAR(c.Fbd(), 2.6860254, 1e-6);   // 4.0290381 / 1.5
    EXPECT_EQ(c.getEc2(), 0.002);
    EXPECT_EQ(c.getEcu(), 0.0035);
}

// At fck = 50 the two fctm formulas do not meet: the power law gives 4.0716 and the logarithm
// 4.0639. The gap of about 0.008 is far wider than the 1e-6 tolerance, so a case that takes the
// wrong branch fails.
TEST(EngineMaterials, TensileStrengthBranchIsChosenOnFck) {
    struct Case {
        double Rck;
        double fctm;
        const char* source;
    };
    // The second and third Rck are neighbouring doubles, so the limit has to be compared on fck
    // without a tolerance: 50 itself still belongs to the power law, and the next step up already
    // belongs to the logarithm.
    const Case cases[] = {
        {60.0, 4.0607615, "fck 49.8: 0.3 * 49.8^(2/3)"},
        {50.0 / 0.83, 4.0716264, "fck 50.0 exactly: 0.3 * 50^(2/3)"},
        {std::nextafter(50.0 / 0.83, 100.0), 4.0638759, "fck just above 50: 2.12 ln(1 + 58.0/10)"},
        {61.0, 4.0834267, "fck 50.63: 2.12 ln(1 + 58.63/10)"},
    };
    for (const Case& k : cases) {
        xConcreteProps c;
        c.setRck(k.Rck);
        // Fctk and Fcfm are checked against the same fctm, so they must follow the branch that
        // Fctm took.
        EXPECT_NEAR(c.Fctm(), k.fctm, 1e-6) << k.source;
        EXPECT_NEAR(c.Fctk(), 0.7 * k.fctm, 1e-6) << k.source;
        EXPECT_NEAR(c.Fcfm(), 1.2 * k.fctm, 1e-6) << k.source;
    }
    xConcreteProps c;
    c.setRck(61.0);
    EXPECT_NEAR(c.Fck(), 50.63, 1e-12); // 0.83 * 61
}

TEST(EngineMaterials, SteelDesignValues) {
    xSteelProps s; // Fyk 450, Es 210000, Euk 0.075, K 1.2
    // The partial factor starts at 0 and Fyd divides by it, so it has to be set before any design
    // value is read.
    s.setGammaS(1.15);
    EXPECT_NEAR(s.Fyd(), 391.3043478, 1e-6);    // 450 / 1.15
    EXPECT_NEAR(s.Eyd(), 0.00186335404, 1e-10); // 391.30435 / 210000
    EXPECT_NEAR(s.Eud(), 0.0675, 1e-15);        // 0.9 * 0.075
    // (1.2 - 1) * 391.30435 / (0.0675 - 0.00186335) = 78.26087 / 0.06563665
    EXPECT_NEAR(s.getEpostYeld(), 1192.334989, 1e-5);

    // The slope formula would give (0.95 - 1) * 391.304 / 0.0656367, about -298, and the result is
    // held at 0 instead. K = 1 reaches 0 through the formula itself.
    s.setK(0.95); // tensile strength below the yield strength: no negative slope
    EXPECT_EQ(s.getEpostYeld(), 0.0);
    s.setK(1.0);
    EXPECT_EQ(s.getEpostYeld(), 0.0);
}

TEST(EngineMaterials, SteelPayloadHasGammaSThird) {
    xSteelProps s;
    s.setFyk(500.0);
    s.setEs(200000.0);
    s.setGammaS(1.15);
    s.setEuk(0.075);
    s.setK(1.35);
    // The five values all differ, so two swapped fields change the bytes. The whole payload is 4 +
    // 4 + 5 * 8 + 4 = 52 bytes, and stored data stays readable only while this order is kept.
    const std::string bytes = writeBytes([&](outstream& os) { s.pub_write(os); });
    EXPECT_EQ(bytes, le32(0x01010101) + le32(1) + leDouble(500.0) + leDouble(200000.0) + leDouble(1.15) +
                         leDouble(0.075) + leDouble(1.35) + le32(0x02020202));
    const xSteelProps b = roundTrip(s);
    EXPECT_EQ(b.Fyk(), 500.0);
    EXPECT_EQ(b.Es(), 200000.0);
    EXPECT_EQ(b.getGammaS(), 1.15);
    EXPECT_EQ(b.Eud(), s.Eud());
    EXPECT_EQ(b.K(), 1.35);

    // Reset also puts the partial factor back to 0, so a caller has to set it again before using
    // Fyd.
    s.reset();
    EXPECT_EQ(s.Fyk(), 450.0);
    EXPECT_EQ(s.Es(), 210000.0);
    EXPECT_EQ(s.K(), 1.2);
    EXPECT_EQ(s.getGammaS(), 0.0);
    EXPECT_NEAR(s.Eud(), 0.0675, 1e-15);
}

TEST(EngineMaterials, MaterialPairRoundTripAndDefaults) {
    xMaterialProps fresh;
    EXPECT_EQ(fresh.getAlfaC(), 15.0);
    EXPECT_EQ(fresh.concrete.getRck(), 30.0);
    EXPECT_EQ(fresh.concrete.getAlfaCC(), 0.85);
    EXPECT_EQ(fresh.concrete.getGammaC(), 1.5);
    EXPECT_EQ(fresh.concrete.getEta(), 1.0);
    EXPECT_EQ(fresh.steel.Fyk(), 450.0);
    EXPECT_EQ(fresh.steel.getGammaS(), 0.0);

    xMaterialProps m;
    m.setAlfaC(6.0);
    m.concrete.setRck(40.0);
    m.concrete.setEc2(0.0021);
    m.concrete.setEcu(0.0034);
    m.concrete.setAlfaCC(1.0);
    m.concrete.setGammaC(1.4);
    m.concrete.setEta(0.7);
    m.steel.setFyk(391.0);
    m.steel.setGammaS(1.15);
    // The substring below skips 8 bytes, the opening marker and the integer after it. The next 12
    // are the 8 bytes of AlfaC and the 4-byte opening marker of the first nested member.
    const std::string bytes = writeBytes([&](outstream& os) { m.pub_write(os); });
    // AlfaC first, then the two framed members.
    EXPECT_EQ(bytes.substr(8, 12), leDouble(6.0) + le32(0x01010101));
    const xMaterialProps b = roundTrip(m);
    EXPECT_EQ(b.getAlfaC(), 6.0);
    EXPECT_EQ(b.concrete.getRck(), 40.0);
    EXPECT_EQ(b.concrete.getEc2(), 0.0021);
    EXPECT_EQ(b.concrete.getEcu(), 0.0034);
    EXPECT_EQ(b.concrete.getAlfaCC(), 1.0);
    EXPECT_EQ(b.concrete.getGammaC(), 1.4);
    EXPECT_EQ(b.concrete.getEta(), 0.7);
    EXPECT_EQ(b.steel.Fyk(), 391.0);
    EXPECT_EQ(b.steel.getGammaS(), 1.15);
    // Es was not set on the pair, so its default has to survive the round trip as well.
    EXPECT_EQ(b.steel.Es(), 210000.0);

    // Resetting the pair must reach both members, not just AlfaC.
    m.reset();
    EXPECT_EQ(m.getAlfaC(), 15.0);
    EXPECT_EQ(m.concrete.getRck(), 30.0);
    EXPECT_EQ(m.steel.Fyk(), 450.0);
    EXPECT_EQ(m.steel.getGammaS(), 0.0);
}

} // namespace
