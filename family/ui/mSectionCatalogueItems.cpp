/*
 * Gives the property grid a button that recomputes sections and two callbacks that answer row
 * states. The button edits no value: its click hands a loop over the edited targets to the
 * property editor's write protocol. The callbacks keep no state and answer from their arguments
 * alone.
 */
#include "family/ui/mSectionCatalogueItems.h"

#include "family/model/mSectionGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <algorithm>
#include <cstring>

// --- mPropertyEditorItemRecalculate --------------------------------------------------------------

mPropertyEditorItemRecalculate::mPropertyEditorItemRecalculate() = default;
mPropertyEditorItemRecalculate::~mPropertyEditorItemRecalculate() = default;

const char* mPropertyEditorItemRecalculate::getHandledType() const {
    return "mRecalculate";
}

bool mPropertyEditorItemRecalculate::compareProperty(Kestrum*, unsigned) {
    return false; // an action: there is no value to differ
}

void mPropertyEditorItemRecalculate::initValue() {
    // The value read here never reaches the button's face, which keeps the fixed text set in
    // initWidget.
    readLastTarget(m_value);
}

void mPropertyEditorItemRecalculate::initWidget() {
    setText(lingwe::tr8("Ricalcola"));
    connect(this, &QPushButton::clicked, this, &mPropertyEditorItemRecalculate::recalculate);
}

void mPropertyEditorItemRecalculate::recalculate() {
    // The loop runs inside the protocol because a direct call to recalcProperties would bypass the
    // undo step and the check for a locked model.
    writeThroughProtocol([this] {
        for (Kestrum* target : *getTargets())
            if (auto* section = dynamic_cast<mSectionGroup*>(target))
                section->recalcProperties(true);
    });
}

// --- mPropertyEditorSectionGroupCb -----------------------------------------------------------------

mPropertyEditorSectionGroupCb::mPropertyEditorSectionGroupCb() = default;
mPropertyEditorSectionGroupCb::~mPropertyEditorSectionGroupCb() = default;

unsigned int mPropertyEditorSectionGroupCb::getState(const iClass*, const iProperty* property,
                                                     const std::vector<Kestrum*>& targets) const {
    static const char* const computed[] = {"area", "ix", "iy", "rx", "ry", "wx", "wy"};
    if (!property)
        return 0;
    const std::string& name = property->getName();
    // The name is compared by content and must match exactly: "ix" goes on to the selection test,
    // while "autorecalc" itself gets 0 here and so stays editable.
    if (std::none_of(std::begin(computed), std::end(computed), [&](const char* c) { return name == c; }))
        return 0;
    // One section with the flag on decides for the whole selection: with one on and one off, the
    // row is disabled for both. Null and other objects fail the cast and are skipped.
    for (Kestrum* object : targets)
        if (auto* section = dynamic_cast<mSectionGroup*>(object); section && section->get_autorecalc())
            return 2;
    return 0;
}

// --- mPropertyEditorCriterionGCb -------------------------------------------------------------------

mPropertyEditorCriterionGCb::mPropertyEditorCriterionGCb() = default;
mPropertyEditorCriterionGCb::~mPropertyEditorCriterionGCb() = default;

unsigned int mPropertyEditorCriterionGCb::getState(const iClass*, const iProperty*,
                                                   const std::vector<Kestrum*>&) const {
    return 0;
}
