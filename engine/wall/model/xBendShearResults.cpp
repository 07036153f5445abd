/*
 * Finds the governing bending or shear safety factor of the wall and streams the results. The
 * search is nested: xBendShearResults asks each combination for its minimum, and the combination
 * goes through its points, taking the lower of the shear and bending factors. Both levels save
 * their minimum and index in xBaseResults, so a search from the top also refreshes the
 * combinations. One message list is handed down through both levels and may be null.
 */
#include "engine/wall/model/xBendShearResults.h"

#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <locale>
#include <sstream>

concreteCheckInfo* concreteCheckInfo::clone() const {
    return new concreteCheckInfo(*this);
}

// Default stream formatting (six significant digits) in the classic locale, so the decimal
// separator is a dot whatever locale the process runs in.
std::string concreteCheckInfo::getString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << iTranslate(isShear ? "Verifica a taglio non soddisfatta: comb="
                               : "Verifica a pressoflessione non soddisfatta: comb=");
    text << combName;
    text << iTranslate(", sf=") << sf;
    text << iTranslate(", sezione=") << z;
    return text.str();
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xFlexCheck)

double xFlexCheck::getSf() const {
    return CalculateSF(M, Mres);
}

void xFlexCheck::Write(outstream& os) const {
    os << N << M << Mres;
}

void xFlexCheck::Read(instream& is, int) {
    is >> N >> M >> Mres;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xSectionCheck)

void xSectionCheck::reset() {
    z = 0.0;
    shear.reset();
    flex.reset();
}

double xSectionCheck::getSf() const {
    return std::min(CalculateSF(shear.getVd(), shear.getVRd()), flex.getSf());
}

void xSectionCheck::Write(outstream& os) const {
    os << z;
    shear.pub_write(os);
    flex.pub_write(os);
}

void xSectionCheck::Read(instream& is, int) {
    is >> z;
    shear.pub_read(is);
    flex.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBendShearCombResults)

void xBendShearCombResults::reset() {
    sectionChecks.clear();
    // Both bases have a reset and this override stands in for both, so each has to be called by
    // name.
    xBaseResults::reset();
    xCheckCombID::reset();
}

double xBendShearCombResults::getSfMin(xCheckInfoList* messages) {
    // Starting again from the reset values keeps an earlier minimum from surviving a repeated
    // search; without points the result is 1e10 with index 0.
    m_sf = 1e10;
    m_index = 0;
    for (std::size_t k = 0; k < sectionChecks.size(); ++k) {
        const xSectionCheck& point = sectionChecks[k];
        // The two factors are computed apart instead of through getSf, because the message must
        // tell which of them governs.
        const double sV = CalculateSF(point.shear.getVd(), point.shear.getVRd());
        const double sM = CalculateSF(point.flex.M, point.flex.Mres);
        const double s = std::min(sV, sM);
        // Point minima of 1.2, 0.9, 0.95 and 0.7 give messages for points 1 and 3 and leave
        // m_index at 3.
        if (s < m_sf) {
            m_sf = s;
            m_index = static_cast<int>(k);
            if (m_sf < 1.0 && messages) {
                osg::ref_ptr<concreteCheckInfo> info = new concreteCheckInfo;
                info->sf = m_sf;
                // Equal factors are reported as bending.
                info->isShear = sV < sM;
                info->z = point.z;
                info->idObj = getIdObj();
                info->combIndex = getCombIndex();
                info->combName = getCombName();
                messages->push_back(info);
            }
        }
    }
    return m_sf;
}

void xBendShearCombResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    xCheckCombID::pub_write(os);
    write_vec_obj(sectionChecks, os);
}

void xBendShearCombResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    xCheckCombID::pub_read(is);
    read_vec_obj(sectionChecks, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBendShearResults)

void xBendShearResults::reset() {
    combResults.clear();
    xBaseResults::reset();
}

double xBendShearResults::getSfMin(xCheckInfoList* messages) {
    m_sf = 1e10;
    m_index = 0;
    for (std::size_t i = 0; i < combResults.size(); ++i) {
        // Each combination starts its own search at 1e10, so minima of 0.8 and then 0.9 both
        // produce messages although the second does not lower the overall minimum.
        const double s = combResults[i].getSfMin(messages);
        // Minima of 1.3, 0.8 and 0.8 give index 2. A combination without points returns 1e10 and
        // still takes the index while nothing smaller has been found.
        if (s <= m_sf) {
            m_sf = s;
            m_index = static_cast<int>(i);
        }
    }
    return m_sf;
}

void xBendShearResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(combResults, os);
}

void xBendShearResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(combResults, is);
}
