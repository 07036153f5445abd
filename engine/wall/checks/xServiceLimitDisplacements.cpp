/*
 * Compares the wall's transverse displacements at the head and at the excavation level with their
 * admissible values, one record per combination that enables the check. check() first has
 * collectDispl() copy the displacements out of the FEM diagrams, then sets the limits on the
 * records, which derive their factors on demand. getSfMin() reduces these to one governing factor
 * and gathers messages, so it belongs after check(). Records are appended, so a fresh calculation
 * needs reset() first.
 */
#include "engine/wall/checks/xServiceLimitDisplacements.h"

#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

#include <algorithm>

slsCheckInfo* slsCheckInfo::clone() const {
    return new slsCheckInfo(*this);
}

std::string slsCheckInfo::getString() const {
    std::string text = iTranslate("Verifica a degli spostamenti non soddisfatta: comb=");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(sf);
    text += iTranslate(", sezione=");
    text += dastel::formatGeneral(position);
    return text;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xServiceLimitDispCombRes)

void xServiceLimitDispCombRes::reset() {
    xCheckCombID::reset();
    HeadPos = 0.0;
    JtsPos = 0.0;
    Jtsdisp = 0.0;
    Headdisp = 0.0;
    JtsLim = 0.0;
    HeadLim = 0.0;
}

double xServiceLimitDispCombRes::getSfHead() const {
    return CalculateSF(Headdisp, HeadLim);
}

double xServiceLimitDispCombRes::getSfJts() const {
    return CalculateSF(Jtsdisp, JtsLim);
}

double xServiceLimitDispCombRes::getSf() const {
    return std::min(getSfHead(), getSfJts());
}

osg::ref_ptr<xCheckInfo> xServiceLimitDispCombRes::getCheckInfo() const {
    osg::ref_ptr<slsCheckInfo> info = new slsCheckInfo;
    info->combIndex = m_combIndex;
    info->combName = m_combName;
    info->idObj = m_idObj;
    const double sfJts = getSfJts(), sfHead = getSfHead();
    // On a tie the excavation level is reported. With 0.8 there and 0.9 at the head, the message
    // carries 0.8 and JtsPos.
    if (sfJts <= sfHead) {
        info->sf = sfJts;
        info->position = JtsPos;
    } else {
        info->sf = sfHead;
        info->position = HeadPos;
    }
    return info;
}

// The identification as its own frame first, then the six numbers.
void xServiceLimitDispCombRes::Write(outstream& os) const {
    xCheckCombID::pub_write(os);
    // This sequence differs from the field declarations and must match Read: all six are doubles,
    // so a swap on one side would load values into the wrong fields without any error.
    os << Jtsdisp << Headdisp << HeadPos << JtsPos << JtsLim << HeadLim;
}

void xServiceLimitDispCombRes::Read(instream& is, int) {
    xCheckCombID::pub_read(is);
    is >> Jtsdisp >> Headdisp >> HeadPos >> JtsPos >> JtsLim >> HeadLim;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xServiceLimitDisplacements)

void xServiceLimitDisplacements::reset() {
    xBaseResults::reset();
    dispCombRes.clear();
}

DastelErrorType xServiceLimitDisplacements::check(unsigned int jts, const xSheetpilingData& data,
                                                  const std::vector<xCombResults>& results) {
    // The cast gives null both for an absent wall and for one of another type; either ends the
    // check before any record is added.
    const auto* wall = dynamic_cast<const xPile_Sheetpiling*>(data.wall.get());
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    // On an error the limits are not applied, so records appended before it keep limits of 0.
    const DastelErrorType code = collectDispl(wall->getIdObj(), jts, data.loadCombs, results);
    if (code != DASTEL_OK)
        return code;
    for (xServiceLimitDispCombRes& r : dispCombRes)
        r.check(wall->checkSettings.getJtsDispLim(), wall->checkSettings.getHeadDispLim());
    return DASTEL_OK;
}

DastelErrorType xServiceLimitDisplacements::collectDispl(std::int64_t idObj, unsigned int jts,
                                                         const std::vector<xLoadComb>& combs,
                                                         const std::vector<xCombResults>& results) {
    if (combs.size() != results.size())
        return DASTEL_ERR_RESULT_COUNT;
    // Node jts is a zero-based index, so jts = 4 needs 5 points. Widening before the addition
    // keeps the largest unsigned value from wrapping to 0 where size_t is wider.
    const std::size_t need = static_cast<std::size_t>(jts) + 1;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        const xLoadComb& comb = combs[i];
        const xFemResults& fem = results[i].femResults;
        // These tests come before the enable test, so a combination that skips this check can
        // still stop the collection.
        if (comb.checks.empty())
            return DASTEL_ERR_NO_CHECK_ENABLED;
        // The node count is that of the axial diagram; the transverse one is read, so a stored
        // result whose diagrams differ in length is refused the same way.
        if (fem.axialDisp.points.size() < need || fem.transDisp.points.size() < need)
            return DASTEL_ERR_NODE_COUNT_MISMATCH;
        if (!comb.checkActive(CHECK_DISPLACEMENTS))
            continue;
        xServiceLimitDispCombRes r;
        r.setCheckID(idObj, comb.getcombIndex(), comb.getCombName());
        const diag_Point& head = fem.transDisp.points[0];
        const diag_Point& excavation = fem.transDisp.points[jts];
        r.setHeadPos(head.x);
        r.setHeaddisp(head.y);
        r.setJtsPos(excavation.x);
        r.setJtsdisp(excavation.y);
        dispCombRes.push_back(r);
    }
    return DASTEL_OK;
}

double xServiceLimitDisplacements::getSfMin(xCheckInfoList* messages) {
    double sf = 1e10;
    int index = 0;
    for (std::size_t i = 0; i < dispCombRes.size(); ++i) {
        const double s = dispCombRes[i].getSf();
        // Strict comparison keeps the first of equal factors. Factors 0.9, 0.95, 0.7 give messages
        // for 0.9 and 0.7 only, then sf 0.7 and index 2.
        if (s < sf) {
            sf = s;
            index = static_cast<int>(i);
            if (s < 1.0 && messages)
                messages->push_back(dispCombRes[i].getCheckInfo());
        }
    }
    setSf(sf);
    // A position in dispCombRes, not a combination index; it is also 0 when there are no records.
    setIndex(index);
    return sf;
}

void xServiceLimitDisplacements::Write(outstream& os) const {
    // Only the records are written here; getSfMin() derives the factor and index from them again.
    dastel::write_vec_obj(dispCombRes, os);
}

void xServiceLimitDisplacements::Read(instream& is, int) {
    dastel::read_vec_obj(dispCombRes, is);
}
