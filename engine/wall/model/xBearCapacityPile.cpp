/*
 * Fills the input of a pile bearing check, streams its results and finds the governing
 * combination. A record keeps the design load and design resistance, and its safety factor is
 * worked out from them on each call. getSfMin walks combList, stores the smallest factor and its
 * index in the base class and has failing records build their messages. That stored minimum does
 * not follow later changes of combList, so the search must run again after them.
 */
#include "engine/wall/model/xBearCapacityPile.h"

#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

bearCapacityCheckInfo* bearCapacityCheckInfo::clone() const {
    // The copy starts with no reference held, so the caller must put it in a ref_ptr to have it
    // released.
    return new bearCapacityCheckInfo(*this);
}

std::string bearCapacityCheckInfo::getString() const {
    std::string text = iTranslate("Verifica a carico limite non soddisfatta: comb=");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(sf);
    return text;
}

// ---------------------------------------------------------------------------------------------
void xBearCapacityPileData::reset() {
    layers.clear();
    section.reset();
    Length = 0.0;
    Load = 0.0;
    TopStress = 0.0;
    PileWeight = 0.0;
}

void xBearCapacityPileData::setSectionCirc(double d) {
    section.shape = 0;
    section.diamMethod = bearSecPile::DIAM_EQUAL_AREA;
    section.dim1 = d;
}

void xBearCapacityPileData::setSectionRect(double a, double b, bearSecPile::evalDiamMethod method) {
    section.shape = 1;
    section.dim1 = a;
    section.dim2 = b;
    section.diamMethod = method;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xBearCapacityPile)

void xBearCapacityPile::reset() {
    xCheckCombID::reset();
    DepthStress = 0.0;
    Nq = 0.0;
    Nc = 0.0;
    Plim = 0.0;
    Slim = 0.0;
    Fd = 0.0;
    Rd = 0.0;
}

double xBearCapacityPile::getSf() const {
    return CalculateSF(Fd, Rd);
}

osg::ref_ptr<xCheckInfo> xBearCapacityPile::getCheckInfo() const {
    // The destructor is protected, so the message lives on the heap and is freed through its
    // reference count.
    osg::ref_ptr<bearCapacityCheckInfo> info = new bearCapacityCheckInfo;
    info->sf = getSf();
    info->idObj = getIdObj();
    info->combIndex = getCombIndex();
    info->combName = getCombName();
    return info;
}

void xBearCapacityPile::Write(outstream& os) const {
    // The safety factor is left out because getSf derives it from Fd and Rd, which are stored.
    xCheckCombID::pub_write(os);
    os << DepthStress << Nq << Nc << Plim << Slim << Fd << Rd;
}

void xBearCapacityPile::Read(instream& is, int) {
    xCheckCombID::pub_read(is);
    is >> DepthStress >> Nq >> Nc >> Plim >> Slim >> Fd >> Rd;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xGeotechnicalPileDesign)

void xGeotechnicalPileDesign::reset() {
    xBaseResults::reset();
    combList.clear();
}

double xGeotechnicalPileDesign::getSfMin(xCheckInfoList* out) {
    double sfMin = 1e10;
    int index = 0;
    for (std::size_t i = 0; i < combList.size(); ++i) {
        const double s = combList[i].getSf();
        // With factors 0.95, 0.97 and 0.8 the first and third add messages and the index ends at
        // 2; 0.97 is not below the running 0.95, so it adds none.
        if (s < sfMin) {
            sfMin = s;
            index = static_cast<int>(i);
            if (s < 1.0 && out)
                out->push_back(combList[i].getCheckInfo());
        }
    }
    // An empty list stores 1e10 and index 0, the same state as after reset.
    setSf(sfMin);
    setIndex(index);
    return sfMin;
}

void xGeotechnicalPileDesign::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(combList, os);
}

void xGeotechnicalPileDesign::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(combList, is);
}
