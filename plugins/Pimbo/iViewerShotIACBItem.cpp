/*
 * Builds the option row of the view-capture tool and keeps the row and the tool in step in both
 * directions. Edits in the widgets go to the tool's setters, and the tool's change signals come
 * back to the show functions. Loading settings writes to the tool alone and leaves the widgets to
 * those signals. Without a tool of the right type the handlers do nothing.
 */
#include "plugins/Pimbo/iViewerShotIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iColorPicker.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/viewer/iViewerShotIA.h"
#include "translation/Lingwe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// Components run from 0 to 1 and are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
QColor pimboButtonColor(const osg::Vec4f& c) {
    return QColor(int(c.r() * 255), int(c.g() * 255), int(c.b() * 255), int(c.a() * 255));
}

} // namespace

iViewerShotIACBItem::iViewerShotIACBItem() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(new QLabel(iTranslate("Formato"), row));
    m_format = new QComboBox(row);
    // The order matters: index 1 is taken as ".png" wherever the suffix is shown, and the item
    // text itself is the suffix given to the tool.
    m_format->addItems({".bmp", ".png"});
    layout->addWidget(m_format);
    layout->addWidget(new QLabel(iTranslate("Percorso"), row));
    m_path = new QLineEdit(row);
    m_path->setMinimumWidth(300);
    layout->addWidget(m_path);
    m_browse = new QToolButton(row);
    m_browse->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    layout->addWidget(m_browse);
    m_sfondo = new QCheckBox(iTranslate("Sfondo personalizzato"), row);
    layout->addWidget(m_sfondo);
    m_color = new iColorButton(QColor(255, 255, 255, 255), row, 16, 16);
    layout->addWidget(m_color);
    layout->addStretch(1000);

    using P = iViewerShotIACBItem;
    // The widgets are filled before their own signals are connected below, so showing the tool's
    // values does not write them back to it.
    if (iViewerShotIA* ia = tool()) {
        m_path->setText(QString::fromStdString(ia->get_destpath()));
        m_color->setColor(pimboButtonColor(ia->get_color()));
        m_sfondo->setChecked(ia->get_sfondo());
        m_color->setEnabled(ia->get_sfondo());
        m_format->setCurrentIndex(ia->get_suffix() == ".png" ? 1 : 0);
        ia->destpathChanged.connect(this, &P::showFolder);
        ia->suffixChanged.connect(this, &P::showSuffix);
        ia->sfondoChanged.connect(this, &P::showBackground);
        ia->colorChanged.connect(this, &P::showColor);
    }
    connect(m_format, qOverload<int>(&QComboBox::currentIndexChanged), this, &P::formatChanged);
    connect(m_path, &QLineEdit::textChanged, this, &P::changedText);
    // clicked, unlike toggled, is not sent when setChecked() is called, so showBackground() does
    // not echo into the tool.
    connect(m_sfondo, &QCheckBox::clicked, this, &P::sfondoChanged);
    connect(m_color, &iColorButton::closed, this, &P::changedColor);
    connect(m_browse, &QToolButton::clicked, this, &P::buttonClicked);
    addWidget(row, QString());
}

iViewerShotIACBItem::~iViewerShotIACBItem() = default;

// Asked anew on each use; null when there is no interactor or it is of another type.
iViewerShotIA* iViewerShotIACBItem::tool() const {
    return dynamic_cast<iViewerShotIA*>(getInteractor());
}

void iViewerShotIACBItem::showFolder(Kestrum*, std::string folder) {
    const QString text = QString::fromStdString(folder);
    // Typing reaches the tool through changedText() and can come back here. Setting the same text
    // again would move the cursor to the end while the user types.
    if (m_path->text() != text)
        m_path->setText(text);
}

void iViewerShotIACBItem::showSuffix(Kestrum*, std::string suffix) {
    // Any suffix other than ".png" shows as ".bmp". An unchanged index sends no signal, which ends
    // the round trip.
    m_format->setCurrentIndex(suffix == ".png" ? 1 : 0);
}

void iViewerShotIACBItem::showBackground(Kestrum*, bool on) {
    m_sfondo->setChecked(on);
    // The colour can be chosen only while the custom background is on.
    m_color->setEnabled(on);
}

void iViewerShotIACBItem::showColor(Kestrum*, osg::Vec4f color) {
    m_color->setColor(pimboButtonColor(color));
}

void iViewerShotIACBItem::formatChanged(int index) {
    if (iViewerShotIA* ia = tool())
        ia->set_suffix(m_format->itemText(index).toStdString());
}

void iViewerShotIACBItem::changedText(const QString& text) {
    if (iViewerShotIA* ia = tool())
        ia->set_destpath(text.toStdString());
}

void iViewerShotIACBItem::sfondoChanged(bool checked) {
    if (iViewerShotIA* ia = tool())
        ia->set_sfondo(checked);
}

void iViewerShotIACBItem::changedColor() {
    if (iViewerShotIA* ia = tool()) {
        // Back from 0..255 to 0..1: a red of 51 becomes 0.2.
        const QColor& c = m_color->getColor();
        ia->set_color(
            osg::Vec4f(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f, c.alpha() / 255.0f));
    }
}

void iViewerShotIACBItem::buttonClicked() {
    if (!tool())
        return;
    QFileDialog dialog(this, QString(), m_path->text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Setting the text is enough: textChanged passes the folder on to the tool. A cancelled dialog
    // leaves both as they were.
    m_path->setText(dialog.selectedFiles().front());
}

void iViewerShotIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    iViewerShotIA* ia = tool();
    if (!ia)
        return;
    // A key the file does not hold leaves the tool's value.
    const QVariant path = settings.read("path", QVariant());
    if (path.isValid())
        ia->set_destpath(path.toString().toStdString());
    // Starts from the present colour, so a missing component keeps its value: white with only "g"
    // stored as 0.5 becomes (1, 0.5, 1, 1).
    osg::Vec4f color = ia->get_color();
    const char* const components[4] = {"r", "g", "b", "w"};
    bool anyComponent = false;
    for (int i = 0; i < 4; ++i) {
        const QVariant value = settings.read(components[i], QVariant());
        if (value.isValid()) {
            color[i] = value.toFloat();
            anyComponent = true;
        }
    }
    // Set once after the loop, so the tool never holds a half-read colour.
    if (anyComponent)
        ia->set_color(color);
    const QVariant sfondo = settings.read("sfondo", QVariant());
    if (sfondo.isValid())
        ia->set_sfondo(sfondo.toBool());
    const QVariant format = settings.read("formato", QVariant());
    if (format.isValid())
        ia->set_suffix(format.toString().toStdString());
}

// Writes the keys that loadState() reads, with alpha under "w"; the names must stay the same in
// both. Without a tool only the base class's state is saved.
void iViewerShotIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    iViewerShotIA* ia = tool();
    if (!ia)
        return;
    settings.write("path", QString::fromStdString(ia->get_destpath()));
    const osg::Vec4f color = ia->get_color();
    settings.write("r", color.r());
    settings.write("g", color.g());
    settings.write("b", color.b());
    settings.write("w", color.a());
    settings.write("sfondo", ia->get_sfondo());
    settings.write("formato", QString::fromStdString(ia->get_suffix()));
}
