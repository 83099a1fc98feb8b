/*
 * Splits the rest of a command's line into words once, then checks and converts them on request. A
 * missing, surplus or malformed word ends in one ArgumentError built from the usage text.
 */
#include "drive/arguments.h"

#include "engine/base/text.h"
#include "engine/widgets/input/screen.h"

namespace Drive {

// The text keeps its tabs and any "#", while the words end at the first word that begins with one:
// "10 20 # here" gives two words, but "a#b" stays whole.
Arguments::Arguments(std::string_view text, std::string_view usage)
    : _text(Trim(text)), _usage(usage) {
    for (const std::string& word : Split(Replace(_text, "\t", " "), ' ')) {
        if (word.starts_with('#')) break;
        if (!word.empty()) _words.Add(word);
    }
}

const std::string& Arguments::Text() const {
    Require(!_text.empty());
    return _text;
}

void Arguments::RequireCount(int least, int most) const {
    Require(Count() >= least && Count() <= most);
}

const std::string& Arguments::Word(int index) const {
    Require(_words.HasIndex(index));
    return _words[index];
}

std::string Arguments::Name(int count) const {
    Require(count > 0);
    List<std::string> words = _words;
    words.Resize(count);
    return Join(words, " ");
}

bool Arguments::AreNumbers() const {
    return _words.All([](const std::string& word) { return ParseFloat(word).has_value(); });
}

float Arguments::Number(int index) const {
    const std::optional<float> number = ParseFloat(Word(index));
    // The parser's success is not enough: an infinity or a NaN is refused as well.
    Require(number && std::isfinite(*number));
    return *number;
}

float Arguments::Seconds(int index) const {
    Require(Number(index) >= 0);
    return Number(index);
}

Vec2 Arguments::Point(int index) const {
    // Takes the words at index and index + 1. The bounds are checked after the conversion, in
    // screen units, and the edges count as inside.
    const Vec2 point = Screen::FromDisplay({Number(index), Number(index + 1)});
    if (point.x < 0 || point.y < 0 || point.x > Screen::Size().x || point.y > Screen::Size().y) {
        throw ArgumentError("the point is off the screen");
    }
    return point;
}

void Arguments::Require(bool fits) const {
    if (!fits) throw ArgumentError("expected " + _usage);
}

} // namespace Drive
