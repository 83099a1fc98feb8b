// An open file or socket, closed with this object.
#pragma once

#include <utility>

#include <unistd.h>

namespace Host {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : _number(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(_number, other._number);
        return *this;
    }
    ~Descriptor() {
        if (*this) close(_number);
    }

    explicit operator bool() const { return _number >= 0; }
    int Number() const { return _number; }
    // For the caller to close.
    int Release() { return std::exchange(_number, -1); }

private:
    int _number = -1;
};

} // namespace Host
