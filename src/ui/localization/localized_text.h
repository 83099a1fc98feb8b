// Keeps a label showing one text in the current language. Without a key it leaves the label alone.
#pragma once

#include "engine/widgets/text.h"
#include "ui/localization/lang.h"

namespace Localization {

class LocalizedText : public Component, public ILocalizable {
public:
    void Describe(Fields& fields) override;
    void Localize() override;
    // Leaves the label to whoever fills it from now on: its key is no longer applied, not even when
    // the label wakes later.
    void Release();

    const std::string& Key() const { return _reference.Key; }
    ESheet Sheet() const { return _reference.ESheet; }

    // The label on the same node, unless the template names another.
    Handle<Engine::Text> Text;

private:
    void OnLoaded() override;
    void Awake() override;
    void OnDestroy() override;

    LocalizationPair _reference;
};

} // namespace Localization

namespace Source {
using Localization::LocalizedText;
}
