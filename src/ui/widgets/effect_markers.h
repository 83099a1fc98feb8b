// Point the reward and star effects at their places on the HUD.
#pragma once

#include "engine/widgets/rect_transform.h"
#include "state/model/currency_type.h"

namespace Source {

class UI_RewardVFX_Direction : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTarget(const RectTransform& target);

    Source::CurrencyType CurrencyType{};
    Handle<RectTransform> TargetVFX;
};

class UI_StarVFX : public Component {
public:
    void Describe(Fields& fields) override;

    // Plays on the star earned last; does nothing while there is none.
    void ActivateVFX();
    void DeactivateVFX() { _vfx->SetActive(false); }

private:
    Handle<Node> _vfx;
    Handle<Node> _vfxTarget;
    List<Handle<Node>> _starPositions;
};

} // namespace Source
