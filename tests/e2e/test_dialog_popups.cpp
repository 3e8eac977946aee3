// The save dialogs of the unchanged program: nothing of theirs outlives them.
#include "realprogram.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

class SaveDialogPopupTest : public RealProgramTest {
protected:
    // Types an existing file's name, lets the completer offer it and presses Enter, as a user
    // who picks a file by its name does. The pane is empty, so the file is emptied.
    void chooseExisting(Point opener) {
        std::ofstream(m_existing) << "old";
        click(opener);
        ASSERT_FALSE(waitForWindowNamed("^Save As$").empty()) << programLog();
        keys({"ctrl+a"});
        type(m_existing);
        // The completer fills its list from a folder it reads in the background.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        keys({"Return"});
        EXPECT_TRUE(waitUntil([this] {
            return x11({"xdotool", "search", "--onlyvisible", "--name", "^Save As$"})
                .output.empty();
        }));
        EXPECT_TRUE(waitUntil([this] { return readFile(m_existing).empty(); }));
    }
    // The next click must reach the control under it: Clock, stored at once.
    void expectClockStoredAs(const char *value) {
        click(clockBox());
        const std::string line = std::string("Clock=") + value + "\n";
        EXPECT_TRUE(waitUntil([&] { return settingsFile().find(line) != std::string::npos; }))
            << settingsFile();
    }
    std::string m_existing = m_home.filePath("run1.txt").toStdString();
};

TEST_F(SaveDialogPopupTest, EnterOnAnExistingNameClosesSaveAndAutoSaveWithTheirPopups) {
    chooseExisting(saveButton());
    expectClockStoredAs("1");
    chooseExisting(autoSaveBox());
    expectClockStoredAs("0");
}

} // namespace
