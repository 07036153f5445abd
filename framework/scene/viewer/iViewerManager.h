#pragma once
// The process-wide list of viewers, as far as the renderer masks need it: whether some viewer
// shown on screen has an enabled renderer-mask item sharing a bit with a mask. The renderers of
// geometric objects are rebuilt only for masks that some visible viewer shows
// (iGeometryRendererManager::canRender).
//
// A viewer joins the list with its widget and the question that its renderer-mask items answer
// (is an enabled item sharing a bit with this mask); it leaves it with removeViewer or when its
// widget is destroyed. Hidden widgets (QWidget::isVisible false) are not asked.

#include "korrin_export.h"

#include <functional>

class QWidget;

class KORRIN_EXPORT iViewerManager {
public:
    using MaskQuestion = std::function<bool(unsigned int mask)>;

    // Nothing for a null widget, a widget already listed or an empty question.
    static void addViewer(QWidget* viewer, MaskQuestion isRendererMaskEnabled);
    static void removeViewer(QWidget* viewer);

    // True as soon as a listed viewer that is visible answers true for the mask; false
    // otherwise, also without any viewer.
    static bool isMaskEnabled(int mask);
};
