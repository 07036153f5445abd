#pragma once
// Shear check and stirrup design of the reinforced-concrete wall sections: vertical stirrups,
// variable strut inclination (1 ≤ cotθ ≤ 2.5), lever arm 0.9 d, strength reduction 0.5 of the
// cracked concrete. Lengths in mm, forces in N, stresses in N/mm².

#include "dastel_export.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xMaterialProps.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xReinforcement.h"

#include <vector>

class xRectReinfSettings;
class xCircularReinfSettings;

// The shear check of one section: acting shear and the resistances of stirrups and struts.
class DASTEL_EXPORT xShear {
public:
    xShear() = default;
    xShear(const xShear&) = default;
    xShear& operator=(const xShear&) = default;
    virtual ~xShear() = default;

    // Every value 0.
    virtual void reset();
    // A new copy of the same dynamic class.
    virtual xShear* clone() const;

    DASTEL_IO_CLASS()

    double getVRds() const { return VRds; }
    void setVRds(double v) { VRds = v; }
    double getVRdmax() const { return VRdmax; }
    void setVRdmax(double v) { VRdmax = v; }
    double getVRd() const { return VRd; }
    void setVRd(double v) { VRd = v; }
    double getVd() const { return Vd; }
    void setVd(double v) { Vd = v; }

    // CalculateSF(Vd, VRd).
    double getSf() const;

    // Resistances of a web of width bw and overall depth h whose tension bars lie c from the
    // edge, with the given stirrups: VRds (stirrups), VRdmax (struts) and VRd, the smaller.
    // Vd is not touched. Stirrups without area or without a positive spacing resist nothing;
    // a web without width or effective depth has no resistance at all.
    void calcShearStrength(double bw, double h, double c, const xMaterialProps& materials,
                           const xBracket& stirrups);

    // Position of the section along the wall, reported in the check message.
    double abscissa = 0.0;

private:
    double VRds = 0.0;   // resistance of the stirrups
    double VRdmax = 0.0; // resistance of the concrete struts
    double VRd = 0.0;    // resistance of the section: the smaller of the two
    double Vd = 0.0;     // acting shear
};

// Shear of a rectangular section.
class DASTEL_EXPORT xRectShear : public xShear {
public:
    xRectShear* clone() const override;

    DASTEL_IO_CLASS()

    // The resistances of the section, then Vd.
    void check(double Vd, double bw, double h, double c, const xMaterialProps& materials,
               const xBracket& stirrups);
    // The stirrups for the acting shear Vd: from the largest spacing of the settings down by
    // their decrement, the first spacing whose check passes, else the last one tried. The
    // record keeps the resistances of the last stirrups tried.
    xBracket reinforcementDesign(double bw, double h, double Vd, const xRectReinfSettings* settings);
};

// Shear of a circular section, checked as the equivalent rectangle of the circle.
class DASTEL_EXPORT xCircShear : public xShear {
public:
    xCircShear* clone() const override;

    DASTEL_IO_CLASS()

    // The resistances of the circle of diameter D with bars c from its edge.
    void calcShearStrength(double D, double c, const xMaterialProps& materials, const xBracket& stirrups);
    void check(double Vd, double D, double c, const xMaterialProps& materials, const xBracket& stirrups);
    // As the rectangular design; the stirrups always have two legs.
    xBracket reinforcementDesign(double D, double Vd, const xCircularReinfSettings* settings);

    // The web width and overall depth of the rectangle that stands for a circle of radius r
    // with bars c from its edge: effective depth r + 2(r - c)/π, and the area of the circle
    // above the level (effective depth - r) below its centre spread over the overall depth.
    static void equivalentRectangle(double r, double c, double& bw, double& h);
};

// The shear checks of all sections in one combination.
class DASTEL_EXPORT xShearCombResults : public xBaseResults, public xCheckCombID {
public:
    xShearCombResults() = default;
    xShearCombResults(const xShearCombResults&) = default;
    xShearCombResults& operator=(const xShearCombResults&) = default;

    // Both bases reset, no record.
    void reset() override;

    DASTEL_IO_CLASS()

    // The smallest safety factor of the records, with the index of the record; each record
    // that strictly lowers the minimum below 1 adds its message to out (when given).
    double getSfMin(xCheckInfoList* out);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xShear> shears; // in section order
};

// The shear checks of all combinations.
class DASTEL_EXPORT xShearResults : public xBaseResults {
public:
    xShearResults() = default;
    xShearResults(const xShearResults&) = default;
    xShearResults(xShearResults&&) = default;
    xShearResults& operator=(const xShearResults&) = default;
    xShearResults& operator=(xShearResults&&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    // The smallest of the combinations' minima (their messages go to out); the index stays 0.
    double getSfMin(xCheckInfoList* out);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xShearCombResults> combResults;
};
