#pragma once
// The identity of a family document class: the registry identity (KESTRUM_DECLARE: class name,
// parent class name, class version, descriptor) and OpenSceneGraph's META_Object members
// (cloneType, clone, isSameKindAs, libraryName "Ferrow", className equal to the registry class
// name), from one token, exactly as KORRIN_CLASS gives them to the framework's classes:
//
//   class FERROW_EXPORT mFoo : public iNodeGroup {
//       FERROW_CLASS(mFoo, iNodeGroup, 1)
//   public:
//       mFoo();
//       mFoo(const mFoo& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
//   protected:
//       ~mFoo() override;
//   };
//
// The registration records of the library's classes are all made in mFerrowRegistry.cpp, so
// that the library's load-time work runs after them. It leaves the access public.

#include "framework/scene/document/iKorrinClass.h"

#define FERROW_CLASS(Name, Parent, Version) KORRIN_IDENTITY(Name, Parent, Version, "Ferrow")
