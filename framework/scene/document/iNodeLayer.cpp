#include "framework/scene/document/iNodeLayer.h"

#include "framework/scene/document/iProgressHandler.h"
#include "platform/kestrum/KestrumNames.h"

#include "translation/Lingwe.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

KORRIN_REGISTER(iGhostNode)
KORRIN_REGISTER(iNodeLayer)
KORRIN_REGISTER(iGhostLayer)

namespace {

// Smallest object record: an empty class name and a size.
constexpr std::int64_t minimumObjectRecordSize = 8;

void expect(iInStream& in, bool condition, const std::string& what) {
    if (in.fail() || !condition)
        throw KestrumReadError(what);
}

// Writes a placeholder int and gives its position.
std::streampos placeholder(iOutStream& out) {
    const std::streampos at = out.tellp();
    out.writeInt(0);
    return at;
}

// Writes `value` at `at` and returns to the end.
void patch(iOutStream& out, std::streampos at, std::int32_t value) {
    const std::streampos end = out.tellp();
    out.seekp(at);
    out.writeInt(value);
    out.seekp(end);
}

// True when `node` is `ancestor` or lies below it. Each node above `node` is visited once,
// so a graph where objects share parents costs its size, not its number of paths.
bool isAncestorOrSelf(osg::Node* ancestor, osg::Node* node) {
    std::vector<osg::Node*> pending{node};
    std::set<osg::Node*> seen{node};
    while (!pending.empty()) {
        osg::Node* n = pending.back();
        pending.pop_back();
        if (n == ancestor)
            return true;
        for (osg::Group* parent : n->getParents())
            if (seen.insert(parent).second)
                pending.push_back(parent);
    }
    return false;
}

// The layer's name as error texts show it.
std::string quoted(const std::string& name) {
    return kestrum::quotedName(name);
}

std::string progressText(const std::string& alias, const char* verb, std::size_t count) {
    return alias + ": " + iTranslate(verb) + std::to_string(count) + iTranslate(" oggetti...");
}

} // namespace

// ---- iGhostNode -------------------------------------------------------------------------------

iGhostNode::iGhostNode() = default;
iGhostNode::iGhostNode(const iGhostNode& source, const osg::CopyOp& copyop) : iNodeGroup(source, copyop) {}
iGhostNode::~iGhostNode() = default;

void iGhostNode::readData(iInStream& in, int size) {
    if (size < 0 || !in.canHold(size, 1))
        throw KestrumReadError("bad size " + std::to_string(size) + " of a record of class " +
                               kestrum::printableName(_originalClassName));
    std::vector<char> data(static_cast<std::size_t>(size));
    if (size > 0 && !in.readRaw(data.data(), data.size()))
        throw KestrumReadError("truncated record of class " + kestrum::printableName(_originalClassName));
    _data = std::move(data);
}

void iGhostNode::writeData(iOutStream& out) {
    if (!_data.empty())
        out.writeRaw(_data.data(), _data.size());
}

// ---- iNodeLayer -------------------------------------------------------------------------------

iNodeLayer::iNodeLayer() = default;
iNodeLayer::iNodeLayer(const iNodeLayer& source, const osg::CopyOp& copyop) : iBaseModel(source, copyop) {}
iNodeLayer::~iNodeLayer() = default;

void iNodeLayer::iWriteNodeGroup(iNodeGroup* object, iOutStream& out) {
    const std::streampos sizeAt = placeholder(out);
    const std::streampos start = out.tellp();
    Kestrum::writeObject(object, out);
    const std::streampos countAt = placeholder(out);
    std::int32_t count = 0;
    for (osg::Group* parent : object->getParents()) {
        if (iNodeGroup* p = dynamic_cast<iNodeGroup*>(parent)) {
            out.writeInt(p->getUniqueId());
            ++count;
        }
    }
    patch(out, countAt, count);
    patch(out, sizeAt, std::int32_t(out.tellp() - start));
}

iNodeGroup* iNodeLayer::iReadNodeGroup(const char* className, iInStream& in, int, int& size,
                                       std::vector<std::int32_t>& parentIds) {
    size = in.readInt();
    expect(in, size >= 0 && in.canHold(size, 1),
           "bad size of a record of class " + kestrum::printableName(className));
    if (size == 0)
        return nullptr;
    // Only a document object is ever made from a name in a file: any other registered class
    // (a layers manager, a layer) is kept as a ghost record and never constructed.
    Kestrum* created = Kestrum::newClassOf(className, iNodeGroup::staticClassName());
    osg::ref_ptr<iNodeGroup> object = dynamic_cast<iNodeGroup*>(created);
    if (!object) {
        delete created;
        return nullptr;
    }
    Kestrum::readObject(object.get(), in);
    const std::int32_t count = in.readInt();
    expect(in, count >= 0 && in.canHold(count, 4),
           "bad parent count of a record of class " + kestrum::printableName(className));
    // A parent named twice is attached once.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t id = in.readInt();
        if (std::find(parentIds.begin(), parentIds.end(), id) == parentIds.end())
            parentIds.push_back(id);
    }
    expect(in, true, "truncated parent ids of a record of class " + kestrum::printableName(className));
    return object.release();
}

void iNodeLayer::write(iOutStream& out) {
    iNodeList objects;
    getObjectsList(getObjects(), objects);

    const std::streampos countAt = placeholder(out);
    iProgressHandler progress;
    progress.setInfoText(progressText(getClassAlias(), "Scrittura di ", objects.size()));
    progress.setRange(0, int(objects.size()));
    progress.setRefreshInterval(iProgressHandler::calcOptimalRefreshInterval(int(objects.size())));
    progress.begin();

    // Each object is written once, with all its parent ids.
    std::set<osg::Node*> written;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        iNodeGroup* object = dynamic_cast<iNodeGroup*>(objects[i].get());
        if (!object || !written.insert(object).second)
            continue;
        // Objects shared into this layer from another one, and transient ones, stay out.
        if (!object->isFlagSet(iNodeFlag::Saved) || object->getLayerId() != getModelId())
            continue;
        if (iGhostNode* ghost = object->asGhost()) {
            out.writeString(ghost->getOriginalClassName());
            out.writeInt(ghost->getDataCount());
            ghost->writeData(out);
        } else {
            out.writeString(object->getClassName());
            iWriteNodeGroup(object, out);
        }
        ++count;
        progress.setValue(int(i));
    }
    patch(out, countAt, count);

    const std::streampos pairsAt = placeholder(out);
    std::int32_t pairs = 0;
    for (const auto& entry : _proxySelectors) {
        osg::ref_ptr<iNodeGroup> proxy, target;
        if (!entry.second.proxy.lock(proxy) || !entry.second.target.lock(target))
            continue;
        out.writeLong(proxy->getUniqueId());
        out.writeLong(target->getUniqueId());
        ++pairs;
    }
    patch(out, pairsAt, pairs);

    saveLayersSelection(out);
    progress.end();
}

void iNodeLayer::read(iInStream& in, int version) {
    const std::int32_t count = in.readInt();
    expect(in, count >= 0 && in.canHold(count, minimumObjectRecordSize), "bad object count " + std::to_string(count) + " in the layer " + quoted(getModelId()));

    iProgressHandler progress;
    progress.setInfoText(progressText(getClassAlias(), "Lettura di ", std::size_t(count)));
    progress.setRange(0, count);
    progress.setRefreshInterval(iProgressHandler::calcOptimalRefreshInterval(count));
    progress.begin();

    struct ReadObject {
        osg::ref_ptr<iNodeGroup> object;
        std::vector<std::int32_t> parentIds;
    };
    std::vector<ReadObject> objects;
    objects.reserve(std::size_t(count));
    std::map<std::int32_t, iNodeGroup*> byId; // the first of equal ids stays

    for (std::int32_t i = 0; i < count; ++i) {
        std::string className = in.readString();
        expect(in, true, "truncated object record in the layer " + quoted(getModelId()));
        if (version <= 2) {
            // Older records are named by their object header, not by the string before it.
            const std::streampos at = in.tellg();
            in.readInt();
            expect(in, Kestrum::readObjectHeader(in, className), "bad object header in the layer " + quoted(getModelId()));
            in.seekg(at);
        }
        ReadObject entry;
        int size = 0;
        entry.object = iReadNodeGroup(className.c_str(), in, version, size, entry.parentIds);
        if (!entry.object) {
            osg::ref_ptr<iGhostNode> ghost = new iGhostNode;
            ghost->setOriginalClassName(className);
            ghost->readData(in, size);
            entry.object = ghost;
        } else {
            // What this layer reads belongs to it and is saved with it: a record claiming
            // another layer, or a cleared "saved" flag, would make an object that shows but
            // drops out of every later save.
            std::bitset<32> flags = iNodeGroup::getNodeFlags(entry.object.get());
            flags.set(iNodeFlag::Saved);
            iNodeGroup::setNodeFlags(entry.object.get(), flags);
            iNodeGroup::setNodeLayerId(entry.object.get(), getModelId());
            // A ghost's own id is a fresh one, not the stored one: it is never anyone's parent.
            byId.emplace(entry.object->getUniqueId(), entry.object.get());
        }
        objects.push_back(std::move(entry));
        progress.setValue(i);
    }

    std::vector<std::pair<iNodeGroup*, iNodeGroup*>> toExisting; // (parent in the layer, object)
    std::vector<iNodeGroup*> roots;
    for (ReadObject& entry : objects) {
        bool placed = false;
        for (std::int32_t id : entry.parentIds) {
            auto found = byId.find(id);
            if (found != byId.end()) {
                // A damaged file may name an object's own descendant (or itself) as its parent:
                // that relation would close a cycle, which no walk of the tree survives.
                if (!isAncestorOrSelf(entry.object.get(), found->second)) {
                    found->second->addChild(entry.object.get());
                    placed = true;
                }
            } else if (iNodeGroup* parent = findObjectByUniqueId(id)) {
                toExisting.emplace_back(parent, entry.object.get());
                placed = true;
            }
        }
        if (!placed)
            roots.push_back(entry.object.get());
    }
    iRegistrationBatch batch(*this); // each object read is registered once
    for (const auto& [parent, object] : toExisting)
        addChildObject(parent, object, true);
    for (iNodeGroup* object : roots)
        addObject(object, true);

    if (version >= 2) {
        const std::int32_t pairs = in.readInt();
        expect(in, pairs >= 0 && in.canHold(pairs, 8), "bad proxy selector count in the layer " + quoted(getModelId()));
        for (std::int32_t i = 0; i < pairs; ++i) {
            iProxySelectorRecord record;
            record.proxyUid = in.readLong();
            record.targetUid = in.readLong();
            expect(in, true, "truncated proxy selectors in the layer " + quoted(getModelId()));
            _proxySelectors[record.proxyUid] = record;
        }
    }
    if (version >= 4)
        loadLayersSelection(in);
    progress.end();
}

void iNodeLayer::saveLayersSelection(iOutStream& out) {
    iNodeList selected;
    getSelectionList(selected);
    const std::streampos countAt = placeholder(out);
    std::int32_t count = 0;
    for (const osg::ref_ptr<osg::Node>& node : selected) {
        if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get())) {
            out.writeInt(object->getUniqueId());
            ++count;
        }
    }
    patch(out, countAt, count);
}

void iNodeLayer::loadLayersSelection(iInStream& in) {
    const std::int32_t count = in.readInt();
    expect(in, count >= 0 && in.canHold(count, 4), "bad selection count in the layer " + quoted(getModelId()));
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < count; ++i)
        ids.push_back(in.readInt());
    expect(in, true, "truncated selection in the layer " + quoted(getModelId()));
    for (std::int32_t id : ids)
        if (iNodeGroup* object = findObjectByUniqueId(id))
            addObjectSelection(object);
}

void iNodeLayer::resolveLinks() {
    for (auto& entry : _proxySelectors) {
        entry.second.proxy = findObjectByUniqueId(entry.second.proxyUid);
        entry.second.target = findObjectByUniqueId(entry.second.targetUid);
    }
}

// ---- iGhostLayer ------------------------------------------------------------------------------

iGhostLayer::iGhostLayer() = default;
iGhostLayer::iGhostLayer(const iGhostLayer& source, const osg::CopyOp& copyop) : iNodeLayer(source, copyop) {}
iGhostLayer::~iGhostLayer() = default;

iGhostNode* iGhostLayer::getGhostNode() {
    iNodeList objects;
    const iClassNameSet ghosts{"iGhostNode"};
    getObjectsList(getObjects(), objects, &ghosts);
    return objects.empty() ? nullptr : dynamic_cast<iGhostNode*>(objects.front().get());
}
