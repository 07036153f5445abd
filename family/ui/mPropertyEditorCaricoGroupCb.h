#pragma once
// The property grid's callback of the loads: it hides the row "femtarget" (state 1) while any
// selected load acts on no live target, or on a target that offers no FEM elements
// (mGeometricVolumeGroup::getFemElements false or empty), since then there is no element set
// to choose. Every other row, and a selection without loads, gets 0.
//
// Registered as "mPropertyEditorCaricoGroupCb" (parent "iPropertyEditorCallBack", version 1),
// with an empty stream part.

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include "ferrowui_export.h"

class iInStream;
class iOutStream;

class FERROWUI_EXPORT mPropertyEditorCaricoGroupCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(mPropertyEditorCaricoGroupCb, iPropertyEditorCallBack, 1)

public:
    mPropertyEditorCaricoGroupCb();
    ~mPropertyEditorCaricoGroupCb() override;

    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);
};
