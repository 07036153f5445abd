/*
 * Keeps the user values of six kinds of load in step with the data stored in their bases. A
 * constructor registers the properties of its class, gives them values that agree with the base
 * data and connects the change slots last, so that building a load triggers no slot. From then on
 * a property change runs its slot, which writes the value into the base and refreshes the
 * geometry, directly or through slottargetGeometryChanged. A read goes the other way, from base
 * data to property. The strip load also limits its start and extension, and there the order of the
 * calls matters.
 */
#include "plugins/Quendo/mQuendoLoads.h"

#include "family/model/mGeometricVolumeGroup.h"

#include <algorithm>

namespace {

const osg::Vec4f LoadColour(1.0f, 1.0f, 1.0f, 0.1f);

// Negative values and NaN become 0.
double nonNegative(double value) {
    // A comparison with NaN is false, so NaN takes the 0 branch; std::max(value, 0.0) would return
    // the NaN.
    return value > 0.0 ? value : 0.0;
}

// The linear and the point load share these.
template <class Load> void registerForza() {
    // Constructors call this for each new load, and registerPropertiesOnce keeps the repeated
    // calls from registering again. It is a template because each load class has its own static
    // class and its own accessors.
    Load::staticClass()->registerPropertiesOnce([] {
        __register_property__(Load::staticClass(), "osg::Vec2d", "forza", "Geometry", &Load::get_forza,
                              &Load::set_forza);
    });
}

template <class Load> void initForza(Load* load, const osg::Vec2d& force) {
    // Both calls come before the connect, so neither the zero nor the real force reaches
    // slotforzaChanged. The base already holds this force, so there is nothing to write back or
    // redraw.
    load->set_forza(osg::Vec2d(0.0, 0.0));
    load->set_forza(force);
    load->forzaChanged.connect(load, &Load::slotforzaChanged);
}

// And the two couples these.
template <class Couple> void registerCoppia() {
    Couple::staticClass()->registerPropertiesOnce([] {
        __register_property__(Couple::staticClass(), "double", "coppia", "Geometry", &Couple::get_coppia,
                              &Couple::set_coppia);
    });
}

template <class Couple> void couplechanged(Couple* couple, double value) {
    couple->setCoupleValue(value);
    // Unlike the forces, a couple does not call updateGeometry itself. The two couple classes do
    // not override slottargetGeometryChanged, so the inherited one runs, after the new value has
    // been stored.
    couple->slottargetGeometryChanged(couple->get_target().get());
}

} // namespace

// --- Linear load -------------------------------------------------------------------------------

mCaricoLineareGroup::mCaricoLineareGroup() {
    registerForza<mCaricoLineareGroup>();
    setColor(LoadColour);
    initForza(this, getForceVector());
}

mCaricoLineareGroup::mCaricoLineareGroup(const mCaricoLineareGroup& source, const osg::CopyOp& copyop)
    : mCaricoLineareBaseGroup(source, copyop) {
    registerForza<mCaricoLineareGroup>();
    // The property of the copy starts from the base vector of the source, not from its property.
    // The colour is not set here, so it is whatever the base copy constructor leaves.
    initForza(this, source.getForceVector());
}

mCaricoLineareGroup::~mCaricoLineareGroup() = default;

void mCaricoLineareGroup::slotforzaChanged(Kestrum*, osg::Vec2d value) {
    setForceVector(value);
    updateGeometry(false);
}

void mCaricoLineareGroup::read(iInStream&, int) {
    // The slot is connected by now, so a force that differs from the property runs
    // slotforzaChanged, which stores the same vector again and redraws.
    set_forza(getForceVector());
}

void mCaricoLineareGroup::write(iOutStream&) {}

// --- Point load --------------------------------------------------------------------------------

mCaricoPuntiformeGroup::mCaricoPuntiformeGroup() {
    registerForza<mCaricoPuntiformeGroup>();
    // No colour is set in this constructor, unlike in the linear load.
    initForza(this, getForceVector());
}

mCaricoPuntiformeGroup::mCaricoPuntiformeGroup(const mCaricoPuntiformeGroup& source, const osg::CopyOp& copyop)
    : mCaricoLineareBaseGroup(source, copyop) {
    registerForza<mCaricoPuntiformeGroup>();
    initForza(this, source.getForceVector());
}

mCaricoPuntiformeGroup::~mCaricoPuntiformeGroup() = default;

void mCaricoPuntiformeGroup::slotforzaChanged(Kestrum*, osg::Vec2d value) {
    setForceVector(value);
    updateGeometry(false);
}

void mCaricoPuntiformeGroup::read(iInStream&, int) {
    set_forza(getForceVector());
}

void mCaricoPuntiformeGroup::write(iOutStream&) {}

// --- Strip load --------------------------------------------------------------------------------

mCaricoNastriformeGroup::mCaricoNastriformeGroup() {
    registerProperties();
    setColor(LoadColour);
    // Each base value is paired with its property by hand, because the slots that would mirror one
    // into the other are not connected yet. A default changed in one of the pair must be changed
    // in the other.
    setInitialVector(osg::Vec2d(0.0, 1000.0));
    set_qiniziale(1000.0);
    setFinalVector(osg::Vec2d(0.0, 1000.0));
    set_qfinale(1000.0);
    setStartPosition(0.0);
    set_x(0.0);
    setExtension(5.0);
    set_b(5.0);
    connectSlots();
}

mCaricoNastriformeGroup::mCaricoNastriformeGroup(const mCaricoNastriformeGroup& source, const osg::CopyOp& copyop)
    : mCaricoNastriformeBaseGroup(source, copyop) {
    registerProperties();
    // A strip load acts vertically, so the property is just the y component; the slots rebuild the
    // vector with x = 0.
    set_qiniziale(source.getInitialVector().y());
    set_qfinale(source.getFinalVector().y());
    set_x(source.getStartPosition());
    set_b(source.getExtension());
    // Connected after the four values are in place; earlier, set_x would run the clamps while "b"
    // was still unset.
    connectSlots();
}

mCaricoNastriformeGroup::~mCaricoNastriformeGroup() = default;

void mCaricoNastriformeGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = mCaricoNastriformeGroup;
        __register_property__(staticClass(), "double", "qiniziale", "Geometry", &C::get_qiniziale, &C::set_qiniziale);
        __register_property__(staticClass(), "double", "qfinale", "Geometry", &C::get_qfinale, &C::set_qfinale);
        __register_property__(staticClass(), "double", "x", "Geometry", &C::get_x, &C::set_x);
        __register_property__(staticClass(), "double", "b", "Geometry", &C::get_b, &C::set_b);
    });
}

void mCaricoNastriformeGroup::connectSlots() {
    qinizialeChanged.connect(this, &mCaricoNastriformeGroup::slotqinizialeChanged);
    qfinaleChanged.connect(this, &mCaricoNastriformeGroup::slotqfinaleChanged);
    xChanged.connect(this, &mCaricoNastriformeGroup::slotxChanged);
    bChanged.connect(this, &mCaricoNastriformeGroup::slotbChanged);
}

// With a live target the result is limited to the room right of the start. For a start of 9 and a
// maximum position of 12, a value of 5 becomes min(5, 3) = 3; for a start of 15 the room is max(0,
// -3) = 0. The start comes from the base, so it must be stored before this is called.
double mCaricoNastriformeGroup::clampedExtension(double value) {
    const double extension = nonNegative(value);
    if (!currentTarget())
        return extension;
    return std::min(extension, nonNegative(computeMaxPosition() - getStartPosition()));
}

void mCaricoNastriformeGroup::slotqinizialeChanged(Kestrum*, double value) {
    setInitialVector(osg::Vec2d(0.0, value));
    updateGeometry(false);
}

void mCaricoNastriformeGroup::slotqfinaleChanged(Kestrum*, double value) {
    setFinalVector(osg::Vec2d(0.0, value));
    updateGeometry(false);
}

void mCaricoNastriformeGroup::slotxChanged(Kestrum*, double value) {
    const double start = updatePosition(AsseX, nonNegative(value));
    // A value of -2 enters updatePosition as 0. If 0 comes back, it differs from -2, so the
    // property is set to 0 and the nested call does the storing. NaN differs from everything and
    // takes this way too.
    if (start != value) {
        set_x(start); // one nested change: updatePosition gives `start` again
        return;
    }
    setStartPosition(start);
    // A new start changes the room for "b", so the extension is clamped again; the redraw happens
    // there as well.
    slottargetGeometryChanged(get_target().get());
}

void mCaricoNastriformeGroup::slotbChanged(Kestrum*, double value) {
    const double extension = clampedExtension(value);
    // With room for 3, a "b" of 8 sets the property to 3. The nested call stores 3 and redraws,
    // and this one returns without doing it twice.
    if (extension != value) {
        set_b(extension); // one nested change: the clamp gives `extension` again
        return;
    }
    setExtension(extension);
    updateGeometry(false);
}

void mCaricoNastriformeGroup::slottargetGeometryChanged(iGeometricGroup*) {
    set_x(updatePosition(AsseX, nonNegative(getStartPosition())));
    // Stored directly because set_x reaches the slot only on a change. It must precede the clamp
    // of "b", which reads the start back from the base.
    setStartPosition(get_x());
    set_b(clampedExtension(get_b()));
    setExtension(get_b());
    updateGeometry(false);
}

// Example without a target: the record holds start 2 and extension 8, while "b" is still 5 from
// the constructor. If updatePosition keeps the 2, set_x(2) runs through slotxChanged and
// slottargetGeometryChanged and stores the extension 5. The final set_b then puts the 8 back.
void mCaricoNastriformeGroup::read(iInStream&, int) {
    // Setting "x" re-applies the clamps with the current "b": keep what was read first.
    const double extension = getExtension();
    set_qiniziale(getInitialVector().y());
    set_qfinale(getFinalVector().y());
    set_x(getStartPosition());
    set_b(extension);
}

void mCaricoNastriformeGroup::write(iOutStream&) {}

// --- Uniform load ------------------------------------------------------------------------------

mCaricoUniformeGroup::mCaricoUniformeGroup() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "q", "Geometry", &mCaricoUniformeGroup::get_q,
                              &mCaricoUniformeGroup::set_q);
    });
    setColor(LoadColour);
    setInitialVector(osg::Vec2d(0.0, 1000.0));
    setFinalVector(osg::Vec2d(0.0, 1000.0));
    set_q(1000.0);
    setStartPosition(0.0);
    qChanged.connect(this, &mCaricoUniformeGroup::slotqChanged);
}

mCaricoUniformeGroup::mCaricoUniformeGroup(const mCaricoUniformeGroup& source, const osg::CopyOp& copyop)
    : mCaricoNastriformeBaseGroup(source, copyop) {
    set_q(source.getInitialVector().y());
    qChanged.connect(this, &mCaricoUniformeGroup::slotqChanged);
}

mCaricoUniformeGroup::~mCaricoUniformeGroup() = default;

void mCaricoUniformeGroup::slotqChanged(Kestrum*, double value) {
    setInitialVector(osg::Vec2d(0.0, value));
    // Both ends get the same value, which is what makes the strip base draw a uniform load.
    setFinalVector(osg::Vec2d(0.0, value));
    updateGeometry(false);
}

void mCaricoUniformeGroup::slottargetGeometryChanged(iGeometricGroup*) {
    setStartPosition(updatePosition(AsseX, 0.0));
    // Reads back the start stored just before, so the two steps cannot be swapped. A start of 0
    // and a maximum position of 12 give an extension of 12; a maximum before the start gives 0.
    setExtension(nonNegative(computeMaxPosition() - getStartPosition()));
    updateGeometry(false);
}

void mCaricoUniformeGroup::read(iInStream&, int) {
    // Taken from the initial vector alone; when this changes "q", slotqChanged writes the value to
    // the final vector too.
    set_q(getInitialVector().y());
}

void mCaricoUniformeGroup::write(iOutStream&) {}

// --- Couples -----------------------------------------------------------------------------------

mCoppiaConcentrataGroup::mCoppiaConcentrataGroup() {
    registerCoppia<mCoppiaConcentrataGroup>();
    setColor(LoadColour);
    set_coppia(getCoupleValue());
    // The qualified name picks the setter of mCaricoApplicatoGroup itself, past any override. The
    // copy constructor has no such step and leaves the axis to the base.
    mCaricoApplicatoGroup::set_asseriferimento(AsseY);
    coppiaChanged.connect(this, &mCoppiaConcentrataGroup::slotcoppiaChanged);
}

mCoppiaConcentrataGroup::mCoppiaConcentrataGroup(const mCoppiaConcentrataGroup& source, const osg::CopyOp& copyop)
    : mCoppiaBaseGroup(source, copyop) {
    registerCoppia<mCoppiaConcentrataGroup>();
    set_coppia(source.getCoupleValue());
    coppiaChanged.connect(this, &mCoppiaConcentrataGroup::slotcoppiaChanged);
}

mCoppiaConcentrataGroup::~mCoppiaConcentrataGroup() = default;

void mCoppiaConcentrataGroup::slotcoppiaChanged(Kestrum*, double value) {
    couplechanged(this, value);
}

void mCoppiaConcentrataGroup::read(iInStream&, int) {
    set_coppia(getCoupleValue());
}

void mCoppiaConcentrataGroup::write(iOutStream&) {}

mCoppiaDistribuitaGroup::mCoppiaDistribuitaGroup() {
    registerCoppia<mCoppiaDistribuitaGroup>();
    setColor(LoadColour);
    set_coppia(getCoupleValue());
    mCaricoApplicatoGroup::set_asseriferimento(AsseY);
    coppiaChanged.connect(this, &mCoppiaDistribuitaGroup::slotcoppiaChanged);
}

mCoppiaDistribuitaGroup::mCoppiaDistribuitaGroup(const mCoppiaDistribuitaGroup& source, const osg::CopyOp& copyop)
    : mCoppiaBaseGroup(source, copyop) {
    registerCoppia<mCoppiaDistribuitaGroup>();
    set_coppia(source.getCoupleValue());
    coppiaChanged.connect(this, &mCoppiaDistribuitaGroup::slotcoppiaChanged);
}

mCoppiaDistribuitaGroup::~mCoppiaDistribuitaGroup() = default;

void mCoppiaDistribuitaGroup::slotcoppiaChanged(Kestrum*, double value) {
    couplechanged(this, value);
}

void mCoppiaDistribuitaGroup::read(iInStream&, int) {
    set_coppia(getCoupleValue());
}

void mCoppiaDistribuitaGroup::write(iOutStream&) {}
