#!/usr/bin/env python3
"""kestrum.exe from the Windows zip under Wine, checked from outside the program.

A private Wine prefix and Xvfb display; COM ports mapped onto pseudo-terminals. The first start
opens COM1 at 9600 8N1 raw, echoes nothing, sends typed text in the ANSI code page with CR LF
and stores the five settings as text values. A second start with AutoCOM lists exactly the
SERIALCOMM data: the first entry opens COM3, the last (reached by walking the list with the
keyboard) opens COM7 and is stored as "1". A third start with the settings gone drives the data
windows from their keys: a raw recording of COM1, a file sent and a saved command on it, and the
recording replayed into a second one that must come out the same.

Usage: e2e_wine.py kestrum-<version>-win64.zip [screenshot.png]
"""

import itertools
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import zipfile
from pathlib import Path

START_TIMEOUT = 120  # a fresh prefix makes its caches at the first start
STEP_TIMEOUT = 10
CAPTION = "Kestrum V1.7"
SETTINGS_KEY = r"HKCU\Software\Brindlemoor\Kestrum"
PORTS_KEY = r"HKLM\Software\Wine\Ports"
SERIALCOMM_KEY = r"HKLM\HARDWARE\DEVICEMAP\SERIALCOMM"
# What Wine's X11 driver logs when it has waited in vain, two seconds, for a window manager to
# confirm a window hidden: with no manager on the display, every hidden window costs that.
WITHDRAWN_WAIT = "wait_for_withdrawn_state"

failures = []


def check(ok: bool, what: str, detail: str = "") -> bool:
    print(("ok: " if ok else "FAIL: ") + what + ("" if ok or not detail else f" ({detail})"))
    if not ok:
        failures.append(what)
    return ok


class Abort(Exception):
    """A step the later checks depend on failed."""


class Pty:
    """A pseudo-terminal whose slave stands in for a COM port; the slave stays open here, so its
    line settings can be read and the master never sees a hang-up."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.path = os.ttyname(self.slave)
        os.set_blocking(self.master, False)

    def close(self):
        os.close(self.master)
        os.close(self.slave)

    def is_cooked(self) -> bool:
        return bool(termios.tcgetattr(self.slave)[3] & termios.ICANON)

    def write(self, data: bytes):
        os.write(self.master, data)

    def read(self, count: int, timeout: float) -> bytes:
        """Up to count bytes, as many as arrive before the timeout."""
        data = b""
        deadline = time.monotonic() + timeout
        while len(data) < count:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                break
            data += os.read(self.master, count - len(data))
        return data

    def line_problems(self) -> list[str]:
        """How the line differs from 9600 8N1 raw without flow control."""
        iflag, oflag, cflag, lflag, ispeed, ospeed, _ = termios.tcgetattr(self.slave)
        problems = []
        if ispeed != termios.B9600 or ospeed != termios.B9600:
            problems.append(f"speed codes {ispeed}/{ospeed}, not B9600")
        if cflag & termios.CSIZE != termios.CS8:
            problems.append("not 8 data bits")
        unwanted = {"PARENB": cflag, "CSTOPB": cflag, "CRTSCTS": cflag, "ICANON": lflag,
                    "ECHO": lflag, "ISIG": lflag, "IEXTEN": lflag, "OPOST": oflag, "ICRNL": iflag,
                    "INLCR": iflag, "IGNCR": iflag, "ISTRIP": iflag, "IXON": iflag, "IXOFF": iflag}
        problems += [f"{name} set" for name, flags in unwanted.items()
                     if flags & getattr(termios, name)]
        return problems


class XWindow:
    """A window of the program on the display, driven through xdotool."""

    def __init__(self, session, wid: str):
        self.session = session
        self.wid = wid

    def focus(self):
        self.session.x11("xdotool", "windowfocus", "--sync", self.wid)

    def keys(self, *names: str):
        self.session.x11("xdotool", "key", "--clearmodifiers", "--delay", "100", *names)
        time.sleep(0.3)

    def type(self, text: str):
        self.session.x11("xdotool", "type", "--delay", "50", text)
        time.sleep(0.3)


class Window(XWindow):
    """The main window on the display. Without a window manager the X window is the client area,
    while the program lays out by the outer size, frame included, as on Windows."""

    def __init__(self, session, wid: str):
        super().__init__(session, wid)
        shape = dict(line.split("=", 1) for line in session.x11("xdotool", "getwindowgeometry",
                                                                  "--shell", wid).split())
        self.width, self.height = int(shape["WIDTH"]), int(shape["HEIGHT"])
        self.outer_height = self.height + self.frame_height()

    def pixels(self) -> bytes:
        return subprocess.run(["import", "-window", self.wid, "-depth", "8", "rgb:-"],
                              env=self.session.env, capture_output=True, check=True,
                              timeout=STEP_TIMEOUT).stdout

    def frame_height(self) -> int:
        """WINTx, 89 high, ends 71 above the outer bottom: its frame shows at x = 5, the lowest
        run of rows there that are not the window's background."""
        rgb = self.pixels()
        offsets = ((y * self.width + 5) * 3 for y in range(self.height))
        column = [rgb[o:o + 3] for o in offsets]
        background = column[-1]
        bottom = next(y for y in reversed(range(self.height)) if column[y] != background)
        return bottom + 1 + 71 - self.height

    # Controls by their design places: BitBtn1, SelCOM and the check boxes stay where they are;
    # WINTx and BT_TX keep a distance from the outer bottom.
    def open_close(self): self.click(3 + 36, 70 + 16)
    def port_list(self): self.click(3 + 36, 12 + 10)
    def auto_com(self): self.click(8 + 30, 201 + 8)
    def clock(self): self.click(8 + 30, 108 + 11)
    def h2asc(self): self.click(8 + 30, 177 + 9)
    def transmit_pane(self): self.click(3 + 100, self.outer_height - 160 + 44)
    def tx(self): self.click(264 + 84, self.outer_height - 62 + 14)

    def click(self, x: int, y: int):
        self.session.x11("xdotool", "mousemove", "--window", self.wid, str(x), str(y), "click", "1")
        time.sleep(0.3)

    def close(self):
        self.focus()
        self.keys("alt+F4")


class Session:
    """The unpacked zip, a display and a Wine prefix of its own; everything ends with it."""

    def __init__(self, zip_path: Path):
        self.tmp = Path(tempfile.mkdtemp(prefix="kestrum-wine-"))
        self.display = None
        self.program = None
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(self.tmp / "app")
        self.app = next((self.tmp / "app").iterdir())
        for folder in ["home", "tmp"]:
            (self.tmp / folder).mkdir()
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("WINE", "DISPLAY", "WAYLAND"))}
        # No Mono or Gecko installer dialogs, no menu entries in the user's desktop.
        self.env.update(WINEPREFIX=str(self.tmp / "prefix"), WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        HOME=str(self.tmp / "home"), TMPDIR=str(self.tmp / "tmp"),
                        LANG="en_US.UTF-8")  # Wine's ANSI code page follows it: 1252

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.stop_server()
        if self.display:
            self.display.terminate()
            self.display.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def start_display(self):
        read_end, write_end = os.pipe()
        # KESTRUM_DISPLAY=N takes that number, for a machine whose displays are handed out.
        number = os.environ.get("KESTRUM_DISPLAY")
        where = [":" + number] if number else ["-displayfd", str(write_end)]
        if number:
            os.write(write_end, number.encode() + b"\n")
        self.display = subprocess.Popen(["Xvfb", *where, "-screen", "0",
                                         "1024x768x24", "-nolisten", "tcp"],
                                        pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes the number and its newline apart, and dies when the pipe is gone before
        # the newline: read up to the newline, however loaded the machine.
        said = b""
        deadline = time.monotonic() + 3 * STEP_TIMEOUT
        while not said.endswith(b"\n") and time.monotonic() < deadline:
            if not select.select([read_end], [], [], max(0, deadline - time.monotonic()))[0]:
                break
            piece = os.read(read_end, 16)
            if not piece:
                break
            said += piece
        number = said.decode().strip() if said.endswith(b"\n") else ""
        os.close(read_end)
        time.sleep(1)
        if not number or self.display.poll() is not None:
            raise Abort("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def run(self, *argv: str, timeout: float = 60, check_status: bool = True) -> str:
        # Files, not pipes: the helpers Wine starts in the background would hold a pipe open.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=err, timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            if status != 0 and check_status:
                reason = err.read().decode(errors="replace").strip()
                raise Abort(f"{' '.join(argv)} failed: {reason}")
            return out.read().decode(errors="replace")

    def x11(self, *argv: str) -> str:
        return self.run(*argv, timeout=STEP_TIMEOUT)

    def make_prefix(self):
        self.run("wineboot", "-i", timeout=180)
        self.run("wineserver", "-w", timeout=180)

    def values(self, key: str) -> dict[str, tuple[str, str]]:
        """A key's values as name -> (type, data); empty when the key is missing."""
        listing = self.run("wine", "reg", "query", key, check_status=False)
        pattern = re.compile(r"^    (\S.*?)    (REG_\w+)(?:    (.*))?$")
        found = (pattern.match(line.rstrip("\r")) for line in listing.splitlines())
        return {m[1]: (m[2], m[3] or "") for m in found if m}

    def map_ports(self, ports: dict[str, Pty]):
        """Wine reads its COM ports at the server's start: map them, then restart it."""
        for name in self.values(PORTS_KEY):
            self.run("wine", "reg", "delete", PORTS_KEY, "/v", name, "/f")
        for name, pty in ports.items():
            self.run("wine", "reg", "add", PORTS_KEY, "/v", name, "/d", pty.path, "/f")
        self.stop_server()

    def stop_server(self):
        self.run("wineserver", "-k", check_status=False)  # fails when none runs
        self.run("wineserver", "-w")

    def set_serialcomm(self, entries: dict[str, str]):
        """Wine writes SERIALCOMM itself as its server starts, with a port for every /dev/ttyS*;
        keep that server running and leave only the given values in the key."""
        self.run("wineserver", "-p")
        deadline = time.monotonic() + STEP_TIMEOUT
        while not set(entries.values()) <= {d for _, d in self.values(SERIALCOMM_KEY).values()}:
            if time.monotonic() > deadline:
                raise Abort(f"Wine did not list {sorted(entries.values())} in SERIALCOMM")
            time.sleep(0.2)
        for name in self.values(SERIALCOMM_KEY):
            self.run("wine", "reg", "delete", SERIALCOMM_KEY, "/v", name, "/f")
        for name, data in entries.items():
            self.run("wine", "reg", "add", SERIALCOMM_KEY, "/v", name, "/d", data, "/f")

    def start(self) -> Window:
        log = open(self.tmp / "kestrum.log", "ab")
        # Only the X11 driver's notes of its waits, to tell how the program ends.
        env = dict(self.env, WINEDEBUG="-all,fixme+event")
        self.program = subprocess.Popen(["wine", "kestrum.exe"], cwd=self.app, env=env,
                                        stdout=log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.program.poll() is not None:
                raise Abort(f"kestrum.exe ended with {self.program.returncode}: {self.log()}")
            found = self.run("xdotool", "search", "--onlyvisible", "--name",
                             f"^{re.escape(CAPTION)}$", check_status=False).split()
            if found:
                time.sleep(1)  # the first paint
                return Window(self, found[0])
            if self.run("xdotool", "search", "--onlyvisible", "--name", "^Kestrum$",
                        check_status=False):
                raise Abort("an error box came up at the start")
            time.sleep(0.2)
        raise Abort(f'no window "{CAPTION}" within {START_TIMEOUT} s: {self.log()}')

    def wait_for_end(self, window: Window):
        before = len(self.whole_log())
        window.close()
        try:
            self.program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Abort("kestrum.exe did not end when its window was closed")
        check(self.program.returncode == 0, "the program ends cleanly when its window closes",
              f"exit status {self.program.returncode}")
        waits = self.whole_log()[before:].count(WITHDRAWN_WAIT)
        check(waits == 0, "it ends with its windows up, hiding none for Wine to wait on",
              f"{waits} waits of two seconds")

    def whole_log(self) -> str:
        return (self.tmp / "kestrum.log").read_text(errors="replace")

    def log(self) -> str:
        return self.whole_log()[-2000:]


def first_start(session: Session, screenshot: str | None):
    com1 = Pty()
    try:
        session.map_ports({"COM1": com1})
        window = session.start()
        check(window.width == 749 and window.height == 421, "the window has its design size",
              f"{window.width}x{window.height}")
        problems = com1.line_problems()
        check(not problems, "COM1 is open at 9600 8N1, raw", ", ".join(problems))

        com1.write(b"$GPRMC,123519,A*6A\r\n")
        echoed = com1.read(64, 1.0)
        check(echoed == b"", "bytes received are answered by nothing", repr(echoed))

        window.transmit_pane()
        window.type("AT+GPS=1é")  # one letter beyond ASCII: Wine reads a remapped key once
        window.keys("Return")
        window.tx()
        sent = com1.read(64, 5.0)
        check(sent == b"AT+GPS=1\xe9\r\n",
              "typed text is sent in the ANSI code page (é as 0xE9), Enter as CR LF", repr(sent))
        if screenshot:
            session.run("import", "-window", "root", screenshot)

        # Every one of the five settings gets written: three boxes change, Close stores the lists.
        window.auto_com()
        window.clock()
        window.h2asc()
        window.h2asc()
        window.open_close()
        # The console open as the main window closes: the program still ends at once.
        window.keys("F2")
        check(wait_for_window(session, "^Form2$") is not None, "F2 opens the console")
        window.click(window.width - 11, window.height - 11)  # the main window's free corner
        session.wait_for_end(window)

        stored = session.values(SETTINGS_KEY)
        expected = {"AutoCOM": ("REG_SZ", "1"), "COM": ("REG_SZ", "0"), "BPS": ("REG_SZ", "0"),
                    "Clock": ("REG_SZ", "1"), "HEX2ASCII": ("REG_SZ", "0")}
        if not check(stored == expected, "the registry holds the five settings as text values",
                     str(stored)):
            raise Abort("the second start needs AutoCOM and COM as the first one stores them")
    finally:
        com1.close()


def port_list_from_serialcomm(session: Session):
    # COM1 too, so that Wine puts the machine's own /dev/ttyS0 elsewhere, where nothing opens it.
    com1, com3, com7 = Pty(), Pty(), Pty()
    try:
        session.map_ports({"COM1": com1, "COM3": com3, "COM7": com7})
        serialcomm = {r"\Device\Serial2": "COM3", r"\Device\Serial6": "COM7"}
        session.set_serialcomm(serialcomm)
        window = session.start()  # AutoCOM and COM = 0 stored by the first start

        # The walk below opens other entries: only on the list of the two ptys.
        if not check(not com3.line_problems() and com7.is_cooked() and com1.is_cooked(),
                     "with AutoCOM the first entry is the first SERIALCOMM data, COM3"):
            raise Abort("the port list is not the one from SERIALCOMM")
        window.transmit_pane()
        window.type("one")
        window.keys("Return")
        window.tx()
        check(com3.read(64, 5.0) == b"one\r\n", "Tx goes to COM3")

        # Down past the end of the list stops at its last entry.
        window.open_close()
        window.port_list()
        window.keys("Escape", "Down", "Down", "Down", "Down")
        window.open_close()
        check(not com7.line_problems(), "the last entry is the second SERIALCOMM data, COM7")
        window.tx()
        check(com7.read(64, 5.0) == b"one\r\n", "Tx goes to COM7")
        session.wait_for_end(window)

        stored = session.values(SETTINGS_KEY).get("COM")
        check(stored == ("REG_SZ", "1"),
              "the last entry of the list is entry 1: exactly two entries", str(stored))
        still = {name: data for name, (_, data) in session.values(SERIALCOMM_KEY).items()}
        check(still == serialcomm, "SERIALCOMM held only the two values throughout", str(still))
    finally:
        for pty in (com1, com3, com7):
            pty.close()


class LinkedPty:
    """A COM port on a symbolic link, so the pty behind it can be pulled out and plugged in again
    while Wine runs, as a USB adapter comes back under its old COM name."""

    def __init__(self, folder: Path, name: str):
        self.link = folder / name
        self.pty = None
        self.plug()

    def plug(self):
        self.pty = Pty()
        self.link.symlink_to(self.pty.path)

    def unplug(self):
        self.link.unlink()
        self.pty.close()
        self.pty = None

    def close(self):
        if self.pty:
            self.unplug()


def reopen_on_return(session: Session):
    folder = session.tmp / "lines"
    folder.mkdir()
    com5 = LinkedPty(folder, "com5")
    try:
        for name in session.values(PORTS_KEY):
            session.run("wine", "reg", "delete", PORTS_KEY, "/v", name, "/f")
        session.run("wine", "reg", "add", PORTS_KEY, "/v", "COM5", "/d", str(com5.link), "/f")
        session.stop_server()
        session.set_serialcomm({r"\Device\Serial4": "COM5"})
        # COM = 1 from the run before is past this one-entry list: entry 0, COM5.
        session.run("wine", "reg", "add", SETTINGS_KEY, "/v", "ReopenOnReturn", "/d", "1", "/f")
        window = session.start()
        if not check(not com5.pty.line_problems(), "COM5 is open at 9600 8N1, raw"):
            raise Abort("COM5 did not open")

        com5.unplug()
        time.sleep(1.5)  # the program sees it gone and waits for the name to come back
        com5.plug()
        deadline = time.monotonic() + 3
        while com5.pty.is_cooked() and time.monotonic() < deadline:
            time.sleep(0.1)
        check(not com5.pty.line_problems(),
              "the same COM name is reopened on its return with the line as it was",
              ", ".join(com5.pty.line_problems()))
        window.transmit_pane()
        window.type("back")
        window.keys("Return")
        window.tx()
        check(com5.pty.read(64, 5.0) == b"back\r\n", "Tx goes to the reopened COM5")
        session.wait_for_end(window)
        stored = session.values(SETTINGS_KEY)
        check(stored.get("ReopenOnReturn") == ("REG_SZ", "1"), "the reopen choice stays stored",
              str(stored))
    finally:
        com5.close()


def timing_adds_up(timing: bytes, size: int) -> tuple[bool, list[int]]:
    """The timing file's offsets run on without gap and its lengths add up to size."""
    expected, lengths = 0, []
    for line in timing.decode().splitlines():
        if not line or line.startswith("#"):
            continue
        stamp, offset, length = line.split(" ")
        if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z", stamp) or int(offset) != expected:
            return False, lengths
        expected += int(length)
        lengths.append(int(length))
    return expected == size, lengths


class ToolWindow(XWindow):
    """A window beside the main one, driven by the keyboard alone."""

    def close(self):
        """Wine then makes the main window the active one again, where its keys work. Without
        a window manager Wine holds the window up for two seconds first."""
        self.focus()
        self.keys("alt+F4")
        deadline = time.monotonic() + STEP_TIMEOUT
        while self.wid in self.session.run("xdotool", "search", "--onlyvisible", "--name", "",
                                           check_status=False).split():
            if time.monotonic() > deadline:
                raise Abort("a window beside the main one did not close")
            time.sleep(0.2)
        time.sleep(0.5)

def data_windows(session: Session):
    """Record raw, send file, commands and replay through kestrum.exe itself: each window from
    its key, driven by the keyboard, its files in the prefix and its bytes on COM1."""
    com1 = Pty()
    drive = session.tmp / "prefix" / "drive_c"
    try:
        session.run("wine", "reg", "delete", SETTINGS_KEY, "/f", check_status=False)
        session.map_ports({"COM1": com1})
        window = session.start()

        def tool(key: str, title: str) -> ToolWindow:
            session.x11("xdotool", "windowfocus", "--sync", window.wid)
            window.keys(key)
            deadline = time.monotonic() + STEP_TIMEOUT
            while time.monotonic() < deadline:
                found = session.run("xdotool", "search", "--onlyvisible", "--name",
                                    f"^{re.escape(title)}$", check_status=False).split()
                if found:
                    time.sleep(0.5)
                    found_window = ToolWindow(session, found[0])
                    found_window.focus()
                    return found_window
                time.sleep(0.2)
            raise Abort(f'{key} opened no window "{title}"')

        # Record raw: the path typed into its field, Alt+S starts and stops.
        record = tool("F6", "Record raw")
        record.keys("ctrl+a")
        record.type("C:\\rec.raw")
        record.keys("alt+s")
        sent = b"".join(b"$GPGGA,0927%02d.00,4717.11399,N,00833.91590,E,1,08*5B\r\n\x00\xfe" % i
                        for i in range(40))
        piece_size = 300
        for piece in range(0, len(sent), piece_size):
            com1.write(sent[piece:piece + piece_size])
            time.sleep(0.05)
        time.sleep(1.5)
        record.focus()
        record.keys("alt+s")
        time.sleep(1)
        record.close()
        raw = (drive / "rec.raw").read_bytes() if (drive / "rec.raw").exists() else b""
        check(raw == sent, "Record raw keeps every received byte as it came", f"{len(raw)} of {len(sent)}")
        timing = (drive / "rec.raw.timing").read_bytes() if (drive / "rec.raw.timing").exists() else b""
        adds_up, chunks = timing_adds_up(timing, len(sent))
        check(adds_up, "its timing file's offsets and lengths add up to the capture", repr(timing[:200]))
        # A stalled reader may join pieces, and then a chunk also ends at its 2048 bytes.
        ends = list(itertools.accumulate(chunks))
        check(len(chunks) > 1 and all(end % piece_size == 0 or end == len(sent) or size == 2048
                                      for end, size in zip(ends, chunks)),
              "the chunks end where the line paused", str(chunks))

        # Send file: a file of the prefix's drive, whole and in order on COM1.
        payload = b"".join(b"line %d of the file\r\n" % i for i in range(8000))
        (drive / "send.txt").write_bytes(payload)
        send = tool("F9", "Send file")
        send.keys("ctrl+a")
        send.type("C:\\send.txt")
        send.keys("alt+s")
        got = com1.read(len(payload), 30.0)
        check(got == payload, "Send file puts the file on the line whole and in order",
              f"{len(got)} of {len(payload)} bytes")
        send.close()

        # Commands: one added in the editor, sent with Send, kept in the user's settings folder.
        commands = tool("F8", "Commands")
        commands.keys("alt+a")
        time.sleep(1)
        commands.type("Ver")
        commands.keys("Tab", "Tab")
        commands.type("AT+VER")
        commands.keys("Tab", "End", "Return")
        time.sleep(0.5)
        commands.focus()
        commands.keys("alt+s")
        got = com1.read(8, 5.0)
        check(got == b"AT+VER\r\n", "a saved command goes out through Tx with its CR LF", repr(got))
        stored = list(drive.glob("users/*/AppData/Local/Brindlemoor/Kestrum/commands.txt"))
        text = stored[0].read_bytes() if stored else b""
        check(b"name=Ver\r\ntext=AT+VER\r\nending=CR LF\r\n" in text,
              "the command is stored in the commands file of the user's folder", repr(text[:200]))
        commands.close()

        # Replay: the port closed, the capture replayed as fast as possible into a second
        # recording, which must come out as the first, chunk for chunk.
        session.x11("xdotool", "windowfocus", "--sync", window.wid)
        window.open_close()
        record = tool("F6", "Record raw")
        record.keys("ctrl+a")
        record.type("C:\\again.raw")
        record.keys("alt+s")
        record.close()
        replay = tool("F7", "Replay capture")
        replay.keys("ctrl+a")
        replay.type("C:\\rec.raw")
        replay.keys("Tab", "alt+f", "alt+s")
        time.sleep(3)
        replay.close()
        record = tool("F6", "Record raw")
        record.keys("alt+s")
        time.sleep(1)
        record.close()
        again = (drive / "again.raw").read_bytes() if (drive / "again.raw").exists() else b""
        check(again == sent, "a replay comes in through the receive path as the port's bytes did",
              f"{len(again)} of {len(sent)}")
        again_timing = (drive / "again.raw.timing").read_bytes() if (drive / "again.raw.timing").exists() else b""
        check(timing_adds_up(again_timing, len(sent)) == (True, chunks),
              "the replay keeps the recorded chunks")
        check(WITHDRAWN_WAIT in session.whole_log(),
              "Wine notes its wait on a window hidden while the program runs, as the end must not")
        session.wait_for_end(window)
    finally:
        com1.close()


def wait_for_window(session: Session, name: str, timeout: float = STEP_TIMEOUT) -> str | None:
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = session.run("xdotool", "search", "--onlyvisible", "--name", name,
                            check_status=False).split()
        if found:
            time.sleep(1)
            return found[0]
        time.sleep(0.2)
    return None


def save_dialog_adds_nothing(session: Session):
    """Save's dialog hands over the name as typed; only the program's own rule adds ".TXT"."""
    com5 = Pty()
    folder = session.tmp / "saves"
    folder.mkdir()
    try:
        session.map_ports({"COM5": com5})
        session.set_serialcomm({r"\Device\Serial4": "COM5"})
        for name, value in {"AutoCOM": "1", "COM": "0"}.items():
            session.run("wine", "reg", "add", SETTINGS_KEY, "/v", name, "/d", value, "/f")
        window = session.start()
        typed = {"save1": "save1.TXT", "run2.log": "run2.log.TXT", "RUN3.Txt": "RUN3.Txt"}
        for name, expected in typed.items():
            # BT_Save: left W - 159, top of WINRx's height (H - 175) - 16, 41 by 21.
            # A click just after the last dialog closed can go to no window under Wine.
            dialog = None
            for _ in range(3):
                window.click(window.width - 159 + 20, window.outer_height - 191 + 10)
                dialog = wait_for_window(session, "Save", 5)  # Qt's "Save As", or Wine's
                if dialog:
                    break
            if not dialog:
                raise Abort("Save opened no dialog")
            session.x11("xdotool", "windowfocus", "--sync", dialog)
            window.keys("ctrl+a")
            window.type("Z:" + str(folder / name))
            window.keys("Return")
            deadline = time.monotonic() + STEP_TIMEOUT
            while not (folder / expected).exists() and time.monotonic() < deadline:
                time.sleep(0.2)
            check((folder / expected).exists(), f'"{name}" typed in the Save dialog is saved as '
                  f'"{expected}"', str(sorted(p.name for p in folder.iterdir())))
        left = sorted(p.name for p in folder.iterdir())
        check(left == sorted(typed.values()), "the dialog adds no suffix of its own", str(left))
        session.wait_for_end(window)
    finally:
        com5.close()


def main() -> int:
    zip_path = Path(sys.argv[1]).resolve()
    screenshot = str(Path(sys.argv[2]).resolve()) if len(sys.argv) > 2 else None
    for tool in ["wine", "wineserver", "wineboot", "Xvfb", "xdotool", "import"]:
        if not shutil.which(tool):
            print(f"FAIL: {tool} is missing (scripts/deps.sh installs it)")
            return 1
    try:
        with Session(zip_path) as session:
            session.start_display()
            session.make_prefix()
            first_start(session, screenshot)
            port_list_from_serialcomm(session)
            reopen_on_return(session)
            data_windows(session)
            save_dialog_adds_nothing(session)
    except (Abort, subprocess.TimeoutExpired) as e:
        check(False, "the run went to its end", str(e))
    print("e2e under Wine:", "FAILED: " + "; ".join(failures) if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
