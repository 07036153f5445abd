#pragma once
// The indexed-palette colour chooser: a swatch button showing a colour index (0..255 of the
// wire canvases' colour table) that opens a pop-up grid of the 256 indexed colours.

#include "ambrel_export.h"

#include <QPushButton>
#include <QWidget>

class iPopupWidget;
class iAcadColorPicker;

// The type name of a colour index in signal and slot signatures (and the property type name).
using iAcadColor = int;

// One palette cell: a swatch of its index's colour; a click announces the index.
class AMBREL_EXPORT iAcadColorButtonHelper : public QPushButton {
    Q_OBJECT

public:
    iAcadColorButtonHelper(int index, QWidget* parent);
    ~iAcadColorButtonHelper() override;

    int getIndex() const { return m_index; }

public Q_SLOTS:
    void clicked();

Q_SIGNALS:
    void selected(iAcadColor index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = 0;
};

// 8 rows of 32 cells; the cell in row r, column c has index 32 r + c.
class AMBREL_EXPORT iAcadColorPicker : public QWidget {
    Q_OBJECT

public:
    iAcadColorPicker(int color, QWidget* parent);
    ~iAcadColorPicker() override;

    // Stores the index without a signal.
    void setCurrentColor(int color) { m_color = color; }
    int getCurrentColor() const { return m_color; }

public Q_SLOTS:
    // Stores the index and emits colorChanged with it.
    void currentColorChanged(iAcadColor color);

Q_SIGNALS:
    void colorChanged(iAcadColor color);

private:
    int m_color = 0;
};

class AMBREL_EXPORT iAcadColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit iAcadColorButton(int color = 0, QWidget* parent = nullptr, int maxWidth = 16,
                              int maxHeight = 16);
    ~iAcadColorButton() override;

    int getColor() const { return m_color; }

    iPopupWidget* getPopup() const { return m_popup; }
    iAcadColorPicker* getPicker() const { return m_picker; }

public Q_SLOTS:
    // Stores the index, repaints and emits colorChanged, also when the index is unchanged.
    void setColor(int color);
    // Opens the palette at the button's top-right corner.
    void clicked();
    // A cell was chosen: the button takes it, announces it and closes the palette.
    void pickerColorChanged(iAcadColor color);
    void popupClosed();

Q_SIGNALS:
    void colorChanged(iAcadColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    iPopupWidget* m_popup = nullptr;
    iAcadColorPicker* m_picker = nullptr;
    int m_color = 0;
};
