#pragma once
// The property-grid pieces of the sections and of the design criteria:
//
// mPropertyEditorItemRecalculate (type "mRecalculate"): a push button "Ricalcola" whose click
// recomputes the properties of every edited section from its dimensions
// (mSectionGroup::recalcProperties(true)), as one change of the property editor (one undo step
// named after the row); nothing on a locked model.
//
// mPropertyEditorSectionGroupCb: while "autorecalc" is on for a selected section, the seven
// computed values ("area", "ix", "iy", "rx", "ry", "wx", "wy") are disabled (state 2), since a
// value typed there is overwritten at the next change; otherwise 0.
//
// mPropertyEditorCriterionGCb: the criteria's callback; it adjusts no row (0 for every property).
//
// Registered under their class names (items: parent "iPropertyEditorItem"; callbacks: parent
// "iPropertyEditorCallBack"; version 1), with empty stream parts. GUI thread only.

#include "framework/gui/widgets/iPropertyEditorItem.h"

#include "ferrowui_export.h"

#include <QPushButton>

class iInStream;
class iOutStream;

class FERROWUI_EXPORT mPropertyEditorItemRecalculate : public QPushButton, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemRecalculate, iPropertyEditorItem, 1)

public:
    mPropertyEditorItemRecalculate();
    ~mPropertyEditorItemRecalculate() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

public Q_SLOTS:
    void recalculate();

protected:
    void initValue() override;

private:
    bool m_value = false;
};

class FERROWUI_EXPORT mPropertyEditorSectionGroupCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(mPropertyEditorSectionGroupCb, iPropertyEditorCallBack, 1)

public:
    mPropertyEditorSectionGroupCb();
    ~mPropertyEditorSectionGroupCb() override;

    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};

class FERROWUI_EXPORT mPropertyEditorCriterionGCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(mPropertyEditorCriterionGCb, iPropertyEditorCallBack, 1)

public:
    mPropertyEditorCriterionGCb();
    ~mPropertyEditorCriterionGCb() override;

    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;

    void read(iInStream&, int) {}
    void write(iOutStream&) {}
};
