#pragma once
// One renderer-mask entry of a viewer: the renderer mask bits it names, the label shown to the
// user, the class of an options widget for it (empty: none) and whether its bits are in the
// viewer's cull mask. Only the viewer creates items; everyone else reads them.

#include "korrin_export.h"

#include <QString>

#include <string>
#include <utility>

class KORRIN_EXPORT iRenderererMaskItem {
public:
    iRenderererMaskItem(const iRenderererMaskItem&) = default;
    iRenderererMaskItem(iRenderererMaskItem&&) = default;
    iRenderererMaskItem& operator=(const iRenderererMaskItem&) = default;
    iRenderererMaskItem& operator=(iRenderererMaskItem&&) = default;

    unsigned int getMask() const { return mask; }
    const QString& getLabel() const { return label; }
    const std::string& getOptClass() const { return optClass; }
    bool getEnabled() const { return enabled; }

protected:
    friend class iViewer;
    // Mask 1, "Default", no options class, enabled.
    iRenderererMaskItem() = default;
    iRenderererMaskItem(unsigned int m, QString l, std::string o, bool e)
        : mask(m), label(std::move(l)), optClass(std::move(o)), enabled(e) {}

    unsigned int mask = 1;
    QString label = QStringLiteral("Default");
    std::string optClass;
    bool enabled = true;
};
