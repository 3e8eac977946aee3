// The notice a send the port refused leaves, for both windows.
#pragma once

#include <QString>

#include <cstddef>

class TComm;

// Posted as a notice of `source`, never as a box: a box for every refused auto-send would bury
// the user. The words say why: a failed line, a send beyond the queue, or a queue still full.
void ReportRefusedSend(const QString &source, const TComm &port, std::size_t bytes);
