/*
 * Shows calculations in the list with a mark on those that are not valid. Adding a node subscribes
 * the view to that calculation's validity and name signals, and both lead to updateCalcItem, which
 * rewrites the one entry from the calculation's present state.
 */
#include "plugins/Virrel/pCalculationsView.h"

#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QAbstractItemView>
#include <QListWidgetItem>
#include <QPainter>

namespace {
const char* const WarningImage = ":/images/critical.png";
}

pCalculationsView::pCalculationsView(QWidget* parent) : iLayerListView(parent) {
    setIconSize(QSize(32, 32));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

pCalculationsView::~pCalculationsView() = default;

QPixmap pCalculationsView::getObjectPixmap(osg::Node* node) {
    QPixmap pixmap = iLayerListView::getObjectPixmap(node);
    auto* calculation = dynamic_cast<pCalculationGroup*>(node);
    if (!calculation || calculation->get_isValid() || pixmap.isNull())
        return pixmap;
    QPixmap warning(WarningImage);
    if (warning.isNull())
        return pixmap;
    // The painter works on the local pixmap. QPixmap detaches when painted on, so a copy the base
    // class may hold keeps its plain icon.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The size is cut to whole pixels: a warning image 32 pixels wide is drawn 19 wide (19.2
    // truncated).
    painter.drawPixmap(QRect(0, 0, int(warning.width() * 0.6), int(warning.height() * 0.6)), warning);
    return pixmap;
}

void pCalculationsView::slotObjectAdded(osg::Node* node) {
    // The base goes first because updateCalcItem at the end needs the entry to exist and does
    // nothing without one.
    iLayerListView::slotObjectAdded(node);
    auto* calculation = dynamic_cast<pCalculationGroup*>(node);
    if (!calculation)
        return;
    // Once per object: a second add of the same object keeps one connection each.
    calculation->isValidChanged.disconnect(this);
    calculation->sigNameChanged.disconnect(this);
    calculation->isValidChanged.connect(this, &pCalculationsView::slotCalcValidChanged);
    calculation->sigNameChanged.connect(this, &pCalculationsView::slotCalcNameChanged);
    updateCalcItem(calculation);
}

void pCalculationsView::slotCalcValidChanged(Kestrum* object, bool) {
    // An object of another class becomes null in the cast, and updateCalcItem ignores null.
    updateCalcItem(dynamic_cast<pCalculationGroup*>(object));
}

void pCalculationsView::slotCalcNameChanged(Kestrum* object, std::string) {
    updateCalcItem(dynamic_cast<pCalculationGroup*>(object));
}

void pCalculationsView::updateCalcItem(pCalculationGroup* calculation) {
    if (!calculation)
        return;
    QListWidgetItem* item = getObjectItem(calculation);
    if (!item)
        return;
    QString text = QString::fromStdString(calculation->get_name());
    if (!calculation->get_isValid())
        text += lingwe::tr8(" - (Da calcolare)");
    const bool blocked = blockSignals(true); // the text is not a rename
    item->setIcon(QIcon(getObjectPixmap(calculation)));
    item->setText(text);
    // Puts back the earlier state instead of plain false, so a caller that had already blocked the
    // signals keeps them blocked.
    blockSignals(blocked);
    viewport()->update();
    // The text may have changed length. The layout is deferred to the event loop, so a run of
    // updates shares one pass.
    scheduleDelayedItemsLayout();
}
