#pragma once
// The display of check runs. The check manager reports to the one the application sets on the
// layers manager; this base class is a display that shows nothing.

#include "platform/kestrum/Kestrum.h"

#include "korrin_export.h"

#include <string>

class iExceptionBlock;

class KORRIN_EXPORT iExceptionManagerInterface : public Kestrum {
    KESTRUM_DECLARE(iExceptionManagerInterface, Kestrum, 1)

public:
    virtual void start(const std::string& title);
    virtual void end();
    virtual void clear();
    virtual void handleBlock(iExceptionBlock* block);
};
