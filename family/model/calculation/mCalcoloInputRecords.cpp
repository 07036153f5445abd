// The records of the solver input: one writer and one reader per value class, items in the
// order of the stored layout (which is not always the declaration order of the class).

#include "family/model/calculation/mCalcoloGroup.h"

#include "family/model/mFerrowStream.h"

#include <cstdint>

namespace {

// Smallest encoded sizes of the list elements: a count is accepted only when that many
// elements of at least this size can still be in the stream.
constexpr std::int64_t kInPoint = 16;
constexpr std::int64_t kInDouble = 8;
constexpr std::int64_t kInList = 4;          // an empty list: its count
constexpr std::int64_t kInSoil = 1 + 11 * 8; // mSoilProperty
constexpr std::int64_t kInSoilLay = 24 + kInSoil;
constexpr std::int64_t kInBoundLay = 16 + 4 + 4 + kInSoil;
constexpr std::int64_t kInFilePile = 5 * 8 + 4;
constexpr std::int64_t kInLineElement = 2 * kInPoint;
constexpr std::int64_t kInMapEntry = 4 + 4; // key and element count
constexpr std::int64_t kInIntDouble = 4 + 8;
constexpr std::int64_t kInLoadBase = 4 + 4 + 4 + 3 * 8;
constexpr std::int64_t kInCondition = 4 + 1 + 8 * 4 + 2 * 8;
constexpr std::int64_t kInLay = 4 + 6 * 8;

void calcInWritePoint(iOutStream& out, const FennicPoint& p) {
    out.writeDouble(p(0));
    out.writeDouble(p(1));
}

void calcInReadPoint(iInStream& in, FennicPoint& p) {
    p(0) = in.readDouble();
    p(1) = in.readDouble();
}

void calcInWritePoints(iOutStream& out, const FennicPolyline& points) {
    out.writeInt(std::int32_t(points.size()));
    for (const FennicPoint& p : points)
        calcInWritePoint(out, p);
}


void calcInReadPoints(iInStream& in, FennicPolyline& points) {
    ferrow::readList(in, points, kInPoint, [&](FennicPoint& p) {
        p.zeros();
        calcInReadPoint(in, p);
    });
}

void calcInWriteDoubles(iOutStream& out, const std::vector<double>& values) {
    out.writeInt(std::int32_t(values.size()));
    for (double v : values)
        out.writeDouble(v);
}

void calcInReadDoubles(iInStream& in, std::vector<double>& values) {
    ferrow::readList(in, values, kInDouble, [&](double& v) { v = in.readDouble(); });
}

void calcInWriteMap(iOutStream& out, const std::map<int, double>& map) {
    out.writeInt(std::int32_t(map.size()));
    for (const auto& [key, value] : map) {
        out.writeInt(key);
        out.writeDouble(value);
    }
}

void calcInReadMap(iInStream& in, std::map<int, double>& map) {
    const std::int32_t count = ferrow::readCount(in, kInIntDouble);
    if (count < 0)
        return;
    map.clear();
    for (std::int32_t i = 0; i < count && !in.fail(); ++i) {
        const int key = in.readInt();
        const double value = in.readDouble();
        if (!in.fail())
            map[key] = value;
    }
}

} // namespace

// ---- soils, materials, tooth, options ------------------------------------------------------

void mCalcoloGroup::iWriteSoilProperty(iOutStream& out, const mSoilProperty& v) {
    out.writeBool(v.getDensity());
    out.writeDouble(v.getFi());
    out.writeDouble(v.getC());
    out.writeDouble(v.getAdhesion());
    out.writeDouble(v.getDelta());
    out.writeDouble(v.getGamma());
    out.writeDouble(v.getGammaSat());
    out.writeDouble(v.getOCR());
    out.writeDouble(v.getPoisson());
    out.writeDouble(v.getE());
    out.writeDouble(v.getEed());
    out.writeDouble(v.getG());
}

void mCalcoloGroup::iReadSoilProperty(iInStream& in, mSoilProperty& v) {
    v.setDensity(in.readBool());
    v.setFi(in.readDouble());
    v.setC(in.readDouble());
    v.setAdhesion(in.readDouble());
    v.setDelta(in.readDouble());
    v.setGamma(in.readDouble());
    v.setGammaSat(in.readDouble());
    v.setOCR(in.readDouble());
    v.setPoisson(in.readDouble());
    v.setE(in.readDouble());
    v.setEed(in.readDouble());
    v.setG(in.readDouble());
}

void mCalcoloGroup::iWriteSoilLayProperty(iOutStream& out, const mSoilLayProperty& v) {
    out.writeDouble(v.getH()); // H before Z
    out.writeDouble(v.getZ());
    out.writeDouble(v.getAngle());
    iWriteSoilProperty(out, v.Soil);
}

void mCalcoloGroup::iReadSoilLayProperty(iInStream& in, mSoilLayProperty& v) {
    v.setH(in.readDouble());
    v.setZ(in.readDouble());
    v.setAngle(in.readDouble());
    iReadSoilProperty(in, v.Soil);
}

void mCalcoloGroup::iWriteBoundLayProperty(iOutStream& out, const mBoundLayProperty& v) {
    out.writeDouble(v.getQuota());
    out.writeDouble(v.getAngle());
    calcInWritePoints(out, v.Boundary);
    out.writeInt(std::int32_t(v.Polygons.size()));
    for (const FennicPolyline& polygon : v.Polygons)
        calcInWritePoints(out, polygon);
    iWriteSoilProperty(out, v.Soil);
}

void mCalcoloGroup::iReadBoundLayProperty(iInStream& in, mBoundLayProperty& v) {
    v.setQuota(in.readDouble());
    v.setAngle(in.readDouble());
    calcInReadPoints(in, v.Boundary);
    if (in.fail())
        return;
    ferrow::readList(in, v.Polygons, kInList, [&](FennicPolyline& polygon) { calcInReadPoints(in, polygon); });
    if (in.fail())
        return;
    iReadSoilProperty(in, v.Soil);
}

void mCalcoloGroup::iWriteMaterialProperty(iOutStream& out, const mMatProperty& v) {
    out.writeString(v.Name);
    out.writeDouble(v.getSweight());
}

void mCalcoloGroup::iReadMaterialProperty(iInStream& in, mMatProperty& v) {
    v.Name = in.readString();
    v.setSweight(in.readDouble());
}

void mCalcoloGroup::iWriteTooth(iOutStream& out, const mTooth& v) {
    out.writeBool(v.getHAStooth());
    out.writeDouble(v.getDtooth());
    out.writeDouble(v.getHtooth());
    out.writeDouble(v.getBtooth());
    out.writeDouble(v.getAtooth());
}

void mCalcoloGroup::iReadTooth(iInStream& in, mTooth& v) {
    v.setHAStooth(in.readBool());
    v.setDtooth(in.readDouble());
    v.setHtooth(in.readDouble());
    v.setBtooth(in.readDouble());
    v.setAtooth(in.readDouble());
}

void mCalcoloGroup::iWriteCentersGrid(iOutStream& out, const mCentersGrid& v) {
    out.writeDouble(v.getStep());
    out.writeInt(v.getNxstep());
    out.writeInt(v.getNystep());
    calcInWritePoints(out, v.Centres);
    calcInWriteDoubles(out, v.MinRadii);
    calcInWriteDoubles(out, v.MaxRadii);
}

void mCalcoloGroup::iReadCentersGrid(iInStream& in, mCentersGrid& v) {
    v.setStep(in.readDouble());
    v.setNxstep(in.readInt());
    v.setNystep(in.readInt());
    calcInReadPoints(in, v.Centres);
    if (in.fail())
        return;
    calcInReadDoubles(in, v.MinRadii);
    if (in.fail())
        return;
    calcInReadDoubles(in, v.MaxRadii);
}

void mCalcoloGroup::iWriteCalcoloProperty(iOutStream& out, const mCalcoloProperty& v) {
    out.writeBool(v.getHydropushbank());
    out.writeBool(v.getCorrtermcohesion());
    out.writeBool(v.getRigidwall());
    out.writeBool(v.getRankine());
    out.writeInt(v.getSecflagover());
    out.writeInt(v.getSecflagslid());
    out.writeInt(v.getFormulation());
    out.writeDouble(v.getWidthstripe());
    out.writeDouble(v.getStepradius());
    out.writeBool(v.getDownstreamPush());
    out.writeDouble(v.getpushPassiveRate());
    out.writeInt(v.getSecflaglimload());
    out.writeBool(v.getBuoyancy());
    out.writeBool(v.getLoadinclination());
    out.writeBool(v.getIndefinitefond());
    out.writeDouble(v.getSignificantdeep());
    out.writeBool(v.getKishida());
    out.writeString(v.Name);
    out.writeString(v.Label);
    iWriteCentersGrid(out, v.CentersGrid);
    out.writeInt(v.DesignCode);
    out.writeBool(v.getAmplifypushwater());
    out.writeInt(v.getSecflagDisp());
    out.writeDouble(v.getWlim());
    out.writeDouble(v.getSlim());
    out.writeDouble(v.getSignificantvolume());
    out.writeBool(v.getShearStrengthPile());
    out.writeDouble(v.getPercShearStrPile());
}

void mCalcoloGroup::iReadCalcoloProperty(iInStream& in, mCalcoloProperty& v, int version) {
    v.setHydropushbank(in.readBool());
    v.setCorrtermcohesion(in.readBool());
    v.setRigidwall(in.readBool());
    v.setRankine(in.readBool());
    v.setSecflagover(in.readInt());
    v.setSecflagslid(in.readInt());
    v.setFormulation(in.readInt());
    v.setWidthstripe(in.readDouble());
    v.setStepradius(in.readDouble());
    v.setDownstreamPush(in.readBool());
    v.setpushPassiveRate(in.readDouble());
    v.setSecflaglimload(in.readInt());
    v.setBuoyancy(in.readBool());
    v.setLoadinclination(in.readBool());
    v.setIndefinitefond(in.readBool());
    v.setSignificantdeep(in.readDouble());
    v.setKishida(in.readBool());
    v.Name = in.readString();
    v.Label = in.readString();
    iReadCentersGrid(in, v.CentersGrid);
    if (in.fail())
        return;
    if (version < 2) {
        v.DesignCode = 0;
        return;
    }
    v.DesignCode = in.readInt();
    v.setAmplifypushwater(in.readBool());
    v.setSecflagDisp(in.readInt());
    v.setWlim(in.readDouble());
    v.setSlim(in.readDouble());
    v.setSignificantvolume(in.readDouble());
    if (version < 3)
        return;
    v.setShearStrengthPile(in.readBool());
    v.setPercShearStrPile(in.readDouble());
}

// ---- criteria, piles, wall ------------------------------------------------------------------

void mCalcoloGroup::iWriteCriterionsGroup(iOutStream& out, const mCriterionsGroup& v) {
    out.writeString(v.Name);
    out.writeDouble(v.getRck());
    out.writeDouble(v.getFyk());
    out.writeDouble(v.getEc0());
    out.writeDouble(v.getEcu());
    out.writeDouble(v.getEfu());
    out.writeDouble(v.getEs());
    out.writeDouble(v.getGAMMAC());
    out.writeDouble(v.getGAMMAS());
    out.writeDouble(v.getALFACC());
    out.writeDouble(v.getCF());
    out.writeInt(v.getStepArmatura());
    out.writeBool(v.getModelloIncrudente());
    out.writeDouble(v.getK());
    out.writeBool(v.getEscludiverificasls());
    out.writeBool(v.getEscludilimstatotensione());
    out.writeBool(v.getAutocalclimtens());
    out.writeBool(v.getEcludicontrollofessurazione());
    out.writeDouble(v.getFceff());
    out.writeDouble(v.getAlfac());
    out.writeDouble(v.getBetac());
    out.writeDouble(v.getCoeffKt());
    out.writeDouble(v.getCoeffK1());
    out.writeBool(v.getAutocalcwmax());
    out.writeInt(v.getClassesp());
    out.writeInt(v.getCondAmbient());
    calcInWriteMap(out, v.CrackLimits);
    calcInWriteMap(out, v.ConcreteStressLimits);
    calcInWriteMap(out, v.SteelStressLimits);
}

void mCalcoloGroup::iReadCriterionsGroup(iInStream& in, mCriterionsGroup& v, int version) {
    v.Name = in.readString();
    v.setRck(in.readDouble());
    v.setFyk(in.readDouble());
    v.setEc0(in.readDouble());
    v.setEcu(in.readDouble());
    v.setEfu(in.readDouble());
    v.setEs(in.readDouble());
    v.setGAMMAC(in.readDouble());
    v.setGAMMAS(in.readDouble());
    v.setALFACC(in.readDouble());
    v.setCF(in.readDouble());
    v.setStepArmatura(in.readInt());
    if (version < 2)
        return;
    v.setModelloIncrudente(in.readBool());
    v.setK(in.readDouble());
    v.setEscludiverificasls(in.readBool());
    v.setEscludilimstatotensione(in.readBool());
    v.setAutocalclimtens(in.readBool());
    v.setEcludicontrollofessurazione(in.readBool());
    v.setFceff(in.readDouble());
    v.setAlfac(in.readDouble());
    v.setBetac(in.readDouble());
    v.setCoeffKt(in.readDouble());
    v.setCoeffK1(in.readDouble());
    v.setAutocalcwmax(in.readBool());
    v.setClassesp(in.readInt());
    v.setCondAmbient(in.readInt());
    calcInReadMap(in, v.CrackLimits);
    if (in.fail())
        return;
    calcInReadMap(in, v.ConcreteStressLimits);
    if (in.fail())
        return;
    calcInReadMap(in, v.SteelStressLimits);
}

void mCalcoloGroup::iWriteCriterionsWallGroup(iOutStream& out, const mCriterionsWall& v) {
    iWriteCriterionsGroup(out, v);
    out.writeDouble(v.getIntMin());
    out.writeDouble(v.getIntMax());
}

void mCalcoloGroup::iReadCriterionsWallGroup(iInStream& in, mCriterionsWall& v, int version) {
    iReadCriterionsGroup(in, v, version);
    if (in.fail())
        return;
    v.setIntMin(in.readDouble());
    v.setIntMax(in.readDouble());
}

void mCalcoloGroup::iWriteCantElevCriterion(iOutStream& out, const mCantElevCriterion& v) {
    iWriteCriterionsWallGroup(out, v);
    out.writeInt(v.getFibaseMonte());
    out.writeInt(v.getFibaseValle());
    out.writeInt(v.getFimonc());
    out.writeDouble(v.getIntMinmonc());
    out.writeDouble(v.getIntMaxmonc());
    out.writeDouble(v.getLmonc());
    out.writeBool(v.getWithmonc());
}

void mCalcoloGroup::iReadCantElevCriterion(iInStream& in, mCantElevCriterion& v, int version) {
    iReadCriterionsWallGroup(in, v, version);
    if (in.fail())
        return;
    v.setFibaseMonte(in.readInt());
    v.setFibaseValle(in.readInt());
    v.setFimonc(in.readInt());
    v.setIntMinmonc(in.readDouble());
    v.setIntMaxmonc(in.readDouble());
    v.setLmonc(in.readDouble());
    v.setWithmonc(in.readBool());
}

void mCalcoloGroup::iWriteCantFondCriterion(iOutStream& out, const mCantFondCriterion& v) {
    iWriteCriterionsWallGroup(out, v);
    out.writeInt(v.getFiSup());
    out.writeInt(v.getFiInf());
}

void mCalcoloGroup::iReadCantFondCriterion(iInStream& in, mCantFondCriterion& v, int version) {
    iReadCriterionsWallGroup(in, v, version);
    if (in.fail())
        return;
    v.setFiSup(in.readInt());
    v.setFiInf(in.readInt());
}

void mCalcoloGroup::iWriteCriterionsPile(iOutStream& out, const mCriterionsPile& v) {
    iWriteCriterionsGroup(out, v);
    out.writeInt(v.getD());
    out.writeDouble(v.getRAmin());
    out.writeDouble(v.getRAmax());
    out.writeInt(v.getTecPalo());
    out.writeDouble(v.getGammaB());
    out.writeDouble(v.getGammaS());
    out.writeDouble(v.getGammaST());
    out.writeDouble(v.getGammaT());
    out.writeDouble(v.getEtaV());
    out.writeDouble(v.getEtaH());
    out.writeInt(v.getValori());
    out.writeDouble(v.getCsi3());
    out.writeDouble(v.getCsi4());
    out.writeInt(v.getNumvert());
    out.writeInt(v.getDsw());
    out.writeDouble(v.getS());
}

void mCalcoloGroup::iReadCriterionsPile(iInStream& in, mCriterionsPile& v, int version) {
    iReadCriterionsGroup(in, v, version);
    if (in.fail())
        return;
    v.setD(in.readInt());
    v.setRAmin(in.readDouble());
    v.setRAmax(in.readDouble());
    v.setTecPalo(in.readInt());
    v.setGammaB(in.readDouble());
    v.setGammaS(in.readDouble());
    v.setGammaST(in.readDouble());
    v.setGammaT(in.readDouble());
    v.setEtaV(in.readDouble());
    v.setEtaH(in.readDouble());
    v.setValori(in.readInt());
    v.setCsi3(in.readDouble());
    v.setCsi4(in.readDouble());
    v.setNumvert(in.readInt());
    if (version < 3)
        return;
    v.setDsw(in.readInt());
    v.setS(in.readDouble());
}

void mCalcoloGroup::iWriteFilePile(iOutStream& out, const mFilePile& v) {
    out.writeDouble(v.getPos());
    out.writeDouble(v.getLength());
    out.writeDouble(v.getDiam());
    out.writeDouble(v.getWeightPalo());
    out.writeDouble(v.getAreaPalo());
    out.writeInt(std::int32_t(v.SoilLayers.size()));
    for (const mSoilLayProperty& layer : v.SoilLayers)
        iWriteSoilLayProperty(out, layer);
}

void mCalcoloGroup::iReadFilePile(iInStream& in, mFilePile& v) {
    v.setPos(in.readDouble());
    v.setLength(in.readDouble());
    v.setDiam(in.readDouble());
    v.setWeightPalo(in.readDouble());
    v.setAreaPalo(in.readDouble());
    ferrow::readList(in, v.SoilLayers, kInSoilLay,
                   [&](mSoilLayProperty& layer) { iReadSoilLayProperty(in, layer); });
}

void mCalcoloGroup::iWritePile(iOutStream& out, const mPile& v) {
    out.writeBool(v.getHASpile());
    out.writeDouble(v.getDistpile());
    out.writeInt(v.getNpileFile());
    iWriteMaterialProperty(out, v.Material);
    iWriteCriterionsPile(out, v.Criterion);
    out.writeInt(std::int32_t(v.Rows.size()));
    for (const mFilePile& row : v.Rows)
        iWriteFilePile(out, row);
}

void mCalcoloGroup::iReadPile(iInStream& in, mPile& v, int version) {
    v.setHASpile(in.readBool());
    v.setDistpile(in.readDouble());
    v.setNpileFile(in.readInt());
    iReadMaterialProperty(in, v.Material);
    iReadCriterionsPile(in, v.Criterion, version);
    if (in.fail())
        return;
    ferrow::readList(in, v.Rows, kInFilePile, [&](mFilePile& row) { iReadFilePile(in, row); });
}

void mCalcoloGroup::iWriteWallProperty(iOutStream& out, const mWallProperty& v) {
    out.writeString(v.Name);
    out.writeInt(v.getTypeWall());
    out.writeDouble(v.getArea());
    out.writeDouble(v.getAlpha());
    out.writeDouble(v.getTheta());
    out.writeDouble(v.getL());
    out.writeDouble(v.getH());
    out.writeDouble(v.getHeadthick());
    out.writeDouble(v.getLheel());
    out.writeDouble(v.getLtip());
    out.writeDouble(v.getHheelInc());
    out.writeDouble(v.getHheelExt());
    out.writeDouble(v.getHtipInc());
    out.writeDouble(v.getHtipExt());
    out.writeDouble(v.getGamma());
    calcInWritePoint(out, v.RefPoint);
    iWriteMaterialProperty(out, v.Material);
    calcInWritePoint(out, v.Heel);        // the second point
    calcInWritePoint(out, v.WeightPoint); // the third point
    calcInWritePoints(out, v.WallOutline);
    calcInWritePoints(out, v.StemOutline);
    iWriteCantElevCriterion(out, v.StemCriterion);
    iWriteCantFondCriterion(out, v.FoundationCriterion);
    iWriteTooth(out, v.Tooth);
    iWritePile(out, v.Pile);
    out.writeInt(std::int32_t(v.LineElements.size()));
    for (const auto& [key, elements] : v.LineElements) { // ascending keys
        out.writeInt(key);
        out.writeInt(std::int32_t(elements.size()));
        for (const mLineElement& element : elements) {
            calcInWritePoint(out, element.Start);
            calcInWritePoint(out, element.End);
        }
    }
}

void mCalcoloGroup::iReadWallProperty(iInStream& in, mWallProperty& v, int version) {
    v.Name = in.readString();
    v.setTypeWall(in.readInt());
    v.setArea(in.readDouble());
    v.setAlpha(in.readDouble());
    v.setTheta(in.readDouble());
    v.setL(in.readDouble());
    v.setH(in.readDouble());
    v.setHeadthick(in.readDouble());
    v.setLheel(in.readDouble());
    v.setLtip(in.readDouble());
    v.setHheelInc(in.readDouble());
    v.setHheelExt(in.readDouble());
    v.setHtipInc(in.readDouble());
    v.setHtipExt(in.readDouble());
    v.setGamma(in.readDouble());
    calcInReadPoint(in, v.RefPoint);
    iReadMaterialProperty(in, v.Material);
    calcInReadPoint(in, v.Heel);
    calcInReadPoint(in, v.WeightPoint);
    calcInReadPoints(in, v.WallOutline);
    if (in.fail())
        return;
    calcInReadPoints(in, v.StemOutline);
    if (in.fail())
        return;
    iReadCantElevCriterion(in, v.StemCriterion, version);
    if (in.fail())
        return;
    iReadCantFondCriterion(in, v.FoundationCriterion, version);
    if (in.fail())
        return;
    iReadTooth(in, v.Tooth);
    iReadPile(in, v.Pile, version);
    if (in.fail())
        return;
    const std::int32_t entries = ferrow::readCount(in, kInMapEntry);
    if (entries < 0)
        return;
    v.LineElements.clear();
    for (std::int32_t i = 0; i < entries && !in.fail(); ++i) {
        const int key = in.readInt();
        std::vector<mLineElement> elements;
        ferrow::readList(in, elements, kInLineElement, [&](mLineElement& element) {
            calcInReadPoint(in, element.Start);
            calcInReadPoint(in, element.End);
        });
        if (!in.fail())
            v.LineElements[key] = std::move(elements);
    }
}

void mCalcoloGroup::iWriteSolverData(iOutStream& out, const FennicData& v) {
    out.writeBool(v.getHasFalda());
    out.writeBool(v.getHasFillValley());
    out.writeDouble(v.getZFalda());
    calcInWritePoint(out, v.ProfileOrigin);
    calcInWritePoints(out, v.Profile);
    iWriteWallProperty(out, v.Wall);
    out.writeInt(std::int32_t(v.Layers.size()));
    for (const mBoundLayProperty& layer : v.Layers)
        iWriteBoundLayProperty(out, layer);
    iWriteBoundLayProperty(out, v.FillValley);
    iWriteCalcoloProperty(out, v.Options);
}

void mCalcoloGroup::iReadSolverData(iInStream& in, FennicData& v, int version) {
    v.setHasFalda(in.readBool());
    v.setHasFillValley(in.readBool());
    v.setZFalda(in.readDouble());
    calcInReadPoint(in, v.ProfileOrigin);
    calcInReadPoints(in, v.Profile);
    if (in.fail())
        return;
    iReadWallProperty(in, v.Wall, version);
    if (in.fail())
        return;
    ferrow::readList(in, v.Layers, kInBoundLay,
                   [&](mBoundLayProperty& layer) { iReadBoundLayProperty(in, layer); });
    if (in.fail())
        return;
    iReadBoundLayProperty(in, v.FillValley);
    if (in.fail())
        return;
    iReadCalcoloProperty(in, v.Options, version);
}

// ---- loads and combinations -----------------------------------------------------------------

void mCalcoloGroup::iWriteLoadBaseProperties(iOutStream& out, const mloadPropertyBase& v) {
    out.writeString(v.Name);
    out.writeInt(v.getId());
    out.writeInt(v.getAsse());
    out.writeDouble(v.getPosizione());
    out.writeDouble(v.getX());
    out.writeDouble(v.getY());
}

void mCalcoloGroup::iReadLoadBaseProperties(iInStream& in, mloadPropertyBase& v) {
    v.Name = in.readString();
    v.setId(in.readInt());
    v.setAsse(in.readInt());
    v.setPosizione(in.readDouble());
    v.setX(in.readDouble());
    v.setY(in.readDouble());
}

void mCalcoloGroup::iWriteULoadProperties(iOutStream& out, const uLoadProperty& v) {
    iWriteLoadBaseProperties(out, v);
    out.writeDouble(v.getQ());
}

void mCalcoloGroup::iReadULoadProperties(iInStream& in, uLoadProperty& v) {
    iReadLoadBaseProperties(in, v);
    v.setQ(in.readDouble());
}

void mCalcoloGroup::iWriteNLoadProperties(iOutStream& out, const nLoadProperty& v) {
    iWriteLoadBaseProperties(out, v);
    out.writeDouble(v.getQ0());
    out.writeDouble(v.getQ1());
    out.writeDouble(v.getExt());
}

void mCalcoloGroup::iReadNLoadProperties(iInStream& in, nLoadProperty& v) {
    iReadLoadBaseProperties(in, v);
    v.setQ0(in.readDouble());
    v.setQ1(in.readDouble());
    v.setExt(in.readDouble());
}

void mCalcoloGroup::iWriteLinLoadProperties(iOutStream& out, const linLoadProperty& v) {
    iWriteLoadBaseProperties(out, v);
    out.writeDouble(v.getQx());
    out.writeDouble(v.getQy());
}

void mCalcoloGroup::iReadLinLoadProperties(iInStream& in, linLoadProperty& v) {
    iReadLoadBaseProperties(in, v);
    v.setQx(in.readDouble());
    v.setQy(in.readDouble());
}

void mCalcoloGroup::iWritePLoadProperties(iOutStream& out, const pLoadProperty& v) {
    iWriteLoadBaseProperties(out, v);
    out.writeDouble(v.getFx());
    out.writeDouble(v.getFy());
}

void mCalcoloGroup::iReadPLoadProperties(iInStream& in, pLoadProperty& v) {
    iReadLoadBaseProperties(in, v);
    v.setFx(in.readDouble());
    v.setFy(in.readDouble());
}

void mCalcoloGroup::iWriteCLoadProperties(iOutStream& out, const cLoadProperty& v) {
    iWriteLoadBaseProperties(out, v);
    out.writeDouble(v.getM());
}

void mCalcoloGroup::iReadCLoadProperties(iInStream& in, cLoadProperty& v) {
    iReadLoadBaseProperties(in, v);
    v.setM(in.readDouble());
}

void mCalcoloGroup::iWriteLoadCondition(iOutStream& out, const mLoadCondition& v) {
    out.writeString(v.Name);
    out.writeBool(v.getInertialeffects());
    auto list = [&](const auto& loads, auto write) {
        out.writeInt(std::int32_t(loads.size()));
        for (const auto& load : loads)
            (this->*write)(out, load);
    };
    list(v.UniformLoads, &mCalcoloGroup::iWriteULoadProperties);
    list(v.StripLoads, &mCalcoloGroup::iWriteNLoadProperties);
    list(v.LineLoads, &mCalcoloGroup::iWriteLinLoadProperties);
    list(v.PointLoads, &mCalcoloGroup::iWritePLoadProperties);
    list(v.WallPointLoads, &mCalcoloGroup::iWritePLoadProperties);
    list(v.WallLineLoads, &mCalcoloGroup::iWriteLinLoadProperties);
    list(v.WallPointCouples, &mCalcoloGroup::iWriteCLoadProperties); // the seventh list
    list(v.WallLineCouples, &mCalcoloGroup::iWriteCLoadProperties);  // the eighth list
    out.writeDouble(v.Coefficients.getFav());
    out.writeDouble(v.Coefficients.getUnFav());
}

void mCalcoloGroup::iReadLoadCondition(iInStream& in, mLoadCondition& v) {
    v.Name = in.readString();
    v.setInertialeffects(in.readBool());
    auto list = [&](auto& loads, std::int64_t size, auto read) {
        if (in.fail())
            return;
        ferrow::readList(in, loads, size, [&](auto& load) { (this->*read)(in, load); });
    };
    list(v.UniformLoads, kInLoadBase + 8, &mCalcoloGroup::iReadULoadProperties);
    list(v.StripLoads, kInLoadBase + 24, &mCalcoloGroup::iReadNLoadProperties);
    list(v.LineLoads, kInLoadBase + 16, &mCalcoloGroup::iReadLinLoadProperties);
    list(v.PointLoads, kInLoadBase + 16, &mCalcoloGroup::iReadPLoadProperties);
    list(v.WallPointLoads, kInLoadBase + 16, &mCalcoloGroup::iReadPLoadProperties);
    list(v.WallLineLoads, kInLoadBase + 16, &mCalcoloGroup::iReadLinLoadProperties);
    list(v.WallPointCouples, kInLoadBase + 8, &mCalcoloGroup::iReadCLoadProperties);
    list(v.WallLineCouples, kInLoadBase + 8, &mCalcoloGroup::iReadCLoadProperties);
    if (in.fail())
        return;
    v.Coefficients.setFav(in.readDouble());
    v.Coefficients.setUnFav(in.readDouble());
}

void mCalcoloGroup::iWriteSpettro(iOutStream& out, const mSpettro& v) {
    out.writeString(v.getNameSpettro());
    out.writeDouble(v.getKv());
    out.writeDouble(v.getKh());
    out.writeDouble(v.getSt());
    out.writeDouble(v.getAmax());
}

void mCalcoloGroup::iReadSpettro(iInStream& in, mSpettro& v, int version) {
    v.setNameSpettro(in.readString());
    v.setKv(in.readDouble());
    v.setKh(in.readDouble());
    if (version >= 2)
        v.setSt(in.readDouble());
    if (version >= 5)
        v.setAmax(in.readDouble());
}

void mCalcoloGroup::iWriteCombFramework(iOutStream& out, const mCombFramework& v) {
    out.writeString(v.getName());
    out.writeBool(v.getTypeComb() == 1); // the seismic state
    out.writeBool(v.getStrutturale());
    out.writeBool(v.getRibaltamento());
    out.writeBool(v.getScorrimento());
    out.writeBool(v.getCaricoLimite());
    out.writeBool(v.getStabilitaGlobale());
    out.writeDouble(v.getFS());
    for (const mPartialFacSoilPar* factor : {&v.FactorPhi, &v.FactorC, &v.FactorCu, &v.FactorGamma})
        out.writeDouble(factor->getCoeffActionGEO());
    for (const mPartialFacSoilPar* factor : {&v.FactorPhi, &v.FactorC, &v.FactorCu, &v.FactorGamma})
        out.writeDouble(factor->getCoeffResistanceGEO());
    out.writeDouble(v.getR0());
    out.writeDouble(v.getR1());
    out.writeDouble(v.getR2());
    iWriteSpettro(out, v.Spettro);
    out.writeDouble(v.CoeffStructural.getFav());
    out.writeDouble(v.CoeffStructural.getUnFav());
    out.writeDouble(v.CoeffGeotechnical.getFav());
    out.writeDouble(v.CoeffGeotechnical.getUnFav());
    out.writeInt(std::int32_t(v.Conditions.size()));
    for (const mLoadCondition& condition : v.Conditions)
        iWriteLoadCondition(out, condition);
    out.writeDouble(v.getR3());
    out.writeDouble(v.getGammaB());
    out.writeDouble(v.getGammaS());
    out.writeDouble(v.getGammaST());
    out.writeDouble(v.getGammaT());
    out.writeInt(v.getTypeComb());
    out.writeBool(v.getTensioniesercizio());
    out.writeBool(v.getFessurazione());
    out.writeBool(v.getSpostamenti());
    out.writeDouble(v.getR4());
}

void mCalcoloGroup::iReadCombFramework(iInStream& in, mCombFramework& v, int version) {
    v.setName(in.readString());
    v.setSismica(in.readBool());
    v.setStrutturale(in.readBool());
    v.setRibaltamento(in.readBool());
    v.setScorrimento(in.readBool());
    v.setCaricoLimite(in.readBool());
    v.setStabilitaGlobale(in.readBool());
    v.setFS(in.readDouble());
    for (mPartialFacSoilPar* factor : {&v.FactorPhi, &v.FactorC, &v.FactorCu, &v.FactorGamma})
        factor->setCoeffActionGEO(in.readDouble());
    if (version >= 2)
        for (mPartialFacSoilPar* factor : {&v.FactorPhi, &v.FactorC, &v.FactorCu, &v.FactorGamma})
            factor->setCoeffResistanceGEO(in.readDouble());
    v.setR0(in.readDouble());
    v.setR1(in.readDouble());
    v.setR2(in.readDouble());
    iReadSpettro(in, v.Spettro, version);
    v.CoeffStructural.setFav(in.readDouble());
    v.CoeffStructural.setUnFav(in.readDouble());
    if (version >= 2) {
        v.CoeffGeotechnical.setFav(in.readDouble());
        v.CoeffGeotechnical.setUnFav(in.readDouble());
    }
    if (in.fail())
        return;
    ferrow::readList(in, v.Conditions, kInCondition,
                   [&](mLoadCondition& condition) { iReadLoadCondition(in, condition); });
    if (in.fail() || version < 2)
        return;
    v.setR3(in.readDouble());
    v.setGammaB(in.readDouble());
    v.setGammaS(in.readDouble());
    v.setGammaST(in.readDouble());
    v.setGammaT(in.readDouble());
    v.setTypeComb(in.readInt());
    v.setTensioniesercizio(in.readBool());
    v.setFessurazione(in.readBool());
    v.setSpostamenti(in.readBool());
    if (version >= 5)
        v.setR4(in.readDouble());
}

void mCalcoloGroup::iWriteReinforcementSetData(iOutStream& out, const mReinforcementSetData& v) {
    out.writeString(v.Name);
    out.writeInt(v.IntParam1);
    out.writeDouble(v.Param1);
    out.writeDouble(v.Param2);
    out.writeDouble(v.Param3);
    out.writeBool(v.Flag1);
    out.writeDouble(v.Param4);
    out.writeDouble(v.Param5);
    out.writeDouble(v.Param6);
    out.writeInt(v.IntParam2);
    out.writeDouble(v.Param7);
    out.writeDouble(v.Param8);
    out.writeDouble(v.Param9);
    out.writeDouble(v.Param10);
    out.writeDouble(v.Param11);
    out.writeDouble(v.Param12);
    out.writeBool(v.Flag2);
    out.writeDouble(v.Param13);
    out.writeBool(v.Flag3);
    out.writeBool(v.Flag4);
    out.writeDouble(v.Param14);
    out.writeInt(v.IntParam3);
    out.writeBool(v.Flag5);
    out.writeBool(v.Flag6);
    out.writeDouble(v.Param15);
}

void mCalcoloGroup::iReadReinforcementSetData(iInStream& in, mReinforcementSetData& v, int version) {
    v.Name = in.readString();
    v.IntParam1 = in.readInt();
    v.Param1 = in.readDouble();
    v.Param2 = in.readDouble();
    v.Param3 = in.readDouble();
    v.Flag1 = in.readBool();
    v.Param4 = in.readDouble();
    v.Param5 = in.readDouble();
    v.Param6 = in.readDouble();
    v.IntParam2 = in.readInt();
    v.Param7 = in.readDouble();
    v.Param8 = in.readDouble();
    v.Param9 = in.readDouble();
    v.Param10 = in.readDouble();
    v.Param11 = in.readDouble();
    v.Param12 = in.readDouble();
    v.Flag2 = in.readBool();
    v.Param13 = in.readDouble();
    v.Flag3 = in.readBool();
    v.Flag4 = in.readBool();
    v.Param14 = in.readDouble();
    v.IntParam3 = in.readInt();
    if (version <= 2) { // an int and a double of an older layout, dropped
        in.readInt();
        in.readDouble();
    }
    v.Flag5 = in.readBool();
    v.Flag6 = in.readBool();
    v.Param15 = in.readDouble();
}

// ---- bearing-capacity inputs ----------------------------------------------------------------

void mCalcoloGroup::iWriteLayProperty(iOutStream& out, const LayProperty& v) {
    out.writeInt(v.getDensity());
    out.writeDouble(v.getFI());
    out.writeDouble(v.getC());
    out.writeDouble(v.getGAMMA());
    out.writeDouble(v.getGAMMASAT());
    out.writeDouble(v.getH());
    out.writeDouble(v.getZ());
}

void mCalcoloGroup::iReadLayProperty(iInStream& in, LayProperty& v) {
    v.setDensity(in.readInt());
    v.setFI(in.readDouble());
    v.setC(in.readDouble());
    v.setGAMMA(in.readDouble());
    v.setGAMMASAT(in.readDouble());
    v.setH(in.readDouble());
    v.setZ(in.readDouble());
}

void mCalcoloGroup::iWriteDataPileGroup(iOutStream& out, const dataPileGroup& v) {
    out.writeDouble(v.getL());
    out.writeDouble(v.getD());
    out.writeDouble(v.getN());
    out.writeDouble(v.getH());
    out.writeDouble(v.getZF());
    out.writeDouble(v.getQ0());
    out.writeInt(std::int32_t(v.Layers.size()));
    for (const LayProperty& layer : v.Layers)
        iWriteLayProperty(out, layer);
}

void mCalcoloGroup::iReadDataPileGroup(iInStream& in, dataPileGroup& v) {
    v.setL(in.readDouble());
    v.setD(in.readDouble());
    v.setN(in.readDouble());
    v.setH(in.readDouble());
    v.setZF(in.readDouble());
    v.setQ0(in.readDouble());
    ferrow::readList(in, v.Layers, kInLay, [&](LayProperty& layer) { iReadLayProperty(in, layer); });
}

void mCalcoloGroup::iWriteCriterionPile(iOutStream& out, const mCriterionPile& v) {
    out.writeDouble(v.getRck());
    out.writeDouble(v.getFyk());
    out.writeDouble(v.getEc0());
    out.writeDouble(v.getEcu());
    out.writeDouble(v.getEfu());
    out.writeDouble(v.getEs());
    out.writeDouble(v.getGAMMAC());
    out.writeDouble(v.getGAMMAS());
    out.writeDouble(v.getALFACC());
    out.writeInt(v.getNtond());
    out.writeDouble(v.getCfc());
    out.writeInt(v.getDtond());
    out.writeDouble(v.getSpcweight());
}

// K is not in the record: a read criterion keeps its own.
void mCalcoloGroup::iReadCriterionPile(iInStream& in, mCriterionPile& v) {
    v.setRck(in.readDouble());
    v.setFyk(in.readDouble());
    v.setEc0(in.readDouble());
    v.setEcu(in.readDouble());
    v.setEfu(in.readDouble());
    v.setEs(in.readDouble());
    v.setGAMMAC(in.readDouble());
    v.setGAMMAS(in.readDouble());
    v.setALFACC(in.readDouble());
    v.setNtond(in.readInt());
    v.setCfc(in.readDouble());
    v.setDtond(in.readInt());
    v.setSpcweight(in.readDouble());
}

void mCalcoloGroup::iWriteQLVpiledata(iOutStream& out, const qlvpiledata& v) {
    iWriteDataPileGroup(out, v);
    out.writeInt(v.getTypeTech());
    out.writeDouble(v.getSv0());
    out.writeInt(v.getCond());
    out.writeBool(v.getKishida());
    out.writeDouble(v.getNc());
    out.writeDouble(v.getNq());
    out.writeDouble(v.getP());
    out.writeDouble(v.getS());
}

void mCalcoloGroup::iReadQLVpiledata(iInStream& in, qlvpiledata& v) {
    iReadDataPileGroup(in, v);
    if (in.fail())
        return;
    v.setTypeTech(in.readInt());
    v.setSv0(in.readDouble());
    v.setCond(in.readInt());
    v.setKishida(in.readBool());
    v.setNc(in.readDouble());
    v.setNq(in.readDouble());
    v.setP(in.readDouble());
    v.setS(in.readDouble());
}

void mCalcoloGroup::iWriteQLHpiledata(iOutStream& out, const qlhpiledata& v) {
    iWriteDataPileGroup(out, v);
    out.writeDouble(v.getMu());
    out.writeDouble(v.getMmax());
    out.writeDouble(v.getF());
    out.writeInt(v.getCond());
    out.writeDouble(v.getHL());
    out.writeInt(v.Btype);
    iWriteCriterionPile(out, v.CritPile);
}

void mCalcoloGroup::iReadQLHpiledata(iInStream& in, qlhpiledata& v) {
    iReadDataPileGroup(in, v);
    if (in.fail())
        return;
    v.setMu(in.readDouble());
    v.setMmax(in.readDouble());
    v.setF(in.readDouble());
    v.setCondQH(in.readInt());
    v.setHL(in.readDouble());
    v.Btype = in.readInt();
    iReadCriterionPile(in, v.CritPile);
}

void mCalcoloGroup::iWriteQlsCoeffGroup(iOutStream& out, const qlsCoeffGroup& v) {
    for (double d : {v.getNc(),   v.getNq(),   v.getNg(), v.getIc(), v.getIq(),  v.getIg(), v.getBc(),
                     v.getBq(),   v.getBg(),   v.getSc(), v.getSq(), v.getSg(),  v.getDc(), v.getDq(),
                     v.getDg(),   v.getGc(),   v.getGq(), v.getGg(), v.getIrc(), v.getIr(), v.getPSIc(),
                     v.getPSIq(), v.getPSIg(), v.getZc(), v.getZq(), v.getZg()})
        out.writeDouble(d);
}

void mCalcoloGroup::iReadQlsCoeffGroup(iInStream& in, qlsCoeffGroup& v) {
    using S = void (qlsCoeffGroup::*)(double);
    for (S setter :
         {&qlsCoeffGroup::setNc,   &qlsCoeffGroup::setNq,   &qlsCoeffGroup::setNg,   &qlsCoeffGroup::setIc,
          &qlsCoeffGroup::setIq,   &qlsCoeffGroup::setIg,   &qlsCoeffGroup::setBc,   &qlsCoeffGroup::setBq,
          &qlsCoeffGroup::setBg,   &qlsCoeffGroup::setSc,   &qlsCoeffGroup::setSq,   &qlsCoeffGroup::setSg,
          &qlsCoeffGroup::setDc,   &qlsCoeffGroup::setDq,   &qlsCoeffGroup::setDg,   &qlsCoeffGroup::setGc,
          &qlsCoeffGroup::setGq,   &qlsCoeffGroup::setGg,   &qlsCoeffGroup::setIrc,  &qlsCoeffGroup::setIr,
          &qlsCoeffGroup::setPSIc, &qlsCoeffGroup::setPSIq, &qlsCoeffGroup::setPSIg, &qlsCoeffGroup::setZc,
          &qlsCoeffGroup::setZq,   &qlsCoeffGroup::setZg})
        (v.*setter)(in.readDouble());
}

void mCalcoloGroup::iWriteQlsurfdata(iOutStream& out, const qlsurfdata& v) {
    iWriteQlsCoeffGroup(out, v);
    for (double d : {v.getV(), v.getH(), v.getB(), v.getL(), v.getBr(), v.getLr(), v.getALPHA(), v.getBETA(),
                     v.getFI(), v.getC(), v.getGAMMA(), v.getGAMMASAT(), v.getGAMMA1(), v.getGAMMA1SAT(),
                     v.getD(), v.getZF(), v.getG(), v.getEXTV(), v.getKh()})
        out.writeDouble(d);
    out.writeInt(v.getCOND());
    out.writeDouble(v.getQL());
    out.writeBool(v.Buoyancy);
    out.writeBool(v.Loadinclination);
    out.writeBool(v.Indefinitefond);
}

void mCalcoloGroup::iReadQlsurfdata(iInStream& in, qlsurfdata& v) {
    iReadQlsCoeffGroup(in, v);
    using S = void (qlsurfdata::*)(double);
    for (S setter : {&qlsurfdata::setV, &qlsurfdata::setH, &qlsurfdata::setB, &qlsurfdata::setL,
                     &qlsurfdata::setBr, &qlsurfdata::setLr, &qlsurfdata::setALPHA, &qlsurfdata::setBETA,
                     &qlsurfdata::setFI, &qlsurfdata::setC, &qlsurfdata::setGAMMA, &qlsurfdata::setGAMMASAT,
                     &qlsurfdata::setGAMMA1, &qlsurfdata::setGAMMA1SAT, &qlsurfdata::setD, &qlsurfdata::setZF,
                     &qlsurfdata::setG, &qlsurfdata::setEXTV, &qlsurfdata::setKh})
        (v.*setter)(in.readDouble());
    v.setCOND(in.readInt());
    v.setQL(in.readDouble());
    v.Buoyancy = in.readBool();
    v.Loadinclination = in.readBool();
    v.Indefinitefond = in.readBool();
}
