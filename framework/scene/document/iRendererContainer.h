#pragma once
// Whether a node is a renderer's container (named iBaseModel::RendererContainerName); false for
// null. Shared by the model, the geometric groups and the geometrics layer.

#include "framework/scene/document/iBaseModel.h"

#include <osg/Node>

inline bool isRendererContainer(const osg::Node* node) {
    return node && node->getName() == iBaseModel::RendererContainerName;
}
