/*
 * Shows token prices and balances and flies a puzzle piece across the screen. The buy button and
 * the counter both follow TokenSystem, one through its change signal and the other through
 * EventTokenChanged, and each ignores tokens of other types. Both tweens are kept in members,
 * because a new run or a return to the pool has to end the one before it.
 */
#include "events/widgets/token_widgets.h"

#include "core/text/string_utils.h"
#include "engine/stage/particle_system.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "state/model/events/currency_events.h"
#include "state/wallet/token_system.h"
#include "ui/localization/localization_utils.h"

#include <cmath>

namespace Source {

// The buy button.

void PurchaseByTokensButton::Describe(Fields& fields) {
    fields.Required("_button", _button);
    HARTHOLD_FIELDS(fields, _image, _priceText, _useGrayMaterial, DisableButton, RedColor);
}

void PurchaseByTokensButton::Awake() {
    _tokenSystem = Get::Service<TokenSystem>();
    if (_priceText) {
        // The colour must be read before ApplyBalance can redden the text, or red would be taken
        // for the normal colour.
        _defaultColor = _priceText->GetColor();
        _hasDefaultColor = true;
    }
    if (_tokenSystem) {
        _tokenSystem->TokenValueChanged.Add(this, [this](TokenType type, float value) {
            if (type == _type) ApplyBalance(value);
        });
    }
}

void PurchaseByTokensButton::OnDestroy() {
    if (_tokenSystem) _tokenSystem->TokenValueChanged.RemoveAllOf(this);
}

void PurchaseByTokensButton::Set(TokenType type, float cost) {
    if (_priceText) {
        // The price is a number: no change of language may overwrite it.
        Get::LocalizationUtils().RemoveLocalizeText(_priceText);
        // Only the text is rounded: a cost of 12.6 reads 13, while the balance is compared with
        // 12.6.
        _priceText->SetText(
            StringUtils::GetNumberWithCommas(static_cast<int>(std::nearbyint(cost))));
    }
    // The new type and cost must be stored first, since ApplyBalance reads _cost. Without a token
    // system the balance counts as 0.
    UpdateParams(type, cost);
    ApplyBalance(_tokenSystem ? static_cast<float>(_tokenSystem->GetTokenAmount(type)) : 0.0f);
}

void PurchaseByTokensButton::UpdateParams(TokenType type, float cost) {
    // The look follows at the next balance change of this type or the next Set.
    _type = type;
    _cost = cost;
}

void PurchaseByTokensButton::ApplyBalance(float value) {
    // A balance equal to the cost is enough: 50 tokens buy at 50, 49 do not. IsFree and IsLocked
    // are plain fields, so changing them shows only when this runs again.
    const bool isShort = value < _cost && !IsFree;
    if (_priceText && _hasDefaultColor) _priceText->SetColor(isShort ? RedColor : _defaultColor);
    if (_image && _useGrayMaterial) _image->SetGrey(isShort);
    // With DisableButton off, the interactable state is left alone, and IsLocked has no effect
    // either.
    if (DisableButton) _button->SetInteractable(!isShort && !IsLocked);
}

void PurchaseByTokensButton::Hide() { GetNode().SetActive(false); }

// The flying piece.

void PuzzlePieceAnimation::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_image", _image);
}

void PuzzlePieceAnimation::SetAnimation(Sprite sprite, const Handle<Node>& from,
                                        const Handle<Node>& target, float duration,
                                        const Handle<RectTransform>& finalRect) {
    // A piece may be sent off again in mid-flight, and two tweens must not drive the same node.
    _animation.Kill();
    const RectTransform& own = RectTransform::Of(_image->GetNode());
    // The scale that makes the piece as wide as its final cell: an image 100 wide and a cell 50
    // wide give 0.5. With no cell or no width of its own, the piece keeps scale 1.
    const float sx = finalRect && own.Width() > 0 ? finalRect->Width() / own.Width() : 1;
    const float sy = finalRect && own.Height() > 0 ? finalRect->Height() / own.Height() : 1;

    Node& node = GetNode();
    node.SetPosition(from->Position());
    node.SetLocalRotation(Quat{});
    _image->SetSprite(std::move(sprite));
    node.SetLocalScale(Vec3{0, 0, 0});

    const Handle<Node> self = &node;
    // For a duration of 1 second, the piece moves from 0 to 0.4, grows to twice its final scale
    // from 0 to 0.5, and shrinks to the final scale from 0.6 to 0.9. The target's position is read
    // once here, so a target that moves later is not followed.
    _animation =
        Tweens::Sequence(this)
            .Insert(0, Tweens::Scale(self, Vec3(2 * sx, 2 * sy, 2), 0.5f * duration))
            .Insert(0,
                    Tweens::Move(self, target->Position(), 0.4f * duration).SetEase(Ease::InCirc))
            .Insert(0.6f * duration, Tweens::Scale(self, Vec3(sx, sy, 1), 0.3f * duration));
}

void PuzzlePieceAnimation::PoolReset() {
    // A tween left running would go on moving and scaling a piece that has been handed back.
    _animation.Kill();
    _animation = nullptr;
    UIElement::PoolReset();
}

// The token counter.

void TokenWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields, _tokenType, _amountText, _effect);
}

void TokenWidget::OnInit() {
    _tokenSystem = Get::Service<TokenSystem>();
    if (_tokenSystem) Show(_tokenSystem->GetTokenAmount(_tokenType));
}

void TokenWidget::OnEnable() {
    UIElement::OnEnable();
    // Reads the balance afresh on each enabling, so the number does not depend on what was shown
    // before the widget was turned off.
    if (_tokenSystem) Show(_tokenSystem->GetTokenAmount(_tokenType));
    Subscribe(&TokenWidget::OnTokenChanged, true);
}

void TokenWidget::OnTokenChanged(const EventTokenChanged& e) {
    if (e.Type != _tokenType) return;
    // A count still under way jumps to its end before the next one begins, so two never write the
    // text together.
    _countUp.Complete();
    _countUp = nullptr;
    // A balance that falls or stays equal is shown at once, with no effect and no counting.
    if (e.Value <= e.PreviousValue) return Show(static_cast<int>(e.Value));
    if (_effect) _effect->Play(true);
    // Shared, because the tween's callback outlives this call and has to remember the last number
    // drawn.
    auto shown = Make<int>(static_cast<int>(e.PreviousValue));
    Show(*shown);
    _countUp = Tweens::Value(e.PreviousValue, e.Value, 0.7f,
                             {this,
                              [this, shown](float value) {
                                  const int whole = static_cast<int>(value);
                                  // Skips frames that would draw the same number: on the way from
                                  // 10 to 13, the values 11.2 and 11.8 both read 11.
                                  if (whole == *shown) return;
                                  *shown = whole;
                                  Show(whole);
                              }})
                   .SetEase(Ease::InOutSine);
}

void TokenWidget::Show(int amount) {
    if (_amountText) _amountText->SetText(StringUtils::GetNumberWithCommas(amount));
}

} // namespace Source
