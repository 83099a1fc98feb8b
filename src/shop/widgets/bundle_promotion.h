// The ribbon over an offer that says why to take it ("Best value"), or nothing.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

class BundlePromotion : public Component {
public:
    void Describe(Fields& fields) override;

    // Hides the ribbon when the catalogue gives the product no promotion.
    void SetValue(const std::string& storeId);

private:
    Handle<Text> _text;
};

} // namespace Source
