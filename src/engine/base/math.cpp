/*
 * Does the out-of-line arithmetic behind the vectors, quaternions, boxes and colours, in functions
 * that keep no state between calls. Every conversion from a fraction to an integer ends in
 * Saturate, so rounding and colour bytes share its handling of not-a-number and overflow.
 * Axis-angle, matrix and slerp work goes through glm, with ToGlm and FromGlm carrying values
 * across, while the quaternion products are written out here.
 */
#include "engine/base/math.h"

#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace Engine {

namespace {

constexpr float ShortestDirection = 1e-5f;

template <class Whole> Whole Saturate(double value) {
    using Limits = std::numeric_limits<Whole>;
    // Not-a-number would fail both comparisons below and reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    // The largest int64 becomes 2^63 as a double, one more than fits, so equality must saturate
    // too.
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return static_cast<Whole>(value);
}

glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }
// The constructor takes w first, while Quat stores it last.
glm::quat ToGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }
Quat FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// 0.5 becomes 127.5, which rounds to the even 128.
int ToByte(float channel) { return RoundToInt(Clamp01(channel) * 255); }

} // namespace

int ToInt(float value) { return Saturate<int>(static_cast<double>(value)); }
int ToInt(double value) { return Saturate<int>(value); }
std::int64_t ToLong(float value) { return Saturate<std::int64_t>(static_cast<double>(value)); }
std::int64_t ToLong(double value) { return Saturate<std::int64_t>(value); }
int FloorToInt(float value) { return ToInt(std::floor(value)); }
int CeilToInt(float value) { return ToInt(std::ceil(value)); }
float Round(float value) { return std::nearbyint(value); }
int RoundToInt(float value) { return ToInt(Round(value)); }

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return to > from ? from + maxStep : from - maxStep;
}

float Repeat(float value, float length) {
    // Floor, unlike truncation, lifts negative values: -30 with length 360 gives -30 + 360 = 330.
    const float wrapped = value - std::floor(value / length) * length;
    // Rounding can land a tiny negative value on `length` itself, and a zero length gives
    // not-a-number; both become 0.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger operand, so near zero almost nothing but equality
    // passes. The equality test also covers two zeros and equal infinities, which the strict
    // comparison rejects.
    return a == b || std::abs(b - a) < 1e-6f * std::max(std::abs(a), std::abs(b));
}

Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > ShortestDirection ? *this / length : Vec2{};
}

Vec3 Vec3::Normalized() const {
    const float length = Length();
    return length > ShortestDirection ? *this / length : Vec3{};
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const float distance = Distance(from, to);
    // The zero test keeps a negative step from dividing by zero when the points coincide.
    return distance == 0 || distance <= maxStep ? to : from + (to - from) / distance * maxStep;
}

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    // The exact identity has w == 1, which lets the product with a vector return early.
    if (degrees == 0) return {};
    return FromGlm(glm::angleAxis(degrees * DegreesToRadians, ToGlm(axis.Normalized())));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    forward = forward.Normalized();
    // Exact comparison works because Normalized returns a true zero vector for short input.
    if (forward == Vec3{}) return {};
    Vec3 right = Cross(up, forward).Normalized();
    // The cross product vanishes when `up` lies along `forward`. With the default `up`, `forward`
    // is then vertical and Right is perpendicular to it.
    if (right == Vec3{}) right = Vec3::Right();
    // These columns are where x, y and z end up. The middle one is computed anew, since `up` need
    // not be perpendicular to `forward`.
    const glm::mat3 axes(ToGlm(right), ToGlm(Cross(forward, right)), ToGlm(forward));
    return FromGlm(glm::normalize(glm::quat_cast(axes)));
}

Quat Quat::Slerp(Quat from, Quat to, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(from), ToGlm(to), Clamp01(t))));
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Equal rotations return here for any limit of 0 or more, before the division. At 90 degrees
    // apart, a limit of 30 gives t = 1/3.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

float Quat::Angle(Quat a, Quat b) {
    // A quaternion and its negation are the same rotation, hence the absolute value and a result
    // of at most 180. Rounding can push the dot product past 1, where acos gives not-a-number.
    return 2 * std::acos(std::min(std::abs(glm::dot(ToGlm(a), ToGlm(b))), 1.0f)) * RadiansToDegrees;
}

// Undoes the turn order of Euler, so the two must change together. The formulas expect a unit
// quaternion.
Vec3 Quat::EulerAngles() const {
    const auto degrees = [](float radians) { return Repeat(radians * RadiansToDegrees, 360); };
    const float pitchSine = Clamp(2 * (w * x - y * z), -1.0f, 1.0f);
    // Arcsine spans -90 to 90, so a pitch of -30 comes out as 330.
    const float pitch = degrees(std::asin(pitchSine));
    // Looking straight up or down, yaw and roll are one turn; it is counted as yaw.
    if (std::abs(pitchSine) > 0.999999f) return {pitch, degrees(2 * std::atan2(y, w)), 0};
    return {pitch, degrees(std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y))),
            degrees(std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)))};
}

// The right operand turns first: (a * b) * v equals a * (b * v).
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 vector) const {
    // In a unit quaternion, w == 1 leaves nothing for x, y and z, so there is no turn.
    if (w == 1) return vector;
    const Vec3 axis{x, y, z};
    const Vec3 twist = Cross(axis, vector) * 2;
    return vector + twist * w + Cross(axis, twist);
}

bool Rect::Contains(Vec2 point) const {
    // The far edges are excluded, so a point on the border between two adjoining rectangles
    // belongs to just one.
    return point.x >= x && point.x < x + Width && point.y >= y && point.y < y + Height;
}

bool Rect::Overlaps(const Rect& other) const {
    return other.x < x + Width && x < other.x + other.Width && other.y < y + Height &&
           y < other.y + other.Height;
}

Rect Rect::Intersection(const Rect& other) const {
    const float left = std::max(x, other.x), bottom = std::max(y, other.y);
    // Spans 0 to 10 and 20 to 30 give 10 - 20 = -10, which is raised to a width of 0.
    return {left, bottom, std::max(0.0f, std::min(Max().x, other.Max().x) - left),
            std::max(0.0f, std::min(Max().y, other.Max().y) - bottom)};
}

bool Bounds::Contains(Vec3 point) const { return ClosestPoint(point) == point; }

bool Bounds::Intersects(const Bounds& other) const {
    // Growing this box by the other's size turns the question into a point test. Sizes 2 and 4
    // give a half-size of 3, so centres 3 apart still touch, and touching counts, unlike in
    // Rect::Overlaps.
    return Bounds{Center, Size + other.Size}.Contains(other.Center);
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    const Vec3 min = Min(), max = Max();
    return {Clamp(point.x, min.x, max.x), Clamp(point.y, min.y, max.y),
            Clamp(point.z, min.z, max.z)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::uint32_t bits = 0;
    // Parsing stops at the first character that is not a hex digit, so anything short of the end
    // is rejected. Eight digits at most cannot overflow 32 bits.
    if (std::from_chars(text.begin() + 1, text.end(), bits, 16).ptr != text.end())
        return std::nullopt;
    // Six digits carry no alpha, so an opaque one is appended: FF8000 becomes FF8000FF.
    if (text.size() == 7) bits = bits << 8 | 0xFF;
    const auto channel = [bits](int shift) {
        return static_cast<float>(bits >> shift & 0xFF) / 255;
    };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::optional<Color> Color::ParseTagValue(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"black", "#000000"},  {"white", "#FFFFFF"},  {"grey", "#808080"},
        {"red", "#FF0000"},    {"green", "#00A000"},  {"blue", "#0000FF"},
        {"yellow", "#FFEB04"}, {"orange", "#FF8000"}, {"purple", "#A020F0"}};
    for (const auto& [name, hex] : named) {
        // Names match by exact case; other text falls through to the hex forms.
        if (name == text) return Parse(hex);
    }
    return Parse(text);
}

std::string Color::ToHexRgb() const {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
}

std::string Color::ToHexRgba() const { return ToHexRgb() + fmt::format("{:02X}", ToByte(a)); }

} // namespace Engine
