#pragma once
// The tip of the day: a small tool window that shows one tip at a time from a tips file (one
// tip per non-empty line, HTML allowed), with buttons to the previous and the next tip (both
// wrap around) and a check box to show the window again at the next start. The owner keeps the
// check box state and the last tip index, listening to the two signals.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTextEdit;

class AMBREL_EXPORT iTipOfTheDay : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iTipOfTheDay, Kestrum, 1)

public:
    // A hidden tool window; with a parent it moves to half the parent's width and height.
    explicit iTipOfTheDay(QWidget* parent = nullptr);
    ~iTipOfTheDay() override;

    // Stores the path of the tips file and reads it (UTF-8).
    void setTipSource(const QString& path);
    QString getTipSource() const { return m_source; }
    const QStringList& getTips() const { return m_tips; }

    // Shows the tip; an index at or past the end shows the first, a negative one the last.
    // Nothing happens without tips.
    void setCurrentTip(int index);
    int getCurrentTip() const { return m_currentTip; }
    void rewind() { setCurrentTip(0); }

    // Sets the check box without emitting visibleAtStartupChanged.
    void setVisibleAtStartup(bool visible);
    bool isVisibleAtStartup() const { return m_visibleAtStartup; }

public Q_SLOTS:
    void showNextTip();
    void showPrevTip();
    void emitVisibleAtStartup(bool visible);

Q_SIGNALS:
    void curTipChanged(int tipindex);
    void visibleAtStartupChanged(bool visible);

protected:
    void parseTipFile();

private:
    QLabel* m_iconLabel = nullptr;
    QTextEdit* m_textView = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QStringList m_tips;
    QString m_source;
    int m_currentTip = 0;
    bool m_visibleAtStartup = true;
};
