#!/usr/bin/env python3
"""Writes a company folder of the schools edition's record files from a JSON description
(argv[1]) into a folder (argv[2]). The offsets are those of the record layouts, written out here
on their own; texts are encoded in cp852. A value "raw:<hex>" gives a text field's bytes as they
are; "bytes": [[offset, hex], ...] puts bytes anywhere in a record. "archives" maps a month's
number to the records of its arhivaNN.dat (the layout of personal.dat)."""
from dos_folder import BENEF_MONTH, CODCASE, banks_and_pay_day, put_months, record, start

SECTIE = {"code": (0, "t", 5), "denumire": (5, "t", 30), "kind": (35, "b", 1)}
PERSONAL = {"section": (0, "t", 5), "marca": (5, "h", 1), "functia": (38, "t", 30), "b14": (68, "B", 1),
            "pensionar": (84, "b", 1), "simbol": (87, "t", 29), "nr_cont": (116, "t", 79),
            "normaliceal": (195, "d", 1), "staff": (207, "h", 1), "tarifar": (215, "i", 1), "baza2": (219, "i", 1),
            "b1": (225, "f", 1), "b2": (237, "f", 1), "b7": (253, "f", 1), "b8": (261, "f", 1), "b12": (269, "f", 1),
            "b5": (285, "f", 1), "b4": (293, "f", 1), "b6": (301, "f", 1), "b9": (309, "f", 1), "b5bis": (335, "f", 1),
            "b3": (367, "t", 1), "sindicat": (476, "f", 1), "orelucrate": (510, "H", 1), "salbrut": (559, "i", 1),
            "salbaza": (647, "i", 1), "a672": (672, "i", 1), "a676": (676, "i", 1),
            "arefunctiedebaza": (696, "b", 1), "a707": (707, "i", 1), "orepezi": (729, "b", 1), "b13": (730, "b", 1),
            "key": (731, "i", 1), "zl": (763, "b", 12), "zc": (775, "b", 12), "baza1": (795, "i", 1),
            "house": (819, "b", 1), "bank": (820, "b", 1), "bazacm": (831, "i", 12), "bazaco": (943, "i", 3),
            "zco": (955, "B", 3)}
FF1 = {"nume": (0, "t", 16), "prenume": (16, "t", 16), "cnp": (32, "d", 1), "seriabi": (40, "t", 3),
       "numarulbi": (43, "t", 7), "localitate": (50, "t", 16), "judet": (66, "t", 16), "strada": (82, "t", 16),
       "nr": (98, "t", 13), "bloc": (111, "t", 6), "scara": (117, "t", 6), "etaj": (123, "B", 1),
       "ap": (124, "B", 1), "sector": (125, "B", 1), "angajare": (126, "t", 11), "plecare": (137, "t", 11),
       "key": (148, "i", 1), "codpostal": (170, "t", 36), "handicap": (1272, "B", 1)}
INTRETIN = {"cnp": (8, "d", 1), "nume": (16, "t", 16), "prenume": (32, "t", 16), "tip": (48, "B", 1),
            "care": (61, "f", 12), "key": (113, "i", 1), "faracass": (117, "B", 1)}
FIRMA = {"numefirma": (0, "t", 90), "cui": (90, "t", 14), "localitate": (104, "t", 16), "judet": (120, "t", 16),
         "strada": (136, "t", 16), "nr": (152, "t", 13), "bloc": (165, "t", 6), "scara": (171, "t", 6),
         "etaj": (177, "B", 1), "apartament": (178, "B", 1), "registrucomertului": (180, "t", 15),
         "telefon": (195, "t", 10), "email": (205, "t", 45)}
def ff1(values):
    rec = bytearray(record(1346, FF1, values))
    # month m: venitnet +0, deducere +4, venitdebaza +12, impozit +16, tb +24 of the block at 128 + 78 m
    put_months(rec, values.get("months", []), 206, 78, (0, 4, 12, 16, 24))
    return bytes(rec)

def main():
    spec, write = start()
    write("benef.sta", record(200, BENEF_MONTH, spec["benef"])[:spec.get("benefLength", 200)])
    write("firma.dat", record(250, FIRMA, spec.get("firma", {})))
    write("sectie.dat", b"".join(record(36, SECTIE, s) for s in spec.get("sections", [])))
    write("personal.dat", b"".join(record(963, PERSONAL, p) for p in spec.get("persons", [])))
    write("ff1.dat", b"".join(ff1(f) for f in spec.get("ff1", [])))
    write("xpersona.dat", bytes(559 * spec.get("xpersona", 1)))
    write("intretin.dat", b"".join(record(159, INTRETIN, d) for d in spec.get("intretin", [])))
    write("codcase.dat", b"".join(record(267, CODCASE, h) for h in spec.get("codcase", [])))
    for month, records in spec.get("archives", {}).items():
        write("arhiva%02d.dat" % int(month), b"".join(record(963, PERSONAL, r) for r in records))
    banks_and_pay_day(spec, write, "banci.dat", "cnpa.dat", None, None)

main()
