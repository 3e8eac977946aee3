// A memo's text as the user typed it, as the bytes that are sent.
#pragma once

#include <string>

class QPlainTextEdit;

// Every character as entered, a no-break space included, in the locale's encoding ("?" for what
// it cannot hold); each line break is CR LF.
[[nodiscard]] std::string MemoBytes(const QPlainTextEdit &memo);
