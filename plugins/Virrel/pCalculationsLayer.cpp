/*
 * Defines the constructors and destructor of the layer, which adds no state to iNodeLayer.
 */
#include "plugins/Virrel/pCalculationsLayer.h"

pCalculationsLayer::pCalculationsLayer() = default;

pCalculationsLayer::pCalculationsLayer(const pCalculationsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {}

pCalculationsLayer::~pCalculationsLayer() = default;
