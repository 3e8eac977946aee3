// The file unit's Win32 side: CreateFileW and WriteFile on regular files only, each step checked.
#include "sys/textfile_platform.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <windows.h>

namespace {

using Kind = FileError::Kind;

// The Windows codes 2 to 5 are the I/O error codes themselves; a full disk reads as the code
// the POSIX side gives it too; any other keeps its own number.
Kind kindOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return Kind::NotFound;
    case ERROR_PATH_NOT_FOUND:
        return Kind::InvalidName;
    case ERROR_TOO_MANY_OPEN_FILES:
        return Kind::TooManyFiles;
    case ERROR_ACCESS_DENIED:
        return Kind::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Kind::DiskFull;
    default:
        return Kind::Other;
    }
}

// In the ANSI code page, as every other message of the program.
std::string reasonOf(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "Error " + std::to_string(code) : reason;
}

FileError failed(FileError::Step step, DWORD code = GetLastError()) {
    return {step, kindOf(code), static_cast<int>(code), reasonOf(code)};
}

// The program hands file names over in UTF-8.
bool widePath(const std::string &path, std::wstring &wide) {
    wide.clear();
    if (path.empty())
        return true; // the system's own answer for it follows
    if (path.size() > INT_MAX)
        return false;
    const int size = static_cast<int>(path.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.assign(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    return true;
}

FileError notFound() {
    return failed(FileError::Step::Create, ERROR_FILE_NOT_FOUND);
}

// A device, a pipe, a folder or a link where none may be: the log and the capture files are
// files, and a pipe's write would wait for a reader.
FileError notRegularFile() {
    return {FileError::Step::Create, Kind::AccessDenied, ERROR_ACCESS_DENIED, "Not a regular file"};
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    [[nodiscard]] HANDLE get() const { return m_handle; }
    [[nodiscard]] bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    [[nodiscard]] HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    // A failed write may be reported only here.
    [[nodiscard]] FileResult close() {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        if (!CloseHandle(handle))
            return failed(FileError::Step::Write);
        return {};
    }

private:
    HANDLE m_handle;
};

// flags may hold FILE_FLAG_OPEN_REPARSE_POINT: a link at the path is then opened itself.
HANDLE openFile(const std::string &path, DWORD disposition, DWORD flags, DWORD &error) {
    std::wstring wide;
    if (!widePath(path, wide)) {
        error = ERROR_INVALID_NAME;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    return file;
}

// A plain file on a disk, and which one: the volume's serial number and the file's index.
bool regularFile(HANDLE file, FileIdentity &identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info))
        return false;
    identity = {info.dwVolumeSerialNumber,
                (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// Repeats short writes; false with the error when the file refuses bytes. A write that takes
// nothing without an error means the disk is full.
bool writeAll(HANDLE file, std::string_view data, DWORD &error) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data.data(), chunk, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (written == 0) {
            error = ERROR_DISK_FULL;
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

FileResult replaceRegularFile(const std::string &path, DWORD flags, std::string_view text,
                              FileIdentity &created) {
    DWORD error = ERROR_SUCCESS;
    // OPEN_ALWAYS, not CREATE_ALWAYS: nothing is emptied before it is known to be a file.
    Handle file(openFile(path, OPEN_ALWAYS, flags, error));
    if (!file.isOpen())
        return failed(FileError::Step::Create, error);
    if (!regularFile(file.get(), created))
        return notRegularFile();
    if (!SetEndOfFile(file.get()))
        return failed(FileError::Step::Write);
    if (!writeAll(file.get(), text, error))
        return failed(FileError::Step::Write, error);
    return file.close();
}

} // namespace

namespace {
enum class Beside { Replaced, Impossible, Failed };

// Writes the text into a new file beside the target and puts it in the target's place in one
// step (ReplaceFileW keeps the target's attributes and security; MoveFileExW for a target made
// just now), so the target holds the old text or the new one, never a part. Impossible, with
// nothing changed, where the folder takes no new file or the system will not swap them.
Beside replaceBeside(const std::wstring &target, bool existed, std::string_view text,
                     DWORD &error) {
    std::wstring temporary;
    for (unsigned attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
        const std::wstring name = target + L".kestrum-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(attempt);
        Handle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isOpen()) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS)
                continue;
            return error == ERROR_ACCESS_DENIED ? Beside::Impossible : Beside::Failed;
        }
        temporary = name;
        if (!writeAll(file.get(), text, error) || !FlushFileBuffers(file.get()) || file.close()) {
            if (error == ERROR_SUCCESS)
                error = GetLastError();
            DeleteFileW(temporary.c_str());
            return Beside::Failed;
        }
    }
    if (temporary.empty())
        return Beside::Impossible;
    const bool swapped = existed
                             ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                             : MoveFileExW(temporary.c_str(), target.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!swapped) {
        error = GetLastError();
        DeleteFileW(temporary.c_str());
        return error == ERROR_DISK_FULL ? Beside::Failed : Beside::Impossible;
    }
    return Beside::Replaced;
}
} // namespace

FileResult ReplaceFileContents(const std::string &path, std::string_view text) {
    DWORD error = ERROR_SUCCESS;
    // Opened and checked as before, so a file that cannot be written, or no file at all, is
    // told as before; nothing is emptied.
    Handle file(openFile(path, OPEN_ALWAYS, 0, error));
    if (!file.isOpen())
        return failed(FileError::Step::Create, error);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    FileIdentity identity;
    if (!regularFile(file.get(), identity))
        return notRegularFile();
    std::wstring target;
    if (!widePath(path, target))
        return failed(FileError::Step::Create, ERROR_INVALID_NAME);
    // Another program may hold the file open while we swap it: let go of ours first.
    if (const FileResult closed = file.close())
        return closed;
    switch (replaceBeside(target, existed, text, error)) {
    case Beside::Replaced:
        return {};
    case Beside::Failed:
        if (!existed)
            DeleteFileW(target.c_str()); // made empty just now: no file stays where there was none
        return failed(FileError::Step::Write, error);
    case Beside::Impossible:
        break;
    }
    // The file's own place as the only way left, as a folder that takes no new file needs.
    FileIdentity created;
    return replaceRegularFile(path, 0, text, created);
}

FileResult CreateEmptyFile(const std::string &path, FileIdentity &created) {
    return replaceRegularFile(path, FILE_FLAG_OPEN_REPARSE_POINT, {}, created);
}

FileResult AppendToExistingFile(const std::string &path,
                                const std::optional<FileIdentity> &expected,
                                std::initializer_list<std::string_view> pieces) {
    DWORD error = ERROR_SUCCESS;
    Handle file(openFile(path, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, error));
    if (!file.isOpen())
        return failed(FileError::Step::Create, error);
    // Whatever stands at the path now is not the log unless it is the very file created.
    FileIdentity identity;
    if (!regularFile(file.get(), identity) || !expected || identity != *expected)
        return notFound();
    LARGE_INTEGER end{};
    bool written = SetFilePointerEx(file.get(), LARGE_INTEGER{}, &end, FILE_END);
    if (!written)
        error = GetLastError();
    for (auto piece = pieces.begin(); written && piece != pieces.end(); ++piece)
        written = writeAll(file.get(), *piece, error);
    if (!written) {
        // A torn block would be written again whole by the retry: cut it off. The write's
        // error is the one to report.
        if (SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN))
            (void)SetEndOfFile(file.get());
        return failed(FileError::Step::Write, error);
    }
    return file.close();
}

RecordFile::~RecordFile() {
    static_cast<void>(close());
}

FileResult RecordFile::open(const std::string &path) {
    DWORD error = ERROR_SUCCESS;
    Handle file(openFile(path, OPEN_ALWAYS, 0, error));
    if (!file.isOpen())
        return failed(FileError::Step::Create, error);
    FileIdentity identity;
    if (!regularFile(file.get(), identity))
        return notRegularFile();
    if (!SetEndOfFile(file.get()))
        return failed(FileError::Step::Write);
    m_handle = reinterpret_cast<std::intptr_t>(file.release());
    m_size = 0;
    return {};
}

FileResult RecordFile::write(std::string_view data) {
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    DWORD error = ERROR_SUCCESS;
    if (writeAll(file, data, error)) {
        m_size += data.size();
        return {};
    }
    static_cast<void>(cutTo(m_size)); // the write's error is the one to report
    return failed(FileError::Step::Write, error);
}

FileResult RecordFile::cutTo(std::uint64_t size) {
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
        return failed(FileError::Step::Write);
    m_size = size;
    return {};
}

FileResult RecordFile::close() {
    if (m_handle == -1)
        return {};
    return Handle(reinterpret_cast<HANDLE>(std::exchange(m_handle, -1))).close();
}
