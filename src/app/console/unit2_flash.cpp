// The flash memory commands, the device frame sender and the line speed restore.
#include "app/console/unit2.h"

#include "app/kit/localetext.h"
#include "app/kit/memotext.h"
#include "app/kit/refusedsend.h"
#include "core/exception.h"
#include "core/flashcmd.h"
#include "core/frame.h"
#include "core/icaldata.h"
#include "port/comm.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr std::uint8_t kRestoreTicks = 6;
constexpr std::uint32_t kTestLineSpeed = 38400;

// Negative sector numbers wrap as the device's unsigned arithmetic does: -1 is 4294967295.
std::uint32_t sectorAddressOf(const std::string &text) {
    return SectorAddress(static_cast<std::uint32_t>(StrToInt(text)));
}

} // namespace

void TForm2::SendDeviceFrame(std::string_view payload) {
    if (payload.size() > kMaxFramePayload)
        throw Exception("Data too long for one frame: at most " + std::to_string(kMaxFramePayload) +
                        " bytes");
    const std::string frame = BuildDeviceFrame(payload);
    // A closed port refuses the frame without a word; the restore follows all the same.
    const bool held = m_hold && m_hold();
    if (!held &&
        !m_port.WritePortData(reinterpret_cast<const std::uint8_t *>(frame.data()),
                              static_cast<std::uint16_t>(frame.size())) &&
        m_port.isOpen())
        ReportRefusedSend(QStringLiteral("Console"), m_port, frame.size());
    BaudRestoreCountdown = kRestoreTicks;
    // A running timer keeps its phase: the restore comes on its sixth tick from now.
    if (!Timer1.isActive())
        Timer1.start();
}

void TForm2::Timer1Timer() {
    if (BaudRestoreCountdown == 0) {
        Timer1.stop();
        return;
    }
    if (--BaudRestoreCountdown == 0) {
        // Stopped first, so that an error box opened by the restore sees no further ticks.
        Timer1.stop();
        m_restoreLineSpeed();
    }
}

void TForm2::BitBtn1Click() {
    std::uint32_t address = 0;
    std::uint32_t count = 0;
    if (!HexTextToCardinal(toLocaleBytes(Edit2->text()), address) ||
        !HexTextToCardinal(toLocaleBytes(Edit1->text()), count))
        return;
    // The count field holds 16 bits; higher digits are dropped without a word.
    SendDeviceFrame(FlashReadPayload(address, static_cast<std::uint16_t>(count)));
}

void TForm2::BT_TXClick() {
    std::uint32_t address = 0;
    if (!HexTextToCardinal(toLocaleBytes(Edit2->text()), address))
        return;
    SendDeviceFrame(FlashWritePayload(address, MemoBytes(*Memo1)));
}

void TForm2::BitBtn2Click() {
    std::uint32_t address = 0;
    std::string bytes;
    if (!HexTextToCardinal(toLocaleBytes(Edit2->text()), address) ||
        !HexTextToBytes(MemoBytes(*Memo1), bytes))
        return;
    SendDeviceFrame(FlashWritePayload(address, bytes));
}

void TForm2::BitBtn4Click() {
    m_port.setBaudRate(kTestLineSpeed);
    SendDeviceFrame(TestPayload());
}

void TForm2::BitBtn5Click() {
    SendDeviceFrame(FlashReadPayload(sectorAddressOf(toLocaleBytes(Edit5->text())), kSectorBytes));
}

void TForm2::BitBtn6Click() {
    SendDeviceFrame(FlashWritePayload(sectorAddressOf(toLocaleBytes(Edit5->text())),
                                      std::string(kSectorBytes, '\0')));
}
