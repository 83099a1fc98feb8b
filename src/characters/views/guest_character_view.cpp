/*
 * Dresses a guest in pooled garments and keeps the picture in step with its origin. SetOrigin
 * drops the old listeners, binds the new origin and subscribes again; from then on changes of
 * point, action, vehicle and multiplier arrive as events, while position and rotation are worked
 * out in the two Update overrides. Those overrides first look for an anchor, a followed node or a
 * seat, which the events have set. Garments and held effects belong to the view until it gives
 * them back to the pool.
 */
#include "characters/views/guest_character_view.h"

#include "characters/animation/kind_animator_controllers.h"
#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/base/clock.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/vehicles/transport_view.h"

namespace Source {

namespace {

// How far to the right of a companion the guest walks, and how fast it closes up.
constexpr float CompanionGap = 0.33f;
constexpr float CompanionCatchUpRate = 5;
// Seconds; by then the guest stands at the point's exit.
constexpr float ExitEffectDelay = 0.1f;

const VisualPrefabs& Visuals() { return Get::Settings().Prefabs->Visual; }

// An empty point carries nothing, so callers need no check of their own.
template <class Param> bool Carries(const Handle<InteractableObjectView>& point) {
    return point && point->GetParam<Param>();
}

template <class T> void GiveBack(Handle<T>& pooled) {
    // The field is emptied before the release, so nothing that runs during the release finds the
    // old handle there, and a second call does nothing.
    if (const Handle<T> held = std::exchange(pooled, nullptr)) ObjectPoolExtensions::Release(held);
}

} // namespace

void GuestCharacterView::Describe(Fields& fields) {
    GenericCharacterView::Describe(fields);
    HARTHOLD_FIELDS(fields, _nakedBodyRenderer, _skinMigrator, _propsLookup, _shadowRoot);
}

Shared<BaseCharacterAnimatorController> GuestCharacterView::CreateAnimatorController() {
    return Make<GuestCharacterAnimatorController>(_animator, this);
}

// ---- Dressing

void GuestCharacterView::SetSkin(Handle<GuestCharacterSkin> skin) {
    // This takes off the robe as well, so a guest who changes skin has to be given a robe again.
    ReleaseCurrentSkin();
    _currentSkin = skin;
    // The new skin is already in _currentSkin, so this call hands it straight back to the pool.
    if (!_skinMigrator) return ReleaseCurrentSkin();
    Wear(*skin);
}

void GuestCharacterView::SetRobe(Handle<GuestCharacterSkin> robe) {
    // A robe needs a skin beneath it, which supplies the head. The handle is the function's own
    // copy, and giving it back leaves _currentRobe as it was.
    if (!_currentSkin || !_skinMigrator) return GiveBack(robe);
    GiveBack(_currentRobe);
    // Set before Wear, because SetCharacterVisible and SetClothes read _currentRobe to decide
    // whether the skin's body gives way to the robe's.
    _currentRobe = robe;
    Wear(*robe);
    PlayWearRobeEffect();
}

// Within a figure, an offset would be one in the picture's plane.
void GuestCharacterView::Wear(GuestCharacterSkin& garment) {
    // The garment must already be in _currentSkin or _currentRobe, or this call would not switch
    // its parts on.
    SetCharacterVisible(true);
    garment.GetNode().SetParent(&GetNode());
    garment.GetNode().SetLocalPosition({});
    garment.GetNode().SetLocalRotation({});
    garment.FitTo(*_skinMigrator);
    SetClothes(true);
}

void GuestCharacterView::ReleaseCurrentSkin() {
    GiveBack(_currentSkin);
    GiveBack(_currentRobe);
    GiveBack(_setRobeVfx);
}

void GuestCharacterView::SetCharacterVisible(bool isVisible) {
    // Nodes are switched here, whereas SetClothes switches sprites, so neither overwrites the
    // other's setting. A visible guest in a robe shows the skin's head, the shadow and the robe's
    // body, while the skin's own body stays off.
    if (_currentSkin) {
        SetActiveSafe(_currentSkin->BodyRenderer, isVisible && !_currentRobe);
        SetActiveSafe(_currentSkin->HeadRenderer, isVisible);
        SetActiveSafe(_shadowRoot, isVisible);
    }
    if (_currentRobe) SetActiveSafe(_currentRobe->BodyRenderer, isVisible);
}

void GuestCharacterView::SetClothes(bool active) {
    // Without a skin the bare body is left as it is. Otherwise, with active false, the bodies of
    // skin and robe are both undrawn and the bare one is drawn; with active true and a robe on,
    // the robe's body alone is drawn.
    if (!_currentSkin) return;
    if (_currentSkin->BodyRenderer) _currentSkin->BodyRenderer->SetDrawn(active && !_currentRobe);
    if (_currentRobe && _currentRobe->BodyRenderer) _currentRobe->BodyRenderer->SetDrawn(active);
    if (_nakedBodyRenderer) _nakedBodyRenderer->SetDrawn(!active);
}

void GuestCharacterView::RefreshPropsFor(const Handle<InteractableObjectView>& point) {
    // All props go off first, so that the one from the last point does not stay in the guest's
    // hands.
    for (const auto& [id, prop] : _propsLookup) SetActiveSafe(prop, false);
    if (point && !point->InteractPropId.empty())
        SetActiveSafe(_propsLookup.GetOr(point->InteractPropId), true);
}

// ---- Effects

void GuestCharacterView::PlayWearRobeEffect() {
    GiveBack(_setRobeVfx);
    HoldEffect(_setRobeVfx, Visuals().FX_RobeWeared.Get());
}

void GuestCharacterView::OnEpicMultiplayerChanged(float multiplier) {
    // The old effect goes back on every change, so a rise from 2 to 3 replaces it and a drop to 1
    // just removes it.
    GiveBack(_epicSpenderVFX);
    const Handle<Node>& effect = Visuals().EpicSpenderVFX;
    if (multiplier > 1 && effect)
        HoldEffect(_epicSpenderVFX, effect->GetComponent<IScenePoolObject>());
}

void GuestCharacterView::HoldEffect(HeldEffect& held, const Handle<IScenePoolObject>& original) {
    const Handle<CommonLocalPool> pool = ObjectPoolExtensions::ReadyPool();
    if (!original || !pool) return;
    held = pool->Spawn(original, GetNode().Position(), {});
    NodeOf(*held).SetParent(&GetNode(), Keep::WorldPose);
    // Once back in the pool it may be someone else's.
    pool->AddReleaseHandler(held, {this, [&held] { held = nullptr; }});
}

void GuestCharacterView::PlayIncomeEffect() const {
    // This effect is neither held nor parented, so it stays where the guest stood when it began.
    if (const Handle<SimpleVFX> effect = Visuals().FX_CharacterIncome)
        ObjectPoolExtensions::Spawn(effect, GetNode().Position());
}

void GuestCharacterView::PlayTeleportEffect() const {
    if (const Handle<SimpleVFX> effect = Visuals().FX_GuestInteractTeleport)
        ObjectPoolExtensions::Spawn(effect, GetNode().Position());
}

// ---- Following the origin

void GuestCharacterView::SetOrigin(Shared<GuestCharacterViewOrigin> origin) {
    // The base unsubscribes while Origin() is still the old one, then stores and binds the new
    // one. Subscribing has to wait until that is done, since it reads Origin().
    GenericCharacterView::SetOrigin(origin);
    SubscribeToOrigin();
    RefreshPropsFor(nullptr);
}

void GuestCharacterView::SubscribeToOrigin() {
    using Self = GuestCharacterView;
    // Origin() is dereferenced without a check, so an origin must be bound before this runs.
    GuestCharacterViewOrigin& origin = *Origin();
    origin.CurrentInteractedObject.AddListener(_subs, {this, &Self::OnInteractedObjectChanged},
                                               false);
    origin.CurrentInteractableActionState.AddListener(_subs, {this, &Self::CheckVisibility}, false);
    origin.EpicMultiplayer.AddListener(_subs, {this, &Self::OnEpicMultiplayerChanged}, false);
    // Unlike the listeners above, this one is not tied to _subs and has its own removal in
    // UnsubscribeFromOrigin.
    origin.OnAnimateIncome.Add(this, &Self::PlayIncomeEffect);
    origin.CurrentTransport.AddListener(_subs, {this, &Self::OnTransportChanged}, true);
}

void GuestCharacterView::UnsubscribeFromOrigin() {
    GenericCharacterView::UnsubscribeFromOrigin();
    _subs.Dispose();
    // On the first binding there is no earlier origin to leave.
    if (Origin()) Origin()->OnAnimateIncome.Remove(this, &GuestCharacterView::PlayIncomeEffect);
}

void GuestCharacterView::OnReturnToPool() {
    GenericCharacterView::OnReturnToPool();
    // Garments and effects are pooled apart from the base model, so they are handed back here and
    // the model's next user does not inherit them.
    ReleaseCurrentSkin();
    GiveBack(_epicSpenderVFX);
    _transformToFollow = nullptr;
    _occupiedTransportSeat = nullptr;
}

void GuestCharacterView::OnTransportChanged(const Handle<TransportView>& transport) {
    if (transport) {
        // If no seat is returned and no node is followed, Anchor() is empty and the guest goes on
        // by its origin's position.
        _occupiedTransportSeat = transport->TryOccupySeatPlace(this);
    } else if (const Handle<TransportView>& left = Origin()->CurrentTransport.PreviousValue()) {
        // The current value is already empty at this point, so the vehicle to leave comes from the
        // previous one.
        left->FreeSeatPlace(this);
        _occupiedTransportSeat = nullptr;
    }
}

void GuestCharacterView::OnInteractedObjectChanged(const Handle<InteractableObjectView>& point) {
    SetClothes(!Carries<InteractableObjectParam_CharacterNaked>(point));
    CheckVisibility();
    if (const auto& previous = Origin()->CurrentInteractedObject.PreviousValue())
        OnPointLeft(*previous, static_cast<bool>(point));
    RefreshPropsFor(point);
    if (point) {
        // The guest takes the point's rotation at once, with no easing.
        GetNode().SetRotation(point->GetNode().Rotation());
        if (point->PlayTeleportFx) PlayTeleportEffect();
    }
    CheckFollowing();
}

void GuestCharacterView::OnPointLeft(const InteractableObjectView& point, bool isAtAnother) {
    // This sets a target to turn to, whereas arrival at a point sets the rotation itself.
    if (point.ExitPosition) _targetRotation = point.ExitPosition->Rotation();
    // On a direct move to another point, that point decides about the effect on arrival, so none
    // is scheduled for leaving.
    if (isAtAnother || !point.PlayTeleportFx) return;
    CoroutineExtensions::After(this, ExitEffectDelay,
                               {this, &GuestCharacterView::PlayTeleportEffect});
}

// A guest whom a point hides stays hidden through its closing animation.
void GuestCharacterView::CheckVisibility() {
    const auto& points = Origin()->CurrentInteractedObject;
    const auto& state = Origin()->CurrentInteractableActionState.Value();
    // When a hiding point has been left and the action is EndInteraction, the previous point is
    // asked and the guest stays hidden. The next action state calls this again; if it is of
    // another type and there is still no point, the guest appears.
    const bool isEnding = !points.Value() && state && state->Data &&
                          state->Data->ActionType == InteractableActionType::EndInteraction;
    const auto& point = isEnding ? points.PreviousValue() : points.Value();
    SetCharacterVisible(!Carries<InteractableObjectParam_HideCharacter>(point));
}

void GuestCharacterView::CheckFollowing() {
    using Follow = InteractableObjectParam_FollowTransform;
    const auto& points = Origin()->CurrentInteractedObject;
    // Going from a following point to a plain one clears the node here. Going to another following
    // point clears it and then takes the new node below.
    if (!points.Value() || Carries<Follow>(points.PreviousValue())) _transformToFollow = nullptr;
    if (Carries<Follow>(points.Value()))
        _transformToFollow = points.Value()->GetParam<Follow>()->TransformToFollow;
}

Handle<Node> GuestCharacterView::Anchor() const {
    return _transformToFollow ? _transformToFollow : _occupiedTransportSeat;
}

void GuestCharacterView::UpdatePosition(Vec3 originPos) {
    Node& node = GetNode();
    // An anchor overrides both the companion and the origin's own position, and is matched
    // exactly.
    if (const Handle<Node> anchor = Anchor()) return node.SetPosition(anchor->Position());
    const Handle<GuestCharacterView>& companion = Origin()->TargetToGoBeside;
    if (!companion) return GenericCharacterView::UpdatePosition(originPos);

    const Vec3 target = originPos + companion->GetNode().Right() * CompanionGap;
    // A share of the remaining distance is covered each frame: at 0.02 seconds per frame it is 5 *
    // 0.02, or a tenth.
    node.SetPosition(Lerp(node.Position(), target, CompanionCatchUpRate * Clock::DeltaTime()));
    // This branch skips the base's UpdatePosition, so it sets the heading itself.
    HeadAlongLastStep();
}

void GuestCharacterView::UpdateRotation() {
    if (const Handle<Node> anchor = Anchor()) return GetNode().SetRotation(anchor->Rotation());
    if (Origin() && Origin()->IsSleeping) {
        // A sleeper is turned like the point it was at before, or to the default rotation if there
        // was none. The target is set before the base call, which then works with it.
        const auto& bed = Origin()->CurrentInteractedObject.PreviousValue();
        _targetRotation = bed ? bed->GetNode().Rotation() : Quat{};
    }
    GenericCharacterView::UpdateRotation();
}

} // namespace Source
