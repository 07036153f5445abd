#pragma once
// The window that shows a finished calculation report: the report viewer, remembering its
// geometry between runs in the settings file "VeskTextViewer_State".

#include "framework/reports/printal/iTextViewer.h"

#include <QPoint>
#include <QSize>

class myTextViewer : public iTextViewer {
    Q_OBJECT
public:
    struct ViewerState {
        bool maximized = false;
        QPoint position{0, 0};
        QSize size{1024, 720};
    };

    myTextViewer(QWidget* parent, Qt::WindowFlags flags);
    // Saves the window's geometry of this moment.
    ~myTextViewer() override;

    // Restores the stored geometry (never smaller than 1024 x 720) and shows the window.
    void showReport();

    static ViewerState loadViewerState(int defaultWidth, int defaultHeight);
    static void saveViewerState(const ViewerState& state);
};
