#pragma once
// A document class with a link to another object, and helpers that give the whole document as
// the bytes of its project stream (equal bytes: equal objects, ids, names, links, selection).

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include <osg/observer_ptr>

#include <sstream>
#include <string>

class tLink : public iNodeGroup {
    KORRIN_CLASS(tLink, iNodeGroup, 1)

public:
    tLink() = default;
    tLink(const tLink& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop), targetUid(source.targetUid) {}

    void read(iInStream& in, int) { targetUid = in.readInt(); }
    void write(iOutStream& out) { out.writeInt(targetUid); }
    void resolveLinks() override { target = findObjectByUniqueId(targetUid); }
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override {
        if (targetUid == oldUid)
            targetUid = newUid;
    }
    void setTarget(iNodeGroup* object) {
        target = object;
        targetUid = object->getUniqueId();
    }

    std::int32_t targetUid = -1;
    osg::observer_ptr<iNodeGroup> target;

protected:
    ~tLink() override = default;
};

inline std::string documentBytes(iLayersManager& manager) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    manager.saveToStream(out);
    return buffer.str();
}

template <class T = iNodeGroup> osg::ref_ptr<T> makeObject(const std::string& name) {
    osg::ref_ptr<T> object = new T;
    object->set_name(name);
    return object;
}
