// Numbers, vectors, rotations, boxes and colours. The world is left-handed with y up and z forward,
// and angles are in degrees.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegreesToRadians = Pi / 180.0f;
inline constexpr float RadiansToDegrees = 180.0f / Pi;

// The only way from a fraction to a whole number: toward zero, saturating, and 0 for not-a-number.
int ToInt(float value);
int ToInt(double value);
std::int64_t ToLong(float value);
std::int64_t ToLong(double value);
int FloorToInt(float value);
int CeilToInt(float value);
// Halves go to the even neighbour.
float Round(float value);
int RoundToInt(float value);

// Unlike std::clamp, defined when `min` exceeds `max`: the lower bound is tested first.
template <class T> constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
template <class T> constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
template <class T> constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
float InverseLerp(float from, float to, float value);
float MoveTowards(float from, float to, float maxStep);
// `value` wrapped into [0, length).
float Repeat(float value, float length);
bool Approximately(float a, float b);

struct Vec2 {
    float x = 0, y = 0;

    float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Zero for a vector too short to have a direction.
    Vec2 Normalized() const;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec2&) const = default;
};

struct Vec2Int {
    int x = 0, y = 0;
    bool operator==(const Vec2Int&) const = default;
};

struct Vec3Int {
    int x = 0, y = 0, z = 0;
    bool operator==(const Vec3Int&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }

    constexpr Vec2 XY() const { return {x, y}; }
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Zero for a vector too short to have a direction.
    Vec3 Normalized() const;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec3&) const = default;
};

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    // Turns about z, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);
    // No rotation for a zero `forward`.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat from, Quat to, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static float Angle(Quat a, Quat b);

    // Each angle in [0, 360).
    Vec3 EulerAngles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat operator*(Quat other) const;
    Vec3 operator*(Vec3 vector) const;
    bool operator==(const Quat&) const = default;
};

// With y up: (x, y) is the lower left corner.
struct Rect {
    float x = 0, y = 0, Width = 0, Height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + Width, y + Height}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return Min() + Size() / 2; }
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;
    // Has no area when the two do not overlap.
    Rect Intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct Bounds {
    Vec3 Center, Size;

    Vec3 Extents() const { return Size / 2; }
    Vec3 Min() const { return Center - Extents(); }
    Vec3 Max() const { return Center + Extents(); }
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const;
    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vec3 Origin, Direction;

    Vec3 PointAt(float distance) const { return Origin + Direction * distance; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);
    // What a rich-text colour tag names: the hex forms above or one of a few colour names.
    static std::optional<Color> ParseTagValue(std::string_view text);

    // Upper-case digits, without "#".
    std::string ToHexRgb() const;
    std::string ToHexRgba() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color&) const = default;
};

} // namespace Engine
