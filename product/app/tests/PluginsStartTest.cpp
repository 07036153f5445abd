// The real start-up routine in this process, with the plug-ins of <build>/bin/plugins, on an X
// server of its own with openbox: just before the event loop, the stratigraphy plug-in and the
// loads plug-in are mapped and in the application's plug-in list, the stratigraphy first, and the
// tab "Crea" holds the group "Carichi" after the group "Stratigrafie". The ribbon is saved as
// <build>/screenshots/quendo-ribbon.png.
#include "product/app/veskMain.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>

namespace {

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

int pluginIndex(const QString& fileName) {
    const std::vector<iPlugin>& plugins = *iApplication::getPluginList();
    for (std::size_t i = 0; i < plugins.size(); ++i)
        if (plugins[i].fileName == fileName)
            return int(i);
    return -1;
}

// The number of colours of the image inside `rect`.
int coloursIn(const QImage& image, const QRect& rect) {
    QSet<QRgb> colours;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

TEST(VeskPlugins, TheLoadsPluginFollowsTheStratigraphyPluginAndPutsCarichiAfterStratigrafie) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("I_NO_PLUGINS");
    const QString plugins = QDir(binaryDir() + "/bin/plugins").absolutePath();
    ASSERT_TRUE(QFileInfo::exists(plugins + "/libLorvin.so"));
    ASSERT_TRUE(QFileInfo::exists(plugins + "/libQuendo.so"));

    bool beforeLoopRan = false;
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        beforeLoopRan = true;
        struct EndLoop {
            ~EndLoop() {
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        } endLoop;

        // Both plug-ins loaded and initialised, the stratigraphy first.
        const int lorvin = pluginIndex("libLorvin.so");
        const int quendo = pluginIndex("libQuendo.so");
        ASSERT_GE(lorvin, 0);
        ASSERT_GE(quendo, 0);
        EXPECT_LT(lorvin, quendo);
        QFile maps("/proc/self/maps");
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* file : {"libLorvin.so", "libQuendo.so"})
            EXPECT_TRUE(mapped.contains(QFile::encodeName(QFileInfo(plugins + "/" + file).canonicalFilePath())))
                << file;

        // The tab "Crea": "Stratigrafie", then "Carichi" with its six buttons.
        auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
        ASSERT_NE(ui, nullptr);
        iRibbonBar* bar = ui->getRibbonBar();
        ASSERT_NE(bar, nullptr);
        const int tab = bar->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
        ASSERT_GE(tab, 0);
        EXPECT_EQ(bar->tabWidget()->tabText(tab), "Crea");
        const int strata = bar->findRibbonById(tab, "Ferrow::mKarvoMainUI::mKarvoRibbonStratigrafie");
        const int loads = bar->findRibbonById(tab, "Ferrow::mKarvoMainUI::mKarvoRibbonCarichi");
        ASSERT_GE(strata, 0);
        EXPECT_EQ(loads, strata + 1);
        iRibbonWidget* group = bar->getRibbon(tab, loads);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getTitle(), "Carichi");
        QStringList texts;
        for (int n = 0; n < 6; ++n) {
            QLayoutItem* item = group->grid()->itemAtPosition(n % group->getMaxRow(), n / group->getMaxRow());
            auto* button = item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
            texts << (button && button->defaultAction() ? button->defaultAction()->text() : QString());
        }
        EXPECT_EQ(texts, (QStringList{"Nastriforme", "Puntiforme", "Uniforme", "Lineare", "Coppia distribuita",
                                      "Coppia concentrata"}));

        // The ribbon with the tab shown, as the user sees it once openbox has maximised the window.
        SarnetMainWindow* window = Sarnet::getMainWindow();
        ASSERT_NE(window, nullptr);
        const int screenWidth = window->screen()->geometry().width();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().width() == screenWidth; }, 30000));
        bar->tabWidget()->setCurrentIndex(tab);
        QTest::qWait(200);
        const QImage shot = bar->grab().toImage();
        const QString shots = binaryDir() + "/screenshots";
        QDir().mkpath(shots);
        EXPECT_TRUE(shot.save(shots + "/quendo-ribbon.png"));
        const QRect groupRect(group->mapTo(bar, QPoint(0, 0)), group->size());
        EXPECT_TRUE(group->isVisible());
        EXPECT_GT(coloursIn(shot, groupRect), 8) << "the group \"Carichi\" is drawn";
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    EXPECT_TRUE(beforeLoopRan);
}
