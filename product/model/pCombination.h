#pragma once
// The load combinations of a calculation scenario, as plain values (copied by value, no class
// record, no properties, no signals).
//
// pFacTerrenoPair (also named pPartialFacPair): the two factors of one soil parameter, where
// it acts as an action and where it acts as a resistance. pCheckablePartialFacPair: how one
// load condition takes part in one combination (active, favourable and unfavourable factor).
//
// pCombination: one combination: name, kind, spectrum link, seismic factor, the checks it
// runs (a missing key counts as off), five soil-factor pairs (tangent of the shearing
// resistance angle, effective cohesion, undrained strength, unit weight, permeability), the
// resistance factors of the ultimate checks (keys 0 to 7, 1.0 when new), the factors of the
// three predefined conditions and the factors of the scenario's own conditions, keyed by the
// condition's unique id. Two combinations compare field by field with exact comparisons, so a
// NaN factor always differs.
//
// pCombinationSet: the scenario's load conditions (weak links, in order) and its combinations
// (in order). Every combination holds one factor entry per live condition.
//
// Stream form of one combination inside the scenario's record (registry stream types):
// string name, int type, double seismic factor, int n and n (int check, bool on), eight
// doubles (action, resistance of soil factors 0 to 3), int m and m (int key, double factor),
// three (bool, double, double) of the predefined conditions, int k and k (long id, bool,
// double, double) in key order. The spectrum and soil factor 4 are stored by the scenario.

#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"

#include "engine/wall/model/xNameTables.h"

#include "brenmo_export.h"

#include <osg/observer_ptr>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class iInStream;
class iOutStream;

class BRENMO_EXPORT pFacTerrenoPair {
public:
    pFacTerrenoPair(double action = 1.0, double resistance = 1.0) : action(action), resistance(resistance) {}
    bool operator==(const pFacTerrenoPair& other) const {
        return action == other.action && resistance == other.resistance;
    }
    bool operator!=(const pFacTerrenoPair& other) const { return !(*this == other); }

    double action;
    double resistance;
};

using pPartialFacPair = pFacTerrenoPair;

class BRENMO_EXPORT pCheckablePartialFacPair {
public:
    pCheckablePartialFacPair() = default;
    pCheckablePartialFacPair(bool active, double favourable, double unfavourable)
        : active(active), favourable(favourable), unfavourable(unfavourable) {}
    bool operator==(const pCheckablePartialFacPair& other) const {
        return active == other.active && favourable == other.favourable && unfavourable == other.unfavourable;
    }
    bool operator!=(const pCheckablePartialFacPair& other) const { return !(*this == other); }

    bool active = true;
    double favourable = 1.0;
    double unfavourable = 1.0;
};

class BRENMO_EXPORT pCombination {
public:
    // The translated "Combinazione", type 0, no spectrum, seismic factor 1.0, no checks, soil
    // factors {1.0, 1.0}, eight ULS factors 1.0, predefined pairs {true, 1.0, 1.0}, no
    // condition entries.
    pCombination();

    // The entry of `uid`; {false, 1.0, 1.0} for -1 or an id without an entry.
    pCheckablePartialFacPair getConditionPartialFactors(long uid) const;
    // Overwrites an existing entry only.
    void setConditionPartialFactors(long uid, pCheckablePartialFacPair factors);
    // Adds an entry only when `uid` has none.
    void addConditionPartialFactors(long uid, const pCheckablePartialFacPair& factors);
    void removeConditionPartialFactors(long uid);

    bool isCheckOn(pCheckTypes check) const;
    void setCheckOn(pCheckTypes check, bool on);

    bool operator!=(const pCombination& other) const;
    bool operator==(const pCombination& other) const { return !(*this != other); }

    // The combination's stream form; read starts from the defaults and follows the scenario
    // record's version (1: checks as a bit set, ULS factors as five doubles). Counts of 0 or
    // less read no entries; a count the stream cannot hold fails the stream.
    void write(iOutStream& out) const;
    void read(iInStream& in, int version);

    std::string name;
    pCombinationTypes type = COMB_NON_SEISMIC_SLU;
    osg::observer_ptr<mSpettroBaseGroup> spectrum;
    double seismicFactor = 1.0;
    std::map<pCheckTypes, bool> checks;
    std::array<pFacTerrenoPair, 5> soilFactors;
    std::map<checkUlsFactors, double> ulsFactors;
    std::array<pCheckablePartialFacPair, 3> predefinedFactors;
    std::map<long, pCheckablePartialFacPair> conditionFactors;

private:
    void readChecks(iInStream& in, int version);
    void readUlsFactors(iInStream& in, int version);
    void readConditionFactors(iInStream& in);
};

class BRENMO_EXPORT pCombinationSet {
public:
    std::vector<pCombination>& getCombinations() { return combinations; }
    const std::vector<pCombination>& getCombinations() const { return combinations; }
    std::vector<osg::observer_ptr<mLoadConditionGroup>>& getConditions() { return conditions; }
    const std::vector<osg::observer_ptr<mLoadConditionGroup>>& getConditions() const { return conditions; }
    int getNumCombinations() const { return int(combinations.size()); }
    // Null when i is negative or not below the number of combinations.
    pCombination* getCombination(int i);
    const pCombination* getCombination(int i) const;
    void setCombinations(const std::vector<pCombination>& value);

    // Appends a link and an entry {true, 1.0, 1.0} in every combination (nothing for null or a
    // condition already linked).
    void addCondition(mLoadConditionGroup* condition);
    // Removes the first live link to the condition and its entries (nothing when absent).
    void removeCondition(mLoadConditionGroup* condition);
    void appendNewCombination();
    // A copy of combination src (named "Copia di " + its name) or, when src names none, a new
    // one with entries for every live condition; inserted before pos, or appended when pos is
    // out of range.
    void insertCombination(int pos, int src);
    void removeCombination(int i);

    bool operator!=(const pCombinationSet& other) const;
    bool operator==(const pCombinationSet& other) const { return !(*this != other); }

    std::vector<pCombination> combinations;
    std::vector<osg::observer_ptr<mLoadConditionGroup>> conditions;
};

namespace brenmo {

// Bool, double, double.
BRENMO_EXPORT void readCheckablePartialFacPair(iInStream& in, pCheckablePartialFacPair& pair);
BRENMO_EXPORT void writeCheckablePartialFacPair(iOutStream& out, const pCheckablePartialFacPair& pair);

} // namespace brenmo
