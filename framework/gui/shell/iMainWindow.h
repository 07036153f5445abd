#pragma once
// The one main window of the program. It hosts the UI modes (iMainUI), listed in a tab bar in
// the small "Viste" tool bar at the bottom; choosing a tab switches the mode: the leaving mode
// remembers the current layer, hides its elements and cancels the running tool; the arriving
// mode hands its progress gadget and the window's check-result dialog to the layers manager,
// makes its remembered layer current again and shows its elements as they were when it was left.
// Above the tab bar the bottom area holds the current mode's status bar (or, while a progress
// runs, the status bar with the mode's progress gadget).
//
// The window also switches the translation catalogues of this library and of Qt at run time:
// <application folder>/locale/<domain>/<domain>_<locale>.qm.
//
// One window per process: getInstance() is the one constructed last (null once it is gone). It
// connects the application's aboutToQuit after the application object did, so the settings file
// is written before the modes are deinitialised and the layers freed. The window owns its modes.
//
// Registered as "iMainWindow" (parent "Kestrum", version 1).

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <string>

class QIcon;
class QTabBar;
class QToolBar;
class QTranslator;
class QVBoxLayout;
class iExceptionWidget;
class iLayersManager;
class iMainUI;

class AMBREL_EXPORT iMainWindow : public QMainWindow, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iMainWindow, Kestrum, 1)

public:
    explicit iMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Deletes every mode, in registration order.
    ~iMainWindow() override;

    static iMainWindow* getInstance();

    // Builds the mode tab bar and the "Viste" tool bar that holds it at the bottom.
    void initialize() override;
    // The context menu of the tool bars and docks: the current mode's view items.
    QMenu* createPopupMenu() override;
    // postInitialize() of every mode, in registration order.
    virtual void postInitialize();

    // Registers a mode under a tab (the window takes it over). A mode without id gets `id`. The
    // mode is hidden with force, so its first activation shows all of its elements.
    void addUi(iMainUI* ui, const QString& title, const QString& id, const QIcon& icon);
    // Switches to mode `index` as choosing its tab does, and makes that tab current.
    void setCurrentUI(int index);
    // The mode of the current tab, null when there is none.
    iMainUI* getCurMainUI() const;
    std::string getCurMainUIID() const;
    // The first registered mode with this id, null when none.
    iMainUI* getMainUI(const QString& id) const;
    QList<iMainUI*> getUIList() const { return m_uis; }
    int currentUIIndex() const { return m_curUI; }

    void setLayersManager(iLayersManager* manager) { m_layersManager = manager; }
    iLayersManager* getLayersManager() const { return m_layersManager; }

    // The check-result dialog handed to the layers manager at every switch.
    iExceptionWidget* checkDialog() const { return m_checkDialog; }
    QTabBar* modesTabBar() const { return m_tabBar; }
    QToolBar* modesToolBar() const { return m_modesToolBar; }
    QVBoxLayout* bottomLayout() const { return m_bottomLayout; }

    // ---- translations ------------------------------------------------------------------------
    // Removes the installed catalogues, then installs this library's and Qt's for `locale`.
    void changeLanguage(const QString& locale);
    // Loads the catalogue (".qm" appended by Qt's rules) and installs it; false, installing
    // nothing, when it is missing or unreadable.
    bool installTranslator(const QString& path);
    // Removes and deletes every catalogue installed here.
    void removeAllTranslators();
    QString getTranslationPath(const QString& domain, const QString& locale) const;
    int translatorCount() const { return int(m_translators.size()); }

public Q_SLOTS:
    // The mode switch.
    void curUIChanged(int index);
    void removeStatusWidget(iMainUI* ui);
    void insertStatusWidget(iMainUI* ui);
    // postDeinitialize() of every mode in registration order, then the layers are freed.
    void aboutToQuit();

private:
    int m_curUI = -1;
    QTabBar* m_tabBar = nullptr;
    iLayersManager* m_layersManager = nullptr;
    QList<iMainUI*> m_uis;
    QList<QTranslator*> m_translators;
    QVBoxLayout* m_bottomLayout = nullptr;
    QToolBar* m_modesToolBar = nullptr;
    iExceptionWidget* m_checkDialog = nullptr;
};
