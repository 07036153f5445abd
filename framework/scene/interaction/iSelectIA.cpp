/*
 * Mouse picks and drags are turned into changes of the layer's object selection. The pick tool
 * selects on the press: it gathers the objects around the cursor and, if several unselected ones
 * lie there, lets the user choose from a popup whose entries are previewed on hover. _hitCount
 * carries the outcome to the later events: when it is 0, a drag hands the press over to the
 * rectangle tool, and a release without Ctrl clears the selection. The rectangle tool draws a band
 * and selects on release, by enclosure or by intersection. Tools may be deleted while their own
 * methods run, so state needed later is held in locals.
 */
#include "framework/scene/interaction/iSelectIA.h"

#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iSelectionHelpers.h"
#include "framework/scene/viewer/iViewer.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <osg/Camera>
#include <osg/ComputeBoundsVisitor>
#include <osg/Viewport>
#include <osgGA/EventQueue>
#include <osgViewer/GraphicsWindow>

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

KESTRUM_REGISTER(iSelectIA)
KESTRUM_REGISTER(iSelectWindowIA)

namespace {

const char* const kSelectMessage = "Cliccare col pulsante sinistro del mouse per selezionare un oggetto";
const char* const kSelectWindowMessage =
    "Cliccare col pulsante sinistro del mouse e trascinare per definire la finestra di selezione";

constexpr unsigned int kCtrl = 1;

// Tells whether a registry object was destroyed while it was watched: a tool may be deleted by
// what runs inside a nested event loop or by a slot of its own end.
class DestroyedWatch : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    // The watch is meant to live on the stack, outside the watched object. Its has_slots base
    // disconnects it when it goes out of scope, so the object may outlive it.
    explicit DestroyedWatch(Kestrum* object) { object->sigDestroyed.connect(this, &DestroyedWatch::destroyed); }
    void destroyed(Kestrum*) { gone = true; }
    bool gone = false;
};

// QAction properties hold QVariants, so a pointer travels as an integer. Callers must pass exactly
// an osg::Node*, since nodeProperty casts the number straight back to that type without any
// base-class adjustment.
QVariant pointerValue(const void* pointer) {
    return QVariant(qlonglong(reinterpret_cast<std::intptr_t>(pointer)));
}

// A missing property gives null. The pointer holds no reference; in selectSingle the held list
// keeps the objects alive while the popup is open.
osg::Node* nodeProperty(const QAction* action, const char* name) {
    const QVariant value = action->property(name);
    return value.isValid() ? reinterpret_cast<osg::Node*>(std::intptr_t(value.toLongLong())) : nullptr;
}

// Whether the entry's object was not selected when the popup was built.
bool wasUnselected(const QAction* action) {
    const QVariant value = action->property("_selected");
    return value.isValid() && value.toLongLong() == 0;
}

// The object's name as the document model keeps it, and its registry class name.
QString objectName(osg::Node* node) {
    // The registry name takes precedence; a node outside the registry falls back to its OSG name.
    // The node must not be null.
    if (auto* object = dynamic_cast<Kestrum*>(node))
        return QString::fromStdString(object->get_name());
    return QString::fromStdString(node->getName());
}

QString objectClassName(osg::Node* node) {
    if (auto* object = dynamic_cast<Kestrum*>(node))
        return QString::fromUtf8(object->getClassName());
    return QString::fromUtf8(node->className());
}

// Two conditions must hold: the object's own flag and the filter of the layer.
bool selectable(iGeometricsLayer* layer, osg::Node* object) {
    return iNodeGroup::isNodeFlagSet(object, iNodeFlag::Selectable) && layer->isObjectFiltered(object);
}

} // namespace

// ---- the hover relay ---------------------------------------------------------------------------

iActionHoveredHandler::iActionHoveredHandler(iSelectIA* tool) : QObject(nullptr), _tool(tool) {}

void iActionHoveredHandler::actionHovered(QAction* action) {
    if (_tool)
        _tool->previewAction(action);
}

// ---- the pick tool -----------------------------------------------------------------------------

iSelectIA::iSelectIA() : _hoveredHandler(new iActionHoveredHandler(this)) {
    setNumSteps(1);
    setAcceptSnap(false);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kSelectMessage), IaPoint3D, osg::Vec3f(0, 0, 0));
}

// Each tool needs a handler of its own, because the destructor deletes it and the handler points
// back to one tool. The popup state is not taken over.
iSelectIA::iSelectIA(const iSelectIA& other)
    : iInteractor(other), _hoveredHandler(new iActionHoveredHandler(this)), _candidates(other._candidates),
      _hitCount(other._hitCount), _pressPoint(other._pressPoint) {}

// Deleting the QObject also cuts its Qt connection to a popup that is still open, so no later
// hover reaches the deleted tool.
iSelectIA::~iSelectIA() {
    delete _hoveredHandler;
}

void iSelectIA::start() {
    iInteractor::start();
    _hitCount = 0;
}

bool iSelectIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    // Kept so that the rectangle tool can start at the place of the press, although it is created
    // only once the cursor has moved.
    _pressPoint = p;
    _popupShown = false;
    const unsigned int modifiers = getKeyModifiers();
    // Alt with Shift (with or without Ctrl) is left to other handlers.
    if (modifiers == 6 || modifiers == 7)
        return true;
    selectSingle(p);
    return true;
}

bool iSelectIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // The rectangle takes over only in a drag whose press chose nothing; a press that hit an
    // object keeps this tool.
    if (!getDragging() || _hitCount != 0)
        return true;
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager)
        return true;
    auto* window = new iSelectWindowIA;
    {
        // Needed for the refusal alone: deleting a tool the manager has already destroyed would
        // free it twice.
        DestroyedWatch watch(window);
        if (!manager->pushInteractor(window, true)) {
            // Refused without a layer, the tool is still ours; otherwise the manager deleted it.
            if (!watch.gone)
                delete window;
            return true;
        }
    }
    // The new tool gets the same layer, lock state and viewer before it starts. The stored press
    // is then replayed as its first click, so the rectangle spans the drag from its real beginning
    // and not from the current cursor position.
    window->setGeometricsLayer(getGeometricsLayer());
    window->lockGeometricLayer(isGeometryLayerLocked());
    window->setViewer(getViewer());
    window->start();
    window->click(_pressPoint);
    reset();
    return true;
}

bool iSelectIA::release(const iIAPoint& p) {
    if (_popupShown && !getClicked()) {
        // The second release of a press that chose from the popup: one release ends the pick.
        _popupShown = false;
        return true;
    }
    // A count of 0 means that the press chose nothing, so the release clears the selection unless
    // Ctrl is held. Deselecting an object with Ctrl still counts as a hit and does not end up
    // here.
    const bool onEmptySpace = _hitCount == 0;
    const bool ctrl = (getKeyModifiers() & kCtrl) != 0;
    // Layer and modifiers are read before the base release; the observer pointer turns null if the
    // layer is destroyed during it.
    osg::observer_ptr<iGeometricsLayer> layer(getGeometricsLayer());
    // The base release ends the tool: nothing of it is used afterwards.
    iInteractor::release(p);
    if (onEmptySpace && !ctrl && layer.valid())
        layer->clearObjectSelection();
    return true;
}

// Works in three stages: the hits are reduced to objects of this layer, a popup decides if at
// least two unselected ones remain, and the chosen object is applied to the selection. The popup
// runs a nested event loop in which tool, layer and viewer can all disappear, so each is checked
// again afterwards.
void iSelectIA::selectSingle(const iIAPoint& p) {
    iGeometricsLayer* layer = getGeometricsLayer();
    osg::observer_ptr<iViewer> viewer(getViewer());
    const osg::Vec3f at = p.getWindowPos();
    const double x = at.x(), y = at.y();
    // The pick box reaches 5 pixels to each side of the cursor: a press at (100, 50) tests 95 to
    // 105 in x and 45 to 55 in y.
    const iPolytopeHits hits = iPolytopePick(layer, viewer.get(), x - 5, y - 5, x + 5, y + 5);

    _hitCount = 0;
    _popupActions.clear();
    _candidates.clear();
    const bool ctrl = (getKeyModifiers() & kCtrl) != 0;
    osg::Node* chosen = nullptr;
    bool fromPopup = false;

    if (!hits.empty() && layer) {
        // The objects met here stay alive while the popup's event loop runs.
        std::vector<osg::ref_ptr<osg::Node>> held;
        // Several drawables of one object can be hit; the first pair found for a candidate stays
        // and later ones are skipped.
        for (const auto& hit : hits) {
            osg::NodePath path = hit.nodePath;
            osg::Group* object = nullptr;
            osg::Node* drawable = nullptr;
            if (!findSelectablePairs(path, layer, viewer.get(), object, drawable) || _candidates.contains(object))
                continue;
            // Only the objects of the tool's own layer: the grid, the axes and the other
            // drawings of the view are not document objects.
            if (!layer->isRelative(drawable))
                continue;
            held.emplace_back(object);
            const bool canSelect = selectable(layer, object);
            if (canSelect)
                chosen = object; // the last selectable hit wins
            // An object that is already selected can still be chosen, but is not offered in the
            // popup. With A selected and B and C not, the popup lists B and C.
            if (canSelect && !layer->isObjectSelected(object))
                _candidates.insert(object, drawable);
        }

        // With fewer than two candidates there is nothing to ask, and the choice made in the loop
        // stands.
        if (_candidates.size() >= 2) {
            auto menu = std::make_unique<QMenu>(QStringLiteral("Selezione"));
            QObject::connect(menu.get(), &QMenu::hovered, _hoveredHandler, &iActionHoveredHandler::actionHovered);
            for (auto it = _candidates.constBegin(); it != _candidates.constEnd(); ++it) {
                QAction* action =
                    menu->addAction(QIcon(iGetClassIcon(objectClassName(it.key()))), objectName(it.key()));
                // These properties are what previewAction and the code after the popup read: the
                // object, its hit drawable, and whether it was selected before any preview.
                action->setProperty("_parent", pointerValue(it.key()));
                action->setProperty("_node", pointerValue(it.value()));
                action->setProperty("_selected", QVariant(qlonglong(layer->isObjectSelected(it.key()) ? 1 : 0)));
                _popupActions.append(action);
            }
            osg::observer_ptr<iGeometricsLayer> liveLayer(layer);
            // Key events during the popup's event loop can change the tool's modifiers, so the
            // state of the press is put back afterwards.
            const unsigned int modifiers = getKeyModifiers();
            QAction* picked = nullptr;
            {
                DestroyedWatch watch(this);
                // Blocks until an entry is picked, and returns null if the popup is dismissed.
                // Hover signals reach previewAction meanwhile.
                picked = menu->exec(QCursor::pos());
                if (watch.gone) {
                    // The tool went while the popup was open: only the viewer is touched.
                    if (viewer.valid())
                        viewer->makeGLCurrent();
                    // No member may be touched from here on; the menu and the held references are
                    // locals and are released normally.
                    return;
                }
            }
            setKeyModifiers(modifiers);
            _popupShown = true;
            // Null if the layer was destroyed meanwhile, which the conditions below allow for.
            layer = liveLayer.get();
            // The loop's choice is dropped, so that a dismissed popup selects nothing.
            chosen = nullptr;
            if (picked) {
                chosen = nodeProperty(picked, "_parent");
                fromPopup = true;
            } else {
                // The real release went to the popup: the press is over.
                leavePress();
            }
            // The hover preview is undone.
            if (layer)
                for (QAction* action : std::as_const(_popupActions))
                    if (wasUnselected(action))
                        layer->removeObjectSelection(nodeProperty(action, "_parent"));
            // The actions belong to the menu and die with it at the end of this block, so the list
            // must not keep their pointers. The previews were removed just before, or a picked
            // entry would count as selected below and Ctrl would remove it instead of adding it.
            _popupActions.clear();
        }

        if (chosen && layer) {
            // Counted first and taken back below if the object is not selectable, so that the
            // release treats such a press as one on empty space.
            ++_hitCount;
            // Without Ctrl the old selection goes and the chosen object is added; with Ctrl the
            // others stay and the chosen one is toggled.
            if (!ctrl)
                layer->clearObjectSelection();
            if (!iNodeGroup::isNodeFlagSet(chosen, iNodeFlag::Selectable))
                --_hitCount;
            else if (!layer->isObjectSelected(chosen))
                layer->addObjectSelection(chosen);
            else if (ctrl)
                layer->removeObjectSelection(chosen);
        }
    }

    if (!viewer.valid())
        return;
    // The popup consumed the real button release, so the viewer would believe the button is still
    // down. A release at the place of the press is queued in its stead.
    if (fromPopup) {
        osgViewer::GraphicsWindow* window = viewer->getGraphicsWindow();
        osgGA::EventQueue* queue = window ? window->getEventQueue() : viewer->getEventQueue();
        if (queue) {
            // The queue may take y downward; its event traversal turns it back.
            const osgGA::GUIEventAdapter* state = queue->getCurrentEventState();
            // Window positions count y upward. For a queue that counts downward with a range of 0
            // to 600, y = 200 is sent as 0 + 600 - 200 = 400.
            float qy = at.y();
            if (state && state->getMouseYOrientation() == osgGA::GUIEventAdapter::Y_INCREASING_DOWNWARDS)
                qy = state->getYmin() + state->getYmax() - at.y();
            queue->mouseButtonRelease(at.x(), qy, 1);
        }
    }
    viewer->makeGLCurrent();
}

// Shows the hovered object as selected without telling any listener: the three selection signals
// are blocked while the layer changes. Both early exits come before the blocking, so a block is
// always undone.
void iSelectIA::previewAction(QAction* hovered) {
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer || !hovered)
        return;
    const bool added = layer->sigObjectSelectionAdded.block(true);
    const bool removed = layer->sigObjectSelectionRemoved.block(true);
    const bool changed = layer->sigObjectsSelectionChanged.block(true);
    // The preview of the entry hovered before is removed first. Objects selected before the popup
    // opened are left alone.
    for (QAction* action : std::as_const(_popupActions))
        if (wasUnselected(action))
            layer->removeObjectSelection(nodeProperty(action, "_parent"));
    if (wasUnselected(hovered)) {
        layer->addObjectSelection(nodeProperty(hovered, "_parent"));
        // The view is drawn by its own window: draw it now.
        if (iViewer* viewer = getViewer())
            viewer->updateGL();
    }
    // block returned the earlier state, and that is restored instead of plain false, so a block
    // set by a caller survives.
    layer->sigObjectSelectionAdded.block(added);
    layer->sigObjectSelectionRemoved.block(removed);
    layer->sigObjectsSelectionChanged.block(changed);
}

// ---- the rectangle tool ------------------------------------------------------------------------

iSelectWindowIA::iSelectWindowIA() {
    setAcceptSnap(false);
    setNumSteps(1);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kSelectWindowMessage), IaPoint3D, osg::Vec3f(0, 0, 0));
}

iSelectWindowIA::~iSelectWindowIA() = default;

bool iSelectWindowIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    iViewer* viewer = getViewer();
    if (getCurrentStep() != 0 || !viewer || !viewer->getViewLayer())
        return true;
    // A band already in the view is kept; showing it again would add a second one.
    if (_band.camera.valid() && viewer->getViewLayer()->containsNode(_band.camera.get()))
        return true;
    _band.show(viewer, p.getWindowPos());
    if (_band.geometry.valid()) {
        // One colour for the whole outline, with an alpha of 0.3.
        osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
        colours->push_back(osg::Vec4(0.763f, 1.0f, 0.249f, 0.3f));
        _band.geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    }
    // The outline is never picked.
    if (_band.camera.valid() && _band.camera->getNumChildren() > 0)
        iNodeGroup::setNodeFlag(_band.camera->getChild(0), iNodeFlag::Selectable, false);
    return true;
}

bool iSelectWindowIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    // The band is stretched from the first point to the cursor on every move, not from the
    // previous position.
    _band.follow(getFirstPos().getWindowPos(), p.getWindowPos());
    return true;
}

// The selection is made after the base release, which may delete the tool. The corner points, the
// band and observers of viewer and layer are therefore copied to locals first, and the band can be
// removed even when the tool is gone.
bool iSelectWindowIA::release(const iIAPoint& p) {
    const osg::Vec3f press = getFirstPos().getWindowPos();
    const osg::Vec3f end = p.getWindowPos();
    iRubberBand band = _band;
    osg::observer_ptr<iViewer> viewer(getViewer());
    osg::observer_ptr<iGeometricsLayer> layer(getGeometricsLayer());
    DestroyedWatch watch(this);
    iInteractor::release(p);
    if (!watch.gone) {
        // With y upward, first becomes the top left corner and second the bottom right, whatever
        // the direction of the drag. A press at (300, 100) released at (100, 250) gives first
        // (100, 250) and second (300, 100); as it ran leftward, it selects by intersection.
        const osg::Vec3f first(std::min(press.x(), end.x()), std::max(press.y(), end.y()), 0.f);
        const osg::Vec3f second(std::max(press.x(), end.x()), std::min(press.y(), end.y()), 0.f);
        if (press.x() > end.x())
            _mode = IntersectionRect;
        if (iGeometricsLayer* l = layer.get()) {
            // Listeners get one change signal after the whole rectangle instead of one for every
            // object. The earlier block state is restored before the emit or the clear, or neither
            // would be heard.
            const bool blocked = l->sigObjectsSelectionChanged.block(true);
            bool keep = false;
            if (_mode == InsideRect)
                keep = selectInsideRect(first, second);
            else if (_mode == IntersectionRect)
                keep = selectIntersectionRect(first, second);
            l->sigObjectsSelectionChanged.block(blocked);
            if (keep)
                l->sigObjectsSelectionChanged.emit();
            else
                l->clearObjectSelection();
        }
    }
    band.remove(viewer.get());
    return true;
}

void iSelectWindowIA::cancel() {
    // The band is removed before the base cancel, after which the tool may no longer exist.
    if (iViewer* viewer = getViewer())
        _band.remove(viewer);
    iInteractor::cancel();
}

// Selects the objects whose projected bounds lie wholly within the rectangle. The result tells
// release whether to keep the selection: false makes it clear everything.
bool iSelectWindowIA::selectInsideRect(const osg::Vec3f& first, const osg::Vec3f& second) {
    iGeometricsLayer* layer = getGeometricsLayer();
    iViewer* viewer = getViewer();
    if (!layer)
        return false;
    const bool ctrl = (getKeyModifiers() & kCtrl) != 0;
    iNodeList objects;
    osg::Group* root = layer->getObjects();
    layer->getObjectsList(root, objects);
    int count = 0;
    osg::Camera* camera = viewer ? viewer->getCamera() : nullptr;
    if (!objects.empty() && camera && camera->getViewport()) {
        if (!ctrl)
            layer->clearObjectSelection();
        // Several objects or paths can lead to the same target. Without this set a second visit
        // under Ctrl would undo the selection made by the first.
        std::set<osg::Node*> done;
        const osg::Matrixd toWindow =
            camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
        for (const osg::ref_ptr<osg::Node>& node : objects) {
            osg::Node* object = node.get();
            // The bounds in the object's own frame, of what the viewer's masks show: the
            // object's own transform is applied once, by its world matrix below.
            iComputeSelBoundsVisitor bounds(viewer);
            if (!viewer->isRendererMaskNodeEnabled(object))
                continue;
            if (osg::Group* group = object->asGroup())
                for (unsigned int i = 0; i < group->getNumChildren(); ++i)
                    group->getChild(i)->accept(bounds);
            const osg::BoundingBox box = bounds.getBoundingBox();
            if (!box.valid())
                continue;
            // An object with several parents has one world matrix for each path from a root, in
            // the same order as the parental paths, so index k pairs the two lists below.
            const osg::MatrixList matrices = object->getWorldMatrices();
            if (matrices.empty())
                continue;
            osg::NodePathList paths = object->getParentalNodePaths();
            for (std::size_t k = 0; k < paths.size() && k < matrices.size(); ++k) {
                osg::NodePath& path = paths[k];
                // Paths that do not run through the layer's object group show the object somewhere
                // else and do not count.
                if (std::find(path.begin(), path.end(), root) == path.end())
                    continue;
                const osg::Vec3d low = osg::Vec3d(box._min) * matrices[k];
                const osg::Vec3d high = osg::Vec3d(box._max) * matrices[k];
                if (viewer->isPointClipped(osg::Vec3f(low)) || viewer->isPointClipped(osg::Vec3f(high)))
                    continue;
                const osg::Vec3d a = low * toWindow, b = high * toWindow;
                const double minX = std::min(a.x(), b.x()), maxX = std::max(a.x(), b.x());
                const double minY = std::min(a.y(), b.y()), maxY = std::max(a.y(), b.y());
                // For a rectangle with first (100, 250) and second (300, 100), bounds of 120 to
                // 280 in x and 110 to 240 in y pass; reaching x = 310 would fail. Touching the
                // border still counts as inside.
                if (!(first.x() <= minX && second.y() <= minY && maxX <= second.x() && maxY <= first.y()))
                    continue;
                osg::Node* renderer = nullptr;
                // The selection goes to the enclosing geometric container if there is one.
                // Otherwise the object stands for itself, provided that its first child is a
                // renderer container with children and valid bounds.
                osg::Node* target = findParentGeometricContainer(layer, object, path, &renderer);
                if (!target) {
                    osg::Group* group = object->asGroup();
                    osg::Group* container = group && group->getNumChildren() > 0 ? group->getChild(0)->asGroup() : nullptr;
                    if (!container || container->getName() != iBaseModel::RendererContainerName ||
                        container->getNumChildren() == 0)
                        continue;
                    osg::ComputeBoundsVisitor plain;
                    container->accept(plain);
                    if (!plain.getBoundingBox().valid())
                        continue;
                    target = object;
                }
                if (done.count(target))
                    continue;
                const bool masks = !renderer || viewer->isRendererMaskNodeEnabled(renderer);
                if (masks && selectable(layer, target) && iNodeGroup::isNodeFlagSet(target, iNodeFlag::Visible)) {
                    // Objects that Ctrl deselects are counted too, so a rectangle that only
                    // removes objects still reports success.
                    ++count;
                    if (!layer->isObjectSelected(target))
                        layer->addObjectSelection(target);
                    else if (ctrl)
                        layer->removeObjectSelection(target);
                    done.insert(target);
                }
            }
        }
    }
    if (count > 0)
        return true;
    // With Ctrl, a rectangle that met nothing keeps an existing selection; without Ctrl the result
    // is false and release clears it.
    return ctrl && layer->getSelectionCount() > 0;
}

bool iSelectWindowIA::selectIntersectionRect(const osg::Vec3f& first, const osg::Vec3f& second) {
    iGeometricsLayer* layer = getGeometricsLayer();
    iViewer* viewer = getViewer();
    if (!layer)
        return false;
    const bool ctrl = (getKeyModifiers() & kCtrl) != 0;
    // The pick wants its lower bounds first: left x and bottom y, then right x and top y.
    const iPolytopeHits hits = iPolytopePick(layer, viewer, first.x(), second.y(), second.x(), first.y());
    QMap<osg::Node*, osg::Node*> candidates;
    // The hits are gathered into a map before anything is selected, so an object hit through
    // several drawables is toggled once and not once per hit.
    for (const auto& hit : hits) {
        osg::NodePath path = hit.nodePath;
        osg::Group* object = nullptr;
        osg::Node* drawable = nullptr;
        if (!findSelectablePairs(path, layer, viewer, object, drawable) || !object || !drawable ||
            candidates.contains(object))
            continue;
        if (layer->isRelative(drawable) && selectable(layer, object))
            candidates.insert(object, drawable);
    }
    // The old selection is replaced only when something was hit. Under Ctrl the hit objects are
    // toggled and the others keep their state.
    if (!candidates.isEmpty()) {
        if (!ctrl)
            layer->clearObjectSelection();
        for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it) {
            if (!iNodeGroup::isNodeFlagSet(it.key(), iNodeFlag::Selectable))
                continue;
            if (!layer->isObjectSelected(it.key()))
                layer->addObjectSelection(it.key());
            else if (ctrl)
                layer->removeObjectSelection(it.key());
        }
        return true;
    }
    // As with the enclosing rectangle, an empty hit under Ctrl leaves an existing selection in
    // place.
    return ctrl && layer->getSelectionCount() > 0;
}
