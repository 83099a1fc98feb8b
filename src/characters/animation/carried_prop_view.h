// Turns a bulky prop as the waypoints say, so that it fits through the way its carrier walks.
#pragma once

#include "characters/views/character_view.h"

namespace Source {

class CarriedPropView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void Refresh();
    void SetAngle(Vec3 angle);

    // The nearest character view above unless the template names another.
    Handle<BaseCharacterView> Owner;
    Handle<Node> RotatedRoot;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow(const Shared<CharacterViewOrigin>& origin);

    Handle<CharacterViewOrigin> _origin;
    Disposables _ownerSubs;
    Disposables _subs;
};

} // namespace Source
