#pragma once
// The command lines in which the user types values for the running tool.
//
// iCommandLineWidget is a line edit that also receives the key presses typed while a widget of a
// target class has the focus: the application object copies those key presses to the first
// visible command line installed with iApplication::installInputHandler. The target classes are
// listed here, by their meta-object class names.
//
// iIAInputWidget is a command line that is also the interactor manager's typed-input handler:
// Enter hands the line to the handler, which turns it into an input point of the running tool;
// the manager empties the line through setDefaultData. Nothing installs either widget or a target
// class by itself; the main UI does.
//
// GUI thread only; the target-class list only grows and is not locked.

#include "ambrel_export.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"

#include <QLineEdit>

#include <string>
#include <vector>

class AMBREL_EXPORT iCommandLineWidget : public QLineEdit {
    Q_OBJECT

public:
    explicit iCommandLineWidget(QWidget* parent = nullptr);

    // Appends the class name unless it is listed already.
    static void installTargetClass(const std::string& className);
    // Whether the name is listed (exact, case-sensitive).
    static bool isTargetClassInstalled(const std::string& className);
    // The listed names, in insertion order.
    static std::vector<std::string> targetClasses();
};

class AMBREL_EXPORT iIAInputWidget : public iCommandLineWidget, public iInteractorInputHandler {
    Q_OBJECT
    KESTRUM_DECLARE(iIAInputWidget, iInteractorInputHandler, 1)

public:
    // The class registry's factory makes one with no parent.
    explicit iIAInputWidget(QWidget* parent = nullptr);

    // Shows `text` (8-bit, UTF-8) as the line's content; the manager empties the line with "".
    void setDefaultData(const std::string& text) override;

public Q_SLOTS:
    // Enter: hands the line, as UTF-8, to the handler; the line stays as it is.
    void accepted();
    // A text beginning with a digit, "." or "@" marks the handler busy (the user is typing a
    // value); the widget never clears the flag.
    void inputChanged(const QString& text);
};
