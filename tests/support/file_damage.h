// Ways to damage the bytes of a file that the game keeps, as a disk, a cut write, an older or a
// newer version, a hand that edited the file, or a backup of another install leaves them. Shared by
// the tests that damage the data folder, each of which chooses which file and when.
#pragma once

#include "engine/data/json.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Testing::FileDamage {

using Engine::Json;

// A third of the bytes, in the middle, garbled.
std::string Garbled(std::string bytes);
// One bit of the middle byte flipped.
std::string FlippedBit(std::string bytes);
// As many bytes, all zeros.
std::string Zeros(const std::string& bytes);
// A million JSON arrays, one inside the other, which a reader that recursed would not survive.
std::string Deep();

// The file's JSON changed by `change`, summed again where it was summed; none where it is no JSON
// or `change` gives none.
std::optional<std::string> ChangedJson(const std::string& bytes,
                                       const std::function<std::optional<Json>(Json)>& change);
// Each value of the file's JSON object in an array of its own, as an older or a newer version
// might write it.
std::optional<std::string> Reshaped(const std::string& bytes);
// The file's JSON with its value, or the `at`th member of its object, of another kind (a number for
// a text, a text for a number, a truth for a list); none where it has no such member.
std::optional<std::string> Rekinded(const std::string& bytes, std::size_t at);
// The members of the file's JSON object, or 1 for a value that is no object; 0 for no JSON.
std::size_t KindsIn(const std::string& bytes);

// The edges of what a number's kind holds: past a 32-bit integer, past the integers a double holds
// exactly, below zero, past a float.
inline constexpr std::size_t EdgesEach = 4;
// The file's JSON with its `at / EdgesEach`th number (nested ones too, in the order of its text)
// at the edge `at % EdgesEach`; none where it has no such number.
std::optional<std::string> Edged(const std::string& bytes, std::size_t at);
std::size_t EdgesIn(const std::string& bytes);

// The `at`th member of the file's JSON object named again after the others, with another value of
// its kind, as a version or a hand that appended rather than replaced would leave it; none where it
// has no such member.
std::optional<std::string> NamedTwice(const std::string& bytes, std::size_t at);
// The file's first JSON text with bytes in it that are no UTF-8, summed again where it was summed;
// where it holds no text, or no JSON, bytes that are no UTF-8 in its middle.
std::string InvalidUtf8(const std::string& bytes);

} // namespace Testing::FileDamage
