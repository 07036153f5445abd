#pragma once
// Smallest safety factor of a group of check results and the index of the item giving it.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

class DASTEL_EXPORT xBaseResults {
public:
    xBaseResults() = default;
    xBaseResults(const xBaseResults&) = default;
    xBaseResults& operator=(const xBaseResults&) = default;
    virtual ~xBaseResults() = default;

    // Safety factor 1e10, index 0.
    virtual void reset() {
        m_sf = 1e10;
        m_index = 0;
    }

    DASTEL_IO_CLASS()

    double getSf() const { return m_sf; }
    void setSf(double sf) { m_sf = sf; }
    void setIndex(int index) { m_index = index; }
    double getIndex() const { return static_cast<double>(m_index); }

protected:
    double m_sf = 1e10;
    int m_index = 0;
};
