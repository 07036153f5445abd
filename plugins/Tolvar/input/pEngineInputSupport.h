#pragma once
// What the steps of the engine input share: the list of the engine's messages that a check or a
// calculation appends to (pErrorList.h), and the engine's cross-section properties built from a
// document section.

#include "plugins/Tolvar/pErrorList.h"

#include <osg/ref_ptr>

#include <vector>

class iNodeGroup;
class xCrossSecProp;

namespace tolvar {

// A new rectangular (width base x 1000, depth height x 1000) or circular (radius x 1000)
// engine section for a section object whose exact class name is "mRectangularSectionGroup" or
// "mCircularSectionGroup"; null for a null section, any other class (derived ones included)
// or dimensions that cannot be read. Only the dimensions are set: computeProp() is the
// caller's.
osg::ref_ptr<xCrossSecProp> makeSectionProperties(iNodeGroup* section);

} // namespace tolvar
