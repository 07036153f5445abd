#pragma once
// The reinforced-concrete design section of the wall: a rectangular or circular concrete
// outline with longitudinal bars and stirrups, modelled as a section of the section resistance
// library. It grows its bars for an axial force with a bending moment, chooses its stirrups
// for a shear force, and gives its resisting moment and shear resistance. Lengths in mm,
// forces in N, moments in N·mm.

#include "dastel_export.h"

#include "engine/wall/model/xReinforcement.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xShear.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <memory>
#include <vector>

class xCrossSecProp;

namespace marvish {
class Section;
class Deform;
} // namespace marvish

// A section that can be designed and checked for bending and shear.
class DASTEL_EXPORT designSection : public osg::Referenced {
public:
    // Bending safety factor: CalculateSF(M, getAbsMresist(N, M ≥ 0)); 0 when the resisting
    // moment cannot be found.
    virtual double getsf(double N, double M);
    virtual designSection* clone() const = 0;
    // Ultimate resisting moment, a magnitude, for the axial force N and bending of the sign
    // given by positive (true for M ≥ 0).
    virtual double getAbsMresist(double N, bool positive) = 0;
    // Enlarges the bars until (N, M) is carried or the maximum ratio is reached.
    virtual bool AxialDesign(double N, double M) = 0;
    // Enlarges the stirrups for the shear V.
    virtual bool ShearDesign(double V) = 0;

protected:
    designSection() = default;
    designSection(const designSection&) = default;
    designSection& operator=(const designSection&) = default;
    ~designSection() override = default;
};

// A reinforced-concrete design section. The library section solves strains and resistances;
// it holds the bars of the working reinforcement as of their last placement.
class DASTEL_EXPORT ConcreteSection : public designSection {
public:
    // A new, built section for the cross-section and the settings: a circle needs circular
    // settings, a rectangle rectangular ones (breadth: the width, along the wall; height: the
    // depth, the wall's thickness). Null for any other shape or the other kind of settings.
    // The caller takes the first reference.
    static ConcreteSection* createClsSection(const xCrossSecProp* prop,
                                             osg::ref_ptr<xReinforcement_Settings>& settings);

    // Fills shear with the acting shear V and the resistance of the current stirrups.
    virtual bool ShearChek(double V, xShear& shear) = 0;
    // (Re)creates the library section with the concrete outline and no bars.
    virtual bool build() = 0;
    // A new working reinforcement at z with the minimum bars and the initial stirrups.
    virtual void beginDesign(double z) = 0;
    // The working reinforcement itself (shared, not copied).
    virtual osg::ref_ptr<xReinfCrossSection> getReinforcement() = 0;
    // With a built section and a reinforcement of the section's kind, the working
    // reinforcement becomes a copy of r and its bars are placed; otherwise false.
    virtual bool setReinforcement(const osg::ref_ptr<xReinfCrossSection>& r) = 0;

    double getAbsMresist(double N, bool positive) override;

protected:
    explicit ConcreteSection(xReinforcement_Settings* settings);
    // The library section is copied component by component, never shared.
    ConcreteSection(const ConcreteSection& other);
    ConcreteSection& operator=(const ConcreteSection& other);
    ~ConcreteSection() override;

    // A new library section of one concrete component with the given outline and the
    // ultimate-state model of the settings' materials.
    void buildLibSection(int n, const double* x, const double* y);
    // Replaces the bars of the library section: (x, y, diameter) of each bar.
    struct BarPos {
        double x, y, diameter;
    };
    void placeBars(const std::vector<BarPos>& bars);
    // The cover of the settings, 0 without settings.
    double cover() const;
    const xMaterialProps& materials() const;

    std::unique_ptr<marvish::Section> libSection;
    osg::ref_ptr<xReinforcement_Settings> settings;
};

// Rectangle b × h centred on the origin, bending about the x axis: the downstream (valle) bars
// on the face y = +(h/2 - c), the upstream (monte) bars on y = -(h/2 - c).
class DASTEL_EXPORT rect_ConcreteSection : public ConcreteSection {
public:
    rect_ConcreteSection(double b, double h, xRectReinfSettings* settings);
    rect_ConcreteSection(const rect_ConcreteSection& other);
    rect_ConcreteSection& operator=(const rect_ConcreteSection& other);

    rect_ConcreteSection* clone() const override;
    bool AxialDesign(double N, double M) override;
    bool ShearDesign(double V) override;
    bool ShearChek(double V, xShear& shear) override;
    bool build() override;
    void beginDesign(double z) override;
    osg::ref_ptr<xReinfCrossSection> getReinforcement() override;
    bool setReinforcement(const osg::ref_ptr<xReinfCrossSection>& r) override;

    // The settings when they are rectangular, else null.
    const xRectReinfSettings* getSettings() const;
    double getB() const { return b; }
    double getH() const { return h; }

protected:
    ~rect_ConcreteSection() override;

    // Places the bars of the working reinforcement into the library section.
    void setReinfBars();
    // One design increment: the corner bars first, then a bar step on the face whose mean
    // strain in plane is larger, then the balance between the faces.
    void Incrementa(const marvish::Deform& plane, const xRectReinfSettings& rules);

    double b; // breadth: extent along the rows of bars
    double h; // height in the bending plane
    osg::ref_ptr<xReinfRectSection> reinforcement;
};

// Circle of diameter D centred on the origin (a 40-gon), one ring of bars c inside its edge.
class DASTEL_EXPORT circ_ConcreteSection : public ConcreteSection {
public:
    circ_ConcreteSection(double D, xCircularReinfSettings* settings);
    circ_ConcreteSection(const circ_ConcreteSection& other);
    circ_ConcreteSection& operator=(const circ_ConcreteSection& other);

    circ_ConcreteSection* clone() const override;
    bool AxialDesign(double N, double M) override;
    bool ShearDesign(double V) override;
    bool ShearChek(double V, xShear& shear) override;
    bool build() override;
    void beginDesign(double z) override;
    osg::ref_ptr<xReinfCrossSection> getReinforcement() override;
    bool setReinforcement(const osg::ref_ptr<xReinfCrossSection>& r) override;

    // The settings when they are circular, else null.
    const xCircularReinfSettings* getSettings() const;
    double getD() const { return D; }

protected:
    ~circ_ConcreteSection() override;

    void setReinfBars();

    double D;
    osg::ref_ptr<xReinfCircSection> reinforcement;
};
