#pragma once
// The fixture of the main-window tests: a shown main window with UI modes, each filled with a
// dock, a tool bar, a status bar and a central widget; its hooks are written to a shared log.

#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iMainWindow.h"
#include "framework/gui/shell/iSlidingDockGadget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TestMode : public iMainUI {
public:
    TestMode(const std::string& id, std::vector<std::string>* log) : iMainUI(id), m_log(log) {
        const QString name = QString::fromStdString(id);
        dock = new iDockWidget(name + " dock", new QLabel(name + " panel"));
        addDockWidget(Qt::RightDockWidgetArea, dock);
        toolBar = addToolBar(name + " tools");
        toolBar->addAction(name + " tool");
        status = new QStatusBar;
        setStatusBar(status);
        central = new QLabel(name + " centre");
        central->setMinimumSize(200, 200);
        setCentralWidget(central);
    }

    void activated() override { record("activated"); }
    void deactivated() override { record("deactivated"); }
    void postDeinitialize() override {
        if (onDeinitialize)
            onDeinitialize();
        record("postDeinitialize");
    }

    iDockWidget* dock = nullptr;
    QToolBar* toolBar = nullptr;
    QStatusBar* status = nullptr;
    QLabel* central = nullptr;
    std::function<void()> onDeinitialize;

private:
    void record(const char* what) {
        if (m_log)
            m_log->push_back(getMainUIID().toStdString() + " " + what);
    }
    std::vector<std::string>* m_log;
};

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture() {
        window = std::make_unique<iMainWindow>();
        window->setGeometry(100, 80, 900, 640);
    }
    ~MainWindowFixture() override {
        window.reset();
        iSlidingDockGadget::setAnimEnabled(true);
        iSlidingDockGadget::setActiveFx(3);
    }

    // Makes and registers modes with these ids, then shows the window.
    std::vector<TestMode*> addModes(const std::vector<std::string>& ids) {
        std::vector<TestMode*> made;
        for (const std::string& id : ids) {
            auto* mode = new TestMode(id, &log);
            window->addUi(mode, QString::fromStdString(id), QString(), QIcon());
            made.push_back(mode);
        }
        return made;
    }
    void showWindow() {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::vector<std::string> log;
    std::unique_ptr<iMainWindow> window;
};

// A widget's own visibility (the window need not be on screen).
inline bool shown(const QWidget* widget) {
    return widget && !widget->isHidden();
}

inline QString screenshotFolder() {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}
