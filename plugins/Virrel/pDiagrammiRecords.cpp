// The records of the diagrams tool, collected from the stored results of the current
// calculation (lengths in mm → m, values in the engine's N, N·mm and mm → the display units of
// the headings), and the redraw that rebuilds the tool's scene from them.

#include "plugins/Virrel/pDiagrammiIA.h"

#include "plugins/Virrel/results/pDiagramBuilders.h"
#include "plugins/Virrel/results/pSafetyMapBuilders.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iTransformGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "translation/Lingwe.h"

#include <cmath>
#include <functional>
#include <map>

namespace virrel {

namespace {

constexpr double MmToM = 0.001;

std::string tr(const char* text) {
    return iTranslate(text);
}

// The record of a base line and its points, appended whether it has points or not.
template <class Points>
void appendRecord(DiagramBuildContext& context, const xPoint2d& start, const xPoint2d& end,
                  const Points& points, double positionScale, double valueScale, const std::string& xLabel,
                  const std::string& yLabel, const std::string& valueLabel, const std::string& title,
                  bool flipped, bool mainTable) {
    DiagramRecord record;
    // The base line takes the same factor as the sample positions, so both are in the unit the
    // axis labels name: with MmToM a start of (0, -3500) becomes (0, -3.5).
    record.start = osg::Vec3f(float(start.x * positionScale), float(start.y * positionScale), 0.0f);
    record.end = osg::Vec3f(float(end.x * positionScale), float(end.y * positionScale), 0.0f);
    sampleDiagram(points, positionScale, valueScale, record.positions, record.values);
    record.xLabel = xLabel;
    record.yLabel = yLabel;
    record.valueLabel = valueLabel;
    record.title = title;
    record.flipped = flipped;
    record.mainTable = mainTable;
    context.records->push_back(std::move(record));
}

// One row of the wall-component tables of kinds 4 and 5.
struct ComponentRow {
    // A pointer to member instead of a diagram, so that the static tables hold no results: the
    // builders apply it to the femResults of the combination selected at that moment.
    xDiagram xFemResults::*diagram;
    double valueScale;
    const char* valueLabel;
    const char* title;
    bool flipped;
};

// The component number is the row number: 0 axial, 1 transverse, 2 rotation. Another number gives
// null, on which the caller adds no record. Displacements stay in mm, while the rotation factor of
// 1000 turns 0.002 rad into 2 mrad.
const ComponentRow* displacementRow(int component) {
    static const ComponentRow rows[] = {
        {&xFemResults::axialDisp, 1.0, "v [mm]", "Spostamenti assiali", true},
        {&xFemResults::transDisp, 1.0, "u [mm]", "Spostamenti ortogonali", false},
        {&xFemResults::rotation, 1000.0, "Rz [mrad]", "Rotazioni", false},
    };
    return component >= 0 && component < 3 ? &rows[component] : nullptr;
}

// Forces count 10 N as 1 Kg, hence 0.1. The moment factor is that 0.1 times 0.001 for mm to m:
// 50,000,000 N·mm gives 5000 Kg*m. The anchors use these rows too, so a change here reaches their
// factor, label and flip as well.
const ComponentRow* internalForceRow(int component) {
    static const ComponentRow rows[] = {
        {&xFemResults::axialForce, 0.1, "N [Kg]", "Sforzo normale", false},
        {&xFemResults::shear, 0.1, "T [Kg]", "Taglio", true},
        {&xFemResults::moment, 0.0001, "M [Kg*m]", "Momento", true},
    };
    return component >= 0 && component < 3 ? &rows[component] : nullptr;
}

// The anchor diagram of a component and the quantity's label in the anchor's title.
const xDiagram* anchorDiagram(const AnchorSoll& anchor, int component) {
    // Must keep the order of internalForceRow, because buildAnchorDiagrams pairs the diagram
    // chosen here with the factor and label of the row of the same number.
    switch (component) {
    case 0:
        return &anchor.N;
    case 1:
        return &anchor.T;
    case 2:
        return &anchor.M;
    default:
        return nullptr;
    }
}

const char* anchorQuantity(int component) {
    static const char* const names[] = {"Sforzo Normale", "Taglio", "Momento"};
    return component >= 0 && component < 3 ? names[component] : "";
}

xCombResults* currentCombination(DiagramBuildContext& context) {
    const int index = context.tool->get_combinazione();
    auto& combinations = context.results->combinations;
    // The sign is tested before the cast: as std::size_t, -1 would be a huge number. The result
    // points into the vector, so it holds only until the combinations change.
    return index >= 0 && std::size_t(index) < combinations.size() ? &combinations[std::size_t(index)]
                                                                  : nullptr;
}

void addNothing(DiagramBuildContext&) {}

using KindBuilder = void (*)(DiagramBuildContext&);

// Maps the diagram kind to its builder; collectDiagrams looks it up at each run. The safety map
// has no entry because it yields a scene and not records: redraw branches off to
// buildSafetyFactorScene before it asks for records.
const std::map<int, KindBuilder>& kindBuilders() {
    static const std::map<int, KindBuilder> table = {
        {pDiagrammiIA::SpintaTerreno, &buildEarthThrustDiagrams},
        {pDiagrammiIA::SpinteCarichi, &buildLoadThrustDiagrams},
        {pDiagrammiIA::SpintaIdrostatica, &buildWaterThrustDiagrams},
        {pDiagrammiIA::ReazioneTerreno, &buildSoilReactionDiagram},
        {pDiagrammiIA::Spostamenti, &buildDisplacementDiagram},
        {pDiagrammiIA::Sollecitazioni, &buildInternalForceDiagrams},
        {pDiagrammiIA::NessunDiagramma, &addNothing},
    };
    return table;
}

// The wall the outlines are drawn from: the first object of class "pPileSheetPilingGroup" (or
// derived) of "iGeometricsLayer".
pSheetPilingGroup* outlineWall() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    const iNodeList found = korrin::objectsOf(layer, brenmo::PileWallClass);
    return found.empty() ? nullptr : dynamic_cast<pSheetPilingGroup*>(found.front().get());
}

} // namespace

void addDiagramRecord(DiagramBuildContext& context, const xDiagram& diagram, double positionScale,
                      double valueScale, const std::string& xLabel, const std::string& yLabel,
                      const std::string& valueLabel, const std::string& title, bool flipped, bool mainTable) {
    if (diagram.points.empty())
        return;
    appendRecord(context, diagram.start, diagram.end, diagram.points, positionScale, valueScale, xLabel,
                 yLabel, valueLabel, title, flipped, mainTable);
}

// Earth, water and load thrusts share this step and differ only in the layers passed in; the title
// therefore comes from the kind selected in the tool. Each layer gives one record and one
// resultant, in the same order, even when it has no points.
void buildLayerPressureDiagrams(DiagramBuildContext& context, const std::vector<xLayerPress>& layers) {
    const std::string title = pDiagrammiIA::diagramTypeLabel(context.tool->get_tipodiagramma());
    for (const xLayerPress& layer : layers) {
        // The factor 100 takes N/mm to Kg/m with 10 N to the Kg: 1 N/mm is 1000 N/m, so 100 Kg/m.
        appendRecord(context, layer.startPoint, layer.endPoint, layer.points, MmToM, 100.0, tr("x [m]"),
                     tr("y [m]"), tr("p [Kg/m]"), title, false, true);
        ResultantRecord resultant;
        // getResultantPos is taken as a depth below the layer's start point: with a start at y =
        // -1000 and a position of 2500 the resultant stands at (-1000 - 2500) * 0.001 = -3.5 m. x
        // is fixed at 0, in the wall's own frame.
        resultant.point = osg::Vec3d(0.0, (layer.startPoint.y - layer.getResultantPos()) * MmToM, 0.0);
        resultant.force = osg::Vec3d(layer.getResultantX() * 0.1, layer.getResultantY() * 0.1, 0.0);
        context.resultants->push_back(resultant);
    }
}

void buildEarthThrustDiagrams(DiagramBuildContext& context) {
    if (xCombResults* combination = currentCombination(context))
        buildLayerPressureDiagrams(context, combination->earthPress.layerPress);
}

void buildWaterThrustDiagrams(DiagramBuildContext& context) {
    if (xCombResults* combination = currentCombination(context))
        buildLayerPressureDiagrams(context, combination->hydroPress.layerPress);
}

void buildLoadThrustDiagrams(DiagramBuildContext& context) {
    xCombResults* combination = currentCombination(context);
    if (!combination)
        return;
    osg::ref_ptr<mLoadConditionGroup> condition;
    osg::ref_ptr<mCaricoGroup> load;
    context.tool->get_condCarico().lock(condition);
    context.tool->get_carico().lock(load);
    // A negative id counts as no selection, just like a null object: no thrust is added.
    if (!condition || condition->getUniqueId() < 0 || !load || load->getUniqueId() < 0)
        return;
    for (const xLoadCondPress& conditionPress : combination->loadCondPress) {
        if (conditionPress.getID() != condition->getUniqueId())
            continue;
        for (const xLoadPress& loadPress : conditionPress.loadPress)
            if (loadPress.getID() == load->getUniqueId()) {
                buildLayerPressureDiagrams(context, loadPress.layerPress);
                return;
            }
        // The first condition with the id decides. If it has no entry for the selected load,
        // nothing is added and later conditions are not searched.
        return;
    }
}

void buildSoilReactionDiagram(DiagramBuildContext& context) {
    // With 10 N to the Kg, 1 N/mm² is 100 N/cm², so 10 Kg/cm²: a reaction of 0.05 is shown as 0.5.
    // The title is that of this kind, whatever the tool has selected.
    if (xCombResults* combination = currentCombination(context))
        addDiagramRecord(context, combination->femResults.soilReaction, MmToM, 10.0, tr("x [m]"), tr("y [m]"),
                         tr("R [Kg/cmq]"), pDiagrammiIA::diagramTypeLabel(pDiagrammiIA::ReazioneTerreno),
                         true, true);
}

void buildDisplacementDiagram(DiagramBuildContext& context) {
    xCombResults* combination = currentCombination(context);
    const ComponentRow* row = displacementRow(context.tool->get_tipo_diag_pila());
    if (!combination || !row)
        return;
    addDiagramRecord(context, combination->femResults.*(row->diagram), MmToM, row->valueScale, tr("x [m]"),
                     tr("y [m]"), tr(row->valueLabel), tr(row->title), row->flipped, true);
}

void buildInternalForceDiagrams(DiagramBuildContext& context) {
    xCombResults* combination = currentCombination(context);
    const ComponentRow* row = internalForceRow(context.tool->get_tipo_diag_pila());
    if (!combination || !row)
        return;
    // The wall's record goes in before those of the anchors, so it is the front one, from which
    // redraw takes the legend's label, whenever it has points.
    addDiagramRecord(context, combination->femResults.*(row->diagram), MmToM, row->valueScale, tr("x [m]"),
                     tr("y [m]"), tr(row->valueLabel), tr(row->title), row->flipped, true);
    buildAnchorDiagrams(context);
}

void buildAnchorDiagrams(DiagramBuildContext& context) {
    xCombResults* combination = currentCombination(context);
    const int component = context.tool->get_tipo_diag_pila();
    const ComponentRow* row = internalForceRow(component);
    if (!combination || !row)
        return;
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    for (const AnchorSoll& anchor : combination->femResults.anchors) {
        const xDiagram* diagram = anchorDiagram(anchor, component);
        if (!diagram)
            continue;
        std::string name;
        // The range is tested before the cast to 32 bits, because a cut-off id could match another
        // object: 4294967301 would become 5.
        if (layer && anchor.anchorId >= INT32_MIN && anchor.anchorId <= INT32_MAX)
            if (iNodeGroup* object = layer->findObjectByUniqueId(std::int32_t(anchor.anchorId)))
                name = object->get_name();
        const std::string title = tr("Sollecitazione di ") + tr(anchorQuantity(component)) + "-" + name;
        addDiagramRecord(context, *diagram, MmToM, row->valueScale, tr("x [m]"), tr("y [m]"),
                         tr(row->valueLabel), title, row->flipped, false);
    }
}

// Checks the selection, then lets the builder of the selected kind append to the two vectors. They
// are not cleared here, so the caller must pass empty ones: leftover records would make the result
// true.
bool collectDiagrams(pDiagrammiIA& tool, std::vector<DiagramRecord>& records,
                     std::vector<ResultantRecord>& resultants) {
    const std::map<int, KindBuilder>& builders = kindBuilders();
    const int index = tool.get_combinazione();
    if (index == -1)
        return false;
    pCalculationGroup* calculation = tool.getCurrentCalcolo();
    if (!calculation || !calculation->get_isValid())
        return false;
    xSheetpilingRes& results = calculation->getCalcResults();
    if (index < 0 || std::size_t(index) >= results.combinations.size())
        return false;
    DiagramBuildContext context;
    context.tool = &tool;
    context.calculation = calculation;
    context.results = &results;
    context.records = &records;
    context.resultants = &resultants;
    const auto builder = builders.find(tool.get_tipodiagramma());
    if (builder != builders.end())
        builder->second(context);
    return !records.empty();
}

// Gives the factor that makes the largest absolute value 3 units long. Values from -50 to 120 give
// a = 120 and a factor of 0.025, so 120 becomes 3 and -50 becomes -1.25. The signed limits go back
// to the caller for the colours and the legend.
double diagramOrdinateScale(const std::vector<DiagramRecord>& records, double& minOut, double& maxOut) {
    minOut = 9e9;
    maxOut = -9e9;
    for (const DiagramRecord& record : records)
        for (double v : record.values) {
            if (v <= minOut)
                minOut = v;
            if (v >= maxOut)
                maxOut = v;
        }
    double a = std::max(std::fabs(minOut), std::fabs(maxOut));
    // Values that are all practically zero would make the division blow up; they get the factor 3
    // and stay flat.
    if (a < 1e-7)
        a = 1.0;
    return 3.0 / a;
}

xSlopeStability* findSlopeResult(pDiagrammiIA& tool) {
    pCalculationGroup* calculation = tool.getCurrentCalcolo();
    if (!calculation || !calculation->get_isValid())
        return nullptr;
    const int index = tool.get_combinazione();
    const auto& combinations = calculation->getCalcResults().combinations;
    if (index < 0 || std::size_t(index) >= combinations.size())
        return nullptr;
    // Slope results carry the combination's own index, which need not equal its position in the
    // list, so the position is translated first. With combinations of index 4, 7 and 9, position 1
    // looks for 7.
    const int combination = combinations[std::size_t(index)].getcombIndex();
    for (xSlopeStability& result : calculation->getUlsCheckRes().slope.results)
        if (result.getCombIndex() == combination)
            return &result;
    return nullptr;
}

osg::ref_ptr<osg::Group> buildSafetyFactorScene(pDiagrammiIA& tool, double& minOut, double& maxOut) {
    xSlopeStability* result = findSlopeResult(tool);
    if (!result)
        return nullptr;
    pCalculationGroup* calculation = tool.getCurrentCalcolo();
    osg::ref_ptr<osg::Group> map =
        buildSafetyFactorMap(*result, calculation->get_centergrid(), tool.diagramColors, minOut, maxOut);
    osg::ref_ptr<osg::Group> slices =
        buildSlipSurfaces(*result, tool.get_visualizzaetichetteconci(), tool.get_charsize());
    if (!map && !slices)
        return nullptr;
    osg::ref_ptr<osg::Group> group = new osg::Group;
    if (map)
        group->addChild(map.get());
    if (slices)
        group->addChild(slices.get());
    return group;
}

// Empties the overlay and the legend, places the overlay, adds the outlines and then either the
// safety map or the diagrams. Clearing comes before the checks of the results, so that a missing
// or invalid calculation leaves the outlines and no diagram of an earlier run.
void redraw(pDiagrammiIA& tool) {
    iTransformGroup* overlay = tool.overlayGroup.get();
    if (!overlay)
        return;
    tool.countRedraw();
    overlay->removeChildren(0, overlay->getNumChildren());
    if (tool.legendCamera)
        tool.legendCamera->removeChildren(0, tool.legendCamera->getNumChildren());

    // The results and the outlines are in the wall's own frame: the overlay stands where the
    // wall stands.
    pSheetPilingGroup* wall = outlineWall();
    overlay->setWorldMatrix(wall ? wall->getWorldMatrix() : osg::Matrixd::identity());
    if (osg::ref_ptr<osg::Group> outlines = buildOutlineGroup()) {
        outlines->setName(DiagramOutlinesName);
        overlay->addChild(outlines.get());
    }

    if (tool.get_tipodiagramma() == pDiagrammiIA::MappaSicurezza) {
        // Start values in reverse order: if no value replaces them, maxValue > minValue is false
        // and no legend is built.
        double minValue = 1e99, maxValue = -1e99;
        osg::ref_ptr<osg::Group> scene = buildSafetyFactorScene(tool, minValue, maxValue);
        if (!scene)
            return;
        overlay->addChild(scene.get());
        if (maxValue > minValue)
            buildLegendOverlay(tool.currentViewer, tool.legendCamera, tool.diagramColors, minValue, maxValue,
                               "SF");
        return;
    }

    std::vector<DiagramRecord> records;
    std::vector<ResultantRecord> resultants;
    if (!collectDiagrams(tool, records, resultants))
        return;
    double minValue = 0.0, maxValue = 0.0;
    const double scale = diagramOrdinateScale(records, minValue, maxValue);
    if (osg::ref_ptr<osg::Group> diagrams =
            buildDiagramGroup(records, tool.diagramColors, minValue, maxValue, scale))
        overlay->addChild(diagrams.get());
    for (const ResultantRecord& resultant : resultants) {
        const double length = resultant.force.length();
        // Keeps the division below away from zero. The factor 1.0 / length reduces a force to
        // length 1: (3, 4, 0) has length 5 and factor 0.2, so the scaled force keeps its direction
        // and not its size.
        if (length > 0.001)
            if (osg::ref_ptr<osg::Group> arrow =
                    buildResultantArrow(resultant.point, resultant.force, 1.0 / length, 0.2))
                overlay->addChild(arrow.get());
    }
    // front() is allowed because collectDiagrams returned true, which it does only with at least
    // one record.
    buildLegendOverlay(tool.currentViewer, tool.legendCamera, tool.diagramColors, minValue, maxValue,
                       records.front().valueLabel);
}

} // namespace virrel
