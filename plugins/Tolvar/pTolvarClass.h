#pragma once
// The identity of a class of the pile-wall plug-in: the registry identity (class name, parent
// class name, class version, descriptor) and OpenSceneGraph's META_Object members (cloneType,
// clone, isSameKindAs, libraryName "Tolvar", className equal to the registry class name), from
// one token, as FERROW_CLASS gives them to the family's classes. Every registration record of
// the plug-in is made in TolvarRegistry.cpp. It leaves the access public.

#include "framework/scene/document/iKorrinClass.h"

#define TOLVAR_CLASS(Name, Parent, Version)                                                                  \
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
        return "Tolvar";                                                                                     \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return staticClassName();                                                                            \
    }
