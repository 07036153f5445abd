#pragma once
// The anchor checks: the partial factors of the pull-out check, the pieces of the bulb, the
// result of each check in each combination, the results of each anchor and of all anchors,
// and the message of a failed check. Lengths in mm, forces in N, stresses in N/mm².

#include "dastel_export.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xSoil.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class info_Fem_anchor;
class xAnchor;
class xCombResults;
class xSheetpilingData;

// Message of a failed anchor check: tendon resistance (isStructural) or pull-out.
class DASTEL_EXPORT anchorCheckInfo : public xCheckInfo {
public:
    anchorCheckInfo() = default;
    anchorCheckInfo(const anchorCheckInfo&) = default;
    anchorCheckInfo& operator=(const anchorCheckInfo&) = default;

    anchorCheckInfo* clone() const override;
    // "Verifica resistenza|sfilamento ancoraggio non soddisfatta comb:<name>, sf=<sf>,
    // quota=<headDepth>", translated, numbers as "%g".
    std::string getString() const override;

    bool isStructural = true; // tendon check (true) or pull-out check (false)
    double headDepth = 0.0;   // depth of the anchor head

protected:
    ~anchorCheckInfo() override = default;
};

// The partial factors of the pull-out check of one anchor in one combination.
class DASTEL_EXPORT xAnchorPartialFactors {
public:
    xAnchorPartialFactors() = default;
    virtual ~xAnchorPartialFactors() = default;

    // No soil factors, gammaPullOut 0.
    virtual void reset() {
        geoFactors.clear();
        gammaPullOut = 0.0;
    }

    std::vector<GeoCombFactor> geoFactors; // the combination's soil partial factors
    double gammaPullOut = 0.0;             // partial factor of the pull-out resistance
};

// One straight piece of the bulb inside one soil layer.
class DASTEL_EXPORT xBulbAnchor {
public:
    xBulbAnchor() = default;
    virtual ~xBulbAnchor() = default;

    // Soil reset, stress, area and coefficient 0, AlphaD 1.
    virtual void reset();

    DASTEL_IO_CLASS()

    double getDepthStress() const { return DepthStress; }
    void setDepthStress(double v) { DepthStress = v; }
    double getArea() const { return Area; }
    void set_Area(double v) { Area = v; }
    double getSoilCoeff() const { return SoilCoeff; }
    void setSoilCoeff(double v) { SoilCoeff = v; }
    double getAlphaD() const { return AlphaD; }
    void setAlphaD(double v) { AlphaD = v; }

    // Characteristic pull-out resistance of the piece:
    // (tan(InterfaceFriction) SoilCoeff DepthStress + Adhesion) Area AlphaD.
    double anchorageStrength() const;
    // SoilCoeff from the soil: type 0 K0 = (1 - sin φ) √OCR, type 1 Ka = tan²(π/4 - φ/2), any
    // other type (K0 + Ka) / 2; φ is the layer's internal friction after the combination's
    // factors, the same for both.
    void calcSoilCoeff(int type);

    // The layer holding the piece, after the combination's factors.
    xSoilProps soil;

private:
    double DepthStress = 0.0; // vertical effective stress at the middle of the piece
    double Area = 0.0;        // lateral area: length π bulbDiam
    double SoilCoeff = 0.0;   // earth-pressure coefficient K
    double AlphaD = 1.0;      // the anchor's enlargement factor
};

// The outcome of one anchor check in one combination; the identification holds the anchor's
// id and the combination's index and name.
class DASTEL_EXPORT xAnchorResults : public xCheckCombID {
public:
    xAnchorResults() = default;
    xAnchorResults(const xAnchorResults&) = default;
    xAnchorResults& operator=(const xAnchorResults&) = default;

    // Identification reset (id -1, index 0, no name), the four numbers 0.
    void reset() override;

    DASTEL_IO_CLASS()

    double getRd() const { return Rd; }
    void setRd(double v) { Rd = v; }
    double getFd() const { return Fd; }
    void setFd(double v) { Fd = v; }
    double getSf() const { return sf; }
    void setSf(double v) { sf = v; }

    double headDepth = 0.0; // of the anchor, shown as "quota"

protected:
    // A new message with this result's identification, safety factor and head depth.
    osg::ref_ptr<xCheckInfo> makeCheckInfo(bool isStructural) const;

    double Rd = 0.0; // design resistance
    double Fd = 0.0; // design force: prestress plus FEM anchor force
    double sf = 0.0; // CalculateSF(Fd, Rd)
};

// Pull-out result of one anchor in one combination, with the pieces of its bulb.
class DASTEL_EXPORT xGeoAnchorCombRes : public xAnchorResults {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    // A pull-out message for this result.
    osg::ref_ptr<xCheckInfo> getCheckInfo() const { return makeCheckInfo(false); }

    // Cuts the bulb at the layer boundaries and appends one piece per part, with the layer's
    // soil (after the combination's factors), its stress at the middle and its coefficient.
    // 4 when the middle of a part lies in no layer (the pieces made before stay).
    DastelErrorType buildBulb(const xAnchor& anchor, const xWaterTable& water,
                              const std::vector<xBoundSoilLayer>& layers, const xAnchorPartialFactors& pf);
    // Design pull-out resistance of the pieces against the design force Fd: 27 without pieces,
    // 28 for a zero pull-out factor.
    DastelErrorType _check(double Fd, const xAnchor& anchor, const xAnchorPartialFactors& pf);

    std::vector<xBulbAnchor> bulbs; // in the order they were built
};

// Tendon result of one anchor in one combination.
class DASTEL_EXPORT xStrAnchorCombRes : public xAnchorResults {
public:
    DASTEL_IO_CLASS()

    // A tendon message for this result.
    osg::ref_ptr<xCheckInfo> getCheckInfo() const { return makeCheckInfo(true); }

    // Tendon resistance against the design force Fd; the code of the resistance.
    DastelErrorType check(double Fd, const xAnchor& anchor);
    // Design strength of the tendon, area Fyk / GammaS: 25 for a zero GammaS, 26 for a zero area.
    static DastelErrorType getStructaralResistance(const xAnchor& anchor, double& Rd);
};

namespace dastel {

// The smallest safety factor of a list of per-combination results: a strictly smaller value
// becomes the minimum, and at that moment a failing one (below 1) adds its message to out.
template <class CombRes>
double anchorSfMin(xBaseResults& minimum, const std::vector<CombRes>& list, xCheckInfoList* out) {
    double sfMin = 1e10;
    int index = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double s = list[i].getSf();
        if (s < sfMin) {
            sfMin = s;
            index = static_cast<int>(i);
            if (s < 1.0 && out)
                out->push_back(list[i].getCheckInfo());
        }
    }
    minimum.setSf(sfMin);
    minimum.setIndex(index);
    return sfMin;
}

} // namespace dastel

// The pull-out results of one anchor over the combinations that enable the check.
class DASTEL_EXPORT xGeoAnchorResults : public xBaseResults {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    double getSfMin(xCheckInfoList* out) { return dastel::anchorSfMin(*this, combList, out); }
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xGeoAnchorCombRes> combList;
};

// The tendon results of one anchor over the combinations that enable the check.
class DASTEL_EXPORT xStrAnchorResults : public xBaseResults {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    double getSfMin(xCheckInfoList* out) { return dastel::anchorSfMin(*this, combList, out); }
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xStrAnchorCombRes> combList;
};

namespace dastel {

// The smallest safety factor over the anchors: every anchor's getSfMin runs (collecting its
// messages) and a value smaller than or equal to the minimum becomes it, so on ties the later
// anchor wins.
template <class AnchorRes>
double anchorDesignSfMin(xBaseResults& minimum, std::vector<AnchorRes>& list, xCheckInfoList* out) {
    double sfMin = 1e10;
    int index = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double s = list[i].getSfMin(out);
        if (s <= sfMin) {
            sfMin = s;
            index = static_cast<int>(i);
        }
    }
    minimum.setSf(sfMin);
    minimum.setIndex(index);
    return sfMin;
}

} // namespace dastel

// The pull-out results of all anchors that have the check in at least one combination.
class DASTEL_EXPORT xGeotechnicalAnchorDesign : public xBaseResults {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    double getSfMin(xCheckInfoList* out) { return dastel::anchorDesignSfMin(*this, anchorList, out); }

    // The pull-out check of every anchor in every combination that enables it; femAnchors in
    // the order of data's anchors, combResults in the order of data's combinations. Appends to
    // anchorList. 15 when the results do not match the combinations, 17 for an anchor node
    // without displacements, or the code of a bulb or a resistance.
    DastelErrorType check(const xSheetpilingData& data, const std::vector<info_Fem_anchor>& femAnchors,
                          const std::vector<xCombResults>& combResults);

    std::vector<xGeoAnchorResults> anchorList;
};

// The tendon results of all anchors that have the check in at least one combination.
class DASTEL_EXPORT xStructuralAnchorDesign : public xBaseResults {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    double getSfMin(xCheckInfoList* out) { return dastel::anchorDesignSfMin(*this, anchorList, out); }

    // The tendon check of every anchor in every combination that enables it; arguments as the
    // pull-out check. Appends to anchorList. 10 when the FEM anchors do not match the anchors,
    // 15 when a combination has no result, 17 for an anchor node without displacements, or the
    // code of the resistance.
    DastelErrorType check(const xSheetpilingData& data, const std::vector<info_Fem_anchor>& femAnchors,
                          const std::vector<xCombResults>& combResults);

    std::vector<xStrAnchorResults> anchorList;
};
