#pragma once
// Reading and writing geometry files. Handler classes derived from iImportExportCallBack are
// registered by class name and asked first, in registration order; when none of them handles a
// file, OpenSceneGraph's reader and writer registry does. Every call to a handler creates a
// fresh instance through the class registry, makes the one call and releases the instance, so
// handlers keep no state between calls. File references import their files through here.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Referenced>

#include <string>
#include <vector>

namespace osg {
class Node;
}

class KORRIN_EXPORT iImportExportCallBack : public Kestrum, public osg::Referenced {
    KESTRUM_DECLARE(iImportExportCallBack, Kestrum, 1)

public:
    iImportExportCallBack();

    // The file-dialog filters of the formats handled ("Desc (*.ext)"); none here.
    virtual std::vector<std::string> getHandledFileExtesions();
    // The scene read from the file, or null when the file is not handled; the caller takes it
    // over (hold it in an osg::ref_ptr). Null here.
    virtual osg::Node* importFromFile(const std::string& fileName);
    // True when the handler wrote the file; false here.
    virtual bool exportToFile(osg::Node* node, const std::string& fileName);

protected:
    ~iImportExportCallBack() override;
};

class KORRIN_EXPORT iImportExportManager : public Kestrum {
    KESTRUM_DECLARE(iImportExportManager, Kestrum, 1)

public:
    // The first manager ever constructed becomes the instance of getInstance().
    iImportExportManager();
    iImportExportManager(const iImportExportManager& other);
    ~iImportExportManager() override;

    // Appends a handler class name; false (nothing changes) when it is listed already. The
    // class registry is not asked here: a name it cannot create is skipped when used.
    static bool registerNewImportExportCallback(const char* className);
    // The handlers in order, then osgDB::readNodeFile with the global registry's options; null
    // when nothing gives a scene. The caller takes over the scene.
    static osg::Node* importFromFile(const std::string& fileName);
    // The handlers in order, then osgDB::writeObjectFile with the global registry's options.
    static bool exportToFile(osg::Node* node, const std::string& fileName);
    // The handlers' own filters, unchanged and in order, then "<description> (*.<extension>)"
    // for every extension of every OpenSceneGraph reader or writer plug-in (not de-duplicated);
    // plug-ins loaded before the call are listed too, after the others.
    static std::vector<std::string> getHandledFileExtensions();
    // The recorded manager, or null when none was constructed; never creates one.
    static iImportExportManager* getInstance();
    // The registered handler names, in registration order.
    static const std::vector<std::string>& getCallbackNames();

private:
    static iImportExportCallBack* getCallBackInstance(const char* className);
};
