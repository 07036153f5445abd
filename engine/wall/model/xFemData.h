#pragma once
// The FEM model of the wall (a plane beam on soil springs), the FEM loads of a load condition
// and the raw output of one solve. Degrees of freedom of a node, always in this order:
// 0 axial, 1 transverse (the direction of the soil springs), 2 rotation; element ends carry
// N, T, M in the matching order. Units: mm, N, N·mm, rad.

#include "dastel_export.h"

#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/model/xRestriction.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Internal actions at one end of a beam element.
class DASTEL_EXPORT xPointStress {
public:
    xPointStress() = default;
    xPointStress(double N, double T, double M) : N(N), T(T), M(M) {}
    virtual ~xPointStress() = default;

    DASTEL_IO_CLASS()

    void reset() {
        N = 0.0;
        T = 0.0;
        M = 0.0;
    }

    double N = 0.0;
    double T = 0.0;
    double M = 0.0;
};

// Internal actions of one beam element: after a solve, points[0] at the start node and
// points[1] at the end node.
class DASTEL_EXPORT xBeamStress {
public:
    xBeamStress() = default;
    virtual ~xBeamStress() = default;

    // Nodes 0, no points.
    virtual void reset();

    DASTEL_IO_CLASS()

    int getStartNode() const { return m_startNode; }
    void setStartNode(int v) { m_startNode = v; }
    int getEndNode() const { return m_endNode; }
    void setEndNode(int v) { m_endNode = v; }

    std::vector<xPointStress> points;

private:
    int m_startNode = 0;
    int m_endNode = 0;
};

// A triple of node values (displacements or forces) in degree-of-freedom order.
class DASTEL_EXPORT xFemNodeData {
public:
    xFemNodeData() = default;
    xFemNodeData(double v0, double v1, double v2) : values{v0, v1, v2} {}
    virtual ~xFemNodeData() = default;

    DASTEL_IO_CLASS()

    double& operator[](int dof) { return values[static_cast<std::size_t>(dof)]; }
    double operator[](int dof) const { return values[static_cast<std::size_t>(dof)]; }
    xFemNodeData& operator+=(const xFemNodeData& other);
    // Euclidean length of the triple.
    double len() const;
    void zeros() { values = {0.0, 0.0, 0.0}; }

    std::array<double, 3> values{0.0, 0.0, 0.0};
};

// A node triple with the node's depth; ordered by position alone.
class DASTEL_EXPORT xFemNodeData_pos {
public:
    xFemNodeData_pos() = default;
    xFemNodeData_pos(double position, const xFemNodeData& data) : position(position), data(data) {}
    virtual ~xFemNodeData_pos() = default;

    DASTEL_IO_CLASS()

    bool operator<(const xFemNodeData_pos& other) const { return position < other.position; }

    double position = 0.0;
    xFemNodeData data;
};

// Soil reaction at a spring node: second with the node's transverse displacement limited to
// the spring's limit displacement; first the unlimited reaction when the solve is linear only,
// else equal to second.
class DASTEL_EXPORT reacTerr {
public:
    reacTerr() = default;
    reacTerr(double first, double second) : first(first), second(second) {}
    virtual ~reacTerr() = default;

    DASTEL_IO_CLASS()

    double first = 0.0;
    double second = 0.0;
};

// Four force values per spring node: [0] the node's negated depth, [1] the spring force,
// [2] and [3] the nodal force and moment of the limit soil-pressure diagram.
class DASTEL_EXPORT Fsoil {
public:
    Fsoil() = default;
    Fsoil(double v0, double v1, double v2, double v3) : values{v0, v1, v2, v3} {}
    virtual ~Fsoil() = default;

    DASTEL_IO_CLASS()

    double& operator[](int i) { return values[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return values[static_cast<std::size_t>(i)]; }

    std::array<double, 4> values{0.0, 0.0, 0.0, 0.0};
};

// Distributed load on one beam element, linear between its ends: transverse (orthogonal to
// the element, degree of freedom 1) and axial (degree of freedom 0), per unit length.
class DASTEL_EXPORT PressAtEnds {
public:
    PressAtEnds() = default;
    PressAtEnds(double transStart, double transEnd) : transStart(transStart), transEnd(transEnd) {}
    virtual ~PressAtEnds() = default;

    DASTEL_IO_CLASS()

    double transStart = 0.0;
    double transEnd = 0.0;
    double axialStart = 0.0;
    double axialEnd = 0.0;
};

// The soil spring of one FEM node. dyPass, the passive limit displacement, is set when the
// spring is computed: it is 0 before that and after a stream read, which does not carry it.
class DASTEL_EXPORT NodeModulus {
public:
    NodeModulus() = default;
    virtual ~NodeModulus() = default;

    DASTEL_IO_CLASS()

    xSpringInterval::QlimSpring rule = xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE;
    int node = -1;         // FEM node index
    double position = 0.0; // depth of the node
    double dyUlt = 25.4;   // ultimate limit displacement
    double dyPass = 0.0;   // passive limit displacement
    double ks = 0.0;       // modulus of subgrade reaction of the node
};

// One beam element. Not persistent.
class DASTEL_EXPORT xElemData {
public:
    xElemData() = default;
    virtual ~xElemData() = default;

    virtual void reset();
    void clear() { reset(); }

    int getStartNode() const { return m_startNode; }
    void setStartNode(int v) { m_startNode = v; }
    int getEndNode() const { return m_endNode; }
    void setEndNode(int v) { m_endNode = v; }
    double getL() const { return m_L; }
    void setL(double v) { m_L = v; }
    double getE() const { return m_E; }
    void setE(double v) { m_E = v; }
    double getArea() const { return m_Area; }
    void setArea(double v) { m_Area = v; }
    double getJ() const { return m_J; }
    void setJ(double v) { m_J = v; }

private:
    int m_startNode = 0;
    int m_endNode = 0;
    double m_L = 0.0;    // length
    double m_E = 0.0;    // elastic modulus
    double m_Area = 0.0; // cross-section area
    double m_J = 0.0;    // second moment of area
};

// The FEM model of the wall: nodes on the wall axis (x 0, y the depth; index = node index),
// element e joining nodes e and e + 1, imposed displacements and added springs per degree of
// freedom (node index to value). Not persistent.
class DASTEL_EXPORT xFemData {
public:
    xFemData() = default;
    virtual ~xFemData() = default;

    // Everything emptied, Dembin, Dembinc and Jtsoil 0, Redfac 0.9.
    virtual void reset();

    double getDembin() const { return m_Dembin; }
    void setDembin(double v) { m_Dembin = v; }
    double getDembinc() const { return m_Dembinc; }
    void setDembinc(double v) { m_Dembinc = v; }
    int getJtsoil() const { return m_Jtsoil; }
    void setJtsoil(int v) { m_Jtsoil = v; }
    double getRedfac() const { return m_Redfac; }
    void setRedfac(double v) { m_Redfac = v; }

    std::vector<xPoint2d> nodes;
    std::vector<xElemData> elements;
    std::array<std::map<int, double>, 3> prescribedDisp; // [dof]: node -> imposed value
    std::array<std::map<int, double>, 3> addedSprings;   // [dof]: node -> added stiffness

private:
    double m_Dembin = 0.0;  // embedded length
    double m_Dembinc = 0.0; // increment of the embedded length
    int m_Jtsoil = 0;       // node at the excavation level
    double m_Redfac = 0.9;  // factor of the spring of node Jtsoil
};

// The FEM loads of one load condition: nodal loads by node index, distributed loads by
// element index.
class DASTEL_EXPORT xFemLoadCond {
public:
    explicit xFemLoadCond(std::string condName = std::string()) : m_condName(std::move(condName)) {}
    virtual ~xFemLoadCond() = default;

    // Both maps and the name emptied.
    virtual void reset();

    DASTEL_IO_CLASS()

    const std::string& getCondName() const { return m_condName; }
    void setCondName(std::string v) { m_condName = std::move(v); }

    std::map<int, xFemNodeData> nodalLoads;
    std::map<int, PressAtEnds> elementLoads;

private:
    std::string m_condName;
};

// The raw output of one FEM solve.
class DASTEL_EXPORT xCombRes {
public:
    xCombRes() = default;
    virtual ~xCombRes() = default;

    virtual void reset();

    DASTEL_IO_CLASS()

    std::string name;
    std::vector<xFemNodeData> displacements;  // one per node, in node order
    std::map<int, xFemNodeData> reactions;    // nodes whose reaction triple is longer than 1e-4
    std::map<int, reacTerr> soilReactions;    // one per spring node
    std::vector<xBeamStress> beamStress;      // one per element, in element order
    std::map<int, Fsoil> springForces;        // one per spring node
    std::map<int, xFemNodeData> appliedLoads; // nodes whose applied triple is longer than 1e-4
};
