/*
 * Counts, sums, prints and streams reinforcing bars and brackets, from one group of equal bars up
 * to a list of sections placed at abscissas z. A bar group is a count and one diameter, so bars of
 * another diameter are converted by area when added or removed. The rectangular section keeps
 * three groups (vertex, valle, monte), the circular one a single group behind the same setters.
 * xReinforcement shares its sections through ref_ptr: getAt hands out the stored object, while
 * deepcopy clones. Each Read takes fields and nested frames in the order its Write put them, so
 * the two must change together.
 */
#include "engine/wall/model/xReinforcement.h"

#include "engine/wall/model/xFormat.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kQuarterPi = std::numbers::pi / 4.0;

// A bar count from a real number of bars, never negative.
unsigned int barCount(double n) {
    // Written as a negation so that NaN also gives 0.
    if (!(n > 0.0))
        return 0;
    // Converting a double beyond the range of unsigned int is undefined, so larger counts stop at
    // the maximum.
    if (n >= static_cast<double>(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(n);
}

// Two texts joined by "+", an empty one leaving the other alone.
std::string joinTexts(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + "+" + b;
}

} // namespace

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinforcementBar)

double xReinforcementBar::area() const {
    return nBars * barArea();
}

double xReinforcementBar::barArea() const {
    return kQuarterPi * diameter * diameter;
}

void xReinforcementBar::addBars(int n) {
    // Summed in long long, because a negative n added to the unsigned nBars would wrap to a huge
    // count; 2 bars and n = -5 give 0.
    const long long sum = static_cast<long long>(nBars) + n;
    nBars = sum < 0 ? 0u : static_cast<unsigned int>(sum);
}

void xReinforcementBar::calcBarNumFromArea(double A) {
    const double a = barArea();
    // With no area to cover, or no diameter to cover it with, the group is emptied but keeps its
    // diameter.
    if (A <= 0.0 || !(a > 0.0)) {
        nBars = 0;
        return;
    }
    // Rounded up so that the bars cover A: 1000 mm² in Ø16 (201.06 mm² each) is 4.97, hence 5
    // bars.
    nBars = barCount(std::ceil(A / a));
}

// The areas are compared through d² (π/4 cancels), so whole-millimetre diameters give exact
// bar counts: removing one of three equal bars leaves two, not ceil(2 + rounding) = 3.
void xReinforcementBar::addArm(int n, int d) {
    // An empty group takes over n and d as they are. A zero diameter must end here too, since the
    // conversion below divides by its square.
    if (nBars == 0 || diameter == 0.0) {
        nBars = barCount(n);
        diameter = d;
        return;
    }
    if (d == diameter) {
        addBars(n);
        return;
    }
    // Rounded down: the group never credits more steel than the bars placed (6Ø16 + 1Ø20 gives
    // 7Ø16, 1407 mm² of the 1520 mm² drawn, never 8Ø16).
    const double added = std::floor(n * (static_cast<double>(d) * d) / (diameter * diameter));
    // The clamp keeps the cast to int defined. For a negative n the floor moves away from zero:
    // taking one Ø20 from a Ø16 group is -1.56, so 2 bars go.
    addBars(static_cast<int>(std::clamp(added, -2147483648.0, 2147483647.0)));
}

// Rounds the remainder up, so the group still covers the area left: 4Ø20 less 1Ø16 is 1600 - 256 =
// 1344, which over 400 is 3.36, and 4 bars stay.
void xReinforcementBar::eraseArm(int n, int d) {
    const double D2 = diameter * diameter;
    double left = nBars * D2 - n * (static_cast<double>(d) * d); // A / (π/4)
    // Less than a thousandth of one bar counts as rounding noise, which the ceil would otherwise
    // turn into a whole bar. Removing more than the group holds ends at 0 here as well.
    if (left < D2 / 1000.0)
        left = 0.0;
    if (left > 0.0 && D2 > 0.0)
        nBars = barCount(std::ceil(left / D2));
    else
        nBars = 0;
}

void xReinforcementBar::Write(outstream& os) const {
    os << nBars << diameter;
}

void xReinforcementBar::Read(instream& is, int) {
    is >> nBars >> diameter;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBracket)

void xBracket::Default() {
    NArms = 2;
    Diameter = 0.0;
    Step = 0.0;
}

double xBracket::Asw() const {
    return NArms * kQuarterPi * Diameter * Diameter;
}

double xBracket::AswForStep() const {
    // Brackets cannot lie closer than their own diameter, so a zero or tiny Step divides by
    // Diameter instead. Two arms of Ø8 at 200 give 100.5 / 200 = 0.503 mm²/mm.
    const double length = std::max(Diameter, Step);
    if (length < 0.001)
        return 0.0;
    return Asw() / length;
}

void xBracket::Write(outstream& os) const {
    os << NArms << Diameter << Step;
}

void xBracket::Read(instream& is, int) {
    is >> NArms >> Diameter >> Step;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBracketSettings)

void xBracketSettings::reset() {
    NArms = 2;
    MinStep = 0.0;
    MaxStep = 0.0;
    StepIncr = 0.0;
    bar.reset();
}

void xBracketSettings::Write(outstream& os) const {
    os << MinStep << MaxStep << StepIncr;
    bar.pub_write(os);
}

void xBracketSettings::Read(instream& is, int) {
    is >> MinStep >> MaxStep >> StepIncr;
    bar.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinfCrossSection)

void xReinfCrossSection::reset() {
    bracket.Default();
    z = 0.0;
}

xReinforcementBar& xReinfCrossSection::getAf(TipoFerro2d t) {
    switch (t) {
    case FERRO_VALLE:
        return AValleEff();
    case FERRO_MONTE:
        return AMonteEff();
    default:
        return AVerticeEff();
    }
}

void xReinfCrossSection::setBracket(const xBracket& b) {
    bracket.setDiameter(b.getDiameter());
    bracket.setNArms(b.getNArms());
    bracket.setStep(b.getStep());
}

void xReinfCrossSection::zeroAf() {
    const xReinforcementBar none;
    SetAfMonte(none);
    SetAfValle(none);
    SetAfVertex(none);
}

std::string xReinfCrossSection::groupText(const xReinforcementBar& g, const char* symbol) {
    // A group without bars or without diameter gives an empty text, which joinTexts then leaves
    // out together with its "+".
    if (g.area() < std::numeric_limits<double>::epsilon())
        return {};
    std::string text = std::to_string(g.nBars);
    if (symbol)
        text += symbol;
    // The small addition keeps a diameter stored as 15.9999 from being cut to 15.
    text += std::to_string(static_cast<long long>(g.diameter + 0.001));
    return text;
}

// factor converts the step to the unit shown: Ø8 at 200 mm with factor 0.1 gives "1Ø8/20" when
// symbol is "Ø".
std::string xReinfCrossSection::bracketText(const char* symbol, double factor) const {
    std::string text = "1";
    if (symbol)
        text += symbol;
    text += std::to_string(static_cast<long long>(bracket.getDiameter()));
    text += "/";
    // The spacing truncated to two decimals, then written as "%lg".
    const double spacing =
        static_cast<double>(static_cast<long long>(bracket.getStep() * factor * 100.0)) / 100.0;
    text += dastel::formatGeneral(spacing);
    return text;
}

void xReinfCrossSection::Write(outstream& os) const {
    os << z;
    bracket.pub_write(os);
}

void xReinfCrossSection::Read(instream& is, int) {
    is >> z;
    bracket.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinfRectSection)

void xReinfRectSection::reset() {
    xReinfCrossSection::reset();
    cornerBars = true;
    vertex.reset();
    valle.reset();
    monte.reset();
}

// The new object has no owner yet; deepcopy puts it straight into a ref_ptr, which then deletes
// it.
xReinfRectSection* xReinfRectSection::clone() const {
    return new xReinfRectSection(*this);
}

double xReinfRectSection::Atot() const {
    return vertex.area() + valle.area() + monte.area();
}

void xReinfRectSection::SetAfMonte(const xReinforcementBar& g) {
    monte.nBars = g.nBars;
    monte.diameter = g.diameter;
}

void xReinfRectSection::SetAfValle(const xReinforcementBar& g) {
    valle.nBars = g.nBars;
    valle.diameter = g.diameter;
}

void xReinfRectSection::SetAfVertex(const xReinforcementBar& g) {
    vertex.nBars = g.nBars;
    vertex.diameter = g.diameter;
}

void xReinfRectSection::getBarString(const char* symbol, std::string& first, std::string& second) const {
    std::string corners;
    // Half of the corner bars belong to each face, so they appear in both texts: 4Ø20 at the
    // corners and 3Ø16 in monte give "2Ø20+3Ø16" as first.
    if (vertex.nBars > 0)
        corners = groupText(xReinforcementBar(vertex.nBars / 2, vertex.diameter), symbol);
    first = joinTexts(corners, groupText(monte, symbol));
    second = joinTexts(corners, groupText(valle, symbol));
}

std::string xReinfRectSection::getBracketString(const char* symbol, double factor) const {
    return bracketText(symbol, factor) + "/" + std::to_string(bracket.getNArms());
}

double xReinfRectSection::AMonte() const {
    // The corner bars are shared equally between the two faces, so AMonte and AValle add up to
    // Atot.
    return monte.area() + 0.5 * vertex.area();
}

double xReinfRectSection::AValle() const {
    return valle.area() + 0.5 * vertex.area();
}

bool xReinfRectSection::hasAfVertex() const {
    return cornerBars && vertex.area() > 0.0;
}

void xReinfRectSection::Write(outstream& os) const {
    // The qualified name is essential: a plain pub_write would be the virtual call to this class's
    // own frame, which calls Write again without end.
    xReinfCrossSection::pub_write(os);
    os << cornerBars;
    vertex.pub_write(os);
    valle.pub_write(os);
    monte.pub_write(os);
}

void xReinfRectSection::Read(instream& is, int) {
    xReinfCrossSection::pub_read(is);
    is >> cornerBars;
    vertex.pub_read(is);
    valle.pub_read(is);
    monte.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinfCircSection)

void xReinfCircSection::reset() {
    xReinfCrossSection::reset();
    bars.reset();
}

xReinfCircSection* xReinfCircSection::clone() const {
    return new xReinfCircSection(*this);
}

double xReinfCircSection::Atot() const {
    return bars.area();
}

// All three setters end in the one group of the circle, so they overwrite each other: after
// setting monte, valle and vertex in turn, only the last group remains.
void xReinfCircSection::SetAfMonte(const xReinforcementBar& g) {
    SetAfValle(g);
}

void xReinfCircSection::SetAfValle(const xReinforcementBar& g) {
    bars.nBars = g.nBars;
    bars.diameter = g.diameter;
}

void xReinfCircSection::SetAfVertex(const xReinforcementBar& g) {
    SetAfValle(g);
}

void xReinfCircSection::getBarString(const char* symbol, std::string& first, std::string& second) const {
    first = groupText(bars, symbol);
    second = "--";
}

std::string xReinfCircSection::getBracketString(const char* symbol, double factor) const {
    return bracketText(symbol, factor);
}

void xReinfCircSection::setBracket(const xBracket& b) {
    xReinfCrossSection::setBracket(b);
    // A circular section takes diameter and step from b but is set to two arms, whatever b has.
    bracket.setNArms(2);
}

void xReinfCircSection::Write(outstream& os) const {
    xReinfCrossSection::pub_write(os);
    bars.pub_write(os);
}

void xReinfCircSection::Read(instream& is, int) {
    xReinfCrossSection::pub_read(is);
    bars.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinforcement)

osg::ref_ptr<xReinfCrossSection> xReinforcement::getAt(double z, double tol) const {
    // Takes the first match in list order, not the nearest: with sections at 0 and 80, z = 70 and
    // tol = 100 return the one at 0. The result is the stored section, so changes through it show
    // in this object; no match gives an empty pointer.
    for (const osg::ref_ptr<xReinfCrossSection>& section : sections)
        if (section.valid() && std::fabs(z - section->z) < tol)
            return section;
    return {};
}

// The clones are gathered in a local list and moved in at the end, so copying from itself works
// and an exception leaves the old sections in place. Null entries stay null, which keeps the
// positions equal.
void xReinforcement::deepcopy(const xReinforcement& other) {
    std::vector<osg::ref_ptr<xReinfCrossSection>> copies;
    copies.reserve(other.sections.size());
    for (const osg::ref_ptr<xReinfCrossSection>& section : other.sections)
        copies.emplace_back(section.valid() ? section->clone() : nullptr);
    sections = std::move(copies);
}

void xReinforcement::Write(outstream& os) const {
    os << static_cast<int>(sections.size());
    for (const osg::ref_ptr<xReinfCrossSection>& section : sections) {
        // The class name goes ahead of the frame because Read must know which type to create
        // before it can call pub_read.
        os << ioClass(section.get());
        if (section.valid())
            section->pub_write(os);
    }
}

// Sections are appended as they are read, so a failure leaves the ones read before it.
void xReinforcement::Read(instream& is, int) {
    // The old sections are gone from here on, even when reading fails later.
    sections.clear();
    int count = 0;
    is >> count;
    dastel::checkVectorCount(is, count, 4 + dastel::kMinFrameBytes, "xReinforcement");
    for (int i = 0; i < count; ++i) {
        std::string name;
        is >> name;
        osg::ref_ptr<xReinfCrossSection> section;
        // A new section class needs a branch here, or reading a list that contains it ends in the
        // StreamError below.
        if (name == "xReinfCircSection")
            section = new xReinfCircSection;
        else if (name == "xReinfRectSection")
            section = new xReinfRectSection;
        else
            throw dastel::StreamError(iTranslate("classe armatura sconosciuta"));
        // Appended before its frame is read, so a section whose pub_read throws is itself left in
        // the list, possibly half filled.
        sections.push_back(section);
        section->pub_read(is);
    }
}
