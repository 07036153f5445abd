#pragma once
// The progress display of a UI mode: an information label, a progress bar and a cancel button in
// one row. It is the document model's progress interface: long operations report through it.
//
// While a progress runs (begin() to end()) it shows the wait cursor, consumes every key press of
// the application (Escape cancels), and drops the input events already posted to other objects.
// The display is refreshed only every n-th report (the refresh interval), counted by one counter
// shared by every gadget. With cancelling allowed each report first processes the pending
// events, so the button and Escape work during a long operation on the GUI thread; callers then
// see events handled re-entrantly while they report.
//
// Cursors: the gadget pushes the wait cursor at begin() and the busy cursor while the pointer is
// over the button, and pops exactly those it pushed (at end(), at an allowed cancel and when the
// pointer leaves the button); a cursor pushed by other code stays.

#include "ambrel_export.h"
#include "framework/scene/document/iProgressInterface.h"

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class iMainUI;

class AMBREL_EXPORT iProgressGadget : public QWidget, public iProgressInterface {
    Q_OBJECT

public:
    // owner: the UI mode that shows the gadget, or null. compact: the label gets room for about
    // sixty capitals and the bar and button the height of a line of text plus 6 pixels.
    explicit iProgressGadget(QWidget* parent = nullptr, iMainUI* owner = nullptr, Qt::WindowFlags flags = {},
                             bool compact = false);
    ~iProgressGadget() override;

    // ---- iProgressInterface ------------------------------------------------------------------
    // Resets the bar and sets its range.
    void setRange(int min, int max) override;
    // The label shows <font color = "#F49C1C">text: </font> from the next refresh on.
    void setInfoText(const QString& text) override;
    // Starts a progress: bar reset, label cleared, value 0, button "Annulla" enabled, wait
    // cursor; emits beginProgress().
    void begin() override;
    // Stores the value and refreshes; ignored outside a progress.
    void setValue(int value) override;
    // Ends the progress: cursors back, endProgress(), button "Annulla" enabled; ignored outside
    // a progress (so two calls emit endProgress() once).
    void end() override;
    void setRefreshInterval(int interval) override { m_refreshInterval = interval; }
    bool canceled() override { return m_canceled; }
    bool progressing() override { return m_progressing; }

    // Whether a cancel ends the progress (false at construction).
    void setAllowCancel(bool allow) { m_allowCancel = allow; }
    iMainUI* getOwner() const { return m_owner; }

public Q_SLOTS:
    // Marks the progress cancelled and disables the button ("Annullato..."). With cancelling
    // allowed the progress ends as end() ends it (cursors back, endProgress() when it was
    // running) and sigCanceled() follows; otherwise it goes on until end().
    void cancel();
    // Shows the information text and the value, every refresh-interval-th report (a value of 0
    // or less always).
    void refreshAll();

Q_SIGNALS:
    void beginProgress();
    void endProgress();
    void sigCanceled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pops the cursors this gadget pushed, the busy one first.
    void restoreCursors();

    iMainUI* m_owner;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_button = nullptr;
    bool m_canceled = true;
    bool m_progressing = false;
    int m_refreshInterval = 1;
    int m_value = 0;
    QString m_infoText;
    bool m_allowCancel = false;
    bool m_waitCursor = false;
    bool m_busyCursor = false;
};
