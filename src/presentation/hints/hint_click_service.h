// Knows the controls at which a hint can point, and shows the one hint window over them.
#pragma once

#include "core/services/service.h"
#include "presentation/model/hint_click_element_type.h"

namespace Source {

class HintClickElement;
struct EventRegisterHintClickElement;

class HintClickService : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // An id that is not registered shows nothing.
    void ShowClickHint(const std::string& hintId);
    // Only a hint that points at an element of that type.
    void HideHint(HintClickElementType type);

private:
    void OnRegister(const EventRegisterHintClickElement& e);
    void ShowEnergyHint();

    Map<std::string, Handle<HintClickElement>> _hintElementsLookup;
    // The hint at the energy panel goes away by itself.
    bool _isHintOnMagic = false;
    float _hintTimer = 0;
};

} // namespace Source
