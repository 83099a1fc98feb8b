// A guest's picture: a pooled base model that wears a pooled skin, and perhaps a team's robe. It
// rides in vehicles, walks beside a companion, and does what its interaction point asks.
#pragma once

#include "characters/views/character_view.h"
#include "characters/views/guest_character_skin.h"

namespace Source {

class TransportView;

class GuestCharacterView : public GenericCharacterView<GuestCharacterViewOrigin> {
public:
    void Describe(Fields& fields) override;

    void SetOrigin(Shared<GuestCharacterViewOrigin> origin) override;
    void OnReturnToPool() override;

    // Both take something from the pool, and give it back when they cannot wear it.
    void SetSkin(Handle<GuestCharacterSkin> skin);
    void SetRobe(Handle<GuestCharacterSkin> robe);
    // With the robe.
    void ReleaseCurrentSkin();
    GuestCharacterSkinType SkinType() const { return _skinType; }
    void SetSkinType(GuestCharacterSkinType type) { _skinType = type; }

    void SetCharacterVisible(bool isVisible);
    void SetClothes(bool active);
    void PlayWearRobeEffect();
    void RefreshPropsFor(const Handle<InteractableObjectView>& point);
    const Handle<Node>& ShadowRoot() const { return _shadowRoot; }

protected:
    virtual void SubscribeToOrigin();
    void UnsubscribeFromOrigin() override;
    void UpdatePosition(Vec3 originPos) override;
    void UpdateRotation() override;
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;

    Disposables _subs;

private:
    // An effect that rides on the guest, and that may go back to the pool by itself.
    using HeldEffect = Handle<IScenePoolObject>;

    void Wear(GuestCharacterSkin& garment);
    void HoldEffect(HeldEffect& held, const Handle<IScenePoolObject>& original);
    void OnInteractedObjectChanged(const Handle<InteractableObjectView>& point);
    void OnPointLeft(const InteractableObjectView& point, bool isAtAnother);
    void OnTransportChanged(const Handle<TransportView>& transport);
    void OnEpicMultiplayerChanged(float multiplier);
    void PlayIncomeEffect() const;
    void PlayTeleportEffect() const;
    void CheckVisibility();
    void CheckFollowing();
    // The followed node, or else the seat.
    Handle<Node> Anchor() const;

    Handle<SkinnedSprites> _nakedBodyRenderer;
    Handle<SkeletonBonesDictionaryContainer> _skinMigrator;
    StringSceneObjectDictionary _propsLookup;
    Handle<Node> _shadowRoot;

    Handle<GuestCharacterSkin> _currentSkin;
    Handle<GuestCharacterSkin> _currentRobe;
    Handle<Node> _occupiedTransportSeat;
    HeldEffect _epicSpenderVFX;
    HeldEffect _setRobeVfx;
    Handle<Node> _transformToFollow;
    GuestCharacterSkinType _skinType{};
};

} // namespace Source
