#include "plugins/Restiv/iCrashAppInitCallBack.h"

#include "plugins/Restiv/iCrashSentil.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "translation/LingweText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using lingwe::tr8;

// The longest first line of a marker that is taken as a path; a longer one counts as empty.
constexpr qint64 MaxMarkerLine = 4096;

const char* const SessionLockPrefix = "iCrashSession_";

std::unique_ptr<QLockFile> newLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock of a process that no longer runs is stale, however old it is: a long-running
    // session keeps its lock.
    lock->setStaleLockTime(0);
    return lock;
}

// True when a session other than this process holds a lock in the snapshot folder. Locks of
// processes that ended are removed on the way.
bool anotherSessionLives(const QDir& folder, const QString& ownName) {
    static const QRegularExpression name(QStringLiteral("^iCrashSession_[0-9]+\\.lock$"));
    bool lives = false;
    const QStringList entries =
        folder.entryList({QString(SessionLockPrefix) + "*.lock"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry == ownName || !name.match(entry).hasMatch())
            continue;
        const std::unique_ptr<QLockFile> probe = newLock(folder.filePath(entry));
        if (probe->tryLock(0))
            continue; // stale: taken over, and removed again when the probe goes
        if (probe->error() == QLockFile::LockFailedError)
            lives = true;
    }
    return lives;
}

// The undo manager's own snapshot files in the folder ("iUR*.iurdata", or also "iUR*.iur"),
// newest first by modification time.
QFileInfoList snapshotFiles(const QDir& folder, bool withIndexFiles) {
    QStringList patterns{QStringLiteral("iUR*.iurdata")};
    if (withIndexFiles)
        patterns << QStringLiteral("iUR*.iur");
    // Only plain files are offered; the clean-up also takes links and other entries of those names.
    const QDir::Filters filters = withIndexFiles ? QDir::Files | QDir::Hidden | QDir::System
                                                 : QDir::Files | QDir::Hidden | QDir::NoSymLinks;
    return folder.entryInfoList(patterns, filters, QDir::Time);
}

// The first line of the marker: the path of the document of the run that wrote it. Empty when
// the marker cannot be read, is empty, or its first line is longer than a path can be.
QString markerDocumentPath(const QString& markerPath) {
    QFile marker(markerPath);
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = marker.read(MaxMarkerLine + 1);
    int end = head.indexOf('\n');
    if (end < 0) {
        if (head.size() > MaxMarkerLine || !marker.atEnd())
            return QString();
        end = head.size();
    }
    QByteArray line = head.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.contains('\0'))
        return QString();
    return QFile::decodeName(line);
}

// Whether the marker names no document at all: its first line is empty (the run had not saved
// its document under a name). A marker that cannot be read as a path is not such a one.
bool markerNamesNoDocument(const QString& markerPath) {
    QFile marker(markerPath);
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = marker.read(2);
    return head.isEmpty() || head.startsWith('\n') || head == "\r\n";
}

// Whether a document path read back from the marker may be restored to: an absolute path of a
// document of the application (its extension), in an existing folder, naming nothing but a
// plain file. Anything else is restored into the home folder instead, so that a damaged or
// foreign marker can never make the recovery move or replace another kind of file.
bool acceptableDocumentPath(const QString& path, const QString& extension) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return false;
    if (!path.endsWith("." + extension, Qt::CaseInsensitive))
        return false;
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return false;
    if (info.isSymLink())
        return false;
    return !info.exists() || info.isFile();
}

// The dialog that offers the recovery; true when the user accepts.
bool askToRestore(const QString& appName, const QString& appVersion) {
    QDialog dialog(nullptr);
    dialog.setObjectName("iCrashRecoveryDialog");
    dialog.setModal(true);
    dialog.setWindowTitle(appVersion + " - Crash Recovery");
    auto* row = new QHBoxLayout(&dialog);
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(QPixmap(":/images/icrashbomb.png"));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    auto* text = new QLabel(tr8("%1 si e' chiuso inaspettatamente nella precedente sessione.\n\n"
                                "Provare a ripristinare la struttura su cui si stava lavorando?")
                                .arg(appName),
                            &dialog);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    auto* yes = new QPushButton(tr8("Si'"), &dialog);
    auto* no = new QPushButton(tr8("No"), &dialog);
    yes->setDefault(true);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

void reportFailure(const QString& appName) {
    QMessageBox::critical(nullptr, appName, tr8("Impossibile recuperare l'ultima sessione"), QMessageBox::Ok);
}

// The snapshot data file that holds the newest state of the crashed session: the one whose
// index file carries the highest snapshot number (the undo manager numbers its snapshots in the
// order it writes them, and the newest holds the document after its last edit); between equal
// numbers (another session's files) the more recently modified. Empty when there is none.
QString newestSnapshot(const QDir& folder) {
    QString best;
    qint64 bestNumber = -1;
    QDateTime bestTime;
    for (const QFileInfo& index : folder.entryInfoList({QStringLiteral("iUR*.iur")}, QDir::Files | QDir::Hidden |
                                                                                          QDir::NoSymLinks)) {
        QFile file(index.absoluteFilePath());
        if (index.size() > MaxMarkerLine || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        int digits = 0;
        while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        bool ok = false;
        const qint64 number = text.left(digits).toLongLong(&ok);
        if (!ok)
            continue;
        // The data file is the index's own name plus "data", whatever path the index names.
        const QFileInfo data(index.absoluteFilePath() + "data");
        if (!data.isFile() || data.isSymLink())
            continue;
        const QDateTime time = data.lastModified();
        if (number > bestNumber || (number == bestNumber && time > bestTime)) {
            best = data.absoluteFilePath();
            bestNumber = number;
            bestTime = time;
        }
    }
    return best;
}

QByteArray wholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the file as the current document; false when it is no project or does not load.
bool openDocument(iLayersManager& manager, const QString& path) {
    try {
        return manager.load(QFile::encodeName(path).toStdString());
    } catch (...) {
        // Not a project file: the file stays where it is, unopened.
        return false;
    }
}

// What the recovery did with the files: the document to open, whether the saved document was
// opened as it was, where the saved document was moved aside (empty: it was not), and why the
// snapshot went into the home folder (empty path in the marker, or a document left alone).
struct Recovery {
    QString open;
    bool keptSaved = false;
    QString movedAside;
    bool neverSaved = false;
    QString leftAlone;
    // The snapshot took the document's own path (not the home folder's file).
    bool atDocument = false;
    // The date text of the names given during this recovery.
    QString date;
};

// Puts the snapshot in place of the document that was being edited (or into the home folder).
// A document saved after the snapshot was written (or holding the same bytes) is never
// replaced: it is opened as it is. Empty `open` when the snapshot could not be put in place.
Recovery place(const QString& snapshot, const QString& markerPath) {
    const QString date = QDateTime::currentDateTime().toString("dd_MM_yyyy_hh_mm_ss");
    const QString extension = Sarnet::getHandledFileExtension();
    const QString homeTarget = QDir::homePath() + "/Restiv_" + QString("%1.%2").arg(date, extension);

    const QString document = markerDocumentPath(markerPath);
    QString target = homeTarget;
    QString movedAside;
    QString leftAlone;
    QFileDevice::Permissions permissions;
    if (acceptableDocumentPath(document, extension)) {
        if (!QFileInfo::exists(document)) {
            target = document;
        } else {
            const QFileInfo saved(document);
            if (saved.lastModified() >= QFileInfo(snapshot).lastModified() ||
                wholeFile(document) == wholeFile(snapshot)) {
                Recovery asItIs;
                asItIs.open = document;
                asItIs.keptSaved = true;
                return asItIs;
            }
            permissions = saved.permissions();
            // The crashed document stays beside the restored one. QFile::rename never replaces
            // an existing file; when the document cannot be moved aside it is left alone and
            // the snapshot goes into the home folder.
            const QString aside = document + "_Crash" + QString("_%1.%2").arg(date, extension);
            if (QFile::rename(document, aside)) {
                target = document;
                movedAside = aside;
            } else {
                leftAlone = document;
            }
        }
    }

    if (!QFile::rename(snapshot, target)) {
        if (!movedAside.isEmpty())
            QFile::rename(movedAside, target);
        return {};
    }
    // The file that takes the project's name keeps the project's permissions (the snapshot was
    // private to the session).
    if (!movedAside.isEmpty())
        QFile::setPermissions(target, permissions);
    Recovery done;
    done.open = target;
    done.date = date;
    done.atDocument = target == document;
    done.movedAside = movedAside;
    done.neverSaved = document.isEmpty() && markerNamesNoDocument(markerPath);
    done.leftAlone = leftAlone;
    return done;
}

void reportKeptSaved(const QString& appName, const QString& document) {
    QMessageBox::information(nullptr, appName,
                             tr8("%1 e' stato salvato dopo l'ultima modifica: viene aperto cosi' com'e'.")
                                 .arg(QFileInfo(document).fileName()),
                             QMessageBox::Ok);
}

// What the user is told once the recovered document is open: which file now holds the recovered
// edits, and under which name the last saved version was kept (or that it was left alone).
QString recoveredText(const Recovery& recovery) {
    const QString restored = QDir::toNativeSeparators(recovery.open);
    if (!recovery.movedAside.isEmpty())
        return tr8("Il progetto è stato ripristinato in %1; la versione salvata in precedenza è stata "
                   "conservata come %2.")
            .arg(restored, QFileInfo(recovery.movedAside).fileName());
    if (!recovery.leftAlone.isEmpty())
        return tr8("Il progetto è stato ripristinato in %1; %2 non è stato modificato.")
            .arg(restored, QDir::toNativeSeparators(recovery.leftAlone));
    if (recovery.neverSaved)
        return tr8("Il progetto non era mai stato salvato: è stato ripristinato in %1.").arg(restored);
    return tr8("Il progetto è stato ripristinato in %1.").arg(restored);
}

void reportRecovered(const QString& appName, const Recovery& recovery) {
    QMessageBox box(QMessageBox::Information, appName, recoveredText(recovery), QMessageBox::Ok,
                    Sarnet::getMainWindow());
    box.setObjectName("iCrashRecoveredMessage");
    box.exec();
}

// A snapshot put in place that does not load (cut short, emptied) gives the project's name back
// to the saved version: the damaged snapshot goes aside under a name of its own and the saved
// document returns under its name, so that nothing the user saved stays under another name.
// Returns what the user is told; `reopen` gets the saved document to open (empty: none).
QString setDamagedAside(const Recovery& recovery, QString& reopen) {
    const QString text = tr8("Impossibile recuperare l'ultima sessione");
    if (recovery.keptSaved)
        return text; // the saved document itself does not load; nothing was moved
    QString damaged = recovery.open;
    if (recovery.atDocument) {
        const QString aside = recovery.open + "_Danneggiato" +
                              QString("_%1.%2").arg(recovery.date, Sarnet::getHandledFileExtension());
        if (QFile::rename(recovery.open, aside))
            damaged = aside;
    }
    if (!recovery.movedAside.isEmpty()) {
        if (damaged != recovery.open && QFile::rename(recovery.movedAside, recovery.open)) {
            reopen = recovery.open;
            return text + "\n\n" +
                   tr8("La copia di ripristino è danneggiata ed è stata conservata come %1. È aperta la "
                       "versione salvata in precedenza, %2.")
                       .arg(QDir::toNativeSeparators(damaged), QDir::toNativeSeparators(recovery.open));
        }
        // The names could not be given back: both files stay where they are, and the user is told.
        return text + "\n\n" +
               tr8("La versione salvata in precedenza è stata conservata come %1.")
                   .arg(QDir::toNativeSeparators(recovery.movedAside));
    }
    return text + "\n\n" +
           tr8("La copia di ripristino è danneggiata ed è stata conservata come %1.")
               .arg(QDir::toNativeSeparators(damaged));
}

// Opens what the recovery put in place and tells the user what became of the files, once. The
// opened document is the current one as after an ordinary open: the marker takes its path, so
// that a later crash of this session restores in its place.
void openRecovered(const Recovery& recovery, const QString& appName) {
    iLayersManager* manager = iLayersManager::getInstance();
    if (!manager)
        return;
    if (!openDocument(*manager, recovery.open)) {
        QString reopen;
        const QString text = setDamagedAside(recovery, reopen);
        if (!reopen.isEmpty())
            openDocument(*manager, reopen);
        QMessageBox box(QMessageBox::Critical, appName, text, QMessageBox::Ok, Sarnet::getMainWindow());
        box.setObjectName("iCrashRecoveryFailedMessage");
        box.exec();
    } else if (recovery.keptSaved) {
        reportKeptSaved(appName, recovery.open);
    } else {
        reportRecovered(appName, recovery);
    }
}

// Runs `work` once the start-up is over: in the event loop after the main window has first been
// shown (at once in the event loop when it is shown already or there is none). The document
// is then opened as an ordinary "Apri..." opens it, with the properties the product hides per
// class already hidden from the grid and the views in sight.
class AfterStartUp : public QObject {
public:
    AfterStartUp(QWidget* window, std::function<void()> work) : QObject(window), _work(std::move(work)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, std::move(_work));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> _work;
};

void afterStartUp(std::function<void()> work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QWidget* window = Sarnet::getMainWindow();
    if (window && !window->isVisible())
        new AfterStartUp(window, std::move(work));
    else
        QTimer::singleShot(0, qApp, std::move(work));
}

} // namespace

void iCrashAppInitCallBack::appPostInit() {
    iLayersManager* manager = iLayersManager::getInstance();
    if (!manager)
        return;
    iCrashSentil& sentil = iCrashSentil::instance();
    // Once per run.
    if (sentil.isMarkerOpen() || sentil.hasSessionLock())
        return;

    iPluginInfo info;
    iApplication::getAppInfo(info);
    const QString appName = QString::fromStdString(info.name);
    const QString appVersion = QString::fromStdString(info.version);
    const QString markerName = appName + "_" + appVersion + "__iappcursession__";
    if (markerName.contains('/') || markerName.contains(QChar(0)))
        return;
    const QString markerPath = iApplication::getSettingsDirPath() + "/" + markerName;

    // This session's lock in the snapshot folder: its snapshots are in use as long as it runs.
    const QString folderPath = QString::fromStdString(iUndoRedoManager::snapshotFolder());
    const QDir folder(folderPath);
    const bool haveFolder = !folderPath.isEmpty() && folder.exists();
    const QString ownLockName =
        SessionLockPrefix + QString::number(QCoreApplication::applicationPid()) + ".lock";
    if (haveFolder) {
        std::unique_ptr<QLockFile> sessionLock = newLock(folder.filePath(ownLockName));
        if (sessionLock->tryLock(0))
            sentil.keepSessionLock(std::move(sessionLock));
    }

    // The marker belongs to one live session at a time.
    std::unique_ptr<QLockFile> markerLock = newLock(markerPath + ".lock");
    if (!markerLock->tryLock(0))
        return;

    // Something other than a plain file at the marker's name (a folder, a pipe) is no marker of
    // ours: it is neither read nor written, so that it can never hold the start-up up.
    const QFileInfo markerInfo(markerPath);
    if (markerInfo.exists() && !markerInfo.isFile()) {
        sentil.follow(manager);
        return;
    }
    const bool markerFound = markerInfo.exists();
    if (!haveFolder) {
        // No snapshot can exist: nothing to offer or to delete.
        if (sentil.openMarker(markerPath))
            sentil.keepMarkerLock(std::move(markerLock));
        sentil.follow(manager);
        return;
    }
    if (!sentil.hasSessionLock() || anotherSessionLives(folder, ownLockName)) {
        // The snapshots may be another session's: nothing is offered or deleted. A marker left
        // by a crash is kept for a later start that runs alone.
        if (!markerFound && sentil.openMarker(markerPath))
            sentil.keepMarkerLock(std::move(markerLock));
        sentil.follow(manager);
        return;
    }

    const QString snapshot = newestSnapshot(folder);
    if (markerFound && !snapshot.isEmpty() && askToRestore(appName, appVersion)) {
        const Recovery recovery = place(snapshot, markerPath);
        if (recovery.open.isEmpty())
            reportFailure(appName);
        else
            afterStartUp([recovery, appName] { openRecovered(recovery, appName); });
    }

    for (const QFileInfo& file : snapshotFiles(folder, true))
        QFile::remove(file.absoluteFilePath());

    if (sentil.openMarker(markerPath))
        sentil.keepMarkerLock(std::move(markerLock));
    sentil.follow(manager);
}
