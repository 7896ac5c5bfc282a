"""The writing shared by the folder generators of the DOS programs' record files (orben_folder.py,
timpra_folder.py, schools_folder.py): a record from a table of its fields, texts encoded in
cp852, the files of a folder written from a JSON description (argv[1]) into a folder
(argv[2]) - left out when named in "omit", cut short by "cut" - and the banks and pay-day files
that the programs keep alike. A text value "raw:<hex>" gives a field's bytes as they are;
"bytes": [[offset, hex], ...] puts bytes anywhere in a record."""
import json, os, struct, sys

def text(buf, off, size, value):
    if isinstance(value, str) and value.startswith("raw:"):
        b = bytes.fromhex(value[4:])
    else:
        b = value.encode("cp852")
    b = b[:size]
    buf[off:off + len(b)] = b

# A record of size bytes: the fields of spec (name: (offset, struct kind or "t" for a text,
# count or text room)) that values has, then the patches (values' "bytes" unless given).
def record(size, spec, values, patches=None):
    buf = bytearray(size)
    for name, (off, kind, n) in spec.items():
        if name not in values:
            continue
        v = values[name]
        if kind == "t":
            text(buf, off, n, v)
        elif n == 1:
            struct.pack_into("<" + kind, buf, off, v)
        else:
            for k, x in enumerate(v):
                struct.pack_into("<" + kind, buf, off + k * struct.calcsize(kind), x)
    for off, hexbytes in values.get("bytes", []) if patches is None else patches:
        b = bytes.fromhex(hexbytes)
        buf[off:off + len(b)] = b
    return bytes(buf)

# The twelve monthly blocks of a tax sheet: month m's block at first + step * (m - 1), its
# whole numbers at the offsets given.
def put_months(rec, months, first, step, offsets):
    for m, e in enumerate(months):
        for off, v in zip(offsets, e):
            struct.pack_into("<i", rec, first + step * m + off, v)

CODCASE = {"abreviere": (0, "t", 3), "denumire": (3, "t", 30), "oras": (33, "t", 30), "strada": (63, "t", 50),
           "nr": (113, "t", 10), "judet": (123, "t", 10), "telefon": (133, "t", 11), "fax": (144, "t", 11),
           "reprezentant": (155, "t", 52), "executiv": (207, "t", 30), "juridic": (237, "t", 30)}
BENEF_MONTH = {"anul": (170, "h", 1), "luna": (174, "h", 1)}
BANCI = [("b1", 0, 17), ("f1", 17, 17), ("c1", 34, 36), ("b2", 70, 17), ("f2", 87, 17), ("c2", 104, 36),
         ("b3", 140, 17), ("f3", 157, 17), ("c3", 174, 36)]

# The description and the writer of the folder's files.
def start():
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
    return spec, write

# The banks and pay-day files, when described, under the names given; cut to the lengths of
# the description's members named (none: whole).
def banks_and_pay_day(spec, write, banci, cnpa, banci_length="banciLength", cnpa_length="cnpaLength"):
    if "banci" in spec:
        buf = bytearray(210)
        for name, off, size in BANCI:
            text(buf, off, size, spec["banci"].get(name, ""))
        write(banci, bytes(buf[:spec.get(banci_length, 210)] if banci_length else buf))
    if "cnpa" in spec:
        buf = bytearray(14)
        struct.pack_into("<h", buf, 10, spec["cnpa"].get("ziua", 0))
        struct.pack_into("<h", buf, 12, spec["cnpa"].get("luna", 0))
        write(cnpa, bytes(buf[:spec.get(cnpa_length, 14)] if cnpa_length else buf))
