#pragma once
// The two families of limit states a section is searched along, failure and first yield, as
// callback objects over one code path, and the root functions of the resisting-moment search.

#include "marvish_export.h"

#include "engine/sections/RootFinding.h"
#include "engine/sections/Section.h"

#include <stdexcept>

namespace marvish {

class MARVISH_EXPORT sectionRettaCallBack {
public:
    explicit sectionRettaCallBack(Section* s) : m_sez(s) {}
    sectionRettaCallBack(const sectionRettaCallBack&) = default;
    sectionRettaCallBack& operator=(const sectionRettaCallBack&) = default;
    virtual ~sectionRettaCallBack() = default;

    // The limit line of the section on the side (1: stretched, 0: shortened).
    virtual bool get_RettaLim(EpsilonRetta& line, int side) = 0;
    // The governing line for the neutral axis at y = yn.
    virtual bool get_CondizioneUltima(EpsilonRetta& line, double yn) = 0;
    // The axial force of the uniform-strain limit state of the side; its plane into d.
    virtual double getNLimite(int side, Deform* d) = 0;

    Section* getSez() const { return m_sez; }

protected:
    Section* m_sez;
};

class MARVISH_EXPORT sectionRettaUltimaCallBack : public sectionRettaCallBack {
public:
    using sectionRettaCallBack::sectionRettaCallBack;
    bool get_RettaLim(EpsilonRetta& line, int side) override {
        return m_sez ? m_sez->get_EpsilonRettaLimite(line, side) : false;
    }
    bool get_CondizioneUltima(EpsilonRetta& line, double yn) override {
        if (!m_sez)
            return false;
        m_sez->get_CondizioneRottura(line, yn);
        return true;
    }
    double getNLimite(int side, Deform* d) override { return m_sez ? m_sez->GetNLimite(side, d) : 0.0; }
};

class MARVISH_EXPORT sectionRettaSnervCallBack : public sectionRettaCallBack {
public:
    using sectionRettaCallBack::sectionRettaCallBack;
    bool get_RettaLim(EpsilonRetta& line, int side) override {
        return m_sez ? m_sez->getEpsilonRettaSnerv(line, side) : false;
    }
    bool get_CondizioneUltima(EpsilonRetta& line, double yn) override {
        return m_sez ? m_sez->getCondizioneSnerv(line, yn) : false;
    }
    double getNLimite(int side, Deform* d) override { return m_sez ? m_sez->GetNSnerv(side, d) : 0.0; }
};

// f(x) = N − target for the plane through the pivot (yp, εp) with the strain x at y = 0.
class MARVISH_EXPORT func_rootEps : public root_function {
public:
    func_rootEps(double target, double yp, double ep, Section& s, Deform& plane)
        : m_target(target), m_yp(yp), m_ep(ep), m_sez(s), m_plane(plane) {}
    double evaluate(double& x) override;

private:
    double m_target, m_yp, m_ep;
    Section& m_sez;
    Deform& m_plane;
};

// The error a neutral-axis position without a governing line raises inside the root search.
class MARVISH_EXPORT rootNError : public std::runtime_error {
public:
    rootNError() : std::runtime_error("func_rootN error") {}
};

// f(x) = N − target for the governing line of the neutral axis at y = x.
class MARVISH_EXPORT func_rootN : public root_function {
public:
    func_rootN(double target, sectionRettaCallBack& cb, Deform& plane)
        : m_target(target), m_cb(cb), m_plane(plane) {}
    // Throws rootNError when the callback has no line for x.
    double evaluate(double& x) override;

private:
    double m_target;
    sectionRettaCallBack& m_cb;
    Deform& m_plane;
};

// The plane ε = e0 + k·y of a strain line (κy = 0).
inline Deform planeOf(const EpsilonRetta& l) {
    double e0, k;
    l.getDeform(e0, k);
    return Deform(e0, k, 0.0);
}

} // namespace marvish
