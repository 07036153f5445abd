#pragma once
// The images plug-in's classes besides the capture panel.
//
// iImagesView: the object list of the images layer. An image object's icon is its own picture,
// read from its file; a file that cannot be read, and any other object, give the list's ordinary
// icon (the class icon). When an image's file name changes, its icon is made anew.
//
// iImageViewerDropCb: a drop handler that accepts a drag of exactly one object and whose drop
// does nothing and reports success. iPropertyEditorImagesGCb: a property-editor callback that
// answers 0 (shown, enabled) for every property. The plug-in registers both classes and attaches
// neither to anything.
//
// Registry classes of class version 1 with default factories; nothing in project files. GUI
// thread only.

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iDragDropInterface.h"

#include <string>

class iImagesView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(iImagesView, iLayerListView, 1)

public:
    explicit iImagesView(QWidget* parent = nullptr);
    ~iImagesView() override;

    QPixmap getObjectPixmap(osg::Node* node) override;
    void slotObjectAdded(osg::Node* node) override;

private:
    void slotFilenameChanged(Kestrum* object, std::string filename);
};

class iImageViewerDropCb : public iDropCallback {
    KESTRUM_DECLARE(iImageViewerDropCb, iDropCallback, 1)

public:
    bool canDrop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override;
    bool drop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override;
};

class iPropertyEditorImagesGCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(iPropertyEditorImagesGCb, iPropertyEditorCallBack, 1)

public:
    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;
};
