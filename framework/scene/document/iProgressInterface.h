#pragma once
// What long document operations (loading, saving, importing) report their progress to. The
// application shell's progress gadget implements it; this base shows nothing.

#include "korrin_export.h"

class QString;

class KORRIN_EXPORT iProgressInterface {
public:
    virtual ~iProgressInterface() = default;

    virtual void setRange(int, int) {}
    virtual void setInfoText(const QString&) {}
    virtual void begin() {}
    virtual void setValue(int) {}
    virtual void end() {}
    virtual void setRefreshInterval(int) {}
    virtual bool canceled() { return false; }
    virtual bool progressing() { return false; }
};
