// The main window: its skins and the skin setting, the dynamic-help dock, the tip of the day
// and the start-up chooser with their state files.

#include "framework/mainui/tests/SarnetTest.h"

#include "framework/mainui/iMapListSarnet_currentskingui.h"

#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/shell/iStartUpWidget.h"
#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// A start-up entry's callback class.
class tChooserCallBack : public iStartupCallBack {
    KESTRUM_DECLARE(tChooserCallBack, iStartupCallBack, 1)
};
KESTRUM_REGISTER(tChooserCallBack)

namespace {

iMapListSarnet_currentskingui* skinNode() {
    return dynamic_cast<iMapListSarnet_currentskingui*>(
        iSettingsManagerBase::getSettingsLayer()->findObjectByName("Sarnet_currentskin"));
}

// Sets the skin through the setting's setter, as the settings view does.
void setSkin(int value) {
    iMapList skins = skinNode()->get_Sarnet_currentskin();
    skins.current = value;
    skinNode()->set_Sarnet_currentskin(skins);
}

QColor colour(QPalette::ColorRole role) {
    return QApplication::palette().color(QPalette::Active, role);
}

bool sameColours(const QPalette& a, const QPalette& b) {
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (a.color(group, QPalette::ColorRole(role)) != b.color(group, QPalette::ColorRole(role)))
                return false;
    return true;
}

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(50, 59, 78).darker(120));
    p.setColor(QPalette::WindowText, QColor(180, 180, 180));
    p.setColor(QPalette::Button, QColor(50, 59, 78).darker(80));
    p.setColor(QPalette::ButtonText, QColor(180, 180, 180));
    p.setColor(QPalette::Text, QColor(180, 180, 180));
    p.setColor(QPalette::HighlightedText, QColor(20, 20, 20));
    p.setColor(QPalette::Base, QColor(50, 59, 78));
    p.setColor(QPalette::Highlight, QColor(244, 156, 28));
    return p;
}

QPalette greyPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(72, 72, 72));
    p.setColor(QPalette::Button, QColor(96, 96, 96));
    p.setColor(QPalette::WindowText, QColor(210, 210, 210));
    p.setColor(QPalette::ButtonText, QColor(190, 190, 190));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, QColor(144, 152, 160));
    p.setColor(QPalette::Highlight, QColor(244, 156, 28));
    return p;
}

const QPalette::ColorRole SkinRoles[] = {
    QPalette::Window, QPalette::WindowText,      QPalette::Button, QPalette::ButtonText,
    QPalette::Text,   QPalette::HighlightedText, QPalette::Base,   QPalette::Highlight};

// A disabled text of a skin: halfway between its colour and the colour it is drawn on.
QColor disabledText(const QPalette& skin, QPalette::ColorRole text, QPalette::ColorRole background) {
    const QColor a = skin.color(QPalette::Active, text), b = skin.color(QPalette::Active, background);
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The skin's eight colours are the application's, in every colour group, except the three texts
// of the disabled group, which are dimmed.
void expectSkinColours(const QPalette& expected) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> dimmed[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::Text, QPalette::Base}};
    for (QPalette::ColorRole role : SkinRoles)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QColor wanted = expected.color(QPalette::Active, role);
            if (group == QPalette::Disabled)
                for (const auto& [text, background] : dimmed)
                    if (text == role)
                        wanted = disabledText(expected, text, background);
            EXPECT_EQ(QApplication::palette().color(group, role), wanted) << "role " << role << " group " << group;
        }
}

// How far the farthest pixel of a grabbed button lies from the colour of its top-left corner (its
// background): the contrast of its text and icon.
int contrast(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    const QColor background = image.pixelColor(1, 1);
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            farthest = std::max(farthest, std::abs(c.red() - background.red()) +
                                              std::abs(c.green() - background.green()) +
                                              std::abs(c.blue() - background.blue()));
        }
    return farthest;
}

QString styleName() {
    return QApplication::style()->objectName();
}

class SarnetWindowTest : public SarnetFixture {};

// ---- skins ---------------------------------------------------------------------------------

TEST_F(SarnetWindowTest, EachSkinSetsItsStyleAndPalette) {
    ASSERT_NE(skinNode(), nullptr);
    const QPalette defaults = SarnetMainWindow::defaultPalette();
    // Before the facade has added <bin>/qplugins to the library paths the plug-in is not found:
    // skin 0 (the default, applied at construction) leaves the style and sets its palette.
    EXPECT_NE(styleName(), "istyle");
    expectSkinColours(darkPalette());

    makeFacade();
    setSkin(4);
    window->currentSkinChanged();
    EXPECT_EQ(styleName(), "fusion");
    EXPECT_TRUE(sameColours(QApplication::palette(), defaults));
    EXPECT_EQ(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase),
              defaults.color(QPalette::ToolTipBase));

    setSkin(0);
    window->currentSkinChanged();
    EXPECT_EQ(styleName(), "istyle");
    EXPECT_STREQ(QApplication::style()->metaObject()->className(), "iStyle");
    expectSkinColours(darkPalette());
    EXPECT_EQ(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase), QColor(244, 156, 28));

    setSkin(1);
    window->currentSkinChanged();
    EXPECT_EQ(styleName(), "istyle");
    expectSkinColours(greyPalette());
    EXPECT_EQ(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase), QColor(244, 156, 28));

    // "WindowsXP" cannot be made: the style stays, the default palette comes back.
    QStyle* before = QApplication::style();
    setSkin(2);
    window->currentSkinChanged();
    EXPECT_EQ(QApplication::style(), before);
    EXPECT_TRUE(sameColours(QApplication::palette(), defaults));

    // A value that names no skin changes nothing.
    setSkin(0);
    window->currentSkinChanged();
    before = QApplication::style();
    const QPalette dark = QApplication::palette();
    setSkin(7);
    window->currentSkinChanged();
    EXPECT_EQ(QApplication::style(), before);
    EXPECT_TRUE(sameColours(QApplication::palette(), dark));
}

// In the two dark skins a ribbon command that cannot run is drawn with half the contrast of one
// that can: it looks disabled.
TEST_F(SarnetWindowTest, DisabledRibbonCommandsLookDisabledInTheDarkSkins) {
    makeFacade();
    auto* group = new iRibbonWidget("Modifica", "modifica", window.get());
    auto* enabled = new QAction("Sposta", group);
    auto* disabled = new QAction("Sposta", group);
    disabled->setEnabled(false);
    group->addAction(enabled, "enabled");
    group->addAction(disabled, "disabled");
    group->move(10, 10);
    showWindow();
    group->show();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        setSkin(skin);
        window->currentSkinChanged();
        QApplication::processEvents();
        const int on = contrast(group->findWidgetById("enabled"));
        const int off = contrast(group->findWidgetById("disabled"));
        EXPECT_GT(on, 150);
        EXPECT_LT(off, on * 2 / 3) << "enabled " << on << ", disabled " << off;
    }
}

TEST_F(SarnetWindowTest, TheSettingAppliesTheSkinWhenSetRestoredOrReadBackFromTheSettingsFile) {
    makeFacade();
    setSkin(1); // through the setter: applied once the event loop comes back
    ASSERT_TRUE(waitUntil([&] { return colour(QPalette::Window).rgb() == QColor(72, 72, 72).rgb(); }))
        << "colour(QPalette::Window)";

    skinNode()->restoreDefaultValue();
    ASSERT_TRUE(waitUntil([&] {
        return colour(QPalette::Window).rgb() == QColor(50, 59, 78).darker(120).rgb();
    })) << "colour(QPalette::Window)";

    // Quitting writes the settings file with the node in it.
    setSkin(4);
    ASSERT_TRUE(waitUntil([&] { return styleName() == QString("fusion"); })) << "styleName()";
    const QString path = iApplication::getSettingsFilePath();
    QFile::remove(path);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("iMapListSarnet_currentskingui"));
    EXPECT_TRUE(bytes.contains("Sarnet_currentskin"));

    // Reading it back replaces the node and applies the stored skin.
    setSkin(1);
    ASSERT_TRUE(waitUntil([&] { return colour(QPalette::Window).rgb() == QColor(72, 72, 72).rgb(); }))
        << "colour(QPalette::Window)";
    iMapListSarnet_currentskingui* before = skinNode();
    ASSERT_TRUE(iSettingsManagerBase::read(path.toLocal8Bit().constData()));
    EXPECT_NE(skinNode(), before);
    EXPECT_EQ(skinNode()->get_Sarnet_currentskin().current, 4);
    EXPECT_EQ(skinNode()->getDefaultValue().current, 0);
    ASSERT_TRUE(waitUntil([&] { return styleName() == QString("fusion"); })) << "styleName()";
    EXPECT_TRUE(sameColours(QApplication::palette(), SarnetMainWindow::defaultPalette()));
}

TEST(SarnetSkinSetting, TheNodeRegistersItsListTextsAndClass) {
    iMapListSarnet_currentskingui* node = skinNode();
    ASSERT_NE(node, nullptr);
    const iMapList& skins = node->get_Sarnet_currentskin();
    EXPECT_EQ(skins.current, 0);
    const iSimpleMapList expected = {
        {"Zenthar Onyx", 0}, {"Zenthar Slate", 1}, {"Windows XP", 2}, {"Windows Vista", 3}, {"Fusion", 4}};
    EXPECT_EQ(skins.map, expected);
    EXPECT_EQ(node->getDefaultValue(), skins);
    EXPECT_STREQ(node->libraryName(), "Korrin");
    EXPECT_STREQ(node->getParentClassName(), "iSettingNodeBase");
    iProperty* property = iMapListSarnet_currentskingui::descriptor();
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getType(), "iMapList");
    EXPECT_EQ(property->getAlias(), "Stile finestre");
    EXPECT_EQ(property->getCategoryAlias(), "Interfaccia grafica");
    EXPECT_EQ(property->getShortDescription(), "Stile grafico da utilizzare");
    // A node made by the settings reader starts empty and stays out of the layer.
    osg::ref_ptr<osg::Object> made =
        dynamic_cast<osg::Object*>(Kestrum::newClass("iMapListSarnet_currentskingui"));
    auto* read = dynamic_cast<iMapListSarnet_currentskingui*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->get_Sarnet_currentskin().map.empty());
    EXPECT_EQ(skinNode(), node);
}

// ---- dynamic help --------------------------------------------------------------------------

TEST_F(SarnetWindowTest, TheHelpDockShowsThenFloatsHiddenThenDocksAgain) {
    makeFacade();
    showWindow();
    QAction* action = Sarnet::getMainActionsMap().value("dynamicHelp");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Help dinamico...");
    EXPECT_EQ(window->findWidgetById(1), nullptr);
    EXPECT_EQ(window->dynamicHelp()->browser()->currentAddress(),
              QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/help/it/dhelp/Indice.html").toString());
    EXPECT_TRUE(window->dynamicHelp()->isHidden());

    action->trigger();
    auto* dock = qobject_cast<QDockWidget*>(window->findWidgetById(1));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), "Help Dinamico");
    EXPECT_EQ(dock->widget(), window->dynamicHelp());
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_GE(dock->minimumWidth(), 400);
    EXPECT_TRUE(action->isChecked());

    window->showHideDynHelp();
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(action->isChecked());

    window->showHideDynHelp();
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(window->findWidgetById(1), dock);
    EXPECT_EQ(window->findChildren<QDockWidget*>().size(), 1);
}

TEST_F(SarnetWindowTest, TheHelpDockSharesATabWithAnotherVisibleDockOnTheRight) {
    makeFacade();
    showWindow();
    auto* left = new QDockWidget("Sinistra", window.get());
    window->addDockWidget(Qt::LeftDockWidgetArea, left);
    auto* other = new QDockWidget("Proprieta'", window.get());
    other->setWidget(new QLabel("griglia"));
    window->addDockWidget(Qt::RightDockWidgetArea, other);
    left->show();
    other->show();
    window->showHideDynHelp();
    auto* dock = qobject_cast<QDockWidget*>(window->findWidgetById(1));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window->tabifiedDockWidgets(other), QList<QDockWidget*>{dock});
    EXPECT_TRUE(window->tabifiedDockWidgets(left).isEmpty());
}

// ---- tip of the day and start-up chooser ---------------------------------------------------

TEST_F(SarnetWindowTest, TheTipOfTheDayShowsAtFirstStartAndKeepsTheNextTipAndTheFlag) {
    makeFacade();
    const QString tipFile = iSettings("TipOfTheDay", iSettings::iOpenRead).getPath();
    ASSERT_FALSE(QFile::exists(tipFile));
    showWindow();
    iTipOfTheDay* tips = window->tipOfTheDay();
    ASSERT_NE(tips, nullptr);
    // The tips are shown on the turn of the event loop after the first show; there is no tips
    // file beside the tests, and an empty tip window does not open.
    QTest::qWait(50);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(tips->getCurrentTip(), 0);
    EXPECT_EQ(tips->getTipSource(), QCoreApplication::applicationDirPath() + "/tips/totd.txt");
    // No start-up entries: no chooser.
    EXPECT_EQ(window->startupWidget(), nullptr);

    QTemporaryDir folder;
    QFile source(folder.filePath("totd.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("Uno\nDue\nTre\nQuattro\nCinque\n");
    source.close();
    tips->setTipSource(source.fileName());
    // With tips the window opens, as at the next start.
    showHideTipOfTheDay();
    ASSERT_TRUE(tips->isVisible());
    QPushButton* next = nullptr;
    for (QPushButton* button : tips->findChildren<QPushButton*>())
        if (button->text() == "P&rossimo")
            next = button;
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(tips->getCurrentTip(), 3);

    // An outside parser reads the stored next tip.
    QProcess xmllint;
    xmllint.start("xmllint", {"--xpath", "string(/property/@currentTip)", tipFile});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    EXPECT_EQ(xmllint.readAllStandardOutput().trimmed(), "4");

    // Unticked: the next start keeps the window hidden; it still makes the stored tip current,
    // so the one after it is stored.
    auto* box = tips->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(iSettings("TipOfTheDay", iSettings::iOpenRead).read("showAtStartup").toString(), "false");
    EXPECT_EQ(iSettings("TipOfTheDay", iSettings::iOpenRead).read("currentTip").toInt(), 4);
    tips->hide();
    showHideTipOfTheDay();
    EXPECT_TRUE(tips->isHidden());
    EXPECT_FALSE(tips->isVisibleAtStartup());
    EXPECT_EQ(tips->getCurrentTip(), 4);
    EXPECT_EQ(iSettings("TipOfTheDay", iSettings::iOpenRead).read("currentTip").toInt(), 5);

    // Ticked again: the next start shows the stored tip, 5 being past the last one the first.
    QTest::mouseClick(box, Qt::LeftButton);
    showHideTipOfTheDay();
    EXPECT_TRUE(tips->isVisible());
    EXPECT_TRUE(tips->isVisibleAtStartup());
    EXPECT_EQ(tips->getCurrentTip(), 0);
}

TEST_F(SarnetWindowTest, TheChooserOpensAtFirstShowWithItsEntries) {
    ASSERT_TRUE(Sarnet::registerStartupCallBack("nuovo", "Nuovo progetto", "Una paratia vuota",
                                                ":/images/new.png", "tChooserCallBack", nullptr));
    makeFacade();
    showWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->startupWidget() && window->startupWidget()->isVisible(); }));
    iStartUpWidget* chooser = window->startupWidget();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Scelta tipo di progetto");
    EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
    QLabel* title = nullptr;
    for (QLabel* label : chooser->findChildren<QLabel*>())
        if (label->text() == "<b>Nuovo progetto</b>")
            title = label;
    ASSERT_NE(title, nullptr);
    QPushButton* icon = nullptr;
    for (QPushButton* button : chooser->findChildren<QPushButton*>())
        if (!button->icon().isNull() && button->text().isEmpty())
            icon = button;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->iconSize(), QSize(48, 48));
    chooser->reject();
}

TEST_F(SarnetWindowTest, TheChooserFollowsItsStateFileAndNeedsEntries) {
    makeFacade();
    window->showStartupWidgetAtStartup();
    EXPECT_EQ(window->startupWidget(), nullptr); // no entries
    ASSERT_TRUE(Sarnet::registerStartupCallBack("nuovo", "Nuovo progetto", "Una paratia vuota",
                                                ":/images/new.png", "tChooserCallBack", nullptr));
    struct Case {
        const char* stored; // null: no key
        bool opens;
    };
    for (const Case c : {Case{nullptr, true}, Case{"true", true}, Case{"false", false}}) {
        {
            iSettings state("StartupWidget", iSettings::iOpenWrite);
            if (c.stored)
                state.write("showAtStartup", QString(c.stored));
        }
        window->showStartupWidgetAtStartup();
        iStartUpWidget* chooser = window->startupWidget();
        EXPECT_EQ(chooser && chooser->isVisible(), c.opens) << (c.stored ? c.stored : "no key");
        if (chooser)
            chooser->reject();
    }
    // The chooser's own check box writes the key.
    window->showStartupWidget();
    auto* box = window->startupWidget()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setChecked(!box->isChecked());
    box->setChecked(false);
    EXPECT_EQ(iSettings("StartupWidget", iSettings::iOpenRead).read("showAtStartup").toString(), "false");
    window->startupWidget()->reject();
}

// Closing the main window closes the program's other windows still shown (the tip of the day, a
// help window), so that the program ends with it.
TEST_F(SarnetWindowTest, ClosingTheWindowClosesTheOtherWindowsOfTheProgram) {
    makeFacade();
    showWindow();
    iTipOfTheDay* tips = window->tipOfTheDay();
    ASSERT_NE(tips, nullptr);
    QTemporaryDir folder;
    QFile source(folder.filePath("totd.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("Uno\n");
    source.close();
    tips->setTipSource(source.fileName());
    showHideTipOfTheDay();
    QWidget tutorial;
    tutorial.setWindowTitle("Vesk - Tutorial");
    tutorial.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tutorial));
    ASSERT_TRUE(tips->isVisible());

    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tips->isVisible());
    EXPECT_FALSE(tutorial.isVisible());
}

} // namespace
