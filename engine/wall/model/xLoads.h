#pragma once
// Loads and load conditions. Loads are reference counted (osg::Referenced): create them with
// new, hold them in osg::ref_ptr; their destructors are protected, so a load is destroyed with
// its last reference. Soil loads are surcharges on the ground behind the wall, wall loads
// (xShpileLoad) act on the wall itself. Lengths in mm, forces in N, moments in N·mm; soil
// loads and the distributed wall loads are per unit width of wall.

#include "dastel_export.h"

#include "engine/wall/model/xObjectID.h"

#include <armadillo>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class DASTEL_EXPORT xBaseLoad : public xObjectID, public osg::Referenced {
public:
    xBaseLoad() = default;
    xBaseLoad(const xBaseLoad&) = default;

    // id -1, empty name.
    void reset() override;

    DASTEL_IO_CLASS()

    virtual xBaseLoad* clone() const = 0;

protected:
    ~xBaseLoad() override = default;
};

class DASTEL_EXPORT xSoilLoad : public xBaseLoad {
public:
    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override = 0;

protected:
    ~xSoilLoad() override = default;
};

// Uniform surcharge per unit area.
class DASTEL_EXPORT xUniformLoad : public xSoilLoad {
public:
    xUniformLoad() = default;
    xUniformLoad(const xUniformLoad&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override { return new xUniformLoad(*this); }

    double getValue() const { return value; }
    void setValue(double v) { value = v; }

    double value = 0.0;

protected:
    ~xUniformLoad() override = default;
};

// Strip surcharge, linear from startValue at the near edge to endValue at the far edge;
// position is the near edge's distance from the wall, extension the strip's width.
class DASTEL_EXPORT xNastriformLoad : public xSoilLoad {
public:
    xNastriformLoad() = default;
    xNastriformLoad(const xNastriformLoad&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override { return new xNastriformLoad(*this); }

    double getStartValue() const { return startValue; }
    void setStartValue(double v) { startValue = v; }
    double getEndValue() const { return endValue; }
    void setEndValue(double v) { endValue = v; }
    double getPosition() const { return position; }
    void setPosition(double v) { position = v; }
    double getExtension() const { return extension; }
    void setExtension(double v) { extension = v; }

    double startValue = 0.0;
    double endValue = 0.0;
    double position = 0.0;
    double extension = 0.0;

protected:
    ~xNastriformLoad() override = default;
};

// A load at a horizontal distance from the wall; a line load or a point load below it.
class DASTEL_EXPORT xLocalizedLoad : public xSoilLoad {
public:
    xLocalizedLoad() = default;
    xLocalizedLoad(const xLocalizedLoad&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override { return new xLocalizedLoad(*this); }

    double getPosition() const { return position; }
    void setPosition(double v) { position = v; }
    double getValue() const { return value; }
    void setValue(double v) { value = v; }

    double position = 0.0;
    double value = 0.0;

protected:
    ~xLocalizedLoad() override = default;
};

class DASTEL_EXPORT xLinearLoad : public xLocalizedLoad {
public:
    xLinearLoad() = default;
    xLinearLoad(const xLinearLoad&) = default;

    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override { return new xLinearLoad(*this); }

protected:
    ~xLinearLoad() override = default;
};

class DASTEL_EXPORT xPuntiformLoad : public xLocalizedLoad {
public:
    xPuntiformLoad() = default;
    xPuntiformLoad(const xPuntiformLoad&) = default;

    DASTEL_IO_CLASS()

    xSoilLoad* clone() const override { return new xPuntiformLoad(*this); }

protected:
    ~xPuntiformLoad() override = default;
};

class DASTEL_EXPORT xShpileLoad : public xBaseLoad {
public:
    // Keeps everything: the wall loads reset their own values only, never name and id.
    void reset() override {}

    DASTEL_IO_CLASS()

    xShpileLoad* clone() const override = 0;

protected:
    ~xShpileLoad() override = default;
};

// A force on the wall at a depth below its head: component 0 along the wall axis,
// component 1 transverse.
class DASTEL_EXPORT xConcenterdLoad : public xShpileLoad {
public:
    xConcenterdLoad() { force.zeros(); }
    xConcenterdLoad(const xConcenterdLoad&) = default;

    // Force and position 0; name and id stay.
    void reset() override;

    DASTEL_IO_CLASS()

    xShpileLoad* clone() const override { return new xConcenterdLoad(*this); }

    double getPosition() const { return position; }
    void setPosition(double v) { position = v; }

    arma::Col<double>::fixed<2> force;
    double position = 0.0;

protected:
    ~xConcenterdLoad() override = default;
};

// The same per unit width of wall.
class DASTEL_EXPORT xDistribuitedLoad : public xConcenterdLoad {
public:
    xDistribuitedLoad() = default;
    xDistribuitedLoad(const xDistribuitedLoad&) = default;

    DASTEL_IO_CLASS()

    xShpileLoad* clone() const override { return new xDistribuitedLoad(*this); }

protected:
    ~xDistribuitedLoad() override = default;
};

// A moment on the wall at a depth below its head.
class DASTEL_EXPORT xTorqueLoad : public xShpileLoad {
public:
    xTorqueLoad() = default;
    xTorqueLoad(const xTorqueLoad&) = default;

    // Position and value 0; name and id stay.
    void reset() override;

    DASTEL_IO_CLASS()

    xShpileLoad* clone() const override { return new xTorqueLoad(*this); }

    double getPosition() const { return position; }
    void setPosition(double v) { position = v; }
    double getValue() const { return value; }
    void setValue(double v) { value = v; }

    double position = 0.0;
    double value = 0.0;

protected:
    ~xTorqueLoad() override = default;
};

// The same per unit width of wall.
class DASTEL_EXPORT xDistribuitedTorque : public xTorqueLoad {
public:
    xDistribuitedTorque() = default;
    xDistribuitedTorque(const xDistribuitedTorque&) = default;

    DASTEL_IO_CLASS()

    xShpileLoad* clone() const override { return new xDistribuitedTorque(*this); }

protected:
    ~xDistribuitedTorque() override = default;
};

namespace dastel {

// Load factories of the load-condition reader: a new default object of the named concrete
// class, null for any other name (the abstract classes included).
DASTEL_EXPORT xSoilLoad* createSoilLoad(const std::string& className);
DASTEL_EXPORT xShpileLoad* createShpileLoad(const std::string& className);

} // namespace dastel

using dastel::createShpileLoad;
using dastel::createSoilLoad;

// A named group of soil loads and wall loads. The condition holds one reference to each of
// its loads; copying clones every load.
class DASTEL_EXPORT xLoadCond : public xObjectID {
public:
    xLoadCond() = default;
    xLoadCond(const xLoadCond& other) : xObjectID() { copy(other); }
    xLoadCond(xLoadCond&& other) noexcept;
    xLoadCond& operator=(const xLoadCond& other);
    xLoadCond& operator=(xLoadCond&& other) noexcept;

    // id -1, empty name, no loads.
    void reset() override;
    using xObjectID::copy;

    DASTEL_IO_CLASS()

    std::vector<osg::ref_ptr<xSoilLoad>> soilLoads;
    std::vector<osg::ref_ptr<xShpileLoad>> wallLoads;

protected:
    // Deep copy: reset, then id, name (unless src is this object) and a clone of every load
    // of src in order.
    virtual void copy(const xLoadCond& src);
};
