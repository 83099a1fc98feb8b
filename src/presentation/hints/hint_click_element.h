// Marks a control at which a click hint can point. It registers under an id, so that whoever asks
// for a hint need not hold the control.
#pragma once

#include "engine/scene/node.h"
#include "presentation/model/hint_click_element_type.h"

namespace Source {

// "BuyRoom_Suite"; for `None`, the postfix alone.
std::string HintIdOf(HintClickElementType type, const std::string& postfix);

class HintClickElement : public Component {
public:
    void Describe(Fields& fields) override;

    HintClickElementType Type() const { return _type; }
    Handle<Node> Transform() const { return &GetNode(); }
    // For controls that are reused for different buildings.
    void SetAndRegisterId(const std::string& id);

    // The pointer is mirrored by these two flags instead of by the request's.
    bool UseCustomDirection = false;
    bool FlipHorizontally = false;
    bool FlipVertically = false;

private:
    void OnEnable() override;
    void OnDisable() override;

    HintClickElementType _type = HintClickElementType::None;
    // Under the name of its type.
    bool _registerSelfOnEnable = false;
    std::string _lastRegisteredId;
};

} // namespace Source
