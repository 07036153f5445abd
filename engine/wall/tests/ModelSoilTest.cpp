/*
 * Checks the soil model: splitting a layer into levels, the equivalent slope of a ground line, the
 * division of strength parameters by partial factors, and the binary form of soils and bounded
 * layers. sampleSoil supplies a filled object and expectSameSoil compares two of them getter by
 * getter, so a field lost in a round trip or wrongly factored shows up. The stream tests also
 * compare bytes at fixed offsets, so a change in field order or version has to be carried over to
 * them.
 */
#include "StreamTestSupport.h"

#include "engine/wall/model/xSoil.h"

#include <climits>
#include <cmath>
#include <numbers>

using namespace dastel_test;

namespace {


// applyGeoFactors picks a factor by its position, so the order phi, delta, c, cu, gamma, k is part
// of the contract.
std::vector<GeoCombFactor> sixFactors(double phi, double delta, double c, double cu, double gamma, double k) {
    // Action side = the given values, resistance side = twice them, so the side chosen shows.
    return {GeoCombFactor(phi, 2 * phi), GeoCombFactor(delta, 2 * delta), GeoCombFactor(c, 2 * c),
            GeoCombFactor(cu, 2 * cu),   GeoCombFactor(gamma, 2 * gamma), GeoCombFactor(k, 2 * k)};
}

// The numeric fields hold values that differ from one another and from the defaults, so two fields
// swapped on write or read cannot cancel out in a comparison.
xSoilProps sampleSoil() {
    xSoilProps s;
    s.setName("Sabbia limosa");
    s.setElasticityModulus(30.0);
    s.setShearModulus(11.5);
    s.setPoissonRatio(0.3);
    s.setUnitWeight(1.8e-5);
    s.setSaturatedUnitWeight(2.0e-5);
    // Friction angles are held in radians; 30° becomes about 0.5236.
    s.set_InternalFriction(30.0 * (std::numbers::pi / 180.0));
    s.setInterfaceFriction(20.0 * (std::numbers::pi / 180.0));
    s.setCohesion(0.01);
    s.setAdhesion(0.005);
    s.setOCR(1.5);
    s.setConstrModulus(45.0);
    s.setKPerm(1e-4);
    s.setIsDense(true);
    return s;
}

// Compares exactly, without tolerance: a binary round trip must return the same bits, and a soil
// that takes no factor must not change at all. A field added to the soil needs a line here, or its
// loss would go unnoticed.
void expectSameSoil(const xSoilProps& a, const xSoilProps& b) {
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getElasticityModulus(), b.getElasticityModulus());
    EXPECT_EQ(a.getShearModulus(), b.getShearModulus());
    EXPECT_EQ(a.getPoissonRatio(), b.getPoissonRatio());
    EXPECT_EQ(a.getUnitWeight(), b.getUnitWeight());
    EXPECT_EQ(a.getSaturatedUnitWeight(), b.getSaturatedUnitWeight());
    EXPECT_EQ(a.getInternalFriction(), b.getInternalFriction());
    EXPECT_EQ(a.getInterfaceFriction(), b.getInterfaceFriction());
    EXPECT_EQ(a.getCohesion(), b.getCohesion());
    EXPECT_EQ(a.getAdhesion(), b.getAdhesion());
    EXPECT_EQ(a.getOCR(), b.getOCR());
    EXPECT_EQ(a.getConstrModulus(), b.getConstrModulus());
    EXPECT_EQ(a.getKPerm(), b.getKPerm());
    EXPECT_EQ(a.getIsDense(), b.getIsDense());
}

TEST(EngineSoil, DiscretizeAppendsTheLevelsOfTheLayer) {
    struct Case {
        double depth, thickness, step;
        std::vector<double> levels;
    };
    const Case cases[] = {
        // n = ceil(600 / 250) = 3 steps of 200.
        {1000, 600, 250, {1000, 1200, 1400, 1600}},
        // Exactly two steps.
        {0, 500, 250, {0, 250, 500}},
        {2500, 0, 250, {2500}},
        // A step size that is not positive cannot divide the layer: its top alone.
        {100, 600, 0, {100}},
        {100, 600, -250, {100}},
    };
    // The step is shortened so that whole steps fill the layer: n = ceil(thickness / step) gives n
    // + 1 levels, both ends included. With zero thickness n is 0 and only the top remains.
    for (const Case& c : cases) {
        xSoilLayer layer;
        layer.setDepth(c.depth);
        layer.setThickness(c.thickness);
        layer.setStepSize(c.step);
        layer.discretize();
        EXPECT_EQ(layer.levels, c.levels) << c.depth << " " << c.thickness << " " << c.step;
    }

    // A second call appends the same levels again.
    xSoilLayer layer;
    // The step size stays at its default of 250, so the layer gives the same 3 steps of 200 as the
    // first case above.
    layer.setDepth(1000);
    layer.setThickness(600);
    EXPECT_EQ(layer.getStepSize(), 250.0);
    layer.discretize();
    layer.discretize();
    EXPECT_EQ(layer.levels, (std::vector<double>{1000, 1200, 1400, 1600, 1000, 1200, 1400, 1600}));

    layer.setUnderWater(true);
    layer.set_Angle(0.1);
    layer.soil.setCohesion(1.0);
    layer.reset();
    EXPECT_TRUE(layer.levels.empty());
    EXPECT_EQ(layer.getDepth(), 0.0);
    EXPECT_EQ(layer.getThickness(), 0.0);
    EXPECT_FALSE(layer.getUnderWater());
    // Reset brings the step size back to 250, not to 0; with 0 the layer would yield only its top
    // when discretised again.
    EXPECT_EQ(layer.getStepSize(), 250.0);
    EXPECT_EQ(layer.getAngle(), 0.0);
    EXPECT_EQ(layer.soil.getCohesion(), 0.0);
}

TEST(EngineSoil, EquivalentSlopeOfTheGroundSurface) {
    // A surface without points has no length to divide by; both functions answer 0.
    xEmbankmentSurface surface;
    EXPECT_EQ(surface.computeAngle(), 0.0);
    EXPECT_EQ(surface._computeAngle(0), 0.0);

    // A = 0 (flat from the origin to x 2000) + (0 - 1000) / 2 * 2000 = -1e6;
    // angle = atan(2 A / 4000²) = atan(-0.125).
    surface.points = {{2000, 0}, {4000, -1000}};
    // The equivalent slope is that of one straight line from the origin enclosing the same area
    // over the same length: L²·tan(angle) / 2 = A, so tan(angle) = 2·(-1e6) / 16e6 = -0.125.
    EXPECT_NEAR(surface.computeAngle(), std::atan(-0.125), 1e-15);
    // Segment 0 runs from the origin to the first point, here level. Segment i ends at point i.
    EXPECT_NEAR(surface._computeAngle(0), 0.0, 1e-15);
    // Segment 1 falls 1000 over 2000.
    EXPECT_NEAR(surface._computeAngle(1), std::atan(-0.5), 1e-15);
    // Two points make segments 0 and 1; an index past them gives 0 and does not throw.
    EXPECT_EQ(surface._computeAngle(2), 0.0);

    // The segment from the origin to the first point: 500 / 2000.
    surface.points = {{2000, 500}};
    EXPECT_NEAR(surface._computeAngle(0), std::atan(0.25), 1e-15);
    // A single straight segment from the origin is its own equivalent slope.
    EXPECT_NEAR(surface.computeAngle(), std::atan(0.25), 1e-15);

    surface.reset();
    EXPECT_TRUE(surface.points.empty());
}

TEST(EngineSoil, PartialFactorsDivideTheStrengthParameters) {
    const xSoilProps soil = sampleSoil();

    // Any side other than 0 and 1 takes no factor.
    xSoilProps same = soil;
    // The cast makes a side that is neither action nor resistance.
    same.applyGeoFactors(static_cast<geoFactorType>(2), sixFactors(1.25, 1.3, 1.4, 1.5, 1.6, 1.7));
    expectSameSoil(same, soil);

    // tan 30° = 1/√3; divided by 1.25: phi' = atan(0.4618802...) = 24.79°.
    xSoilProps act = soil;
    act.applyGeoFactors(GEO_FACTOR_ACTION, sixFactors(1.25, 1.3, 1.4, 1.5, 1.6, 1.7));
    // The factor divides the tangent, not the angle: 30° / 1.25 would be 24°, while the tangent
    // route gives 24.79°.
    EXPECT_NEAR(act.getInternalFriction(), std::atan(1.0 / std::sqrt(3.0) / 1.25), 1e-15);
    EXPECT_NEAR(act.getInternalFriction() / (std::numbers::pi / 180.0), 24.7913, 1e-4);
    // Interface friction goes through its tangent too, with the second factor: 0.36397 / 1.3 =
    // 0.27998, about 15.64°.
    EXPECT_NEAR(act.getInterfaceFriction(), std::atan(std::tan(20.0 * (std::numbers::pi / 180.0)) / 1.3), 1e-15);
    // Because phi is above zero, the cohesion takes the third factor, 1.4, and the fourth is left
    // unused.
    EXPECT_DOUBLE_EQ(act.getCohesion(), 0.01 / 1.4);
    // Both unit weights share the fifth factor, 1.6.
    EXPECT_DOUBLE_EQ(act.getUnitWeight(), 1.8e-5 / 1.6);
    EXPECT_DOUBLE_EQ(act.getSaturatedUnitWeight(), 2.0e-5 / 1.6);
    EXPECT_DOUBLE_EQ(act.getKPerm(), 1e-4 / 1.7);
    // Not factored.
    EXPECT_EQ(act.getAdhesion(), soil.getAdhesion());
    EXPECT_EQ(act.getOCR(), soil.getOCR());
    EXPECT_EQ(act.getConstrModulus(), soil.getConstrModulus());
    EXPECT_EQ(act.getElasticityModulus(), soil.getElasticityModulus());
    EXPECT_EQ(act.getName(), soil.getName());

    // The resistance side takes the second value of each pair.
    xSoilProps res = soil;
    res.applyGeoFactors(GEO_FACTOR_RESISTANCE, sixFactors(1.25, 1.3, 1.4, 1.5, 1.6, 1.7));
    // The divisors 2.5 and 2.8 are 2·1.25 and 2·1.4, since sixFactors doubles the resistance side.
    EXPECT_NEAR(res.getInternalFriction(), std::atan(1.0 / std::sqrt(3.0) / 2.5), 1e-15);
    EXPECT_DOUBLE_EQ(res.getCohesion(), 0.01 / 2.8);

    // phi = 0: undrained, the cohesion takes the fourth factor.
    xSoilProps clay = soil;
    // A friction angle of zero is what switches the cohesion from factor 1.4 to 1.5.
    clay.set_InternalFriction(0.0);
    clay.setCohesion(0.05);
    clay.applyGeoFactors(GEO_FACTOR_ACTION, sixFactors(1.25, 1.3, 1.4, 1.5, 1.6, 1.7));
    EXPECT_EQ(clay.getInternalFriction(), 0.0);
    EXPECT_DOUBLE_EQ(clay.getCohesion(), 0.05 / 1.5);

    // A shorter list: the missing factors count as 1.0 (an empty list changes nothing).
    xSoilProps shortList = soil;
    // With only the phi factor in the list, the friction angle changes while cohesion and
    // permeability stay exactly as they were.
    shortList.applyGeoFactors(GEO_FACTOR_ACTION, {GeoCombFactor(1.25)});
    EXPECT_NEAR(shortList.getInternalFriction(), std::atan(1.0 / std::sqrt(3.0) / 1.25), 1e-15);
    EXPECT_DOUBLE_EQ(shortList.getCohesion(), soil.getCohesion());
    EXPECT_DOUBLE_EQ(shortList.getKPerm(), soil.getKPerm());
    xSoilProps none = soil;
    none.applyGeoFactors(GEO_FACTOR_ACTION, {});
    expectSameSoil(none, soil);
}

TEST(EngineSoil, SoilParametersRoundTripAndDefaults) {
    const xSoilProps fresh;
    EXPECT_EQ(fresh.getIOClass(), "xSoilProps");
    EXPECT_EQ(fresh.getUnitWeight(), 0.0);
    EXPECT_EQ(fresh.getKPerm(), 0.0);
    EXPECT_FALSE(fresh.getIsDense());

    const xSoilProps soil = sampleSoil();
    expectSameSoil(roundTrip(soil), soil);

    // Payload: eight doubles, the bool, KPerm, then the elastic part's own frame, last.
    const std::string bytes = writeBytes([&](outstream& os) { soil.pub_write(os); });
    // A frame opens with eight bytes: the begin marker and the version, here 2.
    EXPECT_EQ(bytes.substr(0, 8), le32(0x01010101) + le32(2));
    EXPECT_EQ(bytes.substr(8, 8), leDouble(1.8e-5));
    // Offsets: 8 for the header, 8·8 = 64 for the doubles, then one byte for the bool and eight
    // for KPerm.
    EXPECT_EQ(bytes.substr(8 + 64, 1 + 8), std::string(1, '\1') + leDouble(1e-4));
    // 8 + 64 + 1 + 8 = 81 = 8 + 73 is where the nested frame starts. It carries its own version,
    // 1, independent of the soil's 2.
    EXPECT_EQ(bytes.substr(8 + 73, 8), le32(0x01010101) + le32(1));

    xSoilProps cleared = soil;
    cleared.reset();
    expectSameSoil(cleared, xSoilProps());
}

TEST(EngineSoil, VersionOneSoilKeepsTheReadersPermeability) {
    // Version 1: the same payload without KPerm.
    const xSoilProps soil = sampleSoil();
    // Only the base part is written here, as a complete frame with its own markers, ready to be
    // placed inside the hand-made payload.
    const std::string elastic = writeBytes([&](outstream& os) { soil.xElasticProps::pub_write(os); });
    std::string v1 = le32(0x01010101) + le32(1);
    // The friction angle is 0.5, not the sample's 0.5236, so the value checked below can only have
    // come from this stream.
    for (double v : {1.8e-5, 2.0e-5, 0.5, 0.3, 0.01, 0.005, 1.5, 45.0})
        v1 += leDouble(v);
    v1 += std::string(1, '\1') + elastic + le32(0x02020202);

    Reader r(v1);
    xSoilProps reader;
    // Preset to a value that is not the default: reading version 1 must neither clear it nor take
    // the following bytes for it. Reading an old stream into a used object thus keeps that
    // object's permeability.
    reader.setKPerm(7.5);
    reader.pub_read(r.is);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(reader.getKPerm(), 7.5);
    EXPECT_EQ(reader.getInternalFriction(), 0.5);
    EXPECT_EQ(reader.getConstrModulus(), 45.0);
    EXPECT_TRUE(reader.getIsDense());
    EXPECT_EQ(reader.getName(), "Sabbia limosa");
}

TEST(EngineSoil, BoundedLayerRoundTrip) {
    xBoundSoilLayer layer;
    EXPECT_EQ(layer.getIOClass(), "xBoundSoilLayer");
    layer.soil = sampleSoil();
    // The two polygons have different lengths, 4 and 2 points, so a mix-up of their point counts
    // would show.
    layer.polygons = {{{0, 0}, {5000, 0}, {5000, -3000}, {0, -3000}}, {{-1, 2}, {3, 4}}};
    layer.setAngle(-0.125);
    const xBoundSoilLayer back = roundTrip(layer);
    expectSameSoil(back.soil, layer.soil);
    ASSERT_EQ(back.polygons.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(back.polygons[i].size(), layer.polygons[i].size());
        for (std::size_t k = 0; k < layer.polygons[i].size(); ++k) {
            EXPECT_EQ(back.polygons[i][k](0), layer.polygons[i][k](0));
            EXPECT_EQ(back.polygons[i][k](1), layer.polygons[i][k](1));
        }
    }
    EXPECT_EQ(back.getAngle(), -0.125);

    // After the soil frame: the polygon count, then each point list.
    const std::string bytes = writeBytes([&](outstream& os) { layer.pub_write(os); });
    const std::string soilBytes = writeBytes([&](outstream& os) { layer.soil.pub_write(os); });
    // Offset 8 skips the layer's own begin marker and version; the complete soil frame follows.
    EXPECT_EQ(bytes.substr(8, soilBytes.size()), soilBytes);
    // Two polygons, and four points in the first of them.
    EXPECT_EQ(bytes.substr(8 + soilBytes.size(), 8), le32(2) + le32(4));

    // A damaged polygon count fails before anything is allocated.
    for (int count : {INT_MAX, -1}) {
        // The soil frame is intact, so reading gets as far as the polygon count and fails there.
        Reader r(le32(0x01010101) + le32(1) + soilBytes + le32(count) + le32(0));
        xBoundSoilLayer target;
        EXPECT_ANY_THROW(target.pub_read(r.is)) << count;
        // A fresh vector has capacity 0, and still having it afterwards proves that nothing was
        // reserved for the claimed count.
        EXPECT_EQ(target.polygons.capacity(), 0u);
    }

    layer.reset();
    EXPECT_TRUE(layer.polygons.empty());
    EXPECT_EQ(layer.getAngle(), 0.0);
    EXPECT_EQ(layer.soil.getName(), "");
}

TEST(EngineSoil, WaterTable) {
    xWaterTable w;
    // Both levels default to 0, which is also a possible level, so only this flag tells an
    // undefined water table from one at 0.
    EXPECT_FALSE(w.getIsDefined());
    EXPECT_EQ(w.getLivelloMonte(), 0.0);
    EXPECT_EQ(w.getLivelloValle(), 0.0);
    w.setIsDefined(true);
    w.setLivelloMonte(-2000);
    w.setLivelloValle(-6000);
    const xWaterTable copy = w;
    EXPECT_EQ(copy.getLivelloValle(), -6000.0);
    w.reset();
    EXPECT_FALSE(w.getIsDefined());
    EXPECT_EQ(w.getLivelloMonte(), 0.0);
}

} // namespace
