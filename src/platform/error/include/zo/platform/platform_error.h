#pragma once
// A failing file or device operation. runProgram turns it into the platform's error report:
// a clear message on the screen and on standard error naming the operation, the file and the
// system's reason, then a non-zero exit with the terminal restored.

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zo::platform {

class PlatformError : public std::runtime_error {
 public:
  PlatformError(std::string operation, std::string file, std::string reason)
      : std::runtime_error(operation + " " + file + ": " + reason),
        operation_(std::move(operation)),
        file_(std::move(file)),
        reason_(std::move(reason)) {}
  const std::string& operation() const { return operation_; }
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_, file_, reason_;
};

// The report of a failing system call: `operation` of `path`, the reason the system gives for
// `error` (an errno value).
[[noreturn]] inline void failWithErrno(const char* operation, const std::filesystem::path& path, int error) {
  throw PlatformError(operation, path.string(), std::strerror(error));
}

}  // namespace zo::platform
