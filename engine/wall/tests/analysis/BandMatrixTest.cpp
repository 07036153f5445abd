#include "engine/wall/analysis/xBandMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dastel;

// A band matrix that needs row exchanges: small diagonal, larger off-diagonal entries.
xBandMatrix pivotingBand(std::size_t n, std::size_t w) {
    xBandMatrix A(n, w);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = (i > w ? i - w : 0); j < n && j <= i + w; ++j)
            A.set(i, j, i == j ? 1e-3 * (1.0 + i % 3) : std::sin(1.0 + 7.0 * i + 3.0 * j));
    return A;
}

TEST(BandMatrix, StorageAndRowOperations) {
    xBandMatrix A(6, 2);
    EXPECT_TRUE(A.add(0, 2, 3.0));
    EXPECT_TRUE(A.add(0, 2, 1.0));
    EXPECT_FALSE(A.add(0, 3, 1.0)); // outside the band
    EXPECT_FALSE(A.set(5, 6, 1.0)); // outside the matrix
    EXPECT_TRUE(A.set(4, 2, -2.0));
    EXPECT_EQ(A(0, 2), 4.0);
    EXPECT_EQ(A(0, 3), 0.0);
    EXPECT_EQ(A(4, 2), -2.0);
    A.zeroRow(4);
    EXPECT_EQ(A(4, 2), 0.0);
    EXPECT_EQ(A(0, 2), 4.0);
    const arma::mat D = A.toDense();
    EXPECT_EQ(D(0, 2), 4.0);
    EXPECT_EQ(arma::accu(arma::abs(D)), 4.0);
}

// The band LU and the dense LU solve the same non-symmetric system that needs pivoting to
// round-off, and the residual is at round-off too.
TEST(BandMatrix, BandAndDenseLUAgree) {
    const std::size_t n = 60;
    const xBandMatrix A = pivotingBand(n, 5);
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::cos(0.3 * i);
    std::vector<double> xBand = b, xDense = b;
    ASSERT_TRUE(A.solve(xBand));
    ASSERT_TRUE(solveDenseLU(A.toDense(), xDense));
    const std::vector<double> r = A.multiply(xBand);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(xBand[i], xDense[i], 1e-10 * (1.0 + std::fabs(xDense[i]))) << i;
        EXPECT_NEAR(r[i], b[i], 1e-10) << i;
    }
}

// A zero pivot (an all-zero column) is the one failure of both solvers; b stays as it was.
TEST(BandMatrix, ExactlySingularSystemIsRefused) {
    xBandMatrix A(4, 1);
    A.set(0, 0, 1.0);
    A.set(1, 1, 1.0);
    A.set(3, 3, 1.0); // column 2 is empty
    std::vector<double> b = {1, 2, 3, 4};
    EXPECT_FALSE(A.solve(b));
    EXPECT_FALSE(solveDenseLU(A.toDense(), b));
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4}));
    std::vector<double> wrongSize = {1, 2};
    EXPECT_FALSE(A.solve(wrongSize));
}

// A constrained row (1 on the diagonal) beside stiffnesses of 1e12, as the FEM system has
// it, is solved exactly: there is no condition test. Two springs k in series held at node 0
// under P at node 2: u1 = P/k, u2 = 2P/k.
TEST(BandMatrix, ConstrainedRowBesideLargeStiffnessIsSolved) {
    const double k = 1e12, P = 1e6;
    xBandMatrix A(3, 1);
    A.set(0, 0, 1.0);
    A.set(1, 0, -k);
    A.set(1, 1, 2 * k);
    A.set(1, 2, -k);
    A.set(2, 1, -k);
    A.set(2, 2, k);
    std::vector<double> x = {0, 0, P};
    std::vector<double> xd = x;
    ASSERT_TRUE(A.solve(x));
    ASSERT_TRUE(solveDenseLU(A.toDense(), xd));
    for (const std::vector<double>* v : {&x, &xd}) {
        EXPECT_EQ((*v)[0], 0.0);
        EXPECT_NEAR((*v)[1], P / k, 1e-9 * P / k);
        EXPECT_NEAR((*v)[2], 2 * P / k, 1e-9 * P / k);
    }
}

} // namespace
