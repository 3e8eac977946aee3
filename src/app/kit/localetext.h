// Text in the encoding of the user's locale: how the panes, the clock stamp and the port hold
// the characters the user reads and types.
#pragma once

#include "core/paneencoding.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Read once, at the first use.
[[nodiscard]] const PaneEncoding &localeEncoding();

// A character the encoding cannot hold becomes "?".
[[nodiscard]] std::string toLocaleBytes(QStringView text,
                                        const PaneEncoding &encoding = localeEncoding());

// A byte that is no character in the encoding becomes one replacement mark.
[[nodiscard]] QString fromLocaleBytes(std::string_view bytes,
                                      const PaneEncoding &encoding = localeEncoding());

// Appends one character, as a surrogate pair beyond the Basic Multilingual Plane.
void appendCharacter(QString &out, char32_t code);
