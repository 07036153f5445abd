/*
 * Lists the objects of one layer, filtered by class, in a combo box and reports the chosen one as
 * an object pointer instead of an index. loadCb builds the entries, with an empty choice at index
 * 0, and showPopup runs it again so that the list is current whenever it opens. Entries do not
 * keep their objects alive: getValue resolves an index through the stored observer, and both
 * setValue overloads and the two slots rely on it.
 */
#include "product/ui/pLayFilterComboBoxWidget.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"

#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVariant>

#include <osg/observer_ptr>

#include <set>

namespace {

// What an entry keeps of its object besides the address: a reference that knows when the
// object is gone.
struct pGuardedEntry {
    osg::observer_ptr<iNodeGroup> object;
};

// Beside Qt::UserRole (the address).
constexpr int GuardRole = Qt::UserRole + 1;

} // namespace

// Lets the guard be stored in a QVariant; it must stand at global scope and ahead of the first
// fromValue.
Q_DECLARE_METATYPE(pGuardedEntry)

pLayFilterComboBoxWidget::pLayFilterComboBoxWidget(const std::vector<std::string>& classes, bool subclasses,
                                                   const char* layerName, QWidget* parent)
    : QComboBox(parent), m_classes(classes), m_subclasses(subclasses), m_layerName(layerName ? layerName : ""),
      m_hasLayerName(layerName != nullptr) {
    // Filled before the connections are made, so the first entry becoming current emits no
    // valueChanged.
    loadCb(classes, subclasses, layerName);
    // The slots share their names with the combo box's own signals: name those explicitly.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&pLayFilterComboBoxWidget::currentIndexChanged));
    connect(this, qOverload<int>(&QComboBox::activated), this, qOverload<int>(&pLayFilterComboBoxWidget::activated));
}

pLayFilterComboBoxWidget::~pLayFilterComboBoxWidget() = default;

void pLayFilterComboBoxWidget::loadCb(const std::vector<std::string>& classes, bool subclasses,
                                      const char* layerName) {
    clear();
    // Added before the early returns, so index 0 is the empty choice even without a layer.
    addItem(QString(21, QLatin1Char(' ')), QVariant(0));

    iNodeLayer* layer = layerName ? iLayersManager::getLayer(layerName) : nullptr;
    if (!layer)
        return;

    std::set<std::string> accepted;
    for (const std::string& name : classes) {
        if (subclasses)
            accepted.merge(korrin::classFamily(name));
        else
            accepted.insert(name);
    }
    // An empty filter would let every object through.
    if (accepted.empty())
        return;

    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &accepted);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        auto* object = dynamic_cast<iNodeGroup*>(node.get());
        if (!object)
            continue;
        const QIcon icon(QPixmap(iGetClassIcon(QString::fromUtf8(object->getClassName()))));
        addItem(icon, QString::fromStdString(object->get_name()),
                QVariant(qlonglong(reinterpret_cast<quintptr>(object))));
        // addItem takes data for Qt::UserRole alone, so the guard is added afterwards to the entry
        // just appended.
        setItemData(count() - 1, QVariant::fromValue(pGuardedEntry{object}), GuardRole);
    }
}

iNodeGroup* pLayFilterComboBoxWidget::getValue(int index) const {
    // Covers both the empty choice (0) and no selection (-1).
    if (index <= 0 || index >= count())
        return nullptr;
    const QVariant guard = itemData(index, GuardRole);
    if (!guard.canConvert<pGuardedEntry>())
        return nullptr;
    return guard.value<pGuardedEntry>().object.get();
}

void pLayFilterComboBoxWidget::setValue(iNodeGroup* object) {
    if (!object) {
        setCurrentIndex(0);
        return;
    }
    const qlonglong address = qlonglong(reinterpret_cast<quintptr>(object));
    for (int i = 1; i < count(); ++i)
        // A deleted object's address may come back for a new object: its entry stays "no object".
        if (itemData(i, Qt::UserRole).toLongLong() == address && getValue(i) == object) {
            setCurrentIndex(i);
            return;
        }
    // An object that is not listed gives no selection, which differs from the empty choice at 0
    // that null selects.
    setCurrentIndex(-1);
}

void pLayFilterComboBoxWidget::setValue(long uniqueId) {
    for (int i = 0; i < count(); ++i) {
        // Null for the empty choice and for deleted objects, which therefore never match an id.
        iNodeGroup* object = getValue(i);
        if (object && object->getUniqueId() == uniqueId) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void pLayFilterComboBoxWidget::showPopup() {
    const int index = currentIndex();
    // Read before loadCb clears the entries that hold it.
    iNodeGroup* current = getValue(index);
    {
        // Reloading stays silent, even if the selection is lost; the block ends before the popup
        // opens, so the user's pick is signalled.
        const QSignalBlocker quiet(this);
        loadCb(m_classes, m_subclasses, m_hasLayerName ? m_layerName.c_str() : nullptr);
        if (current)
            setValue(current);
        else
            setCurrentIndex(index == 0 ? 0 : -1);
    }
    QComboBox::showPopup();
}

void pLayFilterComboBoxWidget::currentIndexChanged(int index) {
    // Also runs when setValue changes the index, unlike activated, which follows the user's picks.
    Q_EMIT valueChanged(getValue(index));
}

void pLayFilterComboBoxWidget::activated(int index) {
    Q_EMIT activated(getValue(index));
}
