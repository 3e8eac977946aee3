// The simulated flash and its answers to read, write and test commands.
#include "core/flashcmd.h"
#include "core/frame.h"
#include "device.h"
#include "frameparser.h"

#include <gtest/gtest.h>

namespace {

TEST(SimDevice, ReadsWhatWasWrittenAndErasedBytesAsFF) {
    SimDevice device;
    const Answer write = device.handle(FlashWritePayload(0x10, "Memo1\r\n"));
    EXPECT_EQ(write.kind, Answer::Kind::Write);
    // The reply repeats the command byte, the address in four bytes and the length in two, low
    // byte first: 0x10, then 7 for "Memo1\r\n". The explicit size of 7 is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(write.reply, std::string("\xD1\x10\0\0\0\x07\0", 7));

    // Ten bytes from 0x0E cover two erased bytes, the seven written at 0x10 and one erased byte
    // after them.
    const Answer read = device.handle(FlashReadPayload(0x0E, 10));
    EXPECT_EQ(read.kind, Answer::Kind::Read);
    EXPECT_EQ(read.reply, FlashReadPayload(0x0E, 10) + "\xFF\xFFMemo1\r\n\xFF");
}

TEST(SimDevice, AddressesWrapAtFourMebibytes) {
    SimDevice device;
    (void)device.handle(FlashWritePayload(kFlashSize - 2, "ABCD"));
    EXPECT_EQ(device.read(kFlashSize - 2, 4), "ABCD");
    EXPECT_EQ(device.read(0, 2), "CD");
    // 0xFFFFFFFE modulo 0x400000 is 0x3FFFFE, the same cell as kFlashSize - 2.
    EXPECT_EQ(device.read(0xFFFFFFFE, 2), "AB"); // the top of the 32-bit range, too
}

TEST(SimDevice, ALongReadIsCutToWhatOneFrameHolds) {
    SimDevice device;
    // The read starts 0x100 bytes before the end of the flash, so it also has to wrap while being
    // cut.
    const Answer read = device.handle(FlashReadPayload(0x3FFF00, 0xFFFF));
    ASSERT_EQ(read.reply.size(), kMaxFramePayload);
    // The length field in the reply tells what was really returned, 0xFFF0, and not the 0xFFFF
    // asked for. A reader that trusts its own request would wait for 15 more bytes.
    EXPECT_EQ(read.reply.substr(5, 2), "\xF0\xFF"); // 65520, low byte first
    FrameParser parser;
    EXPECT_EQ(parser.feed(BuildDeviceFrame(read.reply)).size(), 1u);
}

TEST(SimDevice, AnswersTheTestCommand) {
    SimDevice device;
    const Answer test = device.handle(TestPayload());
    EXPECT_EQ(test.kind, Answer::Kind::Test);
    EXPECT_EQ(test.reply, "\x90" + std::string(kTestReplyText));
}

TEST(SimDevice, MalformedAndUnknownCommandsGetNoReply) {
    // The sizes are spelled out because the payloads contain zero bytes. The read command is one
    // byte short of its seven, which makes it malformed, while 0x42 is unknown whatever follows
    // it.
    const struct {
        std::string payload;
        Answer::Kind kind;
    } cases[] = {
        {"", Answer::Kind::Malformed},
        {std::string("\xD0\0\0\0\0\x10", 6), Answer::Kind::Malformed},
        {std::string("\xD1\0\0", 3), Answer::Kind::Malformed},
        {std::string("\x90\0\0\0", 4), Answer::Kind::Malformed},
        {"\x42hello", Answer::Kind::Unknown},
    };
    SimDevice device;
    for (const auto &c : cases) {
        const Answer a = device.handle(c.payload);
        EXPECT_EQ(a.kind, c.kind) << a.note;
        EXPECT_TRUE(a.reply.empty()) << a.note;
    }
}

} // namespace
