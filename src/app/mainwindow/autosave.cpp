// The auto-save log: its choice, its appends and the last append as the program ends.
#include "app/mainwindow/autosave.h"

#include <iostream>
#include <utility>

void AutoSave::choose(std::string path) {
    AutoSaveFileName = std::move(path);
    AutoSaveLog.reset(); // the earlier log is no longer the one to append to
    AutoSaveLog = CreateEmptyLog(AutoSaveFileName);
}

void AutoSave::append(std::string_view text) const {
    FlushAutoSaveLog(AutoSaveFileName, AutoSaveLog, text);
}

void AutoSave::appendAtExit(std::string_view text) const noexcept {
    try {
        append(text);
    } catch (const std::exception &e) {
        std::cerr << "kestrum: the receive pane's last text is not in the auto-save log "
                  << AutoSaveFileName << ": " << e.what() << '\n';
    }
}
