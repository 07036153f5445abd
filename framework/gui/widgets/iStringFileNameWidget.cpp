/*
 * A path reaches filenameChanged by two routes: the line edit finishes an edit, or a browse writes
 * the chosen name into it and then emits. The browse asks one process-wide replaceable function
 * and falls back to QFileDialog when that function is empty.
 */
#include "framework/gui/widgets/iStringFileNameWidget.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Holds the replacement in a function-local static, built on first use and empty until
// setOpenFileFunction fills it. The reference lets the setter swap the stored function in place.
iStringFileNameWidget::OpenFileFunction& openFileFunction() {
    static iStringFileNameWidget::OpenFileFunction open;
    return open;
}
} // namespace

iStringFileNameWidget::OpenFileFunction iStringFileNameWidget::setOpenFileFunction(OpenFileFunction open) {
    OpenFileFunction previous = std::move(openFileFunction());
    openFileFunction() = std::move(open);
    return previous;
}

iStringFileNameWidget::iStringFileNameWidget(const QString& path, const QString& wildcard) : QWidget(nullptr) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_lineEdit = new QLineEdit;
    m_button = new QPushButton;
    m_button->setIcon(QFileIconProvider().icon(QFileIconProvider::Folder));
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_button);
    // The slot is virtual, and a connection by member pointer still dispatches to a subclass's
    // override.
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &iStringFileNameWidget::editingFinished);
    connect(m_button, &QPushButton::clicked, this, &iStringFileNameWidget::buttonClicked);
    m_path = path;
    m_wildcard = wildcard;
}

iStringFileNameWidget::~iStringFileNameWidget() = default;

QString iStringFileNameWidget::getFileName() const {
    return m_lineEdit->text();
}

void iStringFileNameWidget::editingFinished() {
    Q_EMIT filenameChanged(m_lineEdit->text());
}

void iStringFileNameWidget::buttonClicked() {
    const QString caption = lingwe::tr8("Apri file");
    const OpenFileFunction& open = openFileFunction();
    const QString file =
        open ? open(this, caption, m_path, m_wildcard) : QFileDialog::getOpenFileName(this, caption, m_path, m_wildcard);
    if (file.isEmpty())
        return;
    // setText does not raise editingFinished, so the explicit emit below is what reports a browsed
    // file.
    m_lineEdit->setText(file);
    Q_EMIT filenameChanged(file);
}
