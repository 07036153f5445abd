/*
 * Builds the panel of spin boxes for a clip-box tool's six extents and carries values between the
 * two. A single index order, xmax, xmin, ymax, ymin, zmax, zmin, ties together the labels, the
 * spin boxes, the state keys and the value arrays, so a change to it must be made in all of them.
 * Edits travel from a spin box through an xMaxChanged-style slot to the tool, and tool changes
 * return through the matching showXmax-style method. Loading and saving deal with the tool alone,
 * and the spin boxes follow by the same signals.
 */
#include "plugins/Zarrow/iMakeBoxFrom1PointIACBItem.h"

#include "plugins/Zarrow/iClipBoxTools.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The state keys, in the order of the spin boxes.
const char* const ZarrowExtentKeys[6] = {"xmax", "xmin", "ymax", "ymin", "zmax", "zmin"};

} // namespace

iMakeBoxFrom1PointIACBItem::iMakeBoxFrom1PointIACBItem() {
    // The labels and spin boxes are children of this widget and are destroyed with it, so m_fields
    // holds plain pointers that need no delete.
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    const char* const labels[6] = {"+ x", "- x", "+ y", "- y", "+ z", "- z"};
    for (int i = 0; i < 6; ++i) {
        m_fields[i] = new iDoubleSpinBox(container);
        m_fields[i]->setObjectName(ZarrowExtentKeys[i]);
        // xmax, xmin on the first two columns, then y, then z; max on the top row.
        const int row = i % 2;
        // Each axis takes a label column and a field column: "- y" has i = 3, so row 1, label in
        // column 2 and spin box in column 3.
        const int column = (i / 2) * 2;
        grid->addWidget(new QLabel(iTranslate(labels[i]), container), row, column);
        grid->addWidget(m_fields[i], row, column + 1);
    }
    using P = iMakeBoxFrom1PointIACBItem;
    // The base must already know its interactor here, since the values are copied and the tool's
    // signals connected only in this constructor.
    if (iMakeBoxFrom1PointIA* ia = tool()) {
        const double values[6] = {ia->get_xmax(), ia->get_xmin(), ia->get_ymax(),
                                  ia->get_ymin(), ia->get_zmax(), ia->get_zmin()};
        // Filled before valueChanged is connected below, so showing the starting values does not
        // call the tool's setters.
        for (int i = 0; i < 6; ++i)
            m_fields[i]->setValue(values[i]);
        ia->xmaxChanged.connect(this, &P::showXmax);
        ia->xminChanged.connect(this, &P::showXmin);
        ia->ymaxChanged.connect(this, &P::showYmax);
        ia->yminChanged.connect(this, &P::showYmin);
        ia->zmaxChanged.connect(this, &P::showZmax);
        ia->zminChanged.connect(this, &P::showZmin);
    }
    // Names the double overload explicitly, because in Qt 5 valueChanged also has a QString
    // overload and its bare address would be ambiguous.
    const auto real = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_fields[0], real, this, &P::xMaxChanged);
    connect(m_fields[1], real, this, &P::xMinChanged);
    connect(m_fields[2], real, this, &P::yMaxChanged);
    connect(m_fields[3], real, this, &P::yMinChanged);
    connect(m_fields[4], real, this, &P::zMaxChanged);
    connect(m_fields[5], real, this, &P::zMinChanged);
    addWidget(container, QString());
}

iMakeBoxFrom1PointIACBItem::~iMakeBoxFrom1PointIACBItem() = default;

// Looks the tool up on every call instead of keeping a pointer; the cast gives null for no
// interactor or one of another class, which callers must check.
iMakeBoxFrom1PointIA* iMakeBoxFrom1PointIACBItem::tool() const {
    return dynamic_cast<iMakeBoxFrom1PointIA*>(getInteractor());
}

// Typing 5 leads to set_xmax(5), whose signal runs showXmax(5); the spin box already holds 5, so
// the exchange ends there.
void iMakeBoxFrom1PointIACBItem::xMaxChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_xmax(value);
}

void iMakeBoxFrom1PointIACBItem::xMinChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_xmin(value);
}

void iMakeBoxFrom1PointIACBItem::yMaxChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_ymax(value);
}

void iMakeBoxFrom1PointIACBItem::yMinChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_ymin(value);
}

void iMakeBoxFrom1PointIACBItem::zMaxChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_zmax(value);
}

void iMakeBoxFrom1PointIACBItem::zMinChanged(double value) {
    if (iMakeBoxFrom1PointIA* ia = tool())
        ia->set_zmin(value);
}

// The first argument, the object that sent the change, is not needed because each signal has its
// own method.
void iMakeBoxFrom1PointIACBItem::showXmax(Kestrum*, double value) {
    m_fields[0]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::showXmin(Kestrum*, double value) {
    m_fields[1]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::showYmax(Kestrum*, double value) {
    m_fields[2]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::showYmin(Kestrum*, double value) {
    m_fields[3]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::showZmax(Kestrum*, double value) {
    m_fields[4]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::showZmin(Kestrum*, double value) {
    m_fields[5]->setValue(value);
}

void iMakeBoxFrom1PointIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    iMakeBoxFrom1PointIA* ia = tool();
    if (!ia)
        return;
    // Text that is not a number also converts to 0.
    const double values[6] = {settings.read(ZarrowExtentKeys[0], QVariant()).toDouble(),
                              settings.read(ZarrowExtentKeys[1], QVariant()).toDouble(),
                              settings.read(ZarrowExtentKeys[2], QVariant()).toDouble(),
                              settings.read(ZarrowExtentKeys[3], QVariant()).toDouble(),
                              settings.read(ZarrowExtentKeys[4], QVariant()).toDouble(),
                              settings.read(ZarrowExtentKeys[5], QVariant()).toDouble()};
    // Going through the setters updates the spin boxes too, by way of the signals connected in the
    // constructor.
    ia->set_xmax(values[0]);
    ia->set_xmin(values[1]);
    ia->set_ymax(values[2]);
    ia->set_ymin(values[3]);
    ia->set_zmax(values[4]);
    ia->set_zmin(values[5]);
}

void iMakeBoxFrom1PointIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    iMakeBoxFrom1PointIA* ia = tool();
    if (!ia)
        return;
    // Taken from the tool rather than the spin boxes, so the stored numbers are the ones the tool
    // works with.
    const double values[6] = {ia->get_xmax(), ia->get_xmin(), ia->get_ymax(),
                              ia->get_ymin(), ia->get_zmax(), ia->get_zmin()};
    for (int i = 0; i < 6; ++i)
        settings.write(ZarrowExtentKeys[i], values[i]);
}
