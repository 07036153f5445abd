#pragma once
// The reference-axis choice of the applied loads: a combo box with the entries "X" (item data
// 0) and "Y" (item data 1), the values of mLoadConstraintBaseGroup::mAsseRiferimento, and its
// property-grid item, which edits a reference-axis property of the selected objects with the
// same combo box.
//
// The item is bound to the type name "mAsseRiferimento" (that of the loads' "asseriferimento")
// and answers getHandledType with "mCaricoApplicatoGroup::mAsseRiferimento" (that of the
// tools' property of the same name, which the grid never shows). A pick is written through the
// item base's write protocol. GUI thread only.

#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "family/model/mCaricoApplicatoGroup.h"

#include <QComboBox>

class mAsseSelectorWidget : public QComboBox {
    Q_OBJECT

public:
    mAsseSelectorWidget();
    ~mAsseSelectorWidget() override;

    // Clears the list and adds the two entries, with the widget's signals blocked.
    void init();
    // Selects the entry whose item data equals the value; any other value selects nothing.
    void setValue(mCaricoApplicatoGroup::mAsseRiferimento value);

Q_SIGNALS:
    void valueChanged(mCaricoApplicatoGroup::mAsseRiferimento value);

public Q_SLOTS:
    // valueChanged with the item data of the entry.
    void currentIndexChanged(int index);
};

class mPropertyEditorItemAsseSelector : public mAsseSelectorWidget, public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(mPropertyEditorItemAsseSelector, iPropertyEditorItem, 1)

public:
    using mAsseRiferimento = mCaricoApplicatoGroup::mAsseRiferimento;

    mPropertyEditorItemAsseSelector();
    ~mPropertyEditorItemAsseSelector() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    mAsseRiferimento getValue() const { return m_value; }
    void setAll(mAsseRiferimento value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

public Q_SLOTS:
    void activated(mCaricoApplicatoGroup::mAsseRiferimento value);

protected:
    void initValue() override;

private:
    mAsseRiferimento m_value = mLoadConstraintBaseGroup::AsseX;
};
