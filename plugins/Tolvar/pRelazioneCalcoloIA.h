#pragma once
// The tool that writes the calculation report of the selected calculation object. It takes no
// point from a view: while it runs, its option panel edits the folder the report goes to and
// the two print options (the general theory, the theory parts of the check sections). Ending
// or closing the tool (the panel's "Ok" closes it) writes the report once into
// "<folder>/<project>_dd.MM.yyyy.hh.mm.rtf" and shows it in the report viewer; "Annulla"
// writes nothing.
//
// The report is of the first selected object of "mCalcoliLayer" that is a calculation object,
// and only when its results are valid; otherwise nothing happens and nothing is said. An empty
// or missing folder gives "Percorso non valido", a failed build "Errore nella generazione della
// relazione" (both errors, which the status line keeps after the tool is gone).
//
// The properties follow the registry's setter protocol (an equal value is dropped unless the
// descriptor is force-set; otherwise <name>Changing, the store, <name>Changed and the
// registry's notifications). Registered as its class name (parent "iInteractor", version 1);
// nothing in project files. GUI thread only: the report is built within end() or close().

#include "framework/scene/interaction/iInteractor.h"

#include <QDateTime>
#include <QString>

#include <string>

class iInStream;
class iOutStream;
class myTextViewer;
class pCalculationGroup;

class pRelazioneCalcoloIA : public iInteractor {
    KESTRUM_DECLARE(pRelazioneCalcoloIA, iInteractor, 1)
    KESTRUM_PROPERTY(std::string, destpath)
    KESTRUM_PROPERTY(bool, stampateoriagenerale)
    KESTRUM_PROPERTY(bool, stampaparteteorintrver)

public:
    // No input steps, no construction lines or snaps; the home folder, both options on.
    pRelazioneCalcoloIA();
    // The base interactor and the three values; the signals start without connections.
    pRelazioneCalcoloIA(const pRelazioneCalcoloIA& other);
    // The base, then each value through its setter (so its signals fire).
    pRelazioneCalcoloIA& operator=(const pRelazioneCalcoloIA& other);
    ~pRelazioneCalcoloIA() override;

    void start() override;
    // Writes and shows the report, then ends.
    void end() override;
    // Writes and shows the report, then closes.
    void close() override;

    // The report file of the current project in `folder` at `when`:
    // <folder>/<base name of the project file>_dd.MM.yyyy.hh.mm.rtf, native separators.
    static QString reportFileName(const QString& folder, const QDateTime& when);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // Writes and shows the report of the selected calculation (brenmo::selectedCalculation);
    // without one, or when its results are not valid, says why in the status bar and writes
    // nothing.
    void printRelazione();
};
