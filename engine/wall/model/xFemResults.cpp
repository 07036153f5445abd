/*
 * Clears and streams the results of one combination, with the diagram sets of the anchors nested
 * inside them. Each Read takes values back in the order its Write put them out, so the two must
 * change together.
 */
#include "engine/wall/model/xFemResults.h"

DASTEL_IO_DEFINE(AnchorSoll)

void AnchorSoll::reset() {
    anchorId = -1;
    N.reset();
    T.reset();
    M.reset();
}

void AnchorSoll::Write(outstream& os) const {
    os << anchorId;
    N.pub_write(os);
    T.pub_write(os);
    M.pub_write(os);
}

void AnchorSoll::Read(instream& is, int) {
    is >> anchorId;
    N.pub_read(is);
    T.pub_read(is);
    M.pub_read(is);
}

DASTEL_IO_DEFINE(xFemResults)

void xFemResults::reset() {
    axialDisp.reset();
    transDisp.reset();
    rotation.reset();
    soilReaction.reset();
    axialForce.reset();
    shear.reset();
    moment.reset();
    reactions.clear();
    springForces.clear();
    appliedLoads.clear();
    anchors.clear();
}

void xFemResults::Write(outstream& os) const {
    // The list holds addresses, so the members themselves are streamed and no diagram is copied.
    for (const xDiagram* d : {&axialDisp, &transDisp, &rotation, &soilReaction, &axialForce, &shear, &moment})
        d->pub_write(os);
    write_map(reactions, os);
    write_map(springForces, os);
    write_vec_obj(appliedLoads, os);
    write_vec_obj(anchors, os);
}

void xFemResults::Read(instream& is, int) {
    // Same order as in Write; exchanging two entries would load one diagram's content into the
    // other.
    for (xDiagram* d : {&axialDisp, &transDisp, &rotation, &soilReaction, &axialForce, &shear, &moment})
        d->pub_read(is);
    read_map(reactions, is);
    read_map(springForces, is);
    read_vec_obj(appliedLoads, is);
    read_vec_obj(anchors, is);
}
