#pragma once
// Results of the anchor checks: the message of a failed check.

#include "engine/wall/model/xCheckInfo.h"

#include <string>

// Message of a failed anchor check: tendon resistance (isStructural) or pull-out.
class anchorCheckInfo : public xCheckInfo {
public:
    anchorCheckInfo() = default;
    anchorCheckInfo(const anchorCheckInfo&) = default;
    anchorCheckInfo& operator=(const anchorCheckInfo&) = default;

    anchorCheckInfo* clone() const override;
    // "Verifica resistenza|sfilamento ancoraggio non soddisfatta comb:<name>, sf=<sf>,
    // quota=<headDepth>", translated, numbers as "%g".
    std::string getString() const override;

    bool isStructural = true; // tendon check (true) or pull-out check (false)
    double headDepth = 0.0;   // depth of the anchor head

protected:
    ~anchorCheckInfo() override = default;
};
