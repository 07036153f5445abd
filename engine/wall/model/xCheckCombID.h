#pragma once
// Which object and which load combination a check result concerns: the base of every
// per-combination check record.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

#include <string>
#include <utility>

class DASTEL_EXPORT xCheckCombID {
public:
    xCheckCombID() = default;
    xCheckCombID(const xCheckCombID&) = default;
    xCheckCombID& operator=(const xCheckCombID&) = default;
    virtual ~xCheckCombID() = default;

    // id -1, index 0, empty name.
    virtual void reset();

    DASTEL_IO_CLASS()

    void setCheckID(xint64 idObj, int combIndex, const std::string& combName);
    void setCheckID(const xCheckCombID& other);

    void setIdObj(xint64 v) { m_idObj = v; }
    xint64 getIdObj() const { return m_idObj; }
    void setCombIndex(int v) { m_combIndex = v; }
    int getCombIndex() const { return m_combIndex; }
    void setxCombName(const std::string& v) { m_combName = v; }
    std::string getCombName() const { return m_combName; }

protected:
    xint64 m_idObj = -1;
    int m_combIndex = 0;
    std::string m_combName;
};
