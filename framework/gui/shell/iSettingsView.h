#pragma once
// The page of the application settings: the setting nodes of the settings layer
// (iSettingsManagerBase), listed by category on the left; for the chosen category one row per
// setting with its label, an editor made from the property grid's item classes (by the type of
// the setting's property) and a button that restores the setting's default. A button below
// restores every default.
//
// With a property filter (setting names), the view shows those settings alone, whatever their
// category, without the category list and the restore-all button.
//
// Callback classes registered per setting name (iSettingsViewCallBack) decide whether a row is
// shown normally (0), hidden (1) or disabled (2); any other state leaves the row as it is. The
// states are asked again after every change of a shown setting. A hidden row comes back only
// when the grid is rebuilt.
//
// The editors write into the setting nodes at once; the settings file is written when the
// application quits, not by this view. Registered as "iSettingsView" (parent "iBaseView").
//
// GUI thread only.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QList>
#include <QWidget>

#include <osg/Node>
#include <osg/ref_ptr>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QGridLayout;
class QListWidget;
class QPushButton;
class QScrollArea;
class iProperty;

class AMBREL_EXPORT iSettingsView : public QWidget, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iSettingsView, iBaseView, 1)

public:
    struct iCategoryPair {
        std::string category;
        std::string alias;
    };

    // Builds the page and binds it to the settings layer; the category list is filled and the
    // grid is empty (no category is chosen).
    explicit iSettingsView(QWidget* parent = nullptr);
    ~iSettingsView() override;

    // Replaces the filter; the category list and the restore-all button are shown exactly when
    // it is empty. Then the list and the grid are rebuilt.
    void setPropertyFilter(const std::set<std::string>& names);
    const std::set<std::string>& getSettingsFilter() const { return m_propertyFilter; }
    void setViewModel(iBaseModel* model) override;

    // The callback class of a setting name; a second registration of a name is ignored.
    static void registerSettingsViewCallback(const char* settingName, const char* callbackClass);

    QListWidget* getCategoryList() const { return m_categories; }
    QScrollArea* getScrollArea() const { return m_scroll; }
    QGridLayout* getGridLayout() const { return m_grid; }
    QPushButton* getRestoreAllButton() const { return m_restoreAll; }
    // Setting name -> [editor, reset button] of the shown rows.
    const std::map<std::string, QList<QWidget*>>& getRowWidgets() const { return m_rowWidgets; }

protected Q_SLOTS:
    void updatePropertyView();
    // The setting of the clicked reset button gets its default back.
    void restoreDefaultValue();
    void restoreDefaultValues();
    void slotSettingChanged();

protected:
    void updateCategoryView();
    void fillPropertyGrid(const std::string& category);
    // The categories of the model's settings, sorted by alias; false when there is none.
    bool getCategoryList(std::vector<iCategoryPair>& out);
    void freeTargetsList();
    void updateWidgetsState();
    unsigned int getPropertyState(const std::string& settingName);

private:
    // Empties the grid: the editors stop hearing their settings and go later with their rows.
    void clearGrid();
    // The shown editors stop hearing their settings, and the view their change notifications.
    void unbindEditors();

    QListWidget* m_categories = nullptr;
    QScrollArea* m_scroll = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_restoreAll = nullptr;
    std::vector<std::unique_ptr<std::vector<Kestrum*>>> m_targetsList;
    std::set<std::string> m_propertyFilter;
    std::map<std::string, QList<QWidget*>> m_rowWidgets;
    // The nodes of the shown rows, kept alive while their editors point at them, and the
    // properties whose change notification reaches slotSettingChanged.
    std::vector<osg::ref_ptr<osg::Node>> m_shownNodes;
    std::set<iProperty*> m_connectedProperties;
};

// The base of the classes registered per setting name with
// iSettingsView::registerSettingsViewCallback. A new object answers each question.
class AMBREL_EXPORT iSettingsViewCallBack : public Kestrum {
    KESTRUM_DECLARE(iSettingsViewCallBack, Kestrum, 1)

public:
    iSettingsViewCallBack() = default;
    ~iSettingsViewCallBack() override = default;

    // The state of the setting's row: 0 shown, 1 hidden, 2 disabled; 0 here.
    virtual unsigned int getState(const char* settingName) const;
};
