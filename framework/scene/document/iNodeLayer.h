#pragma once
// Layers: the models that the layers manager registers by name and writes into the project
// file, and the ghosts that keep, byte for byte, what this installation cannot read.
//
// The layer record (version 4, inside the layer's class part of its object record):
//   int object count, then per object: string class name, int size (bytes of what follows up to
//   the end of the parent ids), the object record (Kestrum::writeObject), int parent count,
//   parent unique ids; int pair count, then per proxy selector: proxy id, target id; int
//   selection count, then the selected ids in selection order. Version 3 has no selection
//   block; versions 1 and 2 take the class name from the object header; version 1 has no pairs.

#include "korrin_export.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeGroup.h"

#include <cstdint>
#include <string>
#include <vector>

// The record of an object whose class is not registered (or is no document object): its bytes
// after the size field, kept unchanged and written back as they came.
class KORRIN_EXPORT iGhostNode : public iNodeGroup {
    KORRIN_CLASS(iGhostNode, iNodeGroup, 1)

public:
    iGhostNode();
    // A copy has the node part of the source, no data and no stored class name.
    iGhostNode(const iGhostNode& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    iGhostNode* asGhost() override { return this; }

    // Reads `size` raw bytes. A negative size, or one larger than what is left in the stream,
    // throws KestrumReadError before anything is allocated; so does a stream that fails.
    void readData(iInStream& in, int size);
    void writeData(iOutStream& out);
    int getDataCount() const { return int(_data.size()); }
    const std::vector<char>& getData() const { return _data; }
    const std::string& getOriginalClassName() const { return _originalClassName; }
    void setOriginalClassName(const std::string& name) { _originalClassName = name; }

protected:
    ~iGhostNode() override;

private:
    std::string _originalClassName;
    std::vector<char> _data;
};

class KORRIN_EXPORT iNodeLayer : public iBaseModel {
    KORRIN_CLASS(iNodeLayer, iBaseModel, 4)

public:
    iNodeLayer();
    iNodeLayer(const iNodeLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

    // Points the proxy-selector pairs at the objects of this layer with their stored ids.
    void resolveLinks() override;
    virtual bool isGhost() { return false; }

    // The layer record. Reading throws KestrumReadError on a damaged record (a count or size
    // that cannot fit in the stream); the objects read up to then are not added.
    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // One object record after its class name: size, object record, parent ids.
    static void iWriteNodeGroup(iNodeGroup* object, iOutStream& out);
    // Reads the size into `size`; null (only the size read) when it is 0 or the class gives no
    // document object; else the object, read, with its parent ids appended. The caller owns
    // the object (hold it in an osg::ref_ptr).
    static iNodeGroup* iReadNodeGroup(const char* className, iInStream& in, int version, int& size,
                                      std::vector<std::int32_t>& parentIds);

    // The selection block: count, then the ids of the selected objects in selection order.
    void saveLayersSelection(iOutStream& out);
    // Selects, in block order, the objects of this layer with the ids of one selection block.
    void loadLayersSelection(iInStream& in);

protected:
    ~iNodeLayer() override;
};

// A layer whose name is not registered: one iGhostNode holds its whole stored payload.
class KORRIN_EXPORT iGhostLayer : public iNodeLayer {
    KORRIN_CLASS(iGhostLayer, iNodeLayer, 1)

public:
    iGhostLayer();
    iGhostLayer(const iGhostLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

    bool isGhost() override { return true; }
    // The ghost node that holds the payload, null when there is none.
    iGhostNode* getGhostNode();

protected:
    ~iGhostLayer() override;
};
