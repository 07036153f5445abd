/*
 * Shows the anchor tool's values in a two-row panel and keeps panel and tool in step both ways. An
 * edit goes from the widget's signal through a slot to the tool's setter; the tool's change signal
 * then comes back to an update handler, which sets the widget under a signal guard so that the
 * round ends there. The tool holds the values and the panel keeps no copy beyond what its widgets
 * show. loadState and saveState carry the same values to and from the settings, with the material
 * and criterion stored as ids.
 */
#include "plugins/Bevrin/pCreateAnchorGroupIACBItem.h"

#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "product/ui/pLayFilterComboBoxWidget.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QLabel>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// The inclination label's key names the degree sign, which a catalogue supplies; without one the
// sign itself is shown rather than the key.
QString inclinationLabel() {
    const char* key = "Inclinazione [no_ascii_degree]";
    const QString text = tr8(key);
    // Text equal to the key is taken as a missing translation, so a catalogue entry that merely
    // repeats the key also shows the sign.
    return text == QLatin1String(key) ? QString::fromUtf8("Inclinazione [\u00b0]") : text;
}

// A null object, or one of another class, gives an empty link instead of an error, which is how an
// empty choice in a combo box reaches the tool.
template <class T> osg::observer_ptr<T> linkTo(iNodeGroup* object) {
    return osg::observer_ptr<T>(dynamic_cast<T*>(object));
}

// The unique id of a linked object; -1 when the link is empty or its object is gone.
template <class T> int uidOf(const osg::observer_ptr<T>& link) {
    osg::ref_ptr<T> object;
    // Locking holds the object while its id is read, so it cannot be deleted between the test and
    // the call.
    return link.lock(object) ? int(object->getUniqueId()) : -1;
}

// Every real-valued field starts at zero, so the panel accepts no negative length, angle or force;
// only the arrow step differs between fields.
iDoubleSpinBox* newField(double step) {
    auto* field = new iDoubleSpinBox(nullptr);
    field->setMinimum(0.0);
    field->setSingleStep(step);
    return field;
}

} // namespace

pCreateAnchorGroupIACBItem::pCreateAnchorGroupIACBItem() {
    // The layout and the widgets placed in it become children of this container, which is why none
    // of them is deleted by hand.
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(4);
    // Puts a label at the given column and its field one to the right, so each pair takes two
    // columns. For example place(1, 4, ...) puts the inclination label in column 4 and its field
    // in column 5 of the second row; the next pair starts at column 6.
    const auto place = [grid](int row, int column, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), row, column);
        grid->addWidget(field, row, column + 1);
    };
    // The first argument limits the list to anchor materials and the last names the layer they
    // come from; the criterion box below works the same way.
    m_mat = new pLayFilterComboBoxWidget({"pAnchorMaterialGroup"}, true, "mMaterialsLayer");
    place(0, 0, tr8("Materiale"), m_mat);
    m_crit = new pLayFilterComboBoxWidget({"pAnchorCriterionGroup"}, true, "mCriterionsLayer");
    place(1, 0, tr8("Criterio"), m_crit);
    m_dist = newField(0.05);
    place(0, 2, tr8("Distanza testa paratia [m]"), m_dist);
    // A tendon is a few centimetres thick: one arrow step is a millimetre.
    m_cable = newField(0.001);
    place(1, 2, tr8("Diametro tirante [m]"), m_cable);
    m_bulbDiam = newField(0.05);
    place(0, 4, tr8("Diametro bulbo [m]"), m_bulbDiam);
    m_angle = newField(0.5);
    place(1, 4, inclinationLabel(), m_angle);
    m_freelength = newField(0.05);
    place(0, 6, tr8("Lunghezza cavo [m]"), m_freelength);
    m_bulblength = newField(0.05);
    place(1, 6, tr8("Lunghezza bulbo [m]"), m_bulblength);
    m_number = new iIntSpinBox(nullptr);
    // The panel offers no count below one, while the other numeric fields may go down to zero.
    m_number->setMinimum(1);
    m_number->setSingleStep(1);
    place(0, 8, tr8("Numero "), m_number);
    m_prestress = newField(100.0);
    place(1, 8, tr8("Pretensione [Kg]"), m_prestress);
    addWidget(container, QString());

    // The tool's values first, the widgets' signals after: building the panel changes nothing on
    // the tool.
    using P = pCreateAnchorGroupIACBItem;
    // If the panel is built without an anchor tool, the fields keep their initial values and the
    // slots connected below do nothing.
    if (pCreateAnchorGroupIA* ia = tool()) {
        ia->amatChanged.connect(this, &P::updateMat);
        m_mat->setValue(ia->get_amat().get());
        ia->acritChanged.connect(this, &P::updateCrit);
        m_crit->setValue(ia->get_acrit().get());
        m_dist->setValue(ia->get_dist_wall_top());
        ia->dist_wall_topChanged.connect(this, &P::updateDist);
        m_cable->setValue(ia->get_cableDiam());
        ia->cableDiamChanged.connect(this, &P::updateCable);
        m_bulbDiam->setValue(ia->get_bulbDiam());
        ia->bulbDiamChanged.connect(this, &P::updateBulbDiam);
        m_angle->setValue(ia->get_angleDeg());
        ia->angleDegChanged.connect(this, &P::updateAngle);
        m_freelength->setValue(ia->get_freelength());
        ia->freelengthChanged.connect(this, &P::updateFreelength);
        m_bulblength->setValue(ia->get_bulblength());
        ia->bulblengthChanged.connect(this, &P::updateBulblength);
        m_number->setValue(ia->get_number());
        ia->numberChanged.connect(this, &P::updateNumber);
        m_prestress->setValue(ia->get_prestress());
        ia->prestressChanged.connect(this, &P::updatePrestress);
    }
    // valueChanged can have several overloads, so the one carrying the chosen object or the number
    // is named explicitly.
    const auto selected = qOverload<iNodeGroup*>(&pLayFilterComboBoxWidget::valueChanged);
    const auto real = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_mat, selected, this, &P::matChanged);
    connect(m_crit, selected, this, &P::critChanged);
    connect(m_dist, real, this, &P::distChanged);
    connect(m_cable, real, this, &P::cableChanged);
    connect(m_bulbDiam, real, this, &P::bulboChanged);
    connect(m_angle, real, this, &P::alphaChanged);
    connect(m_freelength, real, this, &P::freelengthChanged);
    connect(m_bulblength, real, this, &P::bulblengthChanged);
    connect(m_number, qOverload<int>(&QSpinBox::valueChanged), this, &P::numberChanged);
    connect(m_prestress, real, this, &P::prestressChanged);
    // Called last, when the fields are filled and both directions are connected.
    sigIAStateChanged();
}

pCreateAnchorGroupIACBItem::~pCreateAnchorGroupIACBItem() = default;

// Looked up on each call instead of being stored, so the panel never keeps a stale pointer. The
// result is null when the interactor is absent or of another class, and callers must test it.
pCreateAnchorGroupIA* pCreateAnchorGroupIACBItem::tool() const {
    return dynamic_cast<pCreateAnchorGroupIA*>(getInteractor());
}

// ---- tool to widget -----------------------------------------------------------------------------

void pCreateAnchorGroupIACBItem::updateMat(Kestrum*, pAnchorMaterialObserver value) {
    // The guard lasts until the function returns and so covers setValue; without it the widget
    // would report the tool's own value back as if the user had chosen it.
    iQSigBreak guard(m_mat);
    m_mat->setValue(value.get());
}

void pCreateAnchorGroupIACBItem::updateCrit(Kestrum*, pAnchorCriterionObserver value) {
    iQSigBreak guard(m_crit);
    m_crit->setValue(value.get());
}

// Generates one tool-to-widget handler per numeric field. The guard matters here because a spin
// box rounds to its decimals: an echo could replace the tool's exact value with the rounded one on
// display.
#define BEVRIN_UPDATE_FIELD(handler, field, Type)                                                                      \
    void pCreateAnchorGroupIACBItem::handler(Kestrum*, Type value) {                                                   \
        iQSigBreak guard(field);                                                                                       \
        field->setValue(value);                                                                                        \
    }

// Each line pairs a handler with its widget; Type must be that of the property, int for the count
// and double for the rest.
BEVRIN_UPDATE_FIELD(updateDist, m_dist, double)
BEVRIN_UPDATE_FIELD(updateCable, m_cable, double)
BEVRIN_UPDATE_FIELD(updateBulbDiam, m_bulbDiam, double)
BEVRIN_UPDATE_FIELD(updateAngle, m_angle, double)
BEVRIN_UPDATE_FIELD(updateFreelength, m_freelength, double)
BEVRIN_UPDATE_FIELD(updateBulblength, m_bulblength, double)
BEVRIN_UPDATE_FIELD(updateNumber, m_number, int)
BEVRIN_UPDATE_FIELD(updatePrestress, m_prestress, double)
#undef BEVRIN_UPDATE_FIELD

// ---- widget to tool -----------------------------------------------------------------------------

void pCreateAnchorGroupIACBItem::matChanged(iNodeGroup* object) {
    // Choosing no material passes an empty link on, and the tool then refuses acceptance until one
    // is chosen.
    if (pCreateAnchorGroupIA* ia = tool())
        ia->set_amat(linkTo<pAnchorMaterialGroup>(object));
}

void pCreateAnchorGroupIACBItem::critChanged(iNodeGroup* object) {
    if (pCreateAnchorGroupIA* ia = tool())
        ia->set_acrit(linkTo<pAnchorCriterionGroup>(object));
}

// Generates the opposite direction. Stepping the angle from 15.0 to 15.5 calls alphaChanged(15.5),
// which calls set_angleDeg(15.5); the tool's signal then updates the preview anchor and returns to
// updateAngle, where the guard stops it.
#define BEVRIN_FIELD_SLOT(slot, setter, Type)                                                                          \
    void pCreateAnchorGroupIACBItem::slot(Type value) {                                                                \
        if (pCreateAnchorGroupIA* ia = tool())                                                                         \
            ia->setter(value);                                                                                         \
    }

// Two slot names differ from their property: bulboChanged sets the bulb diameter, not its length,
// and alphaChanged sets the inclination.
BEVRIN_FIELD_SLOT(distChanged, set_dist_wall_top, double)
BEVRIN_FIELD_SLOT(cableChanged, set_cableDiam, double)
BEVRIN_FIELD_SLOT(bulboChanged, set_bulbDiam, double)
BEVRIN_FIELD_SLOT(alphaChanged, set_angleDeg, double)
BEVRIN_FIELD_SLOT(freelengthChanged, set_freelength, double)
BEVRIN_FIELD_SLOT(bulblengthChanged, set_bulblength, double)
BEVRIN_FIELD_SLOT(numberChanged, set_number, int)
BEVRIN_FIELD_SLOT(prestressChanged, set_prestress, double)
#undef BEVRIN_FIELD_SLOT

// ---- state ----------------------------------------------------------------------------------------

void pCreateAnchorGroupIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    pCreateAnchorGroupIA* ia = tool();
    if (!ia)
        return;
    // The cast to long selects the overload that looks an object up by id; -1, the default, is the
    // id that saveState writes for no object.
    m_mat->setValue(long(settings.read("mat", -1).toInt()));
    // The object now shown is read back and set explicitly, because the box may send no signal
    // when its choice stays the same. If the signal did come, this second call brings an equal
    // value.
    ia->set_amat(linkTo<pAnchorMaterialGroup>(m_mat->getValue(m_mat->currentIndex())));
    m_crit->setValue(long(settings.read("crit", -1).toInt()));
    ia->set_acrit(linkTo<pAnchorCriterionGroup>(m_crit->getValue(m_crit->currentIndex())));
    // The tool's current value serves as the default, so a missing key leaves it as it is: with no
    // stored angle, 15.0 is read and set again.
    ia->set_dist_wall_top(settings.read("dist", ia->get_dist_wall_top()).toDouble());
    ia->set_cableDiam(settings.read("cableDiam", ia->get_cableDiam()).toDouble());
    ia->set_bulbDiam(settings.read("bulbDiam", ia->get_bulbDiam()).toDouble());
    ia->set_angleDeg(settings.read("angleDeg", ia->get_angleDeg()).toDouble());
    ia->set_freelength(settings.read("freelength", ia->get_freelength()).toDouble());
    ia->set_bulblength(settings.read("bulblength", ia->get_bulblength()).toDouble());
    ia->set_number(settings.read("number", ia->get_number()).toInt());
    ia->set_prestress(settings.read("prestress", ia->get_prestress()).toDouble());
}

// Writes the tool's values, not the widgets' rounded ones. The keys must stay equal to those in
// loadState, or a value silently falls back to its default.
void pCreateAnchorGroupIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    pCreateAnchorGroupIA* ia = tool();
    if (!ia)
        return;
    // Stores an id instead of a pointer, and -1 when nothing is linked or the linked object has
    // been deleted.
    settings.write("mat", uidOf(ia->get_amat()));
    settings.write("crit", uidOf(ia->get_acrit()));
    settings.write("dist", ia->get_dist_wall_top());
    settings.write("cableDiam", ia->get_cableDiam());
    settings.write("bulbDiam", ia->get_bulbDiam());
    settings.write("angleDeg", ia->get_angleDeg());
    settings.write("freelength", ia->get_freelength());
    settings.write("bulblength", ia->get_bulblength());
    settings.write("number", ia->get_number());
    settings.write("prestress", ia->get_prestress());
}

// The stream functions are empty because the panel's values persist through loadState and
// saveState instead.
void pCreateAnchorGroupIACBItem::read(iInStream&, int) {}
void pCreateAnchorGroupIACBItem::write(iOutStream&) {}
