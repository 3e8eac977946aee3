// A pseudo-terminal pair on Windows, served by the relay of the Wine test runner.
#include "win32/pty.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

// Drives a pseudo-terminal held by a relay process, over a loopback TCP connection made for each
// object. Each operation is one text line naming the port, and ask sends it and waits for the
// one-line reply. expect builds on ask and throws on a refusal, while callers that can live with
// one use ask directly. The constructor must get the port name first, since later requests carry
// it.
SOCKET connectToRelay() {
    // The static runs WSAStartup once for the process and remembers whether it worked.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const char *port = std::getenv("KESTRUM_PTY_RELAY");
    if (!started || !port)
        throw std::runtime_error("no pty relay: run the tests through tests/wine/winerun.py");
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET ||
        connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot reach the pty relay");
    return s;
}

std::string toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Hex keeps payload bytes apart from the protocol's own blanks and newlines: a line feed
        // travels as "0a". The unsigned cast keeps bytes from 0x80 up from giving a negative
        // index.
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

std::string fromHex(std::string_view hex) {
    std::string bytes;
    // Takes whole pairs only; an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

} // namespace

PseudoTerminal::PseudoTerminal() : PseudoTerminal(std::string()) {}

PseudoTerminal::PseudoTerminal(const std::string &port) : m_socket(connectToRelay()) {
    // Done in the body because ask uses the mutex and inbox, which are declared after m_port and
    // so are not yet built in the initialiser list.
    m_port = expect(port.empty() ? "new" : "new " + port);
}

PseudoTerminal::~PseudoTerminal() {
    // ask rather than expect, so a refusal to free the port is dropped instead of thrown from a
    // destructor.
    std::string ignored;
    (void)ask("free " + m_port, ignored);
    closesocket(static_cast<SOCKET>(m_socket));
}

bool PseudoTerminal::ask(const std::string &request, std::string &answer) const {
    // Held from request to reply, so two threads cannot take each other's answers.
    std::lock_guard lock(m_mutex);
    const SOCKET s = static_cast<SOCKET>(m_socket);
    const std::string line = request + "\n";
    for (std::size_t done = 0; done < line.size();) {
        const int n = ::send(s, line.data() + done, static_cast<int>(line.size() - done), 0);
        if (n <= 0)
            throw std::runtime_error("the pty relay went away");
        done += static_cast<std::size_t>(n);
    }
    std::size_t end;
    // recv may bring part of a line or more than one; bytes past the newline stay in m_inbox for
    // the next call.
    while ((end = m_inbox.find('\n')) == std::string::npos) {
        char buffer[65536];
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            throw std::runtime_error("the pty relay went away");
        m_inbox.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string reply = m_inbox.substr(0, end);
    m_inbox.erase(0, end + 1);
    const bool ok = reply.rfind("ok", 0) == 0;
    // Skips the status word and its blank: "ok COM5" gives "COM5", "error busy" gives "busy". The
    // minimum makes a bare "ok" an empty answer, where substr(3) would throw.
    answer = reply.substr(std::min<std::size_t>(reply.size(), ok ? 3 : 6));
    return ok;
}

std::string PseudoTerminal::expect(const std::string &request) const {
    std::string answer;
    if (!ask(request, answer))
        throw std::runtime_error("pty relay: " + request.substr(0, 40) + ": " + answer);
    return answer;
}

void PseudoTerminal::send(std::string_view bytes) const {
    (void)expect("send " + m_port + " " + toHex(bytes));
}

std::string PseudoTerminal::receive(std::size_t count, int quietMs) const {
    // The relay does the waiting, and the mutex is held meanwhile, so other requests on this
    // object wait too.
    return fromHex(
        expect("receive " + m_port + " " + std::to_string(count) + " " + std::to_string(quietMs)));
}

PseudoTerminal::LineSettings PseudoTerminal::lineSettings() const {
    std::istringstream in(expect("settings " + m_port));
    LineSettings s;
    // The flags arrive as numbers after the four line values: "9600 8 N 1 0 0 1" reads as raw
    // without flow control.
    int rtsCts = 0, xonXoff = 0, raw = 0;
    in >> s.speed >> s.dataBits >> s.parity >> s.stopBits >> rtsCts >> xonXoff >> raw;
    s.rtsCts = rtsCts != 0;
    s.xonXoff = xonXoff != 0;
    s.raw = raw != 0;
    return s;
}

void PseudoTerminal::cookLine() const {
    (void)expect("cook " + m_port);
}

void PseudoTerminal::setLineSpeed(unsigned bits) const {
    (void)expect("speed " + m_port + " " + std::to_string(bits));
}

bool PseudoTerminal::modemLines(bool &dtr, bool &rts, std::string &reason) const {
    std::string answer;
    // A device that cannot tell is a result here, not an exception; dtr and rts are then left
    // untouched.
    if (!ask("modem " + m_port, answer)) {
        reason = answer;
        return false;
    }
    std::istringstream in(answer);
    int d = 0, r = 0;
    in >> d >> r;
    dtr = d != 0;
    rts = r != 0;
    return true;
}

void PseudoTerminal::holdSlave() {
    (void)expect("hold " + m_port);
}

void PseudoTerminal::closeMaster() {
    (void)expect("unplug " + m_port);
}

void PseudoTerminal::replug() {
    (void)expect("replug " + m_port);
}
