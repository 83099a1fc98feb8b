/*
 * Turns a fraction of time into an eased one, and a time into a value on a line through keys.
 * Apart from `Linear`, the named eases share one set of ease-in formulas, which `Evaluate` mirrors
 * for the other two forms. `Curve::Of` samples an ease into keys, so that assets can name an ease
 * where a curve is read.
 */
#include "engine/tween/curve.h"

namespace Engine {

namespace {

// `steepness` is `span` squared, so neighbouring arcs meet at 1: at t = 1 / span the first gives 1
// and the second 0.25 + 0.75. `top` is an arc's value at `middle`, its lowest.
float BounceOut(float t) {
    constexpr float steepness = 7.5625f, span = 2.75f;
    const auto arc = [t](float middle, float top) {
        return steepness * (t - middle / span) * (t - middle / span) + top;
    };
    if (t < 1 / span) return arc(0, 0);
    if (t < 2 / span) return arc(1.5f, 0.75f);
    return t < 2.5f / span ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

// After `Linear`, the eases come in families of three: in, out, and both.
float EaseIn(Ease first, float t) {
    constexpr float overshoot = 1.70158f;
    switch (first) {
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * 2 * Pi / 3);
    default: return 1 - BounceOut(1 - t);
    }
}

Keyframe ReadKeyframe(const Reader& reader) {
    List<float> numbers;
    Codec<List<float>>::Read(numbers, reader);
    if (numbers.Count() != 2 && numbers.Count() != 4) {
        reader.Fail("expected [time, value] or [time, value, in, out]");
    }
    numbers.Resize(4);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0 || t >= 1 || ease == Ease::Linear) return Clamp01(t);
    // Relies on the order of the enum: InOutQuad is 6, so `variant` is 5 % 3 = 2 and `first` is 4,
    // InQuad. `Linear`, at 0, would give -1, and has returned above.
    const int variant = (static_cast<int>(ease) - 1) % 3;
    const auto first = static_cast<Ease>(static_cast<int>(ease) - variant);
    if (variant == 0) return EaseIn(first, t);
    if (variant == 1) return 1 - EaseIn(first, 1 - t);
    return t < 0.5f ? EaseIn(first, 2 * t) / 2 : 1 - EaseIn(first, 2 - 2 * t) / 2;
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return {{{timeStart, valueStart}, {timeEnd, valueEnd}}};
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With both tangents at the slope, `Curve::Evaluate` reduces to a straight line. Two keys at
    // one time get a level slope instead of a division by zero.
    const float slope = timeEnd == timeStart ? 0 : (valueEnd - valueStart) / (timeEnd - timeStart);
    return {{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}}};
}

Curve Curve::Of(Ease ease) {
    constexpr int pieces = 32;
    constexpr float step = 1.0f / pieces;
    Curve curve;
    for (int i = 0; i <= pieces; ++i) {
        // A key's out tangent equals the next key's in tangent, so the 32 pieces are straight
        // lines between samples.
        const float t = static_cast<float>(i) * step, value = Engine::Evaluate(ease, t);
        curve.Keys.Add({t, value, (value - Engine::Evaluate(ease, t - step)) / step,
                        (Engine::Evaluate(ease, t + step) - value) / step});
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (Keys.IsEmpty()) return 0;
    // Keys must be in order of time. A key at exactly `time` counts as passed, so `span` below is
    // above zero.
    const int next = Keys.FindIndex([&](const Keyframe& key) { return key.Time > time; });
    if (next <= 0) return next == 0 ? Keys.First().Value : Keys.Last().Value;

    const Keyframe &from = Keys[next - 1], &to = Keys[next];
    const float span = to.Time - from.Time, t = (time - from.Time) / span, rest = 1 - t;
    return from.Value + (to.Value - from.Value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.OutTangent * rest - to.InTangent * t);
}

void Codec<Curve>::Read(Curve& curve, const Reader& reader) {
    curve = {};
    if (reader.Value().IsNumber()) {
        curve.Keys.Add({0, static_cast<float>(reader.Number())});
    } else if (reader.Value().IsString()) {
        curve = Curve::Of(static_cast<Ease>(reader.Enum(EnumTableOf(Ease{}))));
    } else {
        for (int i = 0; i < reader.ItemCount(); ++i) curve.Keys.Add(ReadKeyframe(reader.Item(i)));
    }
}

// Writes four numbers a key, whatever form was read: a constant becomes one key, a named ease 33.
void Codec<Curve>::Write(const Curve& curve, JsonWriter& writer) {
    writer.BeginArray();
    for (const Keyframe& key : curve.Keys) {
        Codec<List<float>>::Write({key.Time, key.Value, key.InTangent, key.OutTangent}, writer);
    }
    writer.EndArray();
}

} // namespace Engine
