#pragma once
// Small fixtures of the loads plug-in's tests: a document with the geometrics layer and,
// optionally, the layer of load conditions, and a counter of the forced redraws of the
// geometrics layer.

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <osg/Geode>
#include <osg/Node>

namespace quendo_test {

// A plain node among the objects of the geometrics layer: every forced redraw of the layer visits
// it once (and asks it whether it is a geode).
class tRedrawProbe : public osg::Node {
public:
    osg::Geode* asGeode() override {
        ++visits;
        return nullptr;
    }
    int visits = 0;

protected:
    ~tRedrawProbe() override = default;
};

struct ConditionsDocument {
    explicit ConditionsDocument(bool withConditions = true) {
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        if (withConditions)
            conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        probe = new tRedrawProbe;
        if (geometrics)
            geometrics->getObjects()->addChild(probe.get());
    }
    int redraws() const { return probe->visits; }

    iLayersManager manager;
    iGeometricsLayer* geometrics = nullptr;
    iNodeLayer* conditions = nullptr;
    osg::ref_ptr<tRedrawProbe> probe;
};

} // namespace quendo_test
