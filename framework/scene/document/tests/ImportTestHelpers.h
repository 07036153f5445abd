#pragma once
// Import handlers for the tests and a model file made by OpenSceneGraph's own writer.
//
// tNullHandler answers null to every file and counts the calls (so it counts every import);
// tSceneHandler gives a plain group for files ending ".tscene" and a geometric document object
// for files ending ".tdoc"; both list their own file-dialog filter.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iImportExportManager.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgDB/WriteFile>

#include <string>
#include <vector>

struct ImportLog {
    static int& nullCalls() {
        static int n = 0;
        return n;
    }
    static std::vector<std::string>& order() {
        static std::vector<std::string> log;
        return log;
    }
};

inline bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class tNullHandler : public iImportExportCallBack {
    KESTRUM_DECLARE(tNullHandler, iImportExportCallBack, 1)

public:
    std::vector<std::string> getHandledFileExtesions() override { return {"Null files (*.tnull)"}; }
    osg::Node* importFromFile(const std::string&) override {
        ++ImportLog::nullCalls();
        ImportLog::order().push_back("null");
        return nullptr;
    }
    bool exportToFile(osg::Node*, const std::string&) override {
        ImportLog::order().push_back("null-export");
        return false;
    }
};

class tSceneHandler : public iImportExportCallBack {
    KESTRUM_DECLARE(tSceneHandler, iImportExportCallBack, 1)

public:
    std::vector<std::string> getHandledFileExtesions() override {
        return {"Test scenes (*.tscene)", "Test documents (*.tdoc)"};
    }
    osg::Node* importFromFile(const std::string& fileName) override {
        ImportLog::order().push_back("scene");
        if (endsWith(fileName, ".tscene")) {
            auto* group = new osg::Group;
            group->setName("test scene");
            return group;
        }
        if (endsWith(fileName, ".tdoc")) {
            auto* object = new iGeometricGroup;
            object->set_name("imported object");
            return object;
        }
        return nullptr;
    }
    bool exportToFile(osg::Node*, const std::string& fileName) override {
        ImportLog::order().push_back("scene-export");
        return endsWith(fileName, ".tscene");
    }
};

// Registers both handlers once per process, the null handler first.
inline void registerTestHandlers() {
    static const bool done = [] {
        iImportExportManager::registerNewImportExportCallback("tNullHandler");
        iImportExportManager::registerNewImportExportCallback("tSceneHandler");
        return true;
    }();
    (void)done;
}

// A box from (1, 1, 1) to (3, 3, 3) written by OpenSceneGraph as an .osgt file.
inline bool writeBoxFile(const std::string& path, const osg::Vec3& centre = osg::Vec3(2, 2, 2), float size = 2) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(centre, size)));
    return osgDB::writeNodeFile(*geode, path);
}
