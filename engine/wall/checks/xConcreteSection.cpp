/*
 * Designs and checks the bars and stirrups of rectangular and circular concrete sections. Each
 * section is held twice: as bar groups in reinforcement, and as a polygon with placed bars in
 * libSection, which the library solves. build comes first because it creates libSection.
 * beginDesign then sets the minimum steel, and AxialDesign and ShearDesign raise it load by load,
 * so one section can be run through a series of combinations. A change to the bar groups reaches
 * the solver only through setReinfBars. For a check, setReinforcement loads a given layout before
 * getAbsMresist and ShearChek are asked for strengths.
 */
#include "engine/wall/checks/xConcreteSection.h"

#include "engine/sections/BaseDomain.h"
#include "engine/sections/ClsSLUModel.h"
#include "engine/sections/MarvishGeometry.h"
#include "engine/sections/Section.h"
#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


// Tolerance and iteration limit of the strain solver and of the resisting-moment search.
constexpr double kSolveTol = 1e-4;
constexpr double kResistTol = 1e-7;
constexpr int kMaxIter = 20;

// The fewest bars of the group's diameter whose area covers A (0 when A ≤ 0 or without
// diameter). An area that is a whole number of bars, up to rounding, gives that number, so
// the area of n bars gives n again and not n + 1.
unsigned int barsForArea(const xReinforcementBar& group, double A) {
    const double a = group.barArea();
    // The negated test also turns away a NaN bar area, so the division below has a positive
    // divisor.
    if (A <= 0.0 || !(a > 0.0))
        return 0;
    const double q = A / a;
    const double whole = std::round(q);
    // With bars of area 314.16, A = 1000 gives q = 3.18 and so 4 bars, while q = 9.0000000001
    // counts as 9.
    const double n = std::abs(q - whole) <= 1e-9 * std::max(1.0, whole) ? whole : std::ceil(q);
    // Converting a double beyond the unsigned range is undefined, so huge counts stop at the
    // largest value.
    return n >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(n);
}

} // namespace

// ---------------------------------------------------------------------------------------------
double designSection::getsf(double N, double M) {
    // Without a moment there is no bending direction to search, so the resisting moment is passed
    // as 0 and the solver is not run.
    if (M == 0.0)
        return CalculateSF(M, 0.0);
    // The resistance is taken on the side towards which M bends, since unequal faces resist
    // differently in the two directions.
    return CalculateSF(M, getAbsMresist(N, M >= 0.0));
}

// ---------------------------------------------------------------------------------------------
ConcreteSection::ConcreteSection(xReinforcement_Settings* settings) : settings(settings) {}

// The copy shares the settings object but gets its own library domains, so placing bars in one
// section leaves the other as it was.
ConcreteSection::ConcreteSection(const ConcreteSection& other)
    : designSection(other), settings(other.settings) {
    if (other.libSection) {
        libSection = std::make_unique<marvish::Section>();
        for (int i = 0; i < other.libSection->getNumComponents(); ++i)
            libSection->Add_Domain(other.libSection->getComponent(i)->getCopy());
    }
}

ConcreteSection& ConcreteSection::operator=(const ConcreteSection& other) {
    if (this == &other)
        return *this;
    settings = other.settings;
    // The new section is built aside and then moved in. When other has none, the empty pointer
    // clears the one held here.
    std::unique_ptr<marvish::Section> copy;
    if (other.libSection) {
        copy = std::make_unique<marvish::Section>();
        for (int i = 0; i < other.libSection->getNumComponents(); ++i)
            copy->Add_Domain(other.libSection->getComponent(i)->getCopy());
    }
    libSection = std::move(copy);
    return *this;
}

// Defined here, where Section.h is included, because deleting libSection needs the complete
// marvish::Section type.
ConcreteSection::~ConcreteSection() = default;

// Chooses the class from the dynamic type of prop and returns it already built but without bars.
// The settings must be of the matching shape; a mismatch, a null prop or another shape gives
// nullptr.
ConcreteSection* ConcreteSection::createClsSection(const xCrossSecProp* prop,
                                                   osg::ref_ptr<xReinforcement_Settings>& settings) {
    osg::ref_ptr<ConcreteSection> section;
    if (const auto* circle = dynamic_cast<const xCircSecProp*>(prop)) {
        auto* rules = dynamic_cast<xCircularReinfSettings*>(settings.get());
        if (!rules)
            return nullptr;
        section = new circ_ConcreteSection(2.0 * circle->getRadius(), rules);
    } else if (const auto* rect = dynamic_cast<const xRectSecProp*>(prop)) {
        auto* rules = dynamic_cast<xRectReinfSettings*>(settings.get());
        if (!rules)
            return nullptr;
        // The wall bends across its thickness: the bars lie in rows along the wall (the
        // width) and the lever arm runs through the depth.
        section = new rect_ConcreteSection(rect->getWidth(), rect->getDepth(), rules);
    } else {
        return nullptr;
    }
    if (!section->build())
        return nullptr;
    // release gives up the reference without deleting the object, so the caller has to take the
    // result into a ref_ptr of its own. On the failure path above, the ref_ptr deletes the section
    // instead.
    return section.release();
}

double ConcreteSection::cover() const {
    return settings ? settings->getCover() : 0.0;
}

const xMaterialProps& ConcreteSection::materials() const {
    // Static, so the reference returned for a section without settings stays valid after the call.
    static const xMaterialProps defaults;
    return settings ? settings->materials : defaults;
}

// Starts a fresh library section with a single domain, the component 0 that placeBars fills later.
// Bars placed in an earlier section go with it, so setReinfBars must follow before solving.
void ConcreteSection::buildLibSection(int n, const double* x, const double* y) {
    libSection = std::make_unique<marvish::Section>();

    const xMaterialProps& m = materials();
    marvish::ClsSLUModel model;
    marvish::ClsAData& data = model.getModel();
    const double hardening = m.steel.getEpostYeld();
    data.Es = m.steel.Es();
    data.gammaC = m.concrete.getGammaC();
    data.gammaS = m.steel.getGammaS();
    data.Rck = m.concrete.getRck();
    data.alphaCC = m.concrete.getAlfaCC();
    data.fyk = m.steel.Fyk();
    data.confK = 1.0;
    data.epsC2 = m.concrete.getEc2();
    data.epsCU = m.concrete.getEcu();
    // The library takes the post-yield modulus as a fraction of Es.
    data.kHard = data.Es != 0.0 ? hardening / data.Es : 0.0;
    // A steel branch that is flat after yield is flagged separately from its slope. A hardening
    // modulus of 1000 with Es = 200000 gives kHard = 0.005 and flag 0; a modulus of 0 gives kHard
    // = 0 and flag 1.
    data.accPlastic = std::abs(hardening) < 1e-7 ? 1 : 0;
    data.epsSU = m.steel.Eud();
    data.epsSC = m.steel.Eud();
    data.resistenteATrazione = 0;
    data.ftu = 0.0;
    data.epsTU = 0.01;
    data.fts = 0.0;
    data.epsCT = 1e-6;
    data.gammaCT = 1.5;

    auto* domain = new marvish::ClsDomain;
    domain->setExternBoundary(n, x, y);
    domain->setMatModel(&model);
    domain->set_Nomg(1.0);
    domain->setName("Esist.");
    libSection->Add_Domain(domain);
}

void ConcreteSection::placeBars(const std::vector<BarPos>& bars) {
    if (!libSection || libSection->getNumComponents() < 1)
        return;
    std::vector<marvish::SteelBar> steel(bars.size());
    // The library takes the bar radius while BarPos holds the diameter: a bar of 20 is passed as
    // 10.
    for (std::size_t i = 0; i < bars.size(); ++i)
        steel[i].setPosR(bars[i].x, bars[i].y, bars[i].diameter / 2.0);
    libSection->getComponent(0)->setBars(static_cast<int>(steel.size()), steel.data());
}

// Turns the sign of bending into the angle of the moment, 0 or π, and searches for the resistance
// under the axial force N. It returns 0 both before build and when the search does not succeed, so
// 0 can also mean that no result was found.
double ConcreteSection::getAbsMresist(double N, bool positive) {
    if (!libSection)
        return 0.0;
    marvish::Deform plane;
    double M = 0.0, Mq = 0.0;
    if (libSection->get_MResistente(N, positive ? 0.0 : std::numbers::pi, M, Mq, kResistTol, &plane, kMaxIter, false))
        return M;
    return 0.0;
}

// ---------------------------------------------------------------------------------------------
rect_ConcreteSection::rect_ConcreteSection(double b, double h, xRectReinfSettings* settings)
    : ConcreteSection(settings), b(b), h(h), reinforcement(new xReinfRectSection) {}

rect_ConcreteSection::rect_ConcreteSection(const rect_ConcreteSection& other)
    : ConcreteSection(other), b(other.b), h(other.h),
      reinforcement(other.reinforcement ? new xReinfRectSection(*other.reinforcement)
                                        : new xReinfRectSection) {}

rect_ConcreteSection& rect_ConcreteSection::operator=(const rect_ConcreteSection& other) {
    if (this == &other)
        return *this;
    ConcreteSection::operator=(other);
    b = other.b;
    h = other.h;
    // A deep copy, so designing one section does not change the bars of the other; a missing
    // source layout becomes an empty one.
    reinforcement = other.reinforcement ? new xReinfRectSection(*other.reinforcement) : new xReinfRectSection;
    return *this;
}

rect_ConcreteSection::~rect_ConcreteSection() = default;

rect_ConcreteSection* rect_ConcreteSection::clone() const {
    return new rect_ConcreteSection(*this);
}

const xRectReinfSettings* rect_ConcreteSection::getSettings() const {
    return dynamic_cast<const xRectReinfSettings*>(settings.get());
}

bool rect_ConcreteSection::build() {
    // The outline is centred on the origin with the depth h along y, the axes that setReinfBars
    // uses for its bar positions.
    const double x[4] = {-b / 2.0, b / 2.0, b / 2.0, -b / 2.0};
    const double y[4] = {-h / 2.0, -h / 2.0, h / 2.0, h / 2.0};
    buildLibSection(4, x, y);
    return true;
}

// Rebuilds the whole bar list of the library section from the bar groups; call it after each
// change to reinforcement and before solving.
void rect_ConcreteSection::setReinfBars() {
    if (!libSection)
        return;
    const double c = cover();
    // The cover is measured to the bar centres, as no bar radius is taken off. With b = 300 and
    // cover 50 the corner bars stand at x = ±100.
    const double hx = (b - 2.0 * c) / 2.0;
    const double hy = (h - 2.0 * c) / 2.0;
    std::vector<BarPos> bars;
    const xReinforcementBar& corner = reinforcement->vertex;
    if (reinforcement->cornerBars && corner.barArea() > 0.0 && corner.nBars > 0) {
        bars.push_back({-hx, -hy, corner.diameter});
        bars.push_back({hx, -hy, corner.diameter});
        bars.push_back({hx, hy, corner.diameter});
        bars.push_back({-hx, hy, corner.diameter});
    }
    // n bars evenly spaced strictly between the corner positions of a face.
    auto face = [&](const xReinforcementBar& group, double y) {
        for (unsigned int k = 1; k <= group.nBars; ++k) {
            // Dividing by n + 1 keeps the face bars off the corners: for hx = 100, three bars fall
            // at x = -50, 0 and 50.
            const double t = static_cast<double>(k) / (group.nBars + 1.0);
            bars.push_back({-hx + t * 2.0 * hx, y, group.diameter});
        }
    };
    // valle is the face at +y and monte the one at -y; Incrementa relies on the same sides when it
    // compares strains.
    face(reinforcement->valle, hy);
    face(reinforcement->monte, -hy);
    placeBars(bars);
}

// Drops the previous layout and starts from the minimum steel. Call it once before a series of
// loads, not between them, or the steel found for earlier loads is lost.
void rect_ConcreteSection::beginDesign(double z) {
    reinforcement = new xReinfRectSection;
    reinforcement->z = z;
    const xRectReinfSettings* rules = getSettings();
    if (!rules)
        return;
    const double Ac = b * h;
    const double d = rules->getBarDiam();
    reinforcement->cornerBars = rules->cornerBars;
    if (rules->cornerBars)
        reinforcement->vertex = xReinforcementBar(4, d);
    else
        reinforcement->vertex.diameter = 0.0;
    reinforcement->valle.diameter = d;
    reinforcement->monte.diameter = d;

    // Each face is credited with half of the corner bars.
    const double Av2 = reinforcement->vertex.area() * 0.5;
    // For b × h = 300 × 500, 0.5 % per face and corner bars of 16, a face needs 750 - 402 = 348,
    // hence 2 bars of 201. At 0.2 % the corner bars already cover the 300 needed and the face gets
    // none.
    reinforcement->valle.nBars = barsForArea(reinforcement->valle, Ac * rules->percMinValle / 100.0 - Av2);
    reinforcement->monte.nBars = barsForArea(reinforcement->monte, Ac * rules->percMinMonte / 100.0 - Av2);

    const xBracketSettings& stirrups = rules->bracketSettings;
    // The lightest stirrups the settings allow, at the maximum step; ShearDesign replaces them
    // only with a stronger set.
    reinforcement->setBracket(xBracket(stirrups.bar.diameter, stirrups.getNArms(), stirrups.getMaxStep()));
}

// Makes one design step: adds bars to the more strained long face, then restores the required
// ratio between the two faces. Missing corner bars come first and take up a step of their own.
void rect_ConcreteSection::Incrementa(const marvish::Deform& plane, const xRectReinfSettings& rules) {
    xReinfRectSection& r = *reinforcement;
    if (r.cornerBars && r.vertex.barArea() > 0.0 && r.vertex.nBars == 0) {
        r.vertex.nBars = 4;
        return;
    }
    // Mean strain of each long face: the library's plane has ε = e0 + kx·y − ky·x.
    const double sU = std::abs(plane.e0 - (h / 2.0) * plane.kx);
    const double sD = std::abs(plane.e0 + (h / 2.0) * plane.kx);
    if (sU > sD)
        r.monte.addBars(static_cast<int>(std::min(rules.getStep(), 2147483647u)));
    else
        r.valle.addBars(static_cast<int>(std::min(rules.getStep(), 2147483647u)));

    const double ratio = rules.percCompTesa / 100.0;
    const double Av2 = r.vertex.area() * 0.5;
    // At 100 % both faces are brought up to the larger area. barsForArea returns the same count
    // for a whole number of bars, so the levelling itself adds nothing to the larger face.
    if (std::abs(ratio - 1.0) < 1e-5) {
        const double A = std::max(r.monte.area(), r.valle.area());
        r.monte.nBars = barsForArea(r.monte, A);
        r.valle.nBars = barsForArea(r.valle, A);
    } else if (ratio > 1e-5) {
        // Only monte is raised here, never valle. With a ratio of 0.5, 6 valle bars and 4 corner
        // bars of the same diameter, monte needs 0.5 · (6 + 2) - 2 = 2 bars.
        const double A = std::max(r.monte.area() + Av2, ratio * (r.valle.area() + Av2)) - Av2;
        r.monte.nBars = barsForArea(r.monte, std::max(0.0, A));
    }
}

// Adds bars until the strain solver finds equilibrium (code 1) for N and M. It goes on from the
// present layout, so repeated calls keep what earlier loads required. The result true means that
// settings were there; it is also returned when the loop stops at a steel limit, so the strength
// has to be read from a check.
bool rect_ConcreteSection::AxialDesign(double N, double M) {
    const xRectReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    const double Ac = b * h;
    setReinfBars();
    marvish::Deform plane;
    int code = libSection ? libSection->solve(N, M, 0.0, plane, kSolveTol, kMaxIter) : 0;
    while (code != 1) {
        const double before = reinforcement->Atot();
        Incrementa(plane, *rules);
        setReinfBars();
        const double Av2 = reinforcement->vertex.area() * 0.5;
        const double upstream = (reinforcement->monte.area() + Av2) / Ac * 100.0;
        const double downstream = (reinforcement->valle.area() + Av2) / Ac * 100.0;
        // Tested after the bars were added and before solving again: the layout that reaches the
        // limit on either face is kept, but not solved here.
        if (rules->percMaxMonte <= upstream || rules->percMaxValle <= downstream)
            break;
        // A bar step of 0 adds no area, and without this exit the loop would not end.
        if (!(reinforcement->Atot() > before))
            break;
        if (!libSection)
            break;
        code = libSection->solve(N, M, 0.0, plane, kSolveTol, kMaxIter);
    }
    return true;
}

bool rect_ConcreteSection::ShearDesign(double V) {
    const xRectReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    xRectShear shear;
    const xBracket candidate = shear.reinforcementDesign(b, h, V, rules);
    // Stirrups are compared by steel area per unit length, so over several loads the strongest set
    // remains.
    if (candidate.AswForStep() > reinforcement->getBracket().AswForStep())
        reinforcement->setBracket(candidate);
    return true;
}

bool rect_ConcreteSection::ShearChek(double V, xShear& shear) {
    const xRectReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    shear.setVd(V);
    // The qualified call runs the xShear version with these dimensions even when shear is an
    // object of a derived class.
    shear.xShear::calcShearStrength(b, h, rules->getCover(), rules->materials, reinforcement->getBracket());
    return true;
}

// Hands out the section's own layout, not a copy. Clone it before changing it independently, as
// designTrave does for checkReinf.
osg::ref_ptr<xReinfCrossSection> rect_ConcreteSection::getReinforcement() {
    return reinforcement;
}

bool rect_ConcreteSection::setReinforcement(const osg::ref_ptr<xReinfCrossSection>& r) {
    const auto* rect = dynamic_cast<const xReinfRectSection*>(r.get());
    if (!libSection || !rect)
        return false;
    // The layout is copied in, so later changes to r do not reach this section until it is set
    // again.
    reinforcement = new xReinfRectSection(*rect);
    setReinfBars();
    return true;
}

// ---------------------------------------------------------------------------------------------
circ_ConcreteSection::circ_ConcreteSection(double D, xCircularReinfSettings* settings)
    : ConcreteSection(settings), D(D), reinforcement(new xReinfCircSection) {}

circ_ConcreteSection::circ_ConcreteSection(const circ_ConcreteSection& other)
    : ConcreteSection(other), D(other.D),
      reinforcement(other.reinforcement ? new xReinfCircSection(*other.reinforcement)
                                        : new xReinfCircSection) {}

circ_ConcreteSection& circ_ConcreteSection::operator=(const circ_ConcreteSection& other) {
    if (this == &other)
        return *this;
    ConcreteSection::operator=(other);
    D = other.D;
    reinforcement = other.reinforcement ? new xReinfCircSection(*other.reinforcement) : new xReinfCircSection;
    return *this;
}

circ_ConcreteSection::~circ_ConcreteSection() = default;

circ_ConcreteSection* circ_ConcreteSection::clone() const {
    return new circ_ConcreteSection(*this);
}

const xCircularReinfSettings* circ_ConcreteSection::getSettings() const {
    return dynamic_cast<const xCircularReinfSettings*>(settings.get());
}

bool circ_ConcreteSection::build() {
    // A polygon of 40 corners on the circle stands in for it; its area is about 0.4 % below that
    // of the full circle, which the steel ratios use.
    constexpr int n = 40;
    double x[n], y[n];
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * std::numbers::pi * k / n;
        x[k] = D / 2.0 * std::cos(a);
        y[k] = D / 2.0 * std::sin(a);
    }
    buildLibSection(n, x, y);
    return true;
}

void circ_ConcreteSection::setReinfBars() {
    if (!libSection)
        return;
    const double R = D / 2.0 - cover();
    const xReinforcementBar& group = reinforcement->bars;
    std::vector<BarPos> bars;
    for (unsigned int k = 0; k < group.nBars; ++k) {
        // The bars are spread evenly from angle 0: 8 bars stand 45° apart. With no bars the loop
        // does not run, so nothing is divided by zero.
        const double a = 2.0 * std::numbers::pi * k / group.nBars;
        bars.push_back({R * std::cos(a), R * std::sin(a), group.diameter});
    }
    placeBars(bars);
}

void circ_ConcreteSection::beginDesign(double z) {
    reinforcement = new xReinfCircSection;
    reinforcement->z = z;
    const xCircularReinfSettings* rules = getSettings();
    if (!rules)
        return;
    const double Ac = std::numbers::pi * D * D / 4.0;
    reinforcement->bars.diameter = rules->getBarDiam();
    // For D = 600, 1 % and bars of 20, the area needed is 2827.4, exactly 9 bars of 314.16.
    reinforcement->bars.nBars = barsForArea(reinforcement->bars, Ac * rules->percMinArmCls / 100.0);
    const xBracketSettings& stirrups = rules->bracketSettings;
    reinforcement->setBracket(xBracket(stirrups.bar.diameter, 2, stirrups.getMaxStep()));
}

// Adds bars until the safety factor reaches 1, unlike the rectangular design, which waits for the
// strain solver. It also starts from the present layout and returns true when the steel limit ends
// the loop.
bool circ_ConcreteSection::AxialDesign(double N, double M) {
    const xCircularReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    const double Ac = std::numbers::pi * D * D / 4.0;
    xReinforcementBar& group = reinforcement->bars;
    double rho = group.area() / Ac * 100.0;
    setReinfBars();
    double sf = getsf(N, M);
    // The limit is tested before adding, so the last step may pass it. With D = 600, bars of 20, a
    // step of 2 and a limit of 4 %, 35 bars (3.89 %) can still become 37 (4.11 %), which are kept.
    while (sf < 1.0 && rho <= rules->percMaxArmCls) {
        const double before = group.area();
        group.addBars(static_cast<int>(std::min(rules->getStep(), 2147483647u)));
        rho = group.area() / Ac * 100.0;
        // getsf reads the bars in libSection, so they must be placed again before the new factor
        // is computed.
        setReinfBars();
        if (!(group.area() > before))
            break;
        sf = getsf(N, M);
    }
    return true;
}

bool circ_ConcreteSection::ShearDesign(double V) {
    const xCircularReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    xCircShear shear;
    const xBracket candidate = shear.reinforcementDesign(D, V, rules);
    if (candidate.AswForStep() > reinforcement->getBracket().AswForStep())
        reinforcement->setBracket(candidate);
    return true;
}

bool circ_ConcreteSection::ShearChek(double V, xShear& shear) {
    const xCircularReinfSettings* rules = getSettings();
    if (!rules)
        return false;
    shear.setVd(V);
    double bw = 0.0, d = 0.0;
    // Fills bw and d with the rectangle that represents the circle in the shear formulas; it takes
    // the radius, not the diameter.
    xCircShear::equivalentRectangle(D / 2.0, rules->getCover(), bw, d);
    shear.xShear::calcShearStrength(bw, d, rules->getCover(), rules->materials, reinforcement->getBracket());
    return true;
}

osg::ref_ptr<xReinfCrossSection> circ_ConcreteSection::getReinforcement() {
    return reinforcement;
}

bool circ_ConcreteSection::setReinforcement(const osg::ref_ptr<xReinfCrossSection>& r) {
    const auto* circle = dynamic_cast<const xReinfCircSection*>(r.get());
    // Needs a prior build and a circular layout; otherwise the present bars stay and the result is
    // false.
    if (!libSection || !circle)
        return false;
    reinforcement = new xReinfCircSection(*circle);
    setReinfBars();
    return true;
}
