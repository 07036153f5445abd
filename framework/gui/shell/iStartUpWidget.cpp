/*
 * Builds the start-up dialog from a list of entries and runs the one the user picks. Each button
 * carries its entry's position in m_entries as a dynamic property, and the shared click slot reads
 * it back from the sender to find the callback class, id and data. The callback runs inside the
 * click and the dialog closes after it returns. The check box state leaves through a signal and is
 * not stored here.
 */
#include "framework/gui/shell/iStartUpWidget.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>

namespace {
// Written by addItem and read by buttonClicked; it is the one link between a button and its entry.
const char* const indexProperty = "istartupwidget_cbindex";
}

iTitleDescrWidget::iTitleDescrWidget(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The tags make QLabel show the title as rich text, so markup characters inside a title count
    // as markup too.
    layout->addWidget(new QLabel("<b>" + title + "</b>", this));
    layout->addWidget(new QLabel(description, this));
}

iStartUpWidget::iStartUpWidget(QWidget* parent, const std::vector<iStartupCBItem>& entries)
    : QDialog(parent), m_entries(entries) {
    setMinimumSize(400, 400);
    auto* layout = new QVBoxLayout(this);
    m_entryLayout = new QVBoxLayout;
    m_entryLayout->setContentsMargins(0, 0, 0, 0);
    m_entryLayout->setSpacing(1);
    layout->addLayout(m_entryLayout);

    // Three entries give buttons 0, 1 and 2 and three separator lines, the last one below the
    // final row. The index stays valid because m_entries is not changed after construction.
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const iStartupCBItem& entry = m_entries[size_t(i)];
        addItem(i, QIcon(QString::fromStdString(entry.getIcon())), QString::fromStdString(entry.getTitle()),
                QString::fromStdString(entry.getDescr()));
        addItem(-1, QIcon(), QString(), QString());
    }

    layout->addStretch();
    m_checkBox = new QCheckBox(lingwe::tr8("Visualizza al prossimo riavvio"), this);
    // Checked before the connection is made, so the initial state emits no
    // visibleAtStartupChanged.
    m_checkBox->setChecked(true);
    connect(m_checkBox, &QCheckBox::toggled, this, &iStartUpWidget::emitVisibleAtStartup);
    layout->addWidget(m_checkBox);

    if (parent)
        move(parent->width() / 2, parent->height() / 2);
}

iStartUpWidget::~iStartUpWidget() = default;

void iStartUpWidget::addStretch(int stretch) {
    m_entryLayout->addStretch(stretch);
}

void iStartUpWidget::emitVisibleAtStartup(bool visible) {
    Q_EMIT visibleAtStartupChanged(visible);
}

void iStartUpWidget::addItem(int index, QIcon icon, const QString& title, const QString& description) {
    if (index == -1) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        m_entryLayout->addWidget(line);
        return;
    }
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(1, 1, 1, 1);
    rowLayout->setSpacing(4);
    auto* button = new QPushButton(row);
    button->setProperty(indexProperty, index);
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(48, 48);
    button->setIcon(icon);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, &iStartUpWidget::buttonClicked);
    rowLayout->addWidget(button);
    rowLayout->addWidget(new iTitleDescrWidget(title, description, row));
    m_entryLayout->addWidget(row);
}

void iStartUpWidget::buttonClicked() {
    // A call without a sending widget, a missing or non-numeric property and an index out of range
    // all skip the callback, yet the dialog still closes.
    const auto* button = qobject_cast<QWidget*>(sender());
    const QVariant value = button ? button->property(indexProperty) : QVariant();
    bool isNumber = false;
    const int index = value.toInt(&isNumber);
    if (value.isValid() && isNumber && index >= 0 && index < int(m_entries.size())) {
        const iStartupCBItem& entry = m_entries[size_t(index)];
        // One object for this call, deleted as soon as it returns. A class the registry cannot
        // make, or one that is not a start-up callback, is skipped.
        std::unique_ptr<Kestrum> object(Kestrum::newClass(entry.getCbClass()));
        if (auto* callBack = dynamic_cast<iStartupCallBack*>(object.get()))
            callBack->execute(entry.getId(), entry.getData());
    }
    close();
}
