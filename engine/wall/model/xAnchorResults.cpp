/*
 * Computes the pull-out resistance of bulb pieces, words the messages of failed anchor checks, and
 * resets and streams the anchor results. For a piece, calcSoilCoeff turns the soil into SoilCoeff,
 * which anchorageStrength then multiplies by the stress, so soil must be filled in first. The
 * results nest: pieces in a combination's pull-out result, combination results in an anchor's
 * list, anchors in a design. Write and Read pass down that nesting, base part first, and must keep
 * the same field order.
 */
#include "engine/wall/model/xAnchorResults.h"

#include "engine/wall/model/xFormat.h"
#include "translation/Lingwe.h"

#include <cmath>
#include <numbers>

anchorCheckInfo* anchorCheckInfo::clone() const {
    // The caller receives a new object and should hold it in a ref_ptr: the protected destructor
    // rules out a plain delete.
    return new anchorCheckInfo(*this);
}

std::string anchorCheckInfo::getString() const {
    // The fixed texts are translated piece by piece, so the name and numbers stay out of the
    // lookup. With combination C1, sf 0.85 and depth 1500 the message ends in "comb:C1, sf=0.85,
    // quota=1500".
    std::string text = iTranslate(isStructural ? "Verifica resistenza ancoraggio non soddisfatta comb:"
                                               : "Verifica sfilamento ancoraggio non soddisfatta comb:");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(sf);
    text += iTranslate(", quota=");
    text += dastel::formatGeneral(headDepth);
    return text;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBulbAnchor)

void xBulbAnchor::reset() {
    soil.reset();
    DepthStress = 0.0;
    Area = 0.0;
    SoilCoeff = 0.0;
    // A factor, hence 1: with 0 anchorageStrength would return 0 whatever the soil.
    AlphaD = 1.0;
}

double xBulbAnchor::anchorageStrength() const {
    // With tan δ 0.5, SoilCoeff 0.5, stress 0.1 and adhesion 0.02 N/mm², the unit resistance is
    // 0.025 + 0.02 = 0.045; over 1,000,000 mm² with AlphaD 1.2 that gives 54,000 N.
    return (std::tan(soil.getInterfaceFriction()) * SoilCoeff * DepthStress + soil.getAdhesion()) * Area *
           AlphaD;
}

void xBulbAnchor::calcSoilCoeff(int type) {
    // Both coefficients are properties of the soil's shear strength, so both take its friction
    // angle; the interface friction enters the resistance once, as tan δ.
    const double phi = soil.getInternalFriction();
    // The angle is in radians. A negative OCR would make K0 not-a-number, and the resistance with
    // it. For φ = 30° and OCR 1, K0 is 0.5, Ka is 1/3 and their mean about 0.417.
    const double K0 = (1.0 - std::sin(phi)) * std::sqrt(soil.getOCR());
    const double t = std::tan(std::numbers::pi / 4.0 - phi / 2.0);
    const double Ka = t * t;
    if (type == 0)
        SoilCoeff = K0;
    else if (type == 1)
        SoilCoeff = Ka;
    else
        SoilCoeff = (Ka + K0) * 0.5;
}

void xBulbAnchor::Write(outstream& os) const {
    soil.pub_write(os);
    os << DepthStress << Area << SoilCoeff << AlphaD;
}

void xBulbAnchor::Read(instream& is, int) {
    soil.pub_read(is);
    is >> DepthStress >> Area >> SoilCoeff >> AlphaD;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xAnchorResults)

void xAnchorResults::reset() {
    xCheckCombID::reset();
    headDepth = 0.0;
    Rd = 0.0;
    Fd = 0.0;
    sf = 0.0;
}

osg::ref_ptr<xCheckInfo> xAnchorResults::makeCheckInfo(bool isStructural) const {
    // Held by a ref_ptr from the start, so the message is freed if a later step throws.
    osg::ref_ptr<anchorCheckInfo> info = new anchorCheckInfo;
    info->idObj = getIdObj();
    info->combIndex = getCombIndex();
    info->combName = getCombName();
    info->sf = sf;
    info->headDepth = headDepth;
    info->isStructural = isStructural;
    return info;
}

void xAnchorResults::Write(outstream& os) const {
    xCheckCombID::pub_write(os);
    // All four are doubles, so an order that differs from Read would swap values without any
    // error, such as a depth loaded as a force.
    os << Rd << Fd << sf << headDepth;
}

void xAnchorResults::Read(instream& is, int) {
    xCheckCombID::pub_read(is);
    is >> Rd >> Fd >> sf >> headDepth;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xGeoAnchorCombRes)

void xGeoAnchorCombRes::reset() {
    xAnchorResults::reset();
    // buildBulb appends, so pieces left from an earlier use would be counted again.
    bulbs.clear();
}

void xGeoAnchorCombRes::Write(outstream& os) const {
    xAnchorResults::pub_write(os);
    write_vec_obj(bulbs, os);
}

void xGeoAnchorCombRes::Read(instream& is, int) {
    xAnchorResults::pub_read(is);
    read_vec_obj(bulbs, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE_BASE_PAYLOAD(xStrAnchorCombRes, xAnchorResults)

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xGeoAnchorResults)

void xGeoAnchorResults::reset() {
    xBaseResults::reset();
    combList.clear();
}

void xGeoAnchorResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    // List order matters: the index stored by getSfMin is a position in combList.
    write_vec_obj(combList, os);
}

void xGeoAnchorResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(combList, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xStrAnchorResults)

void xStrAnchorResults::reset() {
    xBaseResults::reset();
    combList.clear();
}

void xStrAnchorResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(combList, os);
}

void xStrAnchorResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(combList, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xGeotechnicalAnchorDesign)

void xGeotechnicalAnchorDesign::reset() {
    xBaseResults::reset();
    // check appends to anchorList, so a second check without this reset would list the anchors
    // twice.
    anchorList.clear();
}

void xGeotechnicalAnchorDesign::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(anchorList, os);
}

void xGeotechnicalAnchorDesign::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(anchorList, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xStructuralAnchorDesign)

void xStructuralAnchorDesign::reset() {
    xBaseResults::reset();
    anchorList.clear();
}

void xStructuralAnchorDesign::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    // Writing the list also writes the nested combList of every anchor, through
    // xStrAnchorResults::Write.
    write_vec_obj(anchorList, os);
}

void xStructuralAnchorDesign::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(anchorList, is);
}
