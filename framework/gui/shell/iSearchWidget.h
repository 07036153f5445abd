#pragma once
// The search field of the ribbon: every change of its text searches the layers, the objects and
// the commands whose names contain every word of the text, regardless of case, and lists them in
// a popup under the field (the field keeps the focus). Double-clicking a row selects the object
// in its layer and makes that layer current, makes a layer current, or starts a command.
//
// The rows are checked before use: the popup stays open while the document changes, so a row
// whose layer is no longer registered, or whose object is no longer in its layer, only clears
// the field and closes the popup.

#include "ambrel_export.h"

#include <QString>
#include <QWidget>

template <class Key, class T> class QMap;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class iLayersManager;
class iPopupWidget;
class iSearcher;

class AMBREL_EXPORT iSearchWidget : public QWidget {
    Q_OBJECT

public:
    explicit iSearchWidget(QWidget* parent = nullptr);
    ~iSearchWidget() override;

    void setLayersManager(iLayersManager* layersManager) { m_layersManager = layersManager; }
    // The map from class name to icon file name (not owned); null shows no icons.
    void setClassIconsMap(QMap<QString, QString>* icons) { m_icons = icons; }

    QLineEdit* getLineEdit() const { return m_field; }
    iPopupWidget* getPopup() const { return m_popup; }
    QTreeWidget* getResultTree() const { return m_tree; }

public Q_SLOTS:
    void search(const QString& text);
    void resultItemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    iLayersManager* m_layersManager = nullptr;
    QLineEdit* m_field = nullptr;
    iPopupWidget* m_popup = nullptr;
    QTreeWidget* m_tree = nullptr;
    QMap<QString, QString>* m_icons = nullptr;
    iSearcher* m_searcher = nullptr;
};
