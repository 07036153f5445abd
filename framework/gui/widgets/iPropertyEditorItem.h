#pragma once
// The base of every property item, and the base of the property-editor callbacks.
//
// An item edits one registry property of a list of objects at once (the targets): it is a
// widget of its own class (a QWidget class first, then iPropertyEditorItem) created by name
// from the item registry of the property editor, bound to the property with setProperty and
// fed from the property's value-changed notification. A value the user enters is written into
// every target under one fixed protocol (writeAll below):
//   1. nothing while the item is blocked (bound, refreshed or removed);
//   2. on a locked model nothing is written and the widget shows the property's value again;
//   3. the property's value-changed notification is blocked (under its lock), so the items of
//      the property do not refresh during the write;
//   4. the editor's signalBeginObjectsPropertyChanged (the host stores its undo step there);
//   5./6. the value, converted to the stored unit, is written into every target in list order;
//   7. initValue() reads the written value back;
//   8./9. signalEndObjectsPropertyChanged, and the notification's blocked state comes back.
// Steps 8 and 9 run also when a write throws (TypeMismatchError), so a host that stored an
// undo step at 4 always hears the end of the change and the property is never left blocked.
//
// An item class keeps one value of its own type and implements the protocol with the typed
// helpers readLastTarget, targetsDiffer, shownValue, writeAll and writeFirstForced; the base
// does the same for a one-byte value. GUI thread only.

#include "ambrel_export.h"

#include "platform/kestrum/Kestrum.h"

#include <stdexcept>
#include <vector>

class QWidget;
class iBaseModel;
class iPropertyEditor;

class AMBREL_EXPORT iPropertyEditorItem : public Kestrum {
    KESTRUM_DECLARE(iPropertyEditorItem, Kestrum, 1)

public:
    // 0: the widget beside its label; 1: the widget on its own row, across both columns.
    enum iLayoutDirection { iHorizontal = 0, iVertical = 1 };
    using iTargetList = std::vector<Kestrum*>;

    // Not in conflict, not blocked, nothing bound, direction 0.
    iPropertyEditorItem();
    // Copies every field with the registry base (no connection is copied).
    iPropertyEditorItem(const iPropertyEditorItem& other);
    iPropertyEditorItem& operator=(const iPropertyEditorItem& other);
    ~iPropertyEditorItem() override;

    // ---- virtuals, in this order ---------------------------------------------------------
    // The property type name the item edits: "iNullType" here.
    virtual const char* getHandledType() const;
    // Whether the property's value on `object` differs from that of the target at `index`;
    // false without targets. An index that names no target throws std::out_of_range.
    virtual bool compareProperty(Kestrum* object, unsigned index);

protected:
    // Reads the property of the last target into the stored value (unconverted).
    virtual void initValue();

public:
    // Connects the widget's signals to the item's slots: nothing here.
    virtual void initWidget();
    // Shows getValue() in the widget: nothing here.
    virtual void updateFromProperty();

protected:
    // A last step after binding: nothing here.
    virtual void postInit();

public:
    // ---- binding ---------------------------------------------------------------------------
    // Stores the targets and the property, makes the item the property's user object,
    // connects the property's value-changed notification to slotPropertyChanged and runs
    // initValue, initWidget, updateFromProperty and postInit. The caller sets the blocked
    // flag before and clears it after, and gives the editor and model first when it has them.
    void setProperty(const iProperty* property, const iTargetList* targets);
    // Undoes what setProperty connected: the item no longer hears the property, and the
    // property forgets it as its user object. The grid calls it when it removes a row.
    void unbind();

    void setTargets(const iTargetList* targets) { m_targets = targets; }
    const iTargetList* getTargets() const { return m_targets; }
    const iProperty* getProperty() const { return m_property; }
    void setViewModel(iBaseModel* model) { m_viewModel = model; }
    iBaseModel* getViewModel() const { return m_viewModel; }
    void setPropertyEditor(iPropertyEditor* editor) { m_propertyEditor = editor; }
    iPropertyEditor* getPropertyEditor() const { return m_propertyEditor; }
    void setWidgetDirection(iLayoutDirection direction) { m_direction = direction; }
    iLayoutDirection getWidgetDirection() const { return m_direction; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool getBlocked() const { return m_blocked; }
    void setConflict(bool conflict) { m_conflict = conflict; }
    bool getConflict() const { return m_conflict; }

    // In-place conversion with the property's unit converter: shown unit to stored unit
    // (convertTo) and back (convertFrom). Nothing without a property or converter.
    void convertTo(void* value) const;
    void convertFrom(void* value) const;

    // initValue(), then updateFromProperty().
    void forceUpdateFromProperty();
    // Copies the bound property's value on the first target into `object` through `property`,
    // a property of the same value type that another class declares, with the typed access of
    // the item's own value type (known once the item has read its value). False, copying
    // nothing, before that read, without targets, or when the registry refuses the access.
    bool copyValueTo(Kestrum* object, iProperty* property) const;
    // Removes every receiver of the bound property's object-changed notification (the rows of
    // every editor that shows the property), under the notification's lock.
    void disconnectAll();

protected:
    // The property was written on `object`: with an editor that does not show the object,
    // nothing; otherwise the value is read again and, while the item is blocked, shown.
    void slotPropertyChanged(Kestrum* object, iProperty* property);

    // ---- value protocol of the one-byte base value ------------------------------------------
    char getValue() const;
    void setAll(char value);
    void notifySingleChanged();

    // ---- typed helpers for item classes ----------------------------------------------------
    // stored = the property of the last target, when there are targets.
    template <class T> void readLastTarget(T& stored) const {
        m_copyValue = &copyTypedValue<T>;
        if (m_targets && !m_targets->empty() && m_property)
            stored = m_property->getValue<T>(m_targets->back());
    }
    // The property's value on `object` differs from that of the target at `index`.
    template <class T> bool targetsDiffer(Kestrum* object, unsigned index) const {
        if (!m_targets || m_targets->empty() || !m_property)
            return false;
        Kestrum* target = m_targets->at(index);
        return m_property->getValue<T>(object) != m_property->getValue<T>(target);
    }
    // The stored value in the shown unit.
    template <class T> T shownValue(T value) const {
        if (m_property)
            convertFrom(&value);
        return value;
    }
    // Writes a value the user entered (in the shown unit) into every target; see above.
    template <class T> void writeAll(T value) {
        if (!canWrite())
            return;
        WriteScope scope(*this);
        convertTo(&value);
        iProperty* property = writableProperty();
        for (Kestrum* target : *m_targets)
            property->setValue<T>(target, value);
        initValue();
    }
    // Writes into every target a value made from that target's own, under the same protocol:
    // `adjust(value)` gets the target's value in the shown unit, changes it and answers whether
    // to write it (false leaves that target as it is). Choice items use it so that each target
    // keeps its own alternatives when several objects take one choice.
    template <class T, class F> void writeEach(F adjust) {
        if (!canWrite())
            return;
        WriteScope scope(*this);
        iProperty* property = writableProperty();
        for (Kestrum* target : *m_targets) {
            T value = shownValue(property->getValue<T>(target));
            if (!adjust(value))
                continue;
            convertTo(&value);
            property->setValue<T>(target, value);
        }
        initValue();
    }
    // As writeEach, but `adjust(value)` gets and gives the target's value in the stored unit:
    // items that change some components of a value keep the others exactly as stored.
    template <class T, class F> void writeEachStored(F adjust) {
        if (!canWrite())
            return;
        WriteScope scope(*this);
        iProperty* property = writableProperty();
        for (Kestrum* target : *m_targets) {
            T value = property->getValue<T>(target);
            if (adjust(value))
                property->setValue<T>(target, value);
        }
        initValue();
    }
    // Writes the stored value, unconverted and force-set, into the first target only.
    template <class T> void writeFirstForced(const T& stored) {
        if (m_conflict || m_blocked)
            return;
        if (refreshWhenLocked() || !m_property || !m_targets || m_targets->empty())
            return;
        WriteScope scope(*this);
        {
            ForceSetScope force(*writableProperty());
            writableProperty()->setValue<T>(m_targets->front(), stored);
        }
        initValue();
    }

    // Runs `write()` (which writes into the targets through their own setters or set-by-name)
    // under steps 1-4 and 7-9 of the protocol: one begin/end change of the editor, so one undo
    // step named after the bound property. False, calling nothing, when nothing may be written
    // (blocked, refreshed on a locked model, or no property or targets bound).
    template <class F> bool writeThroughProtocol(F write) {
        if (!canWrite())
            return false;
        WriteScope scope(*this);
        write();
        initValue();
        return true;
    }

private:
    // Steps 1 and 2 of the protocol: false when nothing may be written (blocked, refreshed on
    // a locked model, or no property or targets bound).
    bool canWrite();
    // On a locked model: shows the property's value again (blocked meanwhile) and answers true.
    bool refreshWhenLocked();
    iProperty* writableProperty() const { return const_cast<iProperty*>(m_property); }

    // Typed copy of one property value between objects of two classes (copyValueTo).
    using ValueCopier = void (*)(const iProperty& from, const Kestrum* source, iProperty& to, Kestrum* target);
    template <class T>
    static void copyTypedValue(const iProperty& from, const Kestrum* source, iProperty& to, Kestrum* target) {
        to.setValue<T>(target, from.getValue<T>(source));
    }
    void emitBegin();
    void emitEnd();

    // Steps 3-4 on construction, 8-9 on destruction.
    class AMBREL_EXPORT WriteScope {
    public:
        explicit WriteScope(iPropertyEditorItem& item);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        iPropertyEditorItem& m_item;
        bool m_previous;
    };
    // The property's force-set flag on, and back to its previous value.
    class AMBREL_EXPORT ForceSetScope {
    public:
        explicit ForceSetScope(iProperty& property);
        ~ForceSetScope();
        ForceSetScope(const ForceSetScope&) = delete;
        ForceSetScope& operator=(const ForceSetScope&) = delete;

    private:
        iProperty& m_property;
        bool m_previous;
    };

    char m_value = 0;
    bool m_conflict = false;
    bool m_blocked = false;
    const iTargetList* m_targets = nullptr;
    const iProperty* m_property = nullptr;
    iBaseModel* m_viewModel = nullptr;
    iPropertyEditor* m_propertyEditor = nullptr;
    iLayoutDirection m_direction = iHorizontal;
    mutable ValueCopier m_copyValue = nullptr;
};

// The base of the classes registered per object class with
// iPropertyEditor::registerPropertyEditorCallback: they hide or disable rows (getState) and
// adjust the grid once it is built (postInitialize). The class itself cannot be created by
// name; its subclasses register for that.
class AMBREL_EXPORT iPropertyEditorCallBack : public Kestrum {
    KESTRUM_DECLARE(iPropertyEditorCallBack, Kestrum, 1)

public:
    iPropertyEditorCallBack() = default;
    iPropertyEditorCallBack(const iPropertyEditorCallBack& other) = default;
    iPropertyEditorCallBack& operator=(const iPropertyEditorCallBack& other) = default;
    ~iPropertyEditorCallBack() override = default;

    // Bit 1 (value 1) hides the row of the property, bit 2 (value 2) disables it: 0 here.
    virtual unsigned int getState(const iClass* cls, const iProperty* property,
                                  const std::vector<Kestrum*>& targets) const;
    // Runs after the grid built its rows for `cls`: nothing here.
    virtual void postInitialize(const iClass* cls) const;

    // The editor's findWidgetByProperty (key: declaring class, "::", property name); null
    // without editor.
    QWidget* findWidgetByProperty(const char* key) const;
    void setPropertyEditor(iPropertyEditor* editor) { m_propertyEditor = editor; }
    iPropertyEditor* getPropertyEditor() const { return m_propertyEditor; }

private:
    iPropertyEditor* m_propertyEditor = nullptr;
};
