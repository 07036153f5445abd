#pragma once
// The 3D view of a document: a Qt widget on the OpenGL host window that runs an OpenSceneGraph
// viewer and is bound, as a view, to one document model. It shows the model's root, optionally
// cut by a clip box, lit by four fixed lights, under two groups of its own: the view layer
// (grid, global axis, previews) and the UI layer (screen-overlay camera with the corner axis
// triad and the on-screen buttons).
//
// Nine standard views (iView) with an animated switch between them; lookup 7 is the free
// perspective view driven by the trackball manipulator, attached only while it is current.
// Renderer-mask items decide which renderers the viewer draws: the main camera's cull mask is
// the OR of the enabled items' masks.
//
// Single-threaded: everything runs on the GUI thread. Nothing is drawn before init(); a hidden
// viewer does not draw. This header pulls in the OpenSceneGraph viewer: include it only where a
// viewer is used, forward-declare iViewer elsewhere.

#include "korrin_export.h"

#include "framework/scene/viewer/iBaseView.h"
#include "framework/scene/viewer/iOpenGLAdapterWidget.h"
#include "framework/scene/viewer/iRenderererMaskItem.h"
#include "framework/scene/viewer/iView.h"

#include <osg/BoundingBox>
#include <osg/ClipNode>
#include <osg/Matrixd>
#include <osg/observer_ptr>
#include <osgUtil/LineSegmentIntersector>
#include <osgUtil/PolytopeIntersector>
#include <osgViewer/Viewer>

#include <QString>

#include <set>
#include <vector>

class QMimeData;
class QTimer;
class iCameraManipulator;
class iCoordinateSystem;
class iGeometricGroup;
class iGridGroup;
class iInputPlane;
class iInteractor;
class iViewerBaseButton;
class iViewerButton;
class iViewerButtonsLayout;
class iViewerSliderButton;
class iViewerManager;
namespace osg {
class Geode;
}

class KORRIN_EXPORT iViewer : public iOpenGLAdapterWidget, public iBaseView, public osgViewer::Viewer {
    Q_OBJECT
    KESTRUM_DECLARE(iViewer, iBaseView, 1)

public:
    // 1: the grid follows the input plane; any other value leaves it where it is.
    enum iGridBevahior { GridFixed = 0, GridFollowsPlane = 1 };

    // Button flag bits (bits 1 and 2 select no button).
    enum ButtonFlag : unsigned int {
        PanButton = 4,
        OrbitButton = 8,
        ZoomButton = 16,
        ZoomAllButton = 32,
        ZoomSelectedButton = 64,
        ZoomWindowButton = 128
    };

    explicit iViewer(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~iViewer() override;

    // The OpenSceneGraph object operations are those of the OpenSceneGraph viewer.
    using osgViewer::Viewer::className;
    using osgViewer::Viewer::libraryName;

    sigslot::signal0<> sigClipBoxChanged;
    // The current view lookup or the input plane changed.
    sigslot::signal0<> sigViewChanged;
    sigslot::signal0<> sigRendererMasksChanged;

    // Cameras, manipulator, views, buttons, masks, axes; joins the viewer manager. Once.
    void init() override;
    void paintGL() override;
    // Only the cameras and layout that exist already; nothing when w or h is 0.
    void resizeGL(int w, int h) override;
    void mouseEnterEvent() override;
    void mouseLeaveEvent() override;

    // ---- scene -----------------------------------------------------------------------------
    void setViewModel(iBaseModel* model) override;
    // Rebuilds the root: view layer, UI layer, the (clipped) live node, four lights.
    void setSceneData(osg::Node* node) override;
    // The node shown, null once it has been deleted.
    osg::Node* getSceneData();
    const osg::Node* getSceneData() const;
    osg::Group* getViewLayer() const { return _viewLayer.get(); }
    osg::Group* getUILayer() const { return _uiLayer.get(); }
    osg::Camera* getUICamera() const { return _uiCamera.get(); }
    osg::Group* getRootGroup() const { return _root.get(); }
    osg::Group* getAxisTriadGroup() const { return _axisTriadGroup.get(); }
    osg::Group* getGlobalAxisGroup() const { return _globalAxisGroup.get(); }
    iCameraManipulator* getManipulator() const;

    // Places the corner triad for this viewer, then the traversals.
    void renderingTraversals() override;

    // ---- input plane and interactor lock ---------------------------------------------------
    // The explicit plane if set, else the current view's.
    iInputPlane* getIPlane();
    void setIPlane(iInputPlane* plane);
    void resetIPlane();
    // Stores the flag; returns the previous one.
    bool lockInteractors(bool lock);
    bool getLockInteractors() const { return _lockInteractors; }

    // ---- on-screen buttons -------------------------------------------------------------------
    void setViewerButtonsFlags(unsigned int flags);
    unsigned int getViewerButtonsFlags() const { return _buttonsFlags; }
    iViewerButtonsLayout* getButtonsLayout() const { return _buttonsLayout; }
    iViewerBaseButton* getCapturedButton() const { return _capturedButton; }
    void setCapturedButton(iViewerBaseButton* button) { _capturedButton = button; }
    iViewerBaseButton* getHoverButton() const { return _hoverButton; }
    void setHoverButton(iViewerBaseButton* button) { _hoverButton = button; }

    // ---- renderer masks --------------------------------------------------------------------
    // Overwrites the first item sharing a bit with `mask`, else appends; always true. No signal.
    bool addRendererMask(unsigned int mask, const QString& label, const char* optClass);
    // The first item sharing a bit gets `enabled`, then sigRendererMasksChanged; false (and no
    // signal) when none does.
    bool setRendererMaskEnabled(unsigned int mask, bool enabled);
    bool isRendererMaskEnabled(unsigned int mask) const;
    bool isRendererMaskNodeEnabled(osg::Node* node) const;
    // Index of the first item sharing a bit (enabled or not), -1 for none.
    int isValidRendererMask(unsigned int mask) const;
    bool isValidRendererMaskNode(osg::Node* node) const;
    const std::vector<iRenderererMaskItem>& getRendererMaskItems() const { return _maskItems; }
    unsigned int getRendererCullMask() const { return _cullMask; }

    // ---- clip box, grid, global axis -------------------------------------------------------
    void setClipBoxData(const osg::BoundingBoxf& box, const osg::Matrixd& matrix);
    void setClipBoxEnabled(bool on);
    bool getClipBoxEnabled() const { return _clipBoxEnabled; }
    const osg::BoundingBoxf& getClipBoxBounds() const { return _clipBoxBounds; }
    const osg::Matrixd& getClipBoxMatrix() const { return _clipBoxMatrix; }
    osg::ClipNode* getClipNode() const { return _clipNode.get(); }
    // False while the box is off; else whether p lies outside one of its planes.
    bool isPointClipped(const osg::Vec3f& p) const;

    void setGrid(iGridGroup* grid);
    iGridGroup* getGrid() const;
    void updateGrid();
    void setGridBevahior(iGridBevahior behavior) { _gridBehavior = behavior; }
    iGridBevahior getGridBevahior() const { return _gridBehavior; }

    void showGlobalAxis(bool show);
    bool isGlobalAxisVisible() const;
    static osg::ref_ptr<osg::Geode> globalaxis;
    // The corner triad shared by every viewer (null before the first init).
    static iGeometricGroup* getAxisTriad();

    // ---- camera ----------------------------------------------------------------------------
    void setViewLookup(iView::iViewLookup lookup);
    iView::iViewLookup getCurrentViewLookup() const { return _currentLookup; }
    iView* getCurrentView() { return &_views[_currentLookup]; }
    iView* getView(int lookup) { return &_views[lookup]; }
    void setLookupSwitchAnimate(bool animate) { _animate = animate; }
    bool getLookupSwitchAnimate() const { return _animate; }
    virtual void setViewMatrix(const osg::Matrixd& m);
    // Five times the largest extent away from the centre of the nodes' visible bounds; nothing
    // when no node has visible bounds.
    void zoomBounds(const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    bool isLookupAnimationRunning() const;

    // Picking. (x, y) are window coordinates as OpenSceneGraph events give them (origin at the
    // bottom left). The camera line runs from the near plane to the far plane under (x, y); false,
    // start and end untouched, without a camera.
    bool computeCameraLineIntersector(float x, float y, osg::Vec3f& start, osg::Vec3f& end);
    // Where the camera line under (x, y) meets the plane through the frame's origin with its
    // normal; false, point untouched, when the line is parallel to the plane or the plane lies
    // behind the near point.
    bool computeIPlaneIntersection(const iCoordinateSystem& plane, float x, float y, osg::Vec3f& point);
    // The window position of a normalised position (-1 ... 1 across the main camera's viewport in
    // each axis), each coordinate truncated to a whole pixel; false without a viewport.
    bool normalisedToWindow(const osg::Vec2f& pos, double& wx, double& wy) const;
    // Line and window-rectangle picks at a normalised position over the main camera's scene.
    // True, the set replaced by the hits, when something is hit; false, the set untouched, else.
    bool getLineSegmentIntersections(const osg::Vec2f& pos,
                                     std::multiset<osgUtil::LineSegmentIntersector::Intersection>& hits);
    bool getPolytotypeIntersections(const osg::Vec2f& pos, double halfWidth, double halfHeight,
                                    std::set<osgUtil::PolytopeIntersector::Intersection>& hits);

    // Decodes a drag payload of document objects; see the source for the checks.
    virtual bool decodeData(const QMimeData* mime, QString& sourceClass,
                            std::vector<osg::ref_ptr<osg::Node>>& nodes);

public Q_SLOTS:
    void resetToHome();
    void zoomWindow(int x0, int y0, int x1, int y1);
    void pan(int x0, int y0, int x1, int y1);
    // Each extent grows by (1 + f)^2 about the centre; an extent that would become zero or
    // negative keeps its old value.
    void zoomFactor(double factor);
    void lookupAnimation();

public:
    void updateProjection(int w, int h);
    void updateViewMatrix();
    void startLookupSwithAnimation();

protected:
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // Renderers build their geometry only for the masks a visible view shows: a view that comes
    // into sight with a mask no other visible view shows has every object rebuilt, so that what
    // was made or loaded while it was hidden (a document opened at start-up, before the main
    // window is first shown) is drawn.
    void showEvent(QShowEvent* event) override;

    void createViewButtons();
    void buildAndSetRendererMask();
    osg::Node* processClipBox(osg::Node* node);
    static void setupGlobalAxis(iViewer* viewer);

    // Button slots: they push the navigation tools, which are not part of the library yet.
    void slotZoomAll();
    void slotZoomSelected();
    void slotZoomWindow();
    void slotPanInteractive(int x, int y);
    void slotRotateInteractive(int x, int y);
    void slotZoomInteractive(int x, int y);
    void slotPanInteractiveMoved(int x0, int y0, int dx, int dy);
    void slotRotateInteractiveMoved(int x0, int y0, int dx, int dy);
    void slotZoomInteractiveMoved(int x0, int y0, int dx, int dy);
    void slotPanInteractiveReleased();
    void slotRotateInteractiveReleased();
    void slotZoomInteractiveReleased();

    // Decodes a payload and asks the drop callbacks of (source class, "iViewer"): whether they
    // accept (canDrop) or the result of the drop; -1 when the payload carries no live objects or
    // the drag did not start in this application.
    int processDrag(const QMimeData* mime, bool fromThisApplication, bool drop);

    // The three drag buttons: push and start the tool with a click at (x, y), feed the drag to
    // the current tool, and pop the current tool when it is of the named class.
    void startDragTool(iInteractor* tool, int x, int y);
    void moveDragTool(int x0, int y0, int dx, int dy);
    void endDragTool(const char* className);

private:
    osg::observer_ptr<osg::Node> _sceneData;
    bool _clipBoxEnabled = false;
    osg::BoundingBoxf _clipBoxBounds;
    osg::Matrixd _clipBoxMatrix;
    osg::ref_ptr<osg::ClipNode> _clipNode;
    iView _views[iView::LookupCount];
    iView::iViewLookup _currentLookup = iView::Parallel;
    osg::ref_ptr<iCameraManipulator> _manipulator;
    osg::ref_ptr<osg::Camera> _uiCamera;
    osg::ref_ptr<osg::Group> _root;
    osg::ref_ptr<osg::Group> _uiLayer;
    osg::ref_ptr<osg::Group> _viewLayer;
    osg::ref_ptr<iInputPlane> _inputPlane;
    osg::ref_ptr<iViewerSliderButton> _panButton;
    osg::ref_ptr<iViewerSliderButton> _orbitButton;
    osg::ref_ptr<iViewerSliderButton> _zoomButton;
    osg::ref_ptr<iViewerButton> _zoomAllButton;
    osg::ref_ptr<iViewerButton> _zoomSelectedButton;
    osg::ref_ptr<iViewerButton> _zoomWindowButton;
    unsigned int _buttonsFlags = 0;
    QTimer* _animationTimer = nullptr;
    double _animationProgress = 0.0;
    bool _animate = true;
    iView::iViewLookup _previousLookup = iView::Parallel;
    iView::iViewLookup _targetLookup = iView::Parallel;
    iView::iViewState _fromState;
    iView::iViewState _toState;
    iGridBevahior _gridBehavior = GridFollowsPlane;
    osg::ref_ptr<iGridGroup> _grid;
    bool _lockInteractors = false;
    std::vector<iRenderererMaskItem> _maskItems;
    unsigned int _cullMask = 1;
    osg::ref_ptr<osg::Group> _axisTriadGroup;
    osg::ref_ptr<osg::Group> _globalAxisGroup;
    iViewerButtonsLayout* _buttonsLayout = nullptr;
    iViewerBaseButton* _capturedButton = nullptr;
    iViewerBaseButton* _hoverButton = nullptr;
};
