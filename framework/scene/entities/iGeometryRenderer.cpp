/*
 * Base node for drawing a geometric object: it controls whether its subgraph is shown and can mark
 * the display lists below it for rebuilding. The wanted mask is kept in _renderMask, apart from
 * the node mask in effect, so that the shared class filter can hide a renderer without losing its
 * setting. Derived classes supply the drawing through rebuildGeometry, which does nothing here.
 */
#include "framework/scene/entities/iGeometryRenderer.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iObjectData.h"

#include <osg/Drawable>
#include <osg/Geode>
#include <osg/UserDataContainer>

KORRIN_REGISTER(iGeometryRenderer)

namespace {

iGeometricsLayer* geometricsLayer() {
    // Null when there is no such layer or it has another type; callers test for this and then do
    // nothing.
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

void dirtyBelow(osg::Node* node) {
    // A geode is handled through its drawables and ends the descent; other groups are searched
    // recursively, so nested geodes are reached at any depth.
    if (osg::Geode* geode = node->asGeode()) {
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (osg::Drawable* drawable = geode->getDrawable(i))
                drawable->dirtyDisplayList();
        return;
    }
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            dirtyBelow(group->getChild(i));
}

} // namespace

iGeometryRenderer::iGeometryRenderer() {
    setNodeMask(static_cast<osg::Node::NodeMask>(_renderMask));
    // Flag 5 last: once it is clear, no flag of the node changes any more.
    iNodeGroup::setNodeFlag(this, iNodeFlag::Selectable, false);
    iNodeGroup::setNodeFlag(this, iNodeFlag::Unlocked, false);
}

iGeometryRenderer::iGeometryRenderer(const iGeometryRenderer& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::Group(source, copyop), _priority(source._priority),
      _renderMask(source._renderMask) {
    // The copy takes the source's flags (not selectable, locked) as a node data of its own: a
    // shallow copy would otherwise share the source's user-data container.
    if (iObjectData* data =
            dynamic_cast<iObjectData*>(const_cast<iGeometryRenderer&>(source).getUserData())) {
        // If the container is still shared, it is cloned before setUserData, which would otherwise
        // replace the source's node data as well. After a deep copy of the user data the
        // containers already differ and this step is skipped.
        if (getUserDataContainer() == source.getUserDataContainer())
            setUserDataContainer(osg::clone(source.getUserDataContainer(), osg::CopyOp::SHALLOW_COPY));
        setUserData(new iObjectData(*data));
    }
}

iGeometryRenderer::~iGeometryRenderer() = default;

std::set<std::string>& iGeometryRenderer::getClassFilter() {
    // One set for all renderers; changing it has no effect on a renderer until its applyRenderMask
    // runs.
    static std::set<std::string> filter;
    return filter;
}

void iGeometryRenderer::forceGeometricLayerUpdate() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->forceGeometricUpdate();
}

void iGeometryRenderer::setRenderMask(int mask) {
    _renderMask = mask;
    // Takes effect at once without consulting the class filter.
    setNodeMask(static_cast<osg::Node::NodeMask>(mask));
}

void iGeometryRenderer::rebuildGeometry(iGeometricGroup*) {}

void iGeometryRenderer::applyRenderMask() {
    if (!_target || !geometricsLayer())
        return;
    // The target's class name must be in the set itself; listing a parent class does not cover it.
    // With _renderMask 5, a listed class gets node mask 0, which hides the whole subgraph, and
    // gets 5 back on the next call after its name is removed.
    const bool filtered = getClassFilter().count(_target->getClassName()) != 0;
    setNodeMask(filtered ? 0u : static_cast<osg::Node::NodeMask>(_renderMask));
}

void iGeometryRenderer::dirtyDisplayList() {
    for (unsigned int i = 0; i < getNumChildren(); ++i)
        dirtyBelow(getChild(i));
}
