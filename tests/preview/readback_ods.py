# Reads an OpenDocument spreadsheet with odfpy and prints as JSON: the archive's entries in
# order with the first one's compression and the file's leading bytes, the style names the content uses but no part
# defines, and the first table row by row (each cell's value type, value and shown text).
import json
import sys
import zipfile

from odf import teletype
from odf.namespaces import STYLENS, TABLENS, OFFICENS
from odf.opendocument import load
from odf.table import Table, TableCell, TableRow

path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    infos = z.infolist()
    first = infos[0]
    package = {
        "entries": [i.filename for i in infos],
        "firstStored": first.compress_type == zipfile.ZIP_STORED,
        "firstExtra": len(first.extra),
        "mimetype": z.read("mimetype").decode("utf-8") if "mimetype" in z.namelist() else None,
        "manifest": z.read("META-INF/manifest.xml").decode("utf-8") if "META-INF/manifest.xml" in z.namelist() else "",
    }
# Readers that look at the first bytes find the media type right after the first entry's name.
with open(path, "rb") as f:
    head = f.read(100)
package["leadingBytes"] = head[30:38 + 46].decode("latin-1")

doc = load(path)

defined = set()
for part in (doc.automaticstyles, doc.styles, doc.masterstyles):
    for e in part.childNodes:
        name = e.attributes.get((STYLENS, "name"))
        if name:
            defined.add(name)

used = set()
def walk(node):
    if getattr(node, "attributes", None):
        for (ns, local), value in node.attributes.items():
            if local in ("style-name", "data-style-name", "parent-style-name") and ns in (STYLENS, TABLENS):
                used.add(value)
    for child in getattr(node, "childNodes", []):
        walk(child)
walk(doc.spreadsheet)
walk(doc.automaticstyles)

tables = doc.spreadsheet.getElementsByType(Table)
rows = []
name = None
if tables:
    name = tables[0].getAttribute("name")
    for row in tables[0].getElementsByType(TableRow):
        cells = []
        for cell in row.getElementsByType(TableCell):
            kind = cell.attributes.get((OFFICENS, "value-type"))
            entry = {"type": kind or "", "text": teletype.extractText(cell)}
            if kind == "float":
                entry["value"] = cell.attributes.get((OFFICENS, "value"))
            elif kind == "date":
                entry["value"] = cell.attributes.get((OFFICENS, "date-value"))
            cells.append(entry)
        rows.append(cells)
print(json.dumps({"package": package, "undefined": sorted(used - defined), "table": name, "rows": rows},
                 ensure_ascii=False))
