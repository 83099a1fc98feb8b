// Fades, greys or disables everything on and below its node.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine {

class AlphaGroup final : public Widget {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) {
        if (std::exchange(_alpha, Clamp01(alpha)) != _alpha) MarkLookChanged();
    }
    bool IsGrey() const { return _isGrey; }
    void SetGrey(bool isGrey) {
        if (std::exchange(_isGrey, isGrey) != isGrey) MarkLookChanged();
    }
    // When false, the controls below do not react, though they still stop the pointer.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }
    // When false, the pointer passes through everything below.
    bool TakesPointer() const { return _takesPointer; }
    void SetBlocksPointer(bool blocksPointer) {
        if (std::exchange(_takesPointer, blocksPointer) != blocksPointer) MarkLookChanged();
    }

    void Shade(Shading& shading) const override;
    void Describe(Fields& fields) override;

private:
    float _alpha = 1;
    bool _isGrey = false;
    bool _isInteractable = true;
    bool _takesPointer = true;
};

} // namespace Engine
