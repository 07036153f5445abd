#pragma once
// The base of the panels of the load-creation tools: the accept/cancel panel (iOCControlBarItem)
// of the running tool, followed by one container with the label "Condizione di carico" and a
// chooser of the load conditions of "mLoadConditionsLayer" (row 0 the empty choice, none). The
// chooser and the tool's condition (mCreaCaricoIA::get_condition) are kept in step both ways: a
// pick of the user sets the tool's condition, a change of the tool's condition is shown.
//
// State file: "loadcondition" holds the unique id of the tool's condition, -1 for none. On
// reading, -1 gives the tool no condition, and a stored id gives it that condition only while it
// is still an object of the layer; otherwise (missing key, an id of nothing) the tool keeps the
// condition it started with.
//
// Registered as "mCreaCaricoIACBItem" (parent "iOCControlBarItem", version 1); no stream part
// content. GUI thread only.

#include "framework/gui/shell/iControlBarItem.h"

#include "ferrowui_export.h"

#include <osg/observer_ptr>

class QLabel;
class iInStream;
class iNodeGroup;
class iOutStream;
class mCreaCaricoIA;
class mLoadConditionGroup;
class mNodeGroupSelectorWidget;

class FERROWUI_EXPORT mCreaCaricoIACBItem : public iOCControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(mCreaCaricoIACBItem, iOCControlBarItem, 1)

public:
    mCreaCaricoIACBItem();
    ~mCreaCaricoIACBItem() override;

    void loadState(iSettings& settings) override;
    void saveState(iSettings& settings) override;

    QLabel* conditionLabel() const { return m_label; }
    mNodeGroupSelectorWidget* conditionSelector() const { return m_selector; }

    // The tool's new condition, shown in the chooser.
    void slotConditionChanged(Kestrum* sender, osg::observer_ptr<mLoadConditionGroup> condition);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // The panel's tool when it is a load-creation tool, else null.
    mCreaCaricoIA* getCaricoTool() const;

private Q_SLOTS:
    // A pick of the user: the tool's condition.
    void slotConditionPicked(iNodeGroup* value);

private:
    QLabel* m_label = nullptr;
    mNodeGroupSelectorWidget* m_selector = nullptr;
};
