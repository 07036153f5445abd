#!/usr/bin/python3
"""Decodes the calculation records written by pashet_golden_writer with struct alone, from the
stored layouts: int32 and double little-endian, bool one byte, strings as int32 length plus
UTF-8 bytes. Every record must be consumed exactly."""

import os
import struct
import subprocess
import sys
import tempfile


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise AssertionError(f"record ends at {self.pos}, {size} more bytes wanted")
        (value,) = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value

    def int32(self):
        return self.take("<i")

    def double(self):
        return self.take("<d")

    def bool(self):
        b = self.take("<B")
        check(b in (0, 1), f"bool byte {b} at {self.pos - 1}")
        return b == 1

    def string(self):
        n = self.int32()
        check(0 <= n <= len(self.data) - self.pos, "string length")
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        return raw.decode("utf-8")

    def point(self):
        return (self.double(), self.double())

    def points(self):
        return [self.point() for _ in range(self.int32())]

    def values(self):
        return [self.double() for _ in range(self.int32())]

    def records(self, read):
        return [read(self) for _ in range(self.int32())]

    def done(self):
        check(self.pos == len(self.data), f"{len(self.data) - self.pos} bytes left over")


def check(cond, what):
    if not cond:
        raise AssertionError(what)


# ---- input records -----------------------------------------------------------------------

def soil(r):
    return {"Density": r.bool(), "rest": [r.double() for _ in range(11)]}


def soil_lay(r):
    return {"H": r.double(), "Z": r.double(), "Angle": r.double(), "Soil": soil(r)}


def bound_lay(r):
    d = {"Quota": r.double(), "Angle": r.double(), "Boundary": r.points()}
    d["Polygons"] = [r.points() for _ in range(r.int32())]
    d["Soil"] = soil(r)
    return d


def material(r):
    return {"Name": r.string(), "Sweight": r.double()}


def int_double_map(r):
    return [(r.int32(), r.double()) for _ in range(r.int32())]


def criterions_group(r, version=5):
    d = {"Name": r.string(), "doubles": [r.double() for _ in range(10)], "StepArmatura": r.int32()}
    if version >= 2:
        d["ModelloIncrudente"] = r.bool()
        d["K"] = r.double()
        d["flags"] = [r.bool() for _ in range(4)]
        d["more"] = [r.double() for _ in range(5)]
        d["Autocalcwmax"] = r.bool()
        d["Classesp"] = r.int32()
        d["CondAmbient"] = r.int32()
        d["CrackLimits"] = int_double_map(r)
        d["ConcreteStressLimits"] = int_double_map(r)
        d["SteelStressLimits"] = int_double_map(r)
    return d


def cant_elev(r):
    d = criterions_group(r)
    d.update(IntMin=r.double(), IntMax=r.double(), FibaseMonte=r.int32(), FibaseValle=r.int32(),
             Fimonc=r.int32(), IntMinmonc=r.double(), IntMaxmonc=r.double(), Lmonc=r.double(),
             Withmonc=r.bool())
    return d


def cant_fond(r):
    d = criterions_group(r)
    d.update(IntMin=r.double(), IntMax=r.double(), FiSup=r.int32(), FiInf=r.int32())
    return d


def criterions_pile(r):
    d = criterions_group(r)
    d.update(D=r.int32(), RAmin=r.double(), RAmax=r.double(), TecPalo=r.int32(),
             gammas=[r.double() for _ in range(6)], Valori=r.int32(), Csi3=r.double(), Csi4=r.double(),
             Numvert=r.int32(), Dsw=r.int32(), S=r.double())
    return d


def file_pile(r):
    return {"doubles": [r.double() for _ in range(5)], "SoilLayers": r.records(soil_lay)}


def pile(r):
    return {"HASpile": r.bool(), "Distpile": r.double(), "NpileFile": r.int32(), "Material": material(r),
            "Criterion": criterions_pile(r), "Rows": r.records(file_pile)}


def tooth(r):
    return {"HAStooth": r.bool(), "doubles": [r.double() for _ in range(4)]}


def wall(r):
    d = {"Name": r.string(), "TypeWall": r.int32(), "doubles": [r.double() for _ in range(13)],
         "RefPoint": r.point(), "Material": material(r), "Heel": r.point(), "WeightPoint": r.point(),
         "WallOutline": r.points(), "StemOutline": r.points(), "StemCriterion": cant_elev(r),
         "FoundationCriterion": cant_fond(r), "Tooth": tooth(r), "Pile": pile(r)}
    elements = []
    for _ in range(r.int32()):
        key = r.int32()
        elements.append((key, [(r.point(), r.point()) for _ in range(r.int32())]))
    d["LineElements"] = elements
    return d


def centers_grid(r):
    return {"Step": r.double(), "Nxstep": r.int32(), "Nystep": r.int32(), "Centres": r.points(),
            "MinRadii": r.values(), "MaxRadii": r.values()}


def calcolo_property(r):
    d = {"b4": [r.bool() for _ in range(4)], "i3": [r.int32() for _ in range(3)],
         "Widthstripe": r.double(), "Stepradius": r.double(), "DownstreamPush": r.bool(),
         "pushPassiveRate": r.double(), "Secflaglimload": r.int32(), "b3": [r.bool() for _ in range(3)],
         "Significantdeep": r.double(), "Kishida": r.bool(), "Name": r.string(), "Label": r.string(),
         "CentersGrid": centers_grid(r)}
    d.update(DesignCode=r.int32(), Amplifypushwater=r.bool(), SecflagDisp=r.int32(), Wlim=r.double(),
             Slim=r.double(), Significantvolume=r.double(), ShearStrengthPile=r.bool(),
             PercShearStrPile=r.double())
    return d


def fennic_data(r):
    return {"HasFalda": r.bool(), "HasFillValley": r.bool(), "ZFalda": r.double(), "ProfileOrigin": r.point(),
            "Profile": r.points(), "Wall": wall(r), "Layers": r.records(bound_lay), "FillValley": bound_lay(r),
            "Options": calcolo_property(r)}


def load_base(r):
    return {"Name": r.string(), "Id": r.int32(), "Asse": r.int32(), "doubles": [r.double() for _ in range(3)]}


def load(n):
    def read(r):
        d = load_base(r)
        d["own"] = [r.double() for _ in range(n)]
        return d
    return read


LOAD_LISTS = [1, 3, 2, 2, 2, 2, 1, 1]  # own doubles of the eight lists, in stored order


def load_condition(r):
    d = {"Name": r.string(), "Inertialeffects": r.bool()}
    d["lists"] = [r.records(load(n)) for n in LOAD_LISTS]
    d["Fav"], d["UnFav"] = r.double(), r.double()
    return d


def combination(r):
    d = {"Name": r.string(), "seismic": r.bool(), "checks": [r.bool() for _ in range(5)], "FS": r.double(),
         "action": [r.double() for _ in range(4)], "resistance": [r.double() for _ in range(4)],
         "R0": r.double(), "R1": r.double(), "R2": r.double(),
         "Spettro": (r.string(), r.double(), r.double(), r.double(), r.double()),
         "CoeffStructural": (r.double(), r.double()), "CoeffGeotechnical": (r.double(), r.double()),
         "Conditions": r.records(load_condition)}
    d.update(R3=r.double(), gammas=[r.double() for _ in range(4)], TypeComb=r.int32(),
             checks2=[r.bool() for _ in range(3)], R4=r.double())
    return d


def reinforcement_set(r):
    d = {"Name": r.string(), "IntParam1": r.int32(), "p123": [r.double() for _ in range(3)], "Flag1": r.bool(),
         "p456": [r.double() for _ in range(3)], "IntParam2": r.int32(), "p7_12": [r.double() for _ in range(6)],
         "Flag2": r.bool(), "Param13": r.double(), "Flag3": r.bool(), "Flag4": r.bool(), "Param14": r.double(),
         "IntParam3": r.int32(), "Flag5": r.bool(), "Flag6": r.bool(), "Param15": r.double()}
    return d


# ---- result records ----------------------------------------------------------------------

def soll(r):
    return {"StartPoint": r.point(), "EndPoint": r.point(), "Abscissae": r.values(), "N": r.values(),
            "V": r.values(), "M": r.values()}


def push_base(r):
    d = soll(r)
    d["Name"] = r.string()
    return d


def push_lay(r):
    return {"Resultant": r.point(), "ApplPoint": r.point(), "Pressures": r.values()}


def push(r):
    d = push_base(r)
    d["Pressures"] = r.values()
    d["Layers"] = r.records(push_lay)
    return d


def pload(r):
    d = push_base(r)
    d["Positions"] = r.values()
    d["Depths"] = r.values()
    rows, cols = r.int32(), r.int32()
    d["matrix"] = (rows, cols, [r.double() for _ in range(rows * cols)])
    d["SubLoadLays"] = [r.records(push_lay) for _ in range(r.int32())]
    return d


def results_cond(r):
    return {"Name": r.string(), "Uniform": r.records(push), "Strip": r.records(push), "Line": r.records(push),
            "Point": r.records(pload), "CondID": r.int32()}


def results_comm(r):
    return {"M": r.double(), "Theta": r.double(), "Resultant": r.point(), "Weight": r.point(),
            "WeightPoint": r.point(), "SoilWeights": r.points(), "SoilWeightPoints": r.points(),
            "Depths": r.values(), "Diagrams": soll(r), "SoilPush": push(r), "WaterPush": push(r),
            "SeismWaterPush": push(r), "CondResults": r.records(results_cond)}


def cant_fond_diagrams(r):
    return {"SoilLoads": r.points(), "SoilPress": r.points(), "PileActions": r.points(),
            "PilePositions": r.values(), "Abscissae": r.values(), "N": r.values(), "M": r.values(),
            "V": r.values(), "StartPoint": r.point(), "EndPoint": r.point()}


def sliding(r):
    return {"IsExecute": r.bool(), "IsActivePassPush": r.bool(), "ISS": r.double(), "RS": r.double(),
            "SF": r.double(), "Actions": results_comm(r), "LocalForce": r.point(), "PassivePush": push(r)}


def envelope(r):
    return {"StartPoint": r.point(), "EndPoint": r.point(), "lists": [r.values() for _ in range(7)]}


def section(r):
    return [r.double() for _ in range(13)]


def cant_stem_reinf(r):
    return {"ints": [r.int32() for _ in range(3)], "doubles": [r.double() for _ in range(5)],
            "IsExecute": r.bool(), "Sections": r.records(section), "points": [r.point() for _ in range(4)]}


def cant_fond_reinf(r):
    return {"Inter": r.double(), "SF": r.double(), "Sections": r.records(section),
            "points": [r.point() for _ in range(4)]}


def fond_reinf(r):
    return {"FiSup": r.int32(), "FiInf": r.int32(), "SF": r.double(), "Inter": r.double(), "IsExecute": r.bool(),
            "Heel": cant_fond_reinf(r), "Tip": cant_fond_reinf(r)}


# ---- object records and the payload ---------------------------------------------------------

def object_record(r):
    d = {"class": r.string(), "id": r.int32(), "name": r.string(), "parts": []}
    for _ in range(r.int32()):
        name, version, length = r.string(), r.int32(), r.int32()
        d["parts"].append((name, version, r.data[r.pos:r.pos + length]))
        r.pos += length
    return d


def payload(r):
    d = {"scenarioUid": r.int32(), "b3": [r.bool() for _ in range(3)], "sectionpushover": r.int32(),
         "isvalid": r.bool(), "calculatedWallUid": r.int32(), "formulazione": r.int32(),
         "widthstripe": r.double(), "stepradius": r.double(), "resistenzapassiva": r.bool(),
         "aliquotaresistenza": r.double(), "sectionpushslid": r.int32(), "b4": [r.bool() for _ in range(4)],
         "profsignificativa": r.double(), "kishida": r.bool(), "sectionpushlimload": r.int32()}
    d["solverData"] = fennic_data(r)
    at = r.pos
    d["combinations"] = r.records(combination)
    d["empty_list_bytes"] = r.pos - at
    d["conditions"] = r.int32()
    check(d["conditions"] == 0, "no conditions")
    spectra = []
    for _ in range(r.int32()):
        spectra.append((r.string(), object_record(r)))
    d["spectra"] = spectra
    d["results"] = r.int32()
    check(d["results"] == 0, "no results")
    d["envelope"] = (r.bool(), envelope(r), envelope(r), envelope(r))
    d["reinf"] = (r.bool(), r.bool(), cant_stem_reinf(r), fond_reinf(r))
    d["set"] = reinforcement_set(r)
    d["tail"] = [r.bool(), r.int32(), r.double(), r.double(), r.bool(), r.double(), r.bool(), r.double()]
    return d


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "records.bin")
        subprocess.run([writer, path], check=True)
        with open(path, "rb") as f:
            data = f.read()

    outer = Reader(data)
    frames = []
    while outer.pos < len(data):
        tag = outer.string()
        n = outer.int32()
        frames.append((tag, Reader(data[outer.pos:outer.pos + n])))
        outer.pos += n

    def take(tag):
        for i, (t, r) in enumerate(frames):
            if t == tag:
                del frames[i]
                return r
        raise AssertionError(f"no record {tag}")

    r = take("soillay")
    lay = soil_lay(r)
    r.done()
    check((lay["H"], lay["Z"], lay["Angle"]) == (2.5, 1.5, 0.25), f"soil layer: H before Z {lay}")
    check(lay["Soil"]["rest"][0] == 0.5, "soil Fi after the flag")

    r = take("wall")
    w = wall(r)
    r.done()
    check(w["Name"] == "Muro", "wall name")
    check(w["Heel"] == (3.0, -0.5), f"Heel is the second point: {w['Heel']}")
    check(w["WeightPoint"] == (1.25, 2.0), f"WeightPoint is the third point: {w['WeightPoint']}")
    check([k for k, _ in w["LineElements"]] == [0, 2], f"line-element keys ascending: {w['LineElements']}")
    check(len(w["LineElements"][0][1]) == 2 and w["LineElements"][0][1][0] == ((0.0, 4.0), (0.0, 0.5)),
          "elements: Start then End")
    check(w["StemCriterion"]["CrackLimits"] == [(1, 0.2), (2, 0.3)], "map in ascending key order")

    r = take("fennicdata")
    f = fennic_data(r)
    r.done()  # no callback bytes
    check(f["HasFalda"] and not f["HasFillValley"], "flags")
    check(f["ZFalda"] == 4.5 and f["ProfileOrigin"] == (0.75, 6.0), "ProfileOrigin after ZFalda")
    check(f["Profile"] == [(1.0, 0.0)] and len(f["Layers"]) == 1, "profile and layers")
    check(f["Wall"]["Heel"] == (3.0, -0.5), "the wall inside the input root")

    for expected_kind, expected_seismic in ((1, True), (2, False)):
        r = take("combination")
        c = combination(r)
        r.done()
        check(c["TypeComb"] == expected_kind, "kind")
        check(c["seismic"] == expected_seismic, f"seismic bool true exactly when TypeComb is 1: {c['seismic']}")
        check(c["CoeffStructural"] == (1.0, 1.3) and c["CoeffGeotechnical"] == (1.1, 1.5),
              "CoeffStructural then CoeffGeotechnical")
        check(c["R4"] == 4.25, "R4 last")
        check(len(c["Conditions"]) == 1 and len(c["Conditions"][0]["lists"][0]) == 1
              and len(c["Conditions"][0]["lists"][7]) == 1, "the condition's first and eighth lists")

    r = take("pushlay")
    p = push_lay(r)
    r.done()
    check(p == {"Resultant": (10.0, -2.0), "ApplPoint": (0.5, 1.5), "Pressures": [7.0, 8.0]},
          f"Resultant, ApplPoint, Pressures: {p}")

    r = take("pload")
    p = pload(r)
    r.done()
    check(p["matrix"] == (2, 3, [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]), f"2 x 3 matrix row by row: {p['matrix']}")
    check(len(p["SubLoadLays"]) == 1 and p["SubLoadLays"][0][0]["Resultant"] == (10.0, -2.0), "sub-load lays")

    r = take("cantfond")
    c = cant_fond_diagrams(r)
    r.done()
    check(c["M"] == [1.0, 2.0] and c["V"] == [9.0], f"M before V: {c['M']} {c['V']}")

    r = take("sliding")
    s = sliding(r)
    r.done()
    check(s["IsExecute"] and s["LocalForce"] == (12.5, -3.5), f"LocalForce right after Actions: {s['LocalForce']}")

    r = take("payload")
    d = payload(r)
    r.done()
    check(d["scenarioUid"] == -1 and d["calculatedWallUid"] == -1, "ids")
    check(d["empty_list_bytes"] == 4, "an empty list is the single int 0")
    check(len(d["spectra"]) == 1 and d["spectra"][0][0] == "mDatiSpettroNTC2018", "class name before the record")
    record = d["spectra"][0][1]
    check(record["class"] == "mDatiSpettroNTC2018", "the object record's class")
    parts = {name: data for name, _, data in record["parts"]}
    check(parts["mDatiSpettroNTC2008"] == parts["mDatiSpettroNTC2018"], "the NTC fields at both levels")
    check(Reader(parts["mDatiSpettroNTC2018"]).string() == "x", "ntcText1 first")
    check(d["tail"][6] is True and d["tail"][7] == 20.0, "shearstrengthpile and percshearstrpile last")
    check(not frames, f"records left: {[t for t, _ in frames]}")
    print("all records decoded")


if __name__ == "__main__":
    main()
