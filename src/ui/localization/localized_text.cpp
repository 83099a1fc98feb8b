#include "ui/localization/localized_text.h"

namespace Localization {

void LocalizedText::Describe(Fields& fields) {
    fields("Text", Text);
    fields.Required("Key", _reference);
}

void LocalizedText::Localize() { Text->SetText(_reference.Localized()); }

void LocalizedText::Release() {
    if (Key().empty()) return;
    Lang::RemoveLocalizable(this);
    _reference.Key.clear();
}

// A closed window's labels wake only when it first shows. Filled as soon as it is loaded, the label
// holds its text before that, so that the glyphs can be rasterised ahead with the window's other
// pictures; waking fills it again, in the language of the moment. A template loaded before any
// text was looked up (by the asset tools, which have no language) is left as it is.
void LocalizedText::OnLoaded() {
    if (!Text) Text = GetNode().GetComponent<Engine::Text>();
    if (!Text) throw FormatError("LocalizedText has no label");
    if (!Key().empty() && Lang::IsLanguageChosen()) Localize();
}

void LocalizedText::Awake() {
    if (!Key().empty()) Lang::AddLocalizable(this);
}

void LocalizedText::OnDestroy() {
    if (!Key().empty()) Lang::RemoveLocalizable(this);
}

} // namespace Localization
