#pragma once
// The identity of a product document class: the registry identity (KESTRUM_DECLARE: class
// name, parent class name, class version, descriptor) and OpenSceneGraph's META_Object members
// (cloneType, clone, isSameKindAs, libraryName, className equal to the registry class name),
// from one token, as KORRIN_CLASS gives them to the framework's classes. The library name is
// "Brenmo" for the product's classes; the constraint base answers "Ferrow", the family's name:
//
//   class BRENMO_EXPORT pFoo : public iGeometricGroup {
//       BRENMO_CLASS(pFoo, iGeometricGroup, 1, "Brenmo")
//   public:
//       pFoo();
//       pFoo(const pFoo& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
//   protected:
//       ~pFoo() override;
//   };
//
// The registration records of the library's classes are all made in pBrenmoRegistry.cpp, so
// that the library's load-time work runs after them. It leaves the access public.

#include "framework/scene/document/iKorrinClass.h"

#define BRENMO_CLASS(Name, Parent, Version, Library) KORRIN_IDENTITY(Name, Parent, Version, Library)
