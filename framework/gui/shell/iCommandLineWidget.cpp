/*
 * Keeps one process-wide list of target class names, shared by all command lines, and turns a line
 * edit's typing and Return key into setBusy and dataAccepted calls.
 */
#include "framework/gui/shell/iCommandLineWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"

#include <algorithm>
#include <vector>

AMBREL_REGISTER(iIAInputWidget)

namespace {

std::vector<std::string>& targetList() {
    // Built on first call, so a static initialiser in another source file can already install
    // names.
    static std::vector<std::string> names;
    return names;
}

} // namespace

iCommandLineWidget::iCommandLineWidget(QWidget* parent) : QLineEdit(parent) {}

void iCommandLineWidget::installTargetClass(const std::string& className) {
    if (!isTargetClassInstalled(className))
        targetList().push_back(className);
}

bool iCommandLineWidget::isTargetClassInstalled(const std::string& className) {
    const std::vector<std::string>& names = targetList();
    return std::find(names.begin(), names.end(), className) != names.end();
}

std::vector<std::string> iCommandLineWidget::targetClasses() {
    return targetList();
}

iIAInputWidget::iIAInputWidget(QWidget* parent) : iCommandLineWidget(parent) {
    connect(this, &QLineEdit::returnPressed, this, &iIAInputWidget::accepted);
    connect(this, &QLineEdit::textChanged, this, &iIAInputWidget::inputChanged);
}

void iIAInputWidget::setDefaultData(const std::string& text) {
    // A changed text emits textChanged, so a default such as "12" also reaches inputChanged and
    // calls setBusy(true).
    setText(QString::fromUtf8(text.data(), int(text.size())));
}

void iIAInputWidget::accepted() {
    dataAccepted(text().toUtf8().toStdString());
}

void iIAInputWidget::inputChanged(const QString& text) {
    if (text.isEmpty())
        return;
    const QChar first = text.at(0);
    // Only the first character counts: "3,4" and "@5" set busy, "-5" does not. Clearing the text
    // returns earlier and leaves the busy state as it was.
    if (first.isNumber() || first == QLatin1Char('.') || first == QLatin1Char('@'))
        setBusy(true);
}
