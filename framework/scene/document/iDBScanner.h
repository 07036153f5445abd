#pragma once
// Taking objects from other project files into the open document. iDBScanner keeps a list of
// project files and a filter of layer names and hands each file to an iDBScannerHandler, which
// checks that a file is a project file, collects the objects of the wanted layers into a layer
// the caller supplies, and imports chosen objects into the open document as copies.
//
// Imported copies get fresh unique ids, and so does every object below them; every link among
// the imported objects is re-targeted to the new ids. So ids taken from another file never
// collide with the open document's, whatever ids that file used.

#include "korrin_export.h"

#include "framework/scene/document/iBaseModel.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Node>
#include <osg/ref_ptr>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class iNodeLayer;

// One object found in a file.
class KORRIN_EXPORT iDBItem {
public:
    iDBItem(long uniqueId, std::string className, std::string name, std::string layerId)
        : _uniqueId(uniqueId), _class(std::move(className)), _name(std::move(name)), _layerId(std::move(layerId)) {}

    long getUniqueId() const { return _uniqueId; }
    const std::string& getClass() const { return _class; }
    const std::string& getName() const { return _name; }
    const std::string& getLayerId() const { return _layerId; }

private:
    long _uniqueId;
    std::string _class;
    std::string _name;
    std::string _layerId;
};

class KORRIN_EXPORT iDBScannerHandler : public Kestrum {
    KESTRUM_DECLARE(iDBScannerHandler, Kestrum, 1)

public:
    iDBScannerHandler();
    ~iDBScannerHandler() override;

    // Reads one project file from `in` and adds to `target` the objects of every stored layer
    // that the open document has too (only the filter's layers when it is not empty), each
    // object whose layer id is that layer's. Throws the character string "Invalid file" when
    // the stream is no project file (nothing collected). A layer that cannot be read is skipped
    // by its size; any other damage ends the scan of the file quietly, keeping what was added.
    virtual void collectObjects(iInStream& in, iNodeLayer* target, const std::string& path,
                                const std::set<std::string>& layerFilter);
    // True when the file opens and starts with a total size followed by the project file id.
    virtual bool isValidFile(const std::string& path);
    // Copies the objects into the open document's layers of their layer ids, as one undo step
    // "Importa elementi". Objects of a layer the document lacks, and objects that may not be
    // cloned, are left out.
    virtual void addObjectsToDB(const iNodeList& objects);
};

class KORRIN_EXPORT iDBScanner {
public:
    // Takes over the handler (may be null: then nothing is scanned or imported).
    explicit iDBScanner(iDBScannerHandler* handler);
    ~iDBScanner();
    iDBScanner(const iDBScanner&) = delete;
    iDBScanner& operator=(const iDBScanner&) = delete;

    // Appends the path unless it is listed already.
    void addFilePath(const std::string& path);
    void setFilesPaths(const std::vector<std::string>& paths) { _paths = paths; }
    const std::vector<std::string>& getFilePaths() const { return _paths; }
    // Names of the layers whose objects are collected; empty means every layer.
    void setLayerFilter(const std::set<std::string>& filter) { _filter = filter; }
    const std::set<std::string>& getLayerFilter() const { return _filter; }

    bool isValidFile(const std::string& path);
    // Every listed file in order. Files that do not open are skipped; a file that is no project
    // file throws "Invalid file" (a character string) to the caller.
    void collectObjects(iNodeLayer* target);
    void collectObjectsFromFile(const std::string& path, iNodeLayer* target);
    void addObjectsToDB(const iNodeList& objects);

    iDBScannerHandler* getHandler() const { return _handler; }

private:
    iDBScannerHandler* _handler;
    std::vector<std::string> _paths;
    std::set<std::string> _filter;
};
