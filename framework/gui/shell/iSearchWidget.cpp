/*
 * Searches on each change of the field's text, lists the results as rows of a popup tree and acts
 * on the row that is double-clicked. search stores a layer address, an object address and a class
 * name in each row; resultItemDoubleClicked reads them back and looks the addresses up among the
 * present layers and objects before using either. Clearing the field at the end runs search once
 * more with an empty text, which empties the tree.
 */
#include "framework/gui/shell/iSearchWidget.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSearcher.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "translation/Lingwe.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <osg/Node>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>
#include "translation/LingweText.h"

namespace {
using lingwe::tr8;

// The pointer as a decimal number, "0" for null. It serves only for comparison and is not turned
// back into a pointer.
QString address(const void* pointer) {
    return QString::number(qulonglong(reinterpret_cast<std::uintptr_t>(pointer)));
}

QString aliasOf(const std::string& className) {
    std::string alias;
    return Kestrum::getClassAlias(className, alias) ? QString::fromStdString(alias) : QString();
}
} // namespace

iSearchWidget::iSearchWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(":/images/search.png"));
    row->addWidget(picture, 0, Qt::AlignRight);
    m_field = new QLineEdit(this);
    m_field->setMaximumWidth(160);
    m_field->setToolTip(tr8("Cerca un oggetto od un comando disponibile per nome"));
    row->addWidget(m_field, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(row);

    m_popup = new iPopupWidget(this);
    m_popup->setTitle(tr8("Risultati ricerca"));
    m_tree = new QTreeWidget;
    m_tree->setMinimumSize(400, 600);
    m_tree->setIconSize(QSize(50, 50));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr8("Nome"), tr8("Tipo")});
    m_tree->setColumnWidth(0, 200);
    m_tree->setColumnWidth(1, 150);
    m_tree->setRootIsDecorated(false);
    m_popup->setWidget(m_tree);

    // Owned by this widget: the destructor deletes it.
    m_searcher = new iSearcher;

    connect(m_field, &QLineEdit::textChanged, this, &iSearchWidget::search);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &iSearchWidget::resultItemDoubleClicked);
}

iSearchWidget::~iSearchWidget() {
    delete m_searcher;
}

void iSearchWidget::search(const QString& text) {
    // Cleared first, so an empty text or a search that returns false leaves no old rows behind.
    m_tree->clear();
    if (text.isEmpty())
        return;
    std::list<iSearcherItem> results;
    if (!m_searcher->search(m_layersManager, text.toStdString(), results))
        return;

    QList<QTreeWidgetItem*> rows;
    for (const iSearcherItem& result : results) {
        osg::Node* object = result.getObject();
        // Null both for a result without an object and for a node that is not a Kestrum; the tests
        // below tell the two apart by object.
        auto* registryObject = dynamic_cast<Kestrum*>(object);
        const std::string className = result.getInteractorClassName();
        auto* row = new QTreeWidgetItem;
        if (object)
            row->setText(0, registryObject ? QString::fromStdString(registryObject->get_name())
                                           : QString::fromStdString(object->getName()));
        else
            row->setText(0, aliasOf(className));
        if (registryObject)
            row->setText(1, aliasOf(registryObject->getClassName()));
        else if (object)
            row->setText(1, QString::fromUtf8(object->className()));
        else if (result.getLayer())
            row->setText(1, tr8("Database"));
        else
            row->setText(1, tr8("Comando"));
        if (m_icons) {
            // An object's icon goes by its osg class name, even where the type column shows a
            // registry alias; other rows use the interactor class name. A class missing from the
            // map gives an empty file name and so no icon.
            const QString iconClass = object ? QString::fromUtf8(object->className()) : QString::fromStdString(className);
            const QString file = m_icons->value(iconClass);
            if (!file.isEmpty())
                row->setIcon(0, QIcon(file));
        }
        // The order is the one resultItemDoubleClicked reads. A result with neither layer nor
        // object stores "0", "0" and its class name, and is handled as a command.
        row->setData(0, Qt::UserRole,
                     QStringList{address(result.getLayer()), address(object), QString::fromStdString(className)});
        rows << row;
    }
    // The rows were built without a tree; from here on the tree owns them.
    m_tree->insertTopLevelItems(0, rows);

    // Closeable again only after the popup is up and the focus is back in the field, where typing
    // goes on.
    m_popup->setCloseable(false);
    m_popup->exec(m_field->mapToGlobal(m_field->rect().bottomLeft()));
    m_field->setFocus(Qt::OtherFocusReason);
    m_popup->setCloseable(true);
}

void iSearchWidget::resultItemDoubleClicked(QTreeWidgetItem* item, int) {
    // Copied out of the item, which does not outlive the clearing of the field below. A null item
    // gives an empty list, so only the field and the popup are dealt with.
    const QStringList data = item ? item->data(0, Qt::UserRole).toStringList() : QStringList();
    if (data.size() == 3) {
        const std::uintptr_t layerAddress = data[0].toULongLong();
        const std::uintptr_t objectAddress = data[1].toULongLong();
        // The row's references are used only once the layer is found among the registered layers
        // and the object among that layer's objects: both may have gone since the search.
        iNodeLayer* layer = nullptr;
        std::vector<iNodeLayer*> layers;
        iLayersManager::getLayersList(layers);
        for (iNodeLayer* candidate : layers)
            if (reinterpret_cast<std::uintptr_t>(candidate) == layerAddress)
                layer = candidate;
        osg::Node* object = nullptr;
        if (layer && objectAddress) {
            iNodeList objects;
            layer->getObjectsList(layer->getObjects(), objects);
            for (const osg::ref_ptr<osg::Node>& candidate : objects)
                if (reinterpret_cast<std::uintptr_t>(candidate.get()) == objectAddress)
                    object = candidate.get();
        }
        // Tests the stored address, not the pointer found: a row whose layer has gone has a
        // non-zero address but a null layer, and must not be taken for a command.
        if (!layerAddress) {
            // A command: made by name and pushed as the running tool (the running one is
            // cancelled). Anything else, or a tool the manager refuses, is discarded.
            if (iInteractorManager* manager = iInteractorManager::getInteractorManager()) {
                std::unique_ptr<Kestrum> made(Kestrum::newClass(data[2].toStdString()));
                auto* tool = dynamic_cast<iInteractor*>(made.get());
                if (tool && manager->pushInteractor(tool, true))
                    made.release(); // the manager's now
            }
        } else if (layer && objectAddress && object) {
            iLayersManager::setCurrentLayer(layer->getModelId());
            layer->clearObjectSelection();
            layer->addObjectSelection(object);
        } else if (layer && !objectAddress) {
            // The condition tests objectAddress, not object, so a row whose object has gone does
            // not fall back to making its layer current.
            iLayersManager::setCurrentLayer(layer->getModelId());
        }
    }
    // Emits textChanged when there was text; search then clears the tree and deletes item, so item
    // must not be used after this.
    m_field->clear();
    m_popup->closeWidget();
}
