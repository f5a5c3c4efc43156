#!/usr/bin/python3
"""Writes the workbook fixtures of tst_sheet beside this script.

plantilla_movimientos.xlsx is written by openpyxl, a program other than ours: a movement-lines
template as users fill it in, with a second sheet, formats and widths that a save must keep.

legacy.xls is a workbook of the old binary format. No program that writes that format is available
here, so it is built byte by byte below: a compound file holding one BIFF8 "Workbook" stream with a
string table, two worksheets, numbers, texts and a date. It follows the published layout of both
formats and nothing else.

Run it again only to change the fixtures: python3 tests/platform/data/make_sheet_fixtures.py
"""

import datetime
import os
import struct

import openpyxl
from openpyxl.styles import Font, PatternFill

HERE = os.path.dirname(os.path.abspath(__file__))


def movement_template():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Plantilla"
    ws.append(["IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"])
    for cell in ws[1]:
        cell.font = Font(bold=True)
    rows = [
        [101, 5, 0, 0, 12.5],
        [102, 6, 7, 1, 3],
        [12.5, None, None, None, 1.25],  # a decimal id rounds to the even number
        [13.5, 2, None, None, None],  # an empty quantity reads 0
        ["104", "3", None, None, "2.75"],  # numbers typed as text
        [105, 1, 0, 0, 100],
    ]
    for r in rows:
        ws.append(r)
    ws.append([])  # row 8: the load ends here
    ws.append([999, 9, 9, 9, 9])  # never read
    ws.column_dimensions["A"].width = 18
    ws.column_dimensions["E"].width = 14
    for row in ws.iter_rows(min_row=2, max_row=7, min_col=5, max_col=5):
        for cell in row:
            cell.number_format = "#,##0.00"
    notes = wb.create_sheet("Notas")
    notes["A1"] = "Cargado por"
    notes["B1"] = "Bodega central"
    notes["A2"] = datetime.datetime(2024, 3, 15, 8, 30)
    notes["A2"].number_format = "dd/mm/yyyy hh:mm"
    notes["B2"] = "gris"
    notes["B2"].fill = PatternFill("solid", fgColor="FFC0C0C0")
    notes.merge_cells("A4:C4")
    notes["A4"] = "celdas combinadas"
    wb.save(os.path.join(HERE, "plantilla_movimientos.xlsx"))


# --- the old binary format ---------------------------------------------------------------------


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def short_string(text):  # ShortXLUnicodeString, 8-bit characters
    raw = text.encode("latin-1")
    return struct.pack("<BB", len(raw), 0) + raw


def long_string(text):  # XLUnicodeString, 8-bit characters
    raw = text.encode("latin-1")
    return struct.pack("<HB", len(raw), 0) + raw


def xf(number_format):
    return record(0x00E0, struct.pack("<HHH", 0, number_format, 0x0001) + b"\0" * 14)


def biff_workbook():
    strings = ["IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad", "Señal", "Otra hoja"]
    sst = struct.pack("<II", len(strings), len(strings)) + b"".join(long_string(s) for s in strings)

    def sheet(cells, rows, columns):
        body = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 6))
        body += record(0x0200, struct.pack("<IIHHH", 0, rows, 0, columns, 0))
        for row, column, value, style in cells:
            if isinstance(value, str):  # a text, through the string table
                body += record(0x00FD, struct.pack("<HHHI", row, column, style, strings.index(value)))
            else:
                body += record(0x0203, struct.pack("<HHHd", row, column, style, float(value)))
        return body + record(0x000A)

    template = [(0, c, strings[c], 0) for c in range(5)]
    for r in range(1, 121):  # enough rows that the stream needs no small-stream storage
        template += [(r, 0, 200 + r, 0), (r, 1, r % 7, 0), (r, 2, 0, 0), (r, 3, 0, 0), (r, 4, r * 0.5, 0)]
    template.append((121, 0, "Señal", 0))
    first = sheet(template, 122, 5)
    # 45366 is 15 March 2024, shown through the date format of XF 1.
    second = sheet([(0, 0, "Otra hoja", 0), (1, 0, 45366, 1)], 2, 1)

    def globals_part(offsets):
        out = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 6))
        out += record(0x0042, struct.pack("<H", 1252))
        out += record(0x0022, struct.pack("<H", 0))
        out += record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + short_string("Arial"))
        out += xf(0) + xf(14)
        out += record(0x0085, struct.pack("<IBB", offsets[0], 0, 0) + short_string("Plantilla"))
        out += record(0x0085, struct.pack("<IBB", offsets[1], 0, 0) + short_string("Otra"))
        out += record(0x00FC, sst)
        return out + record(0x000A)

    size = len(globals_part((0, 0)))
    stream = globals_part((size, size + len(first))) + first + second
    assert len(stream) >= 4096
    return stream


def compound_file(stream):
    sector = 512
    free, end, fat_sector, no_stream = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
    padded = stream + b"\0" * (-len(stream) % sector)
    stream_sectors = len(padded) // sector
    # Sector 0 holds the allocation table, sector 1 the directory, the stream follows.
    fat = [fat_sector, end] + [3 + i if i + 1 < stream_sectors else end for i in range(stream_sectors)]
    assert len(fat) <= sector // 4
    fat += [free] * (sector // 4 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, end, 0, end, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", free) * 108

    def entry(name, kind, child, start, size):
        raw = name.encode("utf-16-le") + b"\0\0" if name else b""
        return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1 if name else 0)
                + struct.pack("<III", no_stream, no_stream, child) + b"\0" * 16 + struct.pack("<I", 0)
                + b"\0" * 16 + struct.pack("<IQ", start, size))

    directory = entry("Root Entry", 5, 1, end, 0) + entry("Workbook", 2, no_stream, 2, len(stream))
    directory += entry("", 0, no_stream, 0, 0) * 2
    return header + b"".join(struct.pack("<I", f) for f in fat) + directory + padded


if __name__ == "__main__":
    movement_template()
    with open(os.path.join(HERE, "legacy.xls"), "wb") as f:
        f.write(compound_file(biff_workbook()))
