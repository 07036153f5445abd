#pragma once
// The application's main window: the shell's main window with the window skin, the dock of
// the dynamic help, the tip of the day, the start-up chooser of project types, the F7 grab of
// the widget under the cursor to the clipboard, and the 16 ms timer that drives the running
// tools, the layers and the repaint of the viewers (iMainLoop).
//
// The launcher constructs the window before the facade (Sarnet) and hands it over; the tick
// does nothing until the facade has given the window its layers manager and interactor
// manager. The product's window derives from this one and overrides showEvent and iMainLoop,
// calling these.
//
// Skin: the value of the setting "Sarnet_currentskin" (iMapListSarnet_currentskingui):
//   0 "Zenthar Onyx"  style "istyle", dark palette    (the style plug-in is loaded if needed)
//   1 "Zenthar Slate" style "istyle", grey palette
//   2 "Windows XP", 3 "Windows Vista", 4 "Fusion": that style, the palette the application
//     had when the window was constructed
// A style that cannot be made ("WindowsXP" and "WindowsVista" do not exist here) leaves the
// current style; the palette is set all the same. Other values change nothing. The skin is
// applied at construction, at the first show, and whenever the setting announces a change
// (its setter, reading the settings file, restoring the default).
//
// State files (iSettings): "TipOfTheDay" keeps "currentTip" (the tip after the one last shown)
// and "showAtStartup"; "StartupWidget" keeps "showAtStartup".
//
// Not registered with the class registry. GUI thread only.

#include "sarnet_export.h"

#include "framework/gui/shell/iMainWindow.h"

#include <QPalette>
#include <QPointer>

class QDockWidget;
class QCloseEvent;
class QShowEvent;
class QTimer;
class iDynamicHelp;
class iInteractorManager;
class iStartUpWidget;
class iTipOfTheDay;

class SARNET_EXPORT SarnetMainWindow : public iMainWindow {
    Q_OBJECT

public:
    // The main-loop timer's period.
    static constexpr int LoopInterval = 16;

    // In this order: the application's palette saved as the default; the skin setting's
    // change notification connected to currentSkinChanged; title "Sarnet"; the instance; the
    // hidden dynamic help at <application folder>/help/<language>/dhelp/Indice.html; the
    // action "dynamicHelp" (through the facade; the window becomes its parent); the
    // application-wide shortcut F7; the skin; the main-loop timer, started.
    explicit SarnetMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~SarnetMainWindow() override;

    // The window constructed last (null once it is gone).
    static SarnetMainWindow* getInstance();
    // The application's palette when the last window was constructed.
    static QPalette defaultPalette();

    void setInteractorManager(iInteractorManager* manager) { m_interactorManager = manager; }
    iInteractorManager* getInteractorManager() const { return m_interactorManager; }

    // The first direct child widget whose property "iuniqueid" equals id, or null.
    QWidget* findWidgetById(int id) const;

    iDynamicHelp* dynamicHelp() const { return m_dynamicHelp; }
    QDockWidget* helpDock() const;
    iTipOfTheDay* tipOfTheDay() const;
    iStartUpWidget* startupWidget() const;
    QTimer* mainLoopTimer() const { return m_timer; }

public Q_SLOTS:
    // One tick: nothing without a layers manager or an interactor manager, or while the
    // layers manager's loop is locked; else the interactor manager's loop, the layers
    // manager's loop, and the repaint of every viewer unless a modal widget is active or the
    // window is not visible.
    virtual void iMainLoop();
    // Creates the tool named by the sending action's "interactorClass" and pushes it on the
    // interactor manager as a stacked tool.
    void interactorActionTriggered();
    // Applies the skin of the setting.
    void currentSkinChanged();
    void setupDefaultStyle() { currentSkinChanged(); }
    // First use: the dock "Help Dinamico" in the right area, shown. Then a visible dock is
    // made floating and hidden, a hidden one docked and shown. A visible dock shares a tab
    // with the first other visible dock of the right area; "dynamicHelp" is checked while it
    // is visible.
    void showHideDynHelp();
    // Copies an image of the widget under the cursor to the clipboard; nothing without one.
    void grabActiveWidget();
    // Opens the chooser "Scelta tipo di progetto" (window-modal, not blocking) when there are
    // start-up entries; it is made once.
    void showStartupWidget();
    // Reads "showAtStartup" of "TipOfTheDay" (default true): sets the tip window's check box,
    // makes the tip "currentTip" current and shows the window, raised over this one, when the
    // flag is true and there are tips (without a tips file it would be empty).
    void showTipOfTheDayAtStartup();
    // Opens the chooser when "showAtStartup" of "StartupWidget" is true or missing.
    void showStartupWidgetAtStartup();
    // The tip window (hidden) over <application folder>/tips/totd.txt; the two above on the
    // next turn of the event loop, once this window has been shown, so that the window manager
    // puts them over it.
    void initTipOfTheDay();

    // Writers of the state files.
    void curTipChanged(int index);
    void tipVisibleAtStartupChanged(bool visible);
    void startupVisibleAtStartupChanged(bool visible);

protected:
    // The base's; on the first show of the process, the skin again and the tip of the day.
    void showEvent(QShowEvent* event) override;
    // Accepted: every other window of the program still shown is closed too (the tip of the
    // day, the help and tutorial windows), so that closing this window ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    // The skin setting announced a change: the skin is applied on the next turn of the event
    // loop.
    void skinSettingChanged();

    iInteractorManager* m_interactorManager = nullptr;
    iDynamicHelp* m_dynamicHelp = nullptr;
    QPointer<QDockWidget> m_helpDock;
    int m_helpDockId = -1;
    QPointer<iStartUpWidget> m_startupWidget;
    QPointer<iTipOfTheDay> m_tipOfTheDay;
    QTimer* m_timer = nullptr;
    QTimer* m_skinTimer = nullptr;
};

// Shows the tip of the day of the main window constructed last, as at start-up.
extern "C" SARNET_EXPORT void showHideTipOfTheDay();
