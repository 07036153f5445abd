#pragma once
// Design of the capping beam on the wall head: a simply supported rectangular beam of span
// twice the pile spacing, loaded by the anchors fixed to it or, without such anchors, by the
// share of the wall's applied loads that the head carries. Lengths in mm, forces in N.

#include "dastel_export.h"

#include "engine/wall/checks/xConcreteSection.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xTraveResults.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class xAnchor;
class xCombResults;
class xLoadComb;
class xSheetpilingData;
class xStructuralAnchorDesign;

// The loads of the beam in one combination.
struct DASTEL_EXPORT TraveLoad {
    double q = 0.0;    // uniform load on the beam, N/mm
    double P = 0.0;    // point load at mid-span, N
    int combIndex = 0; // of the combination
    std::string combName;
};

namespace dastel {

// One record per combination j whose capping-beam check is on (combs[j], paired with
// results[j]): with anchor results of that combination whose head lies within 0..Htrave, q is
// the sum of their design forces spread over the plan length each anchor serves,
// Fd / (extension / number of anchors of the row); without, P is |Σ V (m - y) / m| over the
// applied nodal loads (transverse force V at depth y). Anchor results whose anchor is not in
// anchors load nothing.
DASTEL_EXPORT std::vector<TraveLoad> collectTraveLoads(const std::vector<xCombResults>& results,
                                         const std::vector<xLoadComb>& combs,
                                         const xStructuralAnchorDesign& anchorResults,
                                         const std::vector<xAnchor>& anchors, double Htrave, double extension,
                                         double m);

// A built rectangular section b × h with rectangular settings made from the capping-beam
// settings: half the minimum and maximum ratio on each face, faces kept equal, corner bars.
DASTEL_EXPORT osg::ref_ptr<rect_ConcreteSection> buildTraveSection(const xReinforcement_SettingsTrave& settings,
                                                     const xMaterialProps& material, double b, double h);

// Designs and checks the capping beam of data's wall for every combination that enables it
// (results and combs paired, one result per combination) and fills trave. 5 without a wall,
// 20 without reinforcement settings, 15 when the results do not pair with the combinations.
DASTEL_EXPORT DastelErrorType designTrave(const std::vector<xCombResults>& results, const std::vector<xLoadComb>& combs,
                            const xStructuralAnchorDesign& anchorResults, const xSheetpilingData& data,
                            TraveResults& trave);

} // namespace dastel

using dastel::buildTraveSection;
using dastel::collectTraveLoads;
using dastel::designTrave;
