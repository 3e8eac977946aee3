#!/usr/bin/env python3
"""Runs a Windows test program under Wine, with COM ports on pseudo-terminals it serves.

Usage: winerun.py PREFIX PROGRAM [ARGUMENTS...]
       winerun.py PREFIX              only makes the prefix

PREFIX is a private Wine prefix, made on first use. In it COM1 to COM8 and COM12 are mapped
onto symbolic links in PREFIX/lines, so that the pseudo-terminal behind a port name can be
swapped while Wine runs; COM9 is mapped onto a path that never exists. While the program runs,
a relay on 127.0.0.1 (its port in KESTRUM_PTY_RELAY) lets the program's tests make
pseudo-terminals behind those names and talk on their masters, one request line and one
answer line at a time:

  new [COMn]                  -> ok COMn       a fresh pseudo-terminal behind a free name
  send COMn HEX               -> ok            all bytes, waiting for room as the line needs
  receive COMn COUNT QUIETMS  -> ok HEX        until COUNT bytes or QUIETMS ms of silence
  settings COMn               -> ok SPEED DATABITS PARITY STOPBITS RTSCTS XONXOFF RAW
                                 (SPEED whatever it is, one without a constant too)
  cook COMn                   -> ok            7E2 at 1200, flow control on, cooked input
  speed COMn BITS             -> ok            the line's speed, behind the program's back
  modem COMn                  -> ok DTR RTS    or error when the device has no modem lines
  hold COMn | unplug COMn | replug COMn | free COMn -> ok
"""

import fcntl
import os
import select
import socketserver
import subprocess
import sys
import termios
import threading
import tty

PORTS = [f"COM{n}" for n in (1, 2, 3, 4, 5, 6, 7, 8, 12)]
MISSING_PORT = "COM9"
SPEEDS = {getattr(termios, f"B{b}"): b for b in
          (50, 75, 110, 134, 150, 200, 300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400,
           57600, 115200, 230400, 460800, 921600)}


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)  # console programs: no window may show up on anyone's screen
    return env


def prepare_prefix(prefix):
    """Makes the prefix and maps the COM ports once; later runs find it ready."""
    os.makedirs(prefix, exist_ok=True)
    with open(os.path.join(prefix, ".kestrum-lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ready = os.path.join(prefix, ".kestrum-ready")
        if os.path.exists(ready):
            return
        env = wine_env(prefix)
        subprocess.run(["wineboot", "-i"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lines = os.path.join(prefix, "lines")
        os.makedirs(lines, exist_ok=True)
        mapping = {port: os.path.join(lines, port.lower()) for port in PORTS}
        mapping[MISSING_PORT] = os.path.join(lines, "never-there")
        for port, path in mapping.items():
            subprocess.run(["wine", "reg", "add", r"HKLM\Software\Wine\Ports", "/v", port,
                            "/d", path, "/f"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wine reads the mapping when its server starts.
        subprocess.run(["wineserver", "-k"], env=env)
        subprocess.run(["wineserver", "-w"], env=env)
        open(ready, "w").close()


class Line:
    """One pseudo-terminal pair behind a COM port's symbolic link."""

    def __init__(self, link):
        self.link = link
        self.master = -1
        self.held = -1
        self.plug()

    def plug(self):
        self.unplug()
        self.master, slave = os.openpty()
        tty.setraw(self.master)  # nothing written before the program opens it is echoed
        path = os.ttyname(slave)
        os.close(slave)
        os.set_blocking(self.master, False)
        tmp = self.link + ".new"
        if os.path.lexists(tmp):
            os.remove(tmp)
        os.symlink(path, tmp)
        os.replace(tmp, self.link)

    def unplug(self):
        for fd in (self.held, self.master):
            if fd >= 0:
                os.close(fd)
        self.held = self.master = -1

    def hold(self):
        if self.held < 0:
            self.held = os.open(os.readlink(self.link), os.O_RDWR | os.O_NOCTTY)

    def send(self, data):
        while data:
            try:
                data = data[os.write(self.master, data):]
            except BlockingIOError:
                select.select([], [self.master], [], 0.1)

    def receive(self, count, quiet_ms):
        got = bytearray()
        while len(got) < count:
            ready, _, _ = select.select([self.master], [], [], quiet_ms / 1000)
            if not ready:
                break
            try:
                chunk = os.read(self.master, min(65536, count - len(got)))
            except BlockingIOError:
                continue
            except OSError:  # no slave open any more
                break
            if not chunk:
                break
            got += chunk
        return bytes(got)

    def settings(self):
        iflag, _, cflag, lflag, ispeed, ospeed, _ = termios.tcgetattr(self.master)
        bits = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[
            cflag & termios.CSIZE]
        parity = "N" if not cflag & termios.PARENB else (
            "O" if cflag & termios.PARODD else "E")
        stop = 2 if cflag & termios.CSTOPB else 1
        rtscts = int(bool(cflag & termios.CRTSCTS))
        xonxoff = int(bool(iflag & (termios.IXON | termios.IXOFF)))
        raw = int(not lflag & (termios.ICANON | termios.ECHO | termios.ISIG))
        return f"{self.speed()} {bits} {parity} {stop} {rtscts} {xonxoff} {raw}"

    def speed(self):
        """Any speed the line holds, one set through BOTHER too, which termios cannot say."""
        tcgets2 = 0x802C542A  # _IOR('T', 0x2A, struct termios2) on x86-64
        word = fcntl.ioctl(self.master, tcgets2, bytes(44))
        return int.from_bytes(word[40:44], sys.byteorder)  # c_ospeed

    def cook(self):
        attrs = termios.tcgetattr(self.master)
        attrs[0] |= termios.IXON | termios.IXOFF | termios.ICRNL
        attrs[2] = (attrs[2] & ~termios.CSIZE) | termios.CS7 | termios.PARENB | \
            termios.CSTOPB | termios.CRTSCTS
        attrs[3] |= termios.ICANON | termios.ECHO | termios.ISIG
        attrs[4] = attrs[5] = termios.B1200
        termios.tcsetattr(self.master, termios.TCSANOW, attrs)

    def set_speed(self, bits):
        speed = next(k for k, v in SPEEDS.items() if v == bits)
        attrs = termios.tcgetattr(self.master)
        attrs[4] = attrs[5] = speed
        termios.tcsetattr(self.master, termios.TCSANOW, attrs)

    def modem(self):
        self.hold()
        status = fcntl.ioctl(self.held, termios.TIOCMGET, b"\0\0\0\0")
        lines = int.from_bytes(status, sys.byteorder)
        return f"{int(bool(lines & termios.TIOCM_DTR))} {int(bool(lines & termios.TIOCM_RTS))}"


class Relay(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, prefix):
        super().__init__(("127.0.0.1", 0), Handler)
        self.links = os.path.join(prefix, "lines")
        self.lines = {}
        self.lock = threading.Lock()

    def new(self, wanted):
        with self.lock:
            free = [p for p in PORTS if p not in self.lines]
            port = wanted if wanted else (free[0] if free else None)
            if port not in free:
                raise ValueError(f"{port} is not free")
            self.lines[port] = Line(os.path.join(self.links, port.lower()))
            return port

    def free(self, port):
        with self.lock:
            self.lines.pop(port).unplug()

    def close_all(self):
        with self.lock:
            for line in self.lines.values():
                line.unplug()
            self.lines.clear()


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        for request in self.rfile:
            try:
                answer = self.answer(request.decode().split())
                self.wfile.write(b"ok " + answer.encode() + b"\n")
            except Exception as e:  # the test hears of every failure and fails itself
                self.wfile.write(f"error {type(e).__name__}: {e}".encode() + b"\n")

    def answer(self, words):
        relay = self.server
        command, args = words[0], words[1:]
        if command == "new":
            return relay.new(args[0] if args else None)
        if command == "free":
            relay.free(args[0])
            return ""
        line = relay.lines[args[0]]
        if command == "send":
            line.send(bytes.fromhex(args[1] if len(args) > 1 else ""))
            return ""
        if command == "receive":
            return line.receive(int(args[1]), int(args[2])).hex()
        if command == "settings":
            return line.settings()
        if command == "cook":
            line.cook()
            return ""
        if command == "speed":
            line.set_speed(int(args[1]))
            return ""
        if command == "modem":
            return line.modem()
        if command == "hold":
            line.hold()
            return ""
        if command == "unplug":
            line.unplug()
            return ""
        if command == "replug":
            line.plug()
            return ""
        raise ValueError(f"unknown request {command}")


def run_program(command, env):
    """Runs the program and passes its output on until it ends, not until the pipe closes.

    The Wine server and services that a program starts inherit its output and outlive it; CTest
    would wait for them if they held its own pipe. Wine also waits on a standard input that
    never ends, and the tests read none.
    """
    program = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = program.stdout.fileno()
    ended = False
    while True:
        ready, _, _ = select.select([out], [], [], 0.05)
        data = os.read(out, 65536) if ready else b""
        if data:
            sys.stdout.buffer.write(data)
            sys.stdout.buffer.flush()
        elif ready or ended:
            break  # every writer has gone, or the program has ended and said all it had
        else:
            ended = program.poll() is not None
    program.stdout.close()
    return program.wait()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    prefix = os.path.abspath(sys.argv[1])
    prepare_prefix(prefix)
    if len(sys.argv) == 2:
        return
    program = sys.argv[2]
    relay = Relay(prefix)
    threading.Thread(target=relay.serve_forever, daemon=True).start()
    env = wine_env(prefix)
    # Kept for a minute, so that each test does not start a server and services of its own.
    subprocess.run(["wineserver", "-p60"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["KESTRUM_PTY_RELAY"] = str(relay.server_address[1])
    try:
        returncode = run_program(["wine", program] + sys.argv[3:], env)
    finally:
        relay.shutdown()
        relay.close_all()
    sys.exit(returncode)


if __name__ == "__main__":
    main()
