/*
 * Adds up and measures nodal triples, resets the FEM model and streams loads and results. The
 * small records write their numbers one after another, while xBeamStress, xFemLoadCond and
 * xCombRes pass their vectors and maps to shared helpers. The stream calls pass no field names, so
 * each Read has to take the values in exactly the order of its Write. A field added to one
 * function needs the same place in the other.
 */
#include "engine/wall/model/xFemData.h"

#include <cmath>

DASTEL_IO_DEFINE(xPointStress)

void xPointStress::Write(outstream& os) const {
    os << N << T << M;
}

void xPointStress::Read(instream& is, int) {
    is >> N >> T >> M;
}

DASTEL_IO_DEFINE(xBeamStress)

void xBeamStress::reset() {
    m_startNode = 0;
    m_endNode = 0;
    points.clear();
}

void xBeamStress::Write(outstream& os) const {
    os << m_startNode << m_endNode;
    write_vec_obj(points, os);
}

void xBeamStress::Read(instream& is, int) {
    is >> m_startNode >> m_endNode;
    read_vec_obj(points, is);
}

DASTEL_IO_DEFINE(xFemNodeData)

xFemNodeData& xFemNodeData::operator+=(const xFemNodeData& other) {
    // Each component is read before it is written, so adding an object to itself doubles it: (1,
    // 2, 3) becomes (2, 4, 6).
    for (std::size_t c = 0; c < values.size(); ++c)
        values[c] += other.values[c];
    return *this;
}

double xFemNodeData::len() const {
    // Square root of the sum of the three squares: (2, 3, 6) gives the root of 49, which is 7.
    return std::sqrt(values[0] * values[0] + values[1] * values[1] + values[2] * values[2]);
}

void xFemNodeData::Write(outstream& os) const {
    os << values[0] << values[1] << values[2];
}

void xFemNodeData::Read(instream& is, int) {
    is >> values[0] >> values[1] >> values[2];
}

DASTEL_IO_DEFINE(xFemNodeData_pos)

// The triple follows the position directly, without a frame of its own.
void xFemNodeData_pos::Write(outstream& os) const {
    os << position << data.values[0] << data.values[1] << data.values[2];
}

void xFemNodeData_pos::Read(instream& is, int) {
    is >> position >> data.values[0] >> data.values[1] >> data.values[2];
}

DASTEL_IO_DEFINE(reacTerr)

void reacTerr::Write(outstream& os) const {
    os << first << second;
}

void reacTerr::Read(instream& is, int) {
    is >> first >> second;
}

DASTEL_IO_DEFINE(Fsoil)

void Fsoil::Write(outstream& os) const {
    // No count is written, so Read depends on values having the same size as when it was stored.
    for (double v : values)
        os << v;
}

void Fsoil::Read(instream& is, int) {
    for (double& v : values)
        is >> v;
}

DASTEL_IO_DEFINE(PressAtEnds)

void PressAtEnds::Write(outstream& os) const {
    os << transStart << transEnd << axialStart << axialEnd;
}

void PressAtEnds::Read(instream& is, int) {
    is >> transStart >> transEnd >> axialStart >> axialEnd;
}

DASTEL_IO_DEFINE(NodeModulus)

void NodeModulus::Write(outstream& os) const {
    // The rule travels as an int, which Read casts back to the enumeration; dyPass is left out.
    os << static_cast<int>(rule) << node << position << ks << dyUlt;
}

void NodeModulus::Read(instream& is, int) {
    int storedRule = static_cast<int>(rule);
    is >> storedRule >> node >> position >> ks >> dyUlt;
    rule = static_cast<xSpringInterval::QlimSpring>(storedRule);
    dyPass = 0.0; // not stored: the spring computation sets it again
}

void xElemData::reset() {
    m_startNode = 0;
    m_endNode = 0;
    m_L = 0.0;
    m_E = 0.0;
    m_Area = 0.0;
    m_J = 0.0;
}

void xFemData::reset() {
    nodes.clear();
    elements.clear();
    // Only the inner containers are emptied; their number stays the same, here and for the added
    // springs.
    for (auto& m : prescribedDisp)
        m.clear();
    for (auto& m : addedSprings)
        m.clear();
    m_Dembin = 0.0;
    m_Dembinc = 0.0;
    m_Jtsoil = 0;
    // The one number that does not go back to zero.
    m_Redfac = 0.9;
}

DASTEL_IO_DEFINE(xFemLoadCond)

void xFemLoadCond::reset() {
    nodalLoads.clear();
    elementLoads.clear();
    m_condName.clear();
}

void xFemLoadCond::Write(outstream& os) const {
    write_map(nodalLoads, os);
    write_map(elementLoads, os);
    os << m_condName;
}

void xFemLoadCond::Read(instream& is, int) {
    read_map(nodalLoads, is);
    read_map(elementLoads, is);
    is >> m_condName;
}

DASTEL_IO_DEFINE(xCombRes)

void xCombRes::reset() {
    name.clear();
    displacements.clear();
    reactions.clear();
    soilReactions.clear();
    beamStress.clear();
    springForces.clear();
    appliedLoads.clear();
}

void xCombRes::Write(outstream& os) const {
    os << name;
    // Vectors and maps use different helpers, so a member that changes its container type must
    // change the helper in Write and in Read.
    write_vec_obj(displacements, os);
    write_map(reactions, os);
    write_map(soilReactions, os);
    write_vec_obj(beamStress, os);
    write_map(springForces, os);
    write_map(appliedLoads, os);
}

void xCombRes::Read(instream& is, int) {
    is >> name;
    read_vec_obj(displacements, is);
    read_map(reactions, is);
    read_map(soilReactions, is);
    read_vec_obj(beamStress, is);
    read_map(springForces, is);
    read_map(appliedLoads, is);
}
