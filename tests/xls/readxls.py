"""Reads an .xls file with xlrd (an independent reader) and prints what it found as JSON.

Small sheets list every cell; large ones list their first two and last two rows and a count of
cells per type. Each cell is [type, value, number format, bold, indent]; dates also carry their
(y, m, d, h, mi, s) tuple. "records" gives the longest record of the Workbook stream and the
number of CONTINUE records.
"""
import io
import json
import struct
import sys

import xlrd
import xlrd.compdoc

log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log)


def record_stats():
    """The longest record and the number of CONTINUE records of the Workbook stream."""
    with open(sys.argv[1], "rb") as f:
        stream = xlrd.compdoc.CompDoc(f.read(), logfile=log).get_named_stream("Workbook")
    pos, longest, continues = 0, 0, 0
    while pos + 4 <= len(stream):
        rtype, length = struct.unpack_from("<HH", stream, pos)
        if rtype == 0 and length == 0:
            break  # padding after the last sheet
        longest = max(longest, length)
        continues += rtype == 0x003C
        pos += 4 + length
    return {"longest": longest, "continue": continues}


def cell_info(sheet, r, c):
    cell = sheet.cell(r, c)
    xf = book.xf_list[cell.xf_index]
    fmt = book.format_map[xf.format_key].format_str
    bold = bool(book.font_list[xf.font_index].bold)
    info = [cell.ctype, cell.value, fmt, bold, xf.alignment.indent_level]
    if cell.ctype == xlrd.XL_CELL_DATE:
        info.append(list(xlrd.xldate_as_tuple(cell.value, book.datemode)))
    return info


sheets = []
for sheet in book.sheets():
    rows = range(sheet.nrows)
    small = sheet.nrows * sheet.ncols <= 5000
    if not small:
        rows = sorted({0, 1, sheet.nrows - 2, sheet.nrows - 1} & set(range(sheet.nrows)))
    cells = {}
    for r in rows:
        for c in range(sheet.row_len(r)):
            if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
                cells["%d,%d" % (r, c)] = cell_info(sheet, r, c)
    types = {}
    if not small:
        for r in range(sheet.nrows):
            for t in sheet.row_types(r):
                types[str(t)] = types.get(str(t), 0) + 1
    widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
    sheets.append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
                   "cells": cells, "types": types, "widths": widths})

json.dump({"log": log.getvalue(), "sheets": sheets, "records": record_stats()}, sys.stdout, ensure_ascii=False)
