#include "engine/wall/checks/xCappingBeam.h"

#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

namespace dastel {

std::vector<TraveLoad> collectTraveLoads(const std::vector<xCombResults>& results,
                                         const std::vector<xLoadComb>& combs,
                                         const xStructuralAnchorDesign& anchorResults,
                                         const std::vector<xAnchor>& anchors, double Htrave, double extension,
                                         double m) {
    std::vector<TraveLoad> loads;
    const std::size_t count = std::min(results.size(), combs.size());
    for (std::size_t j = 0; j < count; ++j) {
        if (!combs[j].checkActive(CHECK_BEAM_STRUCTURAL))
            continue;
        const xCombResults& r = results[j];
        TraveLoad load;
        load.combIndex = r.getcombIndex();
        load.combName = r.getCombName();

        // The anchors fixed to the beam: their heads lie within its height.
        bool anchored = false;
        double q = 0.0;
        for (const xStrAnchorResults& anchor : anchorResults.anchorList) {
            for (const xStrAnchorCombRes& res : anchor.combList) {
                if (res.getCombIndex() != r.getcombIndex() || res.headDepth < 0.0 || res.headDepth > Htrave)
                    continue;
                const auto input = std::find_if(anchors.begin(), anchors.end(), [&](const xAnchor& a) {
                    return a.getIdObj() == res.getIdObj();
                });
                if (input == anchors.end())
                    continue;
                anchored = true;
                q += res.getFd() / (extension / input->getNumber());
            }
        }
        if (anchored) {
            load.q = q;
            load.P = 0.0;
        } else {
            // The wall from the head to depth m as a simply supported span: the head's share.
            double P = 0.0;
            for (const xFemNodeData_pos& applied : r.femResults.appliedLoads)
                P += applied.data[1] * (m - applied.position) / m;
            load.q = 0.0;
            load.P = std::fabs(P);
        }
        loads.push_back(std::move(load));
    }
    return loads;
}

osg::ref_ptr<rect_ConcreteSection> buildTraveSection(const xReinforcement_SettingsTrave& settings,
                                                     const xMaterialProps& material, double b, double h) {
    osg::ref_ptr<xRectReinfSettings> rules = new xRectReinfSettings;
    rules->percMinValle = settings.minPercent / 2.0;
    rules->percMinMonte = settings.minPercent / 2.0;
    rules->percMaxValle = settings.maxPercent / 2.0;
    rules->percMaxMonte = settings.maxPercent / 2.0;
    rules->percCompTesa = 100.0;
    rules->cornerBars = true;
    rules->materials = material;
    rules->bracketSettings = settings.stirrups;
    rules->setBarDiam(static_cast<double>(settings.barDiameter));
    // A negative bar step adds nothing (as an unsigned count it would be some four billion).
    rules->setStep(static_cast<unsigned int>(std::max<xlong32>(0, settings.barsStep)));
    rules->setCover(settings.cover);
    osg::ref_ptr<rect_ConcreteSection> section = new rect_ConcreteSection(b, h, rules.get());
    section->build();
    return section;
}

DastelErrorType designTrave(const std::vector<xCombResults>& results, const std::vector<xLoadComb>& combs,
                            const xStructuralAnchorDesign& anchorResults, const xSheetpilingData& data,
                            TraveResults& trave) {
    trave.reset();
    const auto* wall = dynamic_cast<const xPile_Sheetpiling*>(data.wall.get());
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    const xReinforcement_Settings* rules = wall->checkSettings.reinfSettings.get();
    if (!rules)
        return DASTEL_ERR_REINF_SETTINGS_INVALID;

    const double s = wall->getSpacing();
    trave.Btrave = wall->getBtrave();
    trave.Htrave = wall->getHtrave();
    trave.material = rules->materials;
    trave.settings = rules->traveSettings;

    const double m = std::max(trave.Htrave, wall->getDepth());
    if (m < getTolerances()->samePoint)
        return DASTEL_OK;
    // Every combination is paired with its result; none is read past the list.
    if (results.size() != combs.size())
        return DASTEL_ERR_RESULT_COUNT;

    std::vector<TraveLoad> loads =
        collectTraveLoads(results, combs, anchorResults, data.anchors, trave.Htrave, wall->getExtension(), m);
    const std::size_t n = loads.size();
    if (n == 0)
        loads.emplace_back();

    // The beam lies on the wall head and bends in the horizontal plane under the anchor forces
    // and head loads: its lever arm is Btrave, the size across the wall, and its bars lie on
    // the faces towards and away from the soil. The section is Htrave wide and Btrave deep.
    osg::ref_ptr<rect_ConcreteSection> section =
        buildTraveSection(trave.settings, trave.material, trave.Htrave, trave.Btrave);
    section->beginDesign(s);
    trave.results.combResults.resize(n);

    // Simply supported span of two pile spacings: mid-span moment and support shear.
    const double l = 2.0 * s;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const TraveLoad& r = loads[i];
        const double M = r.q * l * l / 8.0 + r.P * l / 4.0;
        const double V = r.q * l / 2.0 + r.P / 2.0;
        section->AxialDesign(0.0, M);
        section->ShearDesign(V);
        if (n > 0) {
            xBendShearCombResults& comb = trave.results.combResults[i];
            comb.setCheckID(wall->getIdObj(), r.combIndex, r.combName);
            xSectionCheck point;
            point.flex.N = 0.0;
            point.flex.M = M;
            point.shear.setVd(V);
            point.z = s;
            comb.sectionChecks.push_back(point);
        }
    }

    osg::ref_ptr<xReinfCrossSection> designed = section->getReinforcement();
    if (auto* rect = dynamic_cast<xReinfRectSection*>(designed.get())) {
        trave.designReinf = rect;
        trave.checkReinf = rect->clone();
    }
    trave.checkDone = false;
    if (n > 0) {
        trave.check();
        trave.checkDone = true;
    }
    return DASTEL_OK;
}

} // namespace dastel

void TraveResults::check() {
    // Bending in the horizontal plane: Htrave wide, Btrave deep (see designTrave).
    osg::ref_ptr<rect_ConcreteSection> section = buildTraveSection(settings, material, Htrave, Btrave);
    section->setReinforcement(osg::ref_ptr<xReinfCrossSection>(checkReinf.get()));
    for (xBendShearCombResults& comb : results.combResults) {
        if (comb.sectionChecks.empty())
            continue;
        xSectionCheck& point = comb.sectionChecks.front();
        point.flex.Mres = section->getAbsMresist(point.flex.N, point.flex.M >= 0.0);
        section->ShearChek(point.shear.getVd(), point.shear);
    }
    results.getSfMin(nullptr);
}
