#include "engine/wall/checks/xLimitStates.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/checks/xConcreteSection.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The spare value behind an out-of-range component: zeroed on every such access, so callers
// may write it without harm.
double spareComponent = 0.0;

// A built design section for the wall, or null; the reference is taken here.
osg::ref_ptr<ConcreteSection> makeSection(const xCrossSecProp* section,
                                          osg::ref_ptr<xReinforcement_Settings>& settings) {
    if (section == nullptr)
        return nullptr;
    return osg::ref_ptr<ConcreteSection>(ConcreteSection::createClsSection(section, settings));
}

// The bars of a reinforcement: diameter and count of the downstream, upstream and corner
// groups, which with the section decide what it resists.
struct BarLayout {
    double values[6] = {};

    explicit BarLayout(xReinfCrossSection& r) {
        const xReinforcementBar* groups[3] = {&r.AValleEff(), &r.AMonteEff(), &r.AVerticeEff()};
        for (int k = 0; k < 3; ++k) {
            values[2 * k] = groups[k]->diameter;
            values[2 * k + 1] = groups[k]->nBars;
        }
    }
};

// The key of a resisting moment: the bar layout, the axial force and the side.
std::array<double, 8> momentKey(const BarLayout& layout, double N, bool positive) {
    std::array<double, 8> key;
    std::copy(std::begin(layout.values), std::end(layout.values), key.begin());
    key[6] = N;
    key[7] = positive ? 1.0 : 0.0;
    return key;
}

// A moment up to this share of the resisting moment of the bars under the same axial force
// lies well inside what they carry: no bending design step is needed for it.
constexpr double kCarriedShare = 0.9;

} // namespace

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xSollVector)

double& xSollVector::operator[](int i) {
    if (i >= 0 && i < 4)
        return v[i];
    spareComponent = 0.0;
    return spareComponent;
}

double xSollVector::operator[](int i) const {
    return (i >= 0 && i < 4) ? v[i] : 0.0;
}

void xSollVector::Write(outstream& os) const {
    os << v[0] << v[1] << v[2] << v[3];
}

void xSollVector::Read(instream& is, int) {
    is >> v[0] >> v[1] >> v[2] >> v[3];
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xStructCombRes)

void xStructCombRes::reset() {
    xCheckCombID::reset();
    stressPoints.clear();
}

// From version 6 the identity of the combination follows the points.
void xStructCombRes::Write(outstream& os) const {
    write_vec_obj(stressPoints, os);
    xCheckCombID::pub_write(os);
}

void xStructCombRes::Read(instream& is, int version) {
    read_vec_obj(stressPoints, is);
    if (version >= 6)
        xCheckCombID::pub_read(is);
    else
        xCheckCombID::reset(); // stored without it: unknown
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xStructuralDesign)

xStructuralDesign::xStructuralDesign(const xStructuralDesign& other)
    : zeroSoll(other.zeroSoll), combStress(other.combStress), bendShearRes(other.bendShearRes) {
    designReinf.deepcopy(other.designReinf);
    checkReinf.deepcopy(other.checkReinf);
}

xStructuralDesign::xStructuralDesign(xStructuralDesign&& other)
    : zeroSoll(other.zeroSoll), combStress(std::move(other.combStress)),
      bendShearRes(std::move(other.bendShearRes)) {
    designReinf.deepcopy(other.designReinf);
    checkReinf.deepcopy(other.checkReinf);
}

xStructuralDesign& xStructuralDesign::operator=(const xStructuralDesign& other) {
    if (this != &other) {
        zeroSoll = other.zeroSoll;
        combStress = other.combStress;
        bendShearRes = other.bendShearRes;
        designReinf.deepcopy(other.designReinf);
        checkReinf.deepcopy(other.checkReinf);
    }
    return *this;
}

xStructuralDesign& xStructuralDesign::operator=(xStructuralDesign&& other) {
    if (this != &other) {
        zeroSoll = other.zeroSoll;
        combStress = std::move(other.combStress);
        bendShearRes = std::move(other.bendShearRes);
        designReinf.deepcopy(other.designReinf);
        checkReinf.deepcopy(other.checkReinf);
    }
    return *this;
}

void xStructuralDesign::reset() {
    combStress.clear();
    bendShearRes.reset();
    designReinf.reset();
    checkReinf.reset();
    zeroSoll.zero();
}

void xStructuralDesign::Write(outstream& os) const {
    os << static_cast<int>(combStress.size());
    for (const xStructCombRes& c : combStress)
        c.pub_write(os);
    bendShearRes.pub_write(os);
    designReinf.pub_write(os);
    checkReinf.pub_write(os);
}

void xStructuralDesign::Read(instream& is, int) {
    combStress.clear();
    int n = 0;
    is >> n;
    // A damaged count (negative, or more frames than the stream holds) is refused.
    dastel::checkVectorCount(is, n, dastel::kMinFrameBytes, "xStructuralDesign");
    combStress.resize(static_cast<std::size_t>(n));
    for (xStructCombRes& c : combStress)
        c.pub_read(is);
    bendShearRes.pub_read(is);
    designReinf.pub_read(is);
    checkReinf.pub_read(is);
}

const xSollVector* xStructuralDesign::getSoll(unsigned comb, unsigned point) {
    if (comb < combStress.size() && point < combStress[comb].stressPoints.size())
        return &combStress[comb].stressPoints[point];
    zeroSoll.zero();
    return &zeroSoll;
}

unsigned xStructuralDesign::getNumSez(unsigned comb) const {
    if (comb < combStress.size())
        return static_cast<unsigned>(combStress[comb].stressPoints.size());
    return 1;
}

DastelErrorType xStructuralDesign::collectStress(std::int64_t idWall, const std::vector<xLoadComb>& combs,
                                                 const std::vector<xCombResults>& results) {
    if (combs.size() != results.size())
        return DASTEL_ERR_RESULT_COUNT;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const xLoadComb& comb = combs[i];
        const xCombResults& r = results[i];
        const xDiagram& N = r.femResults.axialForce;
        const xDiagram& T = r.femResults.shear;
        const xDiagram& M = r.femResults.moment;
        if (N.points.size() != T.points.size() || N.points.size() != M.points.size())
            return DASTEL_ERR_RESULT_COUNT;
        if (comb.checks.empty())
            return DASTEL_ERR_NO_CHECK_ENABLED;
        if (!comb.checkActive(static_cast<pCheckTypes>(5)))
            continue;
        xStructCombRes c;
        c.setCheckID(idWall, r.getcombIndex(), r.getCombName());
        c.stressPoints.reserve(N.points.size());
        // The FEM axial force is tension-positive, as the section library takes it.
        for (std::size_t k = 0; k < N.points.size(); ++k)
            c.stressPoints.emplace_back(N.points[k].x, N.points[k].y, T.points[k].y, M.points[k].y);
        combStress.push_back(std::move(c));
    }
    return DASTEL_OK;
}

DastelErrorType xStructuralDesign::design(const xCrossSecProp* section,
                                          osg::ref_ptr<xReinforcement_Settings>& settings) {
    osg::ref_ptr<ConcreteSection> cls = makeSection(section, settings);
    if (!cls)
        return DASTEL_ERR_SECTION_INVALID;
    const double tol = getTolerances()->samePoint;
    const unsigned n = combStress.empty() ? 1u : static_cast<unsigned>(combStress[0].stressPoints.size());

    cls->beginDesign(-1e10);
    designReinf.reset();
    knownMoments = KnownMoments{section, settings.get(), {}};
    for (unsigned i = 0; i < n; ++i) {
        const double z = getSoll(0, i)->z();
        const double d = std::fabs(z - cls->getReinforcement()->z);
        if (d > tol)
            cls->beginDesign(z);
        for (unsigned j = 0; j < combStress.size(); ++j) {
            const xSollVector q = *getSoll(j, i);
            // The combinations at a point mostly share the axial force and differ in the
            // moment: the resisting moment of the bars under that force is found once, and a
            // moment well inside it needs no design step (which would solve the section and
            // find it carried); the others are designed as always.
            bool carried = false;
            if (q.M() != 0.0) {
                const osg::ref_ptr<xReinfCrossSection> r = cls->getReinforcement();
                const bool positive = q.M() >= 0.0;
                const auto key = momentKey(BarLayout(*r), q.N(), positive);
                auto known = knownMoments.values.find(key);
                if (known == knownMoments.values.end()) {
                    // The bars of the section placed as the reinforcement holds them.
                    cls->setReinforcement(r);
                    known = knownMoments.values.emplace(key, cls->getAbsMresist(q.N(), positive)).first;
                }
                carried = std::fabs(q.M()) <= kCarriedShare * known->second;
            }
            if (!carried)
                cls->AxialDesign(q.N(), q.M());
            cls->ShearDesign(q.T());
        }
        // Points at one position (a node with a concentrated force, a change of section)
        // share one section, which carries the forces of all of them: the section stored at
        // the first is replaced by the design grown over the next.
        if (d > tol || designReinf.sections.empty())
            designReinf.sections.push_back(cls->getReinforcement()->clone());
        else
            designReinf.sections.back() = cls->getReinforcement()->clone();
    }
    checkReinf.deepcopy(designReinf);
    return DASTEL_OK;
}

DastelErrorType xStructuralDesign::check(const xCrossSecProp* section,
                                         osg::ref_ptr<xReinforcement_Settings>& settings) {
    osg::ref_ptr<ConcreteSection> cls = makeSection(section, settings);
    if (!cls)
        return DASTEL_ERR_SECTION_INVALID;
    bendShearRes.combResults.clear();
    const double tol = getTolerances()->samePoint;
    // The resisting moment depends on the section's reinforcement, the axial force and the
    // side in tension alone, and the combinations often share the axial force of a point
    // (the same factor on the self weight): each is computed once.
    std::map<std::tuple<const xReinfCrossSection*, double, bool>, double> resisting;
    // The moments the design just found for this section and these settings.
    const bool fromDesign = knownMoments.section == section && knownMoments.settings == settings.get();
    KnownMoments designed = std::move(knownMoments);
    knownMoments = KnownMoments{};
    const xReinfCrossSection* current = nullptr;
    // The section of a point is the first whose abscissa lies within the tolerance of the
    // point's; the combinations share the points' abscissae, so each is looked up once.
    std::map<double, osg::ref_ptr<xReinfCrossSection>> sectionAt;
    for (const xStructCombRes& c : combStress) {
        xBendShearCombResults out;
        out.setCheckID(c);
        for (const xSollVector& p : c.stressPoints) {
            osg::ref_ptr<xReinfCrossSection> s;
            // (An abscissa that is not a number is no key of the map: it is looked up each time.)
            const bool finite = std::isfinite(p.z());
            const auto found = finite ? sectionAt.find(p.z()) : sectionAt.end();
            if (found != sectionAt.end()) {
                s = found->second;
            } else {
                for (const osg::ref_ptr<xReinfCrossSection>& candidate : checkReinf.sections)
                    if (candidate && std::fabs(p.z() - candidate->z) < tol) {
                        s = candidate;
                        break;
                    }
                if (finite)
                    sectionAt.emplace(p.z(), s);
            }
            if (!s)
                return DASTEL_ERR_NO_REINF_AT_ABSCISSA;
            if (s.get() != current) {
                if (!cls->setReinforcement(s))
                    return DASTEL_ERR_REINF_INVALID_FOR_SECTION;
                current = s.get();
            }
            xSectionCheck point;
            cls->ShearChek(p.T(), point.shear);
            point.flex.N = p.N();
            point.flex.M = p.M();
            const auto key = std::make_tuple(s.get(), p.N(), p.M() >= 0.0);
            auto known = resisting.find(key);
            if (known == resisting.end()) {
                const auto found = fromDesign ? designed.values.find(momentKey(BarLayout(*s), p.N(), p.M() >= 0.0))
                                              : designed.values.end();
                if (found != designed.values.end()) {
                    known = resisting.emplace(key, found->second).first;
                } else {
                    known = resisting.emplace(key, cls->getAbsMresist(p.N(), p.M() >= 0.0)).first;
                    // The library section is set again before the next use, as before every
                    // point, whatever the search for the moment left in it.
                    current = nullptr;
                }
            }
            point.flex.Mres = known->second;
            point.z = p.z();
            out.sectionChecks.push_back(point);
        }
        out.getSfMin(nullptr);
        bendShearRes.combResults.push_back(std::move(out));
    }
    bendShearRes.getSfMin(nullptr);
    return DASTEL_OK;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xUltimateLimitStates)

void xUltimateLimitStates::reset() {
    structural.reset();
    slope.reset();
    structAnchor.reset();
    geoAnchor.reset();
    pile.reset();
    rigidBody.reset();
    trave.reset();
    hydraulic.reset();
}

double xUltimateLimitStates::getSfMin(xCheckInfoList* messages) {
    double sf = 1e10;
    sf = std::min(sf, structural.getSfMin(messages));
    sf = std::min(sf, slope.getSfMin(messages));
    sf = std::min(sf, structAnchor.getSfMin(messages));
    sf = std::min(sf, geoAnchor.getSfMin(messages));
    sf = std::min(sf, pile.getSfMin(messages));
    sf = std::min(sf, rigidBody.getSfMin(messages));
    sf = std::min(sf, trave.getSfMin(messages));
    sf = std::min(sf, hydraulic.getSfMin(messages));
    return sf;
}

void xUltimateLimitStates::getAnchorsID(bool structuralAnchors, std::vector<std::int64_t>& ids) const {
    auto collect = [&ids](const auto& anchorList) {
        for (const auto& anchor : anchorList)
            for (const auto& r : anchor.combList)
                ids.push_back(r.getIdObj());
    };
    if (structuralAnchors)
        collect(structAnchor.anchorList);
    else
        collect(geoAnchor.anchorList);
    if (ids.size() > 1) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
}

void xUltimateLimitStates::Write(outstream& os) const {
    structural.pub_write(os);
    slope.pub_write(os);
    structAnchor.pub_write(os);
    geoAnchor.pub_write(os);
    pile.pub_write(os);
    rigidBody.pub_write(os);
    trave.pub_write(os);
    hydraulic.pub_write(os);
}

void xUltimateLimitStates::Read(instream& is, int) {
    structural.pub_read(is);
    slope.pub_read(is);
    structAnchor.pub_read(is);
    geoAnchor.pub_read(is);
    pile.pub_read(is);
    rigidBody.pub_read(is);
    trave.pub_read(is);
    hydraulic.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xServiceabilityLimitStates)

double xServiceabilityLimitStates::getSfMin(xCheckInfoList* messages) {
    return std::min(1e10, displacements.getSfMin(messages));
}

void xServiceabilityLimitStates::Write(outstream& os) const {
    displacements.pub_write(os);
}

void xServiceabilityLimitStates::Read(instream& is, int) {
    displacements.pub_read(is);
}
