#pragma once
// The fixture of the built-in property item tests: one document class holding a property of
// each type the items edit, a radians-to-degrees converter for a "double", and a property grid over the walls layer that records the begin and end of
// every write.

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "framework/scene/document/iUnitConverter.h"

#include <osg/observer_ptr>

#include <algorithm>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// One property of every type of the built-in items.
class piHolder : public iNodeGroup {
    KORRIN_CLASS(piHolder, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, length)
    KESTRUM_PROPERTY(double, angle) // stored in radians, shown in degrees
    KESTRUM_PROPERTY(int, count)
    KESTRUM_PROPERTY(iCheckedDouble, offset)
    KESTRUM_PROPERTY(double, unit)  // "iScaleUnit"
    KESTRUM_PROPERTY(int, colour)   // "iAcadColor"
    KESTRUM_PROPERTY(iMapList, kind)
    KESTRUM_PROPERTY(iSimpleMapListPtr, mode)
    KESTRUM_PROPERTY(iStringList, soil)
    KESTRUM_PROPERTY(iptrStringList, method)
    KESTRUM_PROPERTY(iptrStringList, fixed) // "iReadOnlyPtrStringList"
    KESTRUM_PROPERTY(osg::observer_ptr<iMaterialGroup>, material)
    KESTRUM_PROPERTY(osg::observer_ptr<iImageGroup>, image)
    KESTRUM_PROPERTY(std::string, file)    // "iStringFileName"
    KESTRUM_PROPERTY(std::string, picture) // "iImagePreview"

public:
    piHolder();
    piHolder(const piHolder& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {}

protected:
    ~piHolder() override = default;
};

// A double stored in radians and shown in degrees.
class tRadToDeg : public iUnitConverterItem {
    KESTRUM_DECLARE(tRadToDeg, iUnitConverterItem, 1)

public:
    bool convertFrom(void* value) override;
    bool convertTo(void* value) override;
};

// Counts the begin and end of the writes of a grid.
struct WriteRecorder : iSlot {
    void begin(iProperty* p) { events.push_back("begin " + p->getName()); }
    void end(iProperty* p) { events.push_back("end " + p->getName()); }
    int begins() const;
    std::vector<std::string> events;
};

class PropertyItemsTest : public LayerViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new holder in the walls layer.
    piHolder* holder();
    // Makes the objects the selection of the walls layer, so that the grid shows them.
    void select(std::initializer_list<piHolder*> objects);
    // The editor widget of a property of piHolder in the grid, as the item class.
    template <class Item> Item* item(const char* property) const {
        return dynamic_cast<Item*>(editor->findWidgetByProperty((std::string("piHolder::") + property).c_str()));
    }
    // Shows the grid, so that the widgets can take the focus and get events.
    void showGrid();
    static void flushDeletes();

    QTemporaryDir home;
    QByteArray previousHome;
    iPropertyEditor* editor = nullptr;
    WriteRecorder recorder;
};

// The same grid over the main user interface's layers manager, whose begin-of-change slot
// stores one undo step per write, so that tests can count them; the walls layer can be locked.
class UndoablePropertyItemsTest : public PropertyItemsTest {
protected:
    std::unique_ptr<iLayersManager> makeManager() override;
    void SetUp() override;
    std::size_t undoSteps() const;
    void lock(bool locked);
    // Makes `objects`, sorted by address (the grid's target order), the selection of the walls
    // layer; the rows show the last one.
    template <class T> void selectSorted(std::vector<T*>& objects) {
        std::sort(objects.begin(), objects.end());
        {
            sigslot::block_guard quiet(walls->sigObjectsSelectionChanged);
            walls->clearObjectSelection();
            for (T* object : objects)
                walls->addObjectSelection(object);
        }
        walls->sigObjectsSelectionChanged.emit();
    }
};
