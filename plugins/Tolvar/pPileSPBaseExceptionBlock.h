#pragma once
// The common base of the two check blocks of the pile wall (the model check and the
// calculation run), and the lookups and conversions that both blocks and the report share:
// finding the wall and the selected calculation in the document, collecting the wall's usable
// anchors, building the engine's cross-section properties from a document section, reading a
// numeric property by name, and turning the engine's messages and failed checks into check
// items.
//
// The base adds nothing to iExceptionBlock and is registered under no check key, so the check
// manager never runs it.

#include "framework/scene/interaction/iExceptionBlock.h"

#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xParaError.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class Kestrum;
class iGeometricsLayer;
class iNodeGroup;
class pAnchorGroup;
class pCalculationGroup;
class pPileSheetPilingGroup;
class xCrossSecProp;

class pPileSPBaseExceptionBlock : public iExceptionBlock {
    KESTRUM_DECLARE(pPileSPBaseExceptionBlock, iExceptionBlock, 1)

public:
    pPileSPBaseExceptionBlock() = default;
};

namespace tolvar {

// The messages of a check or a calculation, appended at the end.
using ErrorList = std::vector<xParaError>;

inline void appendError(ErrorList& errors, const xParaError& error) {
    errors.push_back(error);
}

// The first object of the layer, in the layer's order, whose class is pPileSheetPilingGroup
// or a registered subclass; null for a null layer or a layer without one.
pPileSheetPilingGroup* findPileWall(iGeometricsLayer* layer);

// Empties `anchors`, then lists the anchors found under the first wall of the layer (any depth,
// in child order) that have both a live material and a live criterion. An anchor without
// material gets the error "Materiale dell'ancoraggio non assegnato", one with material but no
// criterion "Criterio di verifica dell'ancoraggio non assegnato" (id -1, the anchor's unique
// id); neither is listed. True when no record was appended; false too for a null layer or a
// layer without wall.
bool collectAnchors(iGeometricsLayer* layer, std::vector<pAnchorGroup*>& anchors, ErrorList& errors);

// A new rectangular (width base x 1000, depth height x 1000) or circular (radius x 1000)
// engine section for a section object whose exact class name is "mRectangularSectionGroup" or
// "mCircularSectionGroup"; null for a null section, any other class (derived ones included)
// or dimensions that cannot be read. Only the dimensions are set: computeProp() is the
// caller's.
osg::ref_ptr<xCrossSecProp> makeSectionProperties(iNodeGroup* section);

// The double value of the object's registry property `name` into `value`; false, leaving
// `value` untouched, when the property does not exist, is declared by a class unrelated to
// iNodeGroup or holds another type.
bool readDoubleProperty(Kestrum* object, const std::string& name, double& value);

// The display alias of the object's registry property `name`; the name itself when there is
// no such property.
std::string propertyAlias(Kestrum* object, const std::string& name);

// One item per message, in order: id prefix + the message's code in decimal, error/warning/
// information as the message's type (other types are skipped), the object of the message's
// unique id (or none), message "Solutore", the message's text as description. Nothing without
// a layers manager.
void pushSolverErrors(iExceptionBlock* block, const ErrorList& errors, const std::string& prefix);

// One error item per failed check, in order: id prefix + the object id in decimal, the object
// of that unique id (or none), message "Verifica", the check's text as description.
void pushCheckResults(iExceptionBlock* block, const std::vector<osg::ref_ptr<xCheckInfo>>& results,
                      const std::string& prefix);

} // namespace tolvar
