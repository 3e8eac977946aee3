// The auto-save log: its choice, its appends and the last append as the program ends.
#include "app/mainwindow/autosave.h"
#include "app/kit/localetext.h"
#include "app/kit/notices.h"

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
        Notices::hub().post(QStringLiteral("AutoSave"),
                            QStringLiteral("the receive pane's last text is not in the auto-save "
                                           "log %1: %2")
                                .arg(fromLocaleBytes(AutoSaveFileName), fromLocaleBytes(e.what())));
    }
}
