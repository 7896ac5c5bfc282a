# Reads a workbook the way a spreadsheet user's tools do (openpyxl) and prints its first
# sheet as JSON: the sheet's name and, row by row, each cell's kind and value. Numbers are
# printed as Python writes them (shortest text of the number), dates as ISO text. Texts are
# given with the format's escapes of characters XML would not keep (_x000D_ for a carriage
# return) decoded, as spreadsheet programs show them; this openpyxl leaves them encoded.
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        v = cell.value
        if v is None:
            cells.append({"kind": "empty"})
        elif cell.is_date:
            cells.append({"kind": "date", "value": v.isoformat(), "format": cell.number_format})
        elif isinstance(v, bool):
            cells.append({"kind": "bool", "value": str(v)})
        elif isinstance(v, (int, float)):
            cells.append({"kind": "number", "value": repr(v)})
        else:
            cells.append({"kind": "text", "value": unescape(str(v))})
    rows.append(cells)
print(json.dumps({"sheets": book.sheetnames, "rows": rows}, ensure_ascii=False))
