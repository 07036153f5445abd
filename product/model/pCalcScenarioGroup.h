#pragma once
// The product's calculation scenario (the objects of the layer "mScenariLayer"): the family's
// scenario with the load combinations of a calculation, the one property "combinations" (a
// pCombinationSet, registry category "Combinations"). A new scenario holds one default
// combination and no condition.
//
// Beside the set it keeps what the record stores for its links: the spectrum id of every
// combination (-1 for none) and the id of every condition link (-1 for an expired one). Every
// stored change of the set brings both lists in step with it. resolveLinks() rebinds the links
// after loading: spectra whose id names a spectrum, conditions whose id names a load condition;
// a condition that is gone drops out with its factors in every combination. updateTargetUid()
// re-targets the ids of both lists and the factor entries of every combination, so a scenario
// copied into another document keeps its conditions and their factors.
//
// The record (class version 3): int n, n combinations (pCombination's stream form), int and the
// condition ids (longs), int and the spectrum ids (longs), then per combination the two doubles
// of soil factor 4 (permeability). Version 1 stores the checks as a bit set and five ULS
// factors; version 2 has no permeability factors ({1.0, 1.0}). A negative count, or one the
// record cannot hold, fails the read of the scenario.
//
// pCalcScenarioECGroup (Eurocode) and pCalcScenarioNTGroup (NTC 2018) add only their names.

#include "family/model/mCalcScenarioBaseGroup.h"
#include "product/model/pBrenmoClass.h"
#include "product/model/pCombination.h"

#include "brenmo_export.h"

#include <cstdint>
#include <vector>

class BRENMO_EXPORT pCalcScenarioGroup : public mCalcScenarioBaseGroup {
    BRENMO_CLASS(pCalcScenarioGroup, mCalcScenarioBaseGroup, 3, "Brenmo")
    KESTRUM_PROPERTY(pCombinationSet, combinations)

public:
    pCalcScenarioGroup();
    pCalcScenarioGroup(const pCalcScenarioGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The held set's combination i (null out of range), valid until the set is replaced.
    pCombination* getCombination(int i) { return m_combinations.getCombination(i); }
    int getNumCombinations() const { return m_combinations.getNumCombinations(); }
    std::vector<osg::observer_ptr<mLoadConditionGroup>>& getConditions() { return m_combinations.getConditions(); }

    // The ids the record stores for the links.
    const std::vector<std::int32_t>& getSpectrumUids() const { return _spectrumUids; }
    const std::vector<std::int32_t>& getConditionUids() const { return _conditionUids; }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pCalcScenarioGroup() override;

    void slotcombinationsChanged(Kestrum* sender, pCombinationSet value);

    static void readCheckablePartialFacPair(iInStream& in, pCheckablePartialFacPair& pair) {
        brenmo::readCheckablePartialFacPair(in, pair);
    }
    static void writeCheckablePartialFacPair(iOutStream& out, const pCheckablePartialFacPair& pair) {
        brenmo::writeCheckablePartialFacPair(out, pair);
    }

private:
    void registerProperties();
    // The set stored with both combination signals blocked.
    void storeQuietly(const pCombinationSet& value);
    bool readCombinations(iInStream& in, int version);
    bool readUidList(iInStream& in, std::vector<std::int32_t>& list);
    void readPermeabilityFactors(iInStream& in);

    std::vector<std::int32_t> _spectrumUids;
    std::vector<std::int32_t> _conditionUids;
};

class BRENMO_EXPORT pCalcScenarioECGroup : public pCalcScenarioGroup {
    BRENMO_CLASS(pCalcScenarioECGroup, pCalcScenarioGroup, 1, "Brenmo")
public:
    pCalcScenarioECGroup() = default;
    pCalcScenarioECGroup(const pCalcScenarioECGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : pCalcScenarioGroup(source, copyop) {}

protected:
    ~pCalcScenarioECGroup() override = default;
};

class BRENMO_EXPORT pCalcScenarioNTGroup : public pCalcScenarioGroup {
    BRENMO_CLASS(pCalcScenarioNTGroup, pCalcScenarioGroup, 1, "Brenmo")
public:
    pCalcScenarioNTGroup() = default;
    pCalcScenarioNTGroup(const pCalcScenarioNTGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : pCalcScenarioGroup(source, copyop) {}

protected:
    ~pCalcScenarioNTGroup() override = default;
};
