/*
 * Runs one visit: a walk to the target point, a timed stay, and a walk back to the spawn point,
 * where he is destroyed. The character passes its updates to the AI, which starts the first walk
 * on its first update and then watches the leave time. Others follow the visit through the
 * character's two signals.
 */
#include "characters/rich_guy/rich_guy_character.h"

#include "characters/rich_guy/rich_guy_characters_system.h"
#include "core/settings/settings_linker.h"
#include "presentation/locations/location_view.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// How much longer he stays each time that he finds his leaving blocked.
constexpr float ExtraStaySeconds = 1;

const LocationView& VisitedLocation() {
    return *Get::Service<LocationLoadService>()->CurrentLocationView();
}

} // namespace

RichGuyCharacter::RichGuyCharacter(int id, Vec3 startPos)
    : BaseCharacter(id, startPos), _ai(Make<RichGuyCharacterAI>(*this)) {
    _ai->Start();
}

void RichGuyCharacter::Update(float deltaTime, float totalTime) {
    BaseCharacter::Update(deltaTime, totalTime);
    _ai->Update(deltaTime, totalTime);
}

void RichGuyCharacter::Destroy() {
    const auto self = Pin(this);
    BaseCharacter::Destroy();
    _ai->Destroy();
}

void RichGuyCharacter::StopOffering() { _ai->StopOffering(); }

void RichGuyCharacterAI::Update(float, float totalTime) {
    // Stored first, because the arrival callback gets no time of its own and counts the stay from
    // this value.
    _currentTime = totalTime;
    DecideAction();
}

void RichGuyCharacterAI::DecideAction() {
    TryAcquireTarget();
    // No leave time means that he is still on his way or already leaving.
    if (!_leaveTime || _currentTime <= *_leaveTime) return;
    if (Get::Service<RichGuyCharactersSystem>()->IsRichGuyLeavingBlocked())
        *_leaveTime += ExtraStaySeconds;
    else
        StopOffering();
}

void RichGuyCharacterAI::TryAcquireTarget() {
    if (std::exchange(_targetAcquired, true)) return;
    Character->Movement->GoTo(VisitedLocation().RichGuyCharacterTargetPoint->Position(),
                              {this, &RichGuyCharacterAI::OnWalkToTargetEnd});
}

void RichGuyCharacterAI::OnWalkToTargetEnd(bool hasArrived) {
    // A walk that was cut short must neither announce the offer nor start the stay.
    if (!hasArrived) return;
    Character->OnGetToTarget();
    const int stay = Get::Settings().Gameplay->RichGuyWaitingDurationRealSeconds;
    _leaveTime = _currentTime + static_cast<float>(stay);
}

void RichGuyCharacterAI::StopOffering() {
    Character->OnStopOffering();
    LeaveLocation();
    // Matters when he is stopped before his first update: the walk to the target must not start
    // and call him back from the exit.
    _targetAcquired = true;
    // With the time cleared, later updates do not stop him again.
    _leaveTime.reset();
}

void RichGuyCharacterAI::LeaveLocation() {
    Character->Movement->GoTo(VisitedLocation().RichGuyCharacterSpawnPoint->Position(),
                              {this, [this](bool hasArrived) {
                                   if (hasArrived) Character->Destroy();
                               }});
}

} // namespace Source
