/*
 * Checks iSettings against real XML files in a .Vesk1 folder under the fixture's home directory:
 * what survives each open mode, how slash-separated keys map to elements and attributes, how names
 * are encoded, and what a failed save leaves behind. Most tests seed a file with raw bytes, open
 * an iSettings on its name, read and write keys, and then inspect the disk. The object must go out
 * of scope before that last step, because its destructor does the saving; this is what the inner
 * braces are for. Files are read back as raw bytes, through Qt's DOM, or through a Python script
 * that shares no code with Qt.
 */
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/shell/tests/ShellTest.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A missing file and an empty one both give an empty array, so a caller that must tell them apart
// has to test for existence as well.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed open leaves this helper only; the calling
// test records the failure and goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Walks the tree depth first, carrying the path so far in the prefix. The root's tag is left out:
// an attribute v="1" on a child g of the root gives "g/v=1". Siblings with the same tag each add
// their own line, so duplicates stay visible.
void collect(const QDomElement& element, const QString& prefix, QStringList& out) {
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        out << prefix + attribute.name() + "=" + attribute.value();
    }
    // Stepping by element skips the text nodes between tags, so indentation does not affect the
    // result.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collect(child, prefix + child.tagName() + "/", out);
}

// The stored keys of a state file as "a/b=value", sorted; "<empty>" for an empty file and
// "<broken>" for one that does not parse.
QStringList storedKeys(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    // Tested before parsing, since zero bytes are no well-formed document and would be reported as
    // broken.
    if (bytes.isEmpty())
        return {"<empty>"};
    QDomDocument document;
    if (!document.setContent(bytes))
        return {"<broken>"};
    QStringList out;
    collect(document.documentElement(), "", out);
    // The order of attributes in a QDomNamedNodeMap is not dependable; sorting lets the tests
    // compare whole lists.
    out.sort();
    return out;
}

// What Debian's own Python reads from the file with xml.etree: "root=<tag>", then one
// "a/b/attribute=value" line per attribute (attributes of one element sorted by name).
QStringList parsedByPython(const QString& path) {
    // The environment variable lets a machine with its interpreter elsewhere run the test.
    const QString python = qEnvironmentVariable("VESK_PYTHON", "/usr/bin/python3");
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
out = ["root=" + root.tag]
def walk(element, prefix):
    for name, value in sorted(element.attrib.items()):
        out.append(prefix + name + "=" + value)
    for child in element:
        walk(child, prefix + child.tag + "/")
walk(root, "")
sys.stdout.buffer.write("\n".join(out).encode("utf-8"))
)";
    QProcess process;
    // With -c, the path that follows the script arrives as sys.argv[1].
    process.start(python, {"-c", script, path});
    // waitForFinished also returns false when the process could not be started, so a missing
    // interpreter ends here too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << python.toStdString() << " could not parse " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        // ADD_FAILURE does not return, unlike the ASSERT macros, which cannot be used in a
        // function with a result. The empty list then fails the caller's comparison as well.
        return {};
    }
    // The script writes UTF-8 bytes whatever the locale, and joins without a final newline, so the
    // split yields no empty last entry.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n');
}

// Makes the settings folder in the constructor, so a test can place a file there before it opens
// any iSettings.
class StateFiles : public ShellTest {
protected:
    StateFiles() {
        makeApplication();
        folder = home.path() + "/.Vesk1";
        QDir().mkpath(folder);
    }
    QString pathOf(const QString& fileName) const { return folder + "/" + fileName; }

    QString folder;
};

} // namespace

TEST_F(StateFiles, AWrittenFileIsIndentedXmlUnderTheRootProperty) {
    {
        // Lives in its own block: the file compared below is written when this object is
        // destroyed.
        iSettings settings("ControlBar_tTool", iSettings::iOpenWrite, iSettings::iPlaceUser);
        ASSERT_TRUE(settings.isOpen());
        EXPECT_EQ(settings.getPath(), pathOf("ControlBar_tTool.xml"));
        settings.write("ripeti", true);
        settings.write("groups/Geometria/expanded", false);
        settings.write("vista/pianta/zoom", 1.5);
        // Holds the characters that must be escaped in a quoted attribute, plus one outside ASCII.
        settings.write("nota/testo", QString("a<b & \"c\" è"));
    }
    // Each level is indented by one space, and elements appear in the order of their first write.
    // The key "groups/Geometria/expanded" becomes attribute expanded on element Geometria inside
    // groups. The bytes c3 a8 are the UTF-8 form of è.
    const QByteArray expected = "<property ripeti=\"true\">\n"
                                " <groups>\n"
                                "  <Geometria expanded=\"false\"/>\n"
                                " </groups>\n"
                                " <vista>\n"
                                "  <pianta zoom=\"1.5\"/>\n"
                                " </vista>\n"
                                " <nota testo=\"a&lt;b &amp; &quot;c&quot; \xc3\xa8\"/>\n"
                                "</property>\n";
    EXPECT_EQ(fileBytes(pathOf("ControlBar_tTool.xml")), expected);
    // The second reader undoes the escapes, so the text must come back exactly as it was passed to
    // write.
    EXPECT_EQ(parsedByPython(pathOf("ControlBar_tTool.xml")),
              QStringList({"root=property", "ripeti=true", "groups/Geometria/expanded=false", "vista/pianta/zoom=1.5",
                           QString::fromUtf8("nota/testo=a<b & \"c\" \xc3\xa8")}));
}

TEST_F(StateFiles, WhatTheFileHoldsAfterwardsDependsOnTheModeAndTheFileFound) {
    enum State { Missing, WellFormed, Broken };
    const QByteArray wellFormed = "<property vecchia=\"a\">\n <gruppo chiave=\"b\"/>\n</property>\n";
    const QByteArray broken = "<property vecchia=\"a\"><gruppo";
    const QStringList old = {"gruppo/chiave=b", "vecchia=a"};
    const QStringList oldAndNew = {"gruppo/chiave=b", "nuova=1", "vecchia=a"};
    struct Case {
        const char* what;
        // An int rather than the enum, so that a row can hold 7, which is none of the three modes
        // tested by name: 0 reads, 1 writes, 2 does both.
        int mode;
        State state;
        bool writes; // writes "nuova" = 1
        bool open;
        // An empty list stands for no file at all; a file that exists without content is
        // {"<empty>"}.
        QStringList keys; // afterwards; empty: no file
    };
    // Read mode saves on destruction too: a well-formed file opened with 0 ends up with the old
    // keys and the new one. A broken file counts as open but contributes no keys, so with no
    // writes it ends up empty.
    const Case cases[] = {
        {"read, missing: closed, no file made", 0, Missing, true, false, {}},
        {"read, well formed: old keys and the new one", 0, WellFormed, true, true, oldAndNew},
        {"read, well formed, no writes: as it was", 0, WellFormed, false, true, old},
        {"read, broken: only the keys written", 0, Broken, true, true, {"nuova=1"}},
        {"read, broken, no writes: emptied", 0, Broken, false, true, {"<empty>"}},
        {"write, well formed: exactly the keys written", 1, WellFormed, true, true, {"nuova=1"}},
        {"write, well formed, no writes: emptied", 1, WellFormed, false, true, {"<empty>"}},
        {"write, missing: made", 1, Missing, true, true, {"nuova=1"}},
        {"read and write, missing: made empty", 2, Missing, false, true, {"<empty>"}},
        {"read and write, well formed: old keys and the new one", 2, WellFormed, true, true, oldAndNew},
        {"read and write, broken: only the keys written", 2, Broken, true, true, {"nuova=1"}},
        {"another mode: closed, the file untouched", 7, WellFormed, true, false, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pathOf("Modes.xml");
        // The cases share one file name, so what the previous case left has to go first.
        QFile::remove(path);
        if (c.state != Missing)
            writeBytes(path, c.state == WellFormed ? wellFormed : broken);
        const QByteArray before = fileBytes(path);
        {
            iSettings settings("Modes", iSettings::iOpenMode(c.mode), iSettings::iPlaceUser);
            EXPECT_EQ(settings.isOpen(), c.open);
            if (c.writes)
                settings.write("nuova", 1);
            // A written value can be read back before any save. On a closed object the write has
            // no effect and the default comes back.
            EXPECT_EQ(settings.read("nuova", "assente").toString(), c.open && c.writes ? "1" : "assente");
            // No mode empties the file while the object lives.
            EXPECT_EQ(fileBytes(path), before);
        }
        // From here on the object is gone, so this is the state after its closing save.
        EXPECT_EQ(QFileInfo::exists(path), !c.keys.isEmpty());
        // The guard is needed because storedKeys reports a missing file as "<empty>".
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(storedKeys(path), c.keys);
        }
    }
}

TEST_F(StateFiles, ReadsFollowTheKeyThroughTheElements) {
    writeBytes(pathOf("Letture.xml"), "<property top=\"1\" vuota=\"\">\n"
                                      " <g presente=\"si\"/>\n"
                                      " <dup v=\"primo\"/>\n"
                                      " <dup v=\"secondo\"/>\n"
                                      " <a><b><c d=\"profondo\"/></b></a>\n"
                                      "</property>\n");
    {
        iSettings settings("Letture", iSettings::iOpenRead, iSettings::iPlaceUser);
        struct Case {
            const char* key;
            QVariant expected;
        };
        // Occurs nowhere in the file, so getting it back proves that the key was not found.
        const QVariant fallback("predefinito");
        const Case cases[] = {
            {"top", "1"},                        // one part: an attribute of the root
            {"g/presente", "si"},                // element, attribute
            {"a/b/c/d", "profondo"},             // three elements deep
            {"vuota", ""},                       // an empty value is a value
            {"dup/v", "primo"},                  // the first of two siblings
            {"g/assente", fallback},             // the element lacks the attribute
            {"manca/presente", fallback},        // the element is missing
            {"a/x/c/d", fallback},               // missing on the way
            {"", fallback},                      // no key
            {"g//presente", fallback},           // an empty part
            {"top/", fallback},
            {"Top", fallback},                   // names are case-sensitive
        };
        for (const Case& c : cases) {
            const QVariant value = settings.read(c.key, fallback);
            EXPECT_EQ(value, c.expected) << c.key;
            // Values found in the file come back as strings, whatever they look like: "1" is not
            // turned into a number.
            if (c.expected != fallback) {
                EXPECT_EQ(value.type(), QVariant::String) << c.key;
            }
        }

        // A null variant is stored as an empty attribute, which keeps the key present; the read
        // below gives "" instead of the default.
        settings.write("nulla", QVariant());
        settings.write("flag", true);
        settings.write("n", 42);
        settings.write("x", 0.1);
        settings.write("dup/v", "cambiato");
        settings.write("due", "prima");
        settings.write("due", "dopo");
        EXPECT_EQ(settings.read("nulla", fallback), QVariant(QString(""))); // not the default
        // Even before a save, a written bool is held as its text; toBool then turns "true" back
        // into a bool.
        EXPECT_EQ(settings.read("flag", fallback), QVariant("true"));
        EXPECT_TRUE(settings.read("flag", false).toBool());
        EXPECT_EQ(settings.read("n").toInt(), 42);
        EXPECT_EQ(settings.read("x").toString(), "0.1");
        EXPECT_EQ(settings.read("due").toString(), "dopo");
    }
    // The first sibling took the write; the second is as it was; the old keys stayed.
    EXPECT_EQ(storedKeys(pathOf("Letture.xml")),
              QStringList({"a/b/c/d=profondo", "due=dopo", "dup/v=cambiato", "dup/v=secondo", "flag=true", "g/presente=si",
                           "n=42", "nulla=", "top=1", "vuota=", "x=0.1"}));

    // The document element is used whatever its name.
    writeBytes(pathOf("Altro.xml"), "<altro k=\"v\"/>");
    iSettings other("Altro", iSettings::iOpenRead, iSettings::iPlaceUser);
    EXPECT_EQ(other.read("k").toString(), "v");
}

// Characters that cannot stand in an XML name become _xHHHH_, the code point in four upper-case
// hex digits: a space, U+0020, gives _x0020_. Some depend on position: a digit or hyphen is
// encoded at the start, so "1a" gives "_x0031_a", but "x-y.z_1" stays as it is. The colon is
// encoded as well, since XML namespaces read it as the end of a prefix.
TEST_F(StateFiles, NamesThatAreNoXmlNamesAreEncodedAndComeBack) {
    struct Case {
        QString part;
        QString stored;
    };
    const Case parts[] = {
        {"Geometria", "Geometria"},
        {"scrollPosX", "scrollPosX"},
        {"x-y.z_1", "x-y.z_1"},
        {QString::fromUtf8("città"), QString::fromUtf8("città")},
        {"Stato limite", "Stato_x0020_limite"},
        {"Proprieta'", "Proprieta_x0027_"},
        {"1a", "_x0031_a"},
        {"-a", "_x002D_a"},
        {"a:b", "a_x003A_b"},
        {"a\tb", "a_x0009_b"},
        {"<&>", "_x003C__x0026__x003E_"},
    };
    for (const Case& c : parts)
        EXPECT_EQ(iSettings::encodeKeyPart(c.part), c.stored) << c.part.toStdString();

    struct Use {
        QString name;
        QString key;
        QString fileName;
        QString stored;
    };
    // File names follow a looser rule than keys: spaces and apostrophes stay. The slash in
    // "../fuori" is encoded, which makes it a plain file name rather than a step up to the parent
    // folder.
    const Use uses[] = {
        {"Stato limitePropertyEditor", "groups/Stato limite/expanded", "Stato limitePropertyEditor.xml",
         "groups/Stato_x0020_limite/expanded=true"},
        {"Fattori di scala dei carichiPropertyEditor", "groups/Fattori di scala dei carichi/expanded",
         "Fattori di scala dei carichiPropertyEditor.xml",
         "groups/Fattori_x0020_di_x0020_scala_x0020_dei_x0020_carichi/expanded=true"},
        {"Proprieta' dell'oggetto", "Proprieta'/Vista grafica", "Proprieta' dell'oggetto.xml",
         "Proprieta_x0027_/Vista_x0020_grafica=true"},
        {"../fuori", "1a/b:c", ".._x002F_fuori.xml", "_x0031_a/b_x003A_c=true"},
        {"GeometriaPropertyEditor", "groups/Geometria/expanded", "GeometriaPropertyEditor.xml",
         "groups/Geometria/expanded=true"},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name.toStdString());
        {
            iSettings settings(use.name, iSettings::iOpenWrite, iSettings::iPlaceUser);
            EXPECT_EQ(settings.getPath(), pathOf(use.fileName));
            settings.write(use.key, true);
        }
        // An outside reader sees the encoded names, while the read below passes the plain key
        // again, so callers need not know about the encoding.
        EXPECT_EQ(parsedByPython(pathOf(use.fileName)), QStringList({"root=property", use.stored}));
        iSettings again(use.name, iSettings::iOpenRead, iSettings::iPlaceUser);
        EXPECT_EQ(again.read(use.key, "perso").toString(), "true");
    }
    // Every file stayed in the settings folder.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({".Vesk1"}));
}

TEST_F(StateFiles, AFailedSaveReturnsFalseAndLeavesThePreviousFile) {
    const QString path = pathOf("Stato.xml");
    const QByteArray previous = "<property vecchia=\"a\"/>\n";
    writeBytes(path, previous);

    // A full disk: writes beyond the file-size limit fail (also for root).
    {
        iSettings settings("Stato", iSettings::iOpenRead, iSettings::iPlaceUser);
        ASSERT_TRUE(settings.isOpen());
        // Eight thousand characters cannot fit under the limit of 1024 bytes set below.
        settings.write("grande", QString(8000, 'x'));
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write that
        // crosses the limit returns an error, which save can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
        // again.
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later, so that the limit and the handler are restored
        // before an assertion reports anything.
        const bool saved1 = settings.save();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(saved1);
        EXPECT_EQ(fileBytes(path), previous);
        // Hidden files are listed too, so a temporary file under a dotted name would show.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Stato.xml"})); // no leftovers
        // Replaces the oversized value, so the save in the destructor succeeds. The keys read at
        // opening are still held after the failure.
        settings.write("grande", "piccolo");
    }
    EXPECT_EQ(storedKeys(path), QStringList({"grande=piccolo", "vecchia=a"}));

    // A folder that cannot be written (permissions do not stop root).
    writeBytes(path, previous);
    if (geteuid() != 0) {
        iSettings settings("Stato", iSettings::iOpenRead, iSettings::iPlaceUser);
        settings.write("nuova", 1);
        // Takes write permission from the folder, not from Stato.xml, so that no new entry can be
        // made beside it.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(settings.save());
        EXPECT_EQ(fileBytes(path), previous);
        // Restored while the object is still alive, so that its closing save and the later removal
        // of the folder can work.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        std::printf("[   NOTE   ] running as root: the read-only folder case cannot fail here\n");
    }

    // An object that never opened saves nothing.
    iSettings closed("Assente", iSettings::iOpenRead, iSettings::iPlaceUser);
    // Reading a missing file does not open, and naming an explicit target does not get round that:
    // no file is made.
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.save());
    EXPECT_FALSE(closed.save(pathOf("Altrove.xml")));
    EXPECT_FALSE(QFileInfo::exists(pathOf("Altrove.xml")));
}

TEST_F(StateFiles, SavingToAnotherPathAndLoadingKeepTheHeldFile) {
    writeBytes(pathOf("Origine.xml"), "<property a=\"1\"/>");
    writeBytes(pathOf("Fonte.xml"), "<property b=\"2\"/>");
    {
        iSettings settings("Origine", iSettings::iOpenReadWrite, iSettings::iPlaceUser);
        // Writes a copy; the object keeps its own path and will still save there.
        ASSERT_TRUE(settings.save(pathOf("Copia.xml")));
        EXPECT_EQ(settings.getPath(), pathOf("Origine.xml"));
        // A failed load leaves the held keys as they were, as the read of "a" shows.
        EXPECT_FALSE(settings.load(pathOf("Manca.xml")));
        EXPECT_FALSE(QFileInfo::exists(pathOf("Manca.xml")));
        EXPECT_EQ(settings.read("a").toString(), "1");
        ASSERT_TRUE(settings.load(pathOf("Fonte.xml")));
        EXPECT_EQ(settings.read("b").toString(), "2");
        // Loading replaces the contents instead of merging them. Without a default, read returns
        // an invalid variant for a missing key.
        EXPECT_FALSE(settings.read("a").isValid());
    }
    EXPECT_EQ(storedKeys(pathOf("Copia.xml")), QStringList({"a=1"}));
    EXPECT_EQ(storedKeys(pathOf("Origine.xml")), QStringList({"b=2"})); // saved to the held path
    EXPECT_EQ(storedKeys(pathOf("Fonte.xml")), QStringList({"b=2"}));
}
