// The one line a send the port refused leaves.
#include "app/kit/refusedsend.h"

#include <iostream>

void ReportRefusedSend(std::size_t bytes, std::size_t room) {
    std::cerr << "kestrum: a send of " << bytes
              << " bytes was refused whole: the port has room for " << room << " bytes now\n";
}
