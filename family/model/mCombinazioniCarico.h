#pragma once
// The load combinations of a family calculation scenario, as one property value (type
// "mCombinazioniCarico"): the ordered combinations (mCombinazione) and the ordered load
// conditions they weigh (weak links to mLoadConditionGroup). Every combination holds one
// coefficient record per load condition, in condition order; a condition whose object is gone
// keeps its place (and its records) until it is removed.
//
// mCombinazione: the description (UTF-8), the checks it runs (bit i = check i of the eight
// checks), the kind (0 ultimate, 1 seismic, 2 rare, 3 frequent, 4 quasi-permanent), the
// spectrum (its unique id, -1 for none, and a weak link resolved from it), the seismic factor,
// the partial factors of the four soil parameters (tangent of the shearing resistance angle,
// effective cohesion, undrained strength, unit weight) as single factors and as
// action/resistance pairs, the nine factors of the ultimate-limit-state checks, the
// favourable/unfavourable factors of the permanent actions (one pair, and a structural and a
// geotechnical pair) and one {favourable, unfavourable, enabled} record per load condition.
//
// Stream form (record version 1, registry stream types): int version, int n and n condition
// ids (longs, -1 for a condition that is gone), int m and m combinations: string description,
// int checks, int kind, long spectrum id, double seismic factor, 4 doubles soil factors,
// 9 doubles check factors, 2 doubles permanent pair, int k = n and k (double, double, bool)
// condition records, 4 × 2 doubles action/resistance pairs, 2 doubles structural permanent,
// 2 doubles geotechnical permanent. A read fills the condition links only through
// resolveLinks(owner), which the owning object calls from its own resolveLinks.

#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"

#include "ferrow_export.h"

#include <osg/observer_ptr>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class iInStream;
class iNodeGroup;
class iOutStream;

// A favourable and an unfavourable factor.
struct FERROW_EXPORT mCoeffFavSfav {
    double favourable = 1.0;
    double unfavourable = 1.0;
    bool operator==(const mCoeffFavSfav& other) const = default;
};

// How one load condition takes part in one combination.
struct FERROW_EXPORT mCoeffCondizione {
    double favourable = 1.0;
    double unfavourable = 1.0;
    bool enabled = true;
    bool operator==(const mCoeffCondizione& other) const = default;
};

// The factor of one soil parameter where it acts as an action and where it resists.
struct FERROW_EXPORT mCoeffAzioneResistenza {
    double action = 1.0;
    double resistance = 1.0;
    bool operator==(const mCoeffAzioneResistenza& other) const = default;
};

class FERROW_EXPORT mCombinazione {
public:
    // Compares every field; the spectrum link by the object it points to.
    bool operator!=(const mCombinazione& other) const;
    bool operator==(const mCombinazione& other) const { return !(*this != other); }

    std::string description;
    int checks = 0;
    int kind = 0;
    std::int32_t spectrumId = -1;
    osg::observer_ptr<mSpettroBaseGroup> spectrum;
    double seismicFactor = 1.0;
    std::array<double, 4> geotechnicalCoefficients{1.0, 1.0, 1.0, 1.0};
    std::array<double, 9> checkCoefficients{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    mCoeffFavSfav permanentActions;
    std::vector<mCoeffCondizione> conditionCoefficients;
    std::array<mCoeffAzioneResistenza, 4> geotechnicalPairs;
    mCoeffFavSfav structuralPermanentActions;
    mCoeffFavSfav geotechnicalPermanentActions;
};

class FERROW_EXPORT mCombinazioniCarico {
public:
    static constexpr int RecordVersion = 1;

    std::vector<mCombinazione>& getSetCombinazioni() { return m_combinazioni; }
    const std::vector<mCombinazione>& getSetCombinazioni() const { return m_combinazioni; }
    std::vector<osg::observer_ptr<mLoadConditionGroup>>& getCondizioni() { return m_condizioni; }
    const std::vector<osg::observer_ptr<mLoadConditionGroup>>& getCondizioni() const { return m_condizioni; }

    // A new combination before `index` (appended when index is the number of combinations or
    // out of range): description "", kind 0, no checks, no spectrum, every factor 1.0 and one
    // record {1.0, 1.0, true} per load condition.
    void insertCombinazione(int index);
    // Appends the condition and a record {1.0, 1.0, true} to every combination; nothing for
    // null or a condition already in the set.
    void addCondizione(mLoadConditionGroup* condition);
    // Removes the condition and its record from every combination; nothing when absent.
    void removeCondizione(mLoadConditionGroup* condition);

    // Every field of every combination, the conditions by identity.
    bool operator!=(const mCombinazioniCarico& other) const;
    bool operator==(const mCombinazioniCarico& other) const { return !(*this != other); }

    void write(iOutStream& out) const;
    // Reads a record written by write(). On a refused version, an impossible count or a
    // combination whose condition records do not match the conditions, the stream is failed,
    // false is returned and the value is left as it was.
    bool read(iInStream& in);
    // Points the condition and spectrum links at the objects whose ids the record held,
    // looked up from `owner` (a condition not found stays as a link to nothing; a spectrum not
    // found leaves the link empty and keeps the id).
    void resolveLinks(iNodeGroup& owner);
    // Replaces every stored id equal to oldUid by newUid.
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid);

private:
    std::vector<mCombinazione> m_combinazioni;
    std::vector<osg::observer_ptr<mLoadConditionGroup>> m_condizioni;
    // The condition ids of the last read, until resolveLinks.
    std::vector<std::int32_t> m_condizioniIds;
};
