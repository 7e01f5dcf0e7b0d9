#pragma once
// Run-time faults. The system reports faults by number and description (5 invalid procedure
// call or argument, 6 overflow, 9 subscript out of range, 11 division by zero, 13 type
// mismatch, ...). Guarded operations raise RtError; procedures with a handler catch it and
// log it with their own message prefix.

#include <stdexcept>
#include <string>

namespace nolv {

enum RtErrNo : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivByZero = 11,
    kErrTypeMismatch = 13,
    kErrFileNotFound = 53,
    kErrFileAlreadyOpen = 55,
    kErrDeviceIO = 57,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadRecordNumber = 63,
    kErrPermissionDenied = 70,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
};

class RtError : public std::runtime_error {
  public:
    RtError(int number, std::string description);
    explicit RtError(int number);  // standard description of the number
    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }

  private:
    int number_;
    std::string description_;
};

// Standard description of a fault number ("Division by zero" for 11, ...).
std::string RtErrorDescription(int number);

// Fault number of a failed file operation from its errno (70 permission denied, 76 path
// not found, 53 file not found, 61 disk full, 57 device I/O, 7 out of memory, else 75
// path/file access).
int RtErrorFromErrno(int err, bool isFolder = false);

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const std::string& description);

}  // namespace nolv
