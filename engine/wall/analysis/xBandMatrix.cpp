#include "engine/wall/analysis/xBandMatrix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace dastel {

namespace {

bool fitsBlasInt(std::size_t v) {
    return v <= static_cast<std::size_t>(INT_MAX);
}

bool allFinite(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

} // namespace

xBandMatrix::xBandMatrix(std::size_t order, std::size_t halfBand)
    : n(order), w(halfBand), data(order * (3 * halfBand + 1), 0.0) {}

bool xBandMatrix::add(std::size_t i, std::size_t j, double v) {
    if (!inBand(i, j))
        return false;
    data[index(i, j)] += v;
    return true;
}

bool xBandMatrix::set(std::size_t i, std::size_t j, double v) {
    if (!inBand(i, j))
        return false;
    data[index(i, j)] = v;
    return true;
}

void xBandMatrix::zeroRow(std::size_t i) {
    if (i >= n)
        return;
    const std::size_t first = i > w ? i - w : 0;
    const std::size_t last = std::min(n - 1, i + w);
    for (std::size_t j = first; j <= last; ++j)
        data[index(i, j)] = 0.0;
}

arma::mat xBandMatrix::toDense() const {
    arma::mat K(n, n, arma::fill::zeros);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t first = j > w ? j - w : 0;
        const std::size_t last = std::min(n - 1, j + w);
        for (std::size_t i = first; i <= last; ++i)
            K(i, j) = data[index(i, j)];
    }
    return K;
}

std::vector<double> xBandMatrix::multiply(const std::vector<double>& x) const {
    std::vector<double> y(n, 0.0);
    if (x.size() != n)
        return y;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t first = j > w ? j - w : 0;
        const std::size_t last = std::min(n - 1, j + w);
        for (std::size_t i = first; i <= last; ++i)
            y[i] += data[index(i, j)] * x[j];
    }
    return y;
}

bool xBandMatrix::solve(std::vector<double>& b) const {
    xBandMatrix factors = *this; // dgbsv overwrites the matrix with its factors
    std::vector<arma::blas_int> pivots;
    std::vector<double> x = b;
    if (!factors.solveInPlace(x, pivots))
        return false;
    b = std::move(x);
    return true;
}

namespace {

// dgbsv of Reference LAPACK for one right-hand side and kl = ku = w ≤ 64, where its dgbtrf
// factorises with the unblocked dgbtf2 (its block size is 1 for ku ≤ 64): the same operations
// on the same numbers in the same order as the reference routines and the reference BLAS they
// call (idamax, dswap, dscal, dger, dtbsv), written out so that the band's short columns do not
// pay a library call each; the tests hold it to the library's gbsv bit for bit. The indices are
// LAPACK's, counted from 1. False, with b untouched, at the first pivot that is zero or not a
// finite number (dgbsv would go on factorising and then refuse to solve).
bool referenceBandSolve(long n, long w, long ldab, double* data, arma::blas_int* ipiv, double* b) {
    auto AB = [&](long r, long c) -> double& { return data[(c - 1) * ldab + (r - 1)]; };
    const long kl = w, ku = w, kv = ku + kl;
    // dgbtf2: the fill-in of the columns ku + 2 to kv set to zero.
    for (long j = ku + 2; j <= std::min(kv, n); ++j)
        for (long i = kv - j + 2; i <= kl; ++i)
            AB(i, j) = 0.0;
    long ju = 1;
    for (long j = 1; j <= n; ++j) {
        if (j + kv <= n)
            for (long i = 1; i <= kl; ++i)
                AB(i, j + kv) = 0.0;
        const long km = std::min(kl, n - j);
        // idamax over AB(kv + 1 .. kv + 1 + km, j): the first of the largest magnitudes.
        long jp = 1;
        {
            const double* x = &AB(kv + 1, j);
            double dmax = std::fabs(x[0]);
            for (long i = 2; i <= km + 1; ++i)
                if (std::fabs(x[i - 1]) > dmax) {
                    jp = i;
                    dmax = std::fabs(x[i - 1]);
                }
        }
        ipiv[j - 1] = static_cast<arma::blas_int>(jp + j - 1);
        if (AB(kv + jp, j) == 0.0 || !std::isfinite(AB(kv + jp, j)))
            return false;
        {
            ju = std::max(ju, std::min(j + ku + jp - 1, n));
            if (jp != 1) {
                // dswap of ju − j + 1 entries with the stride ldab − 1.
                double* x = &AB(kv + jp, j);
                double* y = &AB(kv + 1, j);
                for (long k = 0; k <= ju - j; ++k)
                    std::swap(x[k * (ldab - 1)], y[k * (ldab - 1)]);
            }
            if (km > 0) {
                // dscal by one over the pivot.
                const double da = 1.0 / AB(kv + 1, j);
                double* x = &AB(kv + 2, j);
                for (long i = 0; i < km; ++i)
                    x[i] = da * x[i];
                // dger with alpha −1: the trailing part of the band.
                if (ju > j) {
                    const double* y = &AB(kv, j + 1);
                    double* a = &AB(kv + 1, j + 1);
                    for (long c = 0; c < ju - j; ++c) {
                        const double yc = y[c * (ldab - 1)];
                        if (yc != 0.0) {
                            const double temp = -1.0 * yc;
                            double* col = a + c * (ldab - 1);
                            for (long i = 0; i < km; ++i)
                                col[i] = col[i] + x[i] * temp;
                        }
                    }
                }
            }
        }
    }
    // dgbtrs, no transpose: the row interchanges and the unit lower factor, column by column.
    const long kd = ku + kl + 1;
    if (kl > 0)
        for (long j = 1; j <= n - 1; ++j) {
            const long lm = std::min(kl, n - j);
            const long l = ipiv[j - 1];
            if (l != j)
                std::swap(b[l - 1], b[j - 1]);
            const double yj = b[j - 1];
            if (lm > 0 && yj != 0.0) {
                const double temp = -1.0 * yj;
                const double* x = &AB(kd + 1, j);
                for (long i = 0; i < lm; ++i)
                    b[j + i] = b[j + i] + x[i] * temp;
            }
        }
    // dtbsv, upper, no transpose, non-unit diagonal, band width kl + ku.
    const long k = kl + ku, kplus1 = k + 1;
    for (long j = n; j >= 1; --j) {
        if (b[j - 1] != 0.0) {
            const long l = kplus1 - j;
            b[j - 1] = b[j - 1] / AB(kplus1, j);
            const double temp = b[j - 1];
            for (long i = j - 1; i >= std::max(1L, j - k); --i)
                b[i - 1] = b[i - 1] - temp * AB(l + i, j);
        }
    }
    return true;
}

} // namespace

bool xBandMatrix::solveInPlace(std::vector<double>& b, std::vector<arma::blas_int>& pivots) {
    if (b.size() != n || !fitsBlasInt(n) || !fitsBlasInt(ld() * n))
        return false;
    if (n == 0)
        return true;
    // A right-hand side that is not finite has no solution to give.
    if (!allFinite(b))
        return false;
    pivots.resize(n);
    if (w <= kWrittenOutHalfBand)
        return referenceBandSolve(static_cast<long>(n), static_cast<long>(w), static_cast<long>(ld()),
                                  data.data(), pivots.data(), b.data()) &&
               allFinite(b);
    // Wider bands go to the library, which factorises them in blocks: its own numbers. It
    // works on a copy of b, so that b is kept when the solution is refused.
    std::vector<double> x = b;
    arma::blas_int order = static_cast<arma::blas_int>(n);
    arma::blas_int kl = static_cast<arma::blas_int>(w);
    arma::blas_int ku = kl;
    arma::blas_int nrhs = 1;
    arma::blas_int ldab = static_cast<arma::blas_int>(ld());
    arma::blas_int ldb = order;
    arma::blas_int info = 0;
    arma::lapack::gbsv<double>(&order, &kl, &ku, &nrhs, data.data(), &ldab, pivots.data(), x.data(), &ldb,
                               &info);
    if (info != 0 || !allFinite(x))
        return false;
    // The pivots, the diagonal of the upper factor (storage row 2w of each column).
    for (std::size_t j = 0; j < n; ++j)
        if (!std::isfinite(data[j * ld() + 2 * w]))
            return false;
    b = std::move(x);
    return true;
}

bool solveDenseLU(arma::mat K, std::vector<double>& b) {
    const std::size_t n = K.n_rows;
    if (K.n_cols != n || b.size() != n || !fitsBlasInt(n))
        return false;
    if (n == 0)
        return true;
    std::vector<double> x = b;
    std::vector<arma::blas_int> pivots(n);
    arma::blas_int order = static_cast<arma::blas_int>(n);
    arma::blas_int nrhs = 1;
    arma::blas_int lda = order;
    arma::blas_int ldb = order;
    arma::blas_int info = 0;
    arma::lapack::gesv<double>(&order, &nrhs, K.memptr(), &lda, pivots.data(), x.data(), &ldb, &info);
    if (info != 0 || !allFinite(x))
        return false;
    // The pivots, the diagonal of the upper factor.
    for (std::size_t j = 0; j < n; ++j)
        if (!std::isfinite(K(j, j)))
            return false;
    b = std::move(x);
    return true;
}

} // namespace dastel
