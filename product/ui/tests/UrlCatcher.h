#pragma once
// Takes the addresses the desktop would open (QDesktopServices::setUrlHandler).

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void catchUrl(const QUrl& url) { urls << url; }
};
