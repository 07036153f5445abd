/*
 * Keeps the colour, material link and visibility of a geometric object and drives the renderers
 * that draw it. Property changes arrive through slots, which copy them into the shared colour
 * array, the node flags or the stored material id. An update calls rebuildGeometry() for the
 * object's own data, then refills a container node at child 0 with the renderers registered for
 * the class and has each active one rebuild. The material is stored as an id, which resolveLinks()
 * turns into a link once the objects can be found. The bounds visitor at the end relies on the
 * container's place at child 0.
 */
#include "framework/scene/document/iGeometricGroup.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iComputeGeomBoundsVisitor.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/document/iRendererContainer.h"

#include <osg/Drawable>
#include <osg/Geode>
#include <osg/StateSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

KORRIN_REGISTER(iGeometricGroup)

namespace {

const osg::Vec4f Yellow(1.f, 1.f, 0.f, 1.f);

void writeColor(iOutStream& out, const osg::Vec4f& c) {
    for (int i = 0; i < 4; ++i)
        out.writeDouble(double(c[i]));
}

// A component that is not a number, infinite or beyond what a float holds cannot be a colour:
// the record is damaged, and the stream is marked failed so that the object's read fails.
osg::Vec4f readColor(iInStream& in) {
    osg::Vec4f c;
    for (int i = 0; i < 4; ++i) {
        const double d = in.readDouble();
        // A short stream returns a partly filled colour, so callers must test the stream before
        // they use it.
        if (!in)
            return c;
        // Tested before narrowing, because converting a double outside the float range is
        // undefined. A value of 1e39 is refused, while 2.0 passes: components are not limited to 0
        // to 1.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
            in.setstate(std::ios::failbit);
            return c;
        }
        c[i] = float(d);
    }
    return c;
}

} // namespace

iGeometricGroup::iGeometricGroup() {
    registerProperties();
    initialize();
}

iGeometricGroup::iGeometricGroup(const iGeometricGroup& source, const osg::CopyOp& copyop)
    : iTransformGroup(source, copyop) {
    registerProperties();
    // Gives the copy its own colour array and connects the slots before any value is taken over,
    // so the setters below also update the copy's flags and array.
    initialize();
    _color = source._color;
    (*_colorArray)[0] = (*source._colorArray)[0];
    set_usecolor(source.m_usecolor);
    set_clr(source.m_clr);
    set_usematerial(source.m_usematerial);
    set_material(source.m_material);
    set_visible(source.m_visible);
    set_selectable(source.m_selectable);
    // Must follow set_material(), whose slot overwrites the id. If the source has read id 42 but
    // not resolved it yet, its link is empty and the slot may leave -1; this line restores 42, so
    // the copy can still resolve it.
    _materialUid = source._materialUid;
}

iGeometricGroup::~iGeometricGroup() = default;

void iGeometricGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "iBoolSwitch", "usecolor", "Rendering", &iGeometricGroup::get_usecolor,
                              &iGeometricGroup::set_usecolor);
        __register_property__(cls, "iColor4", "clr", "Rendering", &iGeometricGroup::get_clr,
                              &iGeometricGroup::set_clr);
        __register_property__(cls, "iBoolSwitch", "usematerial", "Rendering",
                              &iGeometricGroup::get_usematerial, &iGeometricGroup::set_usematerial);
        __register_property__(cls, "iMaterialGroupObserver", "material", "Rendering",
                              &iGeometricGroup::get_material, &iGeometricGroup::set_material);
        __register_property__(cls, "bool", "visible", "State", &iGeometricGroup::get_visible,
                              &iGeometricGroup::set_visible);
        __register_property__(cls, "bool", "selectable", "State", &iGeometricGroup::get_selectable,
                              &iGeometricGroup::set_selectable);
    });
}

void iGeometricGroup::initialize() {
    _color = Yellow;
    _colorArray = new osg::Vec4Array; // binding left undefined: the drawables that take it decide
    // The array holds exactly one colour, and the slots write to index 0 without checking, so it
    // must never be emptied.
    _colorArray->push_back(_color);

    // These defaults are set before the connections below, so none of them runs a slot of this
    // class.
    set_usecolor(true);
    set_usematerial(false);
    set_clr(_color);
    set_visible(true);
    set_selectable(true);

    // OVERRIDE makes this setting win over the state sets of nodes further down, unless they are
    // marked PROTECTED.
    getOrCreateStateSet()->setTextureMode(0, GL_TEXTURE_2D,
                                          osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Drops any update callback that the base's copy constructor took over from the source.
    setUpdateCallback(nullptr);
    // -1 stands for no material; resolveLinks() does nothing with it.
    _materialUid = -1;

    clrChanged.connect(this, &iGeometricGroup::slotclrChanged);
    sigFlagsChanged.connect(this, &iGeometricGroup::slotFlagsChanged);
    visibleChanged.connect(this, &iGeometricGroup::slotvisibleChanged);
    selectableChanged.connect(this, &iGeometricGroup::slotselectableChanged);
    materialChanged.connect(this, &iGeometricGroup::slotmaterialChanged);
}

// ---- links --------------------------------------------------------------------------------------

void iGeometricGroup::resolveLinks() {
    if (_materialUid == -1)
        return;
    // An id that finds no object, or one that is not a material, leaves both link and id alone, so
    // write() stores the same id again.
    if (iMaterialGroup* material = dynamic_cast<iMaterialGroup*>(findObjectByUniqueId(_materialUid)))
        set_material(iMaterialGroupObserver(material));
}

void iGeometricGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    // Changes the stored id only, not the link. If material 7 is renumbered to 31, an object
    // holding 7 now holds 31, and resolveLinks() then searches for 31.
    if (_materialUid == oldUid)
        _materialUid = newUid;
}

void iGeometricGroup::slotmaterialChanged(Kestrum*, iMaterialGroupObserver link) {
    osg::ref_ptr<iMaterialGroup> material;
    // A cleared link forgets the id too, so that a document saved afterwards does not link the
    // material again on loading.
    _materialUid = link.lock(material) ? material->getUniqueId() : -1;
}

// ---- vertices -----------------------------------------------------------------------------------

osg::Vec3Array* iGeometricGroup::getVertices() {
    // No vertices at this level, so callers must be ready for null; setVertices() likewise ignores
    // its input.
    return nullptr;
}

void iGeometricGroup::setVertices(const osg::Vec3Array&) {}

// ---- colour, visibility, selectability ---------------------------------------------------------

void iGeometricGroup::setColor(const osg::Vec4f& color) {
    _color = color;
    (*_colorArray)[0] = color;
    // Tells OSG that the array contents changed, so that buffered copies are uploaded again. These
    // steps are done here as well as in slotclrChanged(), because set_clr() signals nothing when
    // the property already has this colour.
    _colorArray->dirty();
    set_clr(color);
    dirtyDrawables();
}

void iGeometricGroup::slotclrChanged(Kestrum*, osg::Vec4f color) {
    _color = color;
    (*_colorArray)[0] = color;
    _colorArray->dirty();
    dirtyDrawables();
}

void iGeometricGroup::dirtyDrawables() {
    // Compiled display lists still hold the old colour. Only geodes directly below this object are
    // reached here, not deeper ones; the renderers are told separately.
    for (unsigned int i = 0; i < getNumChildren(); ++i)
        if (osg::Geode* geode = getChild(i)->asGeode())
            for (unsigned int d = 0; d < geode->getNumDrawables(); ++d)
                if (osg::Drawable* drawable = geode->getDrawable(d))
                    drawable->dirtyDisplayList();
    for (const osg::ref_ptr<osg::Node>& node : _renderers)
        if (iGeometryRenderer* renderer = dynamic_cast<iGeometryRenderer*>(node.get()))
            renderer->dirtyDisplayList();
}

// The setters' equality test ends the exchange between the properties and the flags.
void iGeometricGroup::slotFlagsChanged(iNodeGroup*, std::bitset<32>, std::bitset<32>) {
    // Reads the current flags instead of the two arguments, so a nested change made by another
    // slot is not undone with outdated values.
    const std::bitset<32> flags = getFlags();
    set_visible(flags.test(iNodeFlag::Visible));
    set_selectable(flags.test(iNodeFlag::Selectable));
}

void iGeometricGroup::slotvisibleChanged(Kestrum*, bool value) {
    setFlag(iNodeFlag::Visible, value);
}

void iGeometricGroup::slotselectableChanged(Kestrum*, bool value) {
    setFlag(iNodeFlag::Selectable, value);
}

// ---- renderers ----------------------------------------------------------------------------------

bool iGeometricGroup::initRendererContainer() {
    // On false, forceGeometryUpdate() stops with _rendererValid still unset, so the next update
    // asks again and picks up a renderer attached in the meantime.
    if (!iGeometryRendererManager::hasAttachedRenderer(getClassName()))
        return false;
    // Runs backwards so that a removal does not shift the children still to be checked. A copied
    // object may have received its source's container as a child; it is removed here in favour of
    // this object's own.
    for (unsigned int i = getNumChildren(); i > 0; --i)
        if (isRendererContainer(getChild(i - 1)))
            removeChildren(i - 1, 1);
    _renderers.clear();
    if (!_rendererContainer) {
        _rendererContainer = new osg::Group;
        _rendererContainer->setName(iBaseModel::RendererContainerName);
        iNodeGroup::setNodeFlag(_rendererContainer.get(), iNodeFlag::Deletable, false);
        iNodeGroup::setNodeFlag(_rendererContainer.get(), iNodeFlag::Selectable, false);
        iNodeGroup::setNodeFlag(_rendererContainer.get(), iNodeFlag::Unlocked, false);
    }
    // The container has to be child 0, because iComputeGeomBoundsVisitor looks for it nowhere
    // else.
    insertChild(0, _rendererContainer.get());
    return true;
}

void iGeometricGroup::updateRendererCache() {
    // Renderers are created once and reused by later updates. A class registered afterwards is not
    // picked up until initRendererContainer() empties the list.
    if (!_renderers.empty())
        return;
    std::list<std::string> names;
    if (!iGeometryRendererManager::getRenderClasses(getClassName(), names))
        return;
    for (const std::string& name : names) {
        Kestrum* created = Kestrum::newClass(name);
        iGeometryRenderer* renderer = dynamic_cast<iGeometryRenderer*>(created);
        if (!renderer) {
            delete created; // a registered class that is no renderer
            continue;
        }
        iNodeGroup::setNodeFlag(renderer, iNodeFlag::Unlocked, false);
        // The list holds strong references, so the renderers survive each time the container is
        // emptied.
        _renderers.push_back(renderer);
    }
}

void iGeometricGroup::forceGeometryUpdate() {
    // The object's own geometry comes first, since the renderers build from this object further
    // down.
    rebuildGeometry();

    if (!_rendererValid) {
        if (!initRendererContainer())
            return;
        _rendererValid = true;
    }
    osg::Group* container = _rendererContainer.get();
    container->removeChildren(0, container->getNumChildren());
    updateRendererCache();
    // Puts the container back if it was taken out of the children since the last update.
    if (!containsNode(container))
        insertChild(0, container);

    for (const osg::ref_ptr<osg::Node>& node : _renderers) {
        // The static cast holds because updateRendererCache() stores nothing but iGeometryRenderer
        // objects.
        iGeometryRenderer* renderer = static_cast<iGeometryRenderer*>(node.get());
        renderer->removeChildren(0, renderer->getNumChildren());
        const int priority = renderer->getPriority();
        const unsigned int placed = container->getNumChildren();
        // A negative priority appends; otherwise the priority is an index capped at that of the
        // last child. Priorities 0, 5 and 1 for A, B and C give A, then B at min(5, 0) = 0, then C
        // at min(1, 1) = 1, so the order is B, C, A.
        if (priority < 0 || placed == 0)
            container->addChild(renderer);
        else
            container->insertChild(std::min(unsigned(priority), placed - 1), renderer);
    }

    for (unsigned int i = 0; i < container->getNumChildren(); ++i) {
        // Held strongly, so the renderer outlives the signal below even if a listener takes it out
        // of the container.
        osg::ref_ptr<iGeometryRenderer> renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(i));
        if (!renderer)
            continue;
        renderer->setGeometryGroup(this);
        renderer->sigUpdate(this);
        renderer->applyRenderMask();
        // Read after applyRenderMask(), which may change it. A mask of 0 skips the rebuild, a mask
        // with either of its two lowest bits set allows it, and for others, such as 4, canRender()
        // decides. A skipped renderer was already emptied above, so no outdated geometry stays in
        // it.
        const osg::Node::NodeMask mask = renderer->getNodeMask();
        if (mask != 0 && ((mask & 3u) != 0 || iGeometryRendererManager::canRender(renderer->getRenderMask())))
            renderer->rebuildGeometry(this);
    }
}

// Hook for derived classes, called at the start of every forced update.
void iGeometricGroup::rebuildGeometry() {}

void iGeometricGroup::updateGeometry(bool force) {
    // Without force and with getAsyncUpdate() false, nothing is rebuilt here, but the signal still
    // goes out so that listeners can react.
    if (force || getAsyncUpdate())
        forceGeometryUpdate();
    sigGeometryUpdated(this);
}

void iGeometricGroup::finalize(const std::string& step) {
    sigFinalize(this, step); // delivers nothing while the signal is blocked
}

// ---- record -------------------------------------------------------------------------------------

void iGeometricGroup::read(iInStream& in, int version) {
    if (version == 1) {
        osg::Matrixd matrix;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                matrix(row, column) = in.readDouble();
        // Holds the state bits of version 1. A value of 18 is 16 + 2: visible and deletable but
        // not selectable. Flags other than these three keep their present values.
        const std::int32_t legacy = in.readInt();
        const osg::Vec4f color = readColor(in);
        if (!in)
            return; // a short record: the registry reports the failed read
        setMatrix(matrix);
        std::bitset<32> flags = getFlags();
        flags.set(iNodeFlag::Visible, (legacy & 2) != 0);
        flags.set(iNodeFlag::Selectable, (legacy & 4) != 0);
        flags.set(iNodeFlag::Deletable, (legacy & 16) != 0);
        setFlags(flags);
        set_clr(color);
        return;
    }
    const osg::Vec4f color = readColor(in);
    // Versions other than 1 and 3 are read as a colour alone, and the other properties keep their
    // values.
    if (version != 3) {
        if (in)
            set_clr(color);
        return;
    }
    const bool useColor = in.readBool();
    const bool useMaterial = in.readBool();
    const std::int32_t materialUid = in.readInt();
    // Everything is read before anything is set, so a record that breaks off leaves the object
    // unchanged.
    if (!in)
        return;
    set_clr(color);
    set_usecolor(useColor);
    set_usematerial(useMaterial);
    // Only the id is kept, because the material may not have been read yet; resolveLinks() makes
    // the link later.
    _materialUid = materialUid;
}

void iGeometricGroup::write(iOutStream& out) {
    // The order must match the version 3 branch of read(): colour, the two switches, material id.
    writeColor(out, m_clr);
    out.writeBool(m_usecolor);
    out.writeBool(m_usematerial);
    out.writeInt(_materialUid);
}

// ---- bounds -------------------------------------------------------------------------------------

iComputeGeomBoundsVisitor::iComputeGeomBoundsVisitor(iGeometricGroup* object, bool forceUpdate)
    : osg::ComputeBoundsVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN) {
    // Finds the first renderer in the container at child 0, or null when a step on the way is
    // missing. In that case the visitor's box stays invalid, also for a null object.
    auto firstRenderer = [object]() -> osg::Group* {
        if (!object || object->getNumChildren() == 0 || !isRendererContainer(object->getChild(0)))
            return nullptr;
        osg::Group* container = object->getChild(0)->asGroup();
        if (!container || container->getNumChildren() == 0)
            return nullptr;
        return container->getChild(0)->asGroup();
    };
    osg::Group* renderer = firstRenderer();
    if (!renderer)
        return;
    if (renderer->getNumChildren() == 0 && forceUpdate) {
        object->forceGeometryUpdate();
        object->sigGeometryUpdated(object);
        // Searched again because the update refills the container and may put another renderer
        // first.
        renderer = firstRenderer();
        if (!renderer)
            return;
    }
    // Visits the children rather than the renderer, so a node mask of 0 on the renderer itself
    // does not hide its geometry from the box. The object's own transform is not applied either:
    // the box is in the object's coordinates.
    for (unsigned int i = 0; i < renderer->getNumChildren(); ++i)
        renderer->getChild(i)->accept(*this);
}
