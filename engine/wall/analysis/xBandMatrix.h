#pragma once
// A square matrix whose entries (i, j) with |i - j| above its half band are zero, kept in the
// band layout of LAPACK, and the two linear solvers of the FEM system: the band LU (dgbsv)
// and the dense LU (dgesv), both with partial pivoting and without a condition test.

#include "dastel_export.h"

#include <armadillo>

#include <cstddef>
#include <vector>

namespace dastel {

class DASTEL_EXPORT xBandMatrix {
public:
    xBandMatrix() = default;
    // Zero matrix of order n with halfBand sub- and super-diagonals.
    xBandMatrix(std::size_t n, std::size_t halfBand);

    std::size_t order() const { return n; }
    std::size_t halfBand() const { return w; }
    bool inBand(std::size_t i, std::size_t j) const { return i < n && j < n && (i > j ? i - j : j - i) <= w; }

    // Entry (i, j); 0 outside the band.
    double operator()(std::size_t i, std::size_t j) const { return inBand(i, j) ? data[index(i, j)] : 0.0; }
    // Adds v to entry (i, j), which must lie inside the band (false and nothing changed otherwise).
    bool add(std::size_t i, std::size_t j, double v);
    // Sets entry (i, j) inside the band (false and nothing changed outside it).
    bool set(std::size_t i, std::size_t j, double v);
    // Every entry of row i becomes 0.
    void zeroRow(std::size_t i);

    arma::mat toDense() const;
    // This matrix times x (x of size order()).
    std::vector<double> multiply(const std::vector<double>& x) const;

    // Replaces b by the solution of this · x = b with LAPACK's band LU with partial pivoting
    // (the matrix itself is not changed). For a half band up to kWrittenOutHalfBand the
    // factorisation and the solve are Reference LAPACK's dgbsv written out, the same numbers to
    // the bit; wider bands call the library's dgbsv. False when b does not match the order, b
    // is not finite, a pivot is exactly zero (a singular system) or not finite, or the
    // solution is not finite; b is then unchanged.
    bool solve(std::vector<double>& b) const;
    // The same solution without a copy of the matrix: the entries are overwritten by the LU
    // factors (the matrix is spent), pivots is the caller's buffer, kept between calls so that
    // repeated solves of one order allocate nothing. On failure b is unchanged, except after a
    // solve of a band up to kWrittenOutHalfBand whose solution is not finite, where b holds
    // that solution.
    bool solveInPlace(std::vector<double>& b, std::vector<arma::blas_int>& pivots);

    // The widest half band solved by the written-out dgbsv: Reference LAPACK's dgbtrf
    // factorises with the unblocked dgbtf2 up to ku = 64 (its block size is 1 there).
    static constexpr std::size_t kWrittenOutHalfBand = 64;

private:
    // Storage rows: w rows of room for the fill-in of the factorisation, then the w super-
    // diagonals, the diagonal and the w sub-diagonals; column-major, one column per column.
    std::size_t ld() const { return 3 * w + 1; }
    std::size_t index(std::size_t i, std::size_t j) const { return j * ld() + (2 * w + i - j); }

    std::size_t n = 0;
    std::size_t w = 0;
    std::vector<double> data;
};

// Replaces b by the solution of K · x = b with LAPACK's dense LU with partial pivoting (dgesv);
// K is taken by value because the factorisation overwrites it. False when the sizes do not
// match, a pivot is exactly zero or not finite, or the solution is not finite; b is then
// unchanged.
DASTEL_EXPORT bool solveDenseLU(arma::mat K, std::vector<double>& b);

} // namespace dastel
