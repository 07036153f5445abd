#pragma once
// The reinforcement drawing tool: it shows the reinforcement sheet of the selected calculation
// (getCurrentCalcolo of the base) and writes the same sheet into a DXF file.
//
// While it runs the view is a blank sheet in `bgcolor`: the viewer's working grid is replaced by
// an empty grid of that background, the camera is cleared with it and the global axis is hidden.
// cancel, end and close give the viewer its grid, clear colour and axis back before the base
// restores masks, current layer and centre grids; a change of viewer moves the blank sheet to
// the new viewer.
//
// The drawing is scene geometry under `drawingGroup`, which stands in the base's private overlay
// layer and nothing else: `redrawOsg` empties it and draws into it through a scene wire canvas.
// `exportDxf` runs the same `drawReinforcement` on a DXF wire canvas, so the file holds what the
// screen shows. Without a layout (no calculation, results not valid, a layout that cannot be
// built) the drawing is the messages, one per line.
//
// The layout (`CarpParatia`) is kept while the calculation shown keeps its results (the same
// object, the same results revision); one of other results, or whose drawing parameters or
// criterion is gone, is discarded and built again. Building the bars writes them into the
// calculation (what the report checks): one undo step "Armatura", the document modified, the
// calculation still valid. A property
// change of the drawing parameters redraws, after invalidating the layout when the property
// changes the layout; one of the criterion invalidates and redraws; so does a change of
// `bgcolor`.
//
// Registered as its class name (parent "pRisultatiBaseIA", version 1), its panel as
// "pSetReinforcementIACBItem" (parent "iOCControlBarItem", version 1); nothing in project files.
// GUI thread only; every redraw is synchronous.

#include "plugins/Virrel/pRisultatiBaseIA.h"
#include "plugins/Virrel/results/pViewerCamera.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "family/ui/mNodeGroupSelectorWidget.h"

#include <osg/Vec4f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CarpParatia;
class QColor;
class QPushButton;
class iBaseWireCanvas;
class iColorWidget;
class iGridGroup;
class iPopupWidget;
class iTransformGroup;
class iViewer;
class pCalculationGroup;

class pSetReinforcementIA : public pRisultatiBaseIA {
    KESTRUM_DECLARE(pSetReinforcementIA, pRisultatiBaseIA, 1)

public:
    // The background colour of the sheet (r, g, b, a in 0..1), white at construction.
    KESTRUM_PROPERTY(osg::Vec4f, bgcolor)

public:
    pSetReinforcementIA();
    ~pSetReinforcementIA() override;
    pSetReinforcementIA(const pSetReinforcementIA&) = delete;
    pSetReinforcementIA& operator=(const pSetReinforcementIA&) = delete;

    // The base's start, then a drawing when the calculation shown is valid.
    void start() override;
    // Each gives the remembered viewer its state back, then runs the base step.
    void cancel() override;
    void end() override;
    void close() override;

    // Draws the sheet (or the messages) into a DXF file at `path`, ".dxf" added when the name
    // does not end with it; true when the whole file was written.
    bool exportDxf(const std::string& path);

    // The group the sheet is drawn under (never null), the layout shown (null when none) and the
    // viewer whose state the tool changed.
    iTransformGroup* getDrawingGroup() const { return drawingGroup.get(); }
    CarpParatia* getLayout() const { return layout.get(); }
    iViewer* getRememberedViewer() const { return viewer.get(); }
    iGridGroup* getToolGrid() const { return toolGrid.get(); }
    // How many layouts were built, how many stale layouts were updated and how many redraws
    // ran (for the tests of the triggers).
    int getBuildCount() const { return buildCount; }
    int getUpdateCount() const { return updateCount; }
    int getRedrawCount() const { return redrawCount; }

protected:
    // The base's init; the blank sheet on the tool's viewer; the drawing group into the overlay
    // layer; the change of viewer followed.
    void init() override;

    // The layout of the current calculation (built when there is none for it), or null with the
    // messages to draw instead.
    CarpParatia* getCurrent(std::vector<std::string>& messages);
    // Disconnects the tool from the property-changed signals of the layout's drawing parameters
    // and criterion and, with `connect`, connects it again.
    void connectPardis(bool connect, CarpParatia* target);
    // The sheet or the messages through a drawing engine on `canvas`.
    void drawReinforcement(iBaseWireCanvas* canvas);
    // Empties the drawing group and draws into it.
    void redrawOsg();
    // Frames the drawing in the tool's viewer (at the start: the sheet opens whole in the view).
    void frameDrawing();

    void changeViewerState(iViewer* target);
    void restoreViewerState(iViewer* target);

    void slotCurrentViewerChanged(iViewer* previous, iViewer* current);
    void slotbgcolorChanged(Kestrum* object, osg::Vec4f colour);
    void slotpardisPropertyCanged(Kestrum* object, const char* name);
    void slotcritPropertyCanged(Kestrum* object, const char* name);
    // The sheet follows the calculation shown: new results, results cleared, a change of its
    // validity, an undo or redo redraw it (a layout of other results is built again).
    void slotResultsChanged(pCalculationGroup* calculation);
    void slotValidityChanged(Kestrum* object, bool valid);
    void slotUndoRedoChanged();

private:
    // Drops the layout (disconnected first).
    void releaseLayout();
    // Follows the results and the validity of `calculation` (and of no other).
    void followCalculation(pCalculationGroup* calculation);
    // Rebuilds the stale layout, which writes the bars placed into its calculation: one undo
    // step named after the tool (a step of the results), withdrawn when nothing changed.
    void placeBars(CarpParatia& target);

    osg::ref_ptr<iTransformGroup> drawingGroup;
    osg::ref_ptr<iGridGroup> savedGrid;
    osg::Vec4f savedClearColour{0.f, 0.f, 0.f, 0.f};
    bool savedAxisVisible = true;
    // The model view's camera, given back when the sheet goes.
    virrel::ViewerCamera savedCamera;
    osg::ref_ptr<iGridGroup> toolGrid;
    osg::observer_ptr<iViewer> viewer;
    std::unique_ptr<CarpParatia> layout;
    osg::observer_ptr<pCalculationGroup> followed;
    bool drawing = false;
    int buildCount = 0;
    int updateCount = 0;
    int redrawCount = 0;
};

// The editor of the tool's background colour, shown in the panel's popup.
class pReinforcementOptionsWidget : public QWidget, public Kestrum {
    Q_OBJECT

public:
    pReinforcementOptionsWidget(pSetReinforcementIA* tool, QWidget* parent = nullptr);
    ~pReinforcementOptionsWidget() override;

    iColorWidget* colourEditor() const { return m_colour; }

public Q_SLOTS:
    // Sets the tool's colour (components / 255); nothing without a tool.
    void bgcolorChanged(const QColor& colour);

private:
    // Follows the tool's colour (the editor does not signal back).
    void slotToolColourChanged(Kestrum* object, osg::Vec4f colour);
    void slotToolDestroyed(Kestrum* object);

    pSetReinforcementIA* m_tool = nullptr;
    iColorWidget* m_colour = nullptr;
};

// The panel of the tool: "Impostazioni..." (the popup with the background colour) and
// "Esporta DXF...". Settings keys "r", "g", "b", "w" (the alpha component). A failed export is
// reported in a warning box; a cancelled dialog does nothing. Without a tool the popup opens but
// changes nothing, the export does nothing and the settings leave the colour alone.
class pSetReinforcementIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pSetReinforcementIACBItem, iOCControlBarItem, 1)

public:
    pSetReinforcementIACBItem();
    ~pSetReinforcementIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QPushButton* optionsButton() const { return m_options; }
    QPushButton* exportButton() const { return m_export; }
    iPopupWidget* popup() const { return m_popup; }
    pReinforcementOptionsWidget* optionsWidget() const { return m_optionsWidget; }

public Q_SLOTS:
    void optionsClicked();
    void exportDxfClicked();

private:
    pSetReinforcementIA* tool() const { return m_tool; }
    void slotToolDestroyed(Kestrum* object);

    QPushButton* m_options = nullptr;
    QPushButton* m_export = nullptr;
    pReinforcementOptionsWidget* m_optionsWidget = nullptr;
    iPopupWidget* m_popup = nullptr;
    pSetReinforcementIA* m_tool = nullptr;
};

// A chooser of drawing-parameter sets with no behaviour of its own; nothing creates it.
class pReinforcementSetSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    pReinforcementSetSelectorWidget();
    ~pReinforcementSetSelectorWidget() override;
};
