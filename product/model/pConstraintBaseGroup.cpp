/*
 * Keeps an applied element's three movement components and redraws the element when one changes.
 * Setters emit changed signals, and the slots connected here answer each with
 * updateGeometry(false). Both constructors register the properties, set the values and connect the
 * slots last, so construction itself triggers no geometry update. Reading and writing share one
 * flag-then-value form, taken in the order xcns, ycns, drillconstr.
 */
#include "product/model/pConstraintBaseGroup.h"

pConstraintBaseGroup::pConstraintBaseGroup() {
    registerProperties();
    set_xcns(iCheckedDouble(false, 0.0));
    set_ycns(iCheckedDouble(false, 0.0));
    set_drillconstr(iCheckedDouble(false, 0.0));
    connectSlots();
}

// Takes over the three components by value through the setters, before this object's own slots are
// connected. Signal connections are not taken from the source: the copy makes its own at the end.
pConstraintBaseGroup::pConstraintBaseGroup(const pConstraintBaseGroup& source, const osg::CopyOp& copyop)
    : pAppliedConstraintGroup(source, copyop) {
    registerProperties();
    if (&source != this) {
        set_xcns(source.m_xcns);
        set_ycns(source.m_ycns);
        set_drillconstr(source.m_drillconstr);
    }
    connectSlots();
}

pConstraintBaseGroup::~pConstraintBaseGroup() = default;

// Called from both constructors, because either one may make the first object of the class.
void pConstraintBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "iCheckedDouble", "xcns", "Parameters",
                              &pConstraintBaseGroup::get_xcns, &pConstraintBaseGroup::set_xcns);
        __register_property__(staticClass(), "iCheckedDouble", "ycns", "Parameters",
                              &pConstraintBaseGroup::get_ycns, &pConstraintBaseGroup::set_ycns);
        __register_property__(staticClass(), "iCheckedDouble", "drillconstr", "Parameters",
                              &pConstraintBaseGroup::get_drillconstr, &pConstraintBaseGroup::set_drillconstr);
    });
}

void pConstraintBaseGroup::connectSlots() {
    xcnsChanged.connect(this, &pConstraintBaseGroup::slotxcnsChanged);
    ycnsChanged.connect(this, &pConstraintBaseGroup::slotycnsChanged);
    drillconstrChanged.connect(this, &pConstraintBaseGroup::slotdrillconstrChanged);
}

void pConstraintBaseGroup::slotxcnsChanged(Kestrum*, iCheckedDouble) {
    updateGeometry(false);
}

void pConstraintBaseGroup::slotycnsChanged(Kestrum*, iCheckedDouble) {
    updateGeometry(false);
}

void pConstraintBaseGroup::slotdrillconstrChanged(Kestrum*, iCheckedDouble) {
    updateGeometry(false);
}

namespace {

// Fills both fields even when the stream fails, so a caller may use the component only when this
// returns true.
bool readComponent(iInStream& in, iCheckedDouble& component) {
    component.checked = in.readBool();
    component.value = in.readDouble();
    return !in.fail();
}

void writeComponent(iOutStream& out, const iCheckedDouble& component) {
    out.writeBool(component.checked);
    out.writeDouble(component.value);
}

} // namespace

// The slots are already connected here, so a component set from the record updates the geometry as
// an edit would. Each component is applied as soon as it is read: if the stream ends after xcns,
// the new xcns stays while ycns and drillconstr keep their earlier values.
void pConstraintBaseGroup::read(iInStream& in, int) {
    iCheckedDouble component;
    if (readComponent(in, component))
        set_xcns(component);
    if (readComponent(in, component))
        set_ycns(component);
    if (readComponent(in, component))
        set_drillconstr(component);
}

void pConstraintBaseGroup::write(iOutStream& out) {
    writeComponent(out, m_xcns);
    writeComponent(out, m_ycns);
    writeComponent(out, m_drillconstr);
}
