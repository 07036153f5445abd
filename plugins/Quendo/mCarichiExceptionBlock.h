#pragma once
// The loads check ("Controllo carichi"): one warning "karvo::mLoadNoCondition" for every load
// of the geometrics layer that belongs to no load condition, in the layer's order, linked to
// the load. Without the geometrics layer it reports nothing.

#include "framework/scene/interaction/iExceptionBlock.h"

class mCarichiExceptionBlock : public iExceptionBlock {
    KESTRUM_DECLARE(mCarichiExceptionBlock, iExceptionBlock, 1)

public:
    mCarichiExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;
};
