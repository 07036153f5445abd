/*
 * Turns a flat record into a parameter set. Construction gives the record its defaults through
 * init(); a caller then fills the members, and toSpettroNTC2008 copies them one by one into a new
 * set it returns in a ref_ptr. Nothing is checked or converted on the way.
 */
#include "family/model/calculation/spectra/mDatiSpettro.h"

mDatiSpettro::mDatiSpettro() {
    name.clear();
    ntcText1.clear();
    ntcText2.clear();
    init();
}

// The values equal the initialisers in the set classes, such as -1 for ecBaseInt and 0 for
// ntcInt3, so an untouched record converts to a set with default fields. Change both together.
void mDatiSpettro::init() {
    ntcText1.clear();
    ntcText2.clear();
    ntcReal1 = 0.0;
    ntcReal2 = 0.0;
    ecBaseInt = -1;
    ntcInt1 = -1;
    ntcInt2 = -1;
    ntcInt3 = 0;
    ntcInt4 = 0;
    ntcReal3 = 0.0;
    ntcReal4 = 0.0;
    ntcInt5 = -1;
    ntcReal5 = 0.0;
    ntcReal6 = 0.0;
    ecBaseReal2 = 0.0;
    ntcReal7 = 0.0;
    ecBaseReal3 = 0.0;
    ecBaseReal1 = 0.0;
    ntcReal8 = 0.0;
    baseReal1 = 0.0;
    baseReal2 = 0.0;
}

namespace pashet {

osg::ref_ptr<mDatiSpettroNTC2008> toSpettroNTC2008(const mDatiSpettro& record) {
    // The set's destructor is protected, so the reference count alone ends its life.
    osg::ref_ptr<mDatiSpettroNTC2008> set = new mDatiSpettroNTC2008;
    set->set_name(record.name);
    set->baseReal1 = record.baseReal1;
    set->baseReal2 = record.baseReal2;
    set->ecBaseInt = record.ecBaseInt;
    set->ecBaseReal1 = record.ecBaseReal1;
    set->ecBaseReal2 = record.ecBaseReal2;
    set->ecBaseReal3 = record.ecBaseReal3;
    set->ntcText1 = record.ntcText1;
    set->ntcText2 = record.ntcText2;
    set->ntcReal1 = record.ntcReal1;
    set->ntcReal2 = record.ntcReal2;
    set->ntcInt1 = record.ntcInt1;
    set->ntcInt2 = record.ntcInt2;
    set->ntcInt3 = record.ntcInt3;
    set->ntcInt4 = record.ntcInt4;
    set->ntcReal3 = record.ntcReal3;
    set->ntcReal4 = record.ntcReal4;
    set->ntcInt5 = record.ntcInt5;
    set->ntcReal5 = record.ntcReal5;
    set->ntcReal6 = record.ntcReal6;
    set->ntcReal7 = record.ntcReal7;
    set->ntcReal8 = record.ntcReal8;
    return set;
}

} // namespace pashet
