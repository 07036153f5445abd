/*
 * Holds the load combinations of a scenario with their checks and partial factors, and the set
 * that ties them to the load conditions. A combination files its condition factors by the
 * condition's unique id, and pCombinationSet adds or removes the link and these entries together,
 * so the two stay matched. write puts out the counted form of the lists, while read also accepts
 * the fixed lists of version 1. The read methods return nothing: a failure shows in the state of
 * the stream, which the caller has to test. The spectrum link is compared but is not part of a
 * combination's stream form.
 */
#include "product/model/pCombination.h"

#include "engine/wall/model/xLoadComb.h"
#include "platform/kestrum/iStream.h"
#include "translation/Lingwe.h"

#include <osg/ref_ptr>

namespace {

// Bytes of the smallest entry of each counted list of the record.
constexpr std::int64_t kCheckEntryBytes = 4 + 1;
constexpr std::int64_t kUlsEntryBytes = 4 + 8;
// The id, the flag and two doubles make 21 bytes, so a count of 1000 is accepted only if the
// stream can still hold 21000.
constexpr std::int64_t kConditionEntryBytes = 4 + 1 + 8 + 8;

// A count read from the stream: entries to read (none for 0 or less), or -1 when the stream
// cannot hold them (the stream is then failed).
int entriesToRead(iInStream& in, std::int32_t count, std::int64_t entryBytes) {
    // A count of zero or less is an empty list and leaves the stream good.
    if (in.fail() || count <= 0)
        return 0;
    // Tested before any loop starts, so a damaged count cannot cause a long run of reads. The
    // result is 0 here as well, and only the fail bit tells this case from an empty list.
    if (!in.canHold(count, entryBytes)) {
        in.setstate(std::ios::failbit);
        return 0;
    }
    return count;
}

// Gives null for an expired or unset link. The reference taken by lock ends on return, so the
// pointer does not keep the object alive; the callers here compare it or ask for its id at once.
template <class T> const T* observedCondition(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> target;
    return link.lock(target) ? target.get() : nullptr;
}

} // namespace

namespace brenmo {

void readCheckablePartialFacPair(iInStream& in, pCheckablePartialFacPair& pair) {
    pair.active = in.readBool();
    pair.favourable = in.readDouble();
    pair.unfavourable = in.readDouble();
}

void writeCheckablePartialFacPair(iOutStream& out, const pCheckablePartialFacPair& pair) {
    out.writeBool(pair.active);
    out.writeDouble(pair.favourable);
    out.writeDouble(pair.unfavourable);
}

} // namespace brenmo

// --- pCombination ------------------------------------------------------------------------------

pCombination::pCombination() : name(iTranslate("Combinazione")) {
    // Every key the engine knows gets the neutral factor 1.0, so a key that a record leaves out
    // still has a value.
    for (const auto& entry : *xcheckUlsFactorsMap())
        ulsFactors[entry.first] = 1.0;
}

pCheckablePartialFacPair pCombination::getConditionPartialFactors(long uid) const {
    // The id -1 stands for no condition and is never looked up. Like an unknown id it gives an
    // inactive pair with both factors 1.0, so the caller need not test for a missing entry.
    const auto found = uid == -1 ? conditionFactors.end() : conditionFactors.find(uid);
    if (found == conditionFactors.end())
        return pCheckablePartialFacPair(false, 1.0, 1.0);
    return found->second;
}

// Changes an existing entry only. An unknown id is ignored, which keeps factors from appearing for
// a condition the set does not link.
void pCombination::setConditionPartialFactors(long uid, pCheckablePartialFacPair factors) {
    if (uid == -1)
        return;
    const auto found = conditionFactors.find(uid);
    if (found != conditionFactors.end())
        found->second = factors;
}

void pCombination::addConditionPartialFactors(long uid, const pCheckablePartialFacPair& factors) {
    // emplace leaves an entry that is already there untouched, so adding an id again does not
    // reset its factors.
    conditionFactors.emplace(uid, factors);
}

void pCombination::removeConditionPartialFactors(long uid) {
    conditionFactors.erase(uid);
}

// A check without an entry counts as off.
bool pCombination::isCheckOn(pCheckTypes check) const {
    const auto found = checks.find(check);
    return found != checks.end() && found->second;
}

void pCombination::setCheckOn(pCheckTypes check, bool on) {
    checks[check] = on;
}

bool pCombination::operator!=(const pCombination& other) const {
    if (name != other.name || type != other.type)
        return true;
    // Spectra are compared by identity, not by content; two links that are both expired or unset
    // count as equal.
    if (observedCondition(spectrum) != observedCondition(other.spectrum))
        return true;
    if (seismicFactor != other.seismicFactor)
        return true;
    // With equal sizes and unique keys, looking up one side's entries in the other is enough. A
    // missing check and one stored as off count as different here, although isCheckOn answers
    // false for both.
    if (checks.size() != other.checks.size())
        return true;
    for (const auto& [check, on] : checks) {
        const auto found = other.checks.find(check);
        if (found == other.checks.end() || found->second != on)
            return true;
    }
    // Covers every soil factor, including the one that write leaves out.
    for (std::size_t i = 0; i < soilFactors.size(); ++i) {
        if (soilFactors[i].action != other.soilFactors[i].action ||
            soilFactors[i].resistance != other.soilFactors[i].resistance)
            return true;
    }
    for (std::size_t i = 0; i < predefinedFactors.size(); ++i) {
        if (predefinedFactors[i] != other.predefinedFactors[i])
            return true;
    }
    if (conditionFactors.size() != other.conditionFactors.size())
        return true;
    // Both maps are walked in step, which relies on their giving the keys in the same order. The
    // size test before it keeps b from running past its end.
    for (auto a = conditionFactors.begin(), b = other.conditionFactors.begin(); a != conditionFactors.end();
         ++a, ++b) {
        if (a->first != b->first || a->second != b->second)
            return true;
    }
    if (ulsFactors.size() != other.ulsFactors.size())
        return true;
    for (const auto& [key, factor] : ulsFactors) {
        const auto found = other.ulsFactors.find(key);
        if (found == other.ulsFactors.end() || found->second != factor)
            return true;
    }
    return false;
}

void pCombination::write(iOutStream& out) const {
    out.writeString(name);
    out.writeInt(type);
    out.writeDouble(seismicFactor);
    out.writeInt(std::int32_t(checks.size()));
    for (const auto& [check, on] : checks) {
        out.writeInt(check);
        out.writeBool(on);
    }
    // Only the factors 0 to 3 belong here. Factor 4 is stored by the scenario record behind its id
    // lists, so writing it here would shift every field that follows.
    for (int i = 0; i < 4; ++i) {
        out.writeDouble(soilFactors[i].action);
        out.writeDouble(soilFactors[i].resistance);
    }
    out.writeInt(std::int32_t(ulsFactors.size()));
    for (const auto& [key, factor] : ulsFactors) {
        out.writeInt(key);
        out.writeDouble(factor);
    }
    for (const pCheckablePartialFacPair& pair : predefinedFactors)
        brenmo::writeCheckablePartialFacPair(out, pair);
    out.writeInt(std::int32_t(conditionFactors.size()));
    for (const auto& [uid, pair] : conditionFactors) {
        out.writeLong(std::int32_t(uid));
        brenmo::writeCheckablePartialFacPair(out, pair);
    }
}

// The order has to match write field by field, since nothing in the stream names a field. The
// version matters only for the checks and the ULS factors.
void pCombination::read(iInStream& in, int version) {
    name = in.readString();
    type = pCombinationTypes(in.readInt());
    seismicFactor = in.readDouble();
    readChecks(in, version);
    for (int i = 0; i < 4; ++i) {
        soilFactors[i].action = in.readDouble();
        soilFactors[i].resistance = in.readDouble();
    }
    readUlsFactors(in, version);
    for (pCheckablePartialFacPair& pair : predefinedFactors)
        brenmo::readCheckablePartialFacPair(in, pair);
    readConditionFactors(in);
}

// The ten checks off, then a bit set (version 1) or counted (check, on) pairs.
void pCombination::readChecks(iInStream& in, int version) {
    xLoadComb::initChecks(checks);
    // The same int is the bit set in version 1 and the number of entries later.
    const std::int32_t x = in.readInt();
    if (version < 2) {
        // Bit t is check t: a value of 5, binary 101, turns on checks 0 and 2. The cast to
        // unsigned keeps the shift well defined when the top bit is set.
        for (int t = 0; t < 10; ++t)
            checks[pCheckTypes(t)] = ((std::uint32_t(x) >> t) & 1u) != 0;
        return;
    }
    const int n = entriesToRead(in, x, kCheckEntryBytes);
    for (int i = 0; i < n && !in.fail(); ++i) {
        const auto check = pCheckTypes(in.readInt());
        checks[check] = in.readBool();
    }
}

// Five doubles for keys 0, 1, 2, 3 and 5 (version 1), or counted (key, factor) pairs.
void pCombination::readUlsFactors(iInStream& in, int version) {
    if (version == 1) {
        // The order of this list is the order of the doubles in the stream.
        for (checkUlsFactors key : {ULS_DOWNSTREAM_SOIL, ULS_GLOBAL_STABILITY, ULS_PILE_BASE,
                                    ULS_PILE_SHAFT_COMPRESSION, ULS_ANCHORS})
            ulsFactors[key] = in.readDouble();
        // Version 1 has no values for these keys, so they are set to 1.0 and nothing held before
        // the read remains.
        for (checkUlsFactors key : {ULS_PILE_SHAFT_TENSION, ULS_PIPING, ULS_UPLIFT})
            ulsFactors[key] = 1.0;
        return;
    }
    // The count is read as an argument, hence before entriesToRead tests the stream, so a failed
    // read gives no entries. Keys missing from the list keep the value they had.
    const int m = entriesToRead(in, in.readInt(), kUlsEntryBytes);
    for (int i = 0; i < m && !in.fail(); ++i) {
        const auto key = checkUlsFactors(in.readInt());
        ulsFactors[key] = in.readDouble();
    }
}

// Counted (id, pair) entries; a repeated id keeps its first entry.
void pCombination::readConditionFactors(iInStream& in) {
    // Emptied first, because emplace would otherwise keep entries from before the read.
    conditionFactors.clear();
    const int k = entriesToRead(in, in.readInt(), kConditionEntryBytes);
    for (int i = 0; i < k && !in.fail(); ++i) {
        const long uid = in.readLong();
        pCheckablePartialFacPair pair;
        brenmo::readCheckablePartialFacPair(in, pair);
        // An entry cut off by the end of the stream is dropped, not stored half read.
        if (!in.fail())
            conditionFactors.emplace(uid, pair);
    }
}

// --- pCombinationSet ---------------------------------------------------------------------------

pCombination* pCombinationSet::getCombination(int i) {
    // The pointer leads into the vector, so inserting or removing a combination can make it
    // invalid.
    return i < 0 || i >= getNumCombinations() ? nullptr : &combinations[std::size_t(i)];
}

const pCombination* pCombinationSet::getCombination(int i) const {
    return i < 0 || i >= getNumCombinations() ? nullptr : &combinations[std::size_t(i)];
}

void pCombinationSet::setCombinations(const std::vector<pCombination>& value) {
    if (&value != &combinations)
        combinations = value;
}

void pCombinationSet::addCondition(mLoadConditionGroup* condition) {
    if (!condition)
        return;
    // A condition is linked once at most; adding it again changes neither the links nor the
    // factors.
    for (const auto& link : conditions) {
        if (observedCondition(link) == condition)
            return;
    }
    conditions.emplace_back(condition);
    // Every combination gets an entry under the new id, which setConditionPartialFactors needs
    // before it can change anything.
    for (pCombination& combination : combinations)
        combination.addConditionPartialFactors(condition->getUniqueId(), pCheckablePartialFacPair());
}

void pCombinationSet::removeCondition(mLoadConditionGroup* condition) {
    if (!condition)
        return;
    for (auto link = conditions.begin(); link != conditions.end(); ++link) {
        if (observedCondition(*link) == condition) {
            conditions.erase(link);
            for (pCombination& combination : combinations)
                combination.removeConditionPartialFactors(condition->getUniqueId());
            // Leaves at once: erase has made the iterator invalid, and addCondition allows no
            // second link to the same condition.
            return;
        }
    }
}

void pCombinationSet::appendNewCombination() {
    // The source -1 is out of range, which makes a fresh combination, and the position is the end.
    insertCombination(getNumCombinations(), -1);
}

void pCombinationSet::insertCombination(int pos, int src) {
    pCombination combination;
    if (const pCombination* source = getCombination(src)) {
        // Copied into a local before the vector grows, since source points into that vector and an
        // insertion may move its elements. With three combinations, pos 1 and src 2, the copy of
        // the third becomes the second and the old second and third move up by one.
        combination = *source;
        combination.name = std::string(iTranslate("Copia di ")) + source->name;
    } else {
        // A fresh combination starts with a default pair for each condition still alive; expired
        // links have no id to file one under.
        for (const auto& link : conditions) {
            if (const mLoadConditionGroup* condition = observedCondition(link))
                combination.addConditionPartialFactors(condition->getUniqueId(), pCheckablePartialFacPair());
        }
    }
    // A position outside the list, negative ones included, appends.
    if (pos >= 0 && pos < getNumCombinations())
        combinations.insert(combinations.begin() + pos, std::move(combination));
    else
        combinations.push_back(std::move(combination));
}

void pCombinationSet::removeCombination(int i) {
    // An index out of range is ignored.
    if (i >= 0 && i < getNumCombinations())
        combinations.erase(combinations.begin() + i);
}

bool pCombinationSet::operator!=(const pCombinationSet& other) const {
    if (combinations.size() != other.combinations.size())
        return true;
    // Order counts: the same combinations in another sequence make the sets different.
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        if (combinations[i] != other.combinations[i])
            return true;
    }
    if (conditions.size() != other.conditions.size())
        return true;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // Compares the linked objects, so expired links at the same place are equal whatever they
        // once pointed to.
        if (observedCondition(conditions[i]) != observedCondition(other.conditions[i]))
            return true;
    }
    return false;
}
