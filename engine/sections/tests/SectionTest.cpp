// The section: properties, principal axes, the Newton solver with its load ramp, and the dense solver.
#include "engine/sections/Section.h"
#include "engine/sections/BaseMaterialModel.h"
#include "engine/sections/SteelSLUModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace marvish;

namespace {

// A linear elastic model (E = 1000) that counts how often it is asked for resultants and for its
// state; it fails when a vertex strain exceeds `limit` in magnitude, and with `nanLaw` its axial
// force is not a number.
class SpyModel : public BaseMaterialModel {
public:
    explicit SpyModel(int* calls, int* brokenCalls = nullptr, double limit = 1e300, bool nanLaw = false)
        : BaseMaterialModel(nullptr), m_calls(calls), m_brokenCalls(brokenCalls), m_limit(limit),
          m_nan(nanLaw) {}
    BaseMaterialModel* getCopy() const override { return new SpyModel(*this); }
    MaterialModelTypes getType() const override { return mmLinear; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override {
        ++*m_calls;
        N = Mx = My = 0;
        fillValues(9, K, 0.0);
        addLinearStress(*c, d, 0.0, 1000.0, N, Mx, My);
        addMomentMatrix(*c, 1000.0, K);
        if (m_nan)
            N = std::nan("");
    }
    int IsBroken(const Deform& d, BaseDomain* c) const override {
        if (m_brokenCalls)
            ++*m_brokenCalls;
        const Dominio* b = c->getExternBoundary();
        for (int i = 0; i < b->getCount(); ++i)
            if (std::abs(d.eps(b->points()[i])) > m_limit)
                return 1;
        return 0;
    }
    bool supportsBars() const override { return false; }
    using BaseMaterialModel::sigma;
    double sigma(double e1, double e2, bool both) const override { return 1000.0 * (e1 + (both ? e2 : 0)); }
    bool get_EpsilonRettaLimite(BaseDomain*, EpsilonRetta&, int) const override { return false; }
    void get_CondizioneRottura(BaseDomain*, EpsilonRetta&, double) const override {}
    void get_CondizioneSnerv(BaseDomain*, EpsilonRetta&, double) const override {}
    double getERef() const override { return 1000.0; }
    void getConstantDeforms(double& a, double& b, BaseDomain*) const override { a = b = 0; }
    void getConstantSnervDeforms(double& a, double& b, BaseDomain*) const override { a = b = 0; }
    double getJnn(BaseDomain*, const Deform&, const Retta&, double, double, double) const override {
        return 0;
    }

private:
    int* m_calls;
    int* m_brokenCalls;
    double m_limit;
    bool m_nan;
};

ClsDomain* rectComponent(double b, double h, const BaseMaterialModel* m, double cx = 0, double cy = 0) {
    auto* c = new ClsDomain;
    const double x[4] = {cx - b / 2, cx + b / 2, cx + b / 2, cx - b / 2};
    const double y[4] = {cy - h / 2, cy - h / 2, cy + h / 2, cy + h / 2};
    c->setExternBoundary(4, x, y);
    c->setMatModel(m);
    c->set_Nomg(1.0);
    return c;
}

SteelSLUModel elasticSteel() {
    SteelSLUModel s;
    s.getModel().fyk = 1e12; // never yields
    s.getModel().gammaM = 1;
    s.getModel().Es = 2.1e6;
    return s;
}

TEST(Section, ComponentListAndGeometry) {
    Section s;
    EXPECT_EQ(s.getNumComponents(), 0);
    EXPECT_EQ(s.getEpsDimension(), 0.0);
    s.Add_Domain(nullptr);
    EXPECT_EQ(s.getNumComponents(), 0);
    const SteelSLUModel steel;
    s.Add_Domain(rectComponent(10, 20, &steel));
    s.Add_Domain(rectComponent(4, 4, nullptr, 20, 0));
    EXPECT_EQ(s.getNumComponents(), 2);
    EXPECT_EQ(s.getComponent(-1), nullptr);
    EXPECT_EQ(s.getComponent(2), nullptr);
    // Box from (−5, −10) to (22, 10).
    EXPECT_DOUBLE_EQ(s.getEpsDimension(), std::hypot(27.0, 20.0));
    EXPECT_DOUBLE_EQ(s.getComponent(1)->getEpsDimension(), std::hypot(27.0, 20.0));
    Vec3d lo, hi;
    const Vec3d diag(1, 1);
    s.getBBox(lo, hi, &diag);
    // Along u = (1,1)/√2 the extremes are −15/√2 and 24/√2; across, v = (−1,1)/√2: −24/√2 and 15/√2.
    // min = u·(−15/√2) + v·(−24/√2) = (4.5, −19.5); max = u·(24/√2) + v·(15/√2) = (4.5, 19.5).
    EXPECT_NEAR(lo.x, 4.5, 1e-12);
    EXPECT_NEAR(lo.y, -19.5, 1e-12);
    EXPECT_NEAR(hi.x, 4.5, 1e-12);
    EXPECT_NEAR(hi.y, 19.5, 1e-12);
    s.getBBox(lo, hi);
    EXPECT_DOUBLE_EQ(lo.x, -5);
    EXPECT_DOUBLE_EQ(hi.x, 22);

    EXPECT_TRUE(s.Contain(Vec3d(20, 1), false));
    EXPECT_FALSE(s.Contain(Vec3d(10, 1), true));
    MyArrayNoCopy<Vec3d> pts;
    pts.push(Vec3d(-1, -1));
    s.Intersect(Retta(Vec3d(0, 0), Vec3d(1, 0)), pts);
    EXPECT_EQ(pts.getCount(), 5); // kept, then two crossings for each rectangle
    double dmin, dmax;
    s.getMinMaxDist(Retta(Vec3d(0, 0), Vec3d(0, 1)), dmin, dmax);
    EXPECT_DOUBLE_EQ(dmin, -22);
    EXPECT_DOUBLE_EQ(dmax, 5);
    IndirectPtrArray<BaseMaterialModel> models;
    s.getModels(models);
    ASSERT_EQ(models.getCount(), 1);
    EXPECT_EQ(models[0], s.getComponent(0)->getMatModel());

    s.tranform(1, 2, 0.4, 1);
    s.tranform(1, 2, 0.4, 0);
    EXPECT_NEAR(s.getEpsDimension(), std::hypot(27.0, 20.0), 1e-9);
    s.reset();
    EXPECT_EQ(s.getNumComponents(), 0);
    EXPECT_NE(Marvish_GetInstance(), nullptr);
}

TEST(Section, HomogenisedPropertiesAndPrincipalAxes) {
    struct Case {
        const char* name;
        double b, h, turnDeg, I1, I2, angle;
    } cases[] = {
        {"square", 6, 6, 0, 6 * 6 * 6 * 6 / 12.0, 6 * 6 * 6 * 6 / 12.0, 0},
        {"b < h", 10, 20, 0, 10 * 8000 / 12.0, 20 * 1000 / 12.0, 0},
        {"b > h", 20, 10, 0, 10 * 8000 / 12.0, 20 * 1000 / 12.0, 90},
        {"b < h turned by 30°", 10, 20, 30, 10 * 8000 / 12.0, 20 * 1000 / 12.0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Section s;
        s.Add_Domain(rectComponent(c.b, c.h, nullptr, 3, -2));
        // Turn the section about its centroid by +turnDeg (the inverse of the local transformation).
        for (int i = 0; i < s.getNumComponents(); ++i) {
            BaseDomain* d = s.getComponent(i);
            d->Translate(Vec3d(-3, 2));
            d->tranform(0, 0, c.turnDeg * PI / 180, 0);
            d->Translate(Vec3d(3, -2));
        }
        EXPECT_NEAR(s.Area(), c.b * c.h, 1e-9);
        EXPECT_NEAR(s.Baricentro().x, 3, 1e-12);
        EXPECT_NEAR(s.Baricentro().y, -2, 1e-12);
        double I1, I2, angle;
        s.inertia(I1, I2, angle);
        EXPECT_NEAR(I1, c.I1, 1e-9 * c.I1);
        EXPECT_NEAR(I2, c.I2, 1e-9 * c.I1);
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
    // The homogenisation coefficient weights a component's properties.
    Section s;
    s.Add_Domain(rectComponent(2, 2, nullptr));
    s.getComponent(0)->set_Nomg(15);
    EXPECT_DOUBLE_EQ(s.Area(), 60);
    EXPECT_DOUBLE_EQ(s.Ix(), 15 * 16 / 12.0);
    EXPECT_EQ(Section().Baricentro().x, 0.0);
}

TEST(SectionSolve, ZeroLoadAndMissingStiffness) {
    int calls = 0;
    const SpyModel spy(&calls);
    Section s;
    s.Add_Domain(rectComponent(10, 20, &spy));
    Deform d(1, 2, 3);
    EXPECT_EQ(s.solve(0, 0, 0, d, 1e-4, 20), 1);
    EXPECT_EQ(d.e0, 0.0);
    EXPECT_EQ(d.kx, 0.0);
    EXPECT_EQ(d.ky, 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_STREQ(spy.getModelName(), "Modello generico");

    Section empty;
    EXPECT_EQ(empty.solve(1000, 0, 0, d, 1e-4, 20), 0); // singular tangent
    Section noModel;
    noModel.Add_Domain(rectComponent(10, 20, nullptr));
    EXPECT_EQ(noModel.solve(1000, 0, 0, d, 1e-4, 20), 0);

    // No pass may converge: the step halves below 1/128 and the solve fails.
    EXPECT_EQ(s.solve(1000, 0, 0, d, 1e-4, 0), 0);
    EXPECT_EQ(s.solve(1000, 0, 0, d, 1e-4, 1), 1);
    EXPECT_NEAR(d.e0, 1000 / (1000.0 * 200), 1e-15);
}

TEST(SectionSolve, LoadRampHalvesTheStepAfterABreak) {
    // A linear material that fails beyond the strain 1e-3; the load is F·(the axial force at 1e-3).
    // The first load step breaks, the restart ramps up by halved steps; a break after a converged
    // step ends the solve, and so does a step that would fall below 1/128.
    struct Case {
        double factor;
        int result, brokenTests;
    } cases[] = {
        {0.9, 1, 1},  // the full load converges at once
        {1.5, 0, 3},  // breaks; ½ converges; the full load breaks again
        {100, 0, 9},  // breaks at 1 … 1/64; 1/128 converges; 2/128 breaks
        {1000, 0, 8}, // even 1/128 of the load breaks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        int calls = 0, brokenCalls = 0;
        const SpyModel m(&calls, &brokenCalls, 1e-3);
        Section s;
        s.Add_Domain(rectComponent(10, 20, &m));
        const double nAtLimit = 1000.0 * 200 * 1e-3;
        Deform d;
        EXPECT_EQ(s.solve(c.factor * nAtLimit, 0, 0, d, 1e-6, 20), c.result);
        EXPECT_EQ(brokenCalls, c.brokenTests);
        if (c.result == 1) {
            EXPECT_NEAR(d.e0, c.factor * 1e-3, 1e-12);
        }
    }
}

TEST(SectionSolve, NonNumericResidualIsNotConvergence) {
    // A residual that is not a number never satisfies the tolerance: the solve fails instead of
    // reporting such a plane as a solution.
    int calls = 0;
    const SpyModel m(&calls, nullptr, 1e300, true);
    Section s;
    s.Add_Domain(rectComponent(10, 20, &m));
    Deform d;
    EXPECT_EQ(s.solve(1000, 0, 0, d, 1e-4, 20), 0);
}

TEST(SectionSolve, ElasticRectangle) {
    // 10×20, Es = 2.1e6: A = 200, EA = 4.2e8; Ix = 10·20³/12 = 6666.7, EIx = 1.4e10;
    // Iy = 20·10³/12 = 1666.7, EIy = 3.5e9.
    const SteelSLUModel steel = elasticSteel();
    Section s;
    s.Add_Domain(rectComponent(10, 20, &steel));
    Deform d;
    ASSERT_EQ(s.solve(42000, 0, 0, d, 1e-4, 20), 1);
    EXPECT_NEAR(d.e0, 1e-4, 1e-4 * 1e-4);
    EXPECT_NEAR(d.kx, 0, 1e-12);
    ASSERT_EQ(s.solve(0, 140000, 0, d, 1e-4, 20), 1);
    EXPECT_NEAR(d.kx, 1e-5, 1e-5 * 1e-4);
    EXPECT_NEAR(d.e0, 0, 1e-12);
    ASSERT_EQ(s.solve(0, 0, 35000, d, 1e-4, 20), 1);
    EXPECT_NEAR(d.ky, 1e-5, 1e-5 * 1e-4); // My = −∫σx with σ = −E·ky·x: My = E·Iy·ky
}

TEST(SectionSolve, ElasticPlasticBendingAndCapacity) {
    // Steel fyk 2750, γM 1.05: fyd = 2619.05, εy = fyd/Es. Rectangle b = 10, h = 20.
    const SteelSLUModel steel;
    const double fyd = 2750 / 1.05, ey = fyd / 2.1e6;
    Section s;
    s.Add_Domain(rectComponent(10, 20, &steel));
    // Elastic core of half-depth c: M = fyd·b·(h²/4 − c²/3) at κ = εy/c. With c = 5: M = fyd·10·(100 − 25/3).
    const double M = fyd * 10 * (100 - 25 / 3.0);
    Deform d;
    ASSERT_EQ(s.solve(0, M, 0, d, 1e-8, 20), 1);
    EXPECT_NEAR(d.kx, ey / 5, 1e-6 * ey / 5);
    EXPECT_NEAR(d.e0, 0, 1e-9);
    // Axial force: yield at N = fyd·A; beyond the plastic capacity no plane carries the load.
    ASSERT_EQ(s.solve(0.9 * fyd * 200, 0, 0, d, 1e-6, 20), 1);
    EXPECT_NEAR(d.e0, 0.9 * ey, 1e-9);
    EXPECT_EQ(s.solve(1.2 * fyd * 200, 0, 0, d, 1e-4, 20), 0);
    EXPECT_EQ(s.solve(0, 1.05 * fyd * 10 * 100, 0, d, 1e-4, 20), 0); // above Mpl = fyd·b·h²/4
}

TEST(GaussSolve, ReferenceSystemAndSingularCases) {
    // y + z = 2, 2x + y − z = 8, −2x + y + 2z = −3 → (2, 3, −1) (det 2); the zero first pivot forces a
    // swap. The second right-hand side is twice the first.
    double A[9] = {0, 1, 1, 2, 1, -1, -2, 1, 2};
    double B[6] = {2, 4, 8, 16, -3, -6};
    ASSERT_EQ(gaussSolve(3, A, 2, B, 0.0), 1);
    EXPECT_NEAR(B[0], 2, 1e-12);
    EXPECT_NEAR(B[2], 3, 1e-12);
    EXPECT_NEAR(B[4], -1, 1e-12);
    EXPECT_NEAR(B[1], 4, 1e-12);
    EXPECT_NEAR(B[3], 6, 1e-12);
    EXPECT_NEAR(B[5], -2, 1e-12);

    // A zero column whose row has a zero right-hand side: that unknown is determined by its row alone.
    double Z[9] = {0, 0, 0, 0, 2, 0, 0, 0, 4};
    double b1[3] = {0, 2, 8};
    ASSERT_EQ(gaussSolve(3, Z, 1, b1, 0.0), 1);
    EXPECT_EQ(b1[0], 0.0);
    EXPECT_EQ(b1[1], 1.0);
    EXPECT_EQ(b1[2], 2.0);
    double Z2[9] = {0, 0, 0, 0, 2, 0, 0, 0, 4};
    double b2[3] = {1, 2, 8};
    EXPECT_EQ(gaussSolve(3, Z2, 1, b2, 0.0), 0);
    // A singular last pivot.
    double S[4] = {1, 2, 2, 4};
    double bs[2] = {1, 3};
    EXPECT_EQ(gaussSolve(2, S, 1, bs, 0.0), 0);
    double S2[4] = {1, 2, 2, 4};
    double bs2[2] = {1, 2};
    EXPECT_EQ(gaussSolve(2, S2, 1, bs2, 0.0), 1);

    double v[3] = {1, 2, 3};
    const double w[3] = {1, 1, 1};
    scaleAdd(3, v, w, 2, 3);
    EXPECT_EQ(v[2], 9);
    fillValues(3, v, 0.5);
    EXPECT_EQ(v[0], 0.5);
    fillValues(3, nullptr, 1); // nothing
    scaleAdd(3, v, nullptr, 1, 1);
    EXPECT_EQ(v[1], 0.5);
}

// Deleting a derived section through the base deletes the derived part too.
class CountingSection : public Section {
public:
    explicit CountingSection(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountingSection() override { --*m_alive; }

private:
    int* m_alive;
};

TEST(Section, VirtualDestructor) {
    int alive = 0;
    std::unique_ptr<Section> s = std::make_unique<CountingSection>(&alive);
    EXPECT_EQ(alive, 1);
    s.reset();
    EXPECT_EQ(alive, 0);
}

} // namespace
