#pragma once
// The option panels of the control bar (iControlBarManager) and the objects that extend a panel
// class from outside.
//
// iControlBarItem is a strip of widgets laid out from the left. Each panel class puts its own
// items at the front of the strip (their number is the leading count); callers add theirs after
// them with addWidget, insertWidget and addAction. A widget added with an id carries it in the
// dynamic property "_icbwidgetid", by which findWidget finds it.
//
// The ready-made tool panels, each one the previous one extended:
//   iOCControlBarItem        a title with the tool's alias and the buttons "Ok" (closes the
//                            current tool) and "Annulla" (cancels it); leading count 2; in a
//                            scrolled strip the title and the buttons stay at its left edge;
//   iContControlBarItem      the toggle "Ripeti" for the tool's continuous mode, kept in the
//                            state file under "ripeti"; leading count 4;
//   iContLinkControlBarItem  the check box "Aggancia" for the tool's link mode, enabled while the
//                            continuous mode is on, kept under "aggancia"; leading count 6.
// A tool panel takes its tool when it is constructed: its own tool, else the interactor
// manager's current tool (the control bar sets a panel's own tool only after constructing it).
// It listens to that tool's signals through its slot-holder base, so a deleted panel or tool
// ends the connections. Constructed with no tool at all it has an empty title and listens to
// nothing.
//
// The panel's own tool is forgotten when that tool is destroyed; the panel then works on the
// current tool, as an object panel does.
//
// Registered as "iControlBarItem" (parent "Kestrum"), "iOCControlBarItem" (parent
// "iControlBarItem"), "iContControlBarItem" (parent "iOCControlBarItem") and
// "iContLinkControlBarItem" (parent "iContControlBarItem"), version 1.
//
// GUI thread only.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QFrame>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QIcon;
class QScrollArea;
class iControlBarItem;
class iControlBarManager;
class iInteractor;
class iSettings;

// The base of the classes that extend a panel class: registered per panel class with
// iControlBarManager::registerItemInitCallBack, created by name and attached to each panel of
// that class, which owns it. Not registered itself.
class AMBREL_EXPORT iControlBarItemCallBack : public QObject, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iControlBarItemCallBack, Kestrum, 1)

public:
    iControlBarItemCallBack();
    ~iControlBarItemCallBack() override;

    // Called once the panel is built; nothing here.
    virtual void init(iControlBarItem* item);
    // Called after the panel read or wrote its state file; nothing here.
    virtual void loadState(iControlBarItem* item, iSettings& settings);
    virtual void saveState(iControlBarItem* item, iSettings& settings);
};

class AMBREL_EXPORT iControlBarItem : public QFrame, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iControlBarItem, Kestrum, 1)

public:
    iControlBarItem();
    // Deletes the attached callback items.
    ~iControlBarItem() override;

    // A tool button for the action at the end of the strip (the action's default button, text
    // under a 32 by 32 icon).
    void addAction(QAction* action);
    // A new action (child of the panel) with the text, and with the icon, added as above.
    QAction* addAction(const QString& text);
    QAction* addAction(const QIcon& icon, const QString& text);
    // A sunken vertical line at the end of the strip, holding a new separator action.
    QAction* addSeparator();
    // Appends the widget with the id.
    void addWidget(QWidget* widget, const QString& id);
    // Inserts the widget with the id at `index` counted after the panel class's own items. A
    // negative index, or one past the end of the strip, appends.
    virtual void insertWidget(int index, QWidget* widget, const QString& id);
    // The front-most widget of the strip with this id (the empty id included), null when none.
    QWidget* findWidget(const QString& id) const;

    // Read and write the panel's options in its state file; nothing here.
    virtual void loadState(iSettings& settings);
    virtual void saveState(iSettings& settings);
    // Called instead of loadState when the panel opens for a tool with no state file yet (the
    // first time): a panel may make its first choices here; nothing here.
    virtual void loadFirstState();

    // The strip and the number of items the panel classes put at its front.
    QHBoxLayout* stripLayout() const { return m_layout; }
    int getLeadingCount() const { return m_leadingCount; }

protected Q_SLOTS:
    // Cancel or close the interactor manager's current tool (not necessarily the panel's own).
    void cancelCurrentInteractor();
    void closeCurrentInteractor();

protected:
    friend class iControlBarManager;

    // The panel's own tool, else the interactor manager's current tool (null when none).
    iInteractor* getInteractor() const;
    // The panel's own tool; null for object panels.
    iInteractor* ownInteractor() const { return m_interactor; }
    void setInteractor(iInteractor* tool);

    // Attaches the callback (the panel takes it over) under its class name; false, attaching
    // nothing, when one of that class is attached already.
    bool addCallBackItem(iControlBarItemCallBack* callBack);
    iControlBarItemCallBack* findCallBackItem(const char* className) const;

    void addLeadingCount(int count) { m_leadingCount += count; }

private:
    void slotInteractorDestroyed(Kestrum* object);

    QHBoxLayout* m_layout = nullptr;
    iInteractor* m_interactor = nullptr;
    int m_leadingCount = 0;
    QMap<std::string, iControlBarItemCallBack*> m_callBacks;
};

// The title of an accept/cancel panel: the text in the highlight colour over a rounded box of
// the button colour.
class AMBREL_EXPORT iOCCWidgetTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit iOCCWidgetTitleBar(const QString& title, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QSize sizeHint() const override;
    // The whole title: a crowded bar does not cut it.
    QSize minimumSizeHint() const override;
    // The title as painted in the present width: elided ("…") when the width is less than it
    // needs, and then the whole title is the tool tip.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
};

class AMBREL_EXPORT iOCControlBarItem : public iControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iOCControlBarItem, iControlBarItem, 1)

public:
    // 0: accept and cancel; 1: close only.
    enum iOC_Type { iOC_OkCancel = 0, iOC_Close = 1 };

    iOCControlBarItem();
    ~iOCControlBarItem() override;

    QAction* acceptAction() const { return m_accept; }
    QAction* cancelAction() const { return m_cancel; }
    iOCCWidgetTitleBar* titleBar() const { return m_titleBar; }
    int getType() const { return m_type; }

protected:
    // Type 0 shows "Annulla" and names the accept button "Ok"; type 1 hides "Annulla" and names
    // it "Chiudi"; another value changes nothing but the stored type.
    void setType(iOC_Type type);
    // With type 0, enables the buttons as the tool allows (canAccept, canCancel).
    void sigIAStateChanged();
    // Follows the scrolled strip the panel is shown in, and keeps the head in view after every
    // layout of the panel.
    bool event(QEvent* event) override;

private:
    // The head (the title and the buttons) stays at the left edge of the scrolled strip the
    // panel is shown in: a panel wider than the window scrolls its fields under it, and "Ok" and
    // "Annulla" stay in view while the fields at its right end are edited.
    void keepHeadInView();

    QAction* m_accept = nullptr;
    QAction* m_cancel = nullptr;
    iOCCWidgetTitleBar* m_titleBar = nullptr;
    QWidget* m_head = nullptr;
    QPointer<QScrollArea> m_strip;
    int m_type = iOC_OkCancel;
};

class AMBREL_EXPORT iContControlBarItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iContControlBarItem, iOCControlBarItem, 1)

public:
    iContControlBarItem();
    ~iContControlBarItem() override;

    // Reads "ripeti" (missing: false) into the tool's continuous mode.
    void loadState(iSettings& settings) override;
    // Writes "ripeti" with the tool's continuous mode.
    void saveState(iSettings& settings) override;

    QAction* repeatAction() const { return m_repeat; }

    // Shows a new continuous mode in the toggle.
    void slotContinuosChanged(bool on);

protected Q_SLOTS:
    // The toggle: sets the tool's continuous mode when it differs.
    void continuosChanged(bool on);

private:
    QAction* m_repeat = nullptr;
};

class AMBREL_EXPORT iContLinkControlBarItem : public iContControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(iContLinkControlBarItem, iContControlBarItem, 1)

public:
    iContLinkControlBarItem();
    ~iContLinkControlBarItem() override;

    // The base's, then "aggancia" (missing: false) into the tool's link mode.
    void loadState(iSettings& settings) override;
    // The base's, then "aggancia" with the tool's link mode.
    void saveState(iSettings& settings) override;

    QCheckBox* linkCheckBox() const { return m_link; }

    // Shows a new link mode in the check box.
    void slotLinkedChanged(bool on);

protected Q_SLOTS:
    // The check box: sets the tool's link mode when it differs.
    void linkedChanged(bool on);
    // The tool's continuous mode: the check box is enabled exactly while it is on.
    void continuosChanged(bool on);

private:
    QCheckBox* m_link = nullptr;
};
