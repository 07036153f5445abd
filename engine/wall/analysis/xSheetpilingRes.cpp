/*
 * Empties, saves and restores the results of one load combination and of a whole calculation. The
 * container writes its combinations as a list, and each combination passes the stream on to its
 * parts, so the order of the calls alone fixes the layout of the stored data.
 */
#include "engine/wall/analysis/xSheetpilingRes.h"

DASTEL_IO_DEFINE(xCombResults)

void xCombResults::reset() {
    earthPress.reset();
    hydroPress.reset();
    springs.clear();
    loadCondPress.clear();
    femLoadConds.clear();
    femResults.reset();
    m_combIndex = 0;
    m_combName.clear();
}

void xCombResults::Write(outstream& os) const {
    earthPress.pub_write(os);
    hydroPress.pub_write(os);
    springs.pub_write(os);
    write_vec_obj(loadCondPress, os);
    write_vec_obj(femLoadConds, os);
    femResults.pub_write(os);
    os << m_combIndex;
    os << m_combName;
}

// Takes the fields in exactly the order Write puts them. The int argument is not used here, so a
// field added, dropped or moved in one method needs the same change in the other.
void xCombResults::Read(instream& is, int) {
    earthPress.pub_read(is);
    hydroPress.pub_read(is);
    springs.pub_read(is);
    read_vec_obj(loadCondPress, is);
    read_vec_obj(femLoadConds, is);
    femResults.pub_read(is);
    is >> m_combIndex;
    is >> m_combName;
}

DASTEL_IO_DEFINE(xSheetpilingRes)

void xSheetpilingRes::Write(outstream& os) const {
    write_vec_obj(combinations, os);
}

void xSheetpilingRes::Read(instream& is, int) {
    read_vec_obj(combinations, is);
}
