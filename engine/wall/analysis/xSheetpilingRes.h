#pragma once
// The results kept for each load combination of a calculation (xCombResults) and the whole
// result of one calculation (xSheetpilingRes), which the product stores in its project file.
// Units: mm, N, N·mm, rad.

#include "dastel_export.h"

#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xLoadPress.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xFemResults.h"

#include <string>
#include <utility>
#include <vector>

// Everything kept for one load combination.
class DASTEL_EXPORT xCombResults {
public:
    xCombResults() = default;
    virtual ~xCombResults() = default;
    xCombResults(const xCombResults&) = default;
    xCombResults(xCombResults&&) noexcept = default;
    xCombResults& operator=(const xCombResults&) = default;
    xCombResults& operator=(xCombResults&&) noexcept = default;

    // Pressures and springs reset, lists emptied, FEM results reset, index 0, no name.
    virtual void reset();

    DASTEL_IO_CLASS()

    int getcombIndex() const { return m_combIndex; }
    void setcombIndex(int v) { m_combIndex = v; }
    const std::string& getCombName() const { return m_combName; }
    void setCombName(std::string v) { m_combName = std::move(v); }

    xEarthPress earthPress;
    xHydrostaticPress hydroPress;
    xSubgradeReactionModulus springs;
    std::vector<xLoadCondPress> loadCondPress; // one per active load condition of the input
    std::vector<xFemLoadCond> femLoadConds;    // one per active action, in action order
    xFemResults femResults;

private:
    int m_combIndex = 0;
    std::string m_combName;
};

// The result of one calculation: one entry per successfully computed combination, in the
// order the calculation treated them.
class DASTEL_EXPORT xSheetpilingRes {
public:
    xSheetpilingRes() = default;
    virtual ~xSheetpilingRes() = default;
    xSheetpilingRes(const xSheetpilingRes&) = default;
    xSheetpilingRes(xSheetpilingRes&&) noexcept = default;
    xSheetpilingRes& operator=(const xSheetpilingRes&) = default;
    xSheetpilingRes& operator=(xSheetpilingRes&&) noexcept = default;

    virtual void reset() { combinations.clear(); }

    DASTEL_IO_CLASS()

    std::vector<xCombResults> combinations;
};
