// The speed each entry of the speed list stands for.
#include "core/linespeed.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Position is checked as well as text, so reordering the list fails here even if each speed stays
// right.
TEST(SpeedForEntryText, EveryEntryOfTheListInItsPosition) {
    const struct {
        const char *entry;
        std::uint32_t speed;
    } table[] = {
        {"Hx2/Hx2L/Hx2e/Hx5", 9600},
        {"Rk41/Rk41e/Rk42/Rk42e", 9600},
        {"Dn7/Dn8/Dn9", 9600},
        {"Lq5", 38400},
        {"Lq5e", 115200},
        {"Lq7", 115200},
        {"Lq9", 115200},
        {"Dn12", 115200},
        {"Pz1", 115200},
        {"2400", 2400},
        {"4800", 4800},
        {"9600", 9600},
        {"19200", 19200},
        {"38400", 38400},
        {"57600", 57600},
        {"115200", 115200},
    };
    // This has to stop the test, since the loop indexes the table by the list's size and would run
    // past its end.
    ASSERT_EQ(kSpeedEntries.size(), std::size(table));
    for (std::size_t i = 0; i < kSpeedEntries.size(); ++i) {
        EXPECT_EQ(kSpeedEntries[i], table[i].entry) << "position " << i;
        EXPECT_EQ(SpeedForEntryText(kSpeedEntries[i]), table[i].speed) << table[i].entry;
    }
}

// Matching is exact in case and blanks. Other text falls back to 9600, all-digit text gives its
// own number, and empty text or a number too big for 32 bits gives 0.
TEST(SpeedForEntryText, TextsOutsideTheList) {
    const struct {
        const char *text;
        std::uint32_t speed;
    } cases[] = {{"", 0},         {"lq5", 9600}, {"LQ5E", 9600},
                 {"Lq5 ", 9600},  {"Dn7", 9600}, {"00009600", 9600},
                 {"-9600", 9600}, {"300", 300},  {"12345678901", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(SpeedForEntryText(c.text), c.speed) << c.text;
}

} // namespace
