#!/usr/bin/env python3
"""Writes a company folder of the first DOS payroll program's record files from a JSON
description (argv[1]) into a folder (argv[2]). The offsets are those of the record layouts,
written out here on their own; texts are encoded in cp852. A value "raw:<hex>" gives a field's
bytes as they are (the writing itself: dos_folder.py)."""
from dos_folder import CODCASE, banks_and_pay_day, put_months, record, start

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
def ff1(values):
    rec = bytearray(record(856, FF1, values))
    put_months(rec, values.get("months", []), 412, 28, (0, 4, 8, 16, 20))
    return bytes(rec)

def main():
    spec, write = start()
    write("benef.sta", record(spec.get("benefLength", 800), BENEF, spec["benef"], spec.get("benefBytes", [])))
    write("sectie.sat", b"".join(record(33, SECTIE, s, []) for s in spec.get("sections", [])))
    write("personal.sat", b"".join(record(573, PERSONAL, p) for p in spec.get("persons", [])))
    write("ff1.sat", b"".join(ff1(f) for f in spec.get("ff1", [])))
    write("xpersona.sat", b"".join(record(600, XPERSONA, x, []) for x in spec.get("xpersona", [])))
    write("intretin.sat", b"".join(record(466, INTRETIN, d, []) for d in spec.get("intretin", [])))
    write("codcase.sat", b"".join(record(267, CODCASE, h, []) for h in spec.get("codcase", [])))
    banks_and_pay_day(spec, write, "banci.sat", "cnpa.sat")

main()
