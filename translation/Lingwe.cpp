#include "translation/Lingwe.h"

#include "platform/os/VeskOs.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include <libintl.h>

namespace lingwe {

namespace {

// Process-wide state. Other libraries bind their domains from their own static initialisers,
// so the state is built on first use rather than at this library's load.
struct State {
    std::vector<std::string> domains; // in order of first binding, no duplicates
    QString localePath;               // empty until computed or set
    bool localeInitialised = false;
};

State& state() {
    static State instance;
    return instance;
}

} // namespace

void iInitLocale() {
    State& s = state();
    if (s.localeInitialised) {
        return;
    }
    iGetLocalePath(); // fills the cached folder
    std::setlocale(LC_ALL, "");
    s.localeInitialised = true;
}

void iBindLocale(const char* domain) {
    iInitLocale();
    // The folder in the file-name encoding, so that any installation path works.
    const QByteArray folder = QFile::encodeName(iGetLocalePath());
    iBindTextDomain(domain, folder.constData());
}

const char* iBindTextDomain(const char* domain, const char* folder) {
    std::vector<std::string>& domains = state().domains;
    for (const std::string& bound : domains) {
        if (bound == domain) {
            return textdomain(domain);
        }
    }
    domains.emplace_back(domain);
    const char* result = bindtextdomain(domain, folder);
    bind_textdomain_codeset(domain, "UTF-8");
    return result;
}

const char* iTranslate(const char* text) {
    static const char empty[] = "";
    if (!text) {
        return text;
    }
    // gettext would answer "" with the catalogue's header.
    if (*text == '\0') {
        return empty;
    }
    for (const std::string& domain : state().domains) {
        const char* translated = dgettext(domain.c_str(), text);
        if (std::strcmp(translated, text) != 0) {
            return translated;
        }
    }
    return text;
}

QString iGetCurrentLocale() {
    // The language part of LANG: what comes before the territory ("_"), the codeset (".") and
    // the modifier ("@"). The C and POSIX locales name no language; neither does an unset or
    // empty LANG: the program's own language then.
    const QString lang = qEnvironmentVariable("LANG");
    int end = lang.size();
    for (const QChar stop : {QLatin1Char('_'), QLatin1Char('.'), QLatin1Char('@')}) {
        const int at = lang.indexOf(stop);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    const QString language = lang.left(end);
    if (language.isEmpty() || language == QLatin1String("C") || language == QLatin1String("POSIX")) {
        return QStringLiteral("it");
    }
    return language;
}

QString iGetLocalePath() {
    State& s = state();
    if (s.localePath.isEmpty()) {
        const QString exe = vesk::os::executablePath();
        if (!exe.isEmpty()) {
            s.localePath = QFileInfo(exe).absolutePath() + QStringLiteral("/locale");
        }
    }
    return s.localePath;
}

void iSetLocalePath(const QString& path) {
    state().localePath = path;
}

QString iGetExecutableName() {
    const QString exe = vesk::os::executablePath();
    if (exe.isEmpty()) {
        return QStringLiteral("NoName");
    }
    const QString name = QFileInfo(exe).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

const char* iSetLocale(int category, const char* locale) {
    return std::setlocale(category, locale);
}

const char* iTextDomain(const char* domain) {
    return textdomain(domain);
}

} // namespace lingwe
