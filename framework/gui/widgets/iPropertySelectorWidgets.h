#pragma once
// Two selector bases offered to property item classes: combo boxes over the objects of one
// layer (iLayerListViewSelector) with the signals of an item's value. Their slots do nothing;
// an item class that derives from one overrides them.

#include "ambrel_export.h"
#include "framework/gui/widgets/iLayerListView.h"

class AMBREL_EXPORT iPropertyBaseSelectorWidget : public iLayerListViewSelector {
    Q_OBJECT

public:
    iPropertyBaseSelectorWidget();
    ~iPropertyBaseSelectorWidget() override;

Q_SIGNALS:
    void valueChanged(void* value);
    void activated(void* value);

protected Q_SLOTS:
    virtual void slotCurrentIndexChanged(int index);
    virtual void slotActivated(int index);
};

class AMBREL_EXPORT iBaseSelectorWidget : public iLayerListViewSelector {
    Q_OBJECT

public:
    iBaseSelectorWidget();
    ~iBaseSelectorWidget() override;

Q_SIGNALS:
    void valueChanged(void* value);
    void activated(void* value);

protected Q_SLOTS:
    virtual void slotCurrentIndexChanged(int index);
    virtual void slotActivated(int index);
    virtual void typeChanged(void* value);
};
