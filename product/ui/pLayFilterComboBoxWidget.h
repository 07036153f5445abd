#pragma once
// A drop-down list of the document objects of given classes in one named layer, for option
// panels: entry 0 (blank) stands for no object, every other entry shows an object's class icon
// and name. The widget reports the chosen object, not an index.
//
// Each entry keeps the object's address under Qt::UserRole and a guarded reference to it: an
// object deleted while the list is shown (by undo, or from the palette) turns its entry into
// "no object", so the list never hands out or reads a freed object. The list is filled at
// construction and again each time it is opened, so that it shows the objects made since (the
// current object stays current, and the refill announces nothing). GUI thread only.

#include "brenmoui_export.h"

#include <QComboBox>

#include <string>
#include <vector>

class iNodeGroup;

class BRENMOUI_EXPORT pLayFilterComboBoxWidget : public QComboBox {
    Q_OBJECT

public:
    // Lists the objects of `classes` (with `subclasses`, also of their subclasses) found in the
    // layer `layerName`, then makes entry 0 current.
    pLayFilterComboBoxWidget(const std::vector<std::string>& classes, bool subclasses, const char* layerName,
                             QWidget* parent = nullptr);
    ~pLayFilterComboBoxWidget() override;

    // The object of the entry at `index`; null for entry 0, for an index without entry and for
    // an entry whose object is gone.
    iNodeGroup* getValue(int index) const;
    // Makes current the entry of `object` (null: entry 0); an object that is not listed leaves
    // no entry current (index -1).
    void setValue(iNodeGroup* object);
    // Makes current the first entry whose object has the unique id; none: index -1.
    void setValue(long uniqueId);
    // Fills the list again from the layer, then opens it.
    void showPopup() override;

Q_SIGNALS:
    // The current entry changed, by the user or by code.
    void valueChanged(iNodeGroup* value);
    // The user picked an entry.
    void activated(iNodeGroup* value);

protected Q_SLOTS:
    void currentIndexChanged(int index);
    void activated(int index);

protected:
    void loadCb(const std::vector<std::string>& classes, bool subclasses, const char* layerName);

private:
    std::vector<std::string> m_classes;
    bool m_subclasses = false;
    std::string m_layerName;
    bool m_hasLayerName = false;
};
