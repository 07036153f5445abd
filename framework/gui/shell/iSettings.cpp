#include "framework/gui/shell/iSettings.h"

#include "framework/gui/shell/iApplication.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// XML 1.0 (fifth edition) name characters, without the colon.
bool isNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

QString escaped(char32_t c) {
    QString out;
    const QString units = QString::fromUcs4(&c, 1);
    for (const QChar unit : units)
        out += "_x" + QString::number(unit.unicode(), 16).rightJustified(4, '0').toUpper() + "_";
    return out;
}

// The stored parts of a key; empty when the key is refused (empty, or with an empty part).
QStringList keyParts(const QString& key) {
    if (key.isEmpty())
        return {};
    QStringList parts = key.split('/', Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (QString& part : parts) {
        if (part.isEmpty())
            return {};
        part = iSettings::encodeKeyPart(part);
    }
    return parts;
}

} // namespace

struct iSettings::Private {
    QString path;
    bool open = false;
    // The parsed file; null until the file has been opened.
    std::unique_ptr<QDomDocument> document;

    bool openFile(iOpenMode mode);
};

QString iSettings::encodeKeyPart(const QString& part) {
    const QVector<uint> codes = part.toUcs4();
    bool valid = !codes.isEmpty();
    for (int i = 0; valid && i < codes.size(); ++i)
        valid = i == 0 ? isNameStartChar(codes[i]) : isNameChar(codes[i]);
    if (valid)
        return part;
    QString out;
    for (int i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const bool allowed = i == 0 ? isNameStartChar(c) : isNameChar(c);
        out += allowed ? QString::fromUcs4(&c, 1) : escaped(c);
    }
    return out;
}

QString iSettings::fileNameFor(const QString& name) {
    QString file = name;
    file.replace('/', escaped('/'));
    return file + ".xml";
}

iSettings::iSettings(const QString& name, iOpenMode mode, iPlaceDir) : d(std::make_unique<Private>()) {
    d->path = iApplication::getSettingsDirPath() + "/" + fileNameFor(name);
    d->open = d->openFile(mode);
}

iSettings::~iSettings() {
    if (d->open)
        save();
}

bool iSettings::Private::openFile(iOpenMode mode) {
    QFile file(path);
    switch (mode) {
    case iOpenRead:
    case iOpenReadWrite: {
        // Read and write creates a missing file.
        if (!file.open(mode == iOpenRead ? QIODevice::ReadOnly : QIODevice::ReadWrite))
            return false;
        document = std::make_unique<QDomDocument>();
        // A file that does not parse leaves the document empty.
        if (!document->setContent(&file))
            document = std::make_unique<QDomDocument>();
        return true;
    }
    case iOpenWrite:
        // The file must be writable (a missing one is made), but it keeps its content until the
        // new document replaces it whole.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        document = std::make_unique<QDomDocument>();
        return true;
    }
    return false;
}

bool iSettings::isOpen() const {
    return d->open;
}

QString iSettings::getPath() const {
    return d->path;
}

QVariant iSettings::read(const QString& key, const QVariant& defaultValue) const {
    if (!d->open || !d->document)
        return defaultValue;
    const QStringList parts = keyParts(key);
    if (parts.isEmpty())
        return defaultValue;
    QDomElement element = d->document->documentElement();
    for (int i = 0; i + 1 < parts.size() && !element.isNull(); ++i)
        element = element.firstChildElement(parts[i]);
    if (element.isNull() || !element.hasAttribute(parts.last()))
        return defaultValue;
    return QVariant(element.attribute(parts.last()));
}

void iSettings::write(const QString& key, const QVariant& value) {
    if (!d->open || !d->document)
        return;
    const QStringList parts = keyParts(key);
    if (parts.isEmpty())
        return;
    QDomDocument& document = *d->document;
    if (document.documentElement().isNull())
        document.appendChild(document.createElement("property"));
    QDomElement element = document.documentElement();
    for (int i = 0; i + 1 < parts.size(); ++i) {
        QDomElement child = element.firstChildElement(parts[i]);
        if (child.isNull())
            child = element.appendChild(document.createElement(parts[i])).toElement();
        element = child;
    }
    element.setAttribute(parts.last(), value.toString());
}

bool iSettings::save() {
    return save(d->path);
}

bool iSettings::save(const QString& path) {
    if (!d->document)
        return false;
    // Written beside the file and renamed over it once complete. Unbuffered, so that a short
    // write (a full disk) shows in the count here: QSaveFile would otherwise miss an error of
    // the final flush and rename a cut-off file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = d->document->toByteArray(1);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // removes the partial file
        return false;
    }
    return file.commit();
}

bool iSettings::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto document = std::make_unique<QDomDocument>();
    if (!document->setContent(&file))
        return false;
    d->document = std::move(document);
    return true;
}
