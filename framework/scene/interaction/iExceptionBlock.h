#pragma once
// One run of one check class. A check class derives from iExceptionBlock, does its work in
// handleExceptions() and reports every finding with pushItem(). The check manager creates the
// block by class name, hands it to the check-result display before it runs and keeps it, with
// its items, until the next run of any check manager.
//
// Progress (steps, value, text) is not stored: it only reaches the display through the
// signals.

#include "framework/scene/interaction/iExceptionItem.h"

#include "platform/kestrum/Kestrum.h"
#include "platform/nodwell/sigslot.h"

#include "korrin_export.h"

#include <string>
#include <vector>

class KORRIN_EXPORT iExceptionBlock : public Kestrum {
    KESTRUM_DECLARE(iExceptionBlock, Kestrum, 1)

public:
    iExceptionBlock() = default;
    iExceptionBlock(const iExceptionBlock&) = delete;
    iExceptionBlock& operator=(const iExceptionBlock&) = delete;

    // The check's work; nothing in the base.
    virtual void handleExceptions();
    // The caption of the block in the display; empty in the base.
    virtual std::string getTitle();

    // Makes this block the item's parent, counts the item by its type (a type other than
    // information, warning or error is stored but not counted), stores a copy and emits
    // sigItemPushed with the stored copy. That reference holds only until the next push:
    // receivers copy what they keep.
    void pushItem(iExceptionItem& item);

    void begin() { sigBegin(); }
    void end() { sigEnd(); }
    void setNumSteps(int steps) { sigNumStepsChanged(steps); }
    void setValue(int value) { sigValueChanged(value); }
    void setText(const std::string& text) { sigTextChanged(text); }

    // Pushes the error item "iExceptionBlock::canceled" ("Annullato", "Azione annullata"), marks
    // the block cancelled and emits sigCanceled. The argument has no effect. A check polls
    // isCanceled() to stop its work.
    void cancel(bool flag = true);
    bool isCanceled() const { return _canceled; }

    int getNumErrors() const { return _errors; }
    int getNumWarnings() const { return _warnings; }
    int getNumInformations() const { return _informations; }
    int getNumItems() const { return int(_items.size()); }
    // The stored items, in push order.
    const std::vector<iExceptionItem>& getItems() const { return _items; }

    // The object the run is about (set by the check manager before the block runs).
    void setDataObject(Kestrum* data) { _dataObject = data; }
    Kestrum* getDataObject() const { return _dataObject; }

    // ---- signals, in this order --------------------------------------------------------------
    sigslot::signal1<const iExceptionItem&, sigslot::multi_threaded_local> sigItemPushed;
    sigslot::signal1<int, sigslot::multi_threaded_local> sigNumStepsChanged;
    sigslot::signal1<const std::string&, sigslot::multi_threaded_local> sigTextChanged;
    sigslot::signal0<sigslot::multi_threaded_local> sigBegin;
    sigslot::signal1<int, sigslot::multi_threaded_local> sigValueChanged;
    sigslot::signal0<sigslot::multi_threaded_local> sigEnd;
    sigslot::signal0<sigslot::multi_threaded_local> sigCanceled;

private:
    std::vector<iExceptionItem> _items;
    int _errors = 0;
    int _warnings = 0;
    int _informations = 0;
    bool _canceled = false;
    Kestrum* _dataObject = nullptr;
};
