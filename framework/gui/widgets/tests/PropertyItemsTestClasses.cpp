/*
 * Fills in the property-grid fixtures: it registers the properties of the holder class, builds a
 * grid over the walls layer and records what the grid announces around its writes. Constructing a
 * holder registers its properties, and the "angle" entry names the converter that SetUp registers,
 * so both must use the same string. The tests select holders in the layer, the layer's selection
 * signal tells the grid, and the grid's begin and end signals append to the recorder. The undoable
 * variant swaps in another layers manager and connects the same two signals to it, so that writes
 * can also be counted as undo steps.
 */
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QApplication>
#include <QEvent>

#include <cmath>

KORRIN_REGISTER(piHolder)
KESTRUM_REGISTER(tRadToDeg)

namespace {
// The drop-down lists of the material and image choosers: plain layer lists.
Kestrum* makeListView() {
    return new iLayerListView;
}
// Namespace-scope objects, so both choosers' names are set up before main runs a test.
const KestrumMapItem materialsViewRecord("iMaterialsView", "iLayerListView", 1, &makeListView, {}, {});
const KestrumMapItem imagesViewRecord("iImagesView", "iLayerListView", 1, &makeListView, {}, {});
} // namespace

piHolder::piHolder() {
    // The copy constructor needs no such call, because its source has already been through this
    // constructor.
    staticClass()->registerPropertiesOnce([] {
        Kestrum::setPropertyInfo("piHolder", "angle", "Angolo", "Generale", "Inclinazione", "", "tRadToDeg");
        auto* cls = staticClass();
        // The type string is given apart from the C++ type: "length" and "unit" are both double
        // members, yet the second is registered as "iScaleUnit".
        __register_property__(cls, "double", "length", "Generale", &piHolder::get_length, &piHolder::set_length);
        __register_property__(cls, "double", "angle", "Generale", &piHolder::get_angle, &piHolder::set_angle);
        __register_property__(cls, "int", "count", "Generale", &piHolder::get_count, &piHolder::set_count);
        __register_property__(cls, "iCheckedDouble", "offset", "Generale", &piHolder::get_offset, &piHolder::set_offset);
        __register_property__(cls, "iScaleUnit", "unit", "Generale", &piHolder::get_unit, &piHolder::set_unit);
        __register_property__(cls, "iAcadColor", "colour", "Generale", &piHolder::get_colour, &piHolder::set_colour);
        __register_property__(cls, "iMapList", "kind", "Scelte", &piHolder::get_kind, &piHolder::set_kind);
        __register_property__(cls, "iSimpleMapListPtr", "mode", "Scelte", &piHolder::get_mode, &piHolder::set_mode);
        __register_property__(cls, "iStringList", "soil", "Scelte", &piHolder::get_soil, &piHolder::set_soil);
        __register_property__(cls, "iptrStringList", "method", "Scelte", &piHolder::get_method, &piHolder::set_method);
        __register_property__(cls, "iReadOnlyPtrStringList", "fixed", "Scelte", &piHolder::get_fixed,
                              &piHolder::set_fixed);
        __register_property__(cls, "iMaterialGroupObserver", "material", "Oggetti", &piHolder::get_material,
                              &piHolder::set_material);
        __register_property__(cls, "iImageObserver", "image", "Oggetti", &piHolder::get_image, &piHolder::set_image);
        __register_property__(cls, "iStringFileName", "file", "Oggetti", &piHolder::get_file, &piHolder::set_file);
        __register_property__(cls, "iImagePreview", "picture", "Oggetti", &piHolder::get_picture,
                              &piHolder::set_picture);
    });
}

// Converts in place, so the pointer must refer to a double: a stored M_PI / 2 becomes 90.
bool tRadToDeg::convertFrom(void* value) {
    *static_cast<double*>(value) *= 180.0 / M_PI;
    return true;
}

// The inverse of convertFrom, also in place: 180 becomes M_PI.
bool tRadToDeg::convertTo(void* value) {
    *static_cast<double*>(value) *= M_PI / 180.0;
    return true;
}

// rfind with position 0 can match only at the start, so this is a prefix test, and each match adds
// 1. The events "begin count", "end count", "begin file" give 2.
int WriteRecorder::begins() const {
    int n = 0;
    for (const std::string& e : events)
        n += e.rfind("begin ", 0) == 0;
    return n;
}

void PropertyItemsTest::SetUp() {
    LayerViewTest::SetUp();
    ASSERT_TRUE(home.isValid());
    // Kept before HOME is pointed at the temporary directory, so that TearDown can put it back.
    previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The item rows of the value types come from the library's start-up routine.
    static const bool registered = iUnitConverterManager::registerConverterItem("tRadToDeg");
    // The static above runs the registration once per process; later tests only check the stored
    // result again.
    ASSERT_TRUE(registered);
    iHideShowProperty("piHolder", "name", false);
    editor = keep(new iPropertyEditor);
    // Connected before the grid gets its view model, so the recorder hears the grid from the
    // start.
    editor->signalBeginObjectsPropertyChanged.connect(&recorder, &WriteRecorder::begin);
    editor->signalEndObjectsPropertyChanged.connect(&recorder, &WriteRecorder::end);
    editor->setViewModel(walls);
}

void PropertyItemsTest::TearDown() {
    // Widgets go first, with their pending deletions, while HOME is still the temporary directory
    // and the base fixture is still up.
    widgets.clear();
    flushDeletes();
    qputenv("HOME", previousHome);
    LayerViewTest::TearDown();
}

piHolder* PropertyItemsTest::holder() {
    // Null if the object added is not a piHolder.
    return dynamic_cast<piHolder*>(add(walls, "piHolder", "Oggetto"));
}

void PropertyItemsTest::select(std::initializer_list<piHolder*> objects) {
    {
        // Holds back the signal while the selection is half built. The guard must end before the
        // emit below, or that one notice would be blocked too.
        sigslot::block_guard quiet(walls->sigObjectsSelectionChanged);
        walls->clearObjectSelection();
        for (piHolder* object : objects)
            walls->addObjectSelection(object);
    }
    walls->sigObjectsSelectionChanged.emit();
}

void PropertyItemsTest::showGrid() {
    editor->resize(420, 900);
    editor->show();
    QApplication::setActiveWindow(editor);
    QCoreApplication::processEvents();
}

void PropertyItemsTest::flushDeletes() {
    // deleteLater only posts an event; the null receiver delivers those events for all objects of
    // this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
class tLockable : public iNodeLayer {
public:
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
};
} // namespace

std::unique_ptr<iLayersManager> UndoablePropertyItemsTest::makeManager() {
    // SetUp casts the manager to this class without a check, so the two must change together.
    return std::make_unique<SarnetLayersManager>();
}

void UndoablePropertyItemsTest::SetUp() {
    // The base call comes first because it creates the grid connected below.
    PropertyItemsTest::SetUp();
    auto* sarnet = static_cast<SarnetLayersManager*>(manager.get());
    editor->signalBeginObjectsPropertyChanged.connect(sarnet, &SarnetLayersManager::slotBeginObjectsPropertyChanged);
    editor->signalEndObjectsPropertyChanged.connect(sarnet, &SarnetLayersManager::slotEndObjectsPropertyChanged);
}

std::size_t UndoablePropertyItemsTest::undoSteps() const {
    // The whole length of the undo list, so the steps of one write are the difference between two
    // calls.
    return manager->getUndoRedoManager()->getUndoList().size();
}

void UndoablePropertyItemsTest::lock(bool locked) {
    static_cast<tLockable*>(walls)->setLocked(locked);
}
