#pragma once
// The property items of the vector types: two doubles ("osg::Vec2d", iPropertyEditorItemVec2d),
// three doubles ("osg::Vec3d", iPropertyEditorItemVec3d) and three floats ("osg::Vec3",
// iPropertyEditorItemVec3f, which shows object rotations in degrees through the rotation
// converter).
//
// The row shows one field per component, an expand button ("Espandi", enabled with two or more
// selected objects) and a reset button ("Reimposta ai valori iniziali": every target gets the
// zero vector). The expand button opens a popup table with one row per selected object (its
// name as row header) and one column per component, where cells are edited, pasted from the
// clipboard (tab-separated text, a single cell anchoring a block of any size), copied down or
// set at once ("Imposta valore").
//
// Every operation is one write through the item base's protocol (one undo step): a finished
// field writes its component into every target; a table operation writes the components of the
// cells it changed into their rows' targets. The other components of a target keep their stored
// value exactly. Text that does not read as a number (a point as decimal separator) is never
// written: the cell or field shows its object's value again and that component is left alone.
// Values are shown and typed in the shown unit (convertFrom / convertTo).
//
// The table is rebuilt from the targets by every refresh (a hundred objects cost a hundred rows
// of n items). GUI thread only.

#include "ambrel_export.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/iVecWidgets.h"

#include <QList>
#include <QWidget>

#include <osg/Vec2d>
#include <osg/Vec3d>
#include <osg/Vec3f>

#include <functional>
#include <vector>

class QLineEdit;
class QTableWidgetItem;
class QToolButton;
class iPopupWidget;
class iSpreadWidget;

// The design the three items share; each item gives its value type and component widget.
class AMBREL_EXPORT iPropertyEditorVectorTableItem : public QWidget, public iPropertyEditorItem {
    Q_OBJECT

public:
    ~iPropertyEditorVectorTableItem() override;

    void initWidget() override;
    // Rebuilds the table (one row per target) and shows the held value in the fields.
    void updateFromProperty() override;

    int componentCount() const { return m_count; }
    QToolButton* getExpandButton() const { return m_expand; }
    QToolButton* getResetButton() const { return m_reset; }
    iPopupWidget* getPopup() const { return m_popup; }
    iSpreadWidget* getTable() const { return m_table; }
    // The field of component i (0 based), null for another index.
    QLineEdit* lineEditAt(int i) const;
    // The row widget holding the fields.
    QWidget* getComponentWidget() const { return m_components; }

public Q_SLOTS:
    // The table's paste, copy-down and set-value entries.
    void actIncollaTriggered();
    void actCopyDownTriggered();
    void actSetValueTriggered();
    // Opens the popup at the expand button.
    void tbClicked(bool value);
    void spreadItemChanged(QTableWidgetItem* item);
    void text1EditingFinished();
    void text1Edited();
    void text2EditingFinished();
    void text2Edited();
    void text3EditingFinished();
    void text3Edited();
    // The zero vector into every target.
    void reset();

protected:
    iPropertyEditorVectorTableItem(int count, QWidget* components);

    // One write of the cells: each cell's number into its component of its row's target.
    void itemsChanged(QList<QTableWidgetItem*> items);
    // Runs one write of a slot; a property of another value type ends the write (the write scope
    // has closed the change) and goes no further than the slot.
    static void guardedWrite(const std::function<void()>& write);

    // ---- per value type ------------------------------------------------------------------------
    // The value of a target, in the shown unit, as n doubles.
    virtual std::vector<double> shownOf(Kestrum* target) const = 0;
    // The held value in the shown unit, into the component widget.
    virtual void showHeld() = 0;
    // One write in which the target at position i gets `edit(i, shown)` applied: the callback
    // changes components of the target's shown value and answers which (bit i: component i);
    // only those are converted to the stored unit and written, the others stay as stored.
    using Edit = std::function<unsigned(std::size_t index, std::vector<double>& shown)>;
    virtual void writeTargets(const Edit& edit) = 0;
    virtual void writeZero() = 0;
    virtual QLineEdit* componentEdit(int i) const = 0;

    template <class V> void writeTargetsOf(const Edit& edit) {
        std::size_t index = 0;
        writeEachStored<V>([&](V& stored) {
            V shown = stored;
            convertFrom(&shown);
            std::vector<double> values(V::num_components);
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = static_cast<double>(shown[i]);
            const unsigned changed = edit(index++, values);
            if (!changed)
                return false;
            for (std::size_t i = 0; i < values.size(); ++i)
                shown[i] = static_cast<typename V::value_type>(values[i]);
            convertTo(&shown);
            for (std::size_t i = 0; i < values.size(); ++i)
                if (changed & (1u << i))
                    stored[i] = shown[i];
            return true;
        });
    }
    template <class V> std::vector<double> shownOfType(Kestrum* target) const {
        V v = getProperty()->getValue<V>(target);
        convertFrom(&v);
        return std::vector<double>(v.ptr(), v.ptr() + V::num_components);
    }

private:
    // Writes the component of one finished field, or shows the held value again for text that
    // is no number.
    void fieldFinished(int i);
    // Collects the cells a table operation wrote, with the table's signals restored, and writes.
    template <class F> void tableOperation(F operation);
    // The text of component j of a shown value, as the table shows it.
    static QString cellText(double value);

    int m_count;
    std::vector<bool> m_edited;
    QWidget* m_components = nullptr;
    QToolButton* m_expand = nullptr;
    QToolButton* m_reset = nullptr;
    iPopupWidget* m_popup = nullptr;
    iSpreadWidget* m_table = nullptr;
};

// The item of one vector type V shown in the component widget W: everything but the handled
// type's name, which the registered item classes below give.
template <class V, class W> class iPropertyEditorVectorItem : public iPropertyEditorVectorTableItem {
public:
    bool compareProperty(Kestrum* object, unsigned index) override { return targetsDiffer<V>(object, index); }
    V getValue() const { return shownValue(m_value); }
    void setAll(const V& value) { writeAll(value); }
    void notifySingleChanged() {
        guardedWrite([this] { writeFirstForced(m_value); });
    }
    W* getVectorWidget() const { return m_widget; }

protected:
    iPropertyEditorVectorItem()
        : iPropertyEditorVectorTableItem(V::num_components, new W), m_widget(static_cast<W*>(getComponentWidget())) {}

    void initValue() override { readLastTarget(m_value); }
    std::vector<double> shownOf(Kestrum* target) const override { return shownOfType<V>(target); }
    void showHeld() override { m_widget->setValue(getValue()); }
    void writeTargets(const Edit& edit) override { writeTargetsOf<V>(edit); }
    void writeZero() override { setAll(V()); }
    QLineEdit* componentEdit(int i) const override { return m_widget->lineEditAt(i); }

private:
    V m_value{}; // the zero vector
    W* m_widget;
};

class AMBREL_EXPORT iPropertyEditorItemVec2d : public iPropertyEditorVectorItem<osg::Vec2d, iVec2dWidget> {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemVec2d, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemVec2d();
    ~iPropertyEditorItemVec2d() override;

    const char* getHandledType() const override;
};

class AMBREL_EXPORT iPropertyEditorItemVec3d : public iPropertyEditorVectorItem<osg::Vec3d, iVec3dWidget> {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemVec3d, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemVec3d();
    ~iPropertyEditorItemVec3d() override;

    const char* getHandledType() const override;
};

class AMBREL_EXPORT iPropertyEditorItemVec3f : public iPropertyEditorVectorItem<osg::Vec3f, iVec3fWidget> {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditorItemVec3f, iPropertyEditorItem, 1)

public:
    iPropertyEditorItemVec3f();
    ~iPropertyEditorItemVec3f() override;

    const char* getHandledType() const override;
};
