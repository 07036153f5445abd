/*
 * Turns ticked classes into property entries, picked entries into bound editors, and the editors'
 * values into additions to the layers' selections. Each entry owns the objects its editor is bound
 * to, so editors are unbound before entries are deleted. A change of classes rebuilds the entries,
 * a change of picks rebuilds the editors, and the button compares the layers' objects with what
 * the editors hold at that moment.
 */
#include "framework/gui/widgets/iSelectByPropertyWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <osg/Referenced>

#include <map>
#include "translation/LingweText.h"

AMBREL_REGISTER(iSelectByPropertyWidget)

namespace {
using lingwe::tr8;

QString fromStdText(const std::string& text) {
    return QString::fromUtf8(text.c_str(), int(text.size()));
}

// A new object of the class made by name, or null. A reference-counted object is held by one
// reference from here on, so that whoever else refers to it meanwhile cannot free it twice.
Kestrum* makeObject(const std::string& className) {
    Kestrum* made = Kestrum::newClass(className);
    if (auto* counted = dynamic_cast<osg::Referenced*>(made))
        counted->ref();
    return made;
}

// Gives up an object of makeObject.
void dropObject(Kestrum* object) {
    // unref deletes a counted object once its last reference is gone. Null fails the cast and
    // reaches delete, which does nothing, so callers need not test for it.
    if (auto* counted = dynamic_cast<osg::Referenced*>(object))
        counted->unref();
    else
        delete object;
}

// The class and its ancestors, from the topmost ancestor down to the class itself.
std::vector<iClass*> classChain(iClass* cls) {
    std::vector<iClass*> chain;
    // Inserting at the front reverses the walk: for C below B below A the result is A, B, C. The
    // limit of 256 ends the loop even if the getSuper links formed a cycle.
    for (iClass* c = cls; c && chain.size() < 256; c = c->getSuper())
        chain.insert(chain.begin(), c);
    return chain;
}

// A new editor item of the class, or null (it must be a widget and a property item).
iPropertyEditorItem* makeItem(const std::string& itemClass) {
    // The smart pointer deletes an object that fails either check; ownership passes to the caller
    // only after both have passed.
    std::unique_ptr<Kestrum> made(Kestrum::newClassOf(itemClass, "iPropertyEditorItem"));
    auto* item = dynamic_cast<iPropertyEditorItem*>(made.get());
    if (!item || !dynamic_cast<QWidget*>(made.get()))
        return nullptr;
    made.release();
    return item;
}

// Binds the item to the property of the targets with its write-back blocked; false when the
// registry refuses to read the value.
bool bindItem(iPropertyEditorItem* item, const iProperty* property, const std::vector<Kestrum*>* targets) {
    item->setBlocked(true);
    try {
        item->setProperty(property, targets);
    } catch (const TypeMismatchError&) {
        // The item is left blocked as well as unbound. updatePropertyEditorView then deletes it,
        // while foreignFor keeps it marked unusable until its Foreign is destroyed.
        item->unbind();
        return false;
    }
    item->setBlocked(false);
    return true;
}
} // namespace

// ---- iSPListWidgetItem ------------------------------------------------------------------------

// An item of the editor's class over a fresh object of a class that declares the property on
// its own, unrelated to the first declaration.
struct iSPListWidgetItem::Foreign {
    ~Foreign() {
        // The item goes before the targets it is bound to. makeItem accepts only widgets, so the
        // cast succeeds and QWidget's virtual destructor ends the whole object.
        if (item) {
            item->unbind();
            delete dynamic_cast<QWidget*>(item);
        }
        for (Kestrum* object : targets)
            dropObject(object);
    }
    iPropertyEditorItem* item = nullptr;
    std::vector<Kestrum*> targets;
    iProperty* property = nullptr;
    // True only once the item has been made and bound. While it is false, matches reports no match
    // for this sample.
    bool usable = false;
};

iSPListWidgetItem::iSPListWidgetItem(const QIcon& icon, const QString& text) : QListWidgetItem(icon, text) {}

iSPListWidgetItem::~iSPListWidgetItem() {
    // The hidden comparers first: they are bound to their own targets.
    m_foreign.clear();
    for (Kestrum* object : samples)
        dropObject(object);
    for (Kestrum* object : editorTargets)
        dropObject(object);
}

// The three vectors grow together, so one index names a sample, its declaration and its comparer.
// The comparer starts null and is made by foreignFor on first use.
void iSPListWidgetItem::addSample(Kestrum* sample, const iProperty* declaration) {
    samples.push_back(sample);
    m_sampleProperties.push_back(declaration);
    m_foreign.emplace_back();
}

// An ancestor shared by several ticked classes turns up in each of their chains; this test keeps
// it from being sampled again for the same property.
bool iSPListWidgetItem::hasSampleOfClass(const std::string& className) const {
    for (Kestrum* sample : samples)
        if (className == sample->getClassName())
            return true;
    return false;
}

iSPListWidgetItem::Foreign* iSPListWidgetItem::foreignFor(std::size_t index) {
    // A reference to the slot, so the result is cached. It is stored before the checks below,
    // which means a failed attempt is remembered too, with usable false, and is not repeated for
    // every object compared.
    std::unique_ptr<Foreign>& foreign = m_foreign[index];
    if (foreign)
        return foreign.get();
    foreign = std::make_unique<Foreign>();
    const iProperty* declaration = m_sampleProperties[index];
    // Only a declaration of the same type name is compared.
    if (!editor || !declaration || declaration->getType() != property->getType())
        return foreign.get();
    Kestrum* target = makeObject(samples[index]->getClassName());
    if (!target)
        return foreign.get();
    foreign->targets.push_back(target);
    foreign->property = const_cast<iProperty*>(declaration);
    foreign->item = makeItem(editor->getClassName());
    if (!foreign->item)
        return foreign.get();
    foreign->usable = bindItem(foreign->item, declaration, &foreign->targets);
    return foreign.get();
}

bool iSPListWidgetItem::matches(Kestrum* object, std::size_t index) {
    if (!editor || !object || index >= samples.size())
        return false;
    iClass* objectClass = object->getClass();
    try {
        // compareProperty answers whether the values differ, so a match is its negation. The index
        // plays no part on this path, since the editor already reads through the first
        // declaration.
        if (objectClass && property->getClass() && objectClass->inherits(property->getClass()))
            return !editor->compareProperty(object, 0);
        Foreign* foreign = foreignFor(index);
        if (!foreign->usable)
            return false;
        // The foreign item stays blocked while its target takes the editor's value.
        foreign->item->setBlocked(true);
        // The comparer is cached but the value is copied on every call, so the comparison follows
        // what the editor holds now and not what it held when the comparer was made.
        const bool copied = editor->copyValueTo(foreign->targets.front(), foreign->property);
        foreign->item->setBlocked(false);
        return copied && !foreign->item->compareProperty(object, 0);
    } catch (const TypeMismatchError&) {
        return false;
    }
}

// ---- iSelectByPropertyWidget ------------------------------------------------------------------

iSelectByPropertyWidget::iSelectByPropertyWidget() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_classSelector = new iClassSelectorWidget;
    m_classSelector->setParent(this);
    m_propertyList = new QListWidget(this);
    // Each click toggles one entry, so several properties can be picked without a modifier key.
    m_propertyList->setSelectionMode(QAbstractItemView::MultiSelection);
    m_editorArea = new QScrollArea(this);
    m_editorArea->setWidgetResizable(true);
    m_editorArea->setMinimumWidth(240);
    // The grid sits above a stretch inside the scrolled widget, which keeps a few editor rows at
    // the top instead of spreading them over the height.
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    m_editorGrid = new QGridLayout;
    innerLayout->addLayout(m_editorGrid);
    innerLayout->addStretch();
    m_editorArea->setWidget(inner);
    top->addWidget(m_classSelector);
    top->addWidget(m_propertyList);
    top->addWidget(m_editorArea);
    layout->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_selectButton = new QPushButton(tr8("Seleziona"), this);
    bottom->addWidget(m_selectButton);
    layout->addLayout(bottom);
    setMinimumHeight(480);

    connect(m_classSelector, &iClassSelectorWidget::stateChange, this,
            &iSelectByPropertyWidget::updatePropertyListView);
    connect(m_propertyList, &QListWidget::itemSelectionChanged, this,
            &iSelectByPropertyWidget::updatePropertyEditorView);
    connect(m_selectButton, &QPushButton::clicked, this, &iSelectByPropertyWidget::performSelection);
}

iSelectByPropertyWidget::~iSelectByPropertyWidget() {
    // The editors refer to the entries' targets: they go first.
    clearEditorGrid();
    // Clearing picked entries would otherwise emit itemSelectionChanged and run
    // updatePropertyEditorView during destruction.
    m_propertyList->blockSignals(true);
    m_propertyList->clear();
}

void iSelectByPropertyWidget::setLayers(const std::vector<iNodeLayer*>& layers) {
    // getLayers returns m_layers by reference, so a caller may pass the same vector back to
    // refresh the list; it then needs no copy.
    if (&layers != &m_layers)
        m_layers = layers;
    // The selector must have the layers first, because updatePropertyListView reads its class
    // filter.
    m_classSelector->setLayers(m_layers);
    updatePropertyListView();
}

void iSelectByPropertyWidget::updatePropertyListView() {
    // The editors are bound to targets that the entries own: they go before the entries.
    clearEditorGrid();
    {
        // Without the block, removing picked entries would start updatePropertyEditorView in the
        // middle of the rebuild.
        const QSignalBlocker quiet(m_propertyList);
        m_propertyList->clear();
    }

    const std::set<std::string>& filter = m_classSelector->getClassFilter();
    const QMap<QString, QStringList>& editors = iPropertyEditor::getPropertyItemsMap();
    // Finds the entry of a property name during this rebuild only; the list owns the entries.
    std::map<std::string, iSPListWidgetItem*> byName;
    for (const std::string& className : filter) {
        iClass* cls = iClass::findClass(className);
        if (!cls)
            continue;
        // Ancestors come first, so a property redeclared down a chain normally gets its entry from
        // the topmost declaring class, whose declaration also serves the descendants in matches.
        for (iClass* declaring : classChain(cls)) {
            const std::string& declaringName = declaring->getName();
            for (iProperty* property : declaring->getProperties()) {
                if (!editors.contains(fromStdText(property->getType())))
                    continue;
                // If unrelated ticked classes A and B both declare p, A creates the entry with its
                // editor target, and B only adds a sample to it.
                auto found = byName.find(property->getName());
                if (found != byName.end()) {
                    iSPListWidgetItem* entry = found->second;
                    if (!entry->hasSampleOfClass(declaringName))
                        if (Kestrum* sample = makeObject(declaringName))
                            entry->addSample(sample, property);
                    continue;
                }
                // Two separate objects are needed: the sample stands for its class, while the
                // target receives the typed value.
                Kestrum* sample = makeObject(declaringName);
                Kestrum* target = sample ? makeObject(declaringName) : nullptr;
                if (!target) {
                    // A class that cannot be made by name gives no editor.
                    dropObject(sample);
                    continue;
                }
                QString iconPath = iGetClassIcon(fromStdText(declaringName));
                if (iconPath.isEmpty())
                    iconPath = ":/images/refresh.png";
                auto entry = std::make_unique<iSPListWidgetItem>(QIcon(QPixmap(iconPath)),
                                                                 fromStdText(property->getAlias()));
                entry->addSample(sample, property);
                entry->editorTargets.push_back(target);
                entry->property = property;
                const unsigned state = iPropertyEditor::processPropertyState(declaring, property, entry->editorTargets);
                // Bit 0 drops the entry, and its destructor frees the sample and target. The name
                // is not recorded, so a later class declaring it can still create the entry.
                if (state & 1u)
                    continue;
                byName.emplace(property->getName(), entry.get());
                m_propertyList->addItem(entry.release());
            }
        }
    }
}

void iSelectByPropertyWidget::clearEditorGrid() {
    // Entries outlive their editors, so their pointers are cleared first; matches and
    // performSelection treat a null editor as nothing to compare.
    for (int i = 0; i < m_propertyList->count(); ++i)
        if (auto* entry = dynamic_cast<iSPListWidgetItem*>(m_propertyList->item(i)))
            entry->editor = nullptr;
    while (QLayoutItem* layoutItem = m_editorGrid->takeAt(0)) {
        if (QWidget* w = layoutItem->widget()) {
            w->hide();
            w->setParent(nullptr);
            if (auto* item = dynamic_cast<iPropertyEditorItem*>(w)) {
                // deleteLater keeps the widget alive until the event loop runs, but the callers
                // may delete the entries and their targets right after this returns. Blocking and
                // unbinding now cuts the item off from those targets in time.
                item->setBlocked(true);
                item->unbind();
            }
            if (auto* registered = dynamic_cast<Kestrum*>(w))
                registered->disconnect_all();
            w->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget, so each is disposed of
        // separately.
        delete layoutItem;
    }
}

void iSelectByPropertyWidget::updatePropertyEditorView() {
    // Every editor is rebuilt on each change of picks. Values already written to the entries'
    // targets survive, because the new editors are bound to the same targets.
    clearEditorGrid();
    const QMap<QString, QStringList>& editors = iPropertyEditor::getPropertyItemsMap();
    int row = 0;
    for (QListWidgetItem* picked : m_propertyList->selectedItems()) {
        auto* entry = dynamic_cast<iSPListWidgetItem*>(picked);
        if (!entry || !entry->property)
            continue;
        const QStringList itemClasses = editors.value(fromStdText(entry->property->getType()));
        const QString alias = fromStdText(entry->property->getAlias());
        // An entry skipped here or below gets no row and keeps a null editor, so performSelection
        // passes over it even though it is picked.
        if (itemClasses.isEmpty() || itemClasses.first().isEmpty() || alias.isEmpty())
            continue;
        iPropertyEditorItem* item = makeItem(itemClasses.first().toStdString());
        if (!item)
            continue;
        auto* widget = dynamic_cast<QWidget*>(item);
        if (!bindItem(item, entry->property, &entry->editorTargets)) {
            // Not yet in the grid and already unbound by bindItem, so it can be deleted at once.
            delete widget;
            continue;
        }
        entry->editor = item;

        auto* label = new QLabel("    " + alias);
        label->setTextFormat(Qt::RichText);
        const QString tip = makeExtendedToolTip(alias, fromStdText(entry->property->getShortDescription()));
        label->setToolTip(tip);
        widget->setToolTip(tip);
        // A vertical item takes two rows, its label above an editor spanning both columns. If it
        // is the first entry it fills rows 0 and 1 and the next starts at row 2; a horizontal one
        // would fill row 0 alone.
        if (item->getWidgetDirection() == iPropertyEditorItem::iVertical) {
            m_editorGrid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            ++row;
            m_editorGrid->addWidget(widget, row, 0, 1, 2);
        } else {
            m_editorGrid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            m_editorGrid->addWidget(widget, row, 1);
        }
        ++row;
    }
}

void iSelectByPropertyWidget::performSelection() {
    const std::set<std::string>& filter = m_classSelector->getClassFilter();
    const QList<QListWidgetItem*> picked = m_propertyList->selectedItems();
    if (m_layers.empty() || filter.empty() || picked.isEmpty())
        return;

    // One list per layer, at the same index, gathered once before any selection changes. A null
    // layer keeps an empty list, so the loops below never reach its pointer.
    std::vector<iNodeList> found(m_layers.size());
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i])
            m_layers[i]->getObjectsList(m_layers[i]->getObjects(), found[i], &filter);

    // Entries are tested independently, so a node that matches two of them is passed to
    // addObjectSelection twice.
    for (QListWidgetItem* item : picked) {
        auto* entry = dynamic_cast<iSPListWidgetItem*>(item);
        if (!entry || !entry->editor)
            continue;
        for (std::size_t i = 0; i < m_layers.size(); ++i)
            for (const osg::ref_ptr<osg::Node>& node : found[i]) {
                auto* object = dynamic_cast<Kestrum*>(node.get());
                iClass* objectClass = object ? object->getClass() : nullptr;
                if (!objectClass)
                    continue;
                for (std::size_t s = 0; s < entry->samples.size(); ++s) {
                    // Only declarations the object's class inherits are tried. An object may
                    // inherit several sample classes, and the first match ends the search, so one
                    // entry does not add the same listed node again.
                    if (!objectClass->inherits(entry->samples[s]->getClass()))
                        continue;
                    if (entry->matches(object, s)) {
                        m_layers[i]->addObjectSelection(node.get());
                        break;
                    }
                }
            }
    }
}
