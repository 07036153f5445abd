#pragma once
// Reinforcement of the reinforced-concrete wall section: bar groups, stirrups and their design
// settings, the bars of one cross-section at one position along the wall, and the list of
// those sections. Lengths in mm, areas in mm².

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <string>
#include <vector>

// A group of equal bars.
class DASTEL_EXPORT xReinforcementBar {
public:
    xReinforcementBar() = default;
    xReinforcementBar(unsigned int nBars, double diameter) : nBars(nBars), diameter(diameter) {}
    virtual ~xReinforcementBar() = default;

    virtual void reset() {
        nBars = 0;
        diameter = 0.0;
    }

    DASTEL_IO_CLASS()

    // nBars π d²/4.
    double area() const;
    // π d²/4.
    double barArea() const;
    // nBars += n; a removal of more bars than the group has leaves none.
    void addBars(int n);
    // The fewest bars of this diameter whose area covers A; 0 when A ≤ 0 or without diameter.
    void calcBarNumFromArea(double A);
    // The user adds n bars of diameter d: an empty group takes them as they are, a group of
    // another diameter receives as many of its own bars as their area holds whole (rounded
    // down, so the group's area never exceeds the bars' area).
    void addArm(int n, int d);
    // The user removes n bars of diameter d: the group keeps its diameter and the fewest bars
    // that cover the area left.
    void eraseArm(int n, int d);

    unsigned int nBars = 0;
    double diameter = 0.0;
};

// One set of stirrups.
class DASTEL_EXPORT xBracket {
public:
    xBracket() = default;
    xBracket(double diameter, int nArms, double step) : Diameter(diameter), NArms(nArms), Step(step) {}
    virtual ~xBracket() = default;

    DASTEL_IO_CLASS()

    // 2 legs, diameter and spacing 0.
    void Default();

    double getDiameter() const { return Diameter; }
    void setDiameter(double v) { Diameter = v; }
    int getNArms() const { return NArms; }
    void setNArms(int v) { NArms = v; }
    double getStep() const { return Step; }
    void setStep(double v) { Step = v; }

    // Area of all legs: NArms π Diameter²/4.
    double Asw() const;
    // Stirrup area per unit length, Asw() / max(Diameter, Step) (a spacing shorter than the
    // bar counts as the bar); 0 when that length is below 0.001.
    double AswForStep() const;

private:
    double Diameter = 0.0;
    xlong32 NArms = 2;
    double Step = 0.0;
};

// The rules of the stirrup design.
class DASTEL_EXPORT xBracketSettings {
public:
    xBracketSettings() = default;
    virtual ~xBracketSettings() = default;

    // 2 legs, spacings 0, bar reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    double getMinStep() const { return MinStep; }
    void setMinStep(double v) { MinStep = v; }
    double getMaxStep() const { return MaxStep; }
    void setMaxStep(double v) { MaxStep = v; }
    double _getStepIncr() const { return StepIncr; }
    void setStepIncr(double v) { StepIncr = v; }
    int getNArms() const { return NArms; }
    void setNArms(int v) { NArms = v; }

    // The stirrup bar; its diameter is the stirrup diameter.
    xReinforcementBar bar;

private:
    double MinStep = 0.0;  // smallest spacing the design may use
    double MaxStep = 0.0;  // largest spacing; the design starts from it
    double StepIncr = 0.0; // reduction of the spacing at each try
    xlong32 NArms = 2;     // legs of the designed stirrups; not stored
};

// Which bar group of a section getAf returns.
enum TipoFerro2d : int {
    FERRO_VALLE = 0,   // downstream face
    FERRO_MONTE = 1,   // upstream face
    FERRO_VERTICE = 2, // corners (also any other value)
};

// The bars and stirrups of one cross-section at position z along the wall.
class DASTEL_EXPORT xReinfCrossSection : public osg::Referenced {
public:
    xReinfCrossSection() = default;
    xReinfCrossSection(const xReinfCrossSection&) = default;
    xReinfCrossSection& operator=(const xReinfCrossSection&) = default;

    // Stirrups: diameter 0, 2 legs, spacing 0; z 0.
    virtual void reset();
    virtual xReinfCrossSection* clone() const = 0;
    // Total bar area.
    virtual double Atot() const = 0;
    virtual xReinforcementBar& AValleEff() = 0;
    virtual xReinforcementBar& AMonteEff() = 0;
    virtual xReinforcementBar& AVerticeEff() = 0;
    // Copy the count and diameter of g into the group.
    virtual void SetAfMonte(const xReinforcementBar& g) = 0;
    virtual void SetAfValle(const xReinforcementBar& g) = 0;
    virtual void SetAfVertex(const xReinforcementBar& g) = 0;
    // t = 0 the downstream group, 1 the upstream group, any other value the corner group.
    virtual xReinforcementBar& getAf(TipoFerro2d t);
    // The bar texts of both faces, e.g. "2Ø16+3Ø20"; symbol may be null.
    virtual void getBarString(const char* symbol, std::string& first, std::string& second) const = 0;
    // The stirrup text, e.g. "1Ø10/20/2": spacing times factor.
    virtual std::string getBracketString(const char* symbol, double factor) const = 0;
    // Copies diameter, leg count and spacing.
    virtual void setBracket(const xBracket& b);

    DASTEL_IO_CLASS()

    // Every group without bars and without diameter.
    void zeroAf();
    const xBracket& getBracket() const { return bracket; }

    // Position along the wall.
    double z = 0.0;

protected:
    ~xReinfCrossSection() override = default;

    // The text of one group: empty without area, else count, symbol and whole diameter.
    static std::string groupText(const xReinforcementBar& g, const char* symbol);
    // The stirrup text without the leg count.
    std::string bracketText(const char* symbol, double factor) const;

    xBracket bracket;
};

// A rectangular section: bars on the downstream face, on the upstream face and at the corners.
class DASTEL_EXPORT xReinfRectSection : public xReinfCrossSection {
public:
    xReinfRectSection() = default;
    xReinfRectSection(const xReinfRectSection&) = default;
    xReinfRectSection& operator=(const xReinfRectSection&) = default;

    void reset() override;
    xReinfRectSection* clone() const override;
    double Atot() const override;
    xReinforcementBar& AValleEff() override { return valle; }
    xReinforcementBar& AMonteEff() override { return monte; }
    xReinforcementBar& AVerticeEff() override { return vertex; }
    void SetAfMonte(const xReinforcementBar& g) override;
    void SetAfValle(const xReinforcementBar& g) override;
    void SetAfVertex(const xReinforcementBar& g) override;
    // first: half the corner bars with the upstream bars; second: with the downstream bars.
    void getBarString(const char* symbol, std::string& first, std::string& second) const override;
    std::string getBracketString(const char* symbol, double factor) const override;

    DASTEL_IO_CLASS()

    // Upstream area plus half the corner area.
    double AMonte() const;
    // Downstream area plus half the corner area.
    double AValle() const;
    // cornerBars and a positive corner area.
    bool hasAfVertex() const;

    bool cornerBars = true;   // the four corner bars are part of the layout
    xReinforcementBar vertex; // corner bars (4 when present)
    xReinforcementBar valle;  // downstream face
    xReinforcementBar monte;  // upstream face

protected:
    ~xReinfRectSection() override = default;
};

// A circular section: one group of bars on a circle; its stirrups always have 2 legs.
class DASTEL_EXPORT xReinfCircSection : public xReinfCrossSection {
public:
    xReinfCircSection() = default;
    xReinfCircSection(const xReinfCircSection&) = default;
    xReinfCircSection& operator=(const xReinfCircSection&) = default;

    void reset() override;
    xReinfCircSection* clone() const override;
    double Atot() const override;
    xReinforcementBar& AValleEff() override { return bars; }
    xReinforcementBar& AMonteEff() override { return bars; }
    xReinforcementBar& AVerticeEff() override { return bars; }
    void SetAfMonte(const xReinforcementBar& g) override;
    void SetAfValle(const xReinforcementBar& g) override;
    void SetAfVertex(const xReinforcementBar& g) override;
    // first: the text of the group; second: "--".
    void getBarString(const char* symbol, std::string& first, std::string& second) const override;
    std::string getBracketString(const char* symbol, double factor) const override;
    void setBracket(const xBracket& b) override;

    DASTEL_IO_CLASS()

    xReinforcementBar bars;

protected:
    ~xReinfCircSection() override = default;
};

// The reinforced sections along the wall, in the order they were added. Copies are deep.
class DASTEL_EXPORT xReinforcement {
public:
    xReinforcement() = default;
    xReinforcement(const xReinforcement& other) { deepcopy(other); }
    xReinforcement& operator=(const xReinforcement& other) {
        if (this != &other)
            deepcopy(other);
        return *this;
    }
    virtual ~xReinforcement() = default;

    // Releases every section.
    virtual void reset() { sections.clear(); }

    DASTEL_IO_CLASS()

    // The first section with |z - its position| < tol; empty when none.
    osg::ref_ptr<xReinfCrossSection> getAt(double z, double tol) const;
    // The list becomes clones of other's sections, in order.
    void deepcopy(const xReinforcement& other);

    std::vector<osg::ref_ptr<xReinfCrossSection>> sections;
};
