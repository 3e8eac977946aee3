// The transmit history: recall both ways, the bound, and its file text.
#include "core/txhistory.h"

#include <gtest/gtest.h>

namespace {

TEST(TxHistory, RecallsOlderThenNewerBackToWhatWasBeingTyped) {
    TxHistory history;
    history.add("AT+A");
    history.add("AT+B");
    history.add("AT+B"); // a repeat is kept once
    EXPECT_EQ(history.older("draft"), "AT+B");
    EXPECT_EQ(history.older("ignored"), "AT+A");
    EXPECT_EQ(history.older("ignored"), std::nullopt);
    EXPECT_EQ(history.newer(), "AT+B");
    EXPECT_EQ(history.newer(), "draft");
    EXPECT_EQ(history.newer(), std::nullopt);
    history.add("AT+C"); // a send ends the recall: the next older is the newest again
    EXPECT_EQ(history.older(""), "AT+C");
}

TEST(TxHistory, KeepsTheNewestUpToItsBoundAcrossItsFile) {
    TxHistory history;
    for (std::size_t i = 0; i < TxHistory::kLimit + 5; ++i)
        history.add("cmd " + std::to_string(i) + "\r\nsecond line");
    TxHistory loaded;
    loaded.loadText(history.toText() + "bad\\q\r\n");
    EXPECT_EQ(loaded.entries(), history.entries());
    ASSERT_EQ(loaded.entries().size(), TxHistory::kLimit);
    EXPECT_EQ(loaded.entries().front(), "cmd 5\r\nsecond line");
    EXPECT_EQ(loaded.older(""), "cmd 104\r\nsecond line");
}

} // namespace
