#pragma once
// The main UI mode for modelling geometry: a SarnetMainUI whose status bar also carries, bound to
// one geometrics layer named at construction,
//  - the cursor coordinates ("Coordinate: ... X: 1.500 m, Y: ..."),
//  - the toggle "Griglia" (it changes only its own checked state),
//  - the group "Selezione": the selection filter switch "Filtra" and its class popup,
//  - the switch "Ortho" (the viewers' ortho switch),
//  - the group "Snaps": the toggles G, P, V, I, C of the five snap modes, the snap filter switch
//    "Filtra" and its class popup.
// The snap toggles and the ortho switch take the values saved in the state files "Snap" (one
// bool per snap class) and "Ortho" ("active") at construction; each toggle rewrites its file.
// A snap class missing from an existing "Snap" file starts off; without the file the snaps
// keep their state. The filter popups list each geometric class present in the layer once,
// leaving out the classes whose class user data holds "iselfilterhidden" (selection) or
// "isnapfilterhidden" (snap).
//
// With an empty layer name, or one that names no geometrics layer, there are no snap toggles and
// the filters do nothing; the other widgets work.
//
// Registered as "SarnetGeomMainUI" (parent "SarnetMainUI", version 1); made by name it has an
// empty layer name and id. GUI thread only.

#include "framework/mainui/SarnetMainUI.h"

#include <QList>

#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QStatusIndicator;
class iBaseSnap;
class iClassFilterItem;
class iGeometricsLayer;
class iIAPoint;

class SARNET_EXPORT SarnetGeomMainUI : public SarnetMainUI {
    Q_OBJECT
    KESTRUM_DECLARE(SarnetGeomMainUI, SarnetMainUI, 1)

public:
    explicit SarnetGeomMainUI(const std::string& layerName = std::string(),
                              const std::string& mainUIId = std::string());
    ~SarnetGeomMainUI() override;

    const std::string& getLayerName() const { return m_layerName; }

    // A checkable toggle for the snap class (checked when its snap is active) in the group
    // "Snaps"; nothing when there is no snap object of that class for the layer.
    void registerSnapClass(const std::string& snapClass, const QString& text, const QString& toolTip,
                           const QString& statusTip, const QString& iconPath);
    // The snap object of the class, registered first when missing; null without a geometrics
    // layer of the stored name or when the class cannot be registered.
    iBaseSnap* getSnapObject(const std::string& snapClass);

    // The cursor moved: its world position in the coordinates label.
    void slotInteractorMoved(iIAPoint point);

    QAction* gridAction() const { return m_gridAction; }
    QAction* selectionFilterAction() const { return m_selFilterAction; }
    QAction* selectionFilterSettingsAction() const { return m_selFilterSettingsAction; }
    QAction* snapFilterAction() const { return m_snapFilterAction; }
    QAction* snapFilterSettingsAction() const { return m_snapFilterSettingsAction; }
    QAction* orthoAction() const { return m_orthoAction; }
    QActionGroup* snapActionGroup() const { return m_snapGroup; }
    QStatusIndicator* gridIndicator() const { return m_gridIndicator; }
    QStatusIndicator* selectionIndicator() const { return m_selIndicator; }
    QStatusIndicator* orthoIndicator() const { return m_orthoIndicator; }
    QStatusIndicator* snapsIndicator() const { return m_snapsIndicator; }
    QLabel* coordinatesLabel() const { return m_coordinates; }

public Q_SLOTS:
    void snapActionTriggered(QAction* action);
    void saveSnapSettings();
    void updateSnapActions();
    void orthoStateChanged(bool on);
    void saveOrthoState();
    void updateOrthoState();
    // No effect: the toggle "Griglia" keeps only its own checked state.
    void gridStateChanged(bool on);
    void saveGridState();
    void updateGridState();
    void selectionFilterStateChanged(bool on);
    void snapFilterStateChanged(bool on);
    // Open the class filter popups.
    void selectionFilterTriggered(bool checked);
    void snapFilterTriggered(bool checked);
    // Apply the checked classes of a popup.
    void selectionFilterChanged(QList<iClassFilterItem*> items);
    void snapFilterChanged(QList<iClassFilterItem*> items);

private:
    // The named layer when it is a geometrics layer, else null.
    iGeometricsLayer* geometricsLayer() const;
    // The class filter popup of the selection (snap = false) or of the snaps.
    void openFilterPopup(bool snap);

    std::string m_layerName;
    QAction* m_gridAction = nullptr;
    QAction* m_selFilterAction = nullptr;
    QAction* m_selFilterSettingsAction = nullptr;
    QAction* m_snapFilterAction = nullptr;
    QAction* m_snapFilterSettingsAction = nullptr;
    QAction* m_orthoAction = nullptr;
    QStatusIndicator* m_gridIndicator = nullptr;
    QStatusIndicator* m_selIndicator = nullptr;
    QStatusIndicator* m_orthoIndicator = nullptr;
    QStatusIndicator* m_snapsIndicator = nullptr;
    QActionGroup* m_snapGroup = nullptr;
    QLabel* m_coordinates = nullptr;
};
