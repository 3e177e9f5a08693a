// The program's own error: a message naming the resource or the window and the fault.
#pragma once

#include <exception>
#include <string>
#include <utility>

// Not std::runtime_error: libstdc++ keeps that one's message in its old copy-on-write string, so
// every program that makes one carries that whole string's code (about 30 KB of the .exe).
class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};
