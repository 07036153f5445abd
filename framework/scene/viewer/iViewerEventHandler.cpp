/*
 * Turns the window events of a viewer into calls on its on-screen buttons, the manipulators and
 * the current tool. Each event is offered to the buttons, then to the manipulators; if neither
 * takes it, the point under the cursor on the input plane is corrected by snaps, the ortho switch
 * and the tool's step constraint, and handed to the tool. Mouse presses and keys can also push
 * navigation tools on the interactor manager. The ortho switch, the snap label and the
 * construction cross are shared by all handlers, so they follow whichever viewer got the last
 * event.
 */
#include "framework/scene/viewer/iViewerEventHandler.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iNavigationIA.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerButtons.h"
#include "translation/Lingwe.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/MatrixTransform>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/PolytopeIntersector>

#include <QCursor>
#include <QToolTip>

#include <cmath>
#include <locale>
#include <sstream>

namespace {

// Key symbols of the viewer's key map.
constexpr int KeyEscape = 0xFF1B;
constexpr int KeyReturn = 0xFF0D;
constexpr int KeyBackSpace = 0xFF08;
constexpr int KeySpace = 0x20;
// The letter keys are lower-case codes; upper-case S is a separate entry with its own treatment.
constexpr int KeyZoomAll = 0x61;         // a
constexpr int KeyZoomSelected = 0x73;    // s
constexpr int KeyZoomWindow = 0x77;      // w
constexpr int KeyZoomInteractive = 0x7A; // z
constexpr int KeyDelete = 0xFF69;
constexpr int KeyUpperS = 0x53;
// The tool's modifier code (getKeyMod).
constexpr unsigned int KeyModCtrl = 1;
constexpr unsigned int KeyModAlt = 4;

// The objects shared by every handler.
struct HandlerStatics {
    // One switch for the whole application, not one for each viewer.
    bool orthoEnabled = false;
    osg::ref_ptr<iPointQuote> snapLabel;
    osg::ref_ptr<osg::MatrixTransform> cross;
    // An observer, so it reads as null once the layer is deleted and crossIn() does not touch a
    // dead layer.
    osg::observer_ptr<iGeometricsLayer> crossLayer;
};

HandlerStatics& statics() {
    // Built on first use rather than at program start, and it keeps its references until the
    // program exits.
    static HandlerStatics s;
    return s;
}

// Flag changes go through the layer only when the value changes: the model announces each one.
void setFlag(iGeometricsLayer* layer, osg::Node* node, unsigned int flag, bool value) {
    if (iNodeGroup::isNodeFlagSet(node, flag) != value)
        layer->setNodeFlag(node, flag, value);
}

// The dashed cross through the input point: two lines 10000 long along the plane's axes, drawn
// without lighting, depth test or blending, never selected or picked.
osg::MatrixTransform* buildCross(iGeometricsLayer* layer) {
    // Returned without a reference held; the caller has to store it in a ref_ptr.
    auto* cross = new osg::MatrixTransform;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::StateSet* state = geode->getOrCreateStateSet();
    // PROTECTED stops a state set higher in the scene from switching these modes back on with
    // OVERRIDE.
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    // Stipple factor 1 with twelve of the sixteen pattern bits set: 12 pixels drawn, 4 skipped,
    // repeated along the line.
    state->setAttributeAndModes(new osg::LineStipple(1, 0x0FFF),
                                osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(-5000, 0, 0));
    vertices->push_back(osg::Vec3(5000, 0, 0));
    vertices->push_back(osg::Vec3(0, 5000, 0));
    vertices->push_back(osg::Vec3(0, -5000, 0));
    lines->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(0.8f, 0.8f, 0.8f, 0.85f));
    colours->push_back(osg::Vec4(0.8f, 0.8f, 0.8f, 0.85f));
    // One colour for each primitive set, so two lines need two colours; a further line needs a
    // further colour.
    lines->setColorArray(colours.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    // Vertices 0 and 1 form the line along x, 2 and 3 the line along y.
    for (unsigned int first : {0u, 2u}) {
        osg::ref_ptr<osg::DrawElementsUInt> line = new osg::DrawElementsUInt(GL_LINES);
        line->push_back(first);
        line->push_back(first + 1);
        lines->addPrimitiveSet(line.get());
    }
    geode->addDrawable(lines.get());
    cross->addChild(geode.get());
    layer->setNodeFlag(cross, iNodeFlag::Selectable, false);
    layer->setNodeFlag(geode.get(), iNodeFlag::Selectable, false);
    return cross;
}

// Puts the cross into the layer's working-plane group, taking it out of the layer it sat in.
osg::MatrixTransform* crossIn(iGeometricsLayer* layer) {
    HandlerStatics& s = statics();
    // Built once, with the first layer that needs it, then moved from layer to layer.
    if (!s.cross)
        s.cross = buildCross(layer);
    // Still the layer of the previous event: handle() updates it only after this call. Without the
    // removal the cross would show in two layers at once.
    iGeometricsLayer* old = s.crossLayer.get();
    if (old && old != layer)
        old->getIPlanes()->removeChild(s.cross.get());
    if (!layer->getIPlanes()->containsNode(s.cross.get()))
        layer->getIPlanes()->addChild(s.cross.get());
    return s.cross.get();
}

// Pushes a navigation tool on the manager; a tool the manager did not take is deleted.
bool pushTool(iInteractorManager* manager, iInteractor* tool) {
    // Worked out before the push, because after a refusal the tool may already be freed and could
    // not be asked for its layer.
    const bool kept = (manager->getCurrentViewer() && !manager->getGeometricsLayer() &&
                       dynamic_cast<iGeometricsLayer*>(manager->getCurrentViewer()->getViewModel())) ||
                      tool->getGeometricsLayer();
    if (manager->pushInteractor(tool, true))
        return true;
    // Refused with a layer, the manager has deleted the tool already.
    if (!kept)
        delete tool;
    return false;
}

// A pointer-driven navigation tool: the key-modifier code, start, the press, then the push.
void pushDragTool(iInteractorManager* manager, iInteractor* tool, iViewer* viewer, unsigned int keyMod,
                  const iIAPoint& point) {
    // With a null viewer the tool is started without one being set here.
    if (viewer)
        tool->setViewer(viewer);
    tool->setKeyModifiers(keyMod);
    tool->start();
    // The press is delivered before the push, so the tool already has its starting point when the
    // following drag events reach it as the current tool.
    tool->click(point);
    // The tool may be gone after a refused push, so nothing may use it from here on.
    pushTool(manager, tool);
}

std::string snapLabelText(const std::string& alias, const osg::Vec3f& q) {
    std::ostringstream text;
    // The classic locale keeps a decimal point and no digit grouping whatever the user's language.
    // Default precision is six significant digits, so 1234.5678 is shown as 1234.57.
    text.imbue(std::locale::classic());
    text << alias << " (" << q.x() << ", " << q.y() << ", " << q.z() << ")";
    return text.str();
}

} // namespace

// ---- iViewerBaseEventHandler --------------------------------------------------------------------

bool iViewerBaseEventHandler::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa,
                                     osg::Object* object, osg::NodeVisitor* visitor) {
    return osgGA::GUIEventHandler::handle(ea, aa, object, visitor);
}

// ---- iViewerEventHandler ------------------------------------------------------------------------

void iViewerEventHandler::setOrthoEnabled(bool enabled) {
    statics().orthoEnabled = enabled;
}

bool iViewerEventHandler::getOrthoEnabled() {
    return statics().orthoEnabled;
}

// Folds OpenSceneGraph's left and right modifier bits into one bit each: Ctrl 1, Shift 2, Alt 4.
// Left Ctrl with left Shift is mask 0x0005 and gives 3, so a caller comparing with == 1 or == 2
// accepts that one modifier alone.
unsigned int iViewerEventHandler::getKeyMod(const osgGA::GUIEventAdapter& ea) {
    const unsigned int mask = ea.getModKeyMask();
    unsigned int code = 0;
    if (mask & 0x000C)
        code |= 1;
    if (mask & 0x0003)
        code |= 2;
    if (mask & 0x0030)
        code |= 4;
    return code;
}

// Returns the first visible button containing the point, searching the rows in position order, or
// null.
iViewerBaseButton* iViewerEventHandler::getButton(iViewer* viewer, int x, int y) {
    iViewerButtonsLayout* layout = viewer ? viewer->getButtonsLayout() : nullptr;
    if (!layout)
        return nullptr;
    for (int position = 0; position < 4; ++position)
        for (const osg::ref_ptr<osg::Node>& node : layout->getButtons(position)) {
            auto* button = dynamic_cast<iViewerBaseButton*>(node.get());
            if (!button || !button->getVisible())
                continue;
            // The current scale counts, so a hovered button keeps the pointer over its enlarged
            // area. A button at x 100, 24 wide, ends at 124, or at 128.8 when hovered; x = 128
            // then still hits it although the next button starts there, because the earlier one in
            // the row wins.
            const osg::Vec3d scale = button->getScale();
            const double right = button->getX() + button->getWidth() * scale.x();
            const double top = button->getY() + button->getHeight() * scale.y();
            if (x >= button->getX() && x <= right && y >= button->getY() && y <= top)
                return button;
        }
    return nullptr;
}

// Delivers an event to the buttons and returns true when they used it up. From a left press on a
// button until the left release, drags go to that captured button wherever the pointer is.
bool iViewerEventHandler::processViewButtons(iViewer* viewer, const osgGA::GUIEventAdapter& ea,
                                             osgGA::GUIActionAdapter&) {
    const osg::Vec2i position(int(ea.getX()), int(ea.getY()));
    iViewerBaseButton* captured = viewer->getCapturedButton();
    switch (ea.getEventType()) {
    case osgGA::GUIEventAdapter::PUSH:
        if (ea.getButton() == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON && !captured) {
            // Only a press on a button is the buttons' own.
            iViewerBaseButton* button = getButton(viewer, position.x(), position.y());
            if (!button)
                return false;
            // Captured before the call, so slots run by the press already see this button as the
            // viewer's captured one.
            viewer->setCapturedButton(button);
            button->mousePressEvent(0, position);
            return true;
        }
        return false;
    case osgGA::GUIEventAdapter::RELEASE:
        if (ea.getButton() == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON && captured) {
            // Cleared first, so slots run by the release find the viewer with no captured button.
            viewer->setCapturedButton(nullptr);
            captured->mouseReleaseEvent(0, position);
            return true;
        }
        return false;
    case osgGA::GUIEventAdapter::DRAG:
        if (captured) {
            captured->mouseMoveEvent(position);
            return true;
        }
        return false;
    case osgGA::GUIEventAdapter::MOVE:
        // While a button is captured the hover state is frozen; it catches up at the first move
        // after the release.
        if (!captured) {
            iViewerBaseButton* button = getButton(viewer, position.x(), position.y());
            iViewerBaseButton* hover = viewer->getHoverButton();
            if (button) {
                // Acting only on a change sends one enter and one leave per visit and shows the
                // tool tip once.
                if (button != hover) {
                    if (hover)
                        hover->mouseLeaveEvent(position);
                    button->mouseEnterEvent(position);
                    viewer->setHoverButton(button);
                    if (!button->getToolClass().empty())
                        QToolTip::showText(
                            QCursor::pos(),
                            QString::fromStdString(Kestrum::getClassAlias(button->getToolClass())), viewer);
                }
            } else {
                if (hover) {
                    hover->mouseLeaveEvent(position);
                    QToolTip::hideText();
                }
                viewer->setHoverButton(nullptr);
            }
        }
        // A move is not used up even over a button, so the tool keeps following the pointer.
        return false;
    default:
        return false;
    }
}

// Finds the manipulator under the cursor, or the child of it that was hit; null when there is
// none. The result is a plain pointer owned elsewhere.
iBaseManipulator* iViewerEventHandler::findChildManipulator(iViewer* viewer, float x, float y) {
    osg::Camera* camera = viewer ? viewer->getCamera() : nullptr;
    if (!camera || !camera->getViewport())
        return nullptr;
    osg::ref_ptr<osgUtil::PolytopeIntersector> intersector =
        new osgUtil::PolytopeIntersector(osgUtil::Intersector::WINDOW, x - 5, y - 5, x + 5, y + 5);
    osgUtil::IntersectionVisitor visitor(intersector.get());
    camera->accept(visitor);
    // Hits without a manipulator in their path are passed over, so one lying behind other geometry
    // can still be picked.
    for (const auto& hit : intersector->getIntersections()) {
        const osg::NodePath& path = hit.nodePath;
        // The path runs from the root to the hit node, so the outermost manipulator is met first
        // and its children are looked for further down the same path.
        for (std::size_t i = 0; i < path.size(); ++i) {
            auto* manipulator = dynamic_cast<iBaseManipulator*>(path[i]);
            if (!manipulator)
                continue;
            for (const osg::ref_ptr<iBaseManipulator>& child : manipulator->getChildManipulators())
                for (std::size_t j = i + 1; j < path.size(); ++j)
                    if (path[j] == child.get())
                        return child.get();
            return manipulator;
        }
    }
    return nullptr;
}

bool iViewerEventHandler::processManipulators(iViewer* viewer, iInteractor* interactor,
                                              const osgGA::GUIEventAdapter& ea, osg::Vec3f&) {
    const int state = interactor->getState();
    // A tool in the middle of its work keeps the mouse; manipulators get a chance only when it is
    // idle, or started and persistent, among these states.
    if (state == iInteractor::StateWorking ||
        (state == iInteractor::StateStarted && !interactor->isPersistent()))
        return false;
    GantorManager* manager = GantorManager::getInstance();
    iBaseManipulator* current = manager ? manager->getCurrentManipulator() : nullptr;
    // A manipulator already in progress is not picked again; its events go on through the normal
    // path.
    if (!current || current->inProgress())
        return false;
    switch (ea.getEventType()) {
    case osgGA::GUIEventAdapter::PUSH:
        if (ea.getButton() == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON) {
            iBaseManipulator* picked = findChildManipulator(viewer, ea.getX(), ea.getY());
            // The press is only claimed, which keeps the tool from taking it as a click; the
            // manipulator starts on the release.
            return picked && picked->isActive();
        }
        return false;
    case osgGA::GUIEventAdapter::RELEASE:
        if (ea.getButton() == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON) {
            // A reference is held because start() may change the scene that owns the manipulator.
            osg::ref_ptr<iBaseManipulator> picked = findChildManipulator(viewer, ea.getX(), ea.getY());
            if (!picked)
                return false;
            const osg::Vec3f zero(0, 0, 0);
            // Transforming the zero vector leaves the matrix's translation, the manipulator's
            // origin in the world. It is passed as the global position, with the other three
            // positions zero.
            const osg::Vec3f origin = zero * picked->getWorldMatrix();
            return picked->start(iIAPoint(zero, zero, zero, origin), getKeyMod(ea));
        }
        return false;
    case osgGA::GUIEventAdapter::MOVE:
        // Focus follows the pointer, so key events reach the view under it without a click.
        if (!viewer->hasFocus())
            viewer->setFocus(Qt::MouseFocusReason);
        return false;
    default:
        return false;
    }
}

bool iViewerEventHandler::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object*,
                                 osg::NodeVisitor*) {
    // 1.-2. A viewer's event, and the on-screen buttons first.
    auto* viewer = dynamic_cast<iViewer*>(&aa);
    // The viewer is itself the action adapter OpenSceneGraph passes in, hence the cast.
    if (!viewer)
        return false;
    if (processViewButtons(viewer, ea, aa))
        return true;

    // 3. The layer and the current tool. The manager is asked each time: the one made last is the
    // instance, and a pointer kept from an earlier one could be left dangling.
    auto* layer = dynamic_cast<iGeometricsLayer*>(viewer->getViewModel());
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    iInteractor* tool = manager ? manager->getCurrentInteractor() : nullptr;
    // The buttons were served above, so they work even without a layer or a current tool.
    if (!layer || !tool)
        return false;
    const osgGA::GUIEventAdapter::EventType type = ea.getEventType();
    const float x = ea.getX();
    const float y = ea.getY();
    // A press or a key is the user's next action: a final message held on show gives way.
    if (type == osgGA::GUIEventAdapter::PUSH || type == osgGA::GUIEventAdapter::KEYDOWN)
        manager->userActed();

    // 4. Locked: binding only.
    if (viewer->getLockInteractors()) {
        manager->setCurrentViewer(viewer);
        tool->setViewer(viewer);
        // A layer the tool already has is kept here, whereas the unlocked path below replaces it
        // unless the tool's layer is locked.
        if (!tool->getGeometricsLayer())
            tool->setGeometricsLayer(layer);
        if (type == osgGA::GUIEventAdapter::MOVE && !viewer->hasFocus())
            viewer->setFocus(Qt::MouseFocusReason);
        return false;
    }

    // 5. The point of the working plane under the cursor; none when the ray misses the plane.
    iInputPlane* plane = viewer->getIPlane();
    osg::Vec3f P(0, 0, 0);
    // P stays at the origin when there is no plane or the ray misses it, so code below has to
    // check onPlane before trusting it.
    bool onPlane = plane && viewer->computeIPlaneIntersection(plane->getCoordinateSystem(), x, y, P);
    const bool wasIdle = tool->getState() == iInteractor::StateIdle;

    // 6. The manipulators.
    if (GantorManager* manipulators = GantorManager::getInstance())
        if (!manipulators->getGeometricsLayer())
            manipulators->setGeometricsLayer(layer);
    // Taken events end here, before the tool is bound to this viewer or gets a point.
    if (processManipulators(viewer, tool, ea, P))
        return true;
    // A manipulator's drag that failed may still have changed the stack.
    tool = manager->getCurrentInteractor();
    if (!tool)
        return false;

    // 7. Binding.
    manager->setCurrentViewer(viewer);
    tool->setViewer(viewer);
    if (!tool->isGeometryLayerLocked())
        tool->setGeometricsLayer(layer);

    // 8.-9. Snaps and the ortho switch.
    HandlerStatics& s = statics();
    // Taken out on each event that gets this far and put back below only on a snap, so the label
    // vanishes as soon as nothing is snapped.
    if (s.snapLabel)
        layer->getInteractiveLayer()->removeChild(s.snapLabel.get());
    // Q is the snapped or ortho point on which the constraint and the label are based; P becomes
    // the point finally delivered.
    osg::Vec3f Q = P;
    iBaseSnap* hit = nullptr;
    const int step = tool->getCurrentStep();
    // The ortho switch sits inside this test too, so a tool that refuses snaps is not held to the
    // axes either.
    if (onPlane && tool->getAcceptSnap()) {
        const std::vector<iBaseSnap*> snaps = iGeometricsLayer::getSnapObjectsList();
        hit = iBaseSnap::snapMulti(snaps, layer, viewer, P, osg::Vec2f(x, y));
        if (hit)
            Q = P;
        if (s.orthoEnabled && step % 2 == 1) {
            // Done in the tool's own frame, so the axes kept are the tool's and not the world's.
            const osg::Vec3f local = Q * tool->getWorldToLocalMatrix();
            const osg::Vec3f last = tool->getLastReleasedPos().getLocalPos();
            osg::Vec3f d = local - last;
            d.normalize();
            // Keeps the axis with the larger movement, x on a tie. From (10, 10, 0) to (14, 11, 0)
            // the differences are 4 and 1, so the point becomes (14, 10, 0). With no movement
            // normalize() leaves zero, x wins and the point stays at the last one.
            const osg::Vec3f kept = std::fabs(d.x()) >= std::fabs(d.y())
                                        ? osg::Vec3f(local.x(), last.y(), local.z())
                                        : osg::Vec3f(last.x(), local.y(), local.z());
            P = Q = kept * tool->getLocalToWorldMatrix();
        }
    }

    // 10. The tool's step constraint.
    if (onPlane && step > 0) {
        const int c = tool->getIPlaneConstraint(step);
        const osg::Vec3f L = tool->getLastReleasedPos().getGlobalPos();
        const osg::Vec3f d = Q - L;
        // The constraint is a set of axis bits, 1 for x, 2 for y, 4 for z; z alone is handled
        // apart, because movement in the working plane gives no height.
        if (c != 4) {
            // Axes without their bit keep the last released value, in world coordinates. With c =
            // 3, last point (1, 1, 0) and Q (4, 5, 2) the result is (4, 5, 0); with c = 1 it is
            // (4, 1, 0).
            P = L + osg::Vec3f((c & 1) ? d.x() : 0.f, (c & 2) ? d.y() : 0.f, (c & 4) ? d.z() : 0.f);
        } else {
            // Height only: the plane through the last point (or through Q when Q is off the
            // working plane) spanned by the working plane's y axis and normal.
            const iCoordinateSystem cs = plane->getCoordinateSystem();
            const osg::Vec3f& N = cs.getNormal();
            const osg::Vec3f B = std::fabs(N * (Q - cs.getOrigin())) <= 1e-5f ? L : Q;
            const iCoordinateSystem heightPlane(B, cs.getUp(), N, cs.getRight());
            osg::Camera* camera = viewer->getCamera();
            // Stays false unless the new intersection succeeds, so a missing viewport or a plane
            // seen edge-on gives the tool no point.
            onPlane = false;
            if (camera && camera->getViewport()) {
                // Projects Q back to window coordinates instead of using the cursor, so a snapped
                // or ortho point decides which camera line is cut with the height plane.
                const osg::Vec3d window = osg::Vec3d(Q) * camera->getViewMatrix() *
                                          camera->getProjectionMatrix() *
                                          camera->getViewport()->computeWindowMatrix();
                onPlane =
                    viewer->computeIPlaneIntersection(heightPlane, float(window.x()), float(window.y()), P);
            }
        }
    }

    // 11. The snap label.
    if (hit) {
        if (!s.snapLabel) {
            s.snapLabel = new iPointQuote;
            iNodeGroup::setNodeFlag(s.snapLabel.get(), iNodeFlag::Selectable, false);
        }
        // Shows Q, not P: the label names the place that was snapped to, even when the constraint
        // moves the delivered point elsewhere.
        s.snapLabel->setText(snapLabelText(Kestrum::getClassAlias(hit->getClassName()), Q));
        s.snapLabel->setPosition(Q);
        s.snapLabel->updateGeometry(false);
        layer->getInteractiveLayer()->insertChild(0, s.snapLabel.get());
    }

    // 12.-14. The input point and the construction cross.
    osg::MatrixTransform* cross = crossIn(layer);
    const osg::Vec3f local = plane ? P * plane->getInverseMatrix() : P;
    // Normalised and window positions are valid in either case; off the plane only the local and
    // global ones are zero.
    const iIAPoint point(osg::Vec3f(ea.getXnormalized(), ea.getYnormalized(), 0), osg::Vec3f(x, y, 0),
                         onPlane ? local : osg::Vec3f(0, 0, 0), onPlane ? P : osg::Vec3f(0, 0, 0));
    if (onPlane && plane && tool->getAllowConstructionLines()) {
        // The translation is applied in plane coordinates first and the plane's matrix after it,
        // so the centre lands on P and the lines run along the plane's axes.
        cross->setMatrix(osg::Matrixd::translate(local) * plane->getMatrix());
        setFlag(layer, cross, iNodeFlag::Visible, true);
    } else {
        setFlag(layer, cross, iNodeFlag::Visible, false);
    }

    // 15.-16. An idle tool starts at the first point it gets.
    if (wasIdle && onPlane) {
        // The event that starts the tool is also delivered below, so a first MOVE reaches it
        // twice.
        tool->start();
        tool->move(point);
    }
    // Recorded only now, since crossIn() needed the previous layer to take the cross out of it.
    s.crossLayer = layer;
    const unsigned int keyMod = getKeyMod(ea);
    // Set before the delivery, so the tool handles this event with the modifiers that belong to
    // it.
    tool->setKeyModifiers(keyMod);

    // 17. The event itself.
    const iView::iViewLookup lookup = viewer->getCurrentViewLookup();
    switch (type) {
    case osgGA::GUIEventAdapter::MOVE:
        if (!viewer->hasFocus())
            viewer->setFocus(Qt::MouseFocusReason);
        return onPlane ? tool->move(point) : false;
    case osgGA::GUIEventAdapter::DRAG:
        return onPlane ? !tool->move(point) : false;
    case osgGA::GUIEventAdapter::PUSH: {
        // The mask holds all buttons now down, so a press while another button is held matches
        // none of the cases: left with right gives 5 and is ignored.
        const int buttons = ea.getButtonMask();
        // The layer becomes current before the tool sees the click, and this happens even when the
        // click misses the plane.
        if (buttons == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON &&
            iLayersManager::getCurrentLayer() != layer)
            iLayersManager::setCurrentLayer(layer->getModelId());
        switch (buttons) {
        case osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON:
            return onPlane ? tool->click(point) : false;
        case osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON:
            if (lookup > iView::Parallel)
                return false; // the camera manipulator pans
            pushDragTool(manager, new iPanIA, nullptr, keyMod, point);
            return true;
        case osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON:
            // The modifier code must match exactly: Shift alone pans and Ctrl alone zooms. Any
            // other combination, or none, falls through to the rotation, which only the Parallel
            // view offers.
            if (lookup <= iView::Parallel && keyMod == 2) {
                pushDragTool(manager, new iPanIA, viewer, keyMod, point);
                return true;
            }
            if (lookup <= iView::Parallel && keyMod == 1) {
                pushDragTool(manager, new iZoomInteractiveIA, viewer, keyMod, point);
                return true;
            }
            if (lookup == iView::Parallel) {
                pushDragTool(manager, new iRotateViewIA, viewer, keyMod, point);
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    case osgGA::GUIEventAdapter::RELEASE: {
        const int button = ea.getButton();
        // Up to Parallel the middle and right buttons start drag tools above, which need the
        // release to finish. In the later views only the left button belongs to the tool.
        const bool delivered = lookup <= iView::Parallel
                                   ? (button == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON ||
                                      button == osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON ||
                                      button == osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON)
                                   : button == osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON;
        if (!delivered)
            return false;
        if (onPlane)
            return tool->release(point);
        // Off the plane, a press the tool took still ends, where the tool last was.
        return tool->getClicked() ? tool->release(tool->getCurrentPos()) : false;
    }
    case osgGA::GUIEventAdapter::KEYDOWN: {
        // With Ctrl or Alt held a key is a command's shortcut (Ctrl+Z, Ctrl+Shift+Z, ...), never
        // a key of the view's table nor of its tool.
        if (keyMod & (KeyModCtrl | KeyModAlt))
            return false;
        iInteractorInputHandler* input = manager->getInputHandler();
        const bool typing = input && input->isBusy();
        const int key = ea.getKey();
        // Keys in this first switch are looked at even while a value is being typed; those in the
        // second switch only when nothing is.
        switch (key) {
        case KeyEscape:
            tool->cancel();
            return false;
        case KeyReturn:
            // While typing, Enter just ends the entry; with the busy flag cleared, a second Enter
            // can close the tool if it accepts.
            if (tool->canAccept() && !typing)
                tool->close();
            else if (input)
                input->setBusy(false);
            return false;
        case KeyZoomAll: {
            iInteractor* zoom = new iZoomAllIA;
            zoom->setKeyModifiers(keyMod);
            // Only pushed; unlike the two zoom tools below it gets neither a viewer nor a start()
            // here.
            pushTool(manager, zoom);
            return false;
        }
        case KeyZoomSelected: {
            iInteractor* zoom = new iZoomSelectedIA;
            zoom->setKeyModifiers(keyMod);
            pushTool(manager, zoom);
            return false;
        }
        case KeyZoomWindow:
        case KeyZoomInteractive: {
            iInteractor* zoom = key == KeyZoomWindow ? static_cast<iInteractor*>(new iZoomWindowIA)
                                                     : static_cast<iInteractor*>(new iZoomInteractiveIA);
            zoom->setKeyModifiers(keyMod);
            zoom->setViewer(viewer);
            // Started only after a successful push, because a refused tool has been deleted.
            if (pushTool(manager, zoom))
                zoom->start();
            return false;
        }
        case KeyDelete: {
            // The manager's layer takes precedence over the layer of the viewer that has the
            // focus.
            iGeometricsLayer* target = manager->getGeometricsLayer() ? manager->getGeometricsLayer() : layer;
            // One undo step before the objects go, as the layer views do.
            if (target->getSelectionCount() > 0)
                if (iLayersManager* layers = iLayersManager::getInstance())
                    layers->storeForUndo(iTranslate("Elimina"));
            target->removeSelectedObjects();
            return false;
        }
        default:
            break;
        }
        if (typing)
            return false;
        switch (key) {
        case KeyBackSpace:
            tool->goBack();
            return false;
        case KeySpace:
            viewer->resetToHome();
            return false;
        case KeyUpperS:
            // Used up without any action, so the tool does not receive this key.
            return true;
        default:
            return tool->keyPressed(key);
        }
    }
    case osgGA::GUIEventAdapter::KEYUP:
        // Not filtered by modifiers or typing as KEYDOWN is, so a tool can get the release of a
        // key whose press it was not given.
        return tool->keyReleased(ea.getKey());
    case osgGA::GUIEventAdapter::SCROLL:
        // Extents change by (1 + f) squared: scrolling up multiplies them by 1.21 and shows more,
        // any other motion by 0.81. One step each way leaves 0.9801, not exactly the start.
        viewer->zoomFactor(ea.getScrollingMotion() == osgGA::GUIEventAdapter::SCROLL_UP ? 0.1 : -0.1);
        return false;
    default:
        return false;
    }
}
