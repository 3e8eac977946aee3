#!/usr/bin/env python3
"""The Windows zip holds what kestrum.exe needs and nothing else: every DLL that the program or a
plugin imports is in the zip or part of Windows, every DLL in the zip is used, and the program
carries its resource (a GUI program with icon, version information and manifest).

Usage: check_package.py kestrum-<version>-win64.zip
"""

import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

# DLLs that every Windows from 7 on has in System32, which the package must not carry.
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "d2d1.dll",
    "d3d11.dll", "d3d12.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "msvcrt.dll", "mpr.dll", "netapi32.dll", "ntdll.dll",
    "ole32.dll", "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shcore.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "wtsapi32.dll",
}

PLUGINS = ["platforms/qwindows.dll", "styles/qwindowsvistastyle.dll"]
RUNTIME = {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}


def objdump(path: Path) -> str:
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(path)], check=True,
                          capture_output=True, text=True).stdout


def imports(path: Path) -> set[str]:
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", objdump(path))}


def resources(exe: Path) -> str:
    return subprocess.run(["wrestool", "--list", str(exe)], check=True, capture_output=True,
                          text=True).stdout


def manifest(exe: Path) -> str:
    return subprocess.run(["wrestool", "--extract", "--raw", "--type=24", str(exe)], check=True,
                          capture_output=True).stdout.decode("utf-8")


def version_strings(exe: Path) -> dict[str, str]:
    """The StringFileInfo pairs: each key and value is NUL-terminated UTF-16, padded to 4 bytes."""
    block = subprocess.run(["wrestool", "--extract", "--raw", "--type=16", str(exe)], check=True,
                           capture_output=True).stdout
    text = block.decode("utf-16-le", errors="replace")
    keys = ["CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion"]
    return {k: m.group(1) for k in keys if (m := re.search(k + "\0+([^\0]*)", text))}


def main() -> int:
    zip_path = Path(sys.argv[1])
    version = re.fullmatch(r"kestrum-(.+)-win64\.zip", zip_path.name).group(1)
    failures = []
    with tempfile.TemporaryDirectory() as tmp, zipfile.ZipFile(zip_path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        top = {n.split("/", 1)[0] for n in names}
        if top != {f"kestrum-{version}-win64"}:
            print(f"FAIL: the zip should hold one folder kestrum-{version}-win64: {top}")
            return 1
        archive.extractall(tmp)
        root = Path(tmp) / top.pop()
        files = {str(p.relative_to(root)) for p in root.rglob("*") if p.is_file()}

        expected = {"kestrum.exe", "README.txt", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                    *PLUGINS, *RUNTIME}
        for missing in sorted(expected - files):
            failures.append(f"missing: {missing}")
        for extra in sorted(files - expected):
            if not extra.startswith("LICENSES/"):
                failures.append(f"not needed but shipped: {extra}")
        for licence in ["LICENSES/Kestrum/COPYING.txt", "LICENSES/Qt/LGPL-3.0-only.txt", "LICENSES/Qt/GPL-3.0-only.txt",
                        "LICENSES/MinGW/gcc-runtime-libraries.txt",
                        "LICENSES/MinGW/mingw-w64-winpthreads.txt"]:
            if licence not in files:
                failures.append(f"licence text missing: {licence}")

        shipped = {f.lower() for f in files if "/" not in f and f.endswith(".dll")}
        used = set()
        pending = ["kestrum.exe", *PLUGINS]
        while pending:
            binary = pending.pop()
            if not (root / binary).is_file():
                continue
            for dll in sorted(imports(root / binary)):
                if dll in shipped:
                    if dll not in used:
                        used.add(dll)
                        pending.append(next(f for f in files if f.lower() == dll))
                elif dll not in WINDOWS_DLLS and not dll.startswith("api-ms-win-"):
                    failures.append(f"{binary} imports {dll}, neither shipped nor Windows'")
        for unused in sorted(shipped - used):
            failures.append(f"shipped but imported by nothing: {unused}")

        exe = root / "kestrum.exe"
        if exe.is_file():
            if "(Windows GUI)" not in objdump(exe):
                failures.append("kestrum.exe is not a GUI program: a console window would open")
            listed = resources(exe)
            for kind, label in [("--type=14", "icon"), ("--type=16", "version information"),
                                ("--type=24", "manifest")]:
                if kind not in listed:
                    failures.append(f"kestrum.exe has no {label} resource")
            if "--type=24" in listed:
                text = manifest(exe)
                if "PerMonitorV2" not in text:
                    failures.append("the manifest does not ask for per-monitor DPI awareness")
                if "<activeCodePage" in text:
                    failures.append("the manifest forces a code page")
                if "Microsoft.Windows.Common-Controls" not in text:
                    failures.append("the manifest does not ask for the common controls")
            if "--type=16" in listed:
                info = version_strings(exe)
                for key, value in [("ProductName", "Kestrum"), ("FileVersion", version),
                                   ("ProductVersion", version)]:
                    if info.get(key) != value:
                        failures.append(f"version information {key}: {info.get(key)!r}, "
                                        f"not {value!r}")
                if not info.get("FileDescription"):
                    failures.append("the version information has no file description")

    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print(f"ok: {zip_path.name}: {len(files)} files, every import resolved")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
