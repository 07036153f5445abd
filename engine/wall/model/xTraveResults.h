#pragma once
// Results of the capping-beam design: the beam's size, the settings and materials used, the
// mid-span check of every combination that asks for it, the designed reinforcement and the
// copy of it that the check verifies; and the message of a failed beam check.

#include "dastel_export.h"

#include "engine/wall/model/xBendShearResults.h"
#include "engine/wall/model/xMaterialProps.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xReinforcement.h"
#include "engine/wall/model/xReinforcementSettings.h"

#include <osg/ref_ptr>

#include <string>

// Message of a failed capping-beam check: shear (isShear) or bending with axial force.
class DASTEL_EXPORT concreteTraveCheckInfo : public concreteCheckInfo {
public:
    concreteTraveCheckInfo() = default;
    // The fields of a message of the section check.
    explicit concreteTraveCheckInfo(const concreteCheckInfo& other) : concreteCheckInfo(other) {}
    concreteTraveCheckInfo(const concreteTraveCheckInfo&) = default;
    concreteTraveCheckInfo& operator=(const concreteTraveCheckInfo&) = default;

    concreteTraveCheckInfo* clone() const override;
    // "Verifica a taglio|pressoflessione della trave non soddisfatta: comb=<name>, sf<sf>",
    // translated, the safety factor with six significant digits; no position.
    std::string getString() const override;

protected:
    ~concreteTraveCheckInfo() override = default;
};

// The capping-beam design and check. Copies share the two reinforcement objects.
class DASTEL_EXPORT TraveResults {
public:
    TraveResults() { reset(); }
    virtual ~TraveResults() = default;
    TraveResults(const TraveResults&) = default;
    TraveResults(TraveResults&&) = default;
    TraveResults& operator=(const TraveResults&) = default;
    TraveResults& operator=(TraveResults&&) = default;

    DASTEL_IO_CLASS()

    // Results emptied, reinforcements released, settings and materials reset, not checked,
    // beam size 0.
    void reset();

    // Checks checkReinf at mid-span for every stored combination: resisting moment and shear
    // resistance, then the minimum of the results (no messages).
    void check();
    // The minimum safety factor of the results; with out, the messages of failed combinations
    // are appended to it as capping-beam messages.
    double getSfMin(xCheckInfoList* out);

    bool checkDone = false; // check has run on a designed beam
    double Btrave = 0.0;    // width of the beam
    double Htrave = 0.0;    // height of the beam
    xReinforcement_SettingsTrave settings;
    xMaterialProps material;
    // One combination result per combination with the check enabled, each with one point:
    // the mid-span section.
    xBendShearResults results;
    osg::ref_ptr<xReinfRectSection> designReinf; // the reinforcement of the design
    osg::ref_ptr<xReinfRectSection> checkReinf;  // an independent copy, verified by check
};
