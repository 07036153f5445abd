#pragma once
// The identity of a document class. A document class is at once a registry class and a
// scene-graph object, and both must know it under one name: model walks test the scene-graph
// class name against the registry's class tree, and selection filters compare it with registry
// class names. So one macro gives both, from one token:
//
//   class iFoo : public iNodeGroup {
//       KORRIN_CLASS(iFoo, iNodeGroup, 1)
//   public:
//       iFoo();
//       iFoo(const iFoo& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
//       void read(iInStream& in, int version);   // optional, together with write
//       void write(iOutStream& out);
//   protected:
//       ~iFoo() override;
//   };
//
// and, in exactly one source file, KORRIN_REGISTER(iFoo) (the registration record with a
// default-constructing factory and the class's own read and write when it declares them).
//
// KORRIN_CLASS gives the registry identity (KESTRUM_DECLARE: class name, parent class name,
// class version, descriptor) and OpenSceneGraph's META_Object members: cloneType (default
// constructor), clone (copy constructor with the copy options), isSameKindAs (any object of the
// class or a subclass), libraryName "Korrin" and className, the registry class name. Nodes also
// get the usual transform-node accept from iNodeGroup. It leaves the access public.
//
// Document objects are reference counted: hold them in osg::ref_ptr, never on the stack.

#include "platform/kestrum/Kestrum.h"

#include <osg/CopyOp>
#include <osg/Object>

#include <type_traits>

// KORRIN_IDENTITY is the one body behind every library's identity macro (KORRIN_CLASS here,
// FERROW_CLASS, BRENMO_CLASS, the plug-ins' own), which differ only in the library name they
// answer. It also checks, when the class compiles, that the registered parent is a C++ base
// of the class, so that the registry's class tree and the C++ one cannot part.
#define KORRIN_IDENTITY(Name, Parent, Version, Library)                                                      \
    KESTRUM_DECLARE(Name, Parent, Version)                                                                   \
public:                                                                                                      \
    osg::Object* cloneType() const override {                                                                \
        static_assert(std::is_base_of_v<Parent, Name>,                                                       \
                      "the registered parent class must be a C++ base class of " #Name);                     \
        return new Name();                                                                                   \
    }                                                                                                        \
    osg::Object* clone(const osg::CopyOp& copyop) const override {                                           \
        return new Name(*this, copyop);                                                                      \
    }                                                                                                        \
    bool isSameKindAs(const osg::Object* object) const override {                                            \
        return dynamic_cast<const Name*>(object) != nullptr;                                                 \
    }                                                                                                        \
    const char* libraryName() const override {                                                               \
        return Library;                                                                                      \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return staticClassName();                                                                            \
    }

#define KORRIN_CLASS(Name, Parent, Version) KORRIN_IDENTITY(Name, Parent, Version, "Korrin")

#define KORRIN_REGISTER(Name) KESTRUM_REGISTER(Name)
