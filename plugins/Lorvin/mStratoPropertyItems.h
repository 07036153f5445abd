#pragma once
// The property-grid items of the stratigraphy value types and the two callbacks that hide the
// "quota" row of layer objects.
//
//  - mPropEditItemLayersDataArray ("mStratigraphy"): the uphill layer table, on its own row
//    below its label;
//  - mPropEditItemLinearLayersDataArray ("mLinearLayersVector"): the downhill layer table, on
//    its own row (available by class name; no type is bound to it by the plug-in);
//  - mPropertyEditorProfiloItem ("mPointsArray"): the profile button beside its label.
//
// Each item holds a copy of the value of the last target. Every edit of its widget is written
// through the item base's protocol: the whole edited value goes to every target (with several
// objects selected each gets the edited copy of the last target's value), between the editor's
// begin and end signals; nothing is written while the item is refreshed or the model is locked
// (then the widget shows the stored value again). The item does not redisplay after its own
// write: the grid's next refresh passes the stored value back, which rebuilds the entries.
//
//  - mPropEditorStratoBaseGCb (every layer class): hides "quota" while two or more objects are
//    edited together;
//  - mPropEditorStratoPerPuntiGCb (point layers): always hides "quota".
//
// GUI thread only.

#include "plugins/Lorvin/mButtonProfileWidget.h"
#include "plugins/Lorvin/mLinearLayer.h"
#include "plugins/Lorvin/mStratiValleWidget.h"
#include "plugins/Lorvin/mStratiWidget.h"

#include "framework/gui/widgets/iPropertyEditorItem.h"

class mPropEditItemLayersDataArray : public mStratiWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropEditItemLayersDataArray, iPropertyEditorItem, 1)

public:
    mPropEditItemLayersDataArray();
    ~mPropEditItemLayersDataArray() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    const mStratigraphy& getHeldValue() const { return m_value; }
    void setAll(mStratigraphy value);

public Q_SLOTS:
    void stratiChanged(mStratigraphy value);

protected:
    void initValue() override;

private:
    mStratigraphy m_value;
};

class mPropEditItemLinearLayersDataArray : public mStratiValleWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropEditItemLinearLayersDataArray, iPropertyEditorItem, 1)

public:
    mPropEditItemLinearLayersDataArray();
    ~mPropEditItemLinearLayersDataArray() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    const mLinearLayersVector& getHeldValue() const { return m_value; }
    void setAll(mLinearLayersVector value);

public Q_SLOTS:
    void stratiChanged(mLinearLayersVector value);

protected:
    void initValue() override;

private:
    mLinearLayersVector m_value;
};

class mPropertyEditorProfiloItem : public mButtonProfileWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorProfiloItem, iPropertyEditorItem, 1)

public:
    mPropertyEditorProfiloItem();
    ~mPropertyEditorProfiloItem() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    using mButtonProfileWidget::getValue;
    const mPointsArray& getHeldValue() const { return m_value; }
    void setAll(mPointsArray value);

public Q_SLOTS:
    void valueChanged(mPointsArray& value);

protected:
    void initValue() override;

private:
    mPointsArray m_value;
};

class mPropEditorStratoBaseGCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(mPropEditorStratoBaseGCb, iPropertyEditorCallBack, 1)

public:
    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;
};

class mPropEditorStratoPerPuntiGCb : public iPropertyEditorCallBack {
    KESTRUM_DECLARE(mPropEditorStratoPerPuntiGCb, iPropertyEditorCallBack, 1)

public:
    unsigned int getState(const iClass* cls, const iProperty* property,
                          const std::vector<Kestrum*>& targets) const override;
};
