/*
 * Puts a button in the property grid that opens a popup for working out a soil's shear modulus G
 * from Poisson's ratio and either Eed or E. updateFromProperty fills the boxes from the last
 * target, and an edit or a change of mode runs recalcG, which writes the result to the disabled
 * shear box. These figures reach the soils only in popupClosed, which copies them to each target
 * that is a soil. initWidget must come first, since the other steps use the widgets it creates.
 * The property's own bool takes a separate path through m_value and setAll.
 */
#include "plugins/Sodrik/mPropEditItemCalcElasticProperties.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "family/model/mTerrenoGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using lingwe::tr8;
} // namespace

mPropEditItemCalcElasticProperties::mPropEditItemCalcElasticProperties() = default;
mPropEditItemCalcElasticProperties::~mPropEditItemCalcElasticProperties() = default;

const char* mPropEditItemCalcElasticProperties::getHandledType() const {
    return "mCalcElasticProperties";
}

bool mPropEditItemCalcElasticProperties::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<bool>(object, index);
}

void mPropEditItemCalcElasticProperties::initValue() {
    readLastTarget(m_value);
}

void mPropEditItemCalcElasticProperties::initWidget() {
    setText(tr8("Calcola G"));
    setToolTip(tr8("Calcola il modulo di taglio G dal coefficiente di Poisson e da Eed o da E. "
                   "Con G calcolato da Eed il modulo elastico E del terreno resta quello del riquadro: "
                   "E ed Eed sono dati distinti del calcolo della paratia."));
    auto* content = new QWidget;
    content->setObjectName("elasticContent");
    auto* column = new QVBoxLayout(content);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    m_mode = new QComboBox;
    m_mode->setObjectName("mode");
    // The position of an entry is its meaning: recalcG and cmbIndexChanged take index 0 as Eed and
    // 1 as E, so reordering the entries means changing both methods.
    m_mode->addItem(tr8("Calcola G in funzione di Eed"), QVariant());
    m_mode->addItem(tr8("Calcola G in funzione di E"), QVariant());
    auto box = [](const char* name) {
        auto* spin = new iDoubleSpinBox;
        spin->setObjectName(name);
        spin->setMinimum(0.0);
        return spin;
    };
    m_poisson = box("poisson");
    // The cap keeps 1 - nu at 0.5 or more, so the division in recalcG never meets zero. At exactly
    // 0.5 the Eed formula gives G = 0.
    m_poisson->setMaximum(0.5);
    m_young = box("young");
    m_edometric = box("edometric");
    m_shear = box("shear");
    m_shear->setEnabled(false);
    m_youngLabel = new QLabel(tr8("E [Kg/cmq]"));
    m_edometricLabel = new QLabel(tr8("Eed [Kg/cmq]"));
    grid->addWidget(new QLabel(tr8("Tipo di correlazione")), 0, 0);
    grid->addWidget(m_mode, 0, 1);
    grid->addWidget(new QLabel(tr8("Coefficiente di Poisson")), 1, 0);
    grid->addWidget(m_poisson, 1, 1);
    grid->addWidget(m_youngLabel, 2, 0);
    grid->addWidget(m_young, 2, 1);
    grid->addWidget(m_edometricLabel, 3, 0);
    grid->addWidget(m_edometric, 3, 1);
    grid->addWidget(new QLabel(tr8("G [Kg/cmq]")), 4, 0);
    grid->addWidget(m_shear, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(0);
    column->addLayout(buttons);
    auto* close = new QPushButton(QIcon(), tr8("Chiudi"));
    close->setObjectName("close");
    close->setSizePolicy(QSizePolicy());
    close->setToolTip(QString());
    buttons->addWidget(close, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(close, &QPushButton::clicked, this, &mPropEditItemCalcElasticProperties::popupClosed);

    m_popup = new iPopupWidget(this);
    m_popup->setWidget(content);
    m_popup->setCloseButtonVisible(false);

    // The starting state is set by hand because the signals are connected only further down; it
    // has to agree with what cmbIndexChanged(0) would show.
    m_mode->setCurrentIndex(0);
    m_edometric->show();
    m_edometricLabel->show();
    m_young->hide();
    m_youngLabel->hide();
    recalcG();

    connect(this, &QPushButton::clicked, this, &mPropEditItemCalcElasticProperties::clicked);
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mPropEditItemCalcElasticProperties::cmbIndexChanged);
    // The shear box is left out because recalcG itself writes to it; connected, it would make
    // recalcG call itself.
    for (iDoubleSpinBox* spin : {m_poisson, m_young, m_edometric})
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &mPropEditItemCalcElasticProperties::recalcG);
}

void mPropEditItemCalcElasticProperties::updateFromProperty() {
    const iTargetList* targets = getTargets();
    // A null m_poisson stands for widgets not built yet, so a refresh that comes before initWidget
    // does nothing.
    if (!m_poisson || !targets || targets->empty())
        return;
    auto* soil = dynamic_cast<mTerrenoGroup*>(targets->back());
    if (!soil)
        return;
    {
        // The guards end with this block, so they cover the four loads but not the recalcG call
        // after it.
        iQSigBreak poisson(m_poisson), young(m_young), edometric(m_edometric), shear(m_shear);
        m_poisson->setValue(soil->get_poisson());
        m_young->setValue(soil->get_youngmod());
        m_edometric->setValue(soil->get_edometricmod());
        m_shear->setValue(soil->get_shearmod());
    }
    // Replaces the stored G just loaded with the one that follows from the current mode and the
    // other boxes.
    recalcG();
}

void mPropEditItemCalcElasticProperties::clicked() {
    m_popup->exec(QCursor::pos());
}

void mPropEditItemCalcElasticProperties::cmbIndexChanged(int index) {
    m_edometric->setVisible(index == 0);
    m_edometricLabel->setVisible(index == 0);
    m_young->setVisible(index == 1);
    m_youngLabel->setVisible(index == 1);
    recalcG();
}

void mPropEditItemCalcElasticProperties::recalcG() {
    const double nu = m_poisson->value();
    double e = m_young->value();
    // In Eed mode E is first derived from Eed and kept local, so the E box stays as it was. With
    // nu = 0.25 and Eed = 120, e = 120 * 0.625 / 0.75 = 100 and G = 100 / 2.5 = 40. In the other
    // mode the E box is used directly.
    if (m_mode->currentIndex() == 0)
        e = m_edometric->value() * ((1 - nu) - 2 * nu * nu) / (1 - nu);
    m_shear->setValue(e / (2 * (nu + 1)));
}

void mPropEditItemCalcElasticProperties::popupClosed() {
    // The values are read once before any write, so all the soils get the same set even if a write
    // should cause the boxes to be refilled. E and Eed are both written, including the one hidden
    // by the current mode.
    const double nu = m_poisson->value(), e = m_young->value(), eed = m_edometric->value(),
                 g = m_shear->value();
    writeThroughProtocol([&] {
        for (Kestrum* target : *getTargets()) {
            auto* soil = dynamic_cast<mTerrenoGroup*>(target);
            // Targets of another class are skipped, and the loop goes on to the rest.
            if (!soil)
                continue;
            soil->set_poisson(nu);
            soil->set_youngmod(e);
            soil->set_edometricmod(eed);
            soil->set_shearmod(g);
        }
    });
    m_popup->closeWidget();
}

bool mPropEditItemCalcElasticProperties::getValue() const {
    return m_value;
}

void mPropEditItemCalcElasticProperties::setAll(bool value) {
    writeAll<bool>(value);
}

void mPropEditItemCalcElasticProperties::notifySingleChanged() {
    // Sends the bool last read by initValue to the targets again; the four elastic values are not
    // part of this write.
    setAll(m_value);
}
