/*
 * Keeps load combinations aligned with the conditions they weigh, and converts the set to and from
 * a stream record. The alignment is by position: index k means the same condition in m_condizioni,
 * in each combination's conditionCoefficients and, while it is filled, in m_condizioniIds, so
 * adding and removing change them together. Reading works on locals, commits at the end and leaves
 * the links empty until resolveLinks() looks up the ids. The accessors hand out the vectors
 * themselves, so code that edits them takes over the duty of keeping them aligned.
 */
#include "family/model/mCombinazioniCarico.h"

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowStream.h"
#include "platform/kestrum/iStream.h"

#include <osg/ref_ptr>

#include <algorithm>

namespace {

// The smallest combination in the stream form: empty description, checks, kind, spectrum id,
// seismic factor, 4 + 9 + 2 doubles, the record count, 8 + 2 + 2 doubles.
constexpr std::int64_t kCombinazioneMinBytes = 4 + 4 + 4 + 4 + 8 + (4 + 9 + 2) * 8 + 4 + (8 + 2 + 2) * 8;
constexpr std::int64_t kCoeffCondizioneBytes = 8 + 8 + 1;

// Returns null for an empty link or one whose object is gone. The strong reference ends with the
// function, so the plain pointer keeps nothing alive and is meant for immediate use.
template <class T> T* combinazioniObserved(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> target;
    return link.lock(target) ? target.get() : nullptr;
}

void combinazioniWritePair(iOutStream& out, const mCoeffFavSfav& pair) {
    out.writeDouble(pair.favourable);
    out.writeDouble(pair.unfavourable);
}

void combinazioniReadPair(iInStream& in, mCoeffFavSfav& pair) {
    pair.favourable = in.readDouble();
    pair.unfavourable = in.readDouble();
}

} // namespace

// Two links that both point to nothing count as equal. Doubles are compared exactly, so a NaN
// factor makes a combination differ even from itself.
bool mCombinazione::operator!=(const mCombinazione& other) const {
    return description != other.description || checks != other.checks || kind != other.kind ||
           spectrumId != other.spectrumId ||
           combinazioniObserved(spectrum) != combinazioniObserved(other.spectrum) ||
           seismicFactor != other.seismicFactor ||
           geotechnicalCoefficients != other.geotechnicalCoefficients ||
           checkCoefficients != other.checkCoefficients || permanentActions != other.permanentActions ||
           conditionCoefficients != other.conditionCoefficients ||
           geotechnicalPairs != other.geotechnicalPairs ||
           structuralPermanentActions != other.structuralPermanentActions ||
           geotechnicalPermanentActions != other.geotechnicalPermanentActions;
}

void mCombinazioniCarico::insertCombinazione(int index) {
    mCombinazione combinazione;
    combinazione.conditionCoefficients.assign(m_condizioni.size(), mCoeffCondizione());
    if (index >= 0 && index < int(m_combinazioni.size()))
        m_combinazioni.insert(m_combinazioni.begin() + index, std::move(combinazione));
    else
        m_combinazioni.push_back(std::move(combinazione));
}

void mCombinazioniCarico::addCondizione(mLoadConditionGroup* condition) {
    if (!condition)
        return;
    // A second entry for the same condition would give it two records in each combination, and
    // removeCondizione() would take out only the first.
    for (const auto& link : m_condizioni)
        if (combinazioniObserved(link) == condition)
            return;
    m_condizioni.emplace_back(condition);
    // The id list is in use only between read() and resolveLinks(). With three resolved conditions
    // and an empty list, an id added here would land at index 0, and the next resolveLinks() would
    // point the first link at the new condition.
    if (!m_condizioniIds.empty())
        m_condizioniIds.push_back(condition->getUniqueId());
    for (mCombinazione& combinazione : m_combinazioni)
        combinazione.conditionCoefficients.push_back(mCoeffCondizione());
}

void mCombinazioniCarico::removeCondizione(mLoadConditionGroup* condition) {
    if (!condition)
        return;
    for (std::size_t k = 0; k < m_condizioni.size(); ++k) {
        if (combinazioniObserved(m_condizioni[k]) != condition)
            continue;
        m_condizioni.erase(m_condizioni.begin() + std::ptrdiff_t(k));
        // Ids still waiting for resolveLinks() move up with the links, or the later ones would be
        // resolved into the wrong places.
        if (k < m_condizioniIds.size())
            m_condizioniIds.erase(m_condizioniIds.begin() + std::ptrdiff_t(k));
        for (mCombinazione& combinazione : m_combinazioni)
            if (k < combinazione.conditionCoefficients.size())
                combinazione.conditionCoefficients.erase(combinazione.conditionCoefficients.begin() +
                                                         std::ptrdiff_t(k));
        return;
    }
}

bool mCombinazioniCarico::operator!=(const mCombinazioniCarico& other) const {
    // The size test must come first, since the loop below indexes both lists with the same k.
    if (m_combinazioni != other.m_combinazioni || m_condizioni.size() != other.m_condizioni.size())
        return true;
    for (std::size_t k = 0; k < m_condizioni.size(); ++k)
        if (combinazioniObserved(m_condizioni[k]) != combinazioniObserved(other.m_condizioni[k]))
            return true;
    // Pending ids count too, so a set with conditions that was just read differs from the same set
    // after resolveLinks() has cleared them.
    return m_condizioniIds != other.m_condizioniIds;
}

void mCombinazioniCarico::write(iOutStream& out) const {
    out.writeInt(RecordVersion);
    out.writeInt(std::int32_t(m_condizioni.size()));
    for (std::size_t k = 0; k < m_condizioni.size(); ++k) {
        // A live object's current id wins, then the id still pending from a read, then -1. A set
        // written before its links are resolved thus keeps the ids it was read with.
        std::int32_t uid = k < m_condizioniIds.size() ? m_condizioniIds[k] : -1;
        if (const mLoadConditionGroup* condition = combinazioniObserved(m_condizioni[k]))
            uid = condition->getUniqueId();
        out.writeLong(uid);
    }
    out.writeInt(std::int32_t(m_combinazioni.size()));
    for (const mCombinazione& c : m_combinazioni) {
        out.writeString(c.description);
        out.writeInt(c.checks);
        out.writeInt(c.kind);
        // The stored id is written, not that of the linked object, so code that assigns the
        // spectrum has to set spectrumId with it.
        out.writeLong(c.spectrumId);
        out.writeDouble(c.seismicFactor);
        for (double v : c.geotechnicalCoefficients)
            out.writeDouble(v);
        for (double v : c.checkCoefficients)
            out.writeDouble(v);
        combinazioniWritePair(out, c.permanentActions);
        // read() refuses the record unless this count equals the number of conditions, so the
        // alignment must hold at the time of writing.
        out.writeInt(std::int32_t(c.conditionCoefficients.size()));
        for (const mCoeffCondizione& record : c.conditionCoefficients) {
            out.writeDouble(record.favourable);
            out.writeDouble(record.unfavourable);
            out.writeBool(record.enabled);
        }
        for (const mCoeffAzioneResistenza& pair : c.geotechnicalPairs) {
            out.writeDouble(pair.action);
            out.writeDouble(pair.resistance);
        }
        combinazioniWritePair(out, c.structuralPermanentActions);
        combinazioniWritePair(out, c.geotechnicalPermanentActions);
    }
}

bool mCombinazioniCarico::read(iInStream& in) {
    const std::int32_t version = in.readInt();
    // Older and newer versions are refused alike: the record carries no length by which an unknown
    // layout could be skipped.
    if (in.fail() || version != RecordVersion) {
        in.setstate(std::ios::failbit);
        return false;
    }
    const std::int32_t n = ferrow::readCount(in, 4);
    if (n < 0)
        return false;
    std::vector<std::int32_t> ids(std::size_t(n), -1);
    for (std::int32_t& id : ids)
        id = in.readLong();
    // The least size of a combination is 24 + 120 + 4 + 96 = 244 bytes, so a count of 1000 calls
    // for at least 244,000 bytes of data.
    const std::int32_t m = ferrow::readCount(in, kCombinazioneMinBytes);
    if (m < 0)
        return false;
    auto combinazioni = std::vector<mCombinazione>(std::size_t(m));
    for (mCombinazione& c : combinazioni) {
        c.description = in.readString();
        c.checks = in.readInt();
        c.kind = in.readInt();
        c.spectrumId = in.readLong();
        c.seismicFactor = in.readDouble();
        for (double& v : c.geotechnicalCoefficients)
            v = in.readDouble();
        for (double& v : c.checkCoefficients)
            v = in.readDouble();
        combinazioniReadPair(in, c.permanentActions);
        const std::int32_t k = ferrow::readCount(in, kCoeffCondizioneBytes);
        if (k < 0)
            return false;
        if (k != n) { // one record per condition, or the set makes no sense
            in.setstate(std::ios::failbit);
            return false;
        }
        c.conditionCoefficients.resize(std::size_t(k));
        for (mCoeffCondizione& record : c.conditionCoefficients) {
            record.favourable = in.readDouble();
            record.unfavourable = in.readDouble();
            record.enabled = in.readBool();
        }
        for (mCoeffAzioneResistenza& pair : c.geotechnicalPairs) {
            pair.action = in.readDouble();
            pair.resistance = in.readDouble();
        }
        combinazioniReadPair(in, c.structuralPermanentActions);
        combinazioniReadPair(in, c.geotechnicalPermanentActions);
        // Ends at the first broken combination instead of running through the remaining ones on a
        // failed stream.
        if (in.fail())
            return false;
    }
    // Still needed when m is 0, as the check inside the loop then never runs.
    if (in.fail())
        return false;
    // The members change only from here on, which is why each early return above leaves the old
    // value whole. The links start empty, one for each id.
    m_combinazioni = std::move(combinazioni);
    m_condizioni.assign(std::size_t(n), osg::observer_ptr<mLoadConditionGroup>());
    m_condizioniIds = std::move(ids);
    return true;
}

void mCombinazioniCarico::resolveLinks(iNodeGroup& owner) {
    for (std::size_t k = 0; k < m_condizioniIds.size() && k < m_condizioni.size(); ++k) {
        const std::int32_t uid = m_condizioniIds[k];
        // A condition that was gone when the record was written keeps its place as an empty link,
        // so the records after it stay aligned.
        if (uid == -1)
            continue;
        if (auto* condition = dynamic_cast<mLoadConditionGroup*>(owner.findObjectByUniqueId(uid)))
            m_condizioni[k] = condition;
    }
    // Ids that were not found are dropped as well: with 7, -1, 9 and no object 9, the next write
    // gives 7, -1, -1. A spectrum id stays stored and can be looked up again by a later call.
    m_condizioniIds.clear();
    for (mCombinazione& c : m_combinazioni) {
        if (c.spectrumId == -1)
            continue;
        if (auto* spectrum = dynamic_cast<mSpettroBaseGroup*>(owner.findObjectByUniqueId(c.spectrumId)))
            c.spectrum = spectrum;
    }
}

void mCombinazioniCarico::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    // Only pending ids need this, because write() asks a live condition for its current id. An
    // oldUid of -1 must not be passed, as it would give newUid to the entries that stand for none.
    std::replace(m_condizioniIds.begin(), m_condizioniIds.end(), oldUid, newUid);
    for (mCombinazione& c : m_combinazioni)
        if (c.spectrumId == oldUid)
            c.spectrumId = newUid;
}
