#!/usr/bin/env python3
"""Writes a company folder of the second DOS payroll program's record files from a JSON
description (argv[1]) into a folder (argv[2]). The offsets are those of the record layouts,
written out here on their own; texts are encoded in cp852. A value "raw:<hex>" gives a field's
bytes as they are; "bytes": [[offset, hex], ...] puts bytes anywhere in a record."""
from dos_folder import BENEF_MONTH, CODCASE, banks_and_pay_day, put_months, record, start

SECTIE = {"code": (0, "h", 1), "denumire": (2, "t", 34), "kind": (36, "b", 1)}
PERSONAL = {"section": (0, "h", 1), "marca": (2, "i", 1), "functia": (37, "t", 21), "tarifar": (58, "i", 1),
            "orepezi": (86, "f", 1), "primaneta": (125, "i", 1), "impozit": (133, "h", 1),
            "primabruta": (135, "i", 1), "orelucrate": (141, "h", 1), "sanatate": (146, "B", 1),
            "orenemotivate": (147, "B", 1), "salbrut": (153, "i", 1), "oresup1": (177, "h", 1),
            "oresup2": (179, "h", 1), "avans": (209, "i", 1), "zileco": (245, "h", 1), "somaj": (359, "B", 1),
            "house": (366, "b", 1), "pensie": (397, "B", 1), "pensionar": (406, "B", 1), "key": (436, "i", 1),
            "suma_cml": (440, "i", 1), "zilecfs": (523, "b", 1), "arefunctiedebaza": (549, "B", 1),
            "indcs": (600, "B", 1)}
FF1 = {"nume": (1, "t", 36), "prenume": (37, "t", 36), "cnp": (73, "d", 1), "seriabi": (81, "t", 4),
       "numarulbi": (85, "t", 30), "localitate": (115, "t", 81), "judet": (196, "t", 21), "strada": (217, "t", 81),
       "nr": (298, "t", 9), "bloc": (307, "t", 33), "scara": (340, "t", 6), "etaj": (346, "t", 6),
       "ap": (352, "t", 4), "sector": (356, "B", 1), "angajare": (357, "t", 11), "plecare": (368, "t", 12),
       "key": (380, "i", 1), "codpostal": (386, "t", 27), "handicap": (885, "B", 1)}
XPERSONA = {"key": (37, "i", 1), "zco": (133, "B", 3), "simbol": (136, "t", 28), "nr_cont": (164, "t", 60),
            "bank": (224, "B", 1), "zc": (273, "b", 12), "zl": (285, "b", 12), "luna": (297, "b", 12),
            "anul": (309, "h", 12), "bazacm": (354, "d", 12), "bazaco": (450, "d", 3),
            "cassperantd": (474, "i", 1), "cassperantv": (478, "i", 1)}
INTRETIN = {"nume": (8, "t", 36), "prenume": (44, "t", 36), "cnp": (80, "d", 1), "start": (100, "t", 22),
            "localitate": (122, "t", 81), "judet": (203, "t", 21), "strada": (224, "t", 81), "nr": (305, "t", 9),
            "bloc": (314, "t", 39), "etaj": (353, "t", 6), "ap": (359, "t", 27), "faracass": (386, "B", 1),
            "key": (387, "i", 1), "codpostal": (393, "t", 23), "tip": (416, "B", 1), "care": (418, "f", 12)}
PERSSPOR = {"key": (0, "i", 1), "procent": (77, "f", 20), "suma": (157, "i", 20)}
SPORURI = {"denumire": (2, "t", 21), "permanent": (23, "B", 1)}
FIRMA = {"numefirma": (0, "t", 90), "cui": (90, "t", 14), "localitate": (104, "t", 16), "judet": (120, "t", 16),
         "strada": (136, "t", 16), "nr": (152, "t", 13), "bloc": (165, "t", 6), "scara": (171, "t", 6),
         "etaj": (177, "B", 1), "apartament": (178, "B", 1), "registrucomertului": (180, "t", 15),
         "telefon": (195, "t", 35), "email": (230, "t", 50), "caen": (280, "t", 70)}
def ff1(values):
    rec = bytearray(record(907, FF1, values))
    put_months(rec, values.get("months", []), 413, 32, (0, 4, 8, 16, 20, 24))
    return bytes(rec)

def main():
    spec, write = start()
    write("benef.sta", record(200, BENEF_MONTH, spec["benef"])[:spec.get("benefLength", 200)])
    write("firma.sat", record(350, FIRMA, spec.get("firma", {})))
    write("sectie.sat", b"".join(record(77, SECTIE, s) for s in spec.get("sections", [])))
    write("personal.sat", b"".join(record(640, PERSONAL, p) for p in spec.get("persons", [])))
    write("ff1.sat", b"".join(ff1(f) for f in spec.get("ff1", [])))
    write("xpersona.sat", b"".join(record(916, XPERSONA, x) for x in spec.get("xpersona", [])))
    write("intretin.sat", b"".join(record(470, INTRETIN, d) for d in spec.get("intretin", [])))
    write("codcase.sat", b"".join(record(267, CODCASE, h) for h in spec.get("codcase", [])))
    if "sporuri" in spec:
        write("sporuri.sat", b"".join(record(40, SPORURI, s) for s in spec["sporuri"]))
    if "persspor" in spec:
        write("persspor.sat", b"".join(record(337, PERSSPOR, s) for s in spec["persspor"]))
    banks_and_pay_day(spec, write, "banci.sat", "cnpa.sat")

main()
