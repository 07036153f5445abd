/*
 * Keeps a scenario's set of load combinations in step with two id lists, one for the spectrum of
 * each combination and one for the set's load conditions. While the program runs, the links lead
 * and the changed signal rebuilds the ids from them. On loading it is the other way round: reading
 * stores the ids, and resolveLinks later turns them into links once the objects can be found.
 * Steps that must leave the ids alone store the set with its signals blocked or write into it
 * directly.
 */
#include "product/model/pCalcScenarioGroup.h"

#include "platform/kestrum/iStream.h"
#include "platform/nodwell/sigslot.h"

#include <algorithm>

namespace {

// The smallest combination record: empty name, type, seismic factor, empty check list, eight
// soil doubles, empty ULS list, three predefined pairs, empty condition list.
constexpr std::int64_t kMinCombinationBytes = 4 + 4 + 8 + 4 + 8 * 8 + 4 + 3 * (1 + 8 + 8) + 4;

// The local reference ends on return, so the raw pointer owns nothing and is meant for immediate
// use. An expired or empty link gives null.
template <class T> T* observed(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> target;
    return link.lock(target) ? target.get() : nullptr;
}

} // namespace

pCalcScenarioGroup::pCalcScenarioGroup() {
    registerProperties();
    pCombinationSet set;
    set.insertCombination(0, -1);
    set_combinations(set);
    // The slot is not connected yet, so the id list is set by hand to match the one combination
    // inserted above.
    _spectrumUids = {-1};
    combinationsChanged.connect(this, &pCalcScenarioGroup::slotcombinationsChanged);
}

pCalcScenarioGroup::pCalcScenarioGroup(const pCalcScenarioGroup& source, const osg::CopyOp& copyop)
    : mCalcScenarioBaseGroup(source, copyop) {
    registerProperties();
    if (&source != this)
        set_combinations(source.m_combinations);
    // Ids are copied, not rebuilt from links, so a source that was read but not yet resolved
    // passes its pending ids on.
    _spectrumUids = source._spectrumUids;
    _conditionUids = source._conditionUids;
    combinationsChanged.connect(this, &pCalcScenarioGroup::slotcombinationsChanged);
}

pCalcScenarioGroup::~pCalcScenarioGroup() = default;

void pCalcScenarioGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "pCombinationSet", "combinations", "Combinations",
                              &pCalcScenarioGroup::get_combinations, &pCalcScenarioGroup::set_combinations);
    });
}

// Rebuilds both lists by position, with -1 for a missing target: three combinations where just the
// second has a spectrum, id 42, give {-1, 42, -1}.
void pCalcScenarioGroup::slotcombinationsChanged(Kestrum*, pCombinationSet value) {
    _spectrumUids.assign(value.combinations.size(), -1);
    for (std::size_t i = 0; i < value.combinations.size(); ++i) {
        if (mSpettroBaseGroup* spectrum = observed(value.combinations[i].spectrum))
            _spectrumUids[i] = spectrum->getUniqueId();
    }
    _conditionUids.assign(value.conditions.size(), -1);
    for (std::size_t j = 0; j < value.conditions.size(); ++j) {
        if (mLoadConditionGroup* condition = observed(value.conditions[j]))
            _conditionUids[j] = condition->getUniqueId();
    }
}

// With the signals blocked, the slot cannot overwrite ids that have no live link yet. The guards
// lift the block on leaving the scope.
void pCalcScenarioGroup::storeQuietly(const pCombinationSet& value) {
    const sigslot::block_guard changing(combinationsChanging);
    const sigslot::block_guard changed(combinationsChanged);
    set_combinations(value);
}

void pCalcScenarioGroup::resolveLinks() {
    mCalcScenarioBaseGroup::resolveLinks();
    pCombinationSet set = m_combinations;
    for (std::size_t i = 0; i < set.combinations.size(); ++i) {
        // A list shorter than the set (never written so) counts as -1 for the rest.
        const std::int32_t uid = i < _spectrumUids.size() ? _spectrumUids[i] : -1;
        if (uid == -1)
            continue;
        if (auto* spectrum = dynamic_cast<mSpettroBaseGroup*>(findObjectByUniqueId(uid)))
            set.combinations[i].spectrum = spectrum;
    }
    // Conditions are rebuilt from the ids, and ids that find no condition are dropped. With {7,
    // -1, 9} and 9 not found, the list becomes {7} and factors keyed by 9 are erased below. An
    // unresolved spectrum id, by contrast, stays in its list.
    set.conditions.clear();
    std::vector<std::int32_t> found;
    for (std::int32_t uid : _conditionUids) {
        if (uid == -1)
            continue;
        if (auto* condition = dynamic_cast<mLoadConditionGroup*>(findObjectByUniqueId(uid))) {
            set.conditions.emplace_back(condition);
            found.push_back(uid);
        }
    }
    _conditionUids = found;
    for (pCombination& combination : set.combinations) {
        std::erase_if(combination.conditionFactors, [&](const auto& entry) {
            return std::find(found.begin(), found.end(), std::int32_t(entry.first)) == found.end();
        });
    }
    storeQuietly(set);
}

void pCalcScenarioGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mCalcScenarioBaseGroup::updateTargetUid(oldUid, newUid);
    if (oldUid == newUid)
        return;
    std::replace(_conditionUids.begin(), _conditionUids.end(), oldUid, newUid);
    std::replace(_spectrumUids.begin(), _spectrumUids.end(), oldUid, newUid);
    pCombinationSet set = m_combinations;
    bool moved = false;
    for (pCombination& combination : set.combinations) {
        auto entry = combination.conditionFactors.find(oldUid);
        if (entry == combination.conditionFactors.end())
            continue;
        // Copied first because erasing invalidates the iterator. Factors already held under the
        // new id are overwritten.
        const pCheckablePartialFacPair factors = entry->second;
        combination.conditionFactors.erase(entry);
        combination.conditionFactors[newUid] = factors;
        moved = true;
    }
    if (moved)
        storeQuietly(set);
}

// n combinations by the rules of the record's version, stored through the setter.
bool pCalcScenarioGroup::readCombinations(iInStream& in, int version) {
    const std::int32_t n = in.readInt();
    // The count is checked against the smallest record, 143 bytes, before resize, so a corrupt
    // count cannot trigger a huge allocation.
    if (in.fail() || n < 0 || !in.canHold(n, kMinCombinationBytes)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    pCombinationSet set;
    set.combinations.resize(std::size_t(n));
    for (pCombination& combination : set.combinations) {
        combination.read(in, version);
        if (in.fail())
            return false;
    }
    // Reached after every record has been read, so a failure leaves the held set as it was. The
    // setter signals, and the slot resets both id lists.
    set_combinations(set);
    return true;
}

// A counted list of ids (longs).
bool pCalcScenarioGroup::readUidList(iInStream& in, std::vector<std::int32_t>& list) {
    const std::int32_t count = in.readInt();
    if (in.fail() || count < 0 || !in.canHold(count, 4)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    std::vector<std::int32_t> ids(std::size_t(count), -1);
    for (std::int32_t& id : ids)
        id = in.readLong();
    if (in.fail())
        return false;
    // The caller's list is replaced after a complete read; a count of zero gives an empty list and
    // succeeds.
    list = std::move(ids);
    return true;
}

// Soil factor 4 of every combination, written into the held set (no signal).
void pCalcScenarioGroup::readPermeabilityFactors(iInStream& in) {
    // Going through the setter here would run the slot and replace the ids just read with -1,
    // since their links are not resolved yet.
    for (pCombination& combination : m_combinations.combinations) {
        const double action = in.readDouble();
        const double resistance = in.readDouble();
        if (in.fail())
            return;
        combination.soilFactors[4] = pFacTerrenoPair(action, resistance);
    }
}

void pCalcScenarioGroup::read(iInStream& in, int version) {
    if (!readCombinations(in, version))
        return;
    // Must follow the combinations, whose setter overwrites both lists.
    if (!readUidList(in, _conditionUids) || !readUidList(in, _spectrumUids))
        return;
    if (version >= 3)
        readPermeabilityFactors(in);
}

// Must mirror the order in read, including the trailing factor pairs expected from version 3 on.
// Ids come from the lists, not the links, so an unresolved spectrum id survives a save.
void pCalcScenarioGroup::write(iOutStream& out) {
    out.writeInt(m_combinations.getNumCombinations());
    for (const pCombination& combination : m_combinations.combinations)
        combination.write(out);
    out.writeInt(std::int32_t(_conditionUids.size()));
    for (std::int32_t uid : _conditionUids)
        out.writeLong(uid);
    out.writeInt(std::int32_t(_spectrumUids.size()));
    for (std::int32_t uid : _spectrumUids)
        out.writeLong(uid);
    for (const pCombination& combination : m_combinations.combinations) {
        out.writeDouble(combination.soilFactors[4].action);
        out.writeDouble(combination.soilFactors[4].resistance);
    }
}
