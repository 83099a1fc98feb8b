// The small pieces of the token events' screens: the button that buys with tokens, the piece that
// flies into the puzzle, and a counter of one kind of token.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "state/model/token_type.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace Engine

namespace Source {

class TokenSystem;
struct EventTokenChanged;

// Greys itself and reddens its price while the player has fewer tokens than it costs.
class PurchaseByTokensButton : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(TokenType type, float cost);
    // Stores the price without redrawing.
    void UpdateParams(TokenType type, float cost);
    void Hide();

    const Handle<Engine::Button>& Button() const { return _button; }
    bool IsFree = false;
    bool IsLocked = false;
    bool DisableButton = true;
    Color RedColor = Color(1, 0, 0, 1);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyBalance(float value);

    Handle<Engine::Button> _button;
    Handle<Engine::Image> _image;
    Handle<Text> _priceText;
    Color _defaultColor = Color::White();
    bool _hasDefaultColor = false;
    bool _useGrayMaterial = true;
    TokenType _type{};
    float _cost = 0;
    Handle<TokenSystem> _tokenSystem;
};

// A bought piece on its way from the buy button to its cell.
class PuzzlePieceAnimation : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetAnimation(Sprite sprite, const Handle<Node>& from, const Handle<Node>& target,
                      float duration, const Handle<RectTransform>& finalRect);
    void PoolReset() override;

private:
    Handle<Engine::Image> _image;
    Tween _animation;
};

// The amount of one kind of token, counting up when it grows.
class TokenWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit() override;
    void OnEnable() override;

private:
    void OnTokenChanged(const EventTokenChanged& e);
    void Show(int amount);

    TokenType _tokenType{};
    Handle<Text> _amountText;
    Handle<Engine::ParticleSystem> _effect;
    Handle<TokenSystem> _tokenSystem;
    Tween _countUp;
};

} // namespace Source
