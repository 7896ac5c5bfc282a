#!/usr/bin/env python3
"""Builds the seed files that tesvand ships in dist/data from the public lists.

    make_seed_files.py SOURCE_DIR OUT_DIR

SOURCE_DIR holds:
  cor/cor.csv                  COR, 2024 edition
  caen/caen_rev2_clase.csv     CAEN Rev. 2 classes
  trezorerii.csv               the treasury units with their codes (cod, denumire, judet)
  trezorerii_judete.csv        the code of each county's treasury (cod, judet)
  coduriboli_hg1186_2000.csv   the disease codes of HG 1186/2000 (id, cod, denumire, tip);
                               the list of HG 423/2020 that replaced it is known only in part
The files written have the columns of the tables they fill, with the row id first.
caen.csv and cor.csv number their rows in the order of the code. trezorerii.csv keeps the
ids that the units of the first installations had (see TREASURY_IDS) and numbers the others
after them in the order of the code. coduriboli.csv keeps the ids of its source list.
"""
import csv
import sys
import unicodedata
from pathlib import Path

# Treasury units whose row ids are fixed: code -> id. These ids stand in the databases of
# the first installations; every other unit takes the id after the one before it.
TREASURY_IDS = {1: 1, 2: 2, 20: 13, 690: 335, 700: 343, 999: 350}

# The central treasury is in no public list of units.
CENTRAL_TREASURY = (999, "Trezoreria centrala")

# A treasury name is written with one blank before it and blanks after it up to this width.
TREASURY_NAME_WIDTH = 50
TREASURY_NAME_MAX = 70  # trezorerii.denumire varchar(70)
DISEASE_TEXT_MAX = 300  # coduriboli.denumire varchar(300)


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def write(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def write_quoting(path, header, rows, quoted):
    """As write, with the columns named in `quoted` always in double quotes, so that the
    blanks at either end of their texts stay visible and survive an editor."""
    def field(name, value):
        text = str(value)
        if name in quoted:
            return '"' + text.replace('"', '""') + '"'
        assert not any(c in text for c in ',"\r\n'), (name, text)
        return text

    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(",".join(header) + "\n")
        for row in rows:
            f.write(",".join(field(n, v) for n, v in zip(header, row)) + "\n")


def ascii_letters(text):
    """Romanian letters without their diacritics (ș -> s, ă -> a, Î -> I)."""
    decomposed = unicodedata.normalize("NFD", text)
    plain = "".join(c for c in decomposed if not unicodedata.combining(c))
    assert plain.isascii(), text
    return plain


def treasury_rows(src):
    """The county treasuries ("Trezorerie judeteana" and the county), the operative
    treasuries and the central one, in the order of the code."""
    units = {}
    for r in read(src / "trezorerii_judete.csv"):
        units[int(r["cod"])] = "Trezorerie judeteana " + ascii_letters(r["judet"])
    for r in read(src / "trezorerii.csv"):
        code = int(r["cod"])
        assert len(r["cod"]) == 3 and r["cod"].isdigit(), r
        assert code not in units, r
        assert r["denumire"].isascii() and r["denumire"] == r["denumire"].strip(), r
        units[code] = r["denumire"]
    assert CENTRAL_TREASURY[0] not in units
    units[CENTRAL_TREASURY[0]] = CENTRAL_TREASURY[1]

    rows, last_id = [], 0
    for code in sorted(units):
        row_id = TREASURY_IDS.get(code, last_id + 1)
        assert row_id > last_id, (code, row_id)
        last_id = row_id
        # A name too long for the width keeps its blank in front and is not cut.
        name = (" " + units[code]).ljust(TREASURY_NAME_WIDTH)
        assert len(name) <= TREASURY_NAME_MAX, name
        rows.append([row_id, code, name])
    assert set(TREASURY_IDS) <= units.keys()
    return rows


def disease_rows(src):
    """The medical and surgical emergencies (tip true, id = cod) and the infectious diseases
    (tip false, id = 175 + cod), each text with one blank before it and ";" after it."""
    rows = []
    for r in read(src / "coduriboli_hg1186_2000.csv"):
        row_id, code, emergency = int(r["id"]), int(r["cod"]), r["tip"] == "true"
        assert r["tip"] in ("true", "false"), r
        assert row_id == (code if emergency else 175 + code), r
        text = r["denumire"]
        assert text and text == text.strip() and not text.endswith(";"), r
        # LATIN1 and LATIN2 have no en dash; every encoding has the hyphen.
        text = " " + text.replace("\u2013", "-") + ";"
        assert len(text) <= DISEASE_TEXT_MAX, r
        assert all(c.isascii() or c.isalpha() for c in text), r
        rows.append([row_id, code, text, r["tip"]])
    rows.sort()
    assert [r[0] for r in rows] == list(range(1, len(rows) + 1))
    return rows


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

    write_quoting(out / "trezorerii.csv", ["id", "cod", "denumire"], treasury_rows(src), {"denumire"})

    write_quoting(out / "coduriboli.csv", ["id", "cod", "denumire", "tip"], disease_rows(src), {"denumire"})


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
