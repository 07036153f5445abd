#pragma once
// The base of every document object: a registry object (unique id, name, class, per-class
// stream records) and a scene-graph transform node (children, parents, node mask, name).
//
// Any scene-graph node, document object or not, can carry node flags and a layer id through the
// static operations below (the data lives in an iObjectData in the node's user-data slot). A
// node without that data counts as having all 32 flags set. The flags:
//   0 visible (clearing it hides the node through its node mask), 1 selectable, 2 deletable,
//   4 snap target, 5 flags unlocked (while clear, no other flag of the node changes),
//   6 saved with its layer, 8 proxy selector, 9 cloneable, 11 selection highlight;
//   the others have no meaning and stay set.
//
// Links to other objects are kept as the target's unique id and resolved after loading by an
// override of resolveLinks(); updateTargetUid() re-targets them when ids change.

#include "korrin_export.h"

#include "framework/scene/document/iKorrinClass.h"

#include "platform/nodwell/sigslot.h"

#include <osg/PositionAttitudeTransform>

#include <bitset>
#include <cstdint>
#include <string>

class iGhostNode;

// Flag numbers of the node flags.
namespace iNodeFlag {
constexpr unsigned int Visible = 0;
constexpr unsigned int Selectable = 1;
constexpr unsigned int Deletable = 2;
constexpr unsigned int SnapTarget = 4;
constexpr unsigned int Unlocked = 5;
constexpr unsigned int Saved = 6;
constexpr unsigned int ProxySelector = 8;
constexpr unsigned int Cloneable = 9;
constexpr unsigned int SelectionHighlight = 11;
} // namespace iNodeFlag

class KORRIN_EXPORT iNodeGroup : public Kestrum, public osg::PositionAttitudeTransform {
    KORRIN_CLASS(iNodeGroup, Kestrum, 1)

public:
    iNodeGroup();
    // The registry and scene-graph parts are copied by their own copy constructors; node data
    // and the async-update flag are copied; the signals start without connections.
    iNodeGroup(const iNodeGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Visited as a transform node: node-mask test, path push, apply, pop.
    void accept(osg::NodeVisitor& nv) override;

    virtual void updateState();
    // Points the object's links at their targets (document-wide lookup by unique id).
    virtual void resolveLinks();
    // Replaces every stored link id equal to oldUid by newUid.
    virtual void updateTargetUid(std::int32_t oldUid, std::int32_t newUid);
    // The object as a ghost (a record of a class that is not registered), or null.
    virtual iGhostNode* asGhost();

    // The object with this unique id anywhere in the document (iNodeFinder); null when this
    // object has no parent (it is in no document).
    iNodeGroup* findObjectByUniqueId(std::int32_t uid);

    // ---- node data on any scene-graph node ----------------------------------------------
    static void initUserData(osg::Node* node);
    static std::bitset<32> getNodeFlags(osg::Node* node);
    // Throws std::out_of_range for a flag number of 32 or more.
    static bool isNodeFlagSet(osg::Node* node, unsigned int n);
    // Changes flag n (nothing while flag 5 is clear, unless n is 5). Flag 0 also hides or
    // shows the node through its node mask. Document objects then emit sigFlagChanged and
    // sigFlagsChanged, also when the flag kept its value. Throws std::out_of_range for n >= 32.
    static void setNodeFlag(osg::Node* node, unsigned int n, bool value);
    // Replaces all flags at once: no flag-5 lock, no node-mask change; document objects emit
    // sigFlagsChanged only.
    static void setNodeFlags(osg::Node* node, std::bitset<32> flags);
    // setNodeFlag on the node and, pre-order, on everything below it.
    static void setNodeFlagToAllChildren(osg::Node* node, unsigned int n, bool value);
    // "" for a node without data (and attaches none).
    static std::string getNodeLayerId(osg::Node* node);
    static void setNodeLayerId(osg::Node* node, const std::string& id);

    std::bitset<32> getFlags() { return getNodeFlags(this); }
    void setFlags(std::bitset<32> flags) { setNodeFlags(this, flags); }
    bool isFlagSet(unsigned int n) { return isNodeFlagSet(this, n); }
    void setFlag(unsigned int n, bool value) { setNodeFlag(this, n, value); }
    std::string getLayerId() { return getNodeLayerId(this); }
    void setLayerId(const std::string& id) { setNodeLayerId(this, id); }

    // While false, an unforced geometry update of a geometric object does not rebuild.
    bool getAsyncUpdate() const { return _asyncUpdate; }
    void setAsyncUpdate(bool value) { _asyncUpdate = value; }

    // The node record: the flags as one int (bit n = flag n), then the layer id.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // Keeps the scene-graph node name equal to the object name.
    void slotNameChanged(Kestrum* sender, std::string name);
    void slotdeletableChanged(Kestrum* sender, bool value);

    sigslot::signal3<iNodeGroup*, unsigned int, bool> sigFlagChanged;
    sigslot::signal3<iNodeGroup*, std::bitset<32>, std::bitset<32>> sigFlagsChanged;
    // Emitted by a model after it has removed the object.
    sigslot::signal1<iNodeGroup*> sigRemoved;

protected:
    ~iNodeGroup() override;

private:
    bool _asyncUpdate = true;
};
