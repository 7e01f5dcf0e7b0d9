#include "platform/rt_error.h"

#include <cerrno>

namespace nolv {

std::string RtErrorDescription(int number) {
    switch (number) {
        case 3:
            return "Return without GoSub";
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 7:
            return "Out of memory";
        case 9:
            return "Subscript out of range";
        case 10:
            return "This array is fixed or temporarily locked";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 52:
            return "Bad file name or number";
        case 53:
            return "File not found";
        case 54:
            return "Bad file mode";
        case 55:
            return "File already open";
        case 57:
            return "Device I/O error";
        case 58:
            return "File already exists";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end of file";
        case 63:
            return "Bad record number";
        case 70:
            return "Permission denied";
        case 75:
            return "Path/File access error";
        case 76:
            return "Path not found";
        case 91:
            return "Object variable or With block variable not set";
        case 94:
            return "Invalid use of Null";
        default:
            return "Application-defined or object-defined error";
    }
}

RtError::RtError(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

RtError::RtError(int number) : RtError(number, RtErrorDescription(number)) {}

int RtErrorFromErrno(int err, bool isFolder) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS:
            return kErrPermissionDenied;
        case ENOENT:
            return isFolder ? kErrPathNotFound : kErrFileNotFound;
        case ENOTDIR:
            return kErrPathNotFound;
        case ENOSPC:
        case EDQUOT:
            return kErrDiskFull;
        case EIO:
            return kErrDeviceIO;
        case ENOMEM:
            return kErrOutOfMemory;
        default:
            return kErrPathFileAccess;
    }
}

void Raise(int number) {
    throw RtError(number);
}
void Raise(int number, const std::string& description) {
    throw RtError(number, description);
}

}  // namespace nolv
