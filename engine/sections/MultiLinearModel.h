#pragma once
// A material whose stress–strain law is a polyline of points, integrated over strips parallel to
// the neutral axis, one per segment of the law that the component spans.

#include "marvish_export.h"

#include "engine/sections/BaseMaterialModel.h"
#include "engine/sections/MarvishArrays.h"

namespace marvish {

// One boundary of an integration strip: signed distance from the neutral axis, strain, stress.
struct MARVISH_EXPORT sliceDist {
    double dist = 0.0, eps = 0.0, sigma = 0.0;
};

// A growable array kept in ascending order of `dist`.
template <typename T> class MySortedArray : public MyArrayNoCopy<T> {
public:
    using MyArrayNoCopy<T>::MyArrayNoCopy;
    // Appended when not below the last, first when below the first, otherwise before the first
    // entry from the second on that is not below it (an entry equal to the first goes second).
    int add(const T& e) {
        const int n = this->getCount();
        if (n == 0 || !(e.dist < (*this)[n - 1].dist))
            return this->push(e);
        if (e.dist < (*this)[0].dist)
            return this->insert(0, e);
        for (int i = 1; i < n; ++i)
            if (!((*this)[i].dist < e.dist))
                return this->insert(i, e);
        return this->push(e);
    }
};

class MARVISH_EXPORT MultiLinearModelData {
public:
    // The law of the default steel: (−εu, −s(εu)), (−εy, −s(εy)), (0, 0), (εy, s(εy)), (εu, s(εu)).
    MultiLinearModelData();
    MultiLinearModelData(const MultiLinearModelData& o);
    MultiLinearModelData& operator=(const MultiLinearModelData& o);
    MultiLinearModelData(MultiLinearModelData&& o) noexcept;
    MultiLinearModelData& operator=(MultiLinearModelData&& o) noexcept;

    MyArrayNoCopy<LinPoint>& getPoints() { return m_points; }
    const MyArrayNoCopy<LinPoint>& getPoints() const { return m_points; }
    // Replaces the points (by ascending strain, neither sorted nor checked) and removes every point
    // equal to its predecessor.
    bool setPoints(int n, const LinPoint* p);
    bool setPoints(const MyArrayNoCopy<LinPoint>& p) { return setPoints(p.getCount(), p.data()); }
    double epsUt() const { return m_epsUt; }
    double epsUc() const { return m_epsUc; }
    void setLimits(double epsUt, double epsUc) {
        m_epsUt = epsUt;
        m_epsUc = epsUc;
    }

private:
    MyArrayNoCopy<LinPoint> m_points;
    double m_epsUt = 0.0; // ultimate tensile strain
    double m_epsUc = 0.0; // ultimate compressive strain, negative
};

class MARVISH_EXPORT MultiLinearModel : public BaseMaterialModel {
public:
    MultiLinearModel();

    void setModel(const MultiLinearModelData& d) { m_data = d; }
    MultiLinearModelData& getModel() { return m_data; }
    const MultiLinearModelData& getModel() const { return m_data; }

    BaseMaterialModel* getCopy() const override { return new MultiLinearModel(*this); }
    MaterialModelTypes getType() const override { return mmMultiLinear; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool supportsBars() const override { return false; }
    using BaseMaterialModel::sigma;
    double sigma(double e1, double e2, bool both) const override {
        return sigma1(e1) + (both ? sigma1(e2) : 0.0);
    }
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override {
        get_CondizioneRottura(c, l, pivot);
    }
    double getERef() const override;
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override {
        getConstantDeforms(epsMin, epsMax, c);
    }
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    // Slope of the law at e, 0 where it descends.
    double ModuloE(double e) const;
    double E0Comp() const { return E0(true); }
    double E0Traz() const { return E0(false); }
    bool HasCompressione() const { return sigma1(m_data.epsUc()) < 0.0; }
    bool HasTrazione() const { return sigma1(m_data.epsUt()) > 0.0; }

protected:
    double sigma1(double e) const;
    // Initial modulus of the compressive or tensile branch.
    double E0(bool compression) const;
    bool _isBroken(double e) const;

private:
    // Index of the first point of the segment used for the strain e; −1 with fewer than two points.
    int segmentOf(double e) const;
    // The first point of that segment (the second follows it); null without a segment or when its
    // two strains coincide.
    const LinPoint* segmentStart(double e) const;

    MultiLinearModelData m_data;
};

} // namespace marvish
