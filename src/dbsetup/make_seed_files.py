#!/usr/bin/env python3
"""Builds the seed files that tesvand ships in dist/data from the public lists.

    make_seed_files.py SOURCE_DIR OUT_DIR

SOURCE_DIR holds cor/cor.csv (COR, 2024 edition) and caen/caen_rev2_clase.csv
(CAEN Rev. 2 classes). The files written have the columns of the tables they fill,
with the row id first; ids follow the order of the code.
trezorerii.csv and coduriboli.csv have no public list to be built from: they are kept
by hand in dist/data and this script leaves them alone.
"""
import csv
import sys
from pathlib import Path


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def write(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def main(src, out):
    src, out = Path(src), Path(out)

    caen = sorted(read(src / "caen" / "caen_rev2_clase.csv"), key=lambda r: r["cod"])
    assert len({r["cod"] for r in caen}) == len(caen)
    for r in caen:
        assert len(r["cod"]) == 4 and r["cod"].isdigit(), r
        assert len(r["denumire"]) <= 200, r
    # The accident-insurance rate of each class is not part of the public list: empty.
    write(out / "caen.csv", ["id", "caen", "descriere", "tarif"],
          [[i, r["cod"], r["denumire"], ""] for i, r in enumerate(caen, 1)])

    cor = sorted(read(src / "cor" / "cor.csv"), key=lambda r: r["cod"])
    assert len({r["cod"] for r in cor}) == len(cor)
    for r in cor:
        assert len(r["cod"]) == 6 and r["cod"].isdigit() and r["cod"][0] != "0", r
        assert len(r["denumire"]) <= 200, r
    write(out / "cor.csv", ["id", "cod", "denumire"],
          [[i, int(r["cod"]), r["denumire"]] for i, r in enumerate(cor, 1)])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
