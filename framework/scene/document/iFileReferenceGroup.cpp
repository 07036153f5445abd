/*
 * Imports the file named by the object's properties, wraps the scene in a transform group and
 * places that group. The load() method does the import and finishes in updateReferencedGeometry(),
 * which the slots for origin and scale call on its own. Both constructors connect the slots last,
 * and read() blocks the signals, so setting several values in a row does not start an import for
 * each. An observer pointer gives access to the group, while a separate strong pointer keeps it
 * alive.
 */
#include "framework/scene/document/iFileReferenceGroup.h"

#include "framework/scene/document/iImportExportManager.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include "translation/Lingwe.h"

#include <osg/ComputeBoundsVisitor>

KORRIN_REGISTER(iFileReferenceGroup)

iFileReferenceGroup::iFileReferenceGroup() {
    registerProperties();
    set_movetoorig(true);
    set_scaleunit(1.0);
    // Connected after the defaults are set; otherwise the setters above would already reach the
    // slots of a half-built object.
    connectSlots();
}

iFileReferenceGroup::iFileReferenceGroup(const iFileReferenceGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    // A deep copy of the base copied the source's imported group too: the copy imports its own.
    if (iTransformGroup* sourceGroup = source._referenced.get()) {
        // getChildIndex() returns the number of children when the group is not among them, which
        // the first test below rejects. The last test removes the child only when it is a
        // duplicate and not the source's own group.
        const unsigned int index = source.getChildIndex(sourceGroup);
        if (index < source.getNumChildren() && index < getNumChildren() && getChild(index) != sourceGroup)
            removeChild(index, 1);
    }
    set_filename(source.m_filename);
    set_movetoorig(source.m_movetoorig);
    set_scaleunit(source.m_scaleunit);
    // Called directly because the slots are not connected yet: one import with all three values in
    // place.
    load();
    connectSlots();
}

iFileReferenceGroup::~iFileReferenceGroup() = default;

void iFileReferenceGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "iStringFileName", "filename", "Generale", &iFileReferenceGroup::get_filename,
                              &iFileReferenceGroup::set_filename);
        __register_property__(cls, "bool", "movetoorig", "Generale", &iFileReferenceGroup::get_movetoorig,
                              &iFileReferenceGroup::set_movetoorig);
        __register_property__(cls, "iScaleUnit", "scaleunit", "Generale", &iFileReferenceGroup::get_scaleunit,
                              &iFileReferenceGroup::set_scaleunit);
    });
}

void iFileReferenceGroup::connectSlots() {
    filenameChanged.connect(this, &iFileReferenceGroup::slotfilenameChanged);
    movetoorigChanged.connect(this, &iFileReferenceGroup::slotmovetoorigChanged);
    scaleunitChanged.connect(this, &iFileReferenceGroup::slotscaleunitChanged);
}

iTransformGroup* iFileReferenceGroup::getReferencedNode() const {
    return _referenced.get();
}

void iFileReferenceGroup::resolveLinks() {
    // The base links the material by its id first; the import follows because read() kept the file
    // name signal from starting it.
    iGeometricGroup::resolveLinks();
    load();
}

void iFileReferenceGroup::load() {
    iLayersManager* manager = iLayersManager::getInstance();
    // Leaving here, or for want of the geometrics layer below, happens before anything is
    // released, so an earlier import stays as it is.
    if (!manager)
        return;
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    if (!layer)
        return;

    // The local strong reference keeps the old group alive while the layer lets go of it.
    if (osg::ref_ptr<iTransformGroup> previous = _referenced.get())
        layer->removeObject(previous.get(), true);
    // Gives up this object's own hold. Once nobody else holds the old group, the observer turns
    // null, so after a failed import getReferencedNode() returns null.
    _imported = nullptr;

    osg::ref_ptr<osg::Node> scene = iImportExportManager::importFromFile(m_filename);
    if (scene) {
        osg::ref_ptr<iTransformGroup> group = new iTransformGroup;
        group->set_name(iTranslate("Geometria"));
        // The imported geometry is never written with the document.
        group->setFlag(iNodeFlag::Saved, false);
        _referenced = group.get();
        _imported = group;
        group->addChild(scene.get());
        if (dynamic_cast<iGeometricGroup*>(scene.get()))
            layer->addChildObject(this, group.get(), true);
    }
    // Placement comes last because it measures the scene just added. With no group it returns at
    // once and sends no update signal.
    updateReferencedGeometry();
}

void iFileReferenceGroup::updateReferencedGeometry() {
    osg::ref_ptr<iTransformGroup> group = _referenced.get();
    if (!group)
        return;
    const float s = float(m_scaleunit);
    osg::Vec3f position(0.0f, 0.0f, 0.0f);
    // Reset first, so that a scene with an empty bounding box, or one that is not moved to the
    // origin, does not keep an offset from an earlier setting.
    group->set_position(position);
    if (m_movetoorig) {
        // The box in the group's own coordinates: its own placement is not applied.
        osg::ComputeBoundsVisitor bounds(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
        group->traverse(bounds);
        const osg::BoundingBox& box = bounds.getBoundingBox();
        if (box.valid()) {
            // The box is measured unscaled, so its corner is multiplied by the scale before it is
            // subtracted. With xMin = 3 and a scale of 10 the position becomes -30, and the corner
            // lands at 3 * 10 - 30 = 0.
            position = osg::Vec3f(position.x() - box.xMin() * s, position.y() - box.yMin() * s,
                                  position.z() - box.zMin() * s);
            group->set_position(position);
        }
    }
    group->set_scale(osg::Vec3f(s, s, s));
    // Passing false rebuilds the renderers now only if getAsyncUpdate() is true; listeners get the
    // geometry signal in both cases.
    updateGeometry(false);
}

void iFileReferenceGroup::slotfilenameChanged(Kestrum*, std::string) {
    load();
}

void iFileReferenceGroup::slotmovetoorigChanged(Kestrum*, bool) {
    updateReferencedGeometry();
}

void iFileReferenceGroup::slotscaleunitChanged(Kestrum*, double) {
    updateReferencedGeometry();
}

void iFileReferenceGroup::read(iInStream& in, int version) {
    // Reading sets the values only: the file is imported by resolveLinks().
    sigslot::block_guard blockName(filenameChanged);
    sigslot::block_guard blockMove(movetoorigChanged);
    sigslot::block_guard blockScale(scaleunitChanged);
    const std::string filename = in.readString();
    if (!in)
        return;
    set_filename(filename);
    // The name is already set at this point, so a record that breaks off after it keeps the new
    // name and leaves origin and scale unchanged.
    if (version >= 2) {
        const bool movetoorig = in.readBool();
        const double scaleunit = in.readDouble();
        if (!in)
            return;
        set_movetoorig(movetoorig);
        set_scaleunit(scaleunit);
    }
}

void iFileReferenceGroup::write(iOutStream& out) {
    out.writeString(m_filename);
    out.writeBool(m_movetoorig);
    out.writeDouble(m_scaleunit);
}
