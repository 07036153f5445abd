/*
 * Compares vectors and matrices element by element within an absolute tolerance; a mismatch is
 * reported without ending the test, so the remaining elements are still compared.
 */
#pragma once
// Comparisons shared by the transform tests.

#include <gtest/gtest.h>

#include <osg/Matrixd>
#include <osg/Vec3d>

namespace transform_test {

constexpr double kPi = 3.14159265358979323846;

inline void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tol = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tol);
    EXPECT_NEAR(actual.y(), expected.y(), tol);
    EXPECT_NEAR(actual.z(), expected.z(), tol);
}

inline void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, double tol) {
    // Sixteen checks share one source line, so the message names the element.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tol) << "element (" << r << "," << c << ")";
}

} // namespace transform_test
