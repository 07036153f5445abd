/*
 * Shows HTML pages in a web view under a tool bar with an address line, and wraps one such browser
 * in a panel. openURL and changeLocation only start a load; the view's loadFinished signal brings
 * control back, and there a failure is turned into a page built in memory and the address line is
 * brought up to date. m_url changes only in openURL and clearAll, so what an error page says
 * depends on it and not on the text typed into the line.
 */
#include "framework/gui/shell/iMozilla.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebPage>
#include <QWebView>

#include "translation/LingweText.h"

const char* const iMozilla::NotInstalledText = "La pagina della guida non è installata.";

iMozilla::iMozilla(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    m_view = new QWebView(this);
    m_location = new QLineEdit(this);
    m_location->setSizePolicy(QSizePolicy::Expanding, m_location->sizePolicy().verticalPolicy());

    auto* bar = new QToolBar(QStringLiteral("Location:"), this);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // These actions belong to the view, which carries them out and keeps their enabled state, so
    // no slot is connected for them.
    bar->addAction(m_view->pageAction(QWebPage::Back));
    bar->addAction(m_view->pageAction(QWebPage::Forward));
    bar->addAction(m_view->pageAction(QWebPage::Stop));
    bar->addWidget(m_location);

    // Kept and fed, but not placed in the layout.
    m_status = new QLabel(this);
    m_status->hide();
    m_progress = new QProgressBar(this);
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_view);
    layout->addLayout(new QHBoxLayout);

    connect(m_view, &QWebView::loadFinished, this, &iMozilla::loadFinished);
    connect(m_view, &QWebView::titleChanged, this, &iMozilla::showInfo);
    // The signal carries a percentage only, so the maximum of 100 that progress() needs is added
    // here.
    connect(m_view, &QWebView::loadProgress, this, [this](int percent) { progress(percent, 100); });
    connect(m_location, &QLineEdit::returnPressed, this, &iMozilla::changeLocation);
}

iMozilla::~iMozilla() {
    // The two nulls stand for every signal and every slot, so this also cuts the lambda on
    // loadProgress, whose context object is this window.
    disconnect(m_view, nullptr, this, nullptr);
}

void iMozilla::openURL(const QString& url) {
    // Stored before the load starts, because loadFinished reads it when the load fails.
    m_url = url;
    m_view->load(QUrl(url, QUrl::TolerantMode));
}

void iMozilla::changeLocation() {
    m_view->load(QUrl(m_location->text(), QUrl::TolerantMode));
}

void iMozilla::loadFinished(bool ok) {
    if (!ok) {
        // Parsed in the same tolerant way as in openURL, so the test below looks at the address
        // that was loaded. An address that is not a local file, or a local file that exists but
        // failed to load, takes the general error page.
        const QUrl address(m_url, QUrl::TolerantMode);
        if (address.isLocalFile() && !QFileInfo::exists(address.toLocalFile())) {
            // A help page that was not installed: said in the user's words, without the
            // program's folder.
            const QString page = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head>"
                                                "<body><p>%2</p></body></html>")
                                     .arg(lingwe::tr8("Pagina non installata").toHtmlEscaped(),
                                          lingwe::tr8(NotInstalledText).toHtmlEscaped());
            m_view->setHtml(page, QUrl());
        } else {
            // The address is shown as text: "<" or "&" in it adds no markup to the page.
            const QString page = QStringLiteral("<!DOCTYPE html><html><head><title>Errore</title></head>"
                                                "<body>Errore nel caricare: %1</body></html>")
                                     .arg(m_url.toHtmlEscaped());
            m_view->setHtml(page, QUrl());
        }
    }
    // Runs after success and failure alike. Asking the view instead of m_url also picks up a typed
    // address or a redirect.
    m_location->setText(m_view->url().toString());
}

void iMozilla::showInfo(const QString& text) {
    m_status->setText(text);
}

void iMozilla::progress(int current, int max) {
    // The maximum goes first because QProgressBar ignores a value outside its range: with a
    // maximum of 100, progress(150, 200) in the other order would lose the 150.
    m_progress->setMaximum(max);
    m_progress->setValue(current);
}

// The view and the address line are left alone: the page stays on display while currentAddress()
// is already empty.
void iMozilla::clearAll() {
    m_status->setText(QStringLiteral("Ready"));
    m_progress->reset();
    m_url.clear();
}

iDynamicHelp::iDynamicHelp(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Created without a parent; adding it to the layout makes this panel its parent, which then
    // deletes it.
    m_browser = new iMozilla(nullptr, {});
    layout->addWidget(m_browser);
}

void iDynamicHelp::setCurrentURL(const QString& url) {
    m_browser->openURL(url);
}
