/*
 * Builds a staggered chain of tweens, one sequence per child node, when the component is enabled.
 * The icons spread over a circle around the centre, pause there, and then head for the target's
 * position. Disabling the component kills the whole chain.
 */
#include "screens/rewards/icon_flight.h"

#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"

#include <numbers>

namespace Source {

void IconFlight::Describe(Fields& fields) {
    fields.Required("_target", _target);
    HARTHOLD_FIELDS(fields, _radius, _duration);
}

void IconFlight::OnEnable() {
    constexpr float Stagger = 0.05f;
    _flights = Tweens::Sequence(this);
    const int count = GetNode().ChildCount();
    for (int i = 0; i < count; ++i) {
        const auto place = static_cast<float>(i);
        // With four icons the turns are 0, 0.25, 0.5 and 0.75: the first bursts straight up, the
        // second to the right and 0.05 seconds later.
        _flights.Insert(Stagger * place,
                        FlightOf(&GetNode().Child(i), place / static_cast<float>(count)));
    }
}

// `turn` is the direction of the burst, as a fraction of a circle.
Tween IconFlight::FlightOf(const Handle<Node>& icon, float turn) const {
    constexpr float ArrivalScale = 0.7f, VanishSeconds = 0.15f;
    const float angle = 2 * std::numbers::pi_v<float> * turn;
    // The three shares add up to `_duration`; the final shrinking comes on top of it.
    const float burst = 0.35f * _duration, rest = 0.15f * _duration, flight = 0.5f * _duration;
    icon->SetLocalPosition({});
    icon->SetLocalScale({});
    return Tweens::Sequence(icon)
        .Append(Tweens::LocalMove(icon, Vec3{std::sin(angle), std::cos(angle), 0} * _radius, burst))
        .Join(Tweens::Scale(icon, 1, burst).SetEase(Ease::OutBack))
        .AppendInterval(rest)
        .Append(Tweens::Move(icon, _target->Position(), flight).SetEase(Ease::InCubic))
        .Join(Tweens::Scale(icon, ArrivalScale, flight))
        .Append(Tweens::Scale(icon, 0, VanishSeconds));
}

} // namespace Source
