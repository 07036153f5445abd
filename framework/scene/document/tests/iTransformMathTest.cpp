#include "framework/scene/document/iTransformMath.h"

#include "TransformTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace korrin;

namespace {

using namespace transform_test;

// A point moved by the matrix, row-vector convention.
osg::Vec3d apply(const osg::Matrixd& m, const osg::Vec3d& p) {
    return p * m;
}

} // namespace

// Expected images worked out by hand with the right-hand rule: a quarter turn about X maps
// Y to Z; about Y maps Z to X and X to -Z; about Z maps X to Y.
TEST(TransformMath, EulerAnglesTurnAboutXThenYThenZ) {
    struct Case {
        osg::Vec3f angles;
        osg::Vec3d point;
        osg::Vec3d image;
    };
    const float q = float(kPi / 2);
    const Case cases[] = {
        {{q, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, q, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, q}, {1, 0, 0}, {0, 1, 0}},
        // X first: Y -> Z, then Y turns Z -> X. (The other order would give Z.)
        {{q, q, 0}, {0, 1, 0}, {1, 0, 0}},
        // Y first: X -> -Z, then Z leaves -Z alone. (The other order would give Y.)
        {{0, q, q}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "angles " << c.angles.x() << " " << c.angles.y() << " " << c.angles.z());
        expectNear(apply(osg::Matrixd::rotate(attitudeFromEuler(c.angles)), c.point), c.image);
    }
}

TEST(TransformMath, EulerAnglesComeBackFromTheirAttitude) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> around(-3.1f, 3.1f), tilt(-1.5f, 1.5f);
    for (int i = 0; i < 100; ++i) {
        const osg::Vec3f angles(around(gen), tilt(gen), around(gen));
        expectNear(eulerFromAttitude(attitudeFromEuler(angles)), angles, 1e-5);
    }
}

TEST(TransformMath, QuarterTurnAboutYGivesAFiniteAngle) {
    // The sine of ry is 1 up to rounding here; the angle must not become NaN.
    const osg::Vec3f angles = eulerFromAttitude(osg::Quat(kPi / 2, osg::Y_AXIS));
    EXPECT_NEAR(angles.y(), kPi / 2, 1e-6);
    EXPECT_FALSE(std::isnan(angles.x()) || std::isnan(angles.z()));
}

TEST(TransformMath, LocalMatrixScalesThenRotatesThenTranslates) {
    // (1,0,0) scaled by 2 -> (2,0,0), quarter turn about Z -> (0,2,0), moved by (10,0,0).
    const osg::Matrixd m = localMatrix({10, 0, 0}, osg::Quat(kPi / 2, osg::Z_AXIS), {2, 3, 4});
    expectNear(apply(m, {1, 0, 0}), {10, 2, 0});
    // (0,1,0) scaled by 3 -> (0,3,0), turned -> (-3,0,0), moved -> (7,0,0).
    expectNear(apply(m, {0, 1, 0}), {7, 0, 0});
}

TEST(TransformMath, DecomposeGivesBackTranslationRotationScale) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> pos(-10.f, 10.f), angle(-3.1f, 3.1f), scale(0.2f, 3.f);
    for (int i = 0; i < 100; ++i) {
        const osg::Vec3f t(pos(gen), pos(gen), pos(gen));
        const osg::Vec3f s(scale(gen), scale(gen), scale(gen));
        const osg::Quat q = attitudeFromEuler({angle(gen), angle(gen), angle(gen)});
        const osg::Matrixd m = localMatrix(t, q, s);
        const TRS trs = decompose(m);
        expectNear(trs.translation, t, 1e-9);
        expectNear(trs.scale, s, 1e-9);
        expectMatrixNear(localMatrix(trs.translation, trs.rotation, trs.scale), m, 1e-6);
    }
}

TEST(TransformMath, TranslationMask) {
    struct Case {
        std::uint32_t mask;
        osg::Vec3f expected;
    };
    const osg::Vec3f v(5, 6, 7);
    const Case cases[] = {
        {iDegreeOfFreedom::Free, {5, 6, 7}},
        {1, {5, 0, 0}},
        {2, {0, 6, 0}},
        {6, {0, 6, 7}},
        {0, {0, 0, 0}},
        {8, {0, 0, 0}},          // no translation bit
        {0xFFFFFFFF, {5, 6, 7}}, // not the free value, but all three bits are set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        EXPECT_EQ(applyTranslateDOF(c.mask, v), c.expected);
    }
    EXPECT_FALSE(testDOF(1, 6));
    EXPECT_TRUE(testDOF(1, 7));
    EXPECT_TRUE(testDOF(iDegreeOfFreedom::Free, 4));
}

TEST(TransformMath, CoordinateSystemsAndMatrices) {
    EXPECT_TRUE(matrixFromCoordinateSystem(iCoordinateSystem()).isIdentity());

    const iCoordinateSystem fromIdentity = coordinateSystemFromMatrix(osg::Matrixd::identity());
    EXPECT_EQ(fromIdentity.getOrigin(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(fromIdentity.getRight(), osg::Vec3f(1, 0, 0));
    EXPECT_EQ(fromIdentity.getUp(), osg::Vec3f(0, 1, 0));
    EXPECT_EQ(fromIdentity.getNormal(), osg::Vec3f(0, 0, 1));

    // Local X goes to right, local Y to the normal, local Z to up, the local origin to origin.
    const iCoordinateSystem cs({1, 2, 3}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    const osg::Matrixd m = matrixFromCoordinateSystem(cs);
    expectNear(apply(m, {0, 0, 0}), {1, 2, 3});
    expectNear(apply(m, {1, 0, 0}), {1, 3, 3});
    expectNear(apply(m, {0, 1, 0}), {1, 2, 2});
    expectNear(apply(m, {0, 0, 1}), {2, 2, 3});
}
