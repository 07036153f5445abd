// The style plug-in as Qt loads it: its key, the style it makes, and nothing for other keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QPluginLoader>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStylePlugin>

#include <memory>

namespace {

// With VESK_BINARY_DIR unset, qgetenv gives an empty string and the path starts at /bin.
QString pluginPath() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/qplugins/styles/libistyle.so";
}

TEST(iStylePlugin, MakesAFusionProxyForItsKeyOnly) {
    QPluginLoader loader(pluginPath());
    const QJsonArray keys = loader.metaData().value("MetaData").toObject().value("Keys").toArray();
    EXPECT_EQ(keys, QJsonArray({"istyle"}));
    auto* plugin = qobject_cast<QStylePlugin*>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    // The mixed case shows that the key is compared without regard to case; the caller owns the
    // style returned.
    std::unique_ptr<QStyle> style(plugin->create("IStyle"));
    auto* proxy = qobject_cast<QProxyStyle*>(style.get());
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->baseStyle()->metaObject()->className(), "QFusionStyle");
    EXPECT_EQ(plugin->create("Fusion"), nullptr);
}

TEST(iStylePlugin, QtFindsItInALibraryPath) {
    // The key has to be absent first, otherwise finding it after the path is added would prove
    // nothing about the path.
    EXPECT_FALSE(QStyleFactory::keys().contains("istyle", Qt::CaseInsensitive));
    QCoreApplication::addLibraryPath(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/qplugins");
    EXPECT_TRUE(QStyleFactory::keys().contains("istyle", Qt::CaseInsensitive));
    // Goes through Qt's own factory, so the lookup by key is tested as well as the listing.
    std::unique_ptr<QStyle> style(QStyleFactory::create("istyle"));
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->metaObject()->className(), "iStyle");
}

} // namespace

int main(int argc, char** argv) {
    // Qt's widget styles need an application object, so it is made before the tests run.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
