// The help browser: error pages, the address line, local pages and the history.
#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <functional>

namespace {

// Runs the event loop until `done` holds, for at most 30 s.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000)
            return false;
        QTest::qWait(20);
    }
    // Let the loads in flight (the error page's own) finish.
    QTest::qWait(50);
    return true;
}

QString pageText(const iMozilla& browser) {
    return browser.view()->page()->mainFrame()->toPlainText();
}

bool showsErrorFor(const iMozilla& browser, const QString& address) {
    return pageText(browser) == "Errore nel caricare: " + address;
}

void writePage(const QString& path, const QString& title) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<!DOCTYPE html><html><head><title>" + title + "</title></head><body><h1>" + title +
                "</h1><p>Pagina di prova della guida.</p></body></html>")
                   .toUtf8());
}

class HelpBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser.resize(480, 320);
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    }
    // An address that cannot be loaded, and is not a local page (which would be a help page not
    // installed): a scheme nobody serves.
    QString missing(const QString& name) const { return "vesk-nessuno:///" + name; }

    QTemporaryDir folder;
    iMozilla browser;
};

} // namespace

TEST_F(HelpBrowserTest, EachFailureNamesItsOwnAddress) {
    const QString first = missing("uno.html");
    const QString second = missing("due.html");
    browser.openURL(first);
    ASSERT_TRUE(waitFor([&] { return showsErrorFor(browser, first); })) << pageText(browser).toStdString();
    browser.openURL(second);
    ASSERT_TRUE(waitFor([&] { return showsErrorFor(browser, second); })) << pageText(browser).toStdString();
    EXPECT_EQ(browser.view()->title(), "Errore");
    // After the error page the line shows the view's own address.
    EXPECT_EQ(browser.locationLine()->text(), browser.view()->url().toString());
    saveScreenshot(browser, "help_browser_error");
}

TEST_F(HelpBrowserTest, TypedAddressLoadsButLeavesTheStoredOne) {
    const QString given = missing("data.html");
    const QString page = folder.path() + "/typed.html";
    writePage(page, "Digitata");
    browser.openURL(given);
    ASSERT_TRUE(waitFor([&] { return showsErrorFor(browser, given); }));

    // A page typed into the line loads.
    browser.locationLine()->setText(QUrl::fromLocalFile(page).toString());
    QTest::keyClick(browser.locationLine(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return browser.view()->title() == "Digitata"; }));
    EXPECT_EQ(browser.locationLine()->text(), QUrl::fromLocalFile(page).toString());
    EXPECT_EQ(browser.currentAddress(), given);

    // A typed address that fails names the address last given to openURL.
    browser.locationLine()->setText(missing("typed-missing.html"));
    QTest::keyClick(browser.locationLine(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return showsErrorFor(browser, given); })) << pageText(browser).toStdString();
}

TEST_F(HelpBrowserTest, LocalPagesAndHistory) {
    const QString one = folder.path() + "/uno.html";
    const QString two = folder.path() + "/due.html";
    writePage(one, "Indice");
    writePage(two, "Muro");
    browser.openURL(QUrl::fromLocalFile(one).toString());
    ASSERT_TRUE(waitFor([&] { return browser.view()->title() == "Indice"; }));
    EXPECT_EQ(browser.locationLine()->text(), QUrl::fromLocalFile(one).toString());
    browser.openURL(QUrl::fromLocalFile(two).toString());
    ASSERT_TRUE(waitFor([&] { return browser.view()->title() == "Muro"; }));
    EXPECT_EQ(browser.statusLabel()->text(), "Muro");

    browser.view()->pageAction(QWebPage::Back)->trigger();
    ASSERT_TRUE(waitFor([&] { return browser.view()->title() == "Indice"; }));
    EXPECT_EQ(browser.locationLine()->text(), QUrl::fromLocalFile(one).toString());
    browser.view()->pageAction(QWebPage::Forward)->trigger();
    ASSERT_TRUE(waitFor([&] { return browser.view()->title() == "Muro"; }));
    saveScreenshot(browser, "help_browser_page");
}

// A local page that is not there is a help page not installed: the page says so in Italian and
// names neither the address nor the program's folder.
TEST_F(HelpBrowserTest, AMissingLocalPageSaysItIsNotInstalled) {
    const QString path = folder.path() + "/dhelp/Indice.html";
    browser.openURL(QUrl::fromLocalFile(path).toString());
    ASSERT_TRUE(waitFor([&] { return pageText(browser) == QString::fromUtf8(iMozilla::NotInstalledText); }))
        << pageText(browser).toStdString();
    EXPECT_EQ(browser.view()->title(), "Pagina non installata");
    EXPECT_FALSE(pageText(browser).contains(folder.path()));
    EXPECT_FALSE(pageText(browser).contains("file:"));
    EXPECT_EQ(browser.currentAddress(), QUrl::fromLocalFile(path).toString());
    saveScreenshot(browser, "help_browser_not_installed");
}

TEST_F(HelpBrowserTest, MarkupInTheAddressShowsAsText) {
    const QString address = "vesk-nessuno:///no/such/<b>bold</b>&amp;.html";
    browser.openURL(address);
    ASSERT_TRUE(waitFor([&] { return pageText(browser).startsWith("Errore nel caricare: "); }));
    EXPECT_EQ(pageText(browser), "Errore nel caricare: " + address);
    EXPECT_EQ(browser.view()->page()->mainFrame()->findAllElements("b").count(), 0);
}

TEST_F(HelpBrowserTest, ClearAllResetsTheStatusAndTheAddress) {
    browser.openURL(missing("x.html"));
    browser.progress(30, 100);
    browser.clearAll();
    EXPECT_EQ(browser.statusLabel()->text(), "Ready");
    EXPECT_TRUE(browser.currentAddress().isEmpty());
    // The label and the bar are not placed in the window.
    EXPECT_FALSE(browser.statusLabel()->isVisible());
}

// A help window closed while its page still loads (the dynamic help's, when the main window
// closes): WebKit ends the load while it deletes the page, after the window's own members are
// gone, and nothing of the closed window may run then. The page waits for a picture from a
// server that never answers, so its load is still going when the window closes.
TEST(HelpBrowserClosing, AWindowClosedWhileItsPageLoadsRunsNothingOfItsOwn) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir folder;
    const QString page = folder.path() + "/attesa.html";
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("<!DOCTYPE html><html><head><title>Attesa</title></head><body>"
                           "<img src=\"http://127.0.0.1:%1/figura.png\"></body></html>")
                       .arg(silent.serverPort())
                       .toUtf8());
    }
    QWidget* parent = new QWidget;
    auto* closing = new iMozilla(parent);
    parent->resize(320, 240);
    parent->show();
    closing->openURL(QUrl::fromLocalFile(page).toString());
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));
    // The view ends the load while it is deleted: the closed window's slot would read its
    // stored address, already destroyed, to make the error page.
    QSignalSpy finished(closing->view(), &QWebView::loadFinished);
    delete parent; // the window with the help in it
    EXPECT_EQ(finished.count(), 1);
}
