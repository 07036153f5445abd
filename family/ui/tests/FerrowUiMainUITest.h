/*
 * Sets up a complete working session for each test and takes it down again in reverse order. The
 * layers manager comes first and the window last, because the layer is registered through a static
 * call on the current manager and the window is given both managers. The mode's prompts are
 * replaced by callbacks that read and fill `answers` when they are called, so a test can change a
 * reply between two commands. These callbacks sit in storage shared by the whole process and must
 * be removed before the fixture goes away.
 */
#pragma once
// The fixture of the family main UI's tests: what the launcher makes, in its order (the family
// layers manager with "iGeometricsLayer", the interactor manager, the main window), a document
// class with one number, and answers for the questions and file choices of the project commands.

#include "family/ui/mKarvoLayersManager.h"
#include "family/ui/mKarvoMainUI.h"

#include "framework/gui/shell/iRibbonBar.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this overload by the argument's type and uses it in failure messages, which
// then show readable text. It has to stay in the global namespace, where QString lives.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A document object with one number, stored in its record.
class tKarvoBar : public iNodeGroup {
    KORRIN_CLASS(tKarvoBar, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, diametro)

public:
    tKarvoBar() { registerProperties(); }
    // The base class knows nothing of the diameter, so a copy has to take it over by hand;
    // otherwise it would keep the default value.
    tKarvoBar(const tKarvoBar& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {
        registerProperties();
        m_diametro = source.m_diametro;
    }
    // Must read exactly what write puts out, in the same order: here one double.
    void read(iInStream& in, int) { m_diametro = in.readDouble(); }
    void write(iOutStream& out) { out.writeDouble(m_diametro); }

    static void registerProperties() {
        // Both constructors come through here, so the registration is guarded to be done once for
        // the class and not once per object.
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "diametro", "Armature", &tKarvoBar::get_diametro,
                                  static_cast<void (tKarvoBar::*)(const double&)>(&tKarvoBar::set_diametro));
        });
    }

protected:
    // Protected because the objects are reference counted: they are released through osg::ref_ptr,
    // and a direct delete or a local variable does not compile outside the class.
    ~tKarvoBar() override = default;
};

// What the user answers, and what was asked.
struct Answers {
    QString openName;
    QString saveName;
    // Cancel is the reply until a test sets another, so an unexpected question stops the command
    // instead of dropping the document.
    QMessageBox::StandardButton saveChanges = QMessageBox::Cancel;
    int questions = 0;
    QStringList warnings;
    QStringList filters;
};

class KarvoMainUIFixture : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        layers = std::make_unique<mKarvoLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(geometrics, nullptr);
        interactors = std::make_unique<iInteractorManager>();
        interactors->setLayersManager(layers.get());
        window = std::make_unique<SarnetMainWindow>();
        window->setGeometry(60, 40, 1000, 700);
        window->setLayersManager(layers.get());
        window->setInteractorManager(interactors.get());
        ui = dynamic_cast<mKarvoMainUI*>(Kestrum::newClass("mKarvoMainUI"));
        ASSERT_NE(ui, nullptr);
        window->addUi(ui, "Vesk", "dEdivoru", QIcon());
        answer();
    }
    void TearDown() override {
        // The callbacks hold `this`, so they are replaced by the defaults before anything is
        // destroyed. The window then goes first and takes the mode with it, while the managers it
        // refers to still exist.
        mKarvoMainUI::prompts() = mKarvoPrompts();
        window.reset();
        interactors.reset();
        layers->freeLayerObjects();
        layers.reset();
    }

    // The prompts answer from `answers` and record what was asked.
    void answer() {
        mKarvoPrompts& prompts = mKarvoMainUI::prompts();
        prompts.openFileName = [this](QWidget*, const QString&, const QString& filter) {
            // Open and save prompts share this list, so its order is the order in which they were
            // asked.
            answers.filters << filter;
            return answers.openName;
        };
        prompts.saveFileName = [this](QWidget*, const QString&, const QString& filter) {
            answers.filters << filter;
            return answers.saveName;
        };
        prompts.saveChanges = [this](QWidget*, const QString& text) {
            EXPECT_EQ(text, QString(mKarvoMainUI::SaveChangesText));
            ++answers.questions;
            return answers.saveChanges;
        };
        prompts.warning = [this](QWidget*, const QString& text) { answers.warnings << text; };
    }

    tKarvoBar* addBar(const std::string& name, double diametro) {
        // A new object has a reference count of zero. This reference keeps it alive until the
        // layer holds it; after the return, the plain pointer is valid as long as the layer keeps
        // the object.
        osg::ref_ptr<tKarvoBar> bar = new tKarvoBar;
        bar->set_name(name);
        bar->set_diametro(diametro);
        geometrics->addObject(bar.get(), true);
        return bar.get();
    }
    tKarvoBar* findBar(const std::string& name) const {
        // Gives null both when no object has the name and when the object found is of another
        // class.
        return dynamic_cast<tKarvoBar*>(geometrics->findObjectByName(name));
    }

    std::unique_ptr<mKarvoLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    std::unique_ptr<SarnetMainWindow> window;
    mKarvoMainUI* ui = nullptr; // the window owns it
    Answers answers;
};

// The actions of a ribbon group, in grid order.
inline std::vector<QAction*> groupActions(iRibbonWidget* group) {
    std::vector<QAction*> actions;
    // Layout items without a widget, such as spacers, and widgets that are not tool buttons are
    // passed over, because qobject_cast gives null for them.
    for (int i = 0; i < group->grid()->count(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(group->grid()->itemAt(i)->widget()))
            actions.push_back(button->defaultAction());
    return actions;
}
