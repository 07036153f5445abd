// The property grids in a user's hands: the start-up routine in this process with every plug-in
// of <build>/bin/plugins, on an X server of its own with openbox, and a whole model. Each object
// a user meets (the catalogues' soil, section, materials, criteria, centre grid, load condition
// and scenario; the soil layer, the groundwater, the wall, the anchor and each kind of load) is
// selected in its layer, and the main window's property grid is read row by row: no row's label
// is its internal property name, no group is titled with an internal category name, the header
// names the object's kind by its alias, and every row of a real number carries its unit in
// square brackets (only pure numbers go without). The soil's info label in the view follows an
// edit of the soil. Screenshots user-soil-grid.png and user-wall-grid.png.

#include "product/app/tests/UserModel.h"
#include "product/app/veskMain.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <osg/NodeVisitor>
#include <osgText/Text>

#include <algorithm>
#include <functional>
#include <set>

using namespace user_model;

namespace {

QString shotsFolder() {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    return shots;
}

// The plain text of a label that may hold HTML entities ("&nu;").
std::string plain(const QString& text) {
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().trimmed().toStdString();
}

// One object the user looks at: where it lives and the rows of pure numbers (ratios, counts of
// the Parts' own labels) that rightly have no unit.
struct GridCase {
    const char* what;
    const char* layer;
    std::function<osg::Node*(const Model&)> object;
    std::set<std::string> pureNumbers;
};

osg::Node* firstOfLayer(const char* layerName, const char* className) {
    const auto found = objectsOf<osg::Node>(iLayersManager::getLayer(layerName), className);
    return found.empty() ? nullptr : found.front();
}

// The catalogue objects the model does not need, made as a user makes them: the layer's new
// object of a class it can make, or the class made by name and added.
void addCatalogueExtras() {
    for (const auto& [layerName, className, name] :
         {std::tuple{"mCriterionsLayer", "pVeskCriterionClsRectangularGroup", "Criterio pali"},
          std::tuple{"mCenterGridsLayer", "mCenterGridGroup", "Griglia"},
          std::tuple{"mScenariLayer", "pCalcScenarioNTGroup", "Scenario NTC"}}) {
        iNodeLayer* layer = iLayersManager::getLayer(layerName);
        ASSERT_NE(layer, nullptr) << layerName;
        osg::ref_ptr<iNodeGroup> object = Kestrum::create<iNodeGroup>(className);
        ASSERT_NE(object, nullptr) << className;
        object->set_name(name);
        layer->addObject(object.get(), true);
    }
}

// The loads the model has not: one of each other kind, on the wall or on the ground profile.
void addOtherLoads(const Model& model) {
    for (const char* className : {"mCaricoLineareGroup", "mCaricoPuntiformeGroup", "mCaricoUniformeGroup",
                                  "mCoppiaConcentrataGroup", "mCoppiaDistribuitaGroup"}) {
        osg::ref_ptr<iNodeGroup> load = Kestrum::create<iNodeGroup>(className);
        ASSERT_NE(load, nullptr) << className;
        geometrics()->addObject(load.get(), true);
        (void)model;
    }
}

const std::vector<GridCase>& cases() {
    static const std::vector<GridCase> all = {
        {"soil", "mTerreniLayer", [](const Model& m) { return static_cast<osg::Node*>(m.sand); }, {}},
        {"section",
         "mSectionsLayer",
         [](const Model&) { return firstOfLayer("mSectionsLayer", "mSectionGroup"); },
         {}},
        {"concrete",
         "mMaterialsLayer",
         [](const Model&) { return firstOfLayer("mMaterialsLayer", "mIsotropicMaterialGroup"); },
         {"poissonratio"}},
        {"anchor steel",
         "mMaterialsLayer",
         [](const Model&) { return firstOfLayer("mMaterialsLayer", "pAnchorMaterialGroup"); },
         {"poisson"}},
        {"wall criterion",
         "mCriterionsLayer",
         [](const Model&) { return firstOfLayer("mCriterionsLayer", "pVeskCriterionClsRectangularGroup"); },
         {"etaCls", "xi3", "xi4"}},
        {"anchor criterion",
         "mCriterionsLayer",
         [](const Model&) { return firstOfLayer("mCriterionsLayer", "pAnchorCriterionGroup"); },
         {"gammas", "csi3", "csi4"}},
        {"centre grid",
         "mCenterGridsLayer",
         [](const Model&) { return firstOfLayer("mCenterGridsLayer", "mCenterGridGroup"); },
         {}},
        {"load condition",
         "mLoadConditionsLayer",
         [](const Model&) { return firstOfLayer("mLoadConditionsLayer", "mLoadConditionGroup"); },
         {}},
        {"scenario",
         "mScenariLayer",
         [](const Model&) { return firstOfLayer("mScenariLayer", "pCalcScenarioNTGroup"); },
         {}},
        {"soil layer",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(soilLayer(m, 1)); },
         {}},
        {"profile layer",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(soilLayer(m, 0)); },
         {}},
        {"stratigraphy",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(m.stratigraphy); },
         {"lungvalle", "profondita"}},
        {"groundwater",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mGroundwaterBaseGroup"); },
         {}},
        {"wall",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(m.wall.get()); },
         {}},
        {"anchor",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(m.anchor); },
         {"alphaD"}},
        {"strip load",
         "iGeometricsLayer",
         [](const Model& m) { return static_cast<osg::Node*>(m.strip); },
         {}},
        {"linear load",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mCaricoLineareGroup"); },
         {}},
        {"point load",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mCaricoPuntiformeGroup"); },
         {}},
        {"uniform load",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mCaricoUniformeGroup"); },
         {}},
        {"point couple",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mCoppiaConcentrataGroup"); },
         {}},
        {"distributed couple",
         "iGeometricsLayer",
         [](const Model&) { return firstOfLayer("iGeometricsLayer", "mCoppiaDistribuitaGroup"); },
         {}},
    };
    return all;
}

// The object selected alone in its layer, that layer the current one: the grid shows it.
bool showInGrid(iPropertyEditor* grid, const char* layerName, osg::Node* object) {
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    if (!layer || !object)
        return false;
    iLayersManager::setCurrentLayer(layer->getModelId());
    layer->clearObjectSelection();
    layer->addObjectSelection(object);
    auto* target = dynamic_cast<Kestrum*>(object);
    return QTest::qWaitFor([&] { return grid->isInTargets(target) && grid->getTargets().size() == 1; }, 5000);
}

// The internal category names of the registrations: never a group's title.
const std::set<std::string> InternalCategories = {"General", "Geometry", "Generic",   "Data",
                                                  "Misc",    "Calc",     "Properties"};

void checkGrid(iPropertyEditor* grid, const GridCase& c, osg::Node* object) {
    SCOPED_TRACE(c.what);
    const std::string className = object->className();
    const std::string header = grid->getHeaderLabel()->text().toStdString();
    EXPECT_EQ(header.find(className), std::string::npos) << "header: " << header;
    int rows = 0;
    for (const auto& category : grid->getCategories()) {
        const std::string title = category->alias.toStdString();
        EXPECT_EQ(InternalCategories.count(title), 0u) << "group " << title;
        for (const auto& item : category->items) {
            if (!item->label || !item->property)
                continue;
            ++rows;
            const std::string name = item->property->getName();
            const std::string label = plain(item->label->text());
            // A blank label is the tables' own for an editor that spans the row.
            EXPECT_TRUE(!label.empty() || item->property->getAlias() == " ") << className << "::" << name;
            EXPECT_NE(label, name) << className << "::" << name << " has no label";
            const std::string& type = item->property->getType();
            if ((type == "double" || type == "float") && !c.pureNumbers.count(name)) {
                const std::size_t open = label.find('[');
                EXPECT_TRUE(open != std::string::npos && label.find(']', open) != std::string::npos)
                    << className << "::" << name << " \"" << label << "\" has no unit";
            }
        }
    }
    EXPECT_GT(rows, 0) << className;
}

// The value column of every row ends inside the grid's visible area: nothing is cut off.
void expectNoClippedValues(iPropertyEditor* grid, const char* what) {
    // The visible area: the grid's scroll area less its vertical scroll bar, inside the window.
    iScrollWidget* scroll = grid->getScrollWidget();
    QScrollBar* bar = scroll->verticalScrollBar();
    const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
    QWidget* window = grid->window();
    const int right = std::min(scroll->mapToGlobal(QPoint(scroll->width() - barWidth, 0)).x(),
                               window->mapToGlobal(QPoint(window->width(), 0)).x());
    for (const auto& category : grid->getCategories())
        for (const auto& item : category->items)
            if (item->widget && item->widget->isVisible()) {
                const int end = item->widget->mapToGlobal(QPoint(item->widget->width(), 0)).x();
                EXPECT_LE(end, right + 1) << what << ": " << item->property->getName() << " cut off";
            }
}

// The texts drawn under a node (the info labels of the renderers among them).
std::string drawnTexts(osg::Node* node) {
    struct Collect : osg::NodeVisitor {
        Collect() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Drawable& drawable) override {
            if (auto* text = dynamic_cast<osgText::Text*>(&drawable))
                all += text->getText().createUTF8EncodedString() + "\n";
        }
        std::string all;
    } collect;
    node->accept(collect);
    return collect.all;
}

void road() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    Model model;
    build(model);
    if (::testing::Test::HasFatalFailure())
        return;
    addCatalogueExtras();
    addOtherLoads(model);
    QTest::qWait(300);
    iPropertyEditor* grid = mainUI()->getPropertyEditor();
    ASSERT_NE(grid, nullptr);

    for (const GridCase& c : cases()) {
        osg::Node* object = c.object(model);
        ASSERT_NE(object, nullptr) << c.what;
        ASSERT_TRUE(showInGrid(grid, c.layer, object)) << c.what;
        QTest::qWait(100);
        checkGrid(grid, c, object);
    }

    // The soil's grid and the wall's grid, looked at.
    ASSERT_TRUE(showInGrid(grid, "mTerreniLayer", model.clay));
    QTest::qWait(800);
    expectNoClippedValues(grid, "soil");
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shotsFolder() + "/user-soil-grid.png"));
    // The soil's info label in the view follows an edit of the soil in the grid.
    mStratoTerrenoGroup* clayLayer = soilLayer(model, 1);
    ASSERT_NE(clayLayer, nullptr);
    EXPECT_NE(drawnTexts(clayLayer).find("c = 0.2 Kg/cmq"), std::string::npos) << drawnTexts(clayLayer);
    model.clay->setPropertyValue("cohesion", 0.35);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return drawnTexts(clayLayer).find("c = 0.35 Kg/cmq") != std::string::npos; }, 5000))
        << drawnTexts(clayLayer);

    ASSERT_TRUE(showInGrid(grid, "iGeometricsLayer", model.wall.get()));
    QTest::qWait(800);
    expectNoClippedValues(grid, "wall");
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shotsFolder() + "/user-wall-grid.png"));
}

} // namespace

TEST(UserGrid, EveryRowHasItsLabelAndEveryNumberItsUnit) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road();
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
