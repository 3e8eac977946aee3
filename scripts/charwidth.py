#!/usr/bin/env python3
"""Prints src/core/charwidth_table.h: the zero-width and double-width ranges of Unicode.

Usage: scripts/charwidth.py > src/core/charwidth_table.h
Zero width: combining and enclosing marks, format characters (the soft hyphen aside, which
the pane shows as a hyphen) and the Hangul vowels and finals that join a leading consonant.
Double width: East Asian Wide and Fullwidth, and the unassigned ideograph blocks.
"""
import sys
import unicodedata


def ranges(test):
    out, start = [], None
    for code in range(0x110000):
        if test(code):
            if start is None:
                start = code
        elif start is not None:
            out.append((start, code - 1))
            start = None
    if start is not None:
        out.append((start, 0x10FFFF))
    return out


def zero(code):
    if code == 0xAD:
        return False
    if 0x1160 <= code <= 0x11FF or 0xD7B0 <= code <= 0xD7FF:
        return True
    return unicodedata.category(chr(code)) in ("Mn", "Me", "Cf")


def wide(code):
    # Unassigned code points are wide only where Unicode reserves them for ideographs; the
    # module's own answer for them is not to be trusted.
    if unicodedata.category(chr(code)) == "Cn":
        return any(lo <= code <= hi for lo, hi in
                   ((0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x3FFFD)))
    return unicodedata.east_asian_width(chr(code)) in ("W", "F")


def table(name, items):
    lines = [f"inline constexpr CodeRange {name}[] = {{"]
    row = "   "
    for lo, hi in items:
        cell = f" {{0x{lo:X}, 0x{hi:X}}},"
        if len(row) + len(cell) > 100:
            lines.append(row)
            row = "   "
        row += cell
    lines.append(row)
    lines.append("};")
    return "\n".join(lines)


print(f"// Unicode {unicodedata.unidata_version} character widths, made by scripts/charwidth.py.")
print("#pragma once\n")
print("struct CodeRange {\n    char32_t first;\n    char32_t last;\n};\n")
print(table("kZeroWidth", ranges(zero)))
print()
print(table("kDoubleWidth", ranges(wide)))
