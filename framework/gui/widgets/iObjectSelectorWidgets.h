#pragma once
// The small editors of the property grid's object, choice and image items:
//  - iMaterialSelectorWidget and iImageSelectorWidget choose one material or image of the
//    catalogue layers "iMaterialsLayer" and "iImagesLayer" from a combo box whose drop-down is
//    that layer's list view ("iMaterialsView", "iImagesView"), with the jump-to-library button;
//  - iMapPtrListWidget is a combo box over an iSimpleMapListPtr value (a label-to-value map held
//    elsewhere and the current value);
//  - iImagePreviewWidget is a scroll area that shows one picture at its own size.
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/scene/document/iPropertyTypes.h"

#include <QComboBox>
#include <QMetaType>
#include <QScrollArea>

class QPixmap;
class iImageGroup;
class iMaterialGroup;

Q_DECLARE_METATYPE(iSimpleMapListPtr)

// Row 0 of the drop-down is the empty choice (17 spaces, no object); the other rows are the
// layer's objects. A row leads to its object only while that object is listed.
class AMBREL_EXPORT iMaterialSelectorWidget : public iLayerListViewSelector {
    Q_OBJECT

public:
    // No parent; handles "iMaterialsLayer", "iMaterialsView", "iMaterialGroup" and connects the
    // combo box's currentIndexChanged(int) and activated(int) to the slots of those names.
    iMaterialSelectorWidget();
    ~iMaterialSelectorWidget() override;

    // The material of the row; null for the empty choice, a missing row or another object.
    iMaterialGroup* getItemAt(int index) const;
    // Makes current the first row holding `mat` (the empty choice for null; index -1 when the
    // material is not listed). Only the drop-down's own signals are blocked meanwhile, so a
    // change of row is reported with valueChanged.
    void setValue(iMaterialGroup* mat);

Q_SIGNALS:
    void valueChanged(iMaterialGroup* mat);
    void activated(iMaterialGroup* mat);

protected Q_SLOTS:
    // valueChanged with the row's material (null for the empty choice) when the row exists.
    void currentIndexChanged(int index);
    void activated(int index);
};

class AMBREL_EXPORT iImageSelectorWidget : public iLayerListViewSelector {
    Q_OBJECT

public:
    // As the material selector, over "iImagesLayer", "iImagesView", "iImageGroup".
    iImageSelectorWidget();
    ~iImageSelectorWidget() override;

    iImageGroup* getItemAt(int index) const;
    void setValue(iImageGroup* img);

Q_SIGNALS:
    void valueChanged(iImageGroup* img);
    void activated(iImageGroup* img);

protected Q_SLOTS:
    void currentIndexChanged(int index);
    void activated(int index);
};

class AMBREL_EXPORT iMapPtrListWidget : public QComboBox {
    Q_OBJECT

public:
    // No parent, no map, current value 0, no rows.
    iMapPtrListWidget();
    ~iMapPtrListWidget() override;

    // Does nothing for a value equal to the held one; otherwise keeps it, emits valueChanged
    // and refills the rows (labels in label order, the row of the current value current, none
    // when no entry has it) with the combo box's signals blocked.
    void setMap(iSimpleMapListPtr value);
    iSimpleMapListPtr getMap() const { return m_value; }

Q_SIGNALS:
    void valueChanged(iSimpleMapListPtr value);

protected Q_SLOTS:
    // The row's value (0 for a row without one) becomes the current value; then valueChanged
    // with the whole value.
    void currentIndexChanged(int value);

private:
    void LoadCombo();

    iSimpleMapListPtr m_value;
};

class AMBREL_EXPORT iImagePreviewWidget : public QScrollArea {
    Q_OBJECT

public:
    iImagePreviewWidget();
    ~iImagePreviewWidget() override;

    // Shows the picture in a new label at its own size (scrolled when larger than the area);
    // the label before is deleted.
    void setPixmap(const QPixmap& pixmap);
};
