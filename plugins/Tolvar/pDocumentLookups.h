#pragma once
// The lookups in the document that the check blocks, the engine input and the report share:
// finding the wall in the document, collecting the wall's usable anchors, reading a numeric
// property by name and its display alias.

#include "plugins/Tolvar/pErrorList.h"

#include <string>
#include <vector>

class Kestrum;
class iGeometricsLayer;
class pAnchorGroup;
class pPileSheetPilingGroup;

namespace tolvar {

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

// The double value of the object's registry property `name` into `value`; false, leaving
// `value` untouched, when the property does not exist, is declared by a class unrelated to
// iNodeGroup or holds another type.
bool readDoubleProperty(Kestrum* object, const std::string& name, double& value);

// The display alias of the object's registry property `name`; the name itself when there is
// no such property.
std::string propertyAlias(Kestrum* object, const std::string& name);

} // namespace tolvar
