#pragma once
// One-line fields of several numbers separated by spaces: two or three reals (a 2D or 3D
// vector) and four integers 0..255 (an RGBA colour). Their validators refuse a keystroke that
// makes a part stop being a number; when an edit in which the user typed ends, the text is
// normalised and reported once.
//
// The real fields also report which components the user changed, so that the vector items of
// the property grid write only those into each of several selected objects. That record is
// class-wide (one for the 2-value class, one for the 3-value class): a mouse entering a field
// arms it and clears it, accepted keystrokes add the component under the cursor, the end of the
// edit reports it and clears it. Only one field of each class is edited at a time.

#include "ambrel_export.h"
#include "framework/gui/widgets/iPropertyEditorLineEdit.h"

#include <QValidator>

#include <cstdint>

class AMBREL_EXPORT iDouble2Validator : public QValidator {
    Q_OBJECT

public:
    explicit iDouble2Validator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

class AMBREL_EXPORT iDouble3Validator : public QValidator {
    Q_OBJECT

public:
    explicit iDouble3Validator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

class AMBREL_EXPORT iDouble2Widget : public iPropertyEditorLineEdit {
    Q_OBJECT

public:
    iDouble2Widget();
    ~iDouble2Widget() override;

    // Class-wide edit record; bit 0 is the first component.
    static bool trackEdits;
    static std::uint32_t editedComponents;

    bool event(QEvent* event) override;

public Q_SLOTS:
    void endEditing();

Q_SIGNALS:
    // The normalised text ("x  y"), once per finished edit, then the mask of changed components.
    void valueChanged(const QString& text);
    void indexChanged(const QString& text, unsigned short components);
};

class AMBREL_EXPORT iDouble3Widget : public iPropertyEditorLineEdit {
    Q_OBJECT

public:
    iDouble3Widget();
    ~iDouble3Widget() override;

    static bool trackEdits;
    static std::uint32_t editedComponents;

    bool event(QEvent* event) override;

public Q_SLOTS:
    void endEditing();

Q_SIGNALS:
    void valueChanged(const QString& text);
    void indexChanged(const QString& text, unsigned short components);
};

class AMBREL_EXPORT iInt4Validator : public QValidator {
    Q_OBJECT

public:
    explicit iInt4Validator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int m_minimum = 0;
    int m_maximum = 255;
};

class AMBREL_EXPORT iInt4Widget : public iPropertyEditorLineEdit {
    Q_OBJECT

public:
    iInt4Widget();
    ~iInt4Widget() override;

public Q_SLOTS:
    // Normalises the text to at least four values ("10 20" becomes "10 20 0 0"), puts it back
    // and emits valueChanged with it.
    void textChanged();

Q_SIGNALS:
    void valueChanged(const QString& text);

private:
    iInt4Validator* m_validator = nullptr;
};
