#pragma once
// The registered names of the document classes that libraries and plug-ins find by name, because
// they do not link the plug-in that defines the class (the plug-ins know one another only
// through the class registry): one constant each, so that a misspelt name does not compile
// instead of finding nothing. The finder of a class and its subclasses is korrin::objectsOf
// (framework/scene/document/iClassFamily.h).

namespace ferrow {

// The uphill stratigraphy, mStratigrafiaMonteGroup of the stratigraphy plug-in (plugins/Lorvin).
inline constexpr const char* UphillStratigraphyClass = "mStratigrafiaMonteGroup";

} // namespace ferrow
