#!/usr/bin/env python3
"""Writes a company folder of the first DOS payroll program's record files from a JSON
description (argv[1]) into a folder (argv[2]). The offsets are those of the record layouts,
written out here on their own; texts are encoded in cp852. A value "raw:<hex>" gives a field's
bytes as they are."""
import json, os, struct, sys

def text(buf, off, size, value):
    if isinstance(value, str) and value.startswith("raw:"):
        b = bytes.fromhex(value[4:])
    else:
        b = value.encode("cp852")
    b = b[:size]
    buf[off:off + len(b)] = b

def put(buf, off, fmt, value):
    struct.pack_into("<" + fmt, buf, off, value)

def record(size, fields, spec, values):
    buf = bytearray(size)
    for name, (off, kind, n) in spec.items():
        if name not in values:
            continue
        v = values[name]
        if kind == "t":
            text(buf, off, n, v)
        elif kind in ("b", "B", "h", "i", "f", "d"):
            if n == 1:
                put(buf, off, kind, v)
            else:
                for k, x in enumerate(v):
                    put(buf, off + k * struct.calcsize(kind), kind, x)
    for off, hexbytes in fields:
        b = bytes.fromhex(hexbytes)
        buf[off:off + len(b)] = b
    return bytes(buf)

BENEF = {"numefirma": (0, "t", 50), "anul": (170, "h", 1), "luna": (174, "h", 1), "localitate": (402, "t", 35),
         "judet": (437, "t", 35), "cui": (588, "t", 14), "strada": (603, "t", 36), "nr": (639, "t", 8),
         "bloc": (647, "t", 9), "scara": (656, "t", 4), "apartament": (660, "t", 5),
         "registrucomertului": (665, "t", 15), "telefon": (680, "t", 15), "etaj": (695, "t", 4),
         "email": (719, "t", 40), "caen": (761, "t", 4)}
SECTIE = {"code": (0, "h", 1), "denumire": (2, "t", 30), "kind": (32, "B", 1)}
PERSONAL = {"section": (0, "h", 1), "marca": (2, "i", 1), "functia": (37, "t", 21), "tarifar": (58, "i", 1),
            "primaneta": (125, "i", 1), "primabruta": (135, "i", 1), "orelucrate": (141, "h", 1),
            "orenemotivate": (147, "h", 1), "oresup1": (177, "h", 1), "oresup2": (179, "h", 1),
            "arefunctiedebaza": (208, "B", 1), "avans": (209, "i", 1), "zileco": (245, "h", 1),
            "house": (305, "b", 1), "key": (314, "i", 1), "pensionar": (375, "B", 1), "zc": (382, "b", 12),
            "zilecfs": (396, "B", 1), "zl": (397, "b", 12), "orepezi": (425, "f", 1), "bazacm": (433, "d", 12),
            "bazaco": (533, "i", 3), "zco": (545, "B", 3), "cassperantd": (549, "i", 1),
            "cassperantv": (553, "i", 1), "indcs": (565, "B", 1)}
FF1 = {"nume": (0, "t", 36), "prenume": (36, "t", 36), "cnp": (72, "d", 1), "seriabi": (80, "t", 4),
       "numarulbi": (84, "t", 30), "localitate": (114, "t", 81), "judet": (195, "t", 21), "strada": (216, "t", 81),
       "nr": (297, "t", 9), "bloc": (306, "t", 33), "scara": (339, "t", 6), "etaj": (345, "t", 6),
       "ap": (351, "t", 4), "sector": (355, "t", 1), "angajare": (356, "t", 11), "plecare": (367, "t", 11),
       "key": (379, "i", 1), "codpostal": (385, "t", 27), "handicap": (832, "b", 1)}
XPERSONA = {"key": (31, "i", 1), "luna": (35, "b", 12), "anul": (47, "h", 12)}
INTRETIN = {"nume": (8, "t", 36), "prenume": (44, "t", 36), "cnp": (80, "d", 1), "start": (100, "t", 22),
            "localitate": (122, "t", 81), "judet": (203, "t", 21), "strada": (224, "t", 81), "nr": (305, "t", 9),
            "bloc": (314, "t", 33), "etaj": (353, "t", 6), "ap": (359, "t", 4), "faracass": (386, "B", 1),
            "key": (387, "i", 1), "codpostal": (393, "t", 23), "tip": (416, "B", 1), "care": (418, "f", 12)}
CODCASE = {"abreviere": (0, "t", 3), "denumire": (3, "t", 30), "oras": (33, "t", 30), "strada": (63, "t", 50),
           "nr": (113, "t", 10), "judet": (123, "t", 10), "telefon": (133, "t", 11), "fax": (144, "t", 11),
           "reprezentant": (155, "t", 52), "executiv": (207, "t", 30), "juridic": (237, "t", 30)}
BANCI = [("b1", 0, 17), ("f1", 17, 17), ("c1", 34, 36), ("b2", 70, 17), ("f2", 87, 17), ("c2", 104, 36),
         ("b3", 140, 17), ("f3", 157, 17), ("c3", 174, 36)]

def ff1(values):
    rec = bytearray(record(856, values.get("bytes", []), FF1, values))
    for m, e in enumerate(values.get("months", [])):
        base = 412 + 28 * m
        for off, v in zip((0, 4, 8, 16, 20), e):
            struct.pack_into("<i", rec, base + off, v)
    return bytes(rec)

def main():
    spec = json.load(open(sys.argv[1], encoding="utf-8"))
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    def write(name, data):
        if name in spec.get("omit", []):
            return
        cut = spec.get("cut", {}).get(name, 0)
        if cut:
            data = data[:-cut]
        open(os.path.join(out, name), "wb").write(data)
    write("benef.sta", record(spec.get("benefLength", 800), spec.get("benefBytes", []), BENEF, spec["benef"]))
    write("sectie.sat", b"".join(record(33, [], SECTIE, s) for s in spec.get("sections", [])))
    write("personal.sat", b"".join(record(573, p.get("bytes", []), PERSONAL, p) for p in spec.get("persons", [])))
    write("ff1.sat", b"".join(ff1(f) for f in spec.get("ff1", [])))
    write("xpersona.sat", b"".join(record(600, [], XPERSONA, x) for x in spec.get("xpersona", [])))
    write("intretin.sat", b"".join(record(466, [], INTRETIN, d) for d in spec.get("intretin", [])))
    write("codcase.sat", b"".join(record(267, [], CODCASE, h) for h in spec.get("codcase", [])))
    if "banci" in spec:
        buf = bytearray(210)
        for name, off, size in BANCI:
            text(buf, off, size, spec["banci"].get(name, ""))
        write("banci.sat", bytes(buf[:spec.get("banciLength", 210)]))
    if "cnpa" in spec:
        buf = bytearray(14)
        struct.pack_into("<h", buf, 10, spec["cnpa"].get("ziua", 0))
        struct.pack_into("<h", buf, 12, spec["cnpa"].get("luna", 0))
        write("cnpa.sat", bytes(buf[:spec.get("cnpaLength", 14)]))

main()
