#pragma once
// Base of the message of every failed check, and the message list the getSfMin family fills.

#include "dastel_export.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

// One failed item of a check (a combination, a point of the wall, an anchor). Each check
// derives its own message and builds the text in getString.
class DASTEL_EXPORT xCheckInfo : public osg::Referenced {
public:
    xCheckInfo() = default;
    // Copies the four fields; the reference count starts afresh (osg::Referenced's copy).
    xCheckInfo(const xCheckInfo& other) = default;
    xCheckInfo& operator=(const xCheckInfo& other) = default;

    // A new heap copy of the most derived message.
    virtual xCheckInfo* clone() const = 0;
    // The message text as the user sees it.
    virtual std::string getString() const = 0;

    double getSf() const { return sf; }
    int getCombIndex() const { return combIndex; }
    const std::string& getCombName() const { return combName; }
    std::int64_t getIdObj() const { return idObj; }

    double sf = 1e10;       // safety factor of the failed check
    int combIndex = 0;      // index of the load combination
    std::string combName;   // name of the load combination
    std::int64_t idObj = 0; // id of the object the check concerns (wall, anchor, ...)

protected:
    ~xCheckInfo() override = default;
};

// A message list owns its messages through the references.
using xCheckInfoList = std::vector<osg::ref_ptr<xCheckInfo>>;
