/*
 * Checks how settings are registered, saved, read back and reset through the static
 * iSettingsManagerBase. Settings are nodes of one shared settings layer: the two test classes add
 * themselves when built with a default and remove themselves when destroyed. Reading a file builds
 * plain nodes by class name, fills them from their records and puts them in the place of the
 * registered ones, whose defaults they take over. The fixture empties the layer around each of its
 * tests and keeps files in a temporary home. The other tests feed in damaged files, make writes
 * fail, block property signals and let the process exit with a setting still in the layer.
 */
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iPropertyTypes.h"

#include "platform/kestrum/iStreamHandler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

// A setting holding a double under the property "tScale". The constructor with a default is
// the one registered instance; the factory makes plain ones (default 0), as the reader does.
class tScaleSetting : public iSettingNodeBase {
    KORRIN_CLASS(tScaleSetting, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(double, tScale)

public:
    // Does not add the node to the settings layer, so the reader can build one while the
    // registered setting of the same name is still there.
    tScaleSetting() {
        // The constructor runs for every instance, but the property belongs to the class and is
        // described once.
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "tScale", "Test", &tScaleSetting::get_tScale,
                                  &tScaleSetting::set_tScale);
        });
    }
    tScaleSetting(const std::string& name, double defaultValue) : tScaleSetting() {
        set_name(name);
        m_tScale = defaultValue;
        _default = defaultValue;
        // Has to come after set_name, because the manager refuses a setting whose name is already
        // taken.
        iSettingsManagerBase::addNewPropertyObject(this);
    }
    tScaleSetting(const tScaleSetting& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iSettingNodeBase(source, copyop), _default(source._default) {
        m_tScale = source.m_tScale;
    }

    void restoreDefaultValue() override { set_tScale(_default); }
    // Takes over the default and leaves the value alone: a node just read keeps its 2.5 from the
    // file while its default changes from 0 to the registered 1.0. A null pointer or a setting of
    // another class changes nothing.
    void copyFrom(iSettingNodeBase* other) override {
        if (tScaleSetting* same = dynamic_cast<tScaleSetting*>(other))
            _default = same->_default;
    }
    // Must consume exactly what write() puts out, one double; the version argument is not used.
    void read(iInStream& in, int) { set_tScale(in.readDouble()); }
    void write(iOutStream& out) { out.writeDouble(m_tScale); }

    double _default = 0.0;

protected:
    // Also runs for nodes that were never added or have already been removed, so the manager has
    // to accept those.
    ~tScaleSetting() override { iSettingsManagerBase::removePropertyObject(this); }
};
// A record names its class as text, and the reader can only build the setting if that name is
// registered.
KORRIN_REGISTER(tScaleSetting)

// A colour setting stored through the "iColor4" stream handler, as the view settings are.
class tColorSetting : public iSettingNodeBase {
    KORRIN_CLASS(tColorSetting, iSettingNodeBase, 1)
    KESTRUM_PROPERTY(iColor4, tBackground)

public:
    tColorSetting() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "iColor4", "tBackground", "Test",
                                  &tColorSetting::get_tBackground, &tColorSetting::set_tBackground);
        });
    }
    // The setting bears the name of its property, which is how iSettingsManagerNotifierLock gets
    // from one to the other.
    explicit tColorSetting(const iColor4& defaultValue) : tColorSetting() {
        set_name("tBackground");
        m_tBackground = _default = defaultValue;
        iSettingsManagerBase::addNewPropertyObject(this);
    }
    tColorSetting(const tColorSetting& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iSettingNodeBase(source, copyop), _default(source._default) {}

    void restoreDefaultValue() override { set_tBackground(_default); }
    void copyFrom(iSettingNodeBase* other) override {
        if (tColorSetting* same = dynamic_cast<tColorSetting*>(other))
            _default = same->_default;
    }
    // The handler takes an untyped address, so the variable must really be an iColor4. With no
    // handler registered, neither read() nor write() touches the stream, and the colour stays as
    // it is.
    void read(iInStream& in, int) {
        iColor4 value;
        if (auto handler = iStreamHandler::getReadHandler("iColor4")) {
            handler(in, &value);
            set_tBackground(value);
        }
    }
    void write(iOutStream& out) {
        if (auto handler = iStreamHandler::getWriteHandler("iColor4"))
            handler(out, &m_tBackground);
    }

    iColor4 _default;

protected:
    ~tColorSetting() override { iSettingsManagerBase::removePropertyObject(this); }
};
KORRIN_REGISTER(tColorSetting)

namespace {

// Returns an empty string if the file cannot be opened. The length is passed on explicitly because
// the bytes contain zeros.
std::string fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::string(data.constData(), std::size_t(data.size()));
}

// A failed ASSERT leaves this helper but not the calling test. The file is closed on return, so a
// read that follows sees all the bytes.
void writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Null if no object has the name or it is of another class. The layer owns the result, so a later
// read can replace it.
template <class T = iSettingNodeBase> T* setting(const std::string& name) {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    return dynamic_cast<T*>(layer->findObjectByName(name));
}

// Empties the settings layer, the library's own settings included.
void emptySettingsLayer() {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    iNodeList objects;
    // The nodes are copied to a list first, because removing them changes the layer being walked;
    // the list also keeps them alive meanwhile.
    layer->getObjectsList(layer->getObjects(), objects);
    for (auto& node : objects) {
        iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get());
        std::bitset<32> flags = object->getFlags();
        // Deletable is switched on before the removal so that a protected setting goes too; the
        // other flags stay as they were.
        object->setFlags(flags.set(iNodeFlag::Deletable));
        layer->removeObject(object, true);
    }
}

class Settings : public testing::Test {
protected:
    // Every test starts with its own settings only.
    Settings() {
        // The handlers must be there before any test saves or loads, since tColorSetting stores
        // its value through them.
        Korrin_initDefaultTypesIOHandler();
        // Paths built from the home folder then end up in the temporary folder, not in the user's
        // own.
        qputenv("HOME", home.path().toLocal8Bit());
        path = home.filePath("settings.ift");
        // The layer is shared by the whole process, and leftovers would spoil the tests that count
        // exactly two settings.
        emptySettingsLayer();
        scale = new tScaleSetting("tScale", 1.0);
        color = new tColorSetting(iColor4(0.25f, 0.5f, 0.75f, 1.0f));
    }
    ~Settings() override {
        // Runs before the members are released, so the layer lets go of its nodes while scale and
        // color still hold theirs.
        emptySettingsLayer();
        qunsetenv("HOME");
    }
    std::string pathText() const { return QFile::encodeName(path).toStdString(); }
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // during the call.
    bool write() { return iSettingsManagerBase::write(pathText().c_str()); }
    bool read() { return iSettingsManagerBase::read(pathText().c_str()); }

    // Declared first and so destroyed last: the folder is deleted after the settings are released.
    QTemporaryDir home;
    QString path;
    // After a successful read this still holds the replaced node, not the one in the layer; use
    // setting() to get the current one.
    osg::ref_ptr<tScaleSetting> scale;
    osg::ref_ptr<tColorSetting> color;
};

TEST_F(Settings, WrittenValuesComeBackWithTheDefaultsOfTheRegisteredSettings) {
    scale->set_tScale(2.5);
    color->set_tBackground(iColor4(0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_TRUE(write()) << iSettingsManagerBase::getLastError();
    // The file opens with the id as a stream string: int32 length 26, then the text.
    const std::string bytes = fileBytes(path);
    ASSERT_GE(bytes.size(), 30u);
    // 0x1a is 26, stored low byte first, so the id takes 4 + 26 = 30 bytes. The explicit length 4
    // keeps the zero bytes in the string.
    EXPECT_EQ(bytes.substr(0, 30), std::string("\x1a\0\0\0", 4) + "iSettingsManager::12122011");

    // Different values in memory, so that a read that did nothing would be noticed.
    scale->set_tScale(7.0);
    color->set_tBackground(iColor4(0, 0, 0, 0));
    ASSERT_TRUE(read()) << iSettingsManagerBase::getLastError();

    tScaleSetting* readScale = setting<tScaleSetting>("tScale");
    ASSERT_NE(readScale, nullptr);
    EXPECT_NE(readScale, scale.get()); // the node read from the file took the registered one's place
    EXPECT_EQ(readScale->get_tScale(), 2.5);
    EXPECT_EQ(setting<tColorSetting>("tBackground")->get_tBackground(), iColor4(0.1f, 0.2f, 0.3f, 0.4f));
    // Still two: the nodes read replace the registered ones and are not added beside them.
    EXPECT_EQ(iSettingsManagerBase::getSettingsLayer()->getObjectsCount(), 2);

    // The defaults are those of the registered settings, not the factory's zeros.
    readScale->restoreDefaultValue();
    EXPECT_EQ(readScale->get_tScale(), 1.0);
    iSettingsManagerBase::restoreDefaultValues();
    EXPECT_EQ(setting<tColorSetting>("tBackground")->get_tBackground(), iColor4(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(Settings, StoredSettingsOfAbsentClassesOrNamesAreDroppedAndNotWrittenAgain) {
    osg::ref_ptr<tScaleSetting> plugin = new tScaleSetting("tPlugScale", 3.0);
    osg::ref_ptr<tScaleSetting> orphan = new tScaleSetting("tOrphanSc", 4.0);
    ASSERT_TRUE(write());
    // The plug-in's class is not loaded now: its records name a class that is not registered.
    std::string bytes = fileBytes(path);
    // Its record opens with the class name, and its object header repeats it before the name.
    const std::size_t nameAt = bytes.find("tPlugScale");
    // rfind walks back from the setting's name, so the first pass renames the class in the object
    // header and the second the one opening the record. Both names have 13 characters, so the
    // stored lengths and sizes stay right.
    for (int i = 0; i < 2; ++i)
        bytes.replace(bytes.rfind("tScaleSetting", nameAt), 13, "tGoneSetting_");
    writeBytes(path, bytes);
    // The orphan's setting is no longer registered.
    iSettingsManagerBase::removePropertyObject(orphan.get());

    ASSERT_TRUE(read()) << iSettingsManagerBase::getLastError();
    EXPECT_EQ(setting("tOrphanSc"), nullptr);
    // The registered plug-in setting stays as it was: the ghost does not replace it.
    EXPECT_EQ(setting("tPlugScale"), plugin.get());
    // Without this the plug-in setting would be saved under its own name, and the search for
    // "tPlugScale" below would not show whether the ghost had been kept.
    iSettingsManagerBase::removePropertyObject(plugin.get());
    ASSERT_TRUE(write());
    const std::string rewritten = fileBytes(path);
    EXPECT_EQ(rewritten.find("tOrphanSc"), std::string::npos);
    EXPECT_EQ(rewritten.find("tGoneSetting_"), std::string::npos);
    EXPECT_EQ(rewritten.find("tPlugScale"), std::string::npos);
    EXPECT_NE(rewritten.find("tScale"), std::string::npos);
}

TEST_F(Settings, ASecondSettingOfTheSameNameIsRefused) {
    osg::ref_ptr<tScaleSetting> twin = new tScaleSetting; // not added yet
    twin->set_name("tScale");
    EXPECT_FALSE(iSettingsManagerBase::addNewPropertyObject(twin.get()));
    // Adding the very same object twice is refused as well, not just another one of that name.
    EXPECT_FALSE(iSettingsManagerBase::addNewPropertyObject(scale.get()));
    EXPECT_EQ(setting("tScale"), scale.get());
    EXPECT_EQ(iSettingsManagerBase::getSettingsLayer()->getObjectsCount(), 2);
    EXPECT_FALSE(iSettingsManagerBase::addNewPropertyObject(nullptr));
}

TEST_F(Settings, RestoringDefaultsOfAnEmptyLayerDoesNothing) {
    // The fixture's references keep both nodes alive after they leave the layer.
    iSettingsManagerBase::removePropertyObject(scale.get());
    iSettingsManagerBase::removePropertyObject(color.get());
    ASSERT_EQ(iSettingsManagerBase::getSettingsLayer()->getObjectsCount(), 0);
    iSettingsManagerBase::restoreDefaultValues();
    EXPECT_EQ(iSettingsManagerBase::getSettingsLayer()->getObjectsCount(), 0);
}

TEST_F(Settings, BadFilesAreRefusedAndEverySettingKeepsItsValue) {
    scale->set_tScale(2.5);
    ASSERT_TRUE(write());
    const std::string good = fileBytes(path);
    // The file says 2.5 and memory 7.0, so a refused read that had applied even part of the file
    // would show.
    scale->set_tScale(7.0);

    std::string otherId = good;
    // Index 5 is the second letter of the id, after the 4 length bytes; the length stays 26 and
    // only the text differs.
    otherId[5] = 'X';
    std::string hugeCount = good;
    // The four bytes are 0x7fffffff, low byte first: 2147483647 objects claimed by a file that
    // holds two.
    hugeCount.replace(30, 4, std::string("\xff\xff\xff\x7f", 4)); // the object count after the id
    // The "hello" case is a well-formed stream string, 4 + 5 = 9 bytes, before intact records, so
    // only the id can give it away. The cut at 12 leaves 8 of the 26 id characters. The cut of the
    // last 2 bytes leaves the records whole and must still be refused.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"another id", otherId},
        {"another file kind", std::string("\x05\0\0\0hello", 9) + good.substr(30)},
        {"cut inside the id", good.substr(0, 12)},
        {"cut after the id", good.substr(0, 30)},
        {"cut inside the records", good.substr(0, good.size() / 2)},
        {"cut before the selection", good.substr(0, good.size() - 2)},
        {"impossible object count", hugeCount},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_FALSE(read()) << c.what;
        EXPECT_FALSE(iSettingsManagerBase::getLastError().empty()) << c.what;
        // Compares the pointer: the registered node itself must still be in the layer, not an
        // equal copy.
        EXPECT_EQ(setting("tScale"), scale.get()) << c.what;
        EXPECT_EQ(scale->get_tScale(), 7.0) << c.what;
        EXPECT_EQ(setting("tBackground"), color.get()) << c.what;
    }
    QFile::remove(path);
    EXPECT_FALSE(read());
    EXPECT_EQ(scale->get_tScale(), 7.0);
    EXPECT_FALSE(iSettingsManagerBase::read(nullptr));
}

TEST_F(Settings, AFileThatCannotBeMadeIsAFailedWrite) {
    // write() does not create missing folders; settingsFilePath() is what makes the folder for the
    // real file.
    const std::string missing = (home.path() + "/no/such/folder/s.ift").toStdString();
    EXPECT_FALSE(iSettingsManagerBase::write(missing.c_str()));
    EXPECT_FALSE(iSettingsManagerBase::getLastError().empty());
    EXPECT_FALSE(iSettingsManagerBase::write(""));
}

TEST_F(Settings, AWriteCutShortByAFullDiskFailsAndKeepsTheOldFile) {
    scale->set_tScale(2.5);
    ASSERT_TRUE(write());
    const std::string previous = fileBytes(path);
    // The file must be longer than the 64-byte limit set below, or the second write would fit.
    ASSERT_GT(previous.size(), 64u);
    scale->set_tScale(9.0);

    // A full disk: writes beyond the file-size limit fail (also for root).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; once ignored, the write call returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit holds for every file this process
    // writes, a test log included.
    const bool written = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(iSettingsManagerBase::getLastError().find("could not be written"), std::string::npos);
    EXPECT_EQ(fileBytes(path), previous); // the old file, whole
    // Hidden files are listed too, so a partial file left beside the old one would be found.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"settings.ift"}));
    ASSERT_TRUE(read()) << iSettingsManagerBase::getLastError();
    EXPECT_EQ(setting<tScaleSetting>("tScale")->get_tScale(), 2.5);
}

TEST_F(Settings, TheSettingsFileLivesInTheHiddenFolderOfTheHome) {
    const std::string file = iSettingsManagerBase::settingsFilePath("Vesk", "3.1");
    // Only the major part of the version is used: "3.1" gives "Vesk3" for both the folder and the
    // file.
    EXPECT_EQ(file, (home.path() + "/.Vesk3/Vesk3_Settings.ift").toStdString());
    // The call above has created the folder, which is why the write that follows can succeed.
    EXPECT_TRUE(QFileInfo(home.path() + "/.Vesk3").isDir());
    EXPECT_TRUE(iSettingsManagerBase::write(file.c_str()));
    EXPECT_TRUE(iSettingsManagerBase::read(file.c_str()));

    // If either the name or the version is empty, the application name replaces both.
    QCoreApplication::setApplicationName("tSettingsApp");
    EXPECT_EQ(iSettingsManagerBase::settingsFilePath("Vesk", ""),
              (home.path() + "/.tSettingsApp/tSettingsApp_Settings.ift").toStdString());
    EXPECT_EQ(iSettingsManagerBase::settingsFilePath("", "3"),
              (home.path() + "/.tSettingsApp/tSettingsApp_Settings.ift").toStdString());
}

TEST_F(Settings, TheNotifierLockSilencesThePropertyAndPutsItsStateBack) {
    // The property belongs to the class, so a block on it silences the signals for all settings of
    // that class.
    iProperty* property = tScaleSetting::staticClass()->getProperty("tScale");
    ASSERT_NE(property, nullptr);
    ASSERT_FALSE(property->sigValueChanged.blocked());
    {
        iSettingsManagerNotifierLock lock("tScale");
        EXPECT_TRUE(property->sigValueChanged.blocked());
        EXPECT_TRUE(property->sigObjectChanged.blocked());
        EXPECT_TRUE(property->sigChanged.blocked());
    }
    EXPECT_FALSE(property->sigValueChanged.blocked());
    EXPECT_FALSE(property->sigChanged.blocked());

    // An earlier block survives the lock.
    property->sigValueChanged.block(true);
    { iSettingsManagerNotifierLock lock("tScale"); }
    // The lock puts back the state it found; simply unblocking at the end would have lifted the
    // caller's own block.
    EXPECT_TRUE(property->sigValueChanged.blocked());
    // Undone by hand, since the property outlives this test.
    property->sigValueChanged.block(false);

    // No setting, or a setting without a property of its name: nothing happens.
    { iSettingsManagerNotifierLock lock("tNoSuchSetting"); }
    { iSettingsManagerNotifierLock lock(nullptr); }
    // Now a setting of the name exists, but its class still calls the property "tScale", so the
    // lock finds nothing to block.
    scale->set_name("tRenamed");
    { iSettingsManagerNotifierLock lock("tRenamed"); }
    EXPECT_FALSE(property->sigValueChanged.blocked());
}

} // namespace

namespace {

// EXPECT_EXIT runs the block in a child process. std::exit destroys the static objects there, the
// layer among them, and a crash during that would end the child by a signal instead of with code
// 0. The layer holds the new setting, so the test keeps no pointer to it.
TEST(SettingsUnload, SettingsLeftInTheLayerGoWithItAtExit) {
    // The layer is released at unload; its settings remove themselves from it as they go.
    EXPECT_EXIT(
        {
            new tScaleSetting("tLeftOver", 1.0);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
