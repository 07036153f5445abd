#pragma once
// The widget that hosts the RTF control inside the report viewer and keeps it at its own size.

#include "printal_export.h"

#include <QWidget>

namespace ter {
class TerControl;
}

// The handle of one RTF control window, as the viewer exposes it and report builders edit it.
using iRtfHandle = ter::TerControl*;

class PRINTAL_EXPORT iRtfViewerContainer : public QWidget {
    Q_OBJECT
public:
    explicit iRtfViewerContainer(QWidget* parent);

    // Hosts the control: it becomes a child of this widget, covering it.
    void setHwnd(iRtfHandle window);
    iRtfHandle hwnd() const { return m_window; }

Q_SIGNALS:
    // The hosted control was resized to the widget.
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    iRtfHandle m_window = nullptr;
};
