/*
 * Adds a lower and an upper reinforcement percentage to the wall criterion, with their defaults,
 * limits and record. The base constructor runs first and connects its own slots; the constructors
 * here then register, store and connect the two added values in the same order. Later changes,
 * including those made by read, pass through the slots.
 */
#include "product/model/pVeskCriterionClsCircularGroup.h"

pVeskCriterionClsCircularGroup::pVeskCriterionClsCircularGroup() {
    registerProperties();
    set_percMinArmCls(1.0);
    set_percMaxArmCls(6.0);
    connectSlots();
}

pVeskCriterionClsCircularGroup::pVeskCriterionClsCircularGroup(const pVeskCriterionClsCircularGroup& source,
                                                               const osg::CopyOp& copyop)
    : pVeskCriterionClsBaseGroup(source, copyop) {
    registerProperties();
    // The base constructor has copied its own properties, so only the two added here remain.
    if (&source != this) {
        set_percMinArmCls(source.m_percMinArmCls);
        set_percMaxArmCls(source.m_percMaxArmCls);
    }
    connectSlots();
}

pVeskCriterionClsCircularGroup::~pVeskCriterionClsCircularGroup() = default;

void pVeskCriterionClsCircularGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = pVeskCriterionClsCircularGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "double", "percMinArmCls", "Armatura", &C::get_percMinArmCls,
                              &C::set_percMinArmCls);
        __register_property__(cls, "double", "percMaxArmCls", "Armatura", &C::get_percMaxArmCls,
                              &C::set_percMaxArmCls);
    });
}

void pVeskCriterionClsCircularGroup::connectSlots() {
    percMinArmClsChanged.connect(this, &pVeskCriterionClsCircularGroup::slotpercMinArmClsChanged);
    percMaxArmClsChanged.connect(this, &pVeskCriterionClsCircularGroup::slotpercMaxArmClsChanged);
}

// For example, 150.0 becomes 100.0; the bound then passes both tests, which ends the correction.
void pVeskCriterionClsCircularGroup::slotpercMinArmClsChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_percMinArmCls(0.0);
    else if (value > 100.0)
        set_percMinArmCls(100.0);
}

void pVeskCriterionClsCircularGroup::slotpercMaxArmClsChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_percMaxArmCls(0.0);
    else if (value > 100.0)
        set_percMaxArmCls(100.0);
}

// The version is ignored because the record has a single layout. Both values are read before
// either is stored, so a failure changes neither.
void pVeskCriterionClsCircularGroup::read(iInStream& in, int) {
    const double percMinArmCls = in.readDouble();
    const double percMaxArmCls = in.readDouble();
    if (in.fail())
        return;
    set_percMinArmCls(percMinArmCls);
    set_percMaxArmCls(percMaxArmCls);
}

void pVeskCriterionClsCircularGroup::write(iOutStream& out) {
    out.writeDouble(m_percMinArmCls);
    out.writeDouble(m_percMaxArmCls);
}
