/*
 * Shows the progress and results of a run of checks in a dialog: one top-level tree item per
 * block, with the block's findings as children, and one progress gadget shared by the blocks. The
 * caller opens the run with start, hands over the blocks in turn through handleBlock and closes
 * with end. Signals of the current block feed the tree and the gadget, while a cancel on the
 * gadget goes back to that block. The current item holds the block's bare address, so the block
 * must stay alive until another one, null or clear replaces it.
 */
#include "framework/gui/shell/iExceptionWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iProgressGadget.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "translation/Lingwe.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>
#include "translation/LingweText.h"

AMBREL_REGISTER(iExceptionWidget)

namespace {
using lingwe::tr8;

const char* const refreshIcon = ":/images/refresh.png";
const char* const acceptIcon = ":/images/accept.png";
const char* const cancelIcon = ":/images/cancel.png";

// Any type other than information and warning gets the critical icon, so a new type needs its own
// case to look different.
const char* findingIcon(int type) {
    switch (type) {
    case iExceptionItem::Information:
        return ":/images/info.png";
    case iExceptionItem::Warning:
        return ":/images/warning.png";
    default:
        return ":/images/critical.png";
    }
}
} // namespace

iExceptionWidget::iExceptionWidget(QWidget* parent) : QDialog(parent) {
    setMinimumSize(640, 400);
    auto* layout = new QVBoxLayout(this);

    m_tree = new QTreeWidget(this);
    m_tree->setSelectionMode(QAbstractItemView::MultiSelection);
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({tr8("Controlli")});
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &iExceptionWidget::itemDoubleClicked);
    layout->addWidget(m_tree);

    // Made without a parent; addWidget below gives it to the dialog, which then deletes it.
    m_progress = new iProgressGadget(nullptr, nullptr, {}, true);
    m_progress->setAllowCancel(true);
    connect(m_progress, &iProgressGadget::sigCanceled, this, &iExceptionWidget::blockCanceled);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(tr8("Chiudi"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

iExceptionWidget::~iExceptionWidget() {
    // No block may call back into a half-destroyed widget.
    disconnect_all();
}

// An empty title keeps the one the window already has.
void iExceptionWidget::start(const std::string& title) {
    if (!title.empty())
        setWindowTitle(QString::fromStdString(title));
    setVisible(true);
    m_progress->setVisible(true);
}

void iExceptionWidget::end() {
    // The last block has no successor whose handleBlock would settle its icon, so it is done here.
    handlePreviewBlock();
    m_progress->hide();
}

void iExceptionWidget::clear() {
    // The blocks of the last run are deleted next: stop following them first.
    disconnect_all();
    m_tree->clear();
    // The tree has just deleted this item, and a late finding or cancel would otherwise use a
    // dangling pointer.
    m_currentBlockItem = nullptr;
}

// The order matters: the previous block's icon is settled while m_currentBlockItem still points to
// its item, and its signals are dropped before the new ones are connected. Null closes the
// previous block and leaves none current, after which findings and cancels are ignored.
void iExceptionWidget::handleBlock(iExceptionBlock* block) {
    handlePreviewBlock();
    // Only the running block reports; the previous one has finished.
    disconnect_all();
    if (!block) {
        m_currentBlockItem = nullptr;
        return;
    }

    auto* item = new QTreeWidgetItem(BlockItem);
    item->setText(0, QString::fromStdString(block->getTitle()));
    item->setIcon(0, QIcon(refreshIcon));
    // The address travels as a 64-bit integer because a QVariant holds that directly; blockOf
    // turns it back. The item does not own the block.
    item->setData(0, Qt::UserRole, QVariant::fromValue(qint64(reinterpret_cast<std::intptr_t>(block))));
    m_tree->addTopLevelItem(item);
    m_currentBlockItem = item;

    block->sigItemPushed.connect(this, &iExceptionWidget::slotItemPushed);
    block->sigNumStepsChanged.connect(this, &iExceptionWidget::slotBlocknumStepChanged);
    block->sigTextChanged.connect(this, &iExceptionWidget::slotBlockTextChanged);
    block->sigBegin.connect(this, &iExceptionWidget::slotBlockbegin);
    block->sigValueChanged.connect(this, &iExceptionWidget::slotBlockvalueChanged);
    block->sigEnd.connect(this, &iExceptionWidget::slotBlockend);
    block->sigCanceled.connect(this, &iExceptionWidget::slotBlockcanceled);
}

// The type test comes first because finding items keep a class name, not an address, in the same
// role.
iExceptionBlock* iExceptionWidget::blockOf(QTreeWidgetItem* item) {
    if (!item || item->type() != BlockItem)
        return nullptr;
    const qint64 address = item->data(0, Qt::UserRole).toLongLong();
    return reinterpret_cast<iExceptionBlock*>(std::intptr_t(address));
}

void iExceptionWidget::handlePreviewBlock() {
    iExceptionBlock* block = blockOf(m_currentBlockItem);
    if (!block)
        return;
    // One warning is enough for the cancel icon, even with no errors; a block with information
    // findings only gets the accept icon.
    const bool findings = block->getNumErrors() > 0 || block->getNumWarnings() > 0;
    m_currentBlockItem->setIcon(0, QIcon(findings ? cancelIcon : acceptIcon));
}

void iExceptionWidget::slotItemPushed(const iExceptionItem& finding) {
    if (!m_currentBlockItem)
        return;
    const QString message = QString::fromStdString(finding.getFormattedMessage());
    auto* item = new QTreeWidgetItem(FindingItem);
    item->setText(0, message);
    // Kept for itemDoubleClicked, which creates the tool of this class; an empty name makes the
    // double click do nothing.
    item->setData(0, Qt::UserRole, QString::fromStdString(finding.getIAClass()));
    // The item must be in the tree before setItemWidget below, which finds the place of the row by
    // the item's index.
    m_currentBlockItem->addChild(item);

    auto* row = new QWidget;
    // The item's own text is still painted beneath the row widget; the filled background covers
    // it.
    row->setAutoFillBackground(true);
    auto* rowLayout = new QHBoxLayout(row);
    auto* icon = new QLabel(row);
    // The icon is fitted into 22 by 22 with its proportions kept, so one of 44 by 22 becomes 22 by
    // 11. The label is then capped at the resulting width, leaving the rest of the row to the
    // texts.
    const QPixmap pixmap =
        QPixmap(findingIcon(finding.getType())).scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon->setPixmap(pixmap);
    icon->setMaximumWidth(pixmap.width());
    rowLayout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    // The message carries the object's name, which comes from the document: it is shown as
    // text, never read as markup.
    auto* title = new QLabel("<b>" + message.toHtmlEscaped() + "</b>", row);
    title->setTextFormat(Qt::RichText);
    auto* description = new QLabel(QString::fromStdString(finding.getDescription()), row);
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(description);
    rowLayout->addLayout(texts, 1);
    m_tree->setItemWidget(item, 0, row);
}

void iExceptionWidget::slotBlocknumStepChanged(int steps) {
    m_progress->setRange(0, steps);
}

void iExceptionWidget::slotBlockTextChanged(const std::string& text) {
    m_progress->setInfoText(QString::fromStdString(text));
}

void iExceptionWidget::slotBlockbegin() {
    m_progress->begin();
}

void iExceptionWidget::slotBlockvalueChanged(int value) {
    m_progress->setValue(value);
}

void iExceptionWidget::slotBlockend() {
    m_progress->setValue(0);
    m_progress->end();
}

// Passes a cancel that began in the block on to the gadget, whose own signal leads to
// blockCanceled.
void iExceptionWidget::slotBlockcanceled() {
    m_progress->cancel();
}

// Reached from the gadget's cancel signal, whether the cancel began there or in the block. The
// block is cancelled before end looks at its error and warning counts.
void iExceptionWidget::blockCanceled() {
    cancelCurBlock();
    end();
}

void iExceptionWidget::cancelCurBlock() {
    iExceptionBlock* block = blockOf(m_currentBlockItem);
    if (!block)
        return;
    // Set ahead of the test below, so that both ways of cancelling mark the item.
    m_currentBlockItem->setIcon(0, QIcon(cancelIcon));
    // A block that cancelled itself (its cancelled signal brought us here through the progress)
    // already carries its "Annullato" finding.
    if (block->isCanceled())
        return;
    // With its signal blocked, the block's cancel does not run slotBlockcanceled, which would
    // cancel the gadget again and lead back here. The lock covers only the change of the flag and
    // is not held during cancel. The earlier blocked state is put back afterwards, so a signal
    // that was already blocked stays so.
    block->sigCanceled.lock();
    const bool wasBlocked = block->sigCanceled.block(true);
    block->sigCanceled.unlock();
    block->cancel(true);
    block->sigCanceled.lock();
    block->sigCanceled.block(wasBlocked);
    block->sigCanceled.unlock();
}

void iExceptionWidget::itemDoubleClicked(QTreeWidgetItem* item, int) {
    if (!item || item->type() != FindingItem)
        return;
    const std::string toolClass = item->data(0, Qt::UserRole).toString().toStdString();
    if (toolClass.empty())
        return;
    // The finding names a tool: made by name and pushed onto the interactor manager, which
    // cancels the running tool first. Anything else, or a tool refused, is discarded.
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager)
        return;
    // The unique_ptr owns the object until the push returns true; on a failed cast or a refused
    // push it deletes the object on return. A null object also fails the cast, so it needs no test
    // of its own.
    std::unique_ptr<Kestrum> object(Kestrum::newClass(toolClass));
    auto* tool = dynamic_cast<iInteractor*>(object.get());
    if (tool && manager->pushInteractor(tool, true))
        object.release(); // the manager's now
}
