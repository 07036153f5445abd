#pragma once
// The RGBA colour chooser: iColorButton, a swatch that opens a pop-up iColorPicker (an HSV
// colour triangle, red/green/blue/alpha edits and sliders, and a grid of sixteen stock colours),
// and iColorWidget, a four-number text field ("r g b a") beside such a button.

#include "ambrel_export.h"
#include "framework/gui/shell/iPopupWidget.h"

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QGridLayout;
class QSlider;
class QtColorTriangle;
class iInt4Widget;

// A cell of the stock grid (and the picker's swatches): a box filled with its colour, outlined
// white when selected and black otherwise. A mouse press announces the cell.
class AMBREL_EXPORT iColorItem : public QFrame {
    Q_OBJECT

public:
    explicit iColorItem(QWidget* parent = nullptr);
    ~iColorItem() override;

    void setColor(const QColor& color) { m_color = color; }
    const QColor& getColor() const { return m_color; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

Q_SIGNALS:
    void selectionChanged(iColorItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_selected = false;
    QColor m_color;
    int m_index = -1;
};

// A field for one channel value 0..255; every change of its text reports the value.
class AMBREL_EXPORT iIntEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit iIntEdit(QWidget* parent = nullptr);
    ~iIntEdit() override;

public Q_SLOTS:
    void setValue(int value);
    // Emits valueChanged with the text as an integer, 0 when it is not one.
    void setValue(const QString& text);

Q_SIGNALS:
    void valueChanged(int value);
};

class AMBREL_EXPORT iColorPicker : public QWidget {
    Q_OBJECT

public:
    explicit iColorPicker(QWidget* parent = nullptr);
    ~iColorPicker() override;

    // The stock colours of the grids built from now on; filled by the first picker.
    static QList<QColor> colorList;
    static void insertColor(const QColor& color);
    // Refills colorList with the sixteen stock colours; a filled list is kept unless force.
    static void buildDefaultColor(bool force);

    const QList<iColorItem*>& getColorItems() const { return m_items; }
    QtColorTriangle* getTriangle() const { return m_triangle; }
    // Channel 0..3: red, green, blue, alpha.
    iIntEdit* getEdit(int channel) const { return m_edits[channel]; }
    QSlider* getSlider(int channel) const { return m_sliders[channel]; }
    iColorItem* getAlphaItem() const { return m_alphaItem; }
    iColorItem* getCurrentItem() const { return m_currentItem; }

public Q_SLOTS:
    // Shows c in the sliders, edits, swatch and triangle and announces it.
    void setColor(const QColor& colour);
    void selectionChanged(iColorItem* item);
    void setRed(int v);
    void setGreen(int v);
    void setBlue(int v);
    void setAlpha(int a);

Q_SIGNALS:
    void colorChanged(const QColor& color);

protected:
    void buildColorGrid(QGridLayout* grid);

private:
    // The triangle takes the colour of the four edits when it differs.
    void colorFromEdits();

    QtColorTriangle* m_triangle = nullptr;
    QList<iColorItem*> m_items;
    iColorItem* m_alphaItem = nullptr;
    iColorItem* m_currentItem = nullptr;
    iIntEdit* m_edits[4] = {};
    QSlider* m_sliders[4] = {};
    int m_selected = -1;
};

class AMBREL_EXPORT iColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit iColorButton(QColor color = QColor(255, 255, 255, 255), QWidget* parent = nullptr,
                          int maxWidth = 16, int maxHeight = 16);
    ~iColorButton() override;

    QColor& getColor() { return m_color; }
    // The pop-up on screen, if any.
    iPopupWidget* getPopup() const { return m_popup; }
    iColorPicker* getPicker() const { return m_picker; }

public Q_SLOTS:
    // Stores and repaints; no signal.
    void setColor(const QColor& color);
    // Opens a picker on the button's colour at the button's top-right corner.
    void clicked();
    // The pop-up closed: it is deleted and closed() is emitted.
    void closedPopup();

Q_SIGNALS:
    void colorChanged(const QColor& color);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<iPopupWidget> m_popup;
    QPointer<iColorPicker> m_picker;
    QColor m_color;
};

class AMBREL_EXPORT iColorWidget : public QWidget {
    Q_OBJECT

public:
    iColorWidget();
    ~iColorWidget() override;

    // Shows c in the field and on the button without announcing it.
    void setColor(const QColor& c);

    iColorButton* getButton() const { return m_button; }
    iInt4Widget* getField() const { return m_field; }

public Q_SLOTS:
    void setValue(const QColor& c);
    // The user finished editing the field ("r g b a").
    void valueChanged(const QString& text);
    // The button's pop-up closed: its colour is announced.
    void closed();
    void colorChanged(const QColor& c);

Q_SIGNALS:
    void changedColor(const QColor& color);

private:
    iColorButton* m_button = nullptr;
    iInt4Widget* m_field = nullptr;
};
