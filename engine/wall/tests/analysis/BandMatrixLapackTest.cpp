// The band solve against the library's dgbsv, called here on the band storage LAPACK defines
// (built from the dense matrix, not from the solver's own storage). Up to the written-out half
// band the two give the same solution bit for bit, which holds where the library is
// Reference LAPACK over the reference BLAS (liblapack3 and libblas3, the packages the build
// installs); wider bands are the library's own call. Solutions that are not finite numbers are
// refused.

#include "engine/wall/analysis/xBandMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace dastel;

// A non-symmetric band matrix of order n and half band w with entries of mixed sizes, so that
// partial pivoting exchanges rows, and some exact zeros inside the band (the library skips the
// updates they give), from a seed.
xBandMatrix randomBand(std::size_t n, std::size_t w, unsigned seed) {
    xBandMatrix A(n, w);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL * (seed + 1);
    auto next = [&]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = (i > w ? i - w : 0); j < n && j <= i + w; ++j) {
            const double r = next();
            double v = (next() - 0.5) * std::pow(10.0, std::floor(6.0 * r) - 3.0);
            if (r < 0.08 && i != j)
                v = 0.0;
            if (i == j)
                v *= 1e-2; // small diagonal: rows are exchanged
            A.set(i, j, v);
        }
    return A;
}

std::vector<double> randomRhs(std::size_t n, unsigned seed) {
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::sin(1.0 + 0.37 * static_cast<double>(i) + 11.0 * seed) * 1e3;
    if (n > 2)
        b[n / 2] = 0.0; // a zero entry: the solve skips its column
    return b;
}

// dgbsv on LAPACK's band storage: AB(kl + ku + 1 + i − j, j) = A(i, j), counted from 1, with kl
// rows of room for the fill-in on top. False when info is not 0.
bool libraryBandSolve(const xBandMatrix& A, std::vector<double>& b) {
    const arma::mat D = A.toDense();
    arma::blas_int n = static_cast<arma::blas_int>(A.order());
    arma::blas_int kl = static_cast<arma::blas_int>(A.halfBand()), ku = kl, nrhs = 1;
    arma::blas_int ldab = 2 * kl + ku + 1, ldb = n, info = 0;
    std::vector<double> AB(static_cast<std::size_t>(ldab) * static_cast<std::size_t>(n), 0.0);
    for (arma::blas_int j = 1; j <= n; ++j)
        for (arma::blas_int i = std::max<arma::blas_int>(1, j - ku); i <= std::min(n, j + kl); ++i)
            AB[static_cast<std::size_t>((j - 1) * ldab + (kl + ku + 1 + i - j) - 1)] =
                D(static_cast<arma::uword>(i - 1), static_cast<arma::uword>(j - 1));
    std::vector<arma::blas_int> pivots(static_cast<std::size_t>(n));
    arma::lapack::gbsv<double>(&n, &kl, &ku, &nrhs, AB.data(), &ldab, pivots.data(), b.data(), &ldb, &info);
    return info == 0;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Half bands 1 to 8, orders from one below the band to many bands long, several matrices
// each: the same solution as Reference LAPACK's dgbsv, bit for bit, through solve and through
// solveInPlace with its pivot buffer kept between orders.
TEST(BandMatrixLapack, WrittenOutSolveIsReferenceLapackBitForBit) {
    std::vector<arma::blas_int> pivots;
    int systems = 0, exchanged = 0;
    for (std::size_t w = 1; w <= 8; ++w)
        for (std::size_t n :
             {std::size_t{1}, std::size_t{2}, w, w + 1, 2 * w + 1, std::size_t{37}, std::size_t{200}})
            for (unsigned seed = 0; seed < 4; ++seed) {
                SCOPED_TRACE(testing::Message() << "w " << w << ", n " << n << ", seed " << seed);
                const xBandMatrix A = randomBand(n, w, seed + 17 * static_cast<unsigned>(w));
                const std::vector<double> b = randomRhs(n, seed);
                std::vector<double> expected = b, x = b, y = b;
                ASSERT_TRUE(libraryBandSolve(A, expected));
                ASSERT_TRUE(A.solve(x));
                xBandMatrix spent = A;
                ASSERT_TRUE(spent.solveInPlace(y, pivots));
                for (std::size_t i = 0; i < n; ++i) {
                    ASSERT_TRUE(sameBits(x[i], expected[i]))
                        << i << ": " << x[i] << " against " << expected[i];
                    ASSERT_TRUE(sameBits(y[i], expected[i])) << i;
                }
                for (std::size_t i = 0; i < n; ++i)
                    exchanged += pivots[i] != static_cast<arma::blas_int>(i + 1);
                ++systems;
            }
    EXPECT_EQ(systems, 8 * 7 * 4);
    EXPECT_GT(exchanged, 1000); // partial pivoting exchanged rows
}

// A row of zeros in the middle: the elimination keeps it zero (its multipliers are 0) and
// exchanges it downwards until it is the pivot row, an exact zero pivot. Both refuse the
// matrix, b unchanged.
TEST(BandMatrixLapack, SingularLikeTheLibrary) {
    for (std::size_t w = 1; w <= 8; ++w) {
        xBandMatrix A = randomBand(30, w, 3);
        A.zeroRow(12);
        std::vector<double> b = randomRhs(30, 1), expected = b;
        EXPECT_FALSE(libraryBandSolve(A, expected));
        EXPECT_FALSE(A.solve(b));
        EXPECT_EQ(b, randomRhs(30, 1));
    }
}

// The library's branch, bands wider than the written-out one: the solution satisfies the
// system to round-off and agrees with the dense LU.
TEST(BandMatrixLapack, WideBandsGoToTheLibrary) {
    for (std::size_t w : {xBandMatrix::kWrittenOutHalfBand + 1, std::size_t{90}})
        for (std::size_t n : {std::size_t{50}, std::size_t{400}}) {
            SCOPED_TRACE(testing::Message() << "w " << w << ", n " << n);
            xBandMatrix A(n, w);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = (i > w ? i - w : 0); j < n && j <= i + w; ++j)
                    A.set(i, j, i == j ? 4.0 * static_cast<double>(w) : std::sin(1.0 + 7.0 * i + 3.0 * j));
            const std::vector<double> b = randomRhs(n, 2);
            std::vector<double> x = b, dense = b, library = b;
            ASSERT_TRUE(A.solve(x));
            ASSERT_TRUE(solveDenseLU(A.toDense(), dense));
            ASSERT_TRUE(libraryBandSolve(A, library));
            const std::vector<double> r = A.multiply(x);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(r[i], b[i], 1e-9 * 1e3) << i;
                EXPECT_NEAR(x[i], dense[i], 1e-12 * (1.0 + std::fabs(dense[i]))) << i;
                EXPECT_TRUE(sameBits(x[i], library[i])) << i;
            }
        }
}

// An entry, a pivot or a right-hand side that is not a finite number gives no solution: both
// solvers refuse it, in the written-out and in the library's branch, and b is kept.
TEST(BandMatrixLapack, NonFiniteSystemIsNotSolved) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t w : {std::size_t{1}, std::size_t{3}, xBandMatrix::kWrittenOutHalfBand + 2}) {
        const std::size_t n = 3 * w + 4;
        struct Plant {
            const char* what;
            std::size_t i, j;
            double v;
        };
        const Plant plants[] = {
            {"NaN pivot", 0, 0, nan},
            {"infinite pivot", 0, 0, inf},
            {"NaN off the diagonal", 2, 1, nan},
            {"infinite entry below", n - 1, n - 2, inf},
            {"NaN in the last column", n - 2, n - 1, nan},
        };
        for (const Plant& p : plants) {
            SCOPED_TRACE(testing::Message() << "w " << w << ": " << p.what);
            xBandMatrix A(n, w);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = (i > w ? i - w : 0); j < n && j <= i + w; ++j)
                    A.set(i, j, i == j ? 10.0 : 1.0 / (1.0 + i + 2.0 * j));
            ASSERT_TRUE(A.set(p.i, p.j, p.v));
            const std::vector<double> b = randomRhs(n, 5);
            std::vector<double> x = b, d = b;
            EXPECT_FALSE(A.solve(x));
            EXPECT_EQ(x, b);
            EXPECT_FALSE(solveDenseLU(A.toDense(), d));
            EXPECT_EQ(d, b);
        }
        // A right-hand side that is not finite.
        xBandMatrix A(n, w);
        for (std::size_t i = 0; i < n; ++i)
            A.set(i, i, 2.0);
        std::vector<double> b(n, 1.0);
        b[1] = nan;
        std::vector<double> x = b, d = b;
        std::vector<arma::blas_int> pivots;
        EXPECT_FALSE(A.solve(x));
        EXPECT_FALSE(solveDenseLU(A.toDense(), d));
        xBandMatrix spent = A;
        EXPECT_FALSE(spent.solveInPlace(x, pivots));
        EXPECT_TRUE(std::isnan(x[1]));
        EXPECT_EQ(x[0], 1.0);
    }
}

} // namespace
