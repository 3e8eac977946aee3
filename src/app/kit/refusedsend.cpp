// A refused send told in words that fit its cause.
#include "app/kit/refusedsend.h"
#include "app/kit/localetext.h"
#include "app/kit/notices.h"
#include "port/comm.h"

// Builds one notice from the size refused and a cause read from the port at the time of the call.
// The causes are tried in order, so a send over the queue limit on a failed line tells of the
// failure, which a smaller send would not cure.
void ReportRefusedSend(const QString &source, const TComm &port, std::size_t bytes) {
    const QString what = QStringLiteral("a send of %1 bytes was refused").arg(bytes);
    QString why;
    if (port.WriteFailed())
        why = QStringLiteral("an earlier write to %1 failed (is the device still there?); "
                             "nothing goes out until the port is closed and opened again")
                  .arg(fromLocaleBytes(port.CommName()));
    else if (bytes > TComm::kWriteQueueLimit)
        why = QStringLiteral("the port takes at most %1 bytes at a time")
                  .arg(TComm::kWriteQueueLimit);
    else
        why = QStringLiteral("the line is still busy with the data sent before, and a send goes "
                             "out whole or not at all");
    // No control is given, so the notice shows on the one attached to the source, if any.
    Notices::hub().post(source, what + QStringLiteral(": ") + why);
}
