#pragma once
// The identity of a manipulator class of Gantor: the registry identity (class name, parent
// class name, version) and OpenSceneGraph's object members, as KORRIN_CLASS gives them, with the
// library name "Gantor". Register the class with KESTRUM_REGISTER in one source file.
#include "framework/scene/document/iKorrinClass.h"
#include "platform/kestrum/Kestrum.h"

#include <osg/CopyOp>
#include <osg/Object>

#define GANTOR_CLASS(Name, Parent, Version) KORRIN_IDENTITY(Name, Parent, Version, "Gantor")
