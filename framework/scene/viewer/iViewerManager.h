#pragma once
// The process-wide list of viewers. It repaints the visible ones (the main window's timer calls
// paintViewers), tells the renderers whether any visible viewer shows a mask, gives every viewer
// the background colour of the setting "Korrin_viewerbg" and resets all visible viewers.
//
// The first viewer initialised creates the manager as a child of the application object when
// none exists; every constructor makes the new manager the instance. A viewer joins the list in
// its init and leaves it when its registry object is destroyed. The list does not own them.
//
// GUI thread only.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <QList>
#include <QObject>

#include <functional>

#include <osg/Vec4f>

class iProperty;
class iViewer;
class QWidget;

class KORRIN_EXPORT iViewerManager : public QObject, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iViewerManager, Kestrum, 1)

public:
    explicit iViewerManager(QObject* parent = nullptr);
    ~iViewerManager() override;

    // The manager constructed last (null before any, and after it is destroyed).
    static iViewerManager* getInstance();
    QList<iViewer*>& getViewers() { return _viewers; }

    // Whether a visible viewer has an enabled mask item that shares a bit with `mask`; false
    // without a manager or a viewer.
    // Whether a visible view (other than `besides`) shows the renderer mask.
    static bool isMaskEnabled(int mask, const QWidget* besides = nullptr);

    // Other widgets that show document geometry without being an iViewer answer for renderer
    // masks through a question of their own: isMaskEnabled asks them too while they are visible.
    // A widget leaves with removeViewer or when it is destroyed. Nothing for a null widget, one
    // already listed or an empty question.
    using MaskQuestion = std::function<bool(unsigned int mask)>;
    static void addViewer(QWidget* widget, MaskQuestion isRendererMaskEnabled);
    static void removeViewer(QWidget* widget);

    // The background colour of the setting: the property "Korrin_viewerbg" of the settings node
    // of that name, or (62, 74, 98, 255) / 255 when the node is missing, is of another class or
    // holds another type.
    static osg::Vec4f backgroundColor();

public Q_SLOTS:
    // Repaints every visible viewer of the list.
    void paintViewers();
    // Every visible viewer: home of its current view, input plane reset, clip box off and
    // emptied (so that it is fitted to the scene when switched on again).
    void resetAll();
    // The setting's colour becomes the clear colour of every viewer, visible or not.
    void applySettingsChanges();

public:
    void slotViewerDestroyed(Kestrum* object);
    // The setting's descriptor reports a change of one setting object.
    void slotSettingChanged(Kestrum* object, iProperty* property);

protected:
    friend class iViewer;
    void addViewer(iViewer* viewer);

private:
    void applyColor(const osg::Vec4f& colour);

    QList<iViewer*> _viewers;
};
