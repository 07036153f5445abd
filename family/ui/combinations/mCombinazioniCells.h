#pragma once
// The cell widgets and row editors of the family's combination table (mSetCombinazioniWidget):
//
// - mDoubleColumnHeader: two centred captions over the two fields of a pair cell.
// - mCoeffParzialiAzioniWidget: a {favourable, unfavourable, enabled} record as a check box and
//   two right-aligned fields.
// - mTipoCombinazioneDelegate: the combination kind (index into the five kind names) in the
//   item's user data, painted as its translated name and chosen from a combo box that commits
//   and closes at the first choice.
// - comboSpettroDelegate: the spectrum (its unique id in the user data) chosen with the
//   family's spectrum selector over the layer "mSpettriLayer".
// - mListaVerificheWidget and mListaVerificheDelegate: the checks (bit i = check i) as a list of
//   check boxes that stays open and commits every tick.
//
// Numbers are shown in the shortest general form and read with a point as the only decimal
// separator, whatever the locale. GUI thread only.

#include "ferrowui_export.h"

#include "family/model/mCombinazioniCarico.h"

#include <QItemDelegate>
#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class QCheckBox;
class QLabel;
class iPropertyEditorLineEdit;

namespace pashet {

// The untranslated kind names (index = kind) and check names (index = bit).
FERROWUI_EXPORT const QStringList& combinationKindNames();
FERROWUI_EXPORT const QStringList& combinationCheckNames();
// `value` as "%1" in the shortest general form.
FERROWUI_EXPORT QString combinationNumberText(double value);
// The text as a number (a point as decimal separator); false, leaving `value`, when it is none.
FERROWUI_EXPORT bool combinationReadNumber(const QString& text, double& value);

} // namespace pashet

class FERROWUI_EXPORT mDoubleColumnHeader : public QWidget {
    Q_OBJECT

public:
    mDoubleColumnHeader(const QString& first, const QString& second, QWidget* parent = nullptr);
    ~mDoubleColumnHeader() override;

    QLabel* getFirstLabel() const { return m_first; }
    QLabel* getSecondLabel() const { return m_second; }

private:
    QLabel* m_first = nullptr;
    QLabel* m_second = nullptr;
};

class FERROWUI_EXPORT mCoeffParzialiAzioniWidget : public QWidget {
    Q_OBJECT

public:
    explicit mCoeffParzialiAzioniWidget(QWidget* parent = nullptr);
    ~mCoeffParzialiAzioniWidget() override;

    // Check box = enabled, first field = favourable, second field = unfavourable.
    void setValue(const mCoeffCondizione& value);
    // `previous` with the check box and every field that reads as a number.
    mCoeffCondizione getValue(const mCoeffCondizione& previous) const;

    QCheckBox* getCheckBox() const { return m_check; }
    iPropertyEditorLineEdit* getFavourableEdit() const { return m_favourable; }
    iPropertyEditorLineEdit* getUnfavourableEdit() const { return m_unfavourable; }

private:
    QCheckBox* m_check = nullptr;
    iPropertyEditorLineEdit* m_favourable = nullptr;
    iPropertyEditorLineEdit* m_unfavourable = nullptr;
};

class FERROWUI_EXPORT mTipoCombinazioneDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private Q_SLOTS:
    void commitAndCloseEditor();
};

class FERROWUI_EXPORT comboSpettroDelegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private Q_SLOTS:
    void commitAndCloseEditor();
};

class FERROWUI_EXPORT mListaVerificheWidget : public QListWidget {
    Q_OBJECT

public:
    explicit mListaVerificheWidget(QWidget* parent = nullptr);
    ~mListaVerificheWidget() override;

    // The current width, and the items' heights plus 20 pixels.
    QSize sizeHint() const override;
    // Item i ticked when bit i is set (no signal); the bit set of the ticked items.
    void setChecks(int checks);
    int getChecks() const;
};

class FERROWUI_EXPORT mListaVerificheDelegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
