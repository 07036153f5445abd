#pragma once
// The flat spectrum record: the numbers and texts of an mDatiSpettroNTC2008 set in one value,
// with the set's registry name as `name`. It is the layout in which the first stream version
// of a calculation stored its spectra; pashet::toSpettroNTC2008 turns it into a set.
//
// Members in declaration order, each named after the set's field that holds the same value;
// the default constructor empties the three texts and calls init(), which sets every member
// but `name` to its default.

#include "pashet_export.h"

#include "family/model/calculation/spectra/mDatiSpettroBase.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <string>

class PASHET_EXPORT mDatiSpettro {
public:
    mDatiSpettro();
    mDatiSpettro(const mDatiSpettro&) = default;
    mDatiSpettro(mDatiSpettro&&) = default;
    mDatiSpettro& operator=(const mDatiSpettro&) = default;
    mDatiSpettro& operator=(mDatiSpettro&&) = default;

    std::string name;
    std::string ntcText1;
    std::string ntcText2;
    double ntcReal1;
    double ntcReal2;
    std::int32_t ecBaseInt;
    std::int32_t ntcInt1;
    std::int32_t ntcInt2;
    std::int32_t ntcInt3;
    std::int32_t ntcInt4;
    double ntcReal3;
    double ntcReal4;
    std::int32_t ntcInt5;
    double ntcReal5;
    double ntcReal6;
    double ecBaseReal2;
    double ntcReal7;
    double ecBaseReal3;
    double ecBaseReal1;
    double ntcReal8;
    double baseReal1;
    double baseReal2;

protected:
    void init();
};

namespace pashet {

// A new mDatiSpettroNTC2008 whose registry name is the record's `name` and whose fields, at
// whatever level of the set they live, take the record's values of the same name.
PASHET_EXPORT osg::ref_ptr<mDatiSpettroNTC2008> toSpettroNTC2008(const mDatiSpettro& record);

} // namespace pashet
