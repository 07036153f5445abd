#pragma once
// The fixture of the main user interface's tests: what the launcher sets up, in its order: a
// layers manager of the main user interface with the layer "iGeometricsLayer", an interactor
// manager, the main window, then the facade over them.

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/mainui/SarnetMainWindow.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTest>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class SarnetFixture : public testing::Test {
protected:
    void SetUp() override {
        layers = std::make_unique<SarnetLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
        interactors = std::make_unique<iInteractorManager>();
        window = std::make_unique<SarnetMainWindow>();
        window->setGeometry(60, 40, 1000, 700);
    }
    void TearDown() override {
        facade.reset();
        window.reset();
        interactors.reset();
        layers->freeLayerObjects();
        layers.reset();
    }

    void makeFacade() {
        facade = std::make_unique<Sarnet>(qobject_cast<iApplication*>(qApp), window.get(), layers.get(),
                                          interactors.get());
    }
    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<SarnetLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    std::unique_ptr<SarnetMainWindow> window;
    std::unique_ptr<Sarnet> facade;
};

// Processes events until the condition holds, for at most `ms` milliseconds of wall-clock
// time; the caller asserts the result. (QtTest's QTRY macros end the function quietly on a
// time-out, which GoogleTest does not see.)
template <class Condition> bool waitUntil(Condition condition, int ms = 30000) {
    return QTest::qWaitFor(condition, ms);
}

inline QString screenshotFolder() {
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}
