#pragma once
// A file-name field: a line edit for the path, typed or pasted, and a browse button that opens
// the file-open dialog. Every finished edit of the line edit (also one that changed nothing,
// also with an empty text) and every file chosen with the button is reported with
// filenameChanged. Text set from code through getLineEdit() reports nothing.
//
// GUI thread only.

#include "ambrel_export.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

class AMBREL_EXPORT iStringFileNameWidget : public QWidget {
    Q_OBJECT

public:
    // `path` is the folder the browse dialog opens in, `wildcard` its file filter.
    explicit iStringFileNameWidget(const QString& path = "/home", const QString& wildcard = "Tutti i files (*.*)");
    ~iStringFileNameWidget() override;

    // The line edit's text.
    QString getFileName() const;
    QLineEdit* getLineEdit() const { return m_lineEdit; }
    QPushButton* getBrowseButton() const { return m_button; }

    // Take effect at the next browse.
    QString getPath() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QString getWildcard() const { return m_wildcard; }
    void setWildcard(const QString& wildcard) { m_wildcard = wildcard; }

    // How the browse button asks for a file: (parent, caption, start folder, filter) -> the
    // chosen name, empty when the user cancelled. QFileDialog::getOpenFileName by default.
    using OpenFileFunction =
        std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>;
    // Replaces it for every file-name widget (an empty function restores the default) and
    // returns the one before, so that tests can answer the dialog without showing it.
    static OpenFileFunction setOpenFileFunction(OpenFileFunction open);

Q_SIGNALS:
    void filenameChanged(QString file);

protected Q_SLOTS:
    // The line edit finished editing: filenameChanged with its text. Virtual, so that a class
    // built on the field can decide which finished edits it reports.
    virtual void editingFinished();
    // Opens the dialog titled "Apri file" in the path with the wildcard; a chosen file goes into
    // the line edit and is reported; a cancelled dialog changes nothing.
    void buttonClicked();

private:
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_button = nullptr;
    QString m_path;
    QString m_wildcard;
};
