#pragma once
// The identity of a diagram class. A diagram node is at once a registry class and a scene-graph
// object, known to both under one name, as every document class is:
//
//   class WYLLO_EXPORT mFoo : public mBaseDiagram {
//       WYLLO_DIAGRAM_CLASS(mFoo, mBaseDiagram)
//   public:
//       mFoo();
//       mFoo(const mFoo& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
//   protected:
//       ~mFoo() override;
//   };
//
// and WYLLO_DEFINE_DIAGRAM_CLASS(mFoo, mBaseDiagram) in the class's source file.
//
// The registry identity (class name, parent class name, version 1) comes with a descriptor
// that is made the first time it is asked for (getClass, getClassStatic, staticClass or a
// subclass's descriptor), never when the library is loaded: the parent's descriptor first, then
// the class's own, declared without a registration record, so that the registry cannot create
// a diagram by name. The function-local static makes that first construction safe when threads
// ask at once. The scene-graph members (cloneType, clone, isSameKindAs, libraryName "Wyllo",
// className equal to the registry class name) are the class's own, so that a clone keeps its
// kind and its data.

#include "platform/kestrum/Kestrum.h"

#include <osg/CopyOp>
#include <osg/Object>

#include <typeinfo>

#define WYLLO_DIAGRAM_CLASS(Name, Parent)                                                                    \
    KESTRUM_DECLARE(Name, Parent, 1)                                                                         \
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
        return "Wyllo";                                                                                      \
    }                                                                                                        \
    const char* className() const override {                                                                 \
        return staticClassName();                                                                            \
    }                                                                                                        \
    static const char* staticGetClassName() {                                                                \
        return staticClassName();                                                                            \
    }                                                                                                        \
    static const char* staticGetParentClassName() {                                                          \
        return staticParentClassName();                                                                      \
    }                                                                                                        \
    static int staticGetClassVersion() {                                                                     \
        return staticClassVersion();                                                                         \
    }                                                                                                        \
    static iClass& getClassStatic() {                                                                        \
        return *getClassStaticPtr();                                                                         \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    static iClass* getClassStaticPtr();                                                                      \
                                                                                                             \
private:                                                                                                     \
    /* The checked downward casts from the parent class: null for an object of another kind. */              \
    static Name* __super_cast(Parent* object);                                                               \
    static const Name* __super_cast_const(const Parent* object);                                             \
                                                                                                             \
public:

#define WYLLO_DEFINE_DIAGRAM_CLASS(Name, Parent)                                                             \
    iClass* Name::staticClass() {                                                                            \
        return getClassStaticPtr();                                                                          \
    }                                                                                                        \
    iClass* Name::getClassStaticPtr() {                                                                      \
        static iClass* const descriptor = [] {                                                               \
            Parent::staticClass();                                                                           \
            return iClass::declareClass(staticClassName(), staticParentClassName(), staticClassVersion(),    \
                                        typeid(Name));                                                       \
        }();                                                                                                 \
        return descriptor;                                                                                   \
    }                                                                                                        \
    Name* Name::__super_cast(Parent* object) {                                                               \
        return dynamic_cast<Name*>(object);                                                                  \
    }                                                                                                        \
    const Name* Name::__super_cast_const(const Parent* object) {                                             \
        return dynamic_cast<const Name*>(object);                                                            \
    }
