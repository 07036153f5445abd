/*
 * Gives scene nodes a set of 32 flags and a layer id, kept in an iObjectData attached as the
 * node's user data. The methods that take a node accept any osg::Node and attach the data where
 * they need it, but signals about flags come only from an iNodeGroup. Flag 5 acts as a lock on the
 * single-flag setter, and flag 0 drives the node mask there. The flags and the layer id are also
 * what the record holds.
 */
#include "framework/scene/document/iNodeGroup.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iObjectData.h"

#include <osg/NodeVisitor>
#include <osg/UserDataContainer>

KORRIN_REGISTER(iNodeGroup)

namespace {

iObjectData* findData(osg::Node* node) {
    return dynamic_cast<iObjectData*>(node->getUserData());
}

// The node's data, attached first when it has none (or carries user data of another kind).
iObjectData* data(osg::Node* node) {
    iObjectData* d = findData(node);
    if (!d) {
        d = new iObjectData;
        node->setUserData(d);
    }
    return d;
}

} // namespace

iNodeGroup::iNodeGroup() {
    sigNameChanged.connect(this, &iNodeGroup::slotNameChanged);
}

iNodeGroup::iNodeGroup(const iNodeGroup& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::PositionAttitudeTransform(source, copyop), _asyncUpdate(source._asyncUpdate) {
    if (iObjectData* sourceData = dynamic_cast<iObjectData*>(const_cast<iNodeGroup&>(source).getUserData())) {
        // A shallow copy shares the source's user-data container: give the copy its own
        // before it gets its own node data, or the two would share their flags.
        if (getUserDataContainer() == source.getUserDataContainer())
            setUserDataContainer(osg::clone(source.getUserDataContainer(), osg::CopyOp::SHALLOW_COPY));
        setUserData(new iObjectData(*sourceData));
    }
    sigNameChanged.connect(this, &iNodeGroup::slotNameChanged);
}

iNodeGroup::~iNodeGroup() = default;

void iNodeGroup::accept(osg::NodeVisitor& nv) {
    // A node mask of 0, which setNodeFlag sets when flag 0 is cleared, normally fails this test,
    // so the visitor skips the node and everything below it.
    if (nv.validNodeMask(*this)) {
        nv.pushOntoNodePath(this);
        nv.apply(*this);
        nv.popFromNodePath();
    }
}

void iNodeGroup::updateState() {}
void iNodeGroup::resolveLinks() {}
void iNodeGroup::updateTargetUid(std::int32_t, std::int32_t) {}
iGhostNode* iNodeGroup::asGhost() {
    return nullptr;
}

iNodeGroup* iNodeGroup::findObjectByUniqueId(std::int32_t uid) {
    if (getNumParents() == 0)
        return nullptr;
    return iNodeFinder(this).findObjectByUniqueId(uid);
}

// ---- node data ------------------------------------------------------------------------------------

void iNodeGroup::initUserData(osg::Node* node) {
    if (node)
        data(node);
}

std::bitset<32> iNodeGroup::getNodeFlags(osg::Node* node) {
    // A null node reads as having all flags set. For a real node the query itself attaches data
    // when there is none.
    if (!node)
        return std::bitset<32>(0xFFFFFFFFu);
    return data(node)->flags;
}

bool iNodeGroup::isNodeFlagSet(osg::Node* node, unsigned int n) {
    return getNodeFlags(node).test(n);
}

void iNodeGroup::setNodeFlag(osg::Node* node, unsigned int n, bool value) {
    if (!node)
        return;
    iObjectData* d = data(node);
    // While flag 5 is clear, changes to other flags are dropped without a signal; flag 5 itself
    // stays changeable, or the lock could not be lifted.
    if (n != 5 && !d->flags[5])
        return;
    const std::bitset<32> oldFlags = d->flags;
    d->flags.set(n, value); // std::out_of_range for n >= 32
    if (n == 0) {
        // The mask is saved only on the step from set to clear. Clearing twice from a mask of 0xF
        // saves 0xF once, not the 0 put in place by the first call, so setting the flag brings 0xF
        // back.
        if (oldFlags[0] && !d->flags[0])
            d->savedNodeMask = node->getNodeMask();
        node->setNodeMask(d->flags[0] ? d->savedNodeMask : 0u);
    }
    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node)) {
        // Copied before the signals go out, so a slot that changes flags again does not alter what
        // sigFlagsChanged reports here.
        const std::bitset<32> newFlags = d->flags;
        object->sigFlagChanged(object, n, value);
        object->sigFlagsChanged(object, oldFlags, newFlags);
    }
}

void iNodeGroup::setNodeFlags(osg::Node* node, std::bitset<32> flags) {
    if (!node)
        return;
    iObjectData* d = data(node);
    const std::bitset<32> oldFlags = d->flags;
    // Flag 5 is not consulted here, so read can load any combination of flags.
    d->flags = flags;
    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node))
        object->sigFlagsChanged(object, oldFlags, flags);
}

void iNodeGroup::setNodeFlagToAllChildren(osg::Node* node, unsigned int n, bool value) {
    if (!node)
        return;
    // Each node's own flag 5 decides for that node: a locked one keeps its value, yet its children
    // are still visited.
    setNodeFlag(node, n, value);
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            setNodeFlagToAllChildren(group->getChild(i), n, value);
}

std::string iNodeGroup::getNodeLayerId(osg::Node* node) {
    if (!node)
        return std::string();
    const iObjectData* d = findData(node);
    return d ? d->layerId : std::string();
}

void iNodeGroup::setNodeLayerId(osg::Node* node, const std::string& id) {
    if (node)
        data(node)->layerId = id;
}

// ---- record -------------------------------------------------------------------------------------

void iNodeGroup::read(iInStream& in, int) {
    const std::int32_t flags = in.readInt();
    const std::string layerId = in.readString();
    if (!in)
        return; // a short record: the registry reports the failed read
    setNodeFlags(this, std::bitset<32>(static_cast<std::uint32_t>(flags)));
    setNodeLayerId(this, layerId);
}

void iNodeGroup::write(iOutStream& out) {
    // Uses findData and not data, so that saving attaches nothing. A node without data is written
    // as -1, which read turns back into 32 set flags.
    const iObjectData* d = findData(this);
    const std::uint32_t flags = d ? static_cast<std::uint32_t>(d->flags.to_ulong()) : 0xFFFFFFFFu;
    out.writeInt(static_cast<std::int32_t>(flags));
    out.writeString(d ? d->layerId : std::string());
}

// ---- slots --------------------------------------------------------------------------------------

void iNodeGroup::slotNameChanged(Kestrum*, std::string name) {
    setName(name);
}

void iNodeGroup::slotdeletableChanged(Kestrum*, bool value) {
    setFlag(2, value);
}
