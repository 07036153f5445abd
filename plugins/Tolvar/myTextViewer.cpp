/*
 * Shows the report window and carries its geometry over to the next one through a per-user
 * settings file. showReport reads the state and applies it; the destructor writes it, and because
 * the window deletes itself on closing, closing it is what saves. Load and save use the same keys,
 * so a key must be changed in both.
 */
#include "plugins/Tolvar/myTextViewer.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/reports/ter/TerControl.h"

#include <algorithm>

namespace {

const char* const kStateFile = "VeskTextViewer_State";
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 720;

} // namespace

myTextViewer::myTextViewer(QWidget* parent, Qt::WindowFlags flags) : iTextViewer(parent, flags) {
    setAttribute(Qt::WA_DeleteOnClose);
}

myTextViewer::~myTextViewer() {
    ViewerState state;
    // The widget can still be asked here, since the base class destructors run after this body.
    state.maximized = isMaximized();
    state.position = pos();
    state.size = size();
    saveViewerState(state);
}

myTextViewer::ViewerState myTextViewer::loadViewerState(int defaultWidth, int defaultHeight) {
    iSettings settings(QString::fromLatin1(kStateFile), iSettings::iOpenReadWrite, iSettings::iPlaceUser);
    ViewerState state;
    state.maximized = settings.read("maximized", false).toBool();
    const int x = settings.read("x1", 0).toInt();
    const int y = settings.read("y1", 0).toInt();
    const int w = settings.read("w", defaultWidth).toInt();
    const int h = settings.read("h", defaultHeight).toInt();
    state.position = QPoint(x, y);
    // Each side is raised on its own: a stored 800 x 900 with defaults 1024 x 720 gives 1024 x
    // 900.
    state.size = QSize(std::max(w, defaultWidth), std::max(h, defaultHeight));
    return state;
}

void myTextViewer::saveViewerState(const ViewerState& state) {
    iSettings settings(QString::fromLatin1(kStateFile), iSettings::iOpenReadWrite, iSettings::iPlaceUser);
    settings.write("maximized", state.maximized);
    settings.write("x1", state.position.x());
    settings.write("y1", state.position.y());
    settings.write("w", state.size.width());
    settings.write("h", state.size.height());
}

void myTextViewer::showReport() {
    const ViewerState state = loadViewerState(kDefaultWidth, kDefaultHeight);
    if (state.maximized) {
        // The normal geometry is set before maximizing, so leaving the maximized state returns to
        // the default size at the origin, not to the stored position and size.
        move(0, 0);
        resize(kDefaultWidth, kDefaultHeight);
        showMaximized();
    } else {
        move(state.position);
        resize(state.size);
        showNormal();
    }
    if (iRtfHandle control = getRtfViewerId())
        control->command(ter::TerControl::ScrollToTop);
}
