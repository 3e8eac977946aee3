// The line settings in the short form users know from other terminals.
#include "port/linesettings.h"

std::string DescribeLine(const LineSettings &line) {
    static constexpr char parity[] = {'N', 'O', 'E', 'M', 'S'};
    std::string text = std::to_string(line.baud) + ' ' + std::to_string(line.dataBits) +
                       parity[static_cast<int>(line.parity)] +
                       (line.stopBits == StopBits::Two ? '2' : '1');
    if (line.flow == FlowControl::RtsCts)
        text += " RTS/CTS";
    if (line.flow == FlowControl::XonXoff)
        text += " XON/XOFF";
    return text;
}
