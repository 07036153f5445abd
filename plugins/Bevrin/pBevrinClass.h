#pragma once
// The identity of a class of the anchors plug-in: the registry identity (class name, parent
// class name, class version, descriptor) and, for its scene-graph nodes, OpenSceneGraph's node
// members (cloneType, clone, isSameKindAs, libraryName "Bevrin", className equal to the
// registry class name, and accept, which visits the node as a group). Every registration record
// of the plug-in is made in BevrinRegistry.cpp. It leaves the access public.

#include "framework/scene/document/iKorrinClass.h"

#include <osg/NodeVisitor>

#define BEVRIN_NODE_CLASS(Name, Parent, Version)                                                             \
    KORRIN_IDENTITY(Name, Parent, Version, "Bevrin")                                                         \
    void accept(osg::NodeVisitor& visitor) override {                                                        \
        if (visitor.validNodeMask(*this)) {                                                                  \
            visitor.pushOntoNodePath(this);                                                                  \
            visitor.apply(static_cast<osg::Group&>(*this));                                                  \
            visitor.popFromNodePath();                                                                       \
        }                                                                                                    \
    }
