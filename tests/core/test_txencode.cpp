// The transmit pane's text as bytes, in text mode and in the main window's hex reading.
#include "core/txencode.h"
#include "hexbytes.h"

#include <gtest/gtest.h>

namespace {

// Encodes each text in the given mode and compares the bytes as spaced hex, so that control and
// zero bytes show in a failure.
struct TxCase {
    std::string text;
    bool txHex;
    const char *bytes; // spaced hex
};

TEST(EncodeTxText, WorkedExamplesAndEdges) {
    // In hex mode CR and LF join the digit stream as 0D and 0A, even in mid-byte: 1, CR, LF, 23
    // reads as 10 D0 A2 3. An odd last digit gets F as its low half, and any other character but a
    // space ends the reading.
    const TxCase cases[] = {
        {"AT\r\n", false, "41 54 0D 0A"},
        {"01 02 0A", true, "01 02 0A"},
        {"0102030A", true, "01 02 03 0A"},
        {"aa bb\r\ncc", true, "AA BB 0D 0A CC"},
        {"123", true, "12 3F"},
        {"7", true, "7F"},
        {"ABC\r\nD", true, "AB C0 D0 AD"},
        {"01 02 zz 03", true, "01 02"},
        {"0x1F", true, "0F"},
        {"01\t02", true, "01"},
        {"Hello", true, ""},
        {"", true, ""},
        {"", false, ""},
        {"   ", true, ""},
        {"   ", false, "20 20 20"},
        {"Ab", true, "AB"},
        {"aB", true, "AB"},
        {"01 02\r\n", true, "01 02 0D 0A"},
        {"\r\n", true, "0D 0A"},
        {"1\r\n23", true, "10 D0 A2 3F"},
        {"\n", true, "0A"},
        {"\r", true, "0D"},
        {" ,01", true, ""},
        {"0G", true, "0F"},
        {std::string("A\0B", 3), false, "41 00 42"},
        {"\xB5\xFF", false, "B5 FF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spacedHex(EncodeTxText(c.text, c.txHex)), c.bytes)
            << "'" << c.text << "' hex " << c.txHex;
}

} // namespace
