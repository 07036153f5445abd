/*
 * Checks that the selected calculation can be reported, builds its RTF report and hands it to a
 * viewer window. The constructor registers the three properties and sets their defaults; start()
 * announces unusable results but lets the tool run on. Both end() and close() go through
 * printRelazione(), which reads the folder and the two options only at that moment, so edits made
 * while the tool runs still count. Folder and calculation are checked before a viewer or a file
 * name is made.
 */
#include "plugins/Tolvar/pRelazioneCalcoloIA.h"

#include "plugins/Tolvar/myTextViewer.h"
#include "plugins/Tolvar/report/pReportAssembly.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/viewer/iViewer.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <set>

pRelazioneCalcoloIA::pRelazioneCalcoloIA() {
    // Registration comes before the setters below, since their protocol looks at the property
    // descriptors.
    staticClass()->registerPropertiesOnce([] {
        using T = pRelazioneCalcoloIA;
        iClass* cls = staticClass();
        __register_property__(cls, "std::string", "destpath", "General", &T::get_destpath, &T::set_destpath);
        __register_property__(cls, "bool", "stampateoriagenerale", "None", &T::get_stampateoriagenerale,
                              &T::set_stampateoriagenerale);
        __register_property__(cls, "bool", "stampaparteteorintrver", "None", &T::get_stampaparteteorintrver,
                              &T::set_stampaparteteorintrver);
    });
    setNumSteps(-1);
    setAllowConstructionLines(false);
    setAcceptSnap(false);
    set_stampateoriagenerale(true);
    set_stampaparteteorintrver(true);
    set_destpath(QDir::homePath().toStdString());
}

pRelazioneCalcoloIA::pRelazioneCalcoloIA(const pRelazioneCalcoloIA& other) : iInteractor(other) {
    // Stored straight into the members, not through the setters: a copy under construction has no
    // connections to notify.
    m_destpath = other.m_destpath;
    m_stampateoriagenerale = other.m_stampateoriagenerale;
    m_stampaparteteorintrver = other.m_stampaparteteorintrver;
}

pRelazioneCalcoloIA& pRelazioneCalcoloIA::operator=(const pRelazioneCalcoloIA& other) {
    if (this == &other)
        return *this;
    Kestrum::operator=(other);
    set_destpath(other.m_destpath);
    set_stampateoriagenerale(other.m_stampateoriagenerale);
    set_stampaparteteorintrver(other.m_stampaparteteorintrver);
    return *this;
}

pRelazioneCalcoloIA::~pRelazioneCalcoloIA() = default;

void pRelazioneCalcoloIA::start() {
    iInteractor::start();
    // Said at once, not only when the report is asked for.
    if (const std::string why = brenmo::resultsUnavailableReason(brenmo::selectedCalculation()); !why.empty())
        emitMessage(QString::fromStdString(why), MsgError);
}

void pRelazioneCalcoloIA::end() {
    // The report comes before the base call, so printRelazione() asks getViewer() while the tool
    // is still running.
    printRelazione();
    iInteractor::end();
}

void pRelazioneCalcoloIA::close() {
    printRelazione();
    iInteractor::close();
}

// With folder "/lavori" and project file "muro.v2.dat" at 14:07, the name starts with
// "/lavori/muro_" and ends in ".14.07.rtf": baseName() stops at the first dot. Without a layers
// manager the project part is empty and the name starts with "_".
QString pRelazioneCalcoloIA::reportFileName(const QString& folder, const QDateTime& when) {
    iLayersManager* manager = iLayersManager::getInstance();
    const QString project =
        manager ? QFileInfo(QFile::decodeName(manager->getCurrentFileName().c_str())).baseName() : QString();
    const QString path = folder + QLatin1Char('/') + project + QLatin1Char('_') +
                         when.toString(QStringLiteral("dd.MM.yyyy.hh.mm")) + QStringLiteral(".rtf");
    return QDir::toNativeSeparators(path);
}

void pRelazioneCalcoloIA::printRelazione() {
    const QString folder = QString::fromStdString(get_destpath());
    // The empty text needs its own test: QDir takes an empty path as the current directory, which
    // would pass exists().
    if (folder.isEmpty() || !QDir(folder).exists()) {
        emitMessage(lingwe::tr8("Percorso non valido"), MsgError);
        return;
    }
    pCalculationGroup* calculation = brenmo::selectedCalculation();
    // Looked up again, because the selection can have changed since start(). An empty reason means
    // the report can be made.
    if (const std::string why = brenmo::resultsUnavailableReason(calculation); !why.empty()) {
        emitMessage(QString::fromStdString(why), MsgError);
        return;
    }

    // Not shown until the report is in it; a window of its own above the tool's viewer.
    std::unique_ptr<myTextViewer> viewer(new myTextViewer(getViewer(), Qt::Window));
    const QString path = reportFileName(folder, QDateTime::currentDateTime());

    pReportContext context;
    context.generalTheory = get_stampateoriagenerale();
    context.checkTheory = get_stampaparteteorintrver();
    // Kept in a named variable so that the pointer from constData() stays valid during
    // buildReport().
    const QByteArray encoded = QFile::encodeName(path);
    if (!tolvar::buildReport(context, viewer->getRtfViewerId(), calculation, encoded.constData())) {
        viewer.reset();
        emitMessage(lingwe::tr8("Errore nella generazione della relazione"), MsgError);
        return;
    }
    // The viewer deletes itself when it is closed.
    viewer.release()->showReport();
}

void pRelazioneCalcoloIA::read(iInStream&, int) {}
void pRelazioneCalcoloIA::write(iOutStream&) {}
