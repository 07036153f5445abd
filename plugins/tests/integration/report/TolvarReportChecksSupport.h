#pragma once
// What the tests of the check sections share: the saved report's tables read back, and the
// check sections written in the order the report writes them.

#include "plugins/Tolvar/report/pReportCheckSections.h"
#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "framework/reports/ter/TerDocument.h"

#include <string>
#include <vector>

namespace tolvar_test {

// The text of a cell, its paragraphs joined.
inline std::string cellText(const ter::Row& row, std::size_t column) {
    std::u32string text;
    if (column < row.cells.size())
        for (const ter::Paragraph& p : row.cells[column].paragraphs)
            text += p.text();
    return ter::toUtf8(text);
}

// The tables of a saved RTF file, in document order.
inline std::vector<ter::Table> savedTables(const std::string& path) {
    ter::TerDocument back;
    std::vector<ter::Table> tables;
    if (!back.load(path))
        return tables;
    for (const ter::Block& b : back.blocks())
        if (b.isTable)
            tables.push_back(b.table);
    return tables;
}

// The cells of every row of a table.
inline std::vector<std::vector<std::string>> tableCells(const ter::Table& table) {
    std::vector<std::vector<std::string>> rows;
    for (const ter::Row& row : table.rows) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            cells.push_back(cellText(row, c));
        rows.push_back(cells);
    }
    return rows;
}

// The row of any table whose cells are exactly `cells`; null when there is none.
inline const ter::Row* findRow(const std::vector<ter::Table>& tables, const std::vector<std::string>& cells) {
    for (const ter::Table& t : tables)
        for (const ter::Row& row : t.rows) {
            if (row.cells.size() != cells.size())
                continue;
            bool same = true;
            for (std::size_t c = 0; c < cells.size() && same; ++c)
                same = cellText(row, c) == cells[c];
            if (same)
                return &row;
        }
    return nullptr;
}

// True when the last cell of the row is shaded red.
inline bool lastCellRed(const ter::Row& row) {
    return !row.defs.empty() && row.defs.back().shading == ter::makeColor(255, 0, 0);
}

// The seven geotechnical and hydraulic sections put in place of their markers and written in
// the order in which the report writes its check sections: rigid-body motion, global
// stability, structural anchors, geotechnical anchors, pile bearing capacity, uplift, piping.
// A section whose results are empty is not planned and its marker stays.
inline void writeGeotechnicalChecks(pReportContext& context, pCalculationGroup& calculation) {
    xUltimateLimitStates& uls = calculation.getUlsCheckRes();
    tolvar::SectionPlan plan;
    if (!uls.rigidBody.records.empty())
        plan["VerAttoMotoRigido"] = "VerificheAttoMotoRigido.rtf";
    if (!uls.slope.results.empty())
        plan["VerificheStabGlobale"] = "VerificheStabGlobale.rtf";
    if (!uls.structAnchor.anchorList.empty())
        plan["VerificheStrAncoraggi"] = "VerificheStrAncoraggi.rtf";
    if (!uls.geoAnchor.anchorList.empty())
        plan["VerificheGeoAncoraggi"] = "VerificheGeoAncoraggi.rtf";
    if (!uls.pile.combList.empty())
        plan["VerGeoCaricoLimitePali"] = "VerGeoCaricoLimitePali.rtf";
    if (!uls.hydraulic.upliftChecks.empty())
        plan["VerSollevamento"] = "verificasollevamento.rtf";
    if (!uls.hydraulic.pipingChecks.empty())
        plan["VerSifonamento"] = "verificasifonamento.rtf";
    tolvar::insertPlan(context, plan);
    using Writer = void (*)(pReportContext&, pCalculationGroup&);
    const std::pair<const char*, Writer> order[] = {
        {"VerAttoMotoRigido", tolvar::writeRigidBodyCheck},
        {"VerificheStabGlobale", tolvar::writeGlobalStabilityCheck},
        {"VerificheStrAncoraggi", tolvar::writeStrAnchorCheck},
        {"VerificheGeoAncoraggi", tolvar::writeGeoAnchorCheck},
        {"VerGeoCaricoLimitePali", tolvar::writePileBearingCheck},
        {"VerSollevamento", tolvar::writeUpliftCheck},
        {"VerSifonamento", tolvar::writePipingCheck},
    };
    for (const auto& [field, writer] : order)
        if (tolvar::isPlanned(plan, field))
            writer(context, calculation);
}

} // namespace tolvar_test
