#pragma once
// The fixture of the main UI mode tests: a fresh HOME (the state files live there) and TEMP (the
// undo snapshots), a layers manager with the layer "iGeometricsLayer", an interactor manager,
// the main window, the facade over them, and the mode under the main UI id "dEdivoru".

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetGeomMainUI.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iBaseView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

// A geometric object with one number, stored in its record.
class tBeam : public iGeometricGroup {
    KORRIN_CLASS(tBeam, iGeometricGroup, 1)
    KESTRUM_PROPERTY(double, lunghezza)

public:
    tBeam() { registerProperties(); }
    tBeam(const tBeam& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(source, copyop) {
        registerProperties();
        m_lunghezza = source.m_lunghezza;
    }
    void read(iInStream& in, int) { m_lunghezza = in.readDouble(); }
    void write(iOutStream& out) { out.writeDouble(m_lunghezza); }

    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "lunghezza", "Geometria", &tBeam::get_lunghezza,
                                  static_cast<void (tBeam::*)(const double&)>(&tBeam::set_lunghezza));
        });
    }

protected:
    ~tBeam() override = default;
};

// A view that is a widget: a label showing one layer.
class tLayerView : public QLabel, public iBaseView {
public:
    explicit tLayerView(const QString& text) : QLabel(text) {}
};

// Makes each test's HOME and TEMP and restores the old ones afterwards.
class FreshHome {
public:
    FreshHome() : m_home(qgetenv("HOME")), m_temp(qgetenv("TEMP")) {
        qputenv("HOME", QFile::encodeName(m_homeDir.path()));
        qputenv("TEMP", QFile::encodeName(m_tempDir.path()));
    }
    ~FreshHome() {
        qputenv("HOME", m_home);
        m_temp.isEmpty() ? qunsetenv("TEMP") : qputenv("TEMP", m_temp);
    }
    QString path() const { return m_homeDir.path(); }

private:
    QByteArray m_home;
    QByteArray m_temp;
    QTemporaryDir m_homeDir;
    QTemporaryDir m_tempDir;
};

template <class Manager> class ModeFixtureT : public testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<FreshHome>();
        layers = std::make_unique<Manager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
        interactors = std::make_unique<iInteractorManager>();
        window = std::make_unique<SarnetMainWindow>();
        window->setGeometry(60, 40, 1100, 720);
        facade = std::make_unique<Sarnet>(qobject_cast<iApplication*>(qApp), window.get(), layers.get(),
                                          interactors.get());
    }
    void TearDown() override {
        facade.reset();
        window.reset();
        interactors.reset();
        layers->freeLayerObjects();
        layers.reset();
        home.reset();
    }

    // The mode under "dEdivoru" (the window owns it).
    template <class Mode, class... Args> Mode* addMode(Args&&... args) {
        auto* mode = new Mode(std::forward<Args>(args)...);
        window->addUi(mode, "Vesk", "dEdivoru", QIcon());
        return mode;
    }
    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<FreshHome> home;
    std::unique_ptr<Manager> layers;
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    std::unique_ptr<SarnetMainWindow> window;
    std::unique_ptr<Sarnet> facade;
};

using ModeFixture = ModeFixtureT<SarnetLayersManager>;
