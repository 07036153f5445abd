#pragma once
// An editable table with contiguous selection and a ready-made context menu: copy, cut and paste
// of cell blocks through the clipboard as text (cells separated by tabs, rows by line feeds, no
// final line feed), set one value into the selected cells, copy the top cells of a block down,
// clear cells, and insert, duplicate, delete and rename rows and columns.
//
// Every action is a public member with an accessor and carries its kind (action_type) in the
// dynamic property "type", so that a user of the widget can clear the menu and add back the
// entries it wants, or rebuild one action with its create function. Where the widget produces
// the text of "nothing" (a cleared cell, a cell made by a right click, a missing source cell of
// copy-down) it writes a lone line feed, "\n"; copy writes nothing for a cell without item.
//
// The input dialogs ("Imposta valore", "Nome riga", "Nome colonna", "Aggiungi righe") are asked
// through two replaceable functions, so tests answer them without a modal loop.
//
// GUI thread only.

#include "ambrel_export.h"

#include <QMenu> // complete, for the "Menu" property's type
#include <QString>
#include <QTableWidget>

#include <functional>

class QAction;
class QContextMenuEvent;
class QLineEdit;

class AMBREL_EXPORT iSpreadWidget : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(QMenu* Menu READ getMenu WRITE setMenu)

public:
    enum paste_behavior {
        normal_paste = 0,        // clipped at the table's edges
        row_expanding_paste = 1, // appends the rows needed, then pastes
        col_expanding_paste = 2, // appends the columns needed, then pastes
        all_expanding_paste = 3  // appends the rows and then the columns needed
    };
    Q_ENUM(paste_behavior)

    // The value of the dynamic property "type" of each menu entry.
    enum action_type {
        act_copia = 0,
        act_taglia = 1,
        act_incolla = 2,
        act_imposta_val = 3,
        act_copia_giu = 4,
        act_canc_cont = 5,
        sep_row = 6,
        act_inserisciRow = 7,
        act_duplicaRow = 8,
        act_eliminaRow = 9,
        act_rinominaRow = 10,
        sep_col = 11,
        act_inserisciCol = 12,
        act_duplicaCol = 13,
        act_eliminaCol = 14,
        act_rinominaCol = 15
    };
    Q_ENUM(action_type)

    explicit iSpreadWidget(QWidget* parent = nullptr);
    iSpreadWidget(int rows, int columns, QWidget* parent);
    ~iSpreadWidget() override;

    // Each makes its action (text, icon, shortcut, "type", connection), stores it in its member
    // and returns it; the action made before is neither deleted nor taken out of a menu.
    QAction* createDefaultCopyAction();
    QAction* createDefaultCutAction();
    QAction* createDefaultPasteAction();
    QAction* createDefaultSetValueAction();
    QAction* createDefaultCopyDownAction();
    QAction* createDefaultCancelContAction();
    QAction* createDefaultInsertRowAction();
    QAction* createDefaultDuplicateRowAction();
    QAction* createDefaultDeleteRowAction();
    QAction* createDefaultRenameRowAction();
    QAction* createDefaultInsertColumnAction();
    QAction* createDefaultDuplicateColumnAction();
    QAction* createDefaultDeleteColumnAction();
    QAction* createDefaultRenameColumnAction();

    QAction* defaultCopyAction() const { return m_copyAction; }
    QAction* defaultCutAction() const { return m_cutAction; }
    QAction* defaultPasteAction() const { return m_pasteAction; }
    QAction* defaultSetValueAction() const { return m_setValueAction; }
    QAction* defaultCopyDownAction() const { return m_copyDownAction; }
    QAction* defaultCancelContAction() const { return m_cancelContAction; }
    QAction* defaultInsertRowAction() const { return m_insertRowAction; }
    QAction* defaultDuplicateRowAction() const { return m_duplicateRowAction; }
    QAction* defaultDeleteRowAction() const { return m_deleteRowAction; }
    QAction* defaultRenameRowAction() const { return m_renameRowAction; }
    QAction* defaultInsertColumnAction() const { return m_insertColumnAction; }
    QAction* defaultDuplicateColumnAction() const { return m_duplicateColumnAction; }
    QAction* defaultDeleteColumnAction() const { return m_deleteColumnAction; }
    QAction* defaultRenameColumnAction() const { return m_renameColumnAction; }

    QMenu* getMenu() const { return m_menu; }
    // Stores the menu (null: no menu). A menu set here is taken from its Qt parent, so the
    // caller owns it; the menu stored before is neither deleted nor detached.
    void setMenu(QMenu* menu);

    paste_behavior pasteBehavior() const { return m_pasteBehavior; }
    void setPasteBehavior(paste_behavior behavior) { m_pasteBehavior = behavior; }

    // ---- input dialogs -----------------------------------------------------------------------
    // (parent, title, label, text in and out) -> whether the user accepted.
    using TextInputFunction =
        std::function<bool(QWidget* parent, const QString& title, const QString& label, QString& text)>;
    // (parent, title, label, value in and out, minimum, maximum, step) -> whether accepted.
    using IntInputFunction = std::function<bool(QWidget* parent, const QString& title, const QString& label,
                                                int& value, int minimum, int maximum, int step)>;
    // Replace the dialogs for every spread widget (an empty function restores QInputDialog) and
    // return the function set before.
    static TextInputFunction setTextInputFunction(TextInputFunction input);
    static IntInputFunction setIntInputFunction(IntInputFunction input);
    // Asks for a text (empty at first) with the text dialog; false when cancelled.
    static bool askText(QWidget* parent, const QString& title, const QString& label, QString& text);

    // The members are public: users of the widget read the actions directly.
    QMenu* m_menu = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_setValueAction = nullptr;
    QAction* m_copyDownAction = nullptr;
    QAction* m_cancelContAction = nullptr;
    QAction* m_insertRowAction = nullptr;
    QAction* m_duplicateRowAction = nullptr;
    QAction* m_deleteRowAction = nullptr;
    QAction* m_renameRowAction = nullptr;
    QAction* m_insertColumnAction = nullptr;
    QAction* m_duplicateColumnAction = nullptr;
    QAction* m_deleteColumnAction = nullptr;
    QAction* m_renameColumnAction = nullptr;
    paste_behavior m_pasteBehavior = normal_paste;

public Q_SLOTS:
    void actCopiaTriggered();
    // Copy, then clear the contents.
    void actTagliaTriggered();
    // paste() with normal_paste, expandPaste() otherwise.
    void actIncollaTriggered();
    void actImpostaValTriggered();
    void actCopiaGiuTriggered();
    void actCancContTriggered();
    void actInserisciRowTriggered();
    void actDuplicaRowTriggered();
    void actEliminaRowTriggered();
    void actRinominaRowTriggered();
    void actInserisciColTriggered();
    void actDuplicaColTriggered();
    void actEliminaColTriggered();
    void actRinominaColTriggered();
    // A right click: on a cell without cell widget the cell gets an item ("\n") when it has
    // none and the menu pops up at the cursor; elsewhere nothing.
    void contextMenuRequested(const QPoint& point);
    // Asks for a number of rows (1 to 2147483647) and appends that many.
    void actAddRigheTriggered();

protected Q_SLOTS:
    // Every selected cell gets `str`, without dialog.
    void impostaValore(QString& str);
    // Does nothing.
    void addRighe(QString& val);

protected:
    // Sets the custom context-menu policy and builds the menu of all fourteen actions and the two
    // separators, a child of the widget.
    QMenu* createDefaultMenu();
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Pastes the clipboard block at the first selected range: a single cell anchors a block of
    // any size, a larger range must have the block's size. A line with fewer fields than the
    // first line leaves the cells beyond its last field as they are.
    void paste();
    // Appends the rows and/or columns the block needs past the current cell, then paste().
    void expandPaste();
    // The cell's item gets `text`, or a new item with it is set there.
    void setCellText(int row, int column, const QString& text);

private:
    void init();
    QAction* makeAction(const char* text, const char* icon, action_type type, void (iSpreadWidget::*slot)());
};

// A small value editor: ok() emits valueChanged with its line edit's text (empty without one)
// and closes; cancel() closes.
class AMBREL_EXPORT iImpostaValoreWidget : public QWidget {
    Q_OBJECT

public:
    explicit iImpostaValoreWidget(QWidget* parent = nullptr);
    ~iImpostaValoreWidget() override;

    QLineEdit* getLineEdit() const { return m_lineEdit; }
    void setLineEdit(QLineEdit* edit) { m_lineEdit = edit; }

public Q_SLOTS:
    void ok();
    void cancel();

Q_SIGNALS:
    void valueChanged(QString val);

private:
    QLineEdit* m_lineEdit = nullptr;
};
