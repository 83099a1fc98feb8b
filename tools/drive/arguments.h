// What follows a command's name on its line. Whatever does not fit throws an ArgumentError.
#pragma once

#include "engine/base/list.h"
#include "engine/base/math.h"

namespace Drive {

using namespace Engine;

class Arguments {
public:
    Arguments(std::string_view text, std::string_view usage);

    // All of it, for the commands that take a text. It may hold a "#".
    const std::string& Text() const;

    // The words up to a comment.
    int Count() const { return _words.Count(); }
    void RequireCount(int least, int most) const;
    void RequireCount(int count) const { RequireCount(count, count); }
    const std::string& Word(int index) const;
    // The first `count` words as one name.
    std::string Name(int count) const;
    bool AreNumbers() const;
    float Number(int index) const;
    float Seconds(int index) const;
    // Two numbers, in a screenshot's pixels, as a screen point.
    Vec2 Point(int index) const;

private:
    void Require(bool fits) const;

    std::string _text;
    std::string _usage;
    List<std::string> _words;
};

} // namespace Drive
