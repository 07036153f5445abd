#pragma once
// The identity of a class of the loads plug-in: the registry identity (class name,
// parent class name, class version, descriptor) and OpenSceneGraph's META_Object members
// (cloneType, clone, isSameKindAs, libraryName "Quendo", className equal to the registry class
// name), from one token, as FERROW_CLASS gives them to the family's classes. Every
// registration record of the plug-in is made in QuendoRegistry.cpp. It leaves the access public.

#include "framework/scene/document/iKorrinClass.h"

#define QUENDO_CLASS(Name, Parent, Version) KORRIN_IDENTITY(Name, Parent, Version, "Quendo")
