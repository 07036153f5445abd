/*
 * Shows image objects by their own pictures and keeps those icons in step with the file names.
 * Adding an object connects its filenameChanged signal to the view, whose handler loads the
 * picture again through getObjectPixmap(). The drop handler and property callback give fixed
 * answers.
 */
#include "plugins/Pimbo/iImagesClasses.h"

#include "framework/scene/document/iImageGroup.h"

#include <QListWidgetItem>
#include <QPixmap>

iImagesView::iImagesView(QWidget* parent) : iLayerListView(parent) {}

iImagesView::~iImagesView() = default;

QPixmap iImagesView::getObjectPixmap(osg::Node* node) {
    if (auto* image = dynamic_cast<iImageGroup*>(node)) {
        QPixmap picture;
        if (picture.load(QString::fromStdString(image->get_filename())))
            return picture;
    }
    return iLayerListView::getObjectPixmap(node);
}

void iImagesView::slotObjectAdded(osg::Node* node) {
    iLayerListView::slotObjectAdded(node);
    if (auto* image = dynamic_cast<iImageGroup*>(node)) {
        // Disconnecting first keeps a single connection when the same object is added again.
        image->filenameChanged.disconnect(this);
        image->filenameChanged.connect(this, &iImagesView::slotFilenameChanged);
    }
}

void iImagesView::slotFilenameChanged(Kestrum* object, std::string) {
    auto* node = dynamic_cast<osg::Node*>(object);
    QListWidgetItem* item = node ? getObjectItem(node) : nullptr;
    // Also covers an object that is no node: the lookup is then skipped and item is null.
    if (!item)
        return;
    item->setIcon(QIcon(getObjectPixmap(node)));
    viewport()->update();
}

bool iImageViewerDropCb::canDrop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    return nodes.size() == 1;
}

bool iImageViewerDropCb::drop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>&) {
    return true;
}

unsigned int iPropertyEditorImagesGCb::getState(const iClass*, const iProperty*,
                                                const std::vector<Kestrum*>&) const {
    return 0;
}
