// A plug-in's class records against a copy of its class table: every class built so far is
// registered under its parent with version 1 and a factory, and a node made by it names the
// plug-in as its library; the others are not registered yet (their rows switch on as the
// classes come).
#pragma once

#include "framework/scene/document/iKorrinClass.h"

#include <gtest/gtest.h>

#include <osg/Object>

#include <span>
#include <string>

namespace plugin_test {

struct ClassRecordRow {
    const char* className;
    const char* parent;
    bool built;
    // The library a node of the class names, when it is not the plug-in's.
    const char* library = nullptr;
};

inline void expectClassRecords(std::span<const ClassRecordRow> table, const char* library) {
    for (const ClassRecordRow& row : table) {
        SCOPED_TRACE(row.className);
        if (!row.built) {
            EXPECT_FALSE(Kestrum::findClass(row.className));
            continue;
        }
        ASSERT_TRUE(Kestrum::findClass(row.className));
        std::string parent;
        ASSERT_TRUE(Kestrum::getParentClassName(row.className, parent));
        EXPECT_EQ(parent, row.parent);
        Kestrum* made = Kestrum::newClass(row.className);
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), row.className);
        EXPECT_EQ(made->getClassVersion(), 1);
        if (auto* node = dynamic_cast<osg::Object*>(made)) {
            osg::ref_ptr<osg::Object> keep = node;
            EXPECT_STREQ(node->libraryName(), row.library ? row.library : library);
            EXPECT_STREQ(node->className(), row.className);
            // A copy is an object of the same class.
            osg::ref_ptr<osg::Object> copy = node->clone(osg::CopyOp::SHALLOW_COPY);
            EXPECT_STREQ(copy->className(), row.className);
        } else {
            delete made;
        }
    }
}

} // namespace plugin_test
