#pragma once
// The event handler of the viewers: the view container puts one on each viewer it makes. Every
// GUI event of the viewer goes, in this order, to the on-screen buttons, to the manipulators and
// to the current tool of the interactor manager. For the tool the cursor becomes a point of the
// viewer's working plane, moved by the active snaps, the ortho switch and the tool's step
// constraint. The handler also starts the navigation tools from buttons and keys, shows the
// name and coordinates of the snap that applied, and draws a dashed cross through the point.
// Events it does not consume go on to the viewer's camera manipulator.
//
// Where the cursor ray misses the working plane (a perspective view above the horizon, a plane
// seen edge-on) there is no point: moves, drags and left presses do not reach the tool, and a
// release that ends a press the tool received arrives at the tool's current point. Buttons,
// manipulators, keys, the wheel and the navigation tools, which use only the window position,
// work as everywhere.
//
// Positions are OpenSceneGraph window coordinates (pixels, origin at the bottom left). The key-
// modifier code handed to the tools: bit value 1 Ctrl, 2 Shift, 4 Alt.
//
// The snap label and the cross are shared by every handler for the whole process and move to
// the layer of the viewer that sends events. GUI thread only.

#include "korrin_export.h"

#include <osgGA/GUIEventHandler>

class iBaseManipulator;
class iInteractor;
class iViewer;
class iViewerBaseButton;

class KORRIN_EXPORT iViewerBaseEventHandler : public osgGA::GUIEventHandler {
public:
    iViewerBaseEventHandler() = default;
    iViewerBaseEventHandler(const iViewerBaseEventHandler& other,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Object(other, copyop), osg::Callback(other, copyop), osgGA::GUIEventHandler(other, copyop) {}
    META_Object(Korrin, iViewerBaseEventHandler)

        using osgGA::GUIEventHandler::handle;
    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                osg::NodeVisitor* visitor) override;

protected:
    ~iViewerBaseEventHandler() override = default;
};

class KORRIN_EXPORT iViewerEventHandler : public iViewerBaseEventHandler {
public:
    iViewerEventHandler() = default;
    iViewerEventHandler(const iViewerEventHandler& other,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Object(other, copyop), osg::Callback(other, copyop), iViewerBaseEventHandler(other, copyop) {}
    META_Object(Korrin, iViewerEventHandler)

        using iViewerBaseEventHandler::handle;
    // True when the event is consumed.
    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa, osg::Object* object,
                osg::NodeVisitor* visitor) override;

    // Press, release, drag, hover of the on-screen buttons; true when a button took the event.
    bool processViewButtons(iViewer* viewer, const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    // Press and release on a manipulator (the release starts its drag); true when consumed.
    bool processManipulators(iViewer* viewer, iInteractor* interactor, const osgGA::GUIEventAdapter& ea,
                             osg::Vec3f& point);
    // The manipulator under the window position, the child one when the pick runs through one
    // of its children; null when none is under it.
    iBaseManipulator* findChildManipulator(iViewer* viewer, float x, float y);
    // The first visible button of the viewer's layout under the window position, or null.
    iViewerBaseButton* getButton(iViewer* viewer, int x, int y);
    // 1 Ctrl, 2 Shift, 4 Alt, combined; 0 without modifiers.
    unsigned int getKeyMod(const osgGA::GUIEventAdapter& ea);

    // The ortho switch of the main window (off at start).
    static void setOrthoEnabled(bool enabled);
    static bool getOrthoEnabled();

protected:
    ~iViewerEventHandler() override = default;
};
