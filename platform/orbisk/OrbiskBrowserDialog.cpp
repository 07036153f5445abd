/*
 * Builds a small modal-capable form for typing a site as an address line and a pair of angles. The
 * constructor creates the fields and buttons and wires them to accept and reject, and the getters
 * read the widgets directly, so a value is current at any moment and not only after acceptance.
 */
#include "platform/orbisk/OrbiskBrowserDialog.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using lingwe::tr8;

// Shared by both angles: the limit is applied on either side of zero, so angleField(90.0, ...)
// gives -90 to 90 and a larger value set by code is clamped to 90.
QDoubleSpinBox* angleField(double limit, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setRange(-limit, limit);
    // Values are rounded to this many decimals: 41.89021049 is held as 41.890210.
    field->setDecimals(6);
    field->setSingleStep(0.1);
    field->setSuffix(QStringLiteral(" °"));
    field->setLocale(QLocale::c()); // the decimal point, whatever the user's locale
    field->setAccelerated(true);
    return field;
}

} // namespace

OrbiskBrowserDialog::OrbiskBrowserDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setWindowTitle(tr8("Ricerca del sito"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setMinimumWidth(320);
    m_latitude = angleField(90.0, this);
    m_latitude->setObjectName(QStringLiteral("latitude"));
    m_longitude = angleField(180.0, this);
    m_longitude->setObjectName(QStringLiteral("longitude"));

    // Created without a parent; the outer layout takes ownership in addLayout below.
    auto* form = new QFormLayout;
    form->addRow(tr8("Indirizzo"), m_address);
    form->addRow(tr8("Latitudine"), m_latitude);
    form->addRow(tr8("Longitudine"), m_longitude);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr8("Ok"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(tr8("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

OrbiskBrowserDialog::~OrbiskBrowserDialog() = default;

void OrbiskBrowserDialog::setUrl(const QUrl& url) {
    m_url = url;
}

QString OrbiskBrowserDialog::getAddress() const {
    return m_address->text();
}

double OrbiskBrowserDialog::getLongitude() const {
    return m_longitude->value();
}

// The number alone, without the degree suffix, already rounded and within the field's range.
double OrbiskBrowserDialog::getLatitude() const {
    return m_latitude->value();
}
