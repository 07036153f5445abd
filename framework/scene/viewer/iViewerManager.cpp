#include "framework/scene/viewer/iViewerManager.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct ListedViewer {
    QPointer<QWidget> widget;
    iViewerManager::MaskQuestion question;
};

std::vector<ListedViewer>& viewers() {
    static std::vector<ListedViewer> list;
    return list;
}

// Drops the viewers whose widget is gone.
void dropDestroyed() {
    auto& list = viewers();
    list.erase(std::remove_if(list.begin(), list.end(), [](const ListedViewer& v) { return v.widget.isNull(); }),
               list.end());
}

} // namespace

void iViewerManager::addViewer(QWidget* viewer, MaskQuestion isRendererMaskEnabled) {
    dropDestroyed();
    if (!viewer || !isRendererMaskEnabled)
        return;
    for (const ListedViewer& listed : viewers())
        if (listed.widget == viewer)
            return;
    viewers().push_back({QPointer<QWidget>(viewer), std::move(isRendererMaskEnabled)});
}

void iViewerManager::removeViewer(QWidget* viewer) {
    auto& list = viewers();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [viewer](const ListedViewer& v) { return v.widget.isNull() || v.widget == viewer; }),
               list.end());
}

bool iViewerManager::isMaskEnabled(int mask) {
    dropDestroyed();
    for (const ListedViewer& listed : viewers())
        if (listed.widget->isVisible() && listed.question(static_cast<unsigned int>(mask)))
            return true;
    return false;
}
