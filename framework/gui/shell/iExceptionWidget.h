#pragma once
// The check-result list: the display of check runs (the data check, the calculation). A
// modeless dialog with one line per check block and the block's findings below it, the running
// block's progress with a cancel button, and a "Chiudi" button.
//
// The check manager drives it through the display interface: clear(), start(title), then
// handleBlock(block) before each block runs (the block's progress and findings arrive through
// its signals while it runs), and end() after the last block. A block line shows the refresh
// icon while its block runs, then the accept icon, or the cancel icon when the block reported an
// error or a warning or was cancelled. A block line keeps only the address of its block: the
// check manager clears the display before it deletes the blocks of a run.
//
// Registered as "iExceptionWidget" (parent "iExceptionManagerInterface", version 1); the
// registry makes it without a parent.

#include "ambrel_export.h"
#include "framework/scene/document/iExceptionManagerInterface.h"

#include <QDialog>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;
class iExceptionItem;
class iProgressGadget;

class AMBREL_EXPORT iExceptionWidget : public QDialog, public iExceptionManagerInterface {
    Q_OBJECT
    KESTRUM_DECLARE(iExceptionWidget, iExceptionManagerInterface, 1)

public:
    // The tree item types of a block line and of a finding line.
    enum ItemType { BlockItem = 1001, FindingItem = 1002 };

    explicit iExceptionWidget(QWidget* parent = nullptr);
    ~iExceptionWidget() override;

    // ---- iExceptionManagerInterface ----------------------------------------------------------
    // Takes title as the window title unless it is empty, shows the dialog and the progress.
    void start(const std::string& title) override;
    // Finishes the last block line and hides the progress; the dialog stays.
    void end() override;
    // Empties the list.
    void clear() override;
    // Finishes the previous block line, adds the block's line (it becomes current) and follows
    // the block's signals.
    void handleBlock(iExceptionBlock* block) override;

    iProgressGadget* getProgressGadget() const { return m_progress; }

public Q_SLOTS:
    // A double-click on a finding line that names a tool.
    void itemDoubleClicked(QTreeWidgetItem* item, int column);
    // The user cancelled through the progress (its button or Escape): cancels the running block
    // and ends the run's display.
    void blockCanceled();

public:
    // ---- slots of the running block's signals ------------------------------------------------
    void slotItemPushed(const iExceptionItem& item);
    void slotBlocknumStepChanged(int steps);
    void slotBlockTextChanged(const std::string& text);
    void slotBlockbegin();
    void slotBlockvalueChanged(int value);
    void slotBlockend();
    void slotBlockcanceled();

protected:
    // Gives the current block line its final icon; it stays current.
    void handlePreviewBlock();
    // Cancels the block of the current line without its cancelled signal reaching the progress.
    void cancelCurBlock();

private:
    // The block of a block line, or null.
    static iExceptionBlock* blockOf(QTreeWidgetItem* item);
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_currentBlockItem = nullptr;
    iProgressGadget* m_progress = nullptr;
};
