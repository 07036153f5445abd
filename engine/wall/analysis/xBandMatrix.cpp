#include "engine/wall/analysis/xBandMatrix.h"

#include <algorithm>
#include <climits>

namespace dastel {

namespace {

bool fitsBlasInt(std::size_t v) {
    return v <= static_cast<std::size_t>(INT_MAX);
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
    return factors.solveInPlace(b, pivots);
}

bool xBandMatrix::solveInPlace(std::vector<double>& b, std::vector<arma::blas_int>& pivots) {
    if (b.size() != n || !fitsBlasInt(n) || !fitsBlasInt(ld() * n))
        return false;
    if (n == 0)
        return true;
    pivots.resize(n);
    arma::blas_int order = static_cast<arma::blas_int>(n);
    arma::blas_int kl = static_cast<arma::blas_int>(w);
    arma::blas_int ku = kl;
    arma::blas_int nrhs = 1;
    arma::blas_int ldab = static_cast<arma::blas_int>(ld());
    arma::blas_int ldb = order;
    arma::blas_int info = 0;
    // dgbsv leaves b alone when a pivot is zero: it solves only after a complete factorisation.
    arma::lapack::gbsv<double>(&order, &kl, &ku, &nrhs, data.data(), &ldab, pivots.data(), b.data(), &ldb,
                               &info);
    return info == 0;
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
    if (info != 0)
        return false;
    b = std::move(x);
    return true;
}

} // namespace dastel
