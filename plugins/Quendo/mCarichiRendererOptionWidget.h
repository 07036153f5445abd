#pragma once
// The loads' renderer options page, created by class name: the tab "Visualizza" with one toggle
// button per load condition of "mLoadConditionsLayer" (on while the condition's loads are
// drawn) and the buttons "Tutte" and "Nessuna", and the tab "Scale" with the six display-scale
// settings in a settings view. Each condition button carries the condition's unique id in the
// dynamic property "_conditionfilterobid". The page reads the conditions and the filter when it
// is built.

#include "platform/kestrum/Kestrum.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QTabWidget;

class mCarichiRendererOptionWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(mCarichiRendererOptionWidget, Kestrum, 1)

public:
    mCarichiRendererOptionWidget();
    ~mCarichiRendererOptionWidget() override;

    QTabWidget* tabWidget() const { return m_tabs; }
    QButtonGroup* buttonGroup() const { return m_buttons; }

protected Q_SLOTS:
    void buttonGroupClicked(QAbstractButton* button);
    void enableAll();
    void disableAll();

protected:
    // Adds the button's condition to the filter when it is on, takes it out when it is off;
    // then, when asked, redraws the geometrics layer. A button without the id is ignored.
    void executeButtonAction(QAbstractButton* button, bool update);
    void initConditionsOptions();
    void initLoadsScaleOptions();

private:
    QTabWidget* m_tabs = nullptr;
    QButtonGroup* m_buttons = nullptr;
};
