/*
 * Checks the small value types of the wall model: identity, description, point and the two
 * materials. Values are set through the setters or the constructor, written to a byte buffer by
 * roundTrip and read into a default-constructed object, so what the assertions find there came
 * through the stream. roundTrip also expects no bytes left over. Two tests additionally compare
 * raw bytes at fixed offsets, which pins the stored layout that a symmetric change to writer and
 * reader would otherwise hide.
 */
#include "StreamTestSupport.h"

#include "engine/wall/model/xElasticProps.h"
#include "engine/wall/model/xObjectID.h"
#include "engine/wall/model/xPoint2d.h"

using namespace dastel_test;

namespace {

// An identity with a member of its own, as the loads have.
class NamedValue : public xObjectID {
public:
    // The cast yields null when the source is a plain xObjectID; then only the base part is copied
    // and value keeps what it had.
    void copy(const xObjectID& other) override {
        xObjectID::copy(other);
        if (auto* named = dynamic_cast<const NamedValue*>(&other))
            value = named->value;
    }
    double value = 0.0;
};

TEST(EngineValues, ObjectIdentity) {
    xObjectID fresh;
    EXPECT_EQ(fresh.getID(), -1);
    EXPECT_EQ(fresh.getName(), "");

    xObjectID id;
    id.setObjectID(-123456, "Paratia Ø");
    const xObjectID back = roundTrip(id);
    EXPECT_EQ(back.getID(), -123456);
    EXPECT_EQ(back.getName(), "Paratia Ø");
    // Payload: id as a 32-bit long, then the name.
    const std::string bytes = writeBytes([&](outstream& os) { id.pub_write(os); });
    // The first 8 bytes are skipped. The name is preceded by its length in bytes, not characters:
    // "Paratia " takes 8 and Ø takes 2 in UTF-8, hence 10.
    EXPECT_EQ(bytes.substr(8, 8), le32(-123456) + le32(10));

    id.reset();
    EXPECT_EQ(id.getID(), -1);
    EXPECT_EQ(id.getName(), "");
}

TEST(EngineValues, AssignmentThroughTheBaseCopiesTheDerivedMembers) {
    NamedValue source, target;
    source.setObjectID(5, "q1");
    source.value = 2.5;
    xObjectID& base = target;
    // The static type on both sides is the base, so value reaches target only if the base
    // assignment dispatches to the virtual copy.
    base = static_cast<const xObjectID&>(source);
    EXPECT_EQ(target.getID(), 5);
    EXPECT_EQ(target.getName(), "q1");
    EXPECT_EQ(target.value, 2.5);
}

TEST(EngineValues, Description) {
    xDescription d;
    d.set_Description("Verifiche SLU");
    EXPECT_EQ(roundTrip(d).get_Description(), "Verifiche SLU");
    EXPECT_EQ(d.getIOClass(), "xDescription");
    d.reset();
    EXPECT_EQ(d.get_Description(), "");
}

TEST(EngineValues, Point) {
    const xPoint2d p(1.5, -2.0);
    const xPoint2d back = roundTrip(p);
    EXPECT_EQ(back.x, 1.5);
    EXPECT_EQ(back.y, -2.0);

    const xPoint2d m = -p;
    EXPECT_EQ(m.x, -1.5);
    EXPECT_EQ(m.y, 2.0);
    const arma::Col<double>::fixed<2> v = p.getVec();
    EXPECT_EQ(v(0), 1.5);
    EXPECT_EQ(v(1), -2.0);
    xPoint2d z(3, 4);
    z.zeros();
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 0.0);
    z.set(7, 8);
    EXPECT_EQ(z.y, 8.0);

    struct Case {
        xPoint2d a, b;
        bool same;
    };
    // The third case shows that coordinates are compared separately: (0.49, -0.49) lies about 0.69
    // from the origin, beyond 0.5, yet counts as the same point.
    const Case cases[] = {
        {{0, 0}, {0.5, 0}, false}, // distance equal to the tolerance: not the same
        {{0, 0}, {0, 0.5}, false}, // the same in y
        {{0, 0}, {0.49, -0.49}, true}, {{1, 1}, {1, 1}, true},
        {{0, 0}, {0.2, 0.7}, false}, // one coordinate out
    };
    for (const Case& c : cases)
        EXPECT_EQ(xPoint2d::samePoint(c.a, c.b, 0.5), c.same) << c.b.x << ", " << c.b.y;
}

TEST(EngineValues, ElasticMaterialAndWallMaterial) {
    xElasticProps e;
    e.setName("Acciaio");
    e.setElasticityModulus(210000.0);
    e.setPoissonRatio(0.3);
    // Called after both setters, because G is computed from E and nu.
    e.computeShearModulus();
    // G = E / (2 (1 + nu)) = 210000 / 2.6 = 80769.2308
    EXPECT_NEAR(e.getShearModulus(), 80769.2308, 1e-4);

    const xElasticProps eb = roundTrip(e);
    EXPECT_EQ(eb.getName(), "Acciaio");
    EXPECT_EQ(eb.getElasticityModulus(), 210000.0);
    EXPECT_EQ(eb.getShearModulus(), e.getShearModulus());
    EXPECT_EQ(eb.getPoissonRatio(), 0.3);

    xSheetpilingMaterial m;
    m.setName("C25/30");
    m.setElasticityModulus(31000.0);
    m.setPoissonRatio(0.2);
    m.computeShearModulus();
    m.setUnitWeight(2.5e-5);
    const xSheetpilingMaterial mb = roundTrip(m);
    EXPECT_EQ(mb.getName(), "C25/30");
    EXPECT_EQ(mb.getElasticityModulus(), 31000.0);
    EXPECT_EQ(mb.getShearModulus(), m.getShearModulus());
    EXPECT_EQ(mb.getPoissonRatio(), 0.2);
    EXPECT_EQ(mb.getUnitWeight(), 2.5e-5);

    // The elastic part is a complete frame of its own, before the unit weight.
    const std::string bytes = writeBytes([&](outstream& os) { m.pub_write(os); });
    EXPECT_EQ(bytes.substr(8, 8), le32(0x01010101) + le32(1));
    // The last 16 bytes are the end marker of the elastic part (4), the unit weight (8) and the
    // end marker of the outer frame (4).
    EXPECT_EQ(bytes.substr(bytes.size() - 16), le32(0x02020202) + leDouble(2.5e-5) + le32(0x02020202));

    m.reset();
    EXPECT_EQ(m.getName(), "");
    EXPECT_EQ(m.getElasticityModulus(), 0.0);
    EXPECT_EQ(m.getShearModulus(), 0.0);
    EXPECT_EQ(m.getPoissonRatio(), 0.0);
    EXPECT_EQ(m.getUnitWeight(), 0.0);
}

} // namespace
