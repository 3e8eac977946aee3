// Writing a whole byte string to a file descriptor.
#pragma once

#include <string_view>

// Retries short and interrupted writes; false with errno set when the file refuses bytes.
[[nodiscard]] bool WriteAll(int fd, std::string_view data);
