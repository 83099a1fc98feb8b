/*
 * Sends out pooled elements in timed waves and lets each start its own tween. Disabling an element
 * puts it back at its origin for the next use.
 */
#include "ui/animations/tween_animation_manager.h"

#include "engine/async/waits.h"
#include "engine/tween/tween_animation.h"

namespace Source::UI {
namespace {

// Goes through the whole subtree, so child nodes also end at local zero, whatever offset they had.
void ResetPositions(Node& node) {
    node.SetLocalPosition({});
    for (const Handle<Node>& child : node.Children()) ResetPositions(*child);
}

} // namespace

void TweenAnimationObject::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_tweenAnimation", _tweenAnimation);
}

void TweenAnimationObject::Launch() {
    GetNode().SetLocalPosition({});
    _tweenAnimation->CreateTween();
    GetNode().SetAsFirstSibling();
}

void TweenAnimationObject::OnDisable() {
    UIElement::OnDisable();
    ResetPositions(GetNode());
}

void TweenAnimationManager::Describe(Fields& fields) {
    fields.Required("_tweenUiElement", _tweenUiElement);
    HARTHOLD_FIELDS(fields, _countShot, _delayPerShot, _countPerShot);
}

Routine TweenAnimationManager::ReleaseWaves() {
    // Takes back what an earlier run left out, so that objects don't add up.
    _itemsPool.PutAll(true);
    for (int shot = 0; shot < _countShot; ++shot) {
        // With 3 shots of 5 and a delay of 0.2, groups of 5 leave at about 0, 0.2 and 0.4 seconds.
        for (int i = 0; i < _countPerShot; ++i) _itemsPool.Get(true, true)->Launch();
        co_await Seconds(_delayPerShot);
    }
}

} // namespace Source::UI
