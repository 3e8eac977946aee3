// The auto-save log: the file the user chose, made empty at the choice, and every append to it.
#pragma once

#include "sys/textfile.h"

#include <optional>
#include <string>
#include <string_view>

class AutoSave {
public:
    // A confirmed choice. The name is taken before the file is made, so a file that cannot be
    // made leaves the new name, nothing to append to, and the failure thrown.
    void choose(std::string path);

    // Empty until the first confirmed choice: no log.
    [[nodiscard]] const std::string &fileName() const { return AutoSaveFileName; }
    [[nodiscard]] bool chosen() const { return !AutoSaveFileName.empty(); }

    // Appends the text and CR LF to the chosen file; throws the file's failure.
    void append(std::string_view text) const;
    // At the program's end no box can show a failure: it becomes a notice instead.
    void appendAtExit(std::string_view text) const noexcept;

private:
    std::string AutoSaveFileName;
    // The file made at the choice, none when that failed: the appends go to it only.
    std::optional<FileIdentity> AutoSaveLog;
};
