// The main window under faults: streams of known bytes, logs read block by block, memory figures.
#include "fault_fixture.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <unistd.h>

// Makes repeatable bytes, splits a growing log into text and block sizes, measures memory and
// works the window's controls. ByteStream and LogTail keep their place between calls, so how a
// caller splits its reads does not change the result. For example, next(3) and then next(5) use up
// one 8-byte word, just as next(8) does.
std::string ByteStream::next(std::size_t count) {
    std::string out(count, '\0');
    for (char &c : out) {
        if (m_left == 0) {
            // splitmix64: every byte value turns up, and the same seed gives the same stream.
            std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            m_word = z ^ (z >> 31);
            m_left = 8;
        }
        c = static_cast<char>(m_word & 0xFF);
        m_word >>= 8;
        --m_left;
    }
    return out;
}

std::string LogTail::readNew() {
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Advances by what was read, so bytes appended meanwhile come with the next call.
    m_offset += raw.size();
    std::string text;
    text.reserve(raw.size());
    for (char c : raw) {
        // A CR is held back until the next character is known, even across calls: "ab\r" and later
        // "\n" record a block of 2, while "\rx" gives the CR back as text.
        if (m_pendingCr) {
            m_pendingCr = false;
            if (c == '\n') {
                m_blocks.push_back(m_current);
                m_current = 0;
                continue;
            }
            text.push_back('\r');
            ++m_current;
        }
        if (c == '\r') {
            m_pendingCr = true;
            continue;
        }
        text.push_back(c);
        ++m_current;
    }
    return text;
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    // Both fields count pages; 2560 resident pages of 4096 bytes make 10 MiB.
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void FaultTest::selectPort(const std::string &name) {
    form->SelCOM->addItem(QString::fromStdString(name));
    form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
}

void FaultTest::openOnName(const std::string &name) {
    selectPort(name);
    click(form->BitBtn1);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_EQ(form->BitBtn1->text(), "Close") << errors.join(" | ").toStdString();
}

bool FaultTest::waitForPane(const std::string &text, int timeoutMs) {
    return QTest::qWaitFor([&] { return form->WINRx->text() == text; }, timeoutMs);
}

void FaultTest::chooseLogAt(const std::string &path) {
    log = path;
    // The answer is queued first, so that it is ready when checking the box asks for a path.
    answers.push_back(QString::fromStdString(path));
    form->SelAutoSave->setChecked(true);
}
