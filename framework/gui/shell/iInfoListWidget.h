#pragma once
// A list of message lines, each an error, a warning or an information with its icon, with a
// counter per type and a filter of the types shown. It is filled from a log file, whose lines
// read "<number>:<number>:<type word>:<text>" (type words "Errore", "Attenzione" or "Warning",
// "Informazione"; anything else, or a line with fewer fields, is an information), or line by line
// through the slots. Type flags: 1 error, 2 warning, 4 information; counter index 0, 1, 2.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QString>

#include <string>

class AMBREL_EXPORT iInfoListWidgetItem : public QListWidgetItem {
public:
    // number1 and number2 are the first two fields of a log line (-1 and 0 for a line with
    // fewer than three fields, 0 and 0 for a line added through the slots); the list keeps them
    // and does not use them.
    iInfoListWidgetItem(const QString& text, qint64 number1, int number2, int typeFlag, QIcon& icon);
    iInfoListWidgetItem(const iInfoListWidgetItem& other) = default;

    qint64 getNumber1() const { return m_number1; }
    int getNumber2() const { return m_number2; }
    int getTypeFlag() const { return m_typeFlag; }

private:
    qint64 m_number1;
    int m_number2;
    int m_typeFlag;
};

class AMBREL_EXPORT iInfoListWidget : public QListWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iInfoListWidget, Kestrum, 1)

public:
    // The registry's factory makes one with no parent and no file.
    explicit iInfoListWidget(QWidget* parent = nullptr, const QString& file = {});
    ~iInfoListWidget() override;

    // Replaces the contents with the lines of the log file (UTF-8 file name and text), read in
    // pieces of at most 510 characters up to a line feed: a longer line gives several entries. A
    // file that cannot be read leaves the list empty and the counters at zero.
    void setFile(const QString& path);
    QString getFile() const { return m_file; }

    // Empties the list and sets the counters to zero (the filter stays).
    void clearAll();

    // The mask of the types shown.
    void setFlags(int flags);
    int getFlags() const { return m_flags; }
    // Sets or clears the bits of flag; always emits flagsChanged().
    void setFlag(int flag, bool on);
    bool isFlagSet(int flag) const { return (m_flags & flag) != 0; }

    int getCounter(int index) const { return index >= 0 && index < 3 ? m_counters[index] : 0; }

public Q_SLOTS:
    // type 0 information, 1 warning, 2 (or any other code) error.
    void slotAddItem(int type, const std::string& text);
    void slotAddErrorItem(const std::string& text) { slotAddItem(2, text); }
    void slotAddWarningItem(const std::string& text) { slotAddItem(1, text); }
    void slotAddInfoItem(const std::string& text) { slotAddItem(0, text); }
    // Shows the items of the types in the mask and hides the others.
    void slotFlagsChanged();

Q_SIGNALS:
    void flagsChanged();
    void counterChanged(int index, int count);

protected:
    void incrementCounter(int typeFlag);
    void processItemFlag(iInfoListWidgetItem* item);

private:
    void addLine(const QString& text, qint64 number1, int number2, const QString& typeWord);
    void resetCounters();

    int m_flags = 7;
    int m_counters[3] = {0, 0, 0};
    QString m_file;
};
