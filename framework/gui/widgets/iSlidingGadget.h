#pragma once
// A row of a title, a text field and a horizontal slider kept in step with each other, for real
// or integer values; and a table delegate that edits cells through a line edit restricted to
// real numbers.

#include "ambrel_export.h"

#include <QItemDelegate>
#include <QString>
#include <QWidget>

class QLineEdit;
class QSlider;
class QValidator;

class AMBREL_EXPORT iSlidingGadget : public QWidget {
    Q_OBJECT

public:
    explicit iSlidingGadget(const QString& title);
    ~iSlidingGadget() override;

    // Installs validator on the text field.
    void setValidator(QValidator* validator);

    QLineEdit* getLineEdit() const { return m_lineEdit; }
    QSlider* getSlider() const { return m_slider; }

protected:
    QLineEdit* m_lineEdit = nullptr;
    QSlider* m_slider = nullptr;
};

class AMBREL_EXPORT iDoubleSlidingGadget : public iSlidingGadget {
    Q_OBJECT

public:
    iDoubleSlidingGadget(const QString& title, double value);
    ~iDoubleSlidingGadget() override;

public Q_SLOTS:
    // The text changed: the slider follows (silently) and valueChanged reports the number.
    void updateSlider(const QString s);
    // The slider moved: the text follows (silently) and valueChanged reports the position.
    void updateLineEdit(int v);

Q_SIGNALS:
    void valueChanged(double value);
};

class AMBREL_EXPORT iIntegerSlidingGadget : public iSlidingGadget {
    Q_OBJECT

public:
    // The slider runs from 0 to ten times value until a minimum or maximum is set; until then
    // each typed value moves the maximum to ten times itself.
    iIntegerSlidingGadget(const QString& title, int value);
    ~iIntegerSlidingGadget() override;

    void setMinimumValue(int m);
    void setMaximumValue(int M);
    // Shows v in the text and on the slider; emits nothing.
    void setValue(int v);

public Q_SLOTS:
    void updateSlider(const QString s);
    void updateLineEdit(int v);

Q_SIGNALS:
    void valueChanged(int value);

private:
    bool m_rangeSet = false;
};

class AMBREL_EXPORT iDoubleDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit iDoubleDelegate(QWidget* parent = nullptr);
    ~iDoubleDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
