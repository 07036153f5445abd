/*
 * Keeps the list of live viewers and does for them what concerns all viewers together: repainting,
 * resetting and setting the background colour. A colour change arrives as a property signal and
 * ends in the clear colour of each viewer's camera. A second list, independent of any manager
 * object, holds plain widgets with a callback that answers for their renderer masks; the mask
 * query asks both lists. Viewers drop out through their destroyed signal, widgets by explicit
 * removal or once Qt has deleted them.
 */
#include "framework/scene/viewer/iViewerManager.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "framework/scene/document/iColor4Korrin_viewerbgview.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/viewer/iViewer.h"

#include "platform/kestrum/iClass.h"

KESTRUM_REGISTER(iViewerManager)

namespace {

// Null until a manager is constructed; the manager constructed last takes the slot.
iViewerManager*& viewerManagerSlot() {
    static iViewerManager* manager = nullptr;
    return manager;
}

// The settings node of the background colour, or null.
Kestrum* backgroundNode() {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    if (!layer)
        return nullptr;
    return dynamic_cast<Kestrum*>(layer->findObjectByName(iColor4Korrin_viewerbgview::PropertyName));
}

} // namespace

// The colour node must already be in the settings layer, since the subscription is attempted only
// here.
iViewerManager::iViewerManager(QObject* parent) : QObject(parent) {
    viewerManagerSlot() = this;
    if (auto* node = dynamic_cast<iColor4Korrin_viewerbgview*>(backgroundNode()))
        if (iClass* cls = node->getClass())
            if (iProperty* property = cls->getProperty(iColor4Korrin_viewerbgview::PropertyName, true))
                property->sigValueChanged.connect(this, &iViewerManager::slotSettingChanged);
}

iViewerManager::~iViewerManager() {
    // Viewers can outlive the manager; without the disconnect their destroyed signal would call
    // into a dead object.
    for (iViewer* viewer : _viewers)
        viewer->sigDestroyed.disconnect(this);
    // A newer manager may hold the slot by now and must keep it.
    if (viewerManagerSlot() == this)
        viewerManagerSlot() = nullptr;
}

iViewerManager* iViewerManager::getInstance() {
    return viewerManagerSlot();
}

osg::Vec4f iViewerManager::backgroundColor() {
    if (Kestrum* node = backgroundNode()) {
        try {
            return node->getPropertyValue<iColor4>(iColor4Korrin_viewerbgview::PropertyName);
        } catch (const TypeMismatchError&) {
            // another class or another type: the default below
        }
    }
    // Used without a settings layer, without the node or on a type mismatch: about (0.243, 0.290,
    // 0.384), opaque.
    return osg::Vec4f(62.f / 255.f, 74.f / 255.f, 98.f / 255.f, 1.f);
}

namespace {
struct MaskWidget {
    // Turns null when Qt deletes the widget, so a leftover entry can be recognised and dropped.
    QPointer<QWidget> widget;
    iViewerManager::MaskQuestion question;
};
std::vector<MaskWidget>& maskWidgets() {
    static std::vector<MaskWidget> widgets;
    return widgets;
}
} // namespace

// Registering a widget again keeps its first question.
void iViewerManager::addViewer(QWidget* widget, MaskQuestion isRendererMaskEnabled) {
    if (!widget || !isRendererMaskEnabled)
        return;
    for (const MaskWidget& entry : maskWidgets())
        if (entry.widget == widget)
            return;
    maskWidgets().push_back({widget, std::move(isRendererMaskEnabled)});
}

void iViewerManager::removeViewer(QWidget* widget) {
    auto& widgets = maskWidgets();
    widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                 [widget](const MaskWidget& entry) { return entry.widget == widget; }),
                  widgets.end());
}

// True when a visible widget or viewer other than besides has the mask on; hidden ones do not
// count. Entries of deleted widgets are purged first because the loop dereferences the pointer.
// Without a manager only the widgets are asked.
bool iViewerManager::isMaskEnabled(int mask, const QWidget* besides) {
    auto& widgets = maskWidgets();
    widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                 [](const MaskWidget& entry) { return entry.widget.isNull(); }),
                  widgets.end());
    for (const MaskWidget& entry : widgets)
        if (entry.widget != besides && entry.widget->isVisible() && entry.question(unsigned(mask)))
            return true;
    iViewerManager* manager = viewerManagerSlot();
    if (!manager)
        return false;
    for (iViewer* viewer : manager->_viewers)
        if (viewer != besides && viewer->isVisible() && viewer->isRendererMaskEnabled(unsigned(mask)))
            return true;
    return false;
}

// The duplicate check also prevents a second connection to the same signal.
void iViewerManager::addViewer(iViewer* viewer) {
    if (!viewer || _viewers.contains(viewer))
        return;
    viewer->sigDestroyed.connect(this, &iViewerManager::slotViewerDestroyed);
    _viewers.append(viewer);
}

void iViewerManager::slotViewerDestroyed(Kestrum* object) {
    if (!object)
        return;
    // The signal delivers a Kestrum pointer, so the match goes by unique id. One removal is
    // enough, as addViewer admits no duplicates.
    for (int i = 0; i < _viewers.size(); ++i)
        if (_viewers[i]->getUniqueId() == object->getUniqueId()) {
            _viewers.removeAt(i);
            return;
        }
}

void iViewerManager::paintViewers() {
    if (!viewerManagerSlot())
        return;
    // Iterating over a copy keeps the loop valid if a repaint changes _viewers.
    const QList<iViewer*> viewers = _viewers;
    for (iViewer* viewer : viewers)
        if (viewer->isVisible())
            viewer->updateGL();
}

// Hidden viewers are skipped and keep their view, plane and clip box.
void iViewerManager::resetAll() {
    const QList<iViewer*> viewers = _viewers;
    for (iViewer* viewer : viewers) {
        if (!viewer->isVisible())
            continue;
        viewer->getCurrentView()->resetToHome();
        viewer->setViewLookup(viewer->getCurrentViewLookup());
        viewer->resetIPlane();
        viewer->setClipBoxEnabled(false);
        // A default-constructed box is empty (minimum above maximum), so no old extent remains.
        viewer->setClipBoxData(osg::BoundingBoxf(), osg::Matrixd::identity());
    }
}

void iViewerManager::applySettingsChanges() {
    applyColor(backgroundColor());
}

void iViewerManager::slotSettingChanged(Kestrum* object, iProperty*) {
    // A settings file is read whole before its settings replace the live ones: the colour comes
    // from the setting that changed, which may not be in the settings layer yet.
    auto* setting = dynamic_cast<iColor4Korrin_viewerbgview*>(object);
    if (setting && setting->get_name() == iColor4Korrin_viewerbgview::PropertyName)
        applyColor(setting->get_Korrin_viewerbg());
    else
        applySettingsChanges();
}

// Hidden viewers get the colour too. Nothing here requests a repaint; the colour shows when a
// viewer is next drawn.
void iViewerManager::applyColor(const osg::Vec4f& colour) {
    for (iViewer* viewer : _viewers)
        viewer->getCamera()->setClearColor(colour);
}
