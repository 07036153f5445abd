#pragma once
// The dialog in which the user gives the site of a site search: an address line, the latitude
// (-90..90 degrees) and the longitude (-180..180 degrees), and the buttons "Ok" and "Annulla".
// "Ok" accepts (QDialog::accepted), "Annulla" and Escape reject. The window title is
// "Ricerca del sito" (translated).
//
// setUrl keeps the address of the page that would serve the search; the dialog shows nothing of
// it (the site is typed in). The fields keep what was typed from one opening to the next.
// GUI thread only.

#include "orbisk_export.h"

#include <QDialog>
#include <QUrl>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

class ORBISK_EXPORT OrbiskBrowserDialog : public QDialog {
    Q_OBJECT

public:
    explicit OrbiskBrowserDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OrbiskBrowserDialog() override;

    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }

    QString getAddress() const;
    double getLongitude() const;
    double getLatitude() const;

    QLineEdit* addressField() const { return m_address; }
    QDoubleSpinBox* latitudeField() const { return m_latitude; }
    QDoubleSpinBox* longitudeField() const { return m_longitude; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QUrl m_url;
    QLineEdit* m_address = nullptr;
    QDoubleSpinBox* m_latitude = nullptr;
    QDoubleSpinBox* m_longitude = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
