/*
 * Gives the section writers their common tools: swapping markers for files, filling or dropping
 * tables, formatting numbers and verdicts, telling service combinations from ultimate ones, and
 * finding model objects. Edits to the document go through the context's manager, and model lookups
 * start from geometricsLayer(), where a missing layer means that nothing is written. The document
 * cursor is shared state: insertSectionFile() relies on removeField() having just placed it, so no
 * other edit may come between the two calls in insertPlan().
 */
#include "plugins/Tolvar/report/pReportContext.h"

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xTolerances.h"
#include "family/model/mClassNames.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "framework/reports/ovrend/iTextDocumentTable.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

#include <cmath>
#include <ios>
#include <locale>
#include <sstream>

// The ref_ptr owns the manager, so a copied context shares it, and with it the attached document.
pReportContext::pReportContext() : manager(new iRtfTemplateManager) {}

namespace tolvar {

// A field that is absent, mapped to a null pointer or mapped to "" counts as not planned. Looking
// up with find() leaves the plan unchanged.
bool isPlanned(const SectionPlan& plan, const std::string& field) {
    const auto found = plan.find(field);
    return found != plan.end() && found->second && *found->second;
}

void insertPlan(pReportContext& context, const SectionPlan& plan) {
    for (const auto& [field, file] : plan) {
        // Only where the marker was found and removed: the cursor stands where it stood.
        if (!context.manager->removeField(field.c_str()))
            continue;
        if (file && *file)
            insertSectionFile(context, file);
    }
}

bool insertSectionFile(pReportContext& context, const char* fileName) {
    if (!fileName)
        return false;
    // No separator is added, so docsFolder has to bring its own trailing slash.
    const std::string path = context.docsFolder + fileName;
    return context.manager->insertFile(path.c_str());
}

void fillOrLeaveOut(pReportContext& context, const char* field, const iTextDocumentTable& table) {
    if (table.getRowCount() > 0)
        context.manager->fillTableColor(field, table);
    else
        context.manager->removeTable(field);
}

UltimateCombinations::UltimateCombinations(pCalculationGroup& calculation) {
    // Without a scenario of this class the list stays empty, and every record is then treated as
    // ultimate.
    if (auto* scenario = dynamic_cast<pCalcScenarioGroup*>(calculation.get_scenario().get()))
        for (const pCombination& c : scenario->get_combinations().getCombinations())
            m_combinations.emplace_back(c.name, c.type == COMB_RARE || c.type == COMB_FREQUENT ||
                                                    c.type == COMB_QUASI_PERMANENT);
}

bool UltimateCombinations::operator()(const xCheckCombID& record) const {
    const int index = record.getCombIndex();
    const std::string name = record.getCombName();
    // The index counts only when the name at that position agrees. A record with index 2 and name
    // "B", where position 2 holds "A", falls through to the search by name. The sign is tested
    // before the conversion to an unsigned type.
    if (index >= 0 && std::size_t(index) < m_combinations.size() && m_combinations[std::size_t(index)].first == name)
        return !m_combinations[std::size_t(index)].second;
    // If several combinations share the name, the first one decides.
    for (const auto& [combination, service] : m_combinations)
        if (combination == name)
            return !service;
    return true;
}

std::string formatNumber(double value, int decimals) {
    const xTolerances* tolerances = getTolerances();
    const double zero = tolerances ? tolerances->tol0 : 1e-6;
    // Clearing tiny values also drops their sign: with the fallback tolerance of 1e-6, -4e-7 is
    // printed as 0.00 and not as -0.00.
    if (std::fabs(value) < zero)
        value = 0.0;
    std::ostringstream out;
    // The classic locale fixes the decimal point and adds no digit grouping, so 12500 is printed
    // as 12500.00 on any system.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(decimals < 0 ? 0 : decimals);
    out << value;
    return out.str();
}

std::string formatInteger(int value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string twoDecimals(double value) {
    return formatNumber(value, 2);
}

mStratigrafiaGroup* uphillStratigraphy(iGeometricsLayer& layer) {
    return korrin::firstOf<mStratigrafiaGroup>(&layer, ferrow::UphillStratigraphyClass);
}

int addRow(iTextDocumentTable& table, std::initializer_list<std::string> cells) {
    const int row = table.appendRow() - 1;
    int column = 0;
    for (const std::string& cell : cells)
        table.setCellData(row, column++, cell);
    return row;
}

// Equality passes: a value exactly at the required one gives "Sodd.".
std::string verdictText(double value, double required) {
    return iTranslate(required > value ? "Non sodd." : "Sodd.");
}

void setVerdictCell(iTextDocumentTable& table, int row, int column, double safetyFactor) {
    // Must stay the same test as the one in verdictText() with 1.0 required; otherwise the colour
    // and the text of a cell could disagree.
    const bool failed = safetyFactor < 1.0;
    iColorInfo colour;
    if (failed)
        colour = iColorInfo{255, 0, 0};
    table.setCellData(row, column, verdictText(safetyFactor, 1.0), colour);
}

iGeometricsLayer* geometricsLayer() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

void writeGroundwaterField(pReportContext& context) {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    std::vector<osg::ref_ptr<osg::Node>> found;
    objectsOfClass(*layer, layer->getObjects(), "mGroundwaterBaseGroup", found);
    mGroundwaterBaseGroup* groundwater = nullptr;
    for (const auto& node : found)
        if ((groundwater = dynamic_cast<mGroundwaterBaseGroup*>(node.get())))
            break;
    // The field is written in both cases once the layer exists, so a model without groundwater
    // still gets a statement in place of the marker.
    context.manager->changeFieldStr("datifalda", groundwater
                                                     ? formatNumber(groundwater->get_quota(), 2) + " m"
                                                     : std::string("Falda assente"));
}

// Adds to the caller's map without clearing it; an entry already stored under a matching id is
// overwritten.
void mapAnchorNumbers(const std::vector<std::int64_t>& anchorIds,
                      std::map<std::int64_t, std::pair<int, pAnchorGroup*>>& numbers) {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    std::vector<pAnchorGroup*> anchors;
    ErrorList errors; // the calculation reports them; the numbering does not
    collectAnchors(layer, anchors, errors);
    // The position counts all collected anchors, not just the wanted ones: with collected ids 7, 9
    // and 12 and only 12 wanted, the entry holds position 2, printed as 3. An anchor thus keeps
    // its number whichever ids are asked for.
    for (std::size_t p = 0; p < anchors.size(); ++p) {
        const std::int64_t id = anchors[p]->getUniqueId();
        for (const std::int64_t wanted : anchorIds)
            if (wanted == id) {
                numbers[id] = {int(p), anchors[p]};
                // One match is enough, so an id repeated in anchorIds changes nothing.
                break;
            }
    }
}

} // namespace tolvar
