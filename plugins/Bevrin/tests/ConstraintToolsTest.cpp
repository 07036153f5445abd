// The constraint and spring tools and panels, made by class name as nothing else starts them.

#include "plugins/Bevrin/pConstraintTools.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "product/model/pConstraintGroup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include <memory>

namespace {

// Drives the constraint and spring tools through start and close on a test document and looks at
// what that leaves among the top-level objects. The tools are created by class name and held as
// plain interactors, so the tests see them through the general interface. The panels are also
// created by name, but checked on their own without a running tool.
class ConstraintTools : public ferrow_test::Document {
protected:
    std::unique_ptr<iInteractor> tool(const char* className) {
        Kestrum* made = Kestrum::newClass(className);
        auto* interactor = dynamic_cast<iInteractor*>(made);
        EXPECT_NE(interactor, nullptr) << className;
        // An object of another class is deleted here, as the returned pointer could not own it.
        // The caller then gets null, which is why the tests assert on the result before using it.
        if (!interactor)
            delete made;
        return std::unique_ptr<iInteractor>(interactor);
    }

    // The document objects directly under the geometrics layer's root.
    std::vector<osg::Node*> topLevel() {
        std::vector<osg::Node*> out;
        osg::Group* root = dynamic_cast<iGeometricsLayer*>(geometrics)->getObjects();
        // Only direct children count, and nodes that are not an iNodeGroup are passed over, so
        // helper nodes under the root do not upset the expected object counts.
        for (unsigned i = 0; i < root->getNumChildren(); ++i)
            if (dynamic_cast<iNodeGroup*>(root->getChild(i)))
                out.push_back(root->getChild(i));
        return out;
    }
};

} // namespace

TEST_F(ConstraintTools, ClosingTheConstraintToolAddsADefaultConstraintAtTheTop) {
    // Two rounds, each with a fresh tool, so that two constraints exist and their default names
    // can be compared at the end.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<iInteractor> constraintTool = tool("pCreateConstraintGroupIA");
        ASSERT_NE(constraintTool, nullptr);
        EXPECT_EQ(constraintTool->getNumSteps(), -1);
        // The pick-selection step comes first: with unlimited steps the tool shows step 0 while
        // it runs and step 1 after.
        constraintTool->start();
        EXPECT_EQ(constraintTool->getCurrentMessage().toStdString(),
                  "Cliccare col pulsante sinistro del mouse per selezionare un oggetto");
        constraintTool->close();
        EXPECT_EQ(constraintTool->getCurrentMessage().toStdString(),
                  "Selezionare la paratia, impostare i valori e cliccare Ok");
    }
    EXPECT_TRUE(manager->dbChanged()) << "an undo step was marked";
    const std::vector<osg::Node*> objects = topLevel();
    ASSERT_EQ(objects.size(), 2u);
    for (osg::Node* node : objects) {
        auto* constraint = dynamic_cast<pConstraintGroup*>(node);
        ASSERT_NE(constraint, nullptr);
        EXPECT_STREQ(constraint->getClassName(), "pConstraintGroup");
        // Nothing was picked between start and close, so the new constraint must have no target.
        EXPECT_FALSE(constraint->get_target().valid());
        EXPECT_FALSE(constraint->get_xcns().checked);
        EXPECT_FALSE(constraint->get_name().empty());
    }
    EXPECT_NE(dynamic_cast<iNodeGroup*>(objects[0])->get_name(), dynamic_cast<iNodeGroup*>(objects[1])->get_name());
}

TEST_F(ConstraintTools, ClosingTheSpringToolChangesNothing) {
    std::unique_ptr<iInteractor> springTool = tool("pCreateSpringGroupIA");
    ASSERT_NE(springTool, nullptr);
    EXPECT_EQ(springTool->getNumSteps(), 1) << "the pick-selection tool as it stands";
    springTool->start();
    springTool->close();
    // The same start and close that adds a constraint with the other tool must leave neither an
    // object nor a change mark here.
    EXPECT_TRUE(topLevel().empty());
    EXPECT_FALSE(manager->dbChanged());
}

TEST_F(ConstraintTools, PanelsAreThePlainAcceptAndClosePanel) {
    for (const char* className : {"pCreateConstraintGroupIACBItem", "pCreateSpringGroupIACBItem"}) {
        SCOPED_TRACE(className);
        Kestrum* made = Kestrum::newClass(className);
        auto* panel = dynamic_cast<iOCControlBarItem*>(made);
        ASSERT_NE(panel, nullptr);
        // The name comes from Qt's meta-object, not the class record: a panel class without its
        // own Q_OBJECT would report its base class here.
        EXPECT_STREQ(panel->metaObject()->className(), className);
        std::vector<QString> texts;
        for (QToolBar* bar : panel->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (!action->isSeparator())
                    texts.push_back(action->text());
        // Compares the whole list, so an extra action, a missing one or a different order fails.
        // Separators were left out above.
        EXPECT_EQ(texts, (std::vector<QString>{"Ok", "Annulla"}));
        delete panel;
    }
}
