// The settings page over a few settings in four categories (two with the same title): the
// category list, the rows and their places, the filter, row states from callbacks and the
// restore buttons.

#include "framework/gui/shell/iSettingsView.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/gui/widgets/iPropertyEditorObjectItems.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <osg/ref_ptr>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this overload through the argument's namespace, which for QString is the global
// one, so it must stay outside the unnamed namespace. Failure messages then show the text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A setting named after its property, with a default that restoreDefaultValue sets.
#define SV_SETTING(Class, Type, prop, typeName, category, categoryAlias, alias, defaultValue)                \
    class Class : public iSettingNodeBase {                                                                  \
        KORRIN_CLASS(Class, iSettingNodeBase, 1)                                                             \
        KESTRUM_PROPERTY(Type, prop)                                                                         \
                                                                                                             \
    public:                                                                                                  \
        Class() {                                                                                            \
            staticClass()->registerPropertiesOnce([] {                                                       \
                Kestrum::setPropertyInfo(#Class, #prop, alias, categoryAlias, "Descrizione di " alias, "", \
                                         "");                                                                \
                __register_property__(staticClass(), typeName, #prop, category, &Class::get_##prop,          \
                                      &Class::set_##prop);                                                   \
            });                                                                                              \
            set_name(#prop);                                                                                 \
            m_##prop = defaultValue;                                                                         \
        }                                                                                                    \
        Class(const Class& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                    \
            : iSettingNodeBase(source, copyop) {}                                                            \
        void restoreDefaultValue() override {                                                                \
            set_##prop(defaultValue);                                                                        \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        ~Class() override = default;                                                                         \
    };

// Class, property and node share one name, so a single string finds the node in the layer, its
// property and its row in the view. The category is the key and the alias after it the visible
// title: cCalcolo and cAltro are two categories that both show as "Calcolo". The last argument is
// both the initial value and what restoreDefaultValue sets, through the setter.
SV_SETTING(svScale, double, svScale, "double", "cGrafica", "Visualizzazione", "Scala", 1.5)
SV_SETTING(svSamples, int, svSamples, "int", "cGrafica", "Visualizzazione", "Campioni", 4)
SV_SETTING(svIter, int, svIter, "int", "cCalcolo", "Calcolo", "Iterazioni", 100)
SV_SETTING(svTol, double, svTol, "double", "cAltro", "Calcolo", "Tolleranza", 0.001)
SV_SETTING(svFolder, std::string, svFolder, "iStringFileName", "cFile", "Archivio", "Cartella", std::string("/home"))

KORRIN_REGISTER(svScale)
KORRIN_REGISTER(svSamples)
KORRIN_REGISTER(svIter)
KORRIN_REGISTER(svTol)
KORRIN_REGISTER(svFolder)

// The state of the row of "svSamples" is what the test puts here.
class svStateCallBack : public iSettingsViewCallBack {
    KESTRUM_DECLARE(svStateCallBack, iSettingsViewCallBack, 1)

public:
    // Names other than svSamples get 0, so the svScale row can serve as the unaffected neighbour.
    unsigned int getState(const char* name) const override {
        ++asked;
        return std::string(name) == "svSamples" ? state : 0;
    }
    // Static because the class is registered with the view by name, which leaves the test no
    // instance to set. As the tests below show, 0 enables the row, 1 hides it, 2 disables it, and
    // another number changes nothing.
    static unsigned int state;
    static int asked;
};
unsigned int svStateCallBack::state = 0;
int svStateCallBack::asked = 0;
KESTRUM_REGISTER(svStateCallBack)

// Registered second for the same name: never asked.
class svHideCallBack : public iSettingsViewCallBack {
    KESTRUM_DECLARE(svHideCallBack, iSettingsViewCallBack, 1)

public:
    // Would hide the row, so the tests that expect svSamples to be visible fail if this class is
    // ever asked.
    unsigned int getState(const char*) const override { return 1; }
};
KESTRUM_REGISTER(svHideCallBack)

namespace {
// Gives null when the layer has no node of that name. The two helpers below use the result
// directly, so they must be called with a setting that SetUp has added.
Kestrum* setting(const char* name) {
    return dynamic_cast<Kestrum*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(name));
}
// The name is used twice, first to find the node and then to pick the property on it.
template <class T> T value(const char* name) {
    return setting(name)->getPropertyValue<T>(name);
}
// T is deduced from the value, so the literal decides the type: 9 is an int and 9.0 a double.
template <class T> void setValue(const char* name, const T& v) {
    setting(name)->setPropertyValue<T>(name, v);
}
} // namespace

// Adds the test settings to the layer shared by the whole process and takes them out again after
// each test, so that every test starts from the defaults. The view comes last in SetUp and goes
// first in TearDown, and so does not outlive the nodes it shows.
class SettingsView : public testing::Test {
protected:
    void SetUp() override {
        // The item rows of the value types come from the library's start-up routine.
        static const bool registered = [] {
            // Runs once per process, as the initializer of a static local. The order of the two
            // calls matters: the first callback registered for a name is the one that is asked.
            iSettingsView::registerSettingsViewCallback("svSamples", "svStateCallBack");
            iSettingsView::registerSettingsViewCallback("svSamples", "svHideCallBack");
            return true;
        }();
        ASSERT_TRUE(registered);
        // The state is static and would otherwise carry over from the test before.
        svStateCallBack::state = 0;
        // The ref_ptrs own the new nodes while they are being added. After the loop the plain
        // pointers in nodes rely on the reference held by the layer.
        for (osg::ref_ptr<iSettingNodeBase> node : std::vector<osg::ref_ptr<iSettingNodeBase>>{
                 new svScale, new svSamples, new svIter, new svTol, new svFolder}) {
            ASSERT_TRUE(iSettingsManagerBase::addNewPropertyObject(node.get()));
            nodes.push_back(node.get());
        }
        // A ghost of a setting class that is not registered: a node named like a property that
        // its class has, which the view must skip nonetheless.
        ghost = new iGhostNode;
        ghost->set_name("name");
        iSettingsManagerBase::getSettingsLayer()->addObject(ghost.get(), false);
        // Built after the nodes are in place, since the tests expect a filled category list
        // without any further call.
        view = std::make_unique<iSettingsView>();
    }
    void TearDown() override {
        // Goes before the nodes are removed, so the view does not see its settings disappear.
        view.reset();
        // Widgets given to deleteLater are freed by an event, and no event loop runs here.
        // Delivering the event by hand destroys them while the settings still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iSettingsManagerBase::getSettingsLayer()->removeObject(ghost.get(), false);
        for (iSettingNodeBase* node : nodes)
            iSettingsManagerBase::removePropertyObject(node);
    }

    QStringList categoryTexts() const {
        QStringList out;
        for (int row = 0; row < view->getCategoryList()->count(); ++row)
            out << view->getCategoryList()->item(row)->text();
        return out;
    }
    // Looks for the category's key, stored as user data, because the title "Calcolo" is on two
    // rows.
    void choose(const QString& categoryName) {
        QListWidget* list = view->getCategoryList();
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == categoryName) {
                list->setCurrentRow(row); // as a click on the row does
                return;
            }
        ADD_FAILURE() << "no category " << categoryName.toStdString();
    }
    // Returns row, column, row span and column span. A widget that is not in the grid gives an
    // empty vector, which fails the comparison without a crash.
    std::vector<int> position(QWidget* widget) const {
        QGridLayout* grid = view->getGridLayout();
        const int index = grid->indexOf(widget);
        if (index < 0)
            return {};
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &r, &c, &rs, &cs);
        return {r, c, rs, cs};
    }
    // Entry 0 of a row's widgets is the editor and entry 1 the reset button. A name without a row
    // makes at() throw, which fails the test.
    QWidget* editorOf(const char* name) const { return view->getRowWidgets().at(name).value(0); }
    QToolButton* resetOf(const char* name) const {
        return qobject_cast<QToolButton*>(view->getRowWidgets().at(name).value(1));
    }
    // Names come in the order of the map's keys, not of the grid: svSamples precedes svScale here
    // although svScale is in the first grid row.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (const auto& [name, widgets] : view->getRowWidgets())
            out.push_back(name);
        return out;
    }

    std::vector<iSettingNodeBase*> nodes;
    osg::ref_ptr<iGhostNode> ghost;
    std::unique_ptr<iSettingsView> view;
};

TEST_F(SettingsView, CategoriesAreListedByTitleAndNoneIsChosenAtFirst) {
    EXPECT_EQ(view->getViewModel(), iSettingsManagerBase::getSettingsLayer());
    // The whole list is in title order; the categories of this test (the settings of the
    // libraries have their own) come as below: two categories with one title give two rows, and
    // the ghost gives none.
    QStringList texts, names;
    for (int row = 0; row < view->getCategoryList()->count(); ++row) {
        const QListWidgetItem* item = view->getCategoryList()->item(row);
        if (row > 0) {
            // Compared as UTF-8 bytes, so the expected order does not depend on the locale.
            EXPECT_LE(view->getCategoryList()->item(row - 1)->text().toUtf8(), item->text().toUtf8());
        }
        const QString name = item->data(Qt::UserRole).toString();
        // Takes a lower-case c as the mark of this test's own categories; a library category named
        // that way would end up in the lists below.
        if (name.startsWith("c")) {
            texts << item->text();
            names << name;
        }
    }
    EXPECT_EQ(texts, (QStringList{"Archivio", "Calcolo", "Calcolo", "Visualizzazione"}));
    // Under equal titles cCalcolo comes before cAltro, which is not alphabetical but the order in
    // which SetUp added their settings.
    EXPECT_EQ(names, (QStringList{"cFile", "cCalcolo", "cAltro", "cGrafica"}));
    EXPECT_TRUE(view->getCategoryList()->selectedItems().isEmpty());
    // With no category chosen the grid has no rows at all.
    EXPECT_EQ(view->getGridLayout()->count(), 0);
    EXPECT_EQ(view->getRestoreAllButton()->text(), "Reimposta valori predefiniti");
    EXPECT_EQ(view->getRestoreAllButton()->toolTip(),
              "<b>Reimposta valori predefiniti</b></br><p>Reimposta i valori predefiniti per tutte le "
              "impostazioni</p>");

    // The view can also be made from its class name; the caller owns the result.
    std::unique_ptr<Kestrum> created(Kestrum::newClass("iSettingsView"));
    EXPECT_NE(dynamic_cast<iSettingsView*>(created.get()), nullptr);
}

TEST_F(SettingsView, ACategoryShowsItsRowsAndAVerticalEditorTakesTwoGridRows) {
    choose("cGrafica");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"svSamples", "svScale"}));
    auto* scale = dynamic_cast<iPropertyEditorItemDouble*>(editorOf("svScale"));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->value(), 1.5);
    // A one-line editor shares its grid row with the label in column 0 and the reset button in
    // column 2.
    EXPECT_EQ(position(scale), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(position(resetOf("svScale")), (std::vector<int>{0, 2, 1, 1}));
    // Rows follow the order in which the settings were added, so svSamples comes second.
    EXPECT_EQ(position(editorOf("svSamples")), (std::vector<int>{1, 1, 1, 1}));
    auto* label = qobject_cast<QLabel*>(view->getGridLayout()->itemAtPosition(0, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "    Scala");
    EXPECT_EQ(label->toolTip(), "<b>Scala</b></br><p>Descrizione di Scala</p>");
    EXPECT_EQ(scale->toolTip(), label->toolTip());
    QToolButton* reset = resetOf("svScale");
    EXPECT_EQ(reset->maximumSize(), QSize(20, 20));
    EXPECT_EQ(reset->toolTip(),
              "<b>Reimposta predefinito</b></br><p>Reimposta il valore predefinito per questa impostazione</p>");

    choose("cFile");
    // Frees the widgets of the previous category that are waiting for deletion, before the new
    // grid is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownNames(), std::vector<std::string>{"svFolder"});
    // The vertical layout puts the label alone in row 0 and the editor in row 1 across columns 0
    // and 1, with the reset button in column 3.
    EXPECT_EQ(position(editorOf("svFolder")), (std::vector<int>{1, 0, 1, 2}));
    EXPECT_EQ(position(resetOf("svFolder")), (std::vector<int>{1, 3, 1, 1}));
    EXPECT_EQ(view->getGridLayout()->itemAtPosition(0, 0)->alignment(), Qt::AlignLeft | Qt::AlignTop);

    view->resize(560, 260);
    view->show();
    // Gives the window time to be laid out and painted before its picture is taken.
    QTest::qWait(50);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    choose("cGrafica");
    QCoreApplication::processEvents();
    // The picture is for people to look at; no assertion depends on it.
    view->grab().save(folder + "/settings-view.png");
}

TEST_F(SettingsView, AFilterShowsItsSettingsAloneWithoutListOrRestoreAll) {
    // The filter takes property names, and these two come from different categories.
    view->setPropertyFilter({"svTol", "svFolder"});
    // isHidden is used because the view itself is not shown: isVisible would be false for every
    // child, hidden or not.
    EXPECT_TRUE(view->getCategoryList()->isHidden());
    EXPECT_TRUE(view->getRestoreAllButton()->isHidden());
    // The list is emptied as well as hidden.
    EXPECT_EQ(view->getCategoryList()->count(), 0);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"svFolder", "svTol"}));

    // An empty filter means no filter, and brings back the list and the button.
    view->setPropertyFilter({});
    EXPECT_FALSE(view->getCategoryList()->isHidden());
    EXPECT_FALSE(view->getRestoreAllButton()->isHidden());
    // A lower bound, since the settings of the libraries add categories of their own.
    EXPECT_GE(view->getCategoryList()->count(), 4);
    // Leaving the filter chooses no category, so the grid is empty again.
    EXPECT_TRUE(shownNames().empty());
}

TEST_F(SettingsView, CallbackStatesDisableShowAndHideARowUntilTheGridIsRebuilt) {
    // Set before the category is chosen, because the callback is asked while the rows are built.
    svStateCallBack::state = 2;
    choose("cGrafica");
    EXPECT_FALSE(editorOf("svSamples")->isEnabled());
    EXPECT_FALSE(resetOf("svSamples")->isEnabled());
    EXPECT_TRUE(editorOf("svScale")->isEnabled());

    // Each change of a shown setting asks again.
    svStateCallBack::state = 0;
    // Changing the static alone has no effect on the view; the change of svScale makes it ask
    // again, although the answer concerns svSamples. Each call in this test uses a new number, so
    // that it is a real change.
    setValue("svScale", 2.0);
    EXPECT_TRUE(editorOf("svSamples")->isEnabled());
    EXPECT_TRUE(resetOf("svSamples")->isEnabled());

    svStateCallBack::state = 1;
    setValue("svScale", 3.0);
    EXPECT_TRUE(editorOf("svSamples")->isHidden());
    EXPECT_TRUE(resetOf("svSamples")->isHidden());
    svStateCallBack::state = 0;
    setValue("svScale", 4.0);
    EXPECT_TRUE(editorOf("svSamples")->isHidden()); // 0 does not show a hidden row again

    // Going to another category and back rebuilds the grid. Choosing the current row again would
    // not do, as the list signals only a change of row.
    choose("cCalcolo");
    choose("cGrafica");
    EXPECT_FALSE(editorOf("svSamples")->isHidden());
    EXPECT_FALSE(resetOf("svSamples")->isHidden());

    // A state outside the table leaves the row as it is.
    svStateCallBack::state = 7;
    setValue("svScale", 5.0);
    EXPECT_TRUE(editorOf("svSamples")->isEnabled());
    EXPECT_FALSE(editorOf("svSamples")->isHidden());
}

TEST_F(SettingsView, AResetButtonRestoresItsOwnSettingAndRestoreAllRestoresEveryOne) {
    // Every setting is moved away from its default, so a restore that misses one, or touches one
    // too many, shows up.
    setValue("svScale", 9.0);
    setValue("svSamples", 9);
    setValue("svIter", 9);
    setValue("svTol", 9.0);
    // The type is spelled out because a string literal would be deduced as a character array.
    setValue<std::string>("svFolder", "/tmp");
    choose("cGrafica");
    // The clicks and the keyboard focus below need widgets that are on screen.
    view->show();
    QTest::mouseClick(resetOf("svScale"), Qt::LeftButton);
    EXPECT_EQ(value<double>("svScale"), 1.5);
    // Still 9: the button of svScale left its neighbour alone.
    EXPECT_EQ(value<int>("svSamples"), 9);
    // The editor follows the restored setting without the grid being rebuilt.
    EXPECT_EQ(dynamic_cast<iPropertyEditorItemDouble*>(editorOf("svScale"))->value(), 1.5);

    // The editor writes into the setting at once.
    auto* samples = dynamic_cast<iPropertyEditorItemInt*>(editorOf("svSamples"));
    samples->setFocus();
    // Selected so that typing replaces the 9 instead of adding digits to it.
    samples->selectAll();
    QTest::keyClicks(samples, "12");
    // Return commits the typed number.
    QTest::keyClick(samples, Qt::Key_Return);
    EXPECT_EQ(value<int>("svSamples"), 12);

    QTest::mouseClick(view->getRestoreAllButton(), Qt::LeftButton);
    EXPECT_EQ(value<double>("svScale"), 1.5);
    EXPECT_EQ(value<int>("svSamples"), 4);
    // svIter, svTol and svFolder have no row at this moment, so the button works on the settings
    // themselves and not on the visible rows.
    EXPECT_EQ(value<int>("svIter"), 100);
    EXPECT_EQ(value<double>("svTol"), 0.001);
    EXPECT_EQ(value<std::string>("svFolder"), "/home");
    // The same editor as before the click: restoring updates it in place, so the pointer is still
    // good.
    EXPECT_EQ(samples->value(), 4);
}
