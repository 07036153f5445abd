#pragma once
// The context of one calculation report and the small helpers that every section writer of the
// report shares.
//
// A report is an RTF document made from a master template and section files of the docs folder;
// the writers edit it only through the context's template manager. A field is the literal text
// of its name in the document, and every fill takes the first occurrence still in it, so the
// writers depend on the order of their sections and on the order in which they run. Text the
// writers put in is never found again by a field search.
//
// A section plan maps field names to section files ("" = the field is removed and nothing is
// put in its place); being a std::map, it is visited in byte order of the field names, not in
// the order its entries were made.
//
// Check-result tables: an iTextDocumentTable of 0 rows and the section's column count, one row
// per result, every cell text, no column labels (the template's table holds the titles and
// units; its marker row takes the first data row). Column 0 names the combination or the
// anchor; numbers have formatNumber(value, 2), integers formatInteger; the last column is the
// verdict of setVerdictCell.

#include "plugins/Tolvar/pDocumentLookups.h"

#include "framework/reports/printal/iRtfTemplateManager.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class iGeometricsLayer;
class iTextDocumentTable;
class mStratigrafiaGroup;
class pAnchorGroup;
class pCalculationGroup;
class xCheckCombID;

class pReportContext {
public:
    // Docs folder "", both flags set, a new template manager.
    pReportContext();

    // The folder of the templates, ending in "/"; "" until the report builder sets it.
    std::string docsFolder;
    // Put the general-theory section into the report.
    bool generalTheory = true;
    // The check sections insert their theory parts.
    bool checkTheory = true;
    osg::ref_ptr<iRtfTemplateManager> manager;
};

namespace tolvar {

using SectionPlan = std::map<std::string, const char*>;

// True when the plan has the field with a file name other than "".
bool isPlanned(const SectionPlan& plan, const std::string& field);

// For each entry in ascending field order: removes the field's marker and, when that removal
// found the marker and the file name is not "", inserts docs folder + file name where the marker
// stood. A missing marker inserts nothing (the section is simply absent); a missing file leaves
// only the marker removed. Nothing is reported.
void insertPlan(pReportContext& context, const SectionPlan& plan);

// Inserts docs folder + fileName at the cursor; the result of the insertion.
bool insertSectionFile(pReportContext& context, const char* fileName);

// The value in fixed-point notation with exactly `decimals` digits after the point, in the
// classic locale whatever the process locale; a value whose magnitude is below the engine's
// first tolerance is written as 0 (so 4e-7 gives 0.00, while -0.004 gives -0.00).
std::string formatNumber(double value, int decimals);
// The decimal text of the integer.
std::string formatInteger(int value);
// formatNumber(value, 2), the writers' usual number.
std::string twoDecimals(double value);
// The text of a value that is not there.
inline constexpr const char* NoValue = "--";
// Appends a row with the cells from column 0 to the table; the index of the row.
int addRow(iTextDocumentTable& table, std::initializer_list<std::string> cells);
// The first uphill stratigraphy ("mStratigrafiaMonteGroup") of the layer; null when there is none.
mStratigrafiaGroup* uphillStratigraphy(iGeometricsLayer& layer);

// The translated "Non sodd." when required > value, else the translated "Sodd.".
std::string verdictText(double value, double required);
// Writes the verdict of a safety factor against 1.0 into the cell: "Sodd." with no colour (the
// template's look stays), or "Non sodd." in a red cell (255, 0, 0), whose text the template
// manager writes black.
void setVerdictCell(iTextDocumentTable& table, int row, int column, double safetyFactor);

// Fills the table field with fillTableColor; a table without rows is left out instead, the
// template's table with its title (iBaseTemplateManager::removeTable), so that no empty table
// stands in the report.
void fillOrLeaveOut(pReportContext& context, const char* field, const iTextDocumentTable& table);

// Tells the check records of ultimate combinations (fundamental, seismic, accidental) from those
// of service combinations (rare, frequent, quasi-permanent), which the ultimate-limit-state
// sections do not print. A record names its combination by its index in the calculation's
// scenario and by its name; a record whose combination the scenario does not hold under that
// index and name, nor under that name alone, is printed (nothing says it is a service one).
class UltimateCombinations {
public:
    explicit UltimateCombinations(pCalculationGroup& calculation);
    bool operator()(const xCheckCombID& record) const;

private:
    std::vector<std::pair<std::string, bool>> m_combinations; // name, service combination
};

// "datifalda": the depth of the first groundwater object of the geometrics layer, 2 decimals and
// " m", or "Falda assente" without one. Nothing without the layer.
void writeGroundwaterField(pReportContext& context);

// For each anchor that the calculation collects (those of the first pile wall with both a
// material and a criterion, in the wall's order) whose unique id is in anchorIds:
// numbers[id] = (its position from 0, the anchor). Ids that name no collected anchor get no
// entry; nothing without the geometrics layer. The report prints position + 1.
void mapAnchorNumbers(const std::vector<std::int64_t>& anchorIds,
                      std::map<std::int64_t, std::pair<int, pAnchorGroup*>>& numbers);

// The layer "iGeometricsLayer" of the layers manager as a geometrics layer; null when missing.
iGeometricsLayer* geometricsLayer();

} // namespace tolvar
