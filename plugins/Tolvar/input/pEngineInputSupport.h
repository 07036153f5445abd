#pragma once
// What the steps of the engine input share: the list of the engine's messages that a check or a
// calculation appends to (pErrorList.h) with its free-text error records, the engine's
// cross-section properties built from a document section, and the document objects of a class
// family.

#include "plugins/Tolvar/pErrorList.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <vector>

namespace osg {
class Node;
}
class iBaseModel;
class iNodeGroup;
class xCrossSecProp;

namespace tolvar {

// Appends a free-text error record (text translated here) for the object id.
void appendErrorText(std::vector<xParaError>& errors, const char* text, std::int64_t idObj);

// A new rectangular (width base x 1000, depth height x 1000) or circular (radius x 1000)
// engine section for a section object whose exact class name is "mRectangularSectionGroup" or
// "mCircularSectionGroup"; null for a null section, any other class (derived ones included)
// or dimensions that cannot be read. Only the dimensions are set: computeProp() is the
// caller's.
osg::ref_ptr<xCrossSecProp> makeSectionProperties(iNodeGroup* section);

// Appends the document objects of the class and its registered subclasses found under root
// (root itself left out), in child order; nothing for a null root.
void objectsOfClass(iBaseModel& model, osg::Node* root, const char* className,
                    std::vector<osg::ref_ptr<osg::Node>>& out);

} // namespace tolvar
