#pragma once
// The identity of a manipulator class of Gantor: the registry identity (class name, parent
// class name, version) and OpenSceneGraph's object members, as KORRIN_CLASS gives them, with the
// library name "Gantor". Register the class with KESTRUM_REGISTER in one source file.
#include "platform/kestrum/Kestrum.h"

#include <osg/CopyOp>
#include <osg/Object>

#define GANTOR_CLASS(Name, Parent, Version)                                                                  \
    KESTRUM_DECLARE(Name, Parent, Version)                                                                   \
public:                                                                                                      \
    osg::Object* cloneType() const override {                                                                \
        return new Name();                                                                                   \
    }                                                                                                        \
    osg::Object* clone(const osg::CopyOp& copyop) const override {                                           \
        return new Name(*this, copyop);                                                                      \
    }                                                                                                        \
    bool isSameKindAs(const osg::Object* object) const override {                                            \
        return dynamic_cast<const Name*>(object) != nullptr;                                                 \
    }                                                                                                        \
    const char* libraryName() const override {                                                               \
        return "Gantor";                                                                                     \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return staticClassName();                                                                            \
    }
