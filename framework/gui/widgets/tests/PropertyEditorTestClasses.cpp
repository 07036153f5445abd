/*
 * Makes the document classes, row items and callbacks of the property grid tests known to the
 * class system and implements their fixture. A document class publishes its properties from its
 * constructor, each under a type name such as "pgDouble"; SetUp binds those type names to item
 * classes and then creates the editor. Tests add objects to the walls layer, select them there and
 * look the resulting rows up through the editor's categories. The callback of pgGuarded leaves its
 * traces in static members, which outlive a single test.
 */
#include "framework/gui/widgets/tests/PropertyEditorTest.h"

#include "framework/gui/shell/iSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

KORRIN_REGISTER(pgBase)
KORRIN_REGISTER(pgWall)
KORRIN_REGISTER(pgAnchor)
KORRIN_REGISTER(pgGuarded)
KORRIN_REGISTER(pgBroken)
KESTRUM_REGISTER(tDoubleItem)
KESTRUM_REGISTER(tNoteItem)
KESTRUM_REGISTER(tAnglesItem)
KESTRUM_REGISTER(tGuardCallBack)
KESTRUM_REGISTER(tQuietCallBack)

namespace {
// Fills the texts of one property; the argument before the converter stays empty for every
// property here.
void info(const char* cls, const char* property, const char* alias, const char* categoryAlias,
          const char* description, const char* converter = "") {
    Kestrum::setPropertyInfo(cls, property, alias, categoryAlias, description, "", converter);
}
} // namespace

pgBase::pgBase() {
    // The constructor also runs as the base part of each derived object, hence the once-only call.
    // It runs before the derived constructor's body, so width and depth are registered ahead of
    // the properties of a pgWall.
    staticClass()->registerPropertiesOnce([] {
        info("pgBase", "width", "Larghezza", "Geometria", "Larghezza della sezione");
        info("pgBase", "depth", "Profondita'", "Geometria", "Profondita' della sezione");
        __register_property__(staticClass(), "pgDouble", "width", "Geometria", &pgBase::get_width, &pgBase::set_width);
        __register_property__(staticClass(), "pgDouble", "depth", "Geometria", &pgBase::get_depth, &pgBase::set_depth);
    });
}

pgWall::pgWall() {
    staticClass()->registerPropertiesOnce([] {
        info("pgWall", "height", "Altezza", "Stato limite", "Altezza libera");
        info("pgWall", "note", "Nota", "Stato limite", "Annotazioni");
        __register_property__(staticClass(), "pgDouble", "height", "Stato limite", &pgWall::get_height,
                              &pgWall::set_height);
        __register_property__(staticClass(), "pgNote", "note", "Stato limite", &pgWall::get_note, &pgWall::set_note);
    });
}

pgAnchor::pgAnchor() {
    staticClass()->registerPropertiesOnce([] {
        info("pgAnchor", "force", "Forza", "Geometria", "Tiro");
        // The only property here with a converter, as the angles are stored in radians.
        info("pgAnchor", "angles", "Angoli", "Geometria", "Inclinazioni", "iUCVec3fRadToGrad");
        __register_property__(staticClass(), "pgDouble", "force", "Geometria", &pgAnchor::get_force,
                              &pgAnchor::set_force);
        __register_property__(staticClass(), "pgAngles", "angles", "Geometria", &pgAnchor::get_angles,
                              &pgAnchor::set_angles);
    });
}

pgGuarded::pgGuarded() {
    // Without info() calls these three properties get no alias or description from here.
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "pgDouble", "load", "Stato limite", &pgGuarded::get_load,
                              &pgGuarded::set_load);
        __register_property__(staticClass(), "pgDouble", "factor", "Carichi", &pgGuarded::get_factor,
                              &pgGuarded::set_factor);
        // A type name of its own, although the value is a double: SetUp can so tie a layer to this
        // row's item without touching the "pgDouble" rows.
        __register_property__(staticClass(), "pgLinked", "linked", "Carichi", &pgGuarded::get_linked,
                              &pgGuarded::set_linked);
    });
}

pgBroken::pgBroken() {
    staticClass()->registerPropertiesOnce([] {
        // The type name is a plain string that selects the item class, so nothing at compile time
        // compares it with the int accessors.
        __register_property__(staticClass(), "pgDouble", "bad", "Generale", &pgBroken::get_bad, &pgBroken::set_bad);
        __register_property__(staticClass(), "pgDouble", "good", "Generale", &pgBroken::get_good, &pgBroken::set_good);
    });
}

int tGuardCallBack::postInitializeCalls = 0;
// Not owned here: the pointer is good only as long as the grid keeps that row's widget.
QWidget* tGuardCallBack::widthWidget = nullptr;
std::string tGuardCallBack::postInitializeClass;

// The answer depends on the property name alone, not on the selected objects: 1 hides the row, 2
// disables it, 0 leaves it as it is.
unsigned int tGuardCallBack::getState(const iClass*, const iProperty* property, const std::vector<Kestrum*>&) const {
    if (property->getName() == "load")
        return 1;
    if (property->getName() == "factor")
        return 2;
    return 0;
}

void tGuardCallBack::postInitialize(const iClass* cls) const {
    ++postInitializeCalls;
    postInitializeClass = cls->getName();
    // The key names the declaring class, so width is found under pgBase although the callback is
    // registered for pgGuarded.
    widthWidget = findWidgetByProperty("pgBase::width");
}

// ---- fixture -------------------------------------------------------------------------------

void PropertyEditorTest::SetUp() {
    LayerViewTest::SetUp();
    ASSERT_TRUE(home.isValid());
    previousHome = qgetenv("HOME");
    // Set before the editor is created below, so that settings are looked for in the fresh folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    // The registrations are class-wide, so they run once per process and later tests reuse the
    // result. With &= a failed registration does not keep the following ones from running.
    static const bool registered = [] {
        bool ok = iPropertyEditor::registerPropertyItemClass("pgDouble", "tDoubleItem", nullptr);
        ok &= iPropertyEditor::registerPropertyItemClass("pgNote", "tNoteItem", "");
        ok &= iPropertyEditor::registerPropertyItemClass("pgAngles", "tAnglesItem", nullptr);
        ok &= iPropertyEditor::registerPropertyItemClass("pgLinked", "tDoubleItem", "Collegamenti");
        // Two callbacks for one class, then a name that no class here is registered under; none of
        // the three calls affects ok.
        iPropertyEditor::registerPropertyEditorCallback("pgGuarded", "tGuardCallBack");
        iPropertyEditor::registerPropertyEditorCallback("pgGuarded", "tQuietCallBack");
        iPropertyEditor::registerPropertyEditorCallback("pgGuarded", "tNoSuchCallBack");
        return ok;
    }();
    ASSERT_TRUE(registered);
    // The object name is not edited in these grids (whatever item its type may get).
    for (const char* cls : {"pgBase", "pgWall", "pgAnchor", "pgGuarded", "pgBroken"})
        iHideShowProperty(cls, "name", false);
    Kestrum::setClassAlias("pgBase", "Elemento");
    Kestrum::setClassAlias("pgWall", "Paratia");
    Kestrum::setClassAlias("pgAnchor", "Tirante");
    // Statics keep their values from the previous test. postInitializeClass is not cleared, so it
    // tells something only once the counter is above zero.
    tGuardCallBack::postInitializeCalls = 0;
    tGuardCallBack::widthWidget = nullptr;
    editor = keep(new iPropertyEditor);
}

// The order matters: the editor goes while the layers it shows still exist, then its pending
// widget deletions run, and only then does the base class free the layers and the manager.
void PropertyEditorTest::TearDown() {
    iPropertyEditor::setClassIconsMap(nullptr);
    widgets.clear();
    flushDeletes();
    qputenv("HOME", previousHome);
    LayerViewTest::TearDown();
}

// The caller gets a plain pointer; it is the layer that keeps the object alive.
pgWall* PropertyEditorTest::wall(double width, double height) {
    auto* object = dynamic_cast<pgWall*>(add(walls, "pgWall", "Paratia"));
    object->set_width(width);
    object->set_height(height);
    return object;
}

pgAnchor* PropertyEditorTest::anchor(double width, double force) {
    auto* object = dynamic_cast<pgAnchor*>(add(walls, "pgAnchor", "Tirante"));
    object->set_width(width);
    object->set_force(force);
    return object;
}

void PropertyEditorTest::select(std::initializer_list<osg::Node*> nodes) {
    {
        // One change of the selection, announced once, as a view that replaces it does.
        sigslot::block_guard quiet(walls->sigObjectsSelectionChanged);
        walls->clearObjectSelection();
        for (osg::Node* node : nodes)
            walls->addObjectSelection(node);
    }
    // Sent after the guard's scope has ended, since inside it the signal is blocked. Selecting two
    // objects makes three changes but one notification; an empty list announces a cleared
    // selection.
    walls->sigObjectsSelectionChanged.emit();
}

iPropertyEditor::iPropertyGridItem* PropertyEditorTest::row(const std::string& key) const {
    // The key is built from the class that declares the property: a wall's rows are
    // "pgBase::width" and "pgWall::height", never "pgWall::width". Null means that the property
    // has no row.
    for (const auto& record : editor->getCategories())
        for (const auto& item : record->items)
            if (item->property->getClass()->getName() + "::" + item->property->getName() == key)
                return item.get();
    return nullptr;
}

iPropertyEditor::iPropertyCategory* PropertyEditorTest::category(const QString& name) const {
    for (const auto& record : editor->getCategories())
        if (record->name == name)
            return record.get();
    return nullptr;
}

QStringList PropertyEditorTest::labels() const {
    QStringList out;
    // A row without a label still adds an entry, so list positions match row positions.
    for (const auto& record : editor->getCategories())
        for (const auto& item : record->items)
            out << (item->label ? item->label->text() : QString("<none>"));
    return out;
}

QStringList PropertyEditorTest::goToEntries() const {
    QStringList out;
    for (QAction* action : editor->getGoToMenu()->actions())
        out << action->text();
    return out;
}

// A widget outside the grid gives an empty vector. For example {3, 0, 1, 2} means row 3, column 0,
// one row high and two columns wide.
std::vector<int> PropertyEditorTest::position(QWidget* widget) const {
    QGridLayout* grid = editor->getGridLayout();
    const int index = grid->indexOf(widget);
    if (index < 0)
        return {};
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(index, &r, &c, &rs, &cs);
    return {r, c, rs, cs};
}

void PropertyEditorTest::flushDeletes() {
    // deleteLater only posts an event, which normally waits for the event loop; asking for this
    // event type delivers it at once. The null receiver covers all objects of the thread, not just
    // the grid's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString PropertyEditorTest::statePath(const QString& name) const {
    // Opened for reading only, as nothing but the path is wanted; it depends on HOME, so call this
    // after SetUp.
    iSettings settings(name, iSettings::iOpenRead);
    return settings.getPath();
}
