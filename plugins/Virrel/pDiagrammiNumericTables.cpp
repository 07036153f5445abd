// The tables of the numeric-values window of the diagrams tool.

#include "plugins/Virrel/pDiagrammiIA.h"

namespace virrel {

// Nothing to show yet: the window keeps what it shows.
void fillNumericTables(pDiagrammiIA&) {}

void fillStabilityTable(pDiagrammiIA&) {}

} // namespace virrel
