#pragma once
// The diagrams tool: it shows one result of the current calculation at a time in the model view,
// for one computed combination (`combinazione`, an index of the calculation's combination
// results, -1 for none): the earth, load or water pressures per soil layer with their resultant
// arrows, the soil reaction, one displacement or internal-force diagram of the wall (with the
// same internal force of every anchor), or the safety-factor map of the global-stability check,
// each with its colour legend, over the outlines of the wall, the soils and the anchors.
//
// Its nine properties follow the registry's setter protocol (an equal value is dropped unless the
// descriptor is force-set). The option panel sets them; every effective change redraws the whole
// scene from the stored results (nothing is cached) and refills the numeric-values window when it
// is open. `valorinumerici` is a push button: set to true it opens and fills the window and reads
// false again at once. Setting the defaults at construction draws nothing.
//
// The drawing stands under `overlayGroup`, in the private overlay layer of the results-tool base;
// each redraw gives `overlayGroup` the world matrix of the wall the outlines are drawn from
// (identity without a wall), since the stored results and the outlines are in the wall's own
// frame. The colour legend hangs in `legendCamera` under the view layer of `currentViewer`;
// cancel, end, close and a change of viewer take it away.
//
// Registered as its class name (parent "pRisultatiBaseIA", version 1); nothing in project files.
// GUI thread only.

#include "plugins/Virrel/pRisultatiBaseIA.h"
#include "plugins/Virrel/results/pDiagramRecords.h"
#include "plugins/Virrel/results/pSceneBuilders.h"
#include "plugins/Virrel/results/pViewerCamera.h"

#include "engine/wall/model/xSupportedSoilLoad.h"

#include <osg/Camera>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

class iTextEditor;
class iTransformGroup;
class mCaricoGroup;
class mLoadConditionGroup;
class xDiagram;
class xLayerPress;
class xSheetpilingRes;
class xSlopeStability;

class pDiagrammiIA : public pRisultatiBaseIA {
    KESTRUM_DECLARE(pDiagrammiIA, pRisultatiBaseIA, 1)

public:
    // The diagram kinds.
    enum pTipoDiagramma : std::int32_t {
        SpintaTerreno = 0,     // earth pressures per layer and their resultants
        SpinteCarichi = 1,     // pressures of the load `carico` of the condition `condCarico`
        SpintaIdrostatica = 2, // water pressures per layer and their resultants
        ReazioneTerreno = 3,   // soil reaction along the wall
        Spostamenti = 4,       // one displacement diagram of the wall (`tipo_diag_pila`)
        Sollecitazioni = 5,    // one internal force of the wall and of every anchor
        MappaSicurezza = 6,    // safety-factor map over the centre grid
        NessunDiagramma = 7,   // the outlines alone
    };
    // The wall component of kinds 4 (displacements) and 5 (internal forces).
    enum tipo_soll_disp : std::int32_t {
        Assiale = 0,     // axial force / axial displacement
        Trasversale = 1, // shear / displacement across the wall
        Flessione = 2,   // bending moment / rotation
    };
    using LoadConditionLink = osg::observer_ptr<mLoadConditionGroup>;
    using LoadLink = osg::observer_ptr<mCaricoGroup>;
    using LoadTypeGroup = SupportedSoilLoadItem::TypeGroup;

    KESTRUM_PROPERTY(int, combinazione)
    KESTRUM_PROPERTY(pTipoDiagramma, tipodiagramma)
    KESTRUM_PROPERTY(LoadConditionLink, condCarico)
    KESTRUM_PROPERTY(LoadLink, carico)
    KESTRUM_PROPERTY(LoadTypeGroup, tipocarico)
    KESTRUM_PROPERTY(tipo_soll_disp, tipo_diag_pila)
    KESTRUM_PROPERTY(bool, valorinumerici)
    KESTRUM_PROPERTY(double, charsize)
    KESTRUM_PROPERTY(bool, visualizzaetichetteconci)

public:
    pDiagrammiIA();
    ~pDiagrammiIA() override;
    pDiagrammiIA(const pDiagrammiIA&) = delete;
    pDiagrammiIA& operator=(const pDiagrammiIA&) = delete;

    // Each takes the legend away from `currentViewer`'s view layer (when there is one), then
    // runs the base step.
    void cancel() override;
    void end() override;
    void close() override;

    // The translated label of a kind ("Spinta del terreno" …); empty for 7 and any other value.
    static std::string diagramTypeLabel(int kind);

    // How many times the scene was rebuilt.
    int getRedrawCount() const { return redrawCount; }
    void countRedraw() { ++redrawCount; }

    // The reactions (connected by the constructor and init).
    void onPropertyChanged(Kestrum* object, const char* name);
    void onNumericValuesChanged(Kestrum* object, bool value);
    void onViewerChanged(iViewer* previous, iViewer* current);

    // The window of the numeric values: a stay-on-top window of 640 × 480, hidden until asked
    // for, owned by the tool (null only in a process without a QApplication).
    iTextEditor* numericValuesWindow = nullptr;
    // The group every drawing of the tool stands under.
    osg::ref_ptr<iTransformGroup> overlayGroup;
    // The legend's camera, null until the first legend.
    osg::ref_ptr<osg::Camera> legendCamera;
    // Smallest, middle and largest value.
    virrel::ColourList diagramColors;
    // The viewer the tool draws in, null until init.
    iViewer* currentViewer = nullptr;

    // Frames the view on the wall and what is drawn along it (the outlines of the soil and the
    // anchors aside): as "Zoom tutto" would, on the wall's outline, the diagrams, the arrows
    // and the safety-factor map. Nothing when neither the wall nor a diagram is drawn.
    void frameDrawing();
    // True until the first drawing with a diagram in it was framed: the tool opens framed on
    // its first diagram, later changes keep the engineer's view.
    bool isFramePending() const { return framePending; }

protected:
    // The base's init, then the overlay group into the overlay layer and the viewer bound; the
    // viewer's camera saved.
    void init() override;

private:
    void removeLegend();
    // The viewer's camera given back as the tool found it.
    void restoreCamera();

    int redrawCount = 0;
    bool framePending = false;
    virrel::ViewerCamera savedCamera;
};

namespace virrel {

// The name of the group of outlines (the wall first, then the soil and the anchors) that every
// redraw puts first under the tool's overlay group.
inline constexpr const char* DiagramOutlinesName = "__diagram_outlines__";

// What a kind builder works on: the tool, the current calculation, its stored wall results and
// the two output lists (owned by the caller, passed empty).
struct DiagramBuildContext {
    pDiagrammiIA* tool = nullptr;
    pCalculationGroup* calculation = nullptr;
    xSheetpilingRes* results = nullptr;
    std::vector<DiagramRecord>* records = nullptr;
    std::vector<ResultantRecord>* resultants = nullptr;
};

// Fills the lists for the tool's kind and combination; true when a record was made. False, the
// lists untouched, for `combinazione` -1 or past the results, without a current calculation or
// for one that is not valid.
bool collectDiagrams(pDiagrammiIA& tool, std::vector<DiagramRecord>& records,
                     std::vector<ResultantRecord>& resultants);

// The kind builders, each on a context with empty lists.
void buildEarthThrustDiagrams(DiagramBuildContext& context);
void buildLoadThrustDiagrams(DiagramBuildContext& context);
void buildWaterThrustDiagrams(DiagramBuildContext& context);
void buildSoilReactionDiagram(DiagramBuildContext& context);
void buildDisplacementDiagram(DiagramBuildContext& context);
void buildInternalForceDiagrams(DiagramBuildContext& context);
void buildAnchorDiagrams(DiagramBuildContext& context);

// One record and one resultant per layer, in order (a layer without points gives a record
// without points).
void buildLayerPressureDiagrams(DiagramBuildContext& context, const std::vector<xLayerPress>& layers);
// One record of the diagram (none for a diagram without points): its base line and positions
// times positionScale, its values times valueScale, the labels and flags as given.
void addDiagramRecord(DiagramBuildContext& context, const xDiagram& diagram, double positionScale,
                      double valueScale, const std::string& xLabel, const std::string& yLabel,
                      const std::string& valueLabel, const std::string& title, bool flipped, bool mainTable);
// positions[i] = points[i].x · positionScale, values[i] = points[i].y · valueScale.
template <class Points>
void sampleDiagram(const Points& points, double positionScale, double valueScale,
                   std::vector<double>& positions, std::vector<double>& values) {
    positions.clear();
    values.clear();
    for (const auto& point : points) {
        positions.push_back(point.x * positionScale);
        values.push_back(point.y * valueScale);
    }
}

// The range of every value of every record (minOut 9e9 and maxOut -9e9 without values) and the
// ordinate scale that draws the largest absolute value 3.0 long (3.0 when all are below 1e-7).
double diagramOrdinateScale(const std::vector<DiagramRecord>& records, double& minOut, double& maxOut);

// The global-stability result shown for the tool's combination: the first result of the current
// calculation's check whose combination index is that of the combination result `combinazione`
// (a combination that failed leaves no result, so positions and indices may differ). Null
// without a current calculation, for an index outside the results or without such a result.
xSlopeStability* findSlopeResult(pDiagrammiIA& tool);

// Rebuilds the tool's whole scene: the outlines, then the diagrams of the kind with their
// resultants and legend, or the safety-factor scene. Never fails.
void redraw(pDiagrammiIA& tool);

// The safety-factor map and the slip surfaces of the combination's global-stability result;
// null without a current calculation or without a result for the combination. minOut and maxOut
// get the map's range.
osg::ref_ptr<osg::Group> buildSafetyFactorScene(pDiagrammiIA& tool, double& minOut, double& maxOut);

// The numeric-values window: the tables of kinds 0 to 5 from the records, and the table of the
// global-stability result of kind 6. Each leaves the window as it is when it has nothing to show.
void fillNumericTables(pDiagrammiIA& tool);
void fillStabilityTable(pDiagrammiIA& tool);

} // namespace virrel
