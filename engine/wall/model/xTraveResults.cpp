/*
 * Words the message of a failed beam check, and resets, collects and streams the beam's results.
 * Write and Read go through the same members in the same order. Each reinforcement section travels
 * inside a temporary xReinforcement list, built by writeOne and unpacked by readOne.
 */
#include "engine/wall/model/xTraveResults.h"

#include "translation/Lingwe.h"

#include <locale>
#include <sstream>

concreteTraveCheckInfo* concreteTraveCheckInfo::clone() const {
    return new concreteTraveCheckInfo(*this);
}

// Default stream formatting in the classic locale: a dot as decimal separator whatever locale
// the process runs in.
std::string concreteTraveCheckInfo::getString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << iTranslate(isShear ? "Verifica a taglio della trave non soddisfatta: comb="
                               : "Verifica a pressoflessione della trave non soddisfatta: comb=");
    text << combName;
    text << iTranslate(", sf") << sf;
    return text.str();
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(TraveResults)

void TraveResults::reset() {
    results.reset();
    // This drops only this object's references; copies that share the sections keep them alive.
    designReinf = nullptr;
    checkReinf = nullptr;
    settings.reset();
    material.reset();
    checkDone = false;
    Btrave = 0.0;
    Htrave = 0.0;
}

double TraveResults::getSfMin(xCheckInfoList* out) {
    if (!out)
        return results.getSfMin(nullptr);
    // A local list keeps the new messages apart from entries the caller already has in out, which
    // must stay as they are.
    xCheckInfoList collected;
    const double sf = results.getSfMin(&collected);
    for (const osg::ref_ptr<xCheckInfo>& info : collected) {
        // The copy keeps the fields and changes the class, and so the text of getString. Other
        // messages are passed on as the same object.
        if (const auto* section = dynamic_cast<const concreteCheckInfo*>(info.get()))
            out->push_back(new concreteTraveCheckInfo(*section));
        else
            out->push_back(info);
    }
    return sf;
}

namespace {

// A reinforcement list holding the section as its only element, or nothing.
void writeOne(const osg::ref_ptr<xReinfRectSection>& section, outstream& os) {
    xReinforcement list;
    // A null section gives an empty list, which readOne turns back into null.
    if (section)
        list.sections.emplace_back(section.get());
    list.pub_write(os);
}

// The first element of a reinforcement list when it is a rectangular section, else null.
osg::ref_ptr<xReinfRectSection> readOne(instream& is) {
    xReinforcement list;
    list.pub_read(is);
    if (list.sections.empty())
        return nullptr;
    // The returned reference is taken before list is destroyed, so the section outlives it.
    return dynamic_cast<xReinfRectSection*>(list.sections.front().get());
}

} // namespace

void TraveResults::Write(outstream& os) const {
    os << Btrave << Htrave << checkDone;
    settings.pub_write(os);
    material.pub_write(os);
    results.pub_write(os);
    writeOne(designReinf, os);
    writeOne(checkReinf, os);
}

void TraveResults::Read(instream& is, int) {
    is >> Btrave >> Htrave >> checkDone;
    settings.pub_read(is);
    material.pub_read(is);
    results.pub_read(is);
    // Only the order tells the two sections apart: design first, then check.
    designReinf = readOne(is);
    checkReinf = readOne(is);
}
