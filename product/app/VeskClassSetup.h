#pragma once
// What the launcher changes in the class registry once the plug-ins have loaded: the flags of
// the dimension classes and the properties hidden from the property grid per class family.
// The two tables are data; the launcher and the tests read the same ones.

#include <functional>
#include <string>
#include <vector>

namespace vesk {

// The dimension classes, in the order they are flagged. Each gets "|iselfilterhidden" and
// "|isnapfilterhidden" appended to its class user data, so it is left out of the selection
// filter and of the snap filter.
extern const std::vector<std::string> kDimensionClasses;
// What is appended to each dimension class's user data.
extern const std::string kDimensionClassFlags;

// One step of the property hiding. A batch with base classes hides its properties on every
// class the registry lists under any of the bases (the base itself included, each class once);
// a batch without base classes names its single class in `className` and hides the properties
// on that class by name, whether it is registered or not.
struct PropertyHidingBatch {
    std::vector<std::string> baseClasses;
    std::string className;
    std::vector<std::string> properties;
};

// The batches in the order they run.
extern const std::vector<PropertyHidingBatch> kPropertyHidingBatches;

// Appends kDimensionClassFlags to the user data of each class of kDimensionClasses (a class
// without user data ends with the flags alone). Classes the registry does not know get the
// text all the same: the registry keeps user data by name.
void flagDimensionClasses();

// The call that hides one property of one class (Kestrum's iHideShowProperty with false).
using HideProperty = std::function<void(const std::string& className, const std::string& property)>;

// Runs kPropertyHidingBatches: for every class of a batch, in ascending byte-wise order of the
// names, each listed property in the listed order. An unknown base class adds nothing. `hide`
// defaults to Kestrum's iHideShowProperty(className, property, false).
void hideClassFamilyProperties(const HideProperty& hide = {});

} // namespace vesk
