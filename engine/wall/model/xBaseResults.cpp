/*
 * Streams the smallest safety factor and its index, in that order both ways.
 */
#include "engine/wall/model/xBaseResults.h"

DASTEL_IO_DEFINE(xBaseResults)

void xBaseResults::Write(outstream& os) const {
    os << m_sf << m_index;
}

void xBaseResults::Read(instream& is, int) {
    is >> m_sf >> m_index;
}
