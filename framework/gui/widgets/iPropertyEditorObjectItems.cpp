/*
 * Shows document properties that refer to another object or to a file, and carries the user's
 * choice back into the targets. An item first reads the last target's value into m_value, and its
 * refresh then shows that value through getValue(). In the other direction, the two selectors and
 * the file-name field report a choice by signal to a slot, which turns it into the property's type
 * and hands it to setAll. The preview connects no such signal and only displays. The file-name
 * item also keeps an edited flag that decides whether leaving the field writes anything.
 */
#include "framework/gui/widgets/iPropertyEditorObjectItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iMaterialGroup.h"

#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>

AMBREL_REGISTER(iPropertyEditorItemMaterialSelector)
AMBREL_REGISTER(iPropertyEditorItemImageSelector)
AMBREL_REGISTER(iPropertyEditorItemIStringFileName)
AMBREL_REGISTER(iPropertyEditorItemIImagePreview)

namespace {
// The byte count goes with the pointer, so a NUL byte inside the text does not cut the path short.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The picture in the file, or a null image when the file cannot be read as one or its picture
// is larger than the document's limit (checked on the size the header claims, before decoding).
QImage readPicture(const QString& path) {
    QImageReader reader(path);
    const QSize claimed = reader.size();
    // The width is widened before multiplying: 50000 by 50000 gives 2,500,000,000, which a 32-bit
    // int cannot hold. A picture of exactly the limit passes. An invalid size means the reader
    // could not tell it in advance; the check after decoding then decides.
    if (claimed.isValid() && std::int64_t(claimed.width()) * claimed.height() > korrin::imagePixelLimit())
        return QImage();
    QImage image = reader.read();
    // The limit is applied again to the decoded picture, for files whose size was unknown
    // beforehand or differs from what the header claimed.
    if (!image.isNull() && std::int64_t(image.width()) * image.height() > korrin::imagePixelLimit())
        return QImage();
    return image;
}
} // namespace

// ---- iPropertyEditorItemMaterialSelector ------------------------------------------------------------

iPropertyEditorItemMaterialSelector::iPropertyEditorItemMaterialSelector() = default;
iPropertyEditorItemMaterialSelector::~iPropertyEditorItemMaterialSelector() = default;

const char* iPropertyEditorItemMaterialSelector::getHandledType() const {
    return "iMaterialGroupObserver";
}

bool iPropertyEditorItemMaterialSelector::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<Value>(object, index);
}

void iPropertyEditorItemMaterialSelector::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemMaterialSelector::initWidget() {
    connect(this, &iMaterialSelectorWidget::valueChanged, this, &iPropertyEditorItemMaterialSelector::materialChanged);
}

// The observer yields null once its material is gone, so the selector is then set to null. The raw
// pointer serves for this call only and does not keep the material alive.
void iPropertyEditorItemMaterialSelector::updateFromProperty() {
    setValue(getValue().get());
}

iPropertyEditorItemMaterialSelector::Value iPropertyEditorItemMaterialSelector::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemMaterialSelector::setAll(Value value) {
    writeAll(value);
}

void iPropertyEditorItemMaterialSelector::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemMaterialSelector::materialChanged(iMaterialGroup* material) {
    // An object whose observers were already told of its end gives an empty observer.
    setAll(Value(material));
}

// ---- iPropertyEditorItemImageSelector ---------------------------------------------------------------

iPropertyEditorItemImageSelector::iPropertyEditorItemImageSelector() = default;
iPropertyEditorItemImageSelector::~iPropertyEditorItemImageSelector() = default;

const char* iPropertyEditorItemImageSelector::getHandledType() const {
    return "iImageObserver";
}

bool iPropertyEditorItemImageSelector::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<Value>(object, index);
}

void iPropertyEditorItemImageSelector::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemImageSelector::initWidget() {
    connect(this, &iImageSelectorWidget::valueChanged, this, &iPropertyEditorItemImageSelector::imageChanged);
}

void iPropertyEditorItemImageSelector::updateFromProperty() {
    setValue(getValue().get());
}

iPropertyEditorItemImageSelector::Value iPropertyEditorItemImageSelector::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemImageSelector::setAll(Value value) {
    writeAll(value);
}

void iPropertyEditorItemImageSelector::notifySingleChanged() {
    writeFirstForced(m_value);
}

// A null image makes an empty observer, so choosing no image clears the reference in the targets.
void iPropertyEditorItemImageSelector::imageChanged(iImageGroup* image) {
    setAll(Value(image));
}

// ---- iPropertyEditorItemIStringFileName -------------------------------------------------------------

iPropertyEditorItemIStringFileName::iPropertyEditorItemIStringFileName()
    : iStringFileNameWidget("/home", "Tutti i files (*.*)") {
    setWidgetDirection(iVertical);
}

iPropertyEditorItemIStringFileName::~iPropertyEditorItemIStringFileName() = default;

const char* iPropertyEditorItemIStringFileName::getHandledType() const {
    return "iStringFileName";
}

bool iPropertyEditorItemIStringFileName::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<std::string>(object, index);
}

void iPropertyEditorItemIStringFileName::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemIStringFileName::initWidget() {
    m_edited = false;
    // Qt emits textEdited for typing but not for setText, so a refresh does not raise the flag.
    connect(getLineEdit(), &QLineEdit::textEdited, this, [this] { m_edited = true; });
    // nameChanged does not look at the flag, so a browsed file is written even though nothing was
    // typed.
    connect(this, &iStringFileNameWidget::filenameChanged, this, &iPropertyEditorItemIStringFileName::nameChanged);
}

void iPropertyEditorItemIStringFileName::updateFromProperty() {
    getLineEdit()->setText(fromUtf8(getValue()));
    // A refresh replaces typing that was not finished. If the flag stayed set, leaving the field
    // would write the shown path, which is the last target's, into the other targets too.
    m_edited = false;
}

void iPropertyEditorItemIStringFileName::editingFinished() {
    if (!m_edited)
        return;
    // Cleared before the report: if the write moves the focus, the nested call finds the flag down
    // and does not report again.
    m_edited = false;
    iStringFileNameWidget::editingFinished();
}

std::string iPropertyEditorItemIStringFileName::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemIStringFileName::setAll(std::string value) {
    writeAll(value);
}

void iPropertyEditorItemIStringFileName::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemIStringFileName::nameChanged(QString name) {
    const QByteArray bytes = name.toUtf8();
    // The size is counted in UTF-8 bytes, not characters: an accented letter such as é is one
    // character in the field but two bytes here.
    setAll(std::string(bytes.constData(), std::size_t(bytes.size())));
}

// ---- iPropertyEditorItemIImagePreview ---------------------------------------------------------------

iPropertyEditorItemIImagePreview::iPropertyEditorItemIImagePreview() {
    setWidgetDirection(iVertical);
}

iPropertyEditorItemIImagePreview::~iPropertyEditorItemIImagePreview() = default;

const char* iPropertyEditorItemIImagePreview::getHandledType() const {
    return "iImagePreview";
}

bool iPropertyEditorItemIImagePreview::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<std::string>(object, index);
}

void iPropertyEditorItemIImagePreview::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemIImagePreview::updateFromProperty() {
    const std::string path = getValue();
    if (path.empty())
        return;
    // A failed read gives a null image and so a null pixmap, which replaces the picture of the
    // previous path. The file is read anew at each refresh, so a changed file shows up then.
    setPixmap(QPixmap::fromImage(readPicture(fromUtf8(path))));
}

std::string iPropertyEditorItemIImagePreview::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemIImagePreview::setAll(std::string value) {
    writeAll(value);
}

void iPropertyEditorItemIImagePreview::notifySingleChanged() {
    writeFirstForced(m_value);
}
