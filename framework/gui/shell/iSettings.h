#pragma once
// A named XML state file, in which windows, panels and widgets keep their state between
// sessions. A user makes a local object for a name, reads and writes values under
// slash-separated keys and lets the object go: the destructor writes the whole document back
// when the file opened.
//
// The file is <home>/.<iApplication::getSettingsDirName()>/<name>.xml. It holds one root
// element "property" (indented by one space per level, UTF-8, no declaration). A key "a/b/c"
// is the attribute c of the element b inside the element a inside the root; a key of one part
// is an attribute of the root. Values are stored as QVariant::toString() gives them ("true",
// "false", decimal numbers, texts). Among sibling elements of one name the first is used.
//
// Key parts and settings names need not be XML names: a part that is not one is stored with
// every character that may not stand there written as "_xHHHH_" (its UTF-16 code in
// hexadecimal), the same way on reading and writing; a "/" in a settings name is written
// "_x002F_" in the file name, so every file stays in the settings folder. Valid parts and
// names without "/" are stored unchanged. A key with an empty part is refused (reads give the default,
// writes are dropped).
//
// Open modes and what the file holds after the object is destroyed:
//   iOpenRead       a missing file is not created (the object stays closed: reads give the
//                   defaults, writes are dropped); an existing file is read, and written back
//                   with every old key plus those written meanwhile (a file that does not parse
//                   reads as empty and ends holding only the keys written);
//   iOpenWrite      the file (created when missing) ends holding exactly the keys written
//                   through this object; it is not emptied while the object lives;
//   iOpenReadWrite  as iOpenRead, but a missing file is created.
// Any other mode opens nothing. Saving replaces the file only with a complete new one, so a
// failed save (full disk, read-only folder) leaves the previous file.
//
// Used on the GUI thread; two objects open on one name at once each write their own document,
// and the one destroyed last wins.

#include "ambrel_export.h"

#include <QString>
#include <QVariant>

#include <memory>

class AMBREL_EXPORT iSettings {
public:
    enum iOpenMode { iOpenRead = 0, iOpenWrite = 1, iOpenReadWrite = 2 };
    // Where the file lies: not used, every file lies in the settings folder.
    enum iPlaceDir { iPlaceCommon = 0, iPlaceUser = 1 };

    // Makes the settings folder (one level) when it does not exist and opens the file.
    iSettings(const QString& name, iOpenMode mode, iPlaceDir place = iPlaceUser);
    // Saves when the object is open.
    ~iSettings();
    iSettings(const iSettings&) = delete;
    iSettings& operator=(const iSettings&) = delete;

    bool isOpen() const;
    // The full path of the file.
    QString getPath() const;

    // The text stored under the key (a string variant, also when it is empty); the default
    // when the object is not open, the key is empty or refused, or an element on the way or
    // the attribute is missing.
    QVariant read(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Stores value.toString() under the key, making the root and the elements on the way;
    // nothing when the object is not open or the key is refused. The change stays in memory
    // until the document is saved.
    void write(const QString& key, const QVariant& value);

    // Writes the whole document to the file (or to `path`, the file staying as it is): false,
    // leaving the target as it was, when the object never opened or any step fails.
    bool save();
    bool save(const QString& path);
    // Replaces the document by the one parsed from the file at `path`: true when it opened and
    // parsed. The held path and the open state stay as they are.
    bool load(const QString& path);

    // The form in which a key part is stored: the part itself when it is an XML name (without
    // a colon, which namespace-aware readers refuse), else encoded as above.
    static QString encodeKeyPart(const QString& part);
    // The file name (without folder) of a settings name: the name with each "/" written
    // "_x002F_", followed by ".xml".
    static QString fileNameFor(const QString& name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
