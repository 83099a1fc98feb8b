// The stamp card: every stamp of the cycle, the claimed ones marked, and the claim of today's.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class ScrollView;
class Text;
} // namespace Engine

namespace Source {

class StampCardItem;
struct CardRewardData;

// The shop window's daily reward button opens this window.
class StampCardWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::StampCardWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // Every item's click and the claim button lead here.
    void OnClaimReward();

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;

private:
    void UpdateButton(bool isAvailable);
    void UpdateContent(const List<Shared<CardRewardData>>& list);
    void SnapTo(const RectTransform& target);

    List<Handle<StampCardItem>> _items;
    Handle<Button> _claimButton;
    Handle<Text> _claimButtonText;
    Handle<RectTransform> _contentPanel;
    Handle<ScrollView> _scrollRect;
    Handle<Node> _claimSFX;
};

} // namespace Source
