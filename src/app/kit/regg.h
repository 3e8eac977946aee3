// The settings store: one text value per name, one settings object per call.
#pragma once

#include "core/exception.h"

#include <string>
#include <string_view>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Empty for a missing or empty value; throws "Invalid data type for '<name>'" for a value
// that is not plain text.
[[nodiscard]] std::string ReadSetting(std::string_view name);

// Written through at once; throws "Failed to set data for '<name>'" when that fails.
void WriteSetting(std::string_view name, std::string_view value);
