// Writes, as JSON on standard output, the ultimate moment and the neutral-axis depth that the
// section routines give for a table of rectangles and circles and axial forces, with every input
// field of each section; check_section_capacity.py recomputes them with its own fibre model.

#include "engine/cantilever/capacity/SectionCapacity.h"

#include <iostream>
#include <locale>
#include <vector>

namespace {

// Emits the fields both section types share as bare key:value pairs, with no braces and no comma
// at either end, so the caller opens the object first and starts its own next field with a comma.
void writeCommon(std::ostream& out, const verDataGroup& s) {
    out << "\"Cfc\":" << s.getCfc() << ",\"RCK\":" << s.getRCK() << ",\"FYK\":" << s.getFYK()
        << ",\"Es\":" << s.getEs() << ",\"EC0\":" << s.getEC0() << ",\"ECU\":" << s.getECU()
        << ",\"EYU\":" << s.getEYU() << ",\"K\":" << s.getK() << ",\"GAMMAC\":" << s.getGAMMAC()
        << ",\"GAMMAS\":" << s.getGAMMAS() << ",\"ALFACC\":" << s.getALFACC() << ",\"N\":" << s.getN();
}

// Sets only the geometry and the two main bar groups; materials, side bars, extra short bars and
// the tension flag keep the defaults of verSezRett unless the caller changes them.
verSezRett rectangle(double b, double h, double c, int nsup, int fisup, int ninf, int fiinf, int fisupver,
                     int fiinfver) {
    verSezRett s;
    s.setB(b);
    s.setH(h);
    s.setCfc(c);
    s.setNsup(nsup);
    s.setFIsup(fisup);
    s.setNinf(ninf);
    s.setFIinf(fiinf);
    s.setFIsupver(fisupver);
    s.setFIinfver(fiinfver);
    return s;
}

// K above 1 makes the steel stress rise after yield: with FYK 450 it reaches 1.15·450 = 517.5 MPa
// at strain 0.0675.
void hardening(verDataGroup& s) {
    s.setK(1.15);
    s.setEYU(0.0675);
    s.setEs(200000.0);
}

} // namespace

int main() {
    // JSON numbers need a point as decimal separator and no digit grouping, whatever the global
    // locale.
    std::cout.imbue(std::locale::classic());
    // 17 significant digits let a double be read back exactly, so the checker works on the same
    // inputs.
    std::cout.precision(17);
    std::vector<verSezRett> rects;
    // rectForces[i] belongs to rects[i]; the loop below indexes both without a check, so each push
    // needs its partner.
    std::vector<std::vector<double>> rectForces;

    verSezRett r1 = rectangle(1000.0, 500.0, 50.0, 0, 16, 5, 16, 0, 0);
    r1.setRCK(30.0);
    r1.setFYK(450.0);
    rects.push_back(r1);
    // Newtons, tension positive. The five Φ16 yield at 1005.3·391.3 ≈ 393 kN, so 4.5e5 asks for
    // more than that.
    rectForces.push_back({0.0, 2.0e5, -5.0e5, -2.0e6, -4.0e6, 4.5e5});

    verSezRett r2; // B 300, H 600: 2Φ16 + 2Φ20 superior, 4Φ14 + 2Φ20 inferior
    r2.setNlat(2);
    r2.setFIlat(12);
    r2.setNmonc(2);
    r2.setFImonc(16);
    r2.setRCK(25.0);
    r2.setFYK(450.0);
    hardening(r2);
    rects.push_back(r2);
    rectForces.push_back({0.0, 3.0e5, -3.0e5, -1.0e6, 8.0e5, 1.1e6, 1.2e6});
    // Copied once r2 is complete, so the pair differs only in which group is in tension.
    verSezRett r2f = r2;
    r2f.setFibreTeseInf(false);
    rects.push_back(r2f);
    rectForces.push_back({0.0, 3.0e5, -3.0e5, -1.0e6, 8.0e5, 1.1e6, 1.2e6});

    verSezRett r3 = rectangle(1000.0, 400.0, 40.0, 5, 12, 5, 12, 0, 0);
    rects.push_back(r3);
    rectForces.push_back({0.0, -1.0e6, 1.0e5});

    std::vector<verSezCirc> circs;
    std::vector<std::vector<double>> circForces;
    verSezCirc c1; // D 400, 8Φ20, cover 50
    circs.push_back(c1);
    circForces.push_back({0.0, -5.0e5, 2.0e5, -1.2e6, 9.0e5});
    verSezCirc c2;
    c2.setD(800.0);
    c2.setCfc(60.0);
    c2.setNton(16);
    c2.setFIton(24);
    c2.setRCK(30.0);
    c2.setFYK(450.0);
    hardening(c2);
    circs.push_back(c2);
    circForces.push_back({0.0, -3.0e6, 1.0e6, 2.5e6, 3.5e6});
    verSezCirc c3;
    c3.setD(600.0);
    // With an odd count, evenly spaced bars have no partner across the diameter.
    c3.setNton(7);
    circs.push_back(c3);
    circForces.push_back({0.0, -1.0e6});

    std::cout << "{\"rectangles\":[";
    // Shared by both nested loops, so commas also separate objects of different sections.
    bool first = true;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (const double n : rectForces[i]) {
            verSezRett s = rects[i];
            s.setN(n);
            // MuSezRett returns 0 and leaves XN alone when no state balances N, so -1 in the
            // output marks that case; a depth it finds is never negative.
            s.setXN(-1.0);
            // Has to run before the fields are written, because it also stores the depth read by
            // getXN. The moment is in daN·m, 1e-4 of N·mm.
            const double mu = fennic::MuSezRett(s);
            std::cout << (first ? "" : ",") << "{";
            first = false;
            writeCommon(std::cout, s);
            std::cout << ",\"FibreTeseInf\":" << (s.getFibreTeseInf() ? "true" : "false")
                      << ",\"B\":" << s.getB() << ",\"H\":" << s.getH() << ",\"Nsup\":" << s.getNsup()
                      << ",\"FIsup\":" << s.getFIsup() << ",\"FIsupver\":" << s.getFIsupver()
                      << ",\"Ninf\":" << s.getNinf() << ",\"FIinf\":" << s.getFIinf()
                      << ",\"FIinfver\":" << s.getFIinfver() << ",\"Nmonc\":" << s.getNmonc()
                      << ",\"FImonc\":" << s.getFImonc() << ",\"Nlat\":" << s.getNlat()
                      << ",\"FIlat\":" << s.getFIlat() << ",\"Mu\":" << mu << ",\"XN\":" << s.getXN() << "}";
        }
    }
    std::cout << "],\"circles\":[";
    // The second array starts without a comma.
    first = true;
    for (std::size_t i = 0; i < circs.size(); ++i) {
        for (const double n : circForces[i]) {
            // A fresh copy for each force keeps the stored XN out of the table entry.
            verSezCirc s = circs[i];
            s.setN(n);
            s.setXN(-1.0);
            const double mu = fennic::MuSezCirc(s);
            std::cout << (first ? "" : ",") << "{";
            first = false;
            writeCommon(std::cout, s);
            std::cout << ",\"D\":" << s.getD() << ",\"Nton\":" << s.getNton() << ",\"FIton\":" << s.getFIton()
                      << ",\"Mu\":" << mu << ",\"XN\":" << s.getXN() << "}";
        }
    }
    std::cout << "]}\n";
    return 0;
}
