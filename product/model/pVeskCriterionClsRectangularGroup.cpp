/*
 * Extends the wall criterion with separate minimum and maximum percentages for two sides, "Valle"
 * and "Monte", a further percentage, and a choice among three diameter methods. The constructors
 * register, store and then connect, after the base has done the same for its own properties. The
 * five percentage slots share one helper, which calls back the setter it is handed. The method is
 * a key into a map built once and shared by all objects, and the record holds that key and no
 * label.
 */
#include "product/model/pVeskCriterionClsRectangularGroup.h"

#include "translation/Lingwe.h"

#include <cstdint>

namespace {

using RCG = pVeskCriterionClsRectangularGroup;

// A percentage outside 0 to 100 is set again to the bound it passed.
void clampPercent(RCG* criterion, void (RCG::*set)(const double&), double value) {
    // The setter arrives as a member pointer, so each slot has to name the setter of its own
    // property; another one would leave the bad value and overwrite a neighbour. For example,
    // 130.0 becomes 100.0 and -5.0 becomes 0.0, while 100.0 itself stays.
    if (value < 0.0)
        (criterion->*set)(0.0);
    else if (value > 100.0)
        (criterion->*set)(100.0);
}

} // namespace

pVeskCriterionClsRectangularGroup::pVeskCriterionClsRectangularGroup() {
    registerProperties();
    set_percMinValle(0.5);
    set_percMaxValle(3.0);
    set_percMinMonte(0.5);
    set_percMaxMonte(3.0);
    // This default sits exactly on the upper bound, which the strict comparison accepts.
    set_percCompTesa(100.0);
    set_diamMethod(iSimpleMapListPtr(getDiamMethods(), Equivalent));
    connectSlots();
}

pVeskCriterionClsRectangularGroup::pVeskCriterionClsRectangularGroup(
    const pVeskCriterionClsRectangularGroup& source, const osg::CopyOp& copyop)
    : pVeskCriterionClsBaseGroup(source, copyop) {
    registerProperties();
    if (&source != this) {
        set_percMinValle(source.m_percMinValle);
        set_percMaxValle(source.m_percMaxValle);
        set_percMinMonte(source.m_percMinMonte);
        set_percMaxMonte(source.m_percMaxMonte);
        set_percCompTesa(source.m_percCompTesa);
        // Copies the map pointer together with the key; the map is static, so source and copy can
        // refer to the same one.
        set_diamMethod(source.m_diamMethod);
    }
    connectSlots();
}

pVeskCriterionClsRectangularGroup::~pVeskCriterionClsRectangularGroup() = default;

// Built on the first call and kept until the program ends, so the returned pointer stays valid and
// must not be freed. The labels are translated during that first call only, and a later change of
// language does not reach them.
const iSimpleMapList* pVeskCriterionClsRectangularGroup::getDiamMethods() {
    static const iSimpleMapList methods = [] {
        iSimpleMapList map;
        // A catalogue that gave two labels one translation would lose a key: the second one
        // then keeps its own label.
        auto add = [&map](const char* label, DiamMethod key) {
            // The translated label is the map's key, and emplace refuses a key already present. If
            // "Inscritto" and "Circoscritto" were translated alike, the second would be entered as
            // "Circoscritto".
            if (!map.emplace(iTranslate(label), key).second)
                map.emplace(label, key);
        };
        add("Inscritto", Inscribed);
        add("Circoscritto", Circumscribed);
        add("Diametro equivalente", Equivalent);
        return map;
    }();
    return &methods;
}

void pVeskCriterionClsRectangularGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "iSimpleMapListPtr", "diamMethod", "ParametriVerifica", &RCG::get_diamMethod,
                              &RCG::set_diamMethod);
        __register_property__(cls, "double", "percMinValle", "Armatura", &RCG::get_percMinValle,
                              &RCG::set_percMinValle);
        __register_property__(cls, "double", "percMaxValle", "Armatura", &RCG::get_percMaxValle,
                              &RCG::set_percMaxValle);
        __register_property__(cls, "double", "percMinMonte", "Armatura", &RCG::get_percMinMonte,
                              &RCG::set_percMinMonte);
        __register_property__(cls, "double", "percMaxMonte", "Armatura", &RCG::get_percMaxMonte,
                              &RCG::set_percMaxMonte);
        __register_property__(cls, "double", "percCompTesa", "Armatura", &RCG::get_percCompTesa,
                              &RCG::set_percCompTesa);
    });
}

// diamMethod has no slot, so its key is not limited here.
void pVeskCriterionClsRectangularGroup::connectSlots() {
    percMinValleChanged.connect(this, &RCG::slotpercMinValleChanged);
    percMaxValleChanged.connect(this, &RCG::slotpercMaxValleChanged);
    percMinMonteChanged.connect(this, &RCG::slotpercMinMonteChanged);
    percMaxMonteChanged.connect(this, &RCG::slotpercMaxMonteChanged);
    percCompTesaChanged.connect(this, &RCG::slotpercCompTesaChanged);
}

void pVeskCriterionClsRectangularGroup::slotpercMinValleChanged(Kestrum*, double value) {
    clampPercent(this, &RCG::set_percMinValle, value);
}

void pVeskCriterionClsRectangularGroup::slotpercMaxValleChanged(Kestrum*, double value) {
    clampPercent(this, &RCG::set_percMaxValle, value);
}

void pVeskCriterionClsRectangularGroup::slotpercMinMonteChanged(Kestrum*, double value) {
    clampPercent(this, &RCG::set_percMinMonte, value);
}

void pVeskCriterionClsRectangularGroup::slotpercMaxMonteChanged(Kestrum*, double value) {
    clampPercent(this, &RCG::set_percMaxMonte, value);
}

void pVeskCriterionClsRectangularGroup::slotpercCompTesaChanged(Kestrum*, double value) {
    clampPercent(this, &RCG::set_percCompTesa, value);
}

void pVeskCriterionClsRectangularGroup::read(iInStream& in, int) {
    const double percMinValle = in.readDouble();
    const double percMaxValle = in.readDouble();
    const double percMinMonte = in.readDouble();
    const double percMaxMonte = in.readDouble();
    const double percCompTesa = in.readDouble();
    const std::int32_t diamMethod = in.readInt();
    // Nothing has been stored up to this point, so a short record leaves all six values unchanged.
    if (in.fail())
        return;
    set_percMinValle(percMinValle);
    set_percMaxValle(percMaxValle);
    set_percMinMonte(percMinMonte);
    set_percMaxMonte(percMaxMonte);
    set_percCompTesa(percCompTesa);
    set_diamMethod(iSimpleMapListPtr(m_diamMethod.map, diamMethod));
}

void pVeskCriterionClsRectangularGroup::write(iOutStream& out) {
    out.writeDouble(m_percMinValle);
    out.writeDouble(m_percMaxValle);
    out.writeDouble(m_percMinMonte);
    out.writeDouble(m_percMaxMonte);
    out.writeDouble(m_percCompTesa);
    // The key does not depend on the translation, so a record can be read under another language;
    // the numbers behind the methods must therefore stay the same.
    out.writeInt(m_diamMethod.current);
}
