#pragma once
// The model check of the pile wall ("Controllo paratia", run under "Vorlak::PileSPCheck"): the
// wall and its excavation depth, its material, design criterion, section and drawing
// parameters, its soil-spring intervals, its anchors with their materials and criteria, and the
// selected calculation's centre grid and scenario; then every value of the objects the
// calculation reads (wall, section, material, criterion, soils, anchors with their steel and
// criteria, loads, calculation settings, centre grid, spectra) against the domain the property
// grid holds for it, so a stored value outside is reported with its object and reason as the
// grid would refuse it typed. Every finding is an item whose id begins with "Vesk::" and which
// offers no tool; any error keeps the calculation from running. Without a wall only
// "Vesk::nopile" is reported. The block changes nothing in the document.

#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include <cstdint>
#include <string>

class pCalculationGroup;
class pPileSheetPilingGroup;
class mTerrenoGroup;
class pVeskCriterionClsBaseGroup;
class iNodeGroup;
class Kestrum;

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
    // The values of the objects the calculation reads against their domains (checkValueDomains):
    // the wall, its section, material and criterion, the anchors with their steel and criteria,
    // the loads, and with a calculation its settings, its centre grid and the spectra of its
    // combinations (the soils are checked by checkSoil).
    void checkModelDomains(pPileSheetPilingGroup* wall, pCalculationGroup* calculation);
    // Every numeric value of `object` that has a domain in the property grid's table
    // (kestrum::getPropertyDomain, by declaring class, in the shown unit, a related bound read on
    // the object) and lies outside it: one item "Vesk::" + property, "Valore fuori range", an
    // error or, for a domain that only warns, a warning, whose description names the object and
    // gives the value, the bounds and their reason. A value that a range check of this block has
    // already reported on the object with the same or a heavier weight is not reported again.
    void checkValueDomains(iNodeGroup* object);
    // "<class alias> '<name>': ".
    static std::string objectLead(Kestrum* object);
};
