#pragma once
// The product's main window: the main window of the user interface with the product's UI mode
// (main UI id "dEdivoru", mode tab "Vesk"), the ribbon tab "&Vista" with the commands that show
// and hide the objects of the layer "iGeometricsLayer", the about box and a close guard.
//
// The launcher constructs it once, before any plug-in is loaded, so the tab
// "Sarnet::SarnetMainUI::iRibbonViewTab" and its groups "pOndrelMainWindow::Visualizza" and
// "pOndrelMainWindow::Nascondi" exist when plug-ins look them up to add their own buttons.
//
// Closing asks every UI mode, in the order they were added, whether the application may quit
// (iMainUI::canQuit); the first that answers false keeps the window open and the modes after it
// are not asked. The question about unsaved changes is the family main UI's.
//
// GUI thread only.

#include "brenmoui_export.h"

#include "framework/mainui/SarnetMainWindow.h"

class QCloseEvent;

class BRENMOUI_EXPORT pOndrelMainWindow : public SarnetMainWindow {
    Q_OBJECT

public:
    static constexpr const char* MainUIId = "dEdivoru";
    static constexpr const char* ViewTabId = "Sarnet::SarnetMainUI::iRibbonViewTab";
    static constexpr const char* ShowGroupId = "pOndrelMainWindow::Visualizza";
    static constexpr const char* HideGroupId = "pOndrelMainWindow::Nascondi";

    // The main window, titled with the facade's "<name> - <version>", the product UI mode under
    // "dEdivoru", the tab "&Vista" with its five commands and the about box.
    explicit pOndrelMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~pOndrelMainWindow() override;

    // The base's post step, then "iGeometricsLayer" becomes the current layer.
    void postInitialize() override;

public Q_SLOTS:
    // The layer operations of the same name on "iGeometricsLayer"; nothing without that layer.
    void showAll();
    void showSelected();
    void hideAll();
    void hideSelected();
    // Hides every object that is not selected (no exception).
    void hideUnSelected();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// "Vesk - 1.0.4": the product's name and version, fixed here (not the facade's), as one static
// zero-terminated text filled on the first call; every call returns the same pointer.
extern "C" BRENMOUI_EXPORT const char* getVersionString();
