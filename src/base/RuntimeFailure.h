#pragma once
// The program's one kind of run-time failure. Device calls throw it on bad
// arguments, the checked float arithmetic on a division by zero, an overflow
// or an invalid operation, the saved-inputs code on a file error. Only the
// start-up catches it, and turns it into the recovery path.
#include <stdexcept>
#include <string>

namespace vorb {

class RuntimeFailure : public std::runtime_error {
public:
    explicit RuntimeFailure(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kDivisionByZero = "Division by zero";

} // namespace vorb
