/*
 * Scrolls the credits over the product picture with two timers that hand over to each other.
 * Showing the dialog starts the delay timer, and its timeout resets the label's offset and starts
 * the scroll timer. Each scroll tick raises the offset and asks for a repaint, and paintEvent
 * turns the offset into the height at which the document is drawn.
 */
#include "product/ui/ondrelAboutBox.h"

#include "framework/mainui/Sarnet.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace {

// Invented for this program: the people and the maker named here are fictional.
const char* const Credits =
    "<font color = #FFF>"
    "<b>%1</b>"
    "<p align=\"center\">Modellazione e calcolo paratie.</p>"
    "<br><br><br><br><br><br>"
    "<b>Vesk:</b><br>"
    "- Paratie a sbalzo e ancorate<br>"
    "- Tiranti, vincoli e molle<br>"
    "- Verifiche strutturali e geotecniche<br><br>"
    "<b>Progetto e sviluppo del software:</b><br>"
    "- Livia Terrapieno<br>"
    "- Ottone Tirante<br><br>"
    "<b>Metodi di calcolo e validazione:</b><br>"
    "- Greta Palancola<br>"
    "- Bruno Sottofondo<br><br>"
    "<b>Interfaccia e documentazione:</b><br>"
    "- Irene Contrafforte<br><br>"
    "<b>Contatti:</b><br>"
    "- Tovask Software di Ingegneria<br>"
    "- Via delle Palancole 1, Borgo Esempio<br>"
    "- supporto@vesk.example<br>"
    "- www.vesk.example<br><br>"
    "<b>Avvertenze:</b><br>"
    "- Il programma e' uno strumento di aiuto al progetto: i risultati vanno controllati da un "
    "tecnico abilitato, che ne resta responsabile.<br>"
    "- Copyright (C) Tovask. Tutti i diritti riservati."
    "</font>";

} // namespace

const QRect iAboutLabel::CreditsClip(65, 290, 300, 80);

iAboutLabel::iAboutLabel(QWidget* parent) : QLabel(parent) {
    m_scrollTimer.setInterval(ScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &iAboutLabel::scrollTimerShot);
    // The lines wrap at the width of the clip rectangle.
    m_document.setTextWidth(CreditsClip.width());
    m_document.setHtml(creditsHtml());
}

iAboutLabel::~iAboutLabel() = default;

QString iAboutLabel::creditsHtml() {
    // A translated text has to keep the "%1", or the version string has nowhere to go.
    return lingwe::tr8(Credits).arg(Sarnet::getAppVersionString());
}

void iAboutLabel::scrollTimerShot() {
    ++m_offset;
    // With a document 400 pixels high, ticks 1 to 399 only move it and the 400th resets it, so one
    // pass takes about 16 seconds.
    if (m_document.size().height() - m_offset <= 0) {
        m_offset = 0;
        m_scrollTimer.stop();
        Q_EMIT scrollStopped();
    }
    update();
}

void iAboutLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(255, 255, 255, 255));
    // The clip is set before the translation because it is taken in the coordinates current at
    // that moment; set afterwards, it would move along with the text.
    painter.setClipRect(CreditsClip, Qt::ReplaceClip);
    // At offset 50 the top stands at 250, so the first 40 pixels of the text fall above the clip
    // and stay hidden.
    painter.translate(CreditsClip.x(), CreditsTop - m_offset);
    m_document.drawContents(&painter);
}

ondrelAboutBox::ondrelAboutBox(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setLayout(layout);
    m_label = new iAboutLabel;
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setPixmap(QPixmap(QStringLiteral(":/images/general/pabout.png")));
    layout->addWidget(m_label);
    m_startTimer = new QTimer(this);
    m_startTimer->setInterval(StartDelay);
    connect(m_startTimer, &QTimer::timeout, this, &ondrelAboutBox::startScroll);
}

ondrelAboutBox::~ondrelAboutBox() = default;

void ondrelAboutBox::startScroll() {
    m_label->setScrollOffset(0);
    m_label->scrollTimer()->start();
    // A QTimer repeats by default: left running, this one would send the credits back to the top
    // every 2000 ms.
    m_startTimer->stop();
}

void ondrelAboutBox::slotScrollStopped() {
    m_startTimer->start();
}

bool ondrelAboutBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        close();
        return true;
    case QEvent::Show:
        m_startTimer->start();
        break;
    default:
        break;
    }
    // QWidget::event dispatches to the virtual handlers, so QDialog's own show and key handling
    // still runs.
    return QWidget::event(event);
}
