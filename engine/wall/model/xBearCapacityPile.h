#pragma once
// The vertical bearing capacity of the wall's piles: the input of one pile evaluation, the
// partial factors of one combination, the result of one combination, the results of all
// combinations and the message of a failed check. Lengths in mm, forces in N, stresses in
// N/mm², unit weights in N/mm³.

#include "dastel_export.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xPileSettings.h"
#include "engine/wall/model/xSoil.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class xCombResults;
class xPoint2d;
class xSheetpilingData;

// Message of a failed pile bearing check.
class DASTEL_EXPORT bearCapacityCheckInfo : public xCheckInfo {
public:
    bearCapacityCheckInfo() = default;
    bearCapacityCheckInfo(const bearCapacityCheckInfo&) = default;
    bearCapacityCheckInfo& operator=(const bearCapacityCheckInfo&) = default;

    bearCapacityCheckInfo* clone() const override;
    // "Verifica a carico limite non soddisfatta: comb=<name>, sf=<sf>", translated, sf as "%g".
    std::string getString() const override;

protected:
    ~bearCapacityCheckInfo() override = default;
};

// The input of one pile evaluation: the layers along the embedded length (depths from the
// excavation level), the section, the embedded length, the load at the base (compression
// positive), the stress at the excavation level and the weight term added to the load.
class DASTEL_EXPORT xBearCapacityPileData {
public:
    xBearCapacityPileData() = default;
    virtual ~xBearCapacityPileData() = default;

    // No layers, section reset, the four numbers 0.
    virtual void reset();

    double getLength() const { return Length; }
    void setLength(double v) { Length = v; }
    double getLoad() const { return Load; }
    void setLoad(double v) { Load = v; }
    double getTopStress() const { return TopStress; }
    void setTopStress(double v) { TopStress = v; }
    double getPileWeight() const { return PileWeight; }
    void setPileWeight(double v) { PileWeight = v; }
    const bearSecPile& getSection() const { return section; }
    // Circle of diameter d (equal-area method).
    void setSectionCirc(double d);
    // Rectangle a × b with the given equivalent-diameter method.
    void setSectionRect(double a, double b, bearSecPile::evalDiamMethod method);
    double pile_Area() const { return section.getArea(); }
    double pile_Perim() const { return section.getPerim(); }

    std::vector<xSoilLayer> layers; // top to bottom

private:
    bearSecPile section;
    double Length = 0.0;     // embedded length below the excavation
    double Load = 0.0;       // axial load at the base, compression positive
    double TopStress = 0.0;  // vertical effective stress at the excavation level
    double PileWeight = 0.0; // added to Load
};

// The partial factors of one combination: the soil factors and the factors of the base
// resistance and of the shaft resistance in compression and in tension.
class DASTEL_EXPORT xPilePartialFactors {
public:
    xPilePartialFactors() = default;
    virtual ~xPilePartialFactors() = default;

    // Empties the soil factors, then resets the three factors.
    void clear() {
        geoFactors.clear();
        reset();
    }

    double getGammaB() const { return GammaB; }
    void setGammaB(double v) { GammaB = v; }
    double getGammaS() const { return GammaS; }
    void setGammaS(double v) { GammaS = v; }
    double getGammaST() const { return GammaST; }
    void setGammaST(double v) { GammaST = v; }
    // The shaft factor for the load: GammaST for tension (load < 0), GammaS otherwise.
    double getGammaLatSurf(double load) const { return load < 0.0 ? GammaST : GammaS; }

    std::vector<GeoCombFactor> geoFactors; // the combination's soil partial factors

protected:
    // The three factors 1.0; the soil factors stay.
    virtual void reset() {
        GammaB = 1.0;
        GammaS = 1.0;
        GammaST = 1.0;
    }

private:
    double GammaB = 1.0;  // base resistance
    double GammaS = 1.0;  // shaft resistance in compression
    double GammaST = 1.0; // shaft resistance in tension
};

// The bearing check of one combination; the identification holds the wall's id and the
// combination's index and name.
class DASTEL_EXPORT xBearCapacityPile : public xCheckCombID {
public:
    xBearCapacityPile() = default;
    xBearCapacityPile(const xBearCapacityPile&) = default;
    xBearCapacityPile& operator=(const xBearCapacityPile&) = default;

    // Identification reset, the seven numbers 0.
    void reset() override;

    DASTEL_IO_CLASS()

    double getDepthStress() const { return DepthStress; }
    void setDepthStress(double v) { DepthStress = v; }
    double getNq() const { return Nq; }
    void setNq(double v) { Nq = v; }
    double getNc() const { return Nc; }
    void setNc(double v) { Nc = v; }
    double getPlim() const { return Plim; }
    void setPlim(double v) { Plim = v; }
    double getSlim() const { return Slim; }
    void setSlim(double v) { Slim = v; }
    double getFd() const { return Fd; }
    void setFd(double v) { Fd = v; }
    double getRd() const { return Rd; }
    void setRd(double v) { Rd = v; }
    // CalculateSF(Fd, Rd).
    double getSf() const;

    // Design load and design resistance of the pile: 3 when the data has no layers.
    DastelErrorType check(const xBearCapacityPileData& data, const xBearCapacityPileSettings& settings,
                          const xPilePartialFactors& pf);
    // A new message with this record's identification and safety factor.
    osg::ref_ptr<xCheckInfo> getCheckInfo() const;

protected:
    // Characteristic base resistance Plim and shaft resistance Slim, with Nq, Nc and the
    // stresses: 3 when the data has no layers.
    DastelErrorType computeResistances(const xBearCapacityPileData& data,
                                       const xBearCapacityPileSettings& settings,
                                       const xPilePartialFactors& pf);
    // Bearing factors for the friction angle phi in degrees.
    double computeNq(const xBearCapacityPileData& data, double phi) const;
    double computeNc(const xBearCapacityPileData& data, double phi) const;

private:
    double DepthStress = 0.0; // stress of the base resistance, then of the shaft integration
    double Nq = 0.0;
    double Nc = 0.0;
    double Plim = 0.0; // characteristic base resistance
    double Slim = 0.0; // characteristic shaft resistance
    double Fd = 0.0;   // design load
    double Rd = 0.0;   // design resistance
};

// The pile bearing results of all combinations that enable the check.
class DASTEL_EXPORT xGeotechnicalPileDesign : public xBaseResults {
public:
    xGeotechnicalPileDesign() = default;
    xGeotechnicalPileDesign(const xGeotechnicalPileDesign&) = default;
    xGeotechnicalPileDesign& operator=(const xGeotechnicalPileDesign&) = default;

    // Minimum reset, no records.
    void reset() override;

    DASTEL_IO_CLASS()

    // The check of every combination that enables it. nodes are the FEM node positions (y the
    // depth below the wall top), layers the model's stratigraphy top to bottom, combResults
    // one per combination of data. 5 without a wall, 23 for a section that is neither a
    // circle nor a rectangle, 3 when no layer lies between the excavation and the toe, 15
    // when a combination has no result.
    DastelErrorType check(const std::vector<xPoint2d>& nodes, const xSheetpilingData& data,
                          const std::vector<xSoilLayer>& layers,
                          const std::vector<xCombResults>& combResults);

    // A strictly smaller safety factor becomes the minimum, and at that moment a failing one
    // (below 1) adds its message to out.
    double getSfMin(xCheckInfoList* out);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xBearCapacityPile> combList; // in combination order
};
