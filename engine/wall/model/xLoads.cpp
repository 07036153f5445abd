/*
 * Resets and streams the loads on the soil and on the wall, and copies, moves and streams the load
 * condition that holds both lists. When a load condition is read, two factories supply the load
 * objects by class name. Copying clones the loads, while moving hands over the existing ones. The
 * streamed values carry no labels here, so the order in each Write is binding for its Read.
 */
#include "engine/wall/model/xLoads.h"

#include <utility>

// Each class's payload starts with its base part as a complete frame of the base.

DASTEL_IO_DEFINE_BASE_PAYLOAD(xBaseLoad, xObjectID)

void xBaseLoad::reset() {
    xObjectID::reset();
}

DASTEL_IO_DEFINE_BASE_PAYLOAD(xSoilLoad, xBaseLoad)

DASTEL_IO_DEFINE(xUniformLoad)

void xUniformLoad::reset() {
    xSoilLoad::reset();
    value = 0.0;
}

void xUniformLoad::Write(outstream& os) const {
    xSoilLoad::pub_write(os);
    os << value;
}

void xUniformLoad::Read(instream& is, int) {
    xSoilLoad::pub_read(is);
    is >> value;
}

DASTEL_IO_DEFINE(xNastriformLoad)

void xNastriformLoad::reset() {
    xSoilLoad::reset();
    startValue = 0.0;
    endValue = 0.0;
    position = 0.0;
    extension = 0.0;
}

void xNastriformLoad::Write(outstream& os) const {
    xSoilLoad::pub_write(os);
    os << startValue << endValue << position << extension;
}

void xNastriformLoad::Read(instream& is, int) {
    xSoilLoad::pub_read(is);
    is >> startValue >> endValue >> position >> extension;
}

DASTEL_IO_DEFINE(xLocalizedLoad)

void xLocalizedLoad::reset() {
    xSoilLoad::reset();
    position = 0.0;
    value = 0.0;
}

void xLocalizedLoad::Write(outstream& os) const {
    xSoilLoad::pub_write(os);
    os << position << value;
}

// Position comes before value. Reading them the other way round would turn position 2, value 50
// into position 50, value 2.
void xLocalizedLoad::Read(instream& is, int) {
    xSoilLoad::pub_read(is);
    is >> position >> value;
}

// This kind adds no values of its own to the payload of xLocalizedLoad; the factory still needs a
// branch for it so that the object comes back as the right class.
DASTEL_IO_DEFINE_BASE_PAYLOAD(xLinearLoad, xLocalizedLoad)

DASTEL_IO_DEFINE_BASE_PAYLOAD(xPuntiformLoad, xLocalizedLoad)

DASTEL_IO_DEFINE_BASE_PAYLOAD(xShpileLoad, xBaseLoad)

DASTEL_IO_DEFINE(xConcenterdLoad)

void xConcenterdLoad::reset() {
    // Only the values of this class are cleared; the id and name in the base part stay as they
    // are.
    force.zeros();
    position = 0.0;
}

void xConcenterdLoad::Write(outstream& os) const {
    xShpileLoad::pub_write(os);
    os << force(0) << force(1) << position;
}

void xConcenterdLoad::Read(instream& is, int) {
    xShpileLoad::pub_read(is);
    is >> force(0) >> force(1) >> position;
}

DASTEL_IO_DEFINE_BASE_PAYLOAD(xDistribuitedLoad, xConcenterdLoad)

DASTEL_IO_DEFINE(xTorqueLoad)

void xTorqueLoad::reset() {
    position = 0.0;
    value = 0.0;
}

void xTorqueLoad::Write(outstream& os) const {
    xShpileLoad::pub_write(os);
    os << position << value;
}

void xTorqueLoad::Read(instream& is, int) {
    xShpileLoad::pub_read(is);
    is >> position >> value;
}

DASTEL_IO_DEFINE_BASE_PAYLOAD(xDistribuitedTorque, xTorqueLoad)

// --- Factories ------------------------------------------------------------------------------

namespace dastel {

// Returns a new object that the caller must take hold of; in xLoadCond::Read it is for a list of
// osg::ref_ptr. The name must match exactly, case included, and an unknown one gives null. A new
// soil load class needs a branch here before a load condition can read it back.
xSoilLoad* createSoilLoad(const std::string& className) {
    if (className == "xUniformLoad")
        return new xUniformLoad;
    if (className == "xNastriformLoad")
        return new xNastriformLoad;
    if (className == "xLocalizedLoad")
        return new xLocalizedLoad;
    if (className == "xLinearLoad")
        return new xLinearLoad;
    if (className == "xPuntiformLoad")
        return new xPuntiformLoad;
    return nullptr;
}

// The wall counterpart of createSoilLoad. The two share no names, so a soil load name gives null
// here.
xShpileLoad* createShpileLoad(const std::string& className) {
    if (className == "xConcenterdLoad")
        return new xConcenterdLoad;
    if (className == "xDistribuitedLoad")
        return new xDistribuitedLoad;
    if (className == "xTorqueLoad")
        return new xTorqueLoad;
    if (className == "xDistribuitedTorque")
        return new xDistribuitedTorque;
    return nullptr;
}

} // namespace dastel

// --- xLoadCond ------------------------------------------------------------------------------

DASTEL_IO_DEFINE(xLoadCond)

xLoadCond::xLoadCond(xLoadCond&& other) noexcept
    : xObjectID(other), soilLoads(std::move(other.soilLoads)), wallLoads(std::move(other.wallLoads)) {
    // The base part was copied, so the source keeps its id and name; only its lists are left
    // empty.
    other.soilLoads.clear();
    other.wallLoads.clear();
}

xLoadCond& xLoadCond::operator=(const xLoadCond& other) {
    // copy starts with a reset, which on self-assignment would empty the lists before they could
    // be cloned.
    if (this != &other)
        copy(other);
    return *this;
}

xLoadCond& xLoadCond::operator=(xLoadCond&& other) noexcept {
    if (this != &other) {
        xObjectID::copy(other);
        soilLoads = std::move(other.soilLoads);
        wallLoads = std::move(other.wallLoads);
        other.soilLoads.clear();
        other.wallLoads.clear();
    }
    return *this;
}

void xLoadCond::reset() {
    xObjectID::reset();
    soilLoads.clear();
    wallLoads.clear();
}

void xLoadCond::copy(const xLoadCond& src) {
    // Existing loads are dropped first, otherwise the clones would be appended to them.
    reset();
    m_id = src.m_id;
    if (&src != this)
        m_name = src.m_name;
    // Loads are cloned, not shared, so the two conditions hold separate objects. A null entry
    // stays null, which keeps indices aligned: a list of load, null, load gives clone, null,
    // clone.
    for (const osg::ref_ptr<xSoilLoad>& load : src.soilLoads)
        soilLoads.push_back(load.valid() ? load->clone() : nullptr);
    for (const osg::ref_ptr<xShpileLoad>& load : src.wallLoads)
        wallLoads.push_back(load.valid() ? load->clone() : nullptr);
}

void xLoadCond::Write(outstream& os) const {
    xObjectID::pub_write(os);
    write_vec_refptr(soilLoads, os);
    write_vec_refptr(wallLoads, os);
}

void xLoadCond::Read(instream& is, int) {
    xObjectID::pub_read(is);
    // Each list has its own factory, and the soil loads come first as in Write.
    read_vec_refptr(soilLoads, is, createSoilLoad);
    read_vec_refptr(wallLoads, is, createShpileLoad);
}
