#pragma once
// Serviceability check of the wall displacements: per combination that enables it, the
// transverse displacement of the wall head and at the excavation level against the admissible
// values of the wall's check settings. Lengths in mm.

#include "dastel_export.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

class xCombResults;
class xSheetpilingData;

// Message of a failed displacement check; position is the depth of the governing node.
class DASTEL_EXPORT slsCheckInfo : public xCheckInfo {
public:
    slsCheckInfo() = default;
    slsCheckInfo(const slsCheckInfo&) = default;
    slsCheckInfo& operator=(const slsCheckInfo&) = default;

    slsCheckInfo* clone() const override;
    // "Verifica a degli spostamenti non soddisfatta: comb=<name>, sf=<sf>, sezione=<position>",
    // translated, numbers as "%g".
    std::string getString() const override;

    double position = 0.0;

protected:
    ~slsCheckInfo() override = default;
};

// The displacements of one combination and their admissible values.
class DASTEL_EXPORT xServiceLimitDispCombRes : public xCheckCombID {
public:
    xServiceLimitDispCombRes() = default;
    xServiceLimitDispCombRes(const xServiceLimitDispCombRes&) = default;
    xServiceLimitDispCombRes& operator=(const xServiceLimitDispCombRes&) = default;

    // The six numbers 0, identification reset (id -1, index 0, no name).
    void reset() override;

    DASTEL_IO_CLASS()

    double getHeadPos() const { return HeadPos; }
    void setHeadPos(double v) { HeadPos = v; }
    double getJtsPos() const { return JtsPos; }
    void setJtsPos(double v) { JtsPos = v; }
    double getJtsdisp() const { return Jtsdisp; }
    void setJtsdisp(double v) { Jtsdisp = v; }
    double getHeaddisp() const { return Headdisp; }
    void setHeaddisp(double v) { Headdisp = v; }
    double getJtsLim() const { return JtsLim; }
    double getHeadLim() const { return HeadLim; }

    // Sets the admissible displacements.
    void check(double jtsLim, double headLim) {
        JtsLim = jtsLim;
        HeadLim = headLim;
    }

    double getSfHead() const; // CalculateSF(Headdisp, HeadLim)
    double getSfJts() const;  // CalculateSF(Jtsdisp, JtsLim)
    double getSf() const;     // the smaller of the two
    // A message for this record: the excavation-level factor and depth when it is not larger
    // than the head's, else the head's.
    osg::ref_ptr<xCheckInfo> getCheckInfo() const;

private:
    double HeadPos = 0.0;  // depth of the wall head node
    double JtsPos = 0.0;   // depth of the node at the excavation level
    double Jtsdisp = 0.0;  // transverse displacement at the excavation level
    double Headdisp = 0.0; // transverse displacement of the wall head
    double JtsLim = 0.0;   // admissible displacement at the excavation level
    double HeadLim = 0.0;  // admissible displacement of the wall head
};

// The displacement check of a calculation.
class DASTEL_EXPORT xServiceLimitDisplacements : public xBaseResults {
public:
    xServiceLimitDisplacements() = default;
    xServiceLimitDisplacements(const xServiceLimitDisplacements&) = default;
    xServiceLimitDisplacements(xServiceLimitDisplacements&&) noexcept = default;
    xServiceLimitDisplacements& operator=(const xServiceLimitDisplacements&) = default;
    xServiceLimitDisplacements& operator=(xServiceLimitDisplacements&&) noexcept = default;

    // Safety factor and index reset, no records.
    void reset() override;

    DASTEL_IO_CLASS()

    // collectDispl with the wall's id and the input's combinations, then the wall's limits on
    // every record. 5 without a wall.
    DastelErrorType check(unsigned int jts, const xSheetpilingData& data,
                          const std::vector<xCombResults>& results);
    // Appends a record per combination that enables the check: head (point 0) and node jts
    // of the transverse-displacement diagram. 15 when the counts differ, 19 for a combination
    // with no check at all, 9 when a result has no node jts; earlier records stay.
    DastelErrorType collectDispl(std::int64_t idObj, unsigned int jts, const std::vector<xLoadComb>& combs,
                                 const std::vector<xCombResults>& results);

    // The smallest record factor (1e10 for none), also kept with its index; a record that
    // lowers the running minimum below 1 adds its message when messages is not null.
    double getSfMin(xCheckInfoList* messages);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xServiceLimitDispCombRes> dispCombRes;
};
