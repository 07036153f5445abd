/*
 * Offers a button whose popup turns a design code and a number of verticals into the two
 * correlation factors and writes them to the edited criteria. initWidget builds the popup once;
 * after that recalcCoeffs copies table values into the two spin boxes whenever a combo box
 * changes, the property is refreshed or the popup opens. acceptAndClose reads the spin boxes, not
 * the table, so typed figures count. The spin boxes are therefore the one place where the pending
 * result is held.
 */
#include "plugins/Yeltin/mPropEditItemCalcCoeffCorr.h"

#include "plugins/Yeltin/mCorrelationFactors.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "family/model/mCriterionGroup.h"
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

mPropEditItemCalcCoeffCorr::mPropEditItemCalcCoeffCorr() = default;
mPropEditItemCalcCoeffCorr::~mPropEditItemCalcCoeffCorr() = default;

const char* mPropEditItemCalcCoeffCorr::getHandledType() const {
    return "mCalcCoeffCorrelazione";
}

// Compares the row's bool across the selection, not the factors; with no targets bound there is
// nothing to differ from, so the answer is false.
bool mPropEditItemCalcCoeffCorr::compareProperty(Kestrum* object, unsigned index) {
    const iTargetList* targets = getTargets();
    if (!targets || targets->empty())
        return false;
    return targetsDiffer<bool>(object, index);
}

void mPropEditItemCalcCoeffCorr::initValue() {
    readLastTarget(m_value);
}

void mPropEditItemCalcCoeffCorr::initWidget() {
    setText(tr8("Calcola valori"));
    auto* content = new QWidget;
    content->setObjectName("correlationContent");
    // The widgets below are created without a parent; the layouts installed on content hand them
    // over to it, which also settles who deletes them.
    auto* column = new QVBoxLayout(content);
    auto* grid = new QGridLayout;
    column->addLayout(grid, 0);

    m_code = new QComboBox;
    m_code->setObjectName("code");
    // The item order is the code index of correlationFactors: 0, 1 and 2 select the rows in the
    // table's own order.
    for (const char* code : {"NTC 2018", "NTC 2008", "EC"})
        m_code->addItem(tr8(code), QVariant());
    m_code->setToolTip(tr8("Norma"));
    m_verticals = new QComboBox;
    m_verticals->setObjectName("verticals");
    // The item index is the table column, so n verticals sit at index n - 1: 1 at index 0, 9 at
    // index 8, and the \">=10\" item added after the loop at index 9.
    for (int n = 1; n <= 9; ++n)
        m_verticals->addItem(tr8("%1").arg(n, 0, 10, QChar(' ')), QVariant());
    m_verticals->addItem(tr8(">=%1").arg(10, 0, 10, QChar(' ')), QVariant());
    m_verticals->setToolTip(tr8("Numero di verticali indagate"));
    m_xi3 = new iDoubleSpinBox;
    m_xi3->setObjectName("xi3");
    m_xi4 = new iDoubleSpinBox;
    m_xi4->setObjectName("xi4");
    auto richLabel = [](const char* text) {
        auto* label = new QLabel(tr8(text));
        // The Greek letter is written as a character entity, which is decoded in rich text; as
        // plain text the label would show the entity itself.
        label->setTextFormat(Qt::RichText);
        return label;
    };
    grid->addWidget(new QLabel(tr8("Norma")), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(new QLabel(tr8("N verticali")), 1, 0);
    grid->addWidget(m_verticals, 1, 1);
    grid->addWidget(richLabel("&#958;3"), 2, 0);
    grid->addWidget(m_xi3, 2, 1);
    grid->addWidget(richLabel("&#958;4"), 3, 0);
    grid->addWidget(m_xi4, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(0);
    column->addLayout(buttons);
    auto* ok = new QPushButton(QIcon(), tr8("Ok"));
    ok->setObjectName("ok");
    auto* cancel = new QPushButton(QIcon(), tr8("Annulla"));
    cancel->setObjectName("cancel");
    for (QPushButton* button : {ok, cancel}) {
        // A default QSizePolicy is fixed in both directions, so the buttons keep their size hint
        // instead of stretching with the popup.
        button->setSizePolicy(QSizePolicy());
        button->setToolTip(QString());
        buttons->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
    }

    m_popup = new iPopupWidget(this);
    m_popup->setWidget(content);
    m_popup->setCloseButtonVisible(false);

    // The signals are connected after both lists are filled, so filling them does not run
    // recalcCoeffs. The spin boxes get their first figures from updateFromProperty or from opening
    // the popup.
    m_code->setCurrentIndex(0);
    connect(this, &QPushButton::clicked, this, &mPropEditItemCalcCoeffCorr::clicked);
    connect(m_code, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mPropEditItemCalcCoeffCorr::recalcCoeffs);
    connect(m_verticals, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mPropEditItemCalcCoeffCorr::recalcCoeffs);
    connect(ok, &QPushButton::clicked, this, &mPropEditItemCalcCoeffCorr::acceptAndClose);
    // Cancel goes straight to the popup and bypasses acceptAndClose, so nothing is written.
    connect(cancel, &QPushButton::clicked, m_popup, &iPopupWidget::closeWidget);
}

void mPropEditItemCalcCoeffCorr::updateFromProperty() {
    recalcCoeffs();
}

// Overwrites both spin boxes, typed figures included. Before initWidget the combo boxes are null
// and the call does nothing.
void mPropEditItemCalcCoeffCorr::recalcCoeffs() {
    if (!m_code || !m_verticals)
        return;
    double xi3 = 0, xi4 = 0;
    // An empty combo box selection has index -1, which the table lookup refuses; the spin boxes
    // then keep what they show.
    if (!yeltin::correlationFactors(m_code->currentIndex(), m_verticals->currentIndex(), xi3, xi4))
        return;
    m_xi3->setValue(xi3);
    m_xi4->setValue(xi4);
}

void mPropEditItemCalcCoeffCorr::clicked() {
    // Comes before the popup is shown, so figures typed during an earlier opening do not reappear.
    recalcCoeffs();
    m_popup->exec(QCursor::pos());
}

void mPropEditItemCalcCoeffCorr::acceptAndClose() {
    // Read once before the write starts, so every criterion receives the same pair even if the
    // writing refreshes this item and resets the spin boxes.
    const double xi3 = m_xi3->value(), xi4 = m_xi4->value();
    // The whole loop is handed over as one callable; calling the protocol per target or per
    // property would split the edit into several changes.
    writeThroughProtocol([&] {
        for (Kestrum* target : *getTargets()) {
            if (!dynamic_cast<mCriterionGroup*>(target))
                continue;
            for (auto [name, value] : {std::pair{"xi3", xi3}, std::pair{"xi4", xi4}}) {
                // The try block encloses a single property, so a mismatch on \"xi3\" still lets
                // \"xi4\" and the remaining targets be written.
                try {
                    target->setPropertyValue<double>(name, value);
                } catch (const TypeMismatchError&) {
                    // a criterion without the factor: left as it is
                }
            }
        }
    });
    // Stands outside the callable, so the popup closes even when the protocol does not run it.
    m_popup->closeWidget();
}

bool mPropEditItemCalcCoeffCorr::getValue() const {
    return m_value;
}

void mPropEditItemCalcCoeffCorr::setAll(bool value) {
    writeAll<bool>(value);
}

void mPropEditItemCalcCoeffCorr::notifySingleChanged() {
    setAll(m_value);
}

void mPropEditItemCalcCoeffCorr::updateWidgetsValue() {
    recalcCoeffs();
}
