// The view of one collection of bundles: a slot for each bundle, with its picture, what it gives
// and its price.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"
#include "shop/model/bundle_collections.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class CurrencyRewardDisplayWidget;

class BundleViewContainer : public Component {
public:
    void Describe(Fields& fields) override;

    void SetData(const BundleCollection& pairs);
    const BundleCollection& Data() const { return _data; }

    // Raised when the view is given back, after which it shows nothing.
    Signal<> OnDestroyed;

protected:
    void OnDestroy() override { OnDestroyed(); }

private:
    void Buy(int slot);

    // TODO(shop): the slots' reward lists, timers and promotions of the full bundle views.
    List<Handle<Image>> _icons;
    List<Handle<CurrencyRewardDisplayWidget>> _rewards;
    List<Handle<Text>> _prices;
    List<Handle<Button>> _buttons;
    BundleCollection _data;
};

} // namespace Source
