// The program's exception base: every failure carries the exact message the user sees.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
};

// The conversion error of StrToInt.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
