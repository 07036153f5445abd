// The tables of the numeric-values window of the diagrams tool.

#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/results/pNumericTables.h"

#include "framework/gui/shell/iTextEditor.h"

namespace virrel {

void fillNumericTables(pDiagrammiIA& tool) {
    std::vector<DiagramRecord> records;
    std::vector<ResultantRecord> resultants;
    // False also means that the chosen kind gave no record; the window then keeps the tables it
    // had.
    if (!collectDiagrams(tool, records, resultants))
        return;
    if (!tool.numericValuesWindow || !tool.numericValuesWindow->isVisible())
        return;
    showNumericTables(tool.numericValuesWindow, buildDiagramTables(records));
}

void fillStabilityTable(pDiagrammiIA& tool) {
    // Points into the results of the selected calculation, so it is read at once and not kept;
    // null when the combination has no slope result.
    xSlopeStability* result = findSlopeResult(tool);
    if (!result)
        return;
    TitledTable table;
    if (!buildStabilityTable(*result, table))
        return;
    showNumericTables(tool.numericValuesWindow, {table});
}

} // namespace virrel
