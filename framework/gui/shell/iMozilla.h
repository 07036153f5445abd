#pragma once
// The help browser and the dynamic-help panel. Help pages are local HTML files under the
// application folder.
//
// iMozilla: a tool bar "Location:" with the view's Back, Forward and Stop actions and the address
// line, and the web view below. openURL stores the address it loads; an address typed into the
// line loads without being stored, so a page that fails is replaced by an error page naming the
// address last given to openURL. After every load the line shows the view's own address.
// It also keeps a status label (the page title) and a progress bar, which are not shown.
//
// iDynamicHelp: the panel of the help dock, a plain container for one browser; the application
// object sends it the page of the widget or action the user uses (iApplication).

#include "ambrel_export.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QWebView;

class AMBREL_EXPORT iMozilla : public QWidget {
    Q_OBJECT

public:
    // What a help page that is not installed shows (untranslated).
    static const char* const NotInstalledText; // "La pagina della guida non è installata."
    explicit iMozilla(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Stops listening to the view before the members go: the view ends a load that is still
    // going while it is deleted, after this window's own members.
    ~iMozilla() override;

    // Stores the address and loads it (tolerant parsing).
    void openURL(const QString& url);
    QString currentAddress() const { return m_url; }

    QLineEdit* locationLine() const { return m_location; }
    QWebView* view() const { return m_view; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }

public Q_SLOTS:
    // Loads the address typed into the line; the stored address stays.
    void changeLocation();
    // A failed load shows the error page naming the stored address, or, when that address is a
    // local page that is not there (help not installed), a page that says so without the path
    // (NotInstalledText); then the line shows the view's address.
    void loadFinished(bool ok);
    // The status label shows the text (the page title).
    void showInfo(const QString& text);
    // The progress bar shows current of max.
    void progress(int current, int max);
    // The label reads "Ready", the bar is reset and the stored address emptied.
    void clearAll();

private:
    QString m_url;
    QLineEdit* m_location = nullptr;
    QWebView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

class AMBREL_EXPORT iDynamicHelp : public QWidget {
    Q_OBJECT

public:
    explicit iDynamicHelp(QWidget* parent = nullptr);

    // Opens the address in the panel's browser.
    void setCurrentURL(const QString& url);
    iMozilla* browser() const { return m_browser; }

private:
    iMozilla* m_browser = nullptr;
};
