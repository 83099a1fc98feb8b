// The failures that the engine's checked types raise. Buses, engine callbacks and routines catch
// them, log them and go on.
#pragma once

#include <stdexcept>

namespace Engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// clang-format off
class NullError : public Error { public: using Error::Error; };
class KeyError : public Error { public: using Error::Error; };
class IndexError : public Error { public: using Error::Error; };
class ArgumentError : public Error { public: using Error::Error; };
class StateError : public Error { public: using Error::Error; };
class FormatError : public Error { public: using Error::Error; };
class FileError : public Error { public: using Error::Error; };
// The device has no room left, or does not let the game write there.
class StorageError : public FileError { public: using FileError::FileError; };
class CancelledError : public Error { public: using Error::Error; };
// clang-format on

// Out of line, so that the checked templates stay small.
[[noreturn]] void ThrowNull();
[[noreturn]] void ThrowMissingKey();
[[noreturn]] void ThrowDuplicateKey();
[[noreturn]] void ThrowBadIndex(int index, int count);

} // namespace Engine
