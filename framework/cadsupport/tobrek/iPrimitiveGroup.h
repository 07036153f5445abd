#pragma once
// The common base of the CAD primitives. It declares no fields and adds nothing to the stream:
// it lets other code treat every primitive alike (the ribbon plug-in gives the object panel to
// every class derived from it; the handlers and renderers of the library downcast to their own
// class from iGeometricGroup).
//
// Every primitive property p follows one change pattern (Kestrum::setPropertyMember): look up
// the descriptor; return when the value is unchanged and the descriptor is not force-set; emit
// pChanging; store; emit pChanged (the object's own slot validates here, and a correction is a
// full nested pass); emit sigPropertyChanged with the name; emit the descriptor's two change
// signals (object and descriptor, then object alone).

#include "framework/cadsupport/tobrek/Tobrek.h"
#include "framework/scene/document/iGeometricGroup.h"

class TOBREK_EXPORT iPrimitiveGroup : public iGeometricGroup {
    TOBREK_CLASS(iPrimitiveGroup, iGeometricGroup, 1)

public:
    iPrimitiveGroup();
    iPrimitiveGroup(const iPrimitiveGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~iPrimitiveGroup() override;
};
