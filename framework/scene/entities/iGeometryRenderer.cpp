#include "framework/scene/entities/iGeometryRenderer.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iObjectData.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Array>
#include <osg/Drawable>
#include <osg/Geode>
#include <osg/Matrixd>
#include <osg/UserDataContainer>

#include <cmath>

KORRIN_REGISTER(iGeometryRenderer)

namespace {

iGeometricsLayer* geometricsLayer() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

void dirtyBelow(osg::Node* node) {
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
    registerProperties();
    visibleChanged.connect(this, &iGeometryRenderer::slotvisibleChanged);
    set_visible(true);
    setNodeMask(static_cast<osg::Node::NodeMask>(_renderMask));
    // Flag 5 last: once it is clear, no flag of the node changes any more.
    iNodeGroup::setNodeFlag(this, iNodeFlag::Unlocked, true);
    iNodeGroup::setNodeFlag(this, iNodeFlag::Selectable, false);
    iNodeGroup::setNodeFlag(this, iNodeFlag::Unlocked, false);
}

iGeometryRenderer::iGeometryRenderer(const iGeometryRenderer& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::Group(source, copyop), _priority(source._priority),
      _renderMask(source._renderMask) {
    registerProperties();
    // The node flags and the node mask come with the node: "visible" follows them as it is.
    m_visible = source.m_visible;
    visibleChanged.connect(this, &iGeometryRenderer::slotvisibleChanged);
    // The copy takes the source's flags (not selectable, locked) as a node data of its own: a
    // shallow copy would otherwise share the source's user-data container.
    if (iObjectData* data =
            dynamic_cast<iObjectData*>(const_cast<iGeometryRenderer&>(source).getUserData())) {
        if (getUserDataContainer() == source.getUserDataContainer())
            setUserDataContainer(osg::clone(source.getUserDataContainer(), osg::CopyOp::SHALLOW_COPY));
        setUserData(new iObjectData(*data));
    }
}

iGeometryRenderer::~iGeometryRenderer() = default;

void iGeometryRenderer::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "visible", "State", &iGeometryRenderer::get_visible,
                              &iGeometryRenderer::set_visible);
    });
}

void iGeometryRenderer::slotvisibleChanged(Kestrum*, bool visible) {
    const bool locked = !iNodeGroup::isNodeFlagSet(this, iNodeFlag::Unlocked);
    if (locked)
        iNodeGroup::setNodeFlag(this, iNodeFlag::Unlocked, true);
    iNodeGroup::setNodeFlag(this, iNodeFlag::Visible, visible);
    if (locked)
        iNodeGroup::setNodeFlag(this, iNodeFlag::Unlocked, false);
    if (visible && _target)
        _target->updateGeometry(false);
}

bool iGeometryRenderer::getGeometricEntities(std::vector<iEntityGroup>&) {
    return false;
}

std::set<std::string>& iGeometryRenderer::getClassFilter() {
    static std::set<std::string> filter;
    return filter;
}

void iGeometryRenderer::setClassFilter(const std::set<std::string>& filter) {
    getClassFilter() = filter;
    forceGeometricLayerUpdate();
}

void iGeometryRenderer::forceGeometricLayerUpdate() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->forceGeometricUpdate();
}

void iGeometryRenderer::setShownMask(unsigned int mask) {
    if (iNodeGroup::isNodeFlagSet(this, iNodeFlag::Visible)) {
        setNodeMask(mask);
        return;
    }
    // Hidden: the node stays at 0 and the flag record keeps what showing it brings back.
    if (iObjectData* data = dynamic_cast<iObjectData*>(getUserData()))
        data->savedNodeMask = mask;
    setNodeMask(0u);
}

void iGeometryRenderer::setRenderMask(int mask) {
    _renderMask = mask;
    setShownMask(static_cast<osg::Node::NodeMask>(mask));
}

void iGeometryRenderer::rebuildGeometry(iGeometricGroup*) {}

void iGeometryRenderer::applyRenderMask() {
    if (!_target || !geometricsLayer())
        return;
    const bool filtered = getClassFilter().count(_target->getClassName()) != 0;
    setShownMask(filtered ? 0u : static_cast<osg::Node::NodeMask>(_renderMask));
}

void iGeometryRenderer::dirtyDisplayList() {
    for (unsigned int i = 0; i < getNumChildren(); ++i)
        dirtyBelow(getChild(i));
}

bool iGeometryRenderer::getCylinderEntities(double radius, double length, const osg::Vec4f& colour,
                                            std::vector<iGeometricEntity*>& out, const osg::Vec3f& position,
                                            const osg::Quat& rotation) {
    const double r = radius;
    const double half = length / 2.0;
    const osg::Matrixd placement = osg::Matrixd::rotate(rotation) * osg::Matrixd::translate(position);

    // The outline of the caps: the circle of radius r centred on the axis.
    std::vector<osg::Vec3f> outline;
    osg::ref_ptr<osg::Vec2Array> arc = new osg::Vec2Array;
    if (iGeometricBuilder::makeArc(arc.get(), r, r, 0.0, 2.0 * M_PI, 30))
        for (const osg::Vec2& p : *arc)
            outline.emplace_back(float(p.x() - r), float(p.y() - r), 0.f);

    const osg::Matrixd caps[2] = {
        osg::Matrixd::rotate(M_PI / 2.0, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(half, 0, 0) * placement,
        osg::Matrixd::rotate(-M_PI / 2.0, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(-half, 0, 0) *
            placement,
    };
    for (const osg::Matrixd& m : caps) {
        iGeometricEntity* cap = new iPolygonEntity(outline);
        cap->setMatrix(m);
        cap->setColor(colour);
        out.push_back(cap);
    }

    const float L = float(half), R = float(r);
    const std::vector<osg::Vec3f> quads[4] = {
        {{L, R, 0}, {-L, R, 0}, {-L, -R, 0}, {L, -R, 0}, {L, R, 0}},
        {{L, R, 0}, {L, -R, 0}, {-L, -R, 0}, {-L, R, 0}, {L, R, 0}},
        {{L, 0, R}, {L, 0, -R}, {-L, 0, -R}, {-L, 0, R}, {L, 0, R}},
        {{L, 0, R}, {-L, 0, R}, {-L, 0, -R}, {L, 0, -R}, {L, 0, R}},
    };
    for (const std::vector<osg::Vec3f>& vertices : quads) {
        iGeometricEntity* quad = new iQuadEntity(vertices);
        quad->setMatrix(placement);
        quad->setColor(colour);
        out.push_back(quad);
    }
    return true;
}

bool iGeometryRenderer::getExtrudedPolygonEntities(const osg::Vec3Array& polygon, const osg::Vec3f& direction,
                                                   double length, const osg::Vec4f& colour, iEntityGroup& group) {
    if (polygon.empty())
        return false;
    const std::size_t n = polygon.size();
    const float l = float(length);
    const osg::Vec3f d(direction.x() * l, direction.y() * l, direction.z() * l);
    std::vector<osg::Vec3f> p(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = polygon[i];
        p[n + i] = polygon[i] + d;
    }
    auto push = [&](iGeometricEntity* entity) {
        entity->setColor(colour);
        group.pushEntity(entity);
    };
    push(new iPolygonEntity(std::vector<osg::Vec3f>(p.rend() - n, p.rend())));
    push(new iPolygonEntity(std::vector<osg::Vec3f>(p.begin() + std::ptrdiff_t(n), p.end())));
    for (std::size_t i = 0; i + 1 < n; ++i)
        push(new iQuadEntity({p[i], p[i + 1], p[n + i + 1], p[n + i], p[i]}));
    return true;
}
