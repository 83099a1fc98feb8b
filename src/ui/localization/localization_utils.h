// Remembers which text each label shows, so that all of them follow a switch of language. Reached
// as `Get::LocalizationUtils()`.
#pragma once

#include "core/services/get.h"
#include "ui/localization/lang.h"

namespace Engine {
class Text;
}

namespace Source {

class LocalizationUtils {
public:
    // Without `forceUpdate`, the label first changes at the next switch.
    void SetLocalizeText(const Handle<Text>& label, LocalizationPair pair, bool forceUpdate = true);
    void RemoveLocalizeText(const Handle<Text>& label) { _data.Remove(label); }

    void SetLanguage(LanguageCode code);
    // Moves through the languages on offer, wrapping around at either end.
    void SwitchLanguage(int step);

    // Japanese and Korean share characters, so the current language's fallback font goes first.
    void UpdateFontJP_KR();

private:
    void ApplyAll();

    Map<Handle<Text>, LocalizationPair> _data;
};

} // namespace Source
