#pragma once
// The model check of the pile wall ("Controllo paratia", run under "Vorlak::PileSPCheck"): the
// wall and its excavation depth, its material, design criterion, section and drawing
// parameters, its soil-spring intervals, its anchors with their materials and criteria, and the
// selected calculation's centre grid and scenario. Every finding is an item whose id begins
// with "Vesk::" and which offers no tool; any error keeps the calculation from running. Without
// a wall only "Vesk::nopile" is reported. The block changes nothing in the document.

#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include <cstdint>
#include <string>

class pCalculationGroup;
class pPileSheetPilingGroup;
class mTerrenoGroup;
class pVeskCriterionClsBaseGroup;

class pPileSPExceptionBlock : public pPileSPBaseExceptionBlock {
    KESTRUM_DECLARE(pPileSPExceptionBlock, pPileSPBaseExceptionBlock, 1)

public:
    pPileSPExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;

    // Range checks of a registry value: each pushes one item "Vesk::" + property name of the
    // given type when the value fails. With `inclusive` the bounds themselves pass.
    static void checkMinimum(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                             const std::string& property, double value, double minimum, bool inclusive);
    static void checkMinimumInt(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                                const std::string& property, std::int32_t value, std::int32_t minimum,
                                bool inclusive);
    static void checkInterval(iExceptionBlock* block, iExceptionItem::ItemType type, iNodeGroup* object,
                              const std::string& property, double value, double minimum, double maximum,
                              bool inclusive);

private:
    void checkWallGeometry(pPileSheetPilingGroup* wall);
    void checkSoils();
    void checkSoil(mTerrenoGroup* soil);
    void checkWallMaterial(pPileSheetPilingGroup* wall);
    void checkCriterion(pPileSheetPilingGroup* wall);
    void checkCriterionValues(pVeskCriterionClsBaseGroup* criterion);
    void checkHeadDisplacementLimit(pVeskCriterionClsBaseGroup* criterion);
    void checkSection(pPileSheetPilingGroup* wall);
    void checkDrawingParameters(pPileSheetPilingGroup* wall);
    void checkSpringIntervals(pPileSheetPilingGroup* wall);
    void checkAnchors();
    void checkCentreGrid(pCalculationGroup* calculation);
    void checkScenario(pCalculationGroup* calculation);
};
