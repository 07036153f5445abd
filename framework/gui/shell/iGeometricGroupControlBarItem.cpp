#include "framework/gui/shell/iGeometricGroupControlBarItem.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/interaction/iEditingManager.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <set>
#include <vector>

AMBREL_REGISTER(iGeometricGroupControlBarItem)

const char* const iGeometricGroupControlBarItem::ObjectEditing = "__object_editing__";

namespace {
const char* const GeometricsLayerName = "iGeometricsLayer";

void setEditing(bool on, const std::string& handlerClass) {
    if (iEditingManager* manager = iEditingManager::getInstance())
        manager->setEditing(on, handlerClass);
}

bool isEditing() {
    iEditingManager* manager = iEditingManager::getInstance();
    return manager && manager->getEditing();
}
} // namespace

iGeometricGroupControlBarItem::iGeometricGroupControlBarItem() {
    iNodeLayer* layer = iLayersManager::getLayer(GeometricsLayerName);
    if (!layer)
        return; // no geometric objects: the panel stays empty
    layer->sigObjectsSelectionChanged.connect(this, &iGeometricGroupControlBarItem::slotSelectionChanged);
    if (iEditingManager* manager = iEditingManager::getInstance())
        manager->sigEditingEnded.connect(this, &iGeometricGroupControlBarItem::slotEditingEnded);

    m_editButton = new QToolButton;
    m_editButton->setCheckable(true);
    m_editButton->setChecked(isEditing());
    m_editButton->setText(lingwe::tr8("Modifica"));
    m_editButton->setIcon(QIcon(":/images/edit.png"));
    m_editButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_editButton->setPopupMode(QToolButton::InstantPopup);
    m_editButton->setIconSize(QSize(32, 32));

    m_editMenu = new QMenu(m_editButton);
    m_editButton->setMenu(m_editMenu);
    populateContainer();
    addWidget(m_editButton, QString());
}

iGeometricGroupControlBarItem::~iGeometricGroupControlBarItem() {
    // The panel goes when another object's panel takes its place (an object chosen in a
    // palette): editing that it switched on ends with it, so that the view's next click selects
    // in the document again instead of among the handles.
    if (m_editButton && m_editButton->isChecked() && isEditing()) {
        m_endingItself = true;
        setEditing(false, std::string());
    }
}

void iGeometricGroupControlBarItem::populateContainer() {
    if (!m_editMenu)
        return;
    m_editMenu->clear();
    iNodeLayer* layer = iLayersManager::getLayer(GeometricsLayerName);
    if (!layer)
        return;

    iClassNameSet geometricClasses = korrin::classFamily(iGeometricGroup::staticClassName());
    iNodeList selection;
    layer->getSelectionList(selection, &geometricClasses);
    std::set<std::string> handlers; // once each, in ascending byte order
    for (const osg::ref_ptr<osg::Node>& node : selection) {
        std::vector<std::string> classes;
        iGeometryHandlerManager::getHandlerClasses(node->className(), classes);
        handlers.insert(classes.begin(), classes.end());
    }

    std::vector<QAction*> actions;
    QAction* object = m_editMenu->addAction(QIcon(":/images/edit.png"), "Oggetto");
    object->setData(QString::fromLatin1(ObjectEditing));
    actions.push_back(object);
    for (const std::string& handler : handlers) {
        if (!Kestrum::findClass(handler))
            continue;
        const QString name = QString::fromStdString(handler);
        QAction* action = m_editMenu->addAction(QIcon(iGetClassIcon(name)),
                                                QString::fromStdString(Kestrum::getClassAlias(handler)));
        action->setData(name);
        actions.push_back(action);
    }
    for (QAction* action : actions)
        connect(action, &QAction::triggered, this, &iGeometricGroupControlBarItem::slotGoEdit);
}

void iGeometricGroupControlBarItem::slotGoEdit() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_editButton)
        return;
    const QString mode = action->data().toString();
    if (mode == QLatin1String(ObjectEditing)) {
        m_editButton->setChecked(false);
        m_handler.clear();
        setEditing(false, std::string());
    } else {
        m_editButton->setChecked(true);
        const QByteArray bytes = mode.toUtf8();
        const std::string handler(bytes.constData(), std::size_t(bytes.size()));
        // The editing manager keeps the handler it is editing with while editing is on: to edit
        // with another one, editing goes off first.
        if (isEditing() && handler != m_handler) {
            m_endingItself = true;
            setEditing(false, std::string());
            m_endingItself = false;
        }
        m_handler = handler;
        setEditing(true, handler);
    }
    m_editButton->setIcon(action->icon());
}

void iGeometricGroupControlBarItem::slotSelectionChanged() {
    m_endingItself = true;
    setEditing(false, std::string());
    m_endingItself = false;
}

void iGeometricGroupControlBarItem::slotEditingEnded() {
    // Editing ended by the tool (Escape in the view, another tool): the button shows plain object
    // editing again. A selection change, or a switch to another handler, leaves it as it is.
    if (m_endingItself || !m_editButton || !m_editButton->isChecked())
        return;
    m_editButton->setChecked(false);
    m_handler.clear();
    m_editButton->setIcon(QIcon(":/images/edit.png"));
}
