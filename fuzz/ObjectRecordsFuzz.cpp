// The object records of one layer (the part of a project file or a settings file that lists
// objects, their parents, proxy selectors and selection), read into a layer of an open
// document. A damaged record throws a read error and nothing else; what was read can be written.

#include "fuzz/FuzzTarget.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// The manager is owned here; the layer is a plain pointer obtained from the registration and is
// not deleted through this struct.
struct Open {
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* layer = nullptr;
};

// Built on the first call and kept for the whole process, so the inputs and all fuzz runs share
// one document. The manager is created before the static registration call, which takes no manager
// argument.
Open& open() {
    static Open o = [] {
        Open d;
        d.manager.reset(new iLayersManager);
        d.layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        return d;
    }();
    return o;
}

std::string records(iNodeLayer& layer) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    layer.write(out);
    return buffer.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Open& o = open();
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    // The layer outlives each run, so objects left from earlier input would mix with this one's
    // and the result would depend on the order of runs.
    o.layer->removeAllObjects();
    try {
        // The version is passed in, not taken from the input. An exception of a type not caught
        // below escapes and ends the run as a failure.
        o.layer->read(in, iNodeLayer::staticClassVersion());
    } catch (const KestrumReadError&) {
    } catch (const std::ios_base::failure&) {
    }
    // These checks also run after a refused record, on whatever had been read before the error.
    veskfuzz::check(iLayersManager::getInstance() == o.manager.get(), "the manager was replaced");
    veskfuzz::check(iLayersManager::getLayer("A") == o.layer, "the layer was replaced");
    iNodeList objects;
    o.layer->getObjectsList(o.layer->getObjects(), objects);
    veskfuzz::check(std::size_t(o.layer->getObjectsCount()) >= objects.size(), "objects not counted");
    for (auto& node : objects)
        if (auto* object = dynamic_cast<iNodeGroup*>(node.get()); object && !object->asGhost())
            veskfuzz::check(object->getLayerId() == "A" && object->isFlagSet(iNodeFlag::Saved),
                            "an object read is not the layer's own, saved");
    // The bytes are dropped: the point is that writing a layer read from damaged input succeeds,
    // and an exception here is not caught.
    records(*o.layer);
    o.layer->removeAllObjects();
    return 0;
}

namespace veskfuzz {

// Every seed is a snapshot of the shared layer, which is emptied between them so that none
// contains the objects of another.
std::vector<Input> inputs() {
    Open& o = open();
    std::vector<Input> list;
    o.layer->removeAllObjects();
    list.push_back({"seed-empty", records(*o.layer)});
    osg::ref_ptr<iNodeGroup> parent = new iTransformGroup;
    osg::ref_ptr<iNodeGroup> child = new iNodeGroup;
    osg::ref_ptr<iNodeGroup> second = new iNodeGroup;
    o.layer->addObject(parent.get(), true);
    o.layer->addChildObject(parent.get(), child.get(), true);
    o.layer->addObject(second.get(), true);
    // The child already hangs under the first parent; this second link makes it a shared node.
    second->addChild(child.get());
    o.layer->addProxySelector(second.get(), parent.get());
    o.layer->addObjectSelection(child.get());
    list.push_back({"seed-shared-child", records(*o.layer)});
    o.layer->removeAllObjects();
    // 24 objects, each naming the one before it twice as parent.
    osg::ref_ptr<iNodeGroup> previous = new iNodeGroup;
    o.layer->addObject(previous.get(), true);
    // Each object is linked to its predecessor twice, by addChildObject and by addChild. The 23
    // doubled links give 2^23, over 8 million, paths from the first object to the last, so a walk
    // along each path separately would take very long on a small input.
    for (int i = 1; i < 24; ++i) {
        osg::ref_ptr<iNodeGroup> next = new iNodeGroup;
        o.layer->addChildObject(previous.get(), next.get(), true);
        previous->addChild(next.get());
        previous = next;
    }
    list.push_back({"repro-parent-chain", records(*o.layer)});
    o.layer->removeAllObjects();
    return list;
}

} // namespace veskfuzz
