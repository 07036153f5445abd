/*
 * Reads tips from a text file into a list and shows one at a time as HTML. setTipSource only fills
 * the list, so setCurrentTip or rewind has to follow before a tip appears. The previous and next
 * buttons both go through setCurrentTip, which wraps the index, fills the view and announces the
 * change. The check box mirrors m_visibleAtStartup: a toggle by the user is stored and signalled,
 * while a value set by the owner is stored silently.
 */
#include "framework/gui/shell/iTipOfTheDay.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "translation/Lingwe.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>
#include "translation/LingweText.h"

AMBREL_REGISTER(iTipOfTheDay)

namespace {
using lingwe::tr8;
} // namespace

iTipOfTheDay::iTipOfTheDay(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr8("Suggerimento del Giorno"));
    auto* layout = new QVBoxLayout(this);

    auto* tipRow = new QHBoxLayout;
    m_iconLabel = new QLabel(this);
    m_iconLabel->setPixmap(QPixmap(":/images/tip.png"));
    tipRow->addWidget(m_iconLabel, 0, Qt::AlignTop);
    m_textView = new QTextEdit(this);
    m_textView->setReadOnly(true);
    tipRow->addWidget(m_textView);
    layout->addLayout(tipRow);

    auto* buttonRow = new QHBoxLayout;
    m_checkBox = new QCheckBox(tr8("Visualizza al prossimo riavvio"), this);
    // Set before the connection below, so building the window emits no visibleAtStartupChanged.
    m_checkBox->setChecked(m_visibleAtStartup);
    connect(m_checkBox, &QCheckBox::toggled, this, &iTipOfTheDay::emitVisibleAtStartup);
    buttonRow->addWidget(m_checkBox);
    auto* closeButton = new QPushButton(tr8("&Chiudi"), this);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* prevButton = new QPushButton(tr8("&Precedente"), this);
    connect(prevButton, &QPushButton::clicked, this, &iTipOfTheDay::showPrevTip);
    auto* nextButton = new QPushButton(tr8("P&rossimo"), this);
    connect(nextButton, &QPushButton::clicked, this, &iTipOfTheDay::showNextTip);
    buttonRow->addWidget(closeButton);
    buttonRow->addWidget(prevButton);
    buttonRow->addWidget(nextButton);
    layout->addLayout(buttonRow);

    if (parent)
        move(parent->width() / 2, parent->height() / 2);
}

iTipOfTheDay::~iTipOfTheDay() = default;

void iTipOfTheDay::setTipSource(const QString& path) {
    m_source = path;
    parseTipFile();
}

void iTipOfTheDay::parseTipFile() {
    // Cleared before the checks, so an empty path or a file that cannot be opened leaves no tips
    // rather than those of the previous source.
    m_tips.clear();
    if (m_source.isEmpty())
        return;
    QFile file(m_source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The locale's encoding on Linux is UTF-8; the stream would otherwise follow the
    // process's codec, which need not be set.
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.isEmpty())
            m_tips << line;
    }
}

void iTipOfTheDay::setCurrentTip(int index) {
    if (m_tips.isEmpty())
        return;
    // With three tips, index 3 (next after the last) becomes 0 and index -1 (previous before the
    // first) becomes 2.
    if (index >= m_tips.size())
        index = 0;
    else if (index < 0)
        index = m_tips.size() - 1;
    m_textView->setHtml(tr8("<b><font size=5 color = #DDD>LO SAPEVI CHE...<hr></font></b>") + m_tips.at(index));
    // Stored before the signal, so a slot that calls getCurrentTip() already gets the new index.
    m_currentTip = index;
    Q_EMIT curTipChanged(index);
}

void iTipOfTheDay::showNextTip() {
    setCurrentTip(m_currentTip + 1);
}

void iTipOfTheDay::showPrevTip() {
    setCurrentTip(m_currentTip - 1);
}

void iTipOfTheDay::setVisibleAtStartup(bool visible) {
    m_visibleAtStartup = visible;
    // Blocking keeps toggled from reaching emitVisibleAtStartup. The earlier blocking state is put
    // back, so a caller that had blocked the box itself keeps it blocked.
    const bool wasBlocked = m_checkBox->blockSignals(true);
    m_checkBox->setChecked(visible);
    m_checkBox->blockSignals(wasBlocked);
}

void iTipOfTheDay::emitVisibleAtStartup(bool visible) {
    // Updated first, so listeners that ask isVisibleAtStartup() see the value they are being told
    // about.
    m_visibleAtStartup = visible;
    Q_EMIT visibleAtStartupChanged(visible);
}
