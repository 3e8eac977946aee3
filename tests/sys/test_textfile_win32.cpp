// The file writes' failures on Windows: the Windows error codes as the I/O error codes, the
// system's own reason texts, and file names handed over in UTF-8.
#include "core/ioerror.h"
#include "sys/textfile.h"
#include "textfiletest.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <windows.h>

namespace {

// The system's own words for an error code, which differ between Windows and Wine.
std::string systemText(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())))
        reason.pop_back();
    return reason;
}

// The UTF-8 form of a name in this folder, as the program hands it over.
std::string utf8At(const fs::path &dir, const std::u8string &name) {
    const std::u8string path = (dir / name).u8string();
    return std::string(path.begin(), path.end());
}

TEST_F(TextFileTest, NamesBeyondAsciiAreWrittenUnderTheirOwnName) {
    const std::u8string name = u8"Kestrum-\u00e9\u00df-\u6d4b\u8bd5.txt";
    const std::string path = utf8At(dir.path(), name);
    WriteCaptureFile(path, "capture");
    EXPECT_EQ(readFile(dir.path() / name), "capture");
    const FileIdentity log = CreateEmptyLog(path);
    FlushAutoSaveLog(path, log, "log");
    EXPECT_EQ(readFile(dir.path() / name), "log\r\n");
}

// Qt's dialogs give paths with slashes; the error box names the path in the system's own form.
TEST_F(TextFileTest, TheCreateErrorNamesThePathWithBackslashes) {
    const std::string slashed = dir.path().generic_string() + "/none/x.txt";
    const std::string native = fs::path(slashed).make_preferred().string();
    ASSERT_NE(native.find('\\'), std::string::npos);
    const std::string message = failureOf([&] { WriteCaptureFile(slashed, "saved"); });
    EXPECT_EQ(message.rfind("Cannot create file \"" + native + "\". ", 0), 0u) << message;
    EXPECT_EQ(message.find('/'), std::string::npos) << message;
}

// A save puts a complete new file in the old one's place (ReplaceFileW), rather than writing
// over it: a reader holding the earlier file still reads it whole, and nothing is left beside.
TEST_F(TextFileTest, ASaveSwapsInACompleteFileAndLeavesNothingBeside) {
    const std::string path = at("track.gpx");
    writeFile(path, "earlier");
    const std::wstring wide = fs::path(path).wstring();
    const HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    WriteCaptureFile(path, "the new track");
    char held[32] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(reader, held, sizeof held, &got, nullptr));
    CloseHandle(reader);
    EXPECT_EQ(std::string(held, got), "earlier") << "the file was written over in place";
    EXPECT_EQ(readFile(path), "the new track");
    WriteCaptureFile(at("new.txt"), "made");
    EXPECT_EQ(readFile(at("new.txt")), "made");
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "track.gpx"}));
}

// The flush writes only to the file that was created, never to one that replaced it.
TEST_F(TextFileTest, FlushRefusesAnotherFileAtTheLogsPath) {
    const std::string path = at("log.txt");
    const FileIdentity log = CreateEmptyLog(path);
    // The created file keeps a name, so its index cannot be handed to the newcomer.
    fs::rename(path, at("moved.txt"));
    writeFile(path, "other");
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, log, "text"); }), "File not found");
    EXPECT_EQ(readFile(path), "other");
    EXPECT_EQ(readFile(at("moved.txt")), "");
    EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(path, std::nullopt, "text"); }), "File not found");
}

// Each place a write can fail, with the text each of the three writes gives there. The
// Windows codes 2 to 5 are the I/O error codes themselves; others keep their number.
TEST_F(TextFileTest, FailuresGiveTheirExactTexts) {
    writeFile(at("file"), "");
    fs::create_directory(at("folder"));
    const auto cannotCreate = [](const std::string &path, const std::string &reason) {
        return "Cannot create file \"" + path + "\". " + reason;
    };
    expectFailureTexts({
        {"missing folder", at("none\\x.txt"),
         cannotCreate(at("none\\x.txt"), systemText(ERROR_PATH_NOT_FOUND)), "Invalid filename",
         "Invalid filename"},
        {"a missing file", at("x.txt"), "", "", "File not found"},
        {"a file where the folder should be", at("file\\x.txt"),
         cannotCreate(at("file\\x.txt"), systemText(ERROR_PATH_NOT_FOUND)), "Invalid filename",
         "Invalid filename"},
        {"a directory in the way", at("folder"),
         cannotCreate(at("folder"), systemText(ERROR_ACCESS_DENIED)), "File access denied",
         "File access denied"},
        {"a device", "NUL", cannotCreate("NUL", "Not a regular file"), "File access denied",
         "File not found"},
        {"a name Windows forbids", at("a<b>.txt"),
         cannotCreate(at("a<b>.txt"), systemText(ERROR_INVALID_NAME)), "I/O error 123",
         "I/O error 123"},
    });
}

} // namespace
