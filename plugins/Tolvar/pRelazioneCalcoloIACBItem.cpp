/*
 * Builds a row of widgets for the report folder and its two options and keeps it in step with the
 * tool. An edit runs from the widget's signal through a protected slot to the tool's setter; the
 * tool's Changed signal then comes back to a public slot that updates the widget. The round trip
 * ends there, because a widget that already holds the value emits nothing. Saved state takes the
 * same path: loadState() only calls setters, and the widgets follow.
 */
#include "plugins/Tolvar/pRelazioneCalcoloIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using lingwe::tr8;

pRelazioneCalcoloIACBItem::pRelazioneCalcoloIACBItem() {
    auto* container = new QWidget;
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(1, 1, 1, 1);
    addWidget(container, QString());
    row->addWidget(new QLabel(tr8("Percorso")));
    m_path = new QLineEdit;
    m_path->setMinimumWidth(300);
    row->addWidget(m_path);
    m_folder = new QPushButton;
    m_folder->setIcon(QFileIconProvider().icon(QFileIconProvider::Folder));
    row->addWidget(m_folder);
    m_teoriagenerale = new QCheckBox(tr8("Stampa teoria generale"));
    row->addWidget(m_teoriagenerale);
    m_teoriaintrver = new QCheckBox(tr8("Stampa sezione teorico-introduttiva verifiche"));
    row->addWidget(m_teoriaintrver);
    row->addStretch(1000);
    connect(m_folder, &QPushButton::clicked, this, &pRelazioneCalcoloIACBItem::selectDestPath);

    // The widgets are filled before their own signals are connected below, so showing the initial
    // values does not call the tool's setters. Without a report tool they keep their blank
    // defaults.
    if (pRelazioneCalcoloIA* ia = tool()) {
        m_teoriagenerale->setChecked(ia->get_stampateoriagenerale());
        m_teoriaintrver->setChecked(ia->get_stampaparteteorintrver());
        m_path->setText(QString::fromStdString(ia->get_destpath()));
        using P = pRelazioneCalcoloIACBItem;
        ia->destpathChanged.connect(this, &P::slotDestpathChanged);
        ia->stampateoriageneraleChanged.connect(this, &P::slotstampateoriageneraleChanged);
        ia->stampaparteteorintrverChanged.connect(this, &P::slotstampaparteteorintrverChanged);
    }
    using P = pRelazioneCalcoloIACBItem;
    connect(m_teoriagenerale, &QCheckBox::toggled, this, &P::stampateoriaChanged);
    connect(m_teoriaintrver, &QCheckBox::toggled, this, &P::stampaintrverChanged);
    connect(m_path, &QLineEdit::textChanged, this, &P::destpathChanged);
}

pRelazioneCalcoloIACBItem::~pRelazioneCalcoloIACBItem() = default;

// Asked anew on each use and null when the interactor is missing or of another class; callers must
// test it.
pRelazioneCalcoloIA* pRelazioneCalcoloIACBItem::tool() const {
    return dynamic_cast<pRelazioneCalcoloIA*>(getInteractor());
}

void pRelazioneCalcoloIACBItem::selectDestPath() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(m_path->text());
    // Setting the text is enough: textChanged leads to destpathChanged(), which stores the folder
    // in the tool. A cancelled dialog changes nothing.
    if (dialog.exec() == QDialog::Accepted)
        m_path->setText(dialog.directory().path());
}

void pRelazioneCalcoloIACBItem::destpathChanged(const QString& text) {
    if (pRelazioneCalcoloIA* ia = tool())
        ia->set_destpath(text.toStdString());
}

void pRelazioneCalcoloIACBItem::stampateoriaChanged(bool on) {
    if (pRelazioneCalcoloIA* ia = tool())
        ia->set_stampateoriagenerale(on);
}

void pRelazioneCalcoloIACBItem::stampaintrverChanged(bool on) {
    if (pRelazioneCalcoloIA* ia = tool())
        ia->set_stampaparteteorintrver(on);
}

void pRelazioneCalcoloIACBItem::slotDestpathChanged(Kestrum*, std::string path) {
    // setText moves the cursor to the end: the text the user is typing is left alone.
    const QString text = QString::fromStdString(path);
    if (m_path->text() != text)
        m_path->setText(text);
}

void pRelazioneCalcoloIACBItem::slotstampateoriageneraleChanged(Kestrum*, bool on) {
    // setChecked() emits toggled only on a real change, so a click that came from this box does
    // not loop back to the tool.
    m_teoriagenerale->setChecked(on);
}

void pRelazioneCalcoloIACBItem::slotstampaparteteorintrverChanged(Kestrum*, bool on) {
    m_teoriaintrver->setChecked(on);
}

void pRelazioneCalcoloIACBItem::loadState(iSettings& settings) {
    // The base state is restored first, and also when there is no report tool.
    iOCControlBarItem::loadState(settings);
    pRelazioneCalcoloIA* ia = tool();
    if (!ia)
        return;
    // The tool's present value is the default of each read, so a missing key writes back what is
    // already there. The widgets are not touched here; the Changed signals connected in the
    // constructor update them.
    ia->set_destpath(
        settings.read("path", QString::fromStdString(ia->get_destpath())).toString().toStdString());
    ia->set_stampateoriagenerale(settings.read("teoriagenerale", ia->get_stampateoriagenerale()).toBool());
    ia->set_stampaparteteorintrver(settings.read("teoriaintrver", ia->get_stampaparteteorintrver()).toBool());
}

void pRelazioneCalcoloIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    pRelazioneCalcoloIA* ia = tool();
    if (!ia)
        return;
    // The line edit mirrors the tool's folder, so its text stands for the tool's value. The keys
    // must stay the same as in loadState().
    settings.write("path", m_path->text());
    settings.write("teoriagenerale", ia->get_stampateoriagenerale());
    settings.write("teoriaintrver", ia->get_stampaparteteorintrver());
}

void pRelazioneCalcoloIACBItem::read(iInStream&, int) {}
void pRelazioneCalcoloIACBItem::write(iOutStream&) {}
