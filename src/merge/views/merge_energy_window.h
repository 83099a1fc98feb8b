// Offers merge energy: a full refill for gems, or a smaller amount for a video. Its owner listens
// to the two buttons.
#pragma once

#include "merge/views/merge_gems_or_ad_window.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

class MergeEnergyWindow : public MergeGemsOrAdWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeEnergyWindow; }

private:
    void OnShow(const PopupArgument& args) override;

    Handle<Engine::Text> _fullEnergyText, _adEnergyText;
    Handle<Node> _adContainer;
};

} // namespace Source
