// The parts of the quest log: a task's line with its progress bar, and a speaker's portrait line.
#pragma once

#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "quests/model/quest_view_origin.h"
#include "ui/elements/ui_element.h"

namespace Source {

class CurrencyRewardDisplayWidget;

class QuestTaskProgressWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void SetProgress(int value, int maxValue);

private:
    Handle<Image> _progressFill;
    Handle<Text> _progressText;
    // These defaults, black and opaque green, hold unless the described data sets others, since
    // Describe doesn't register the colours as required.
    Color _incompleteTaskTextColor = Color::Black();
    Color _completeTaskTextColor{0, 1, 0, 1};
};

// Between SetWidget and OnReturnToPool the line listens to its origin. The click and redirect
// methods read that origin without a check, so they may be called only once a task has been set.
class QuestTaskWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetWidget(Shared<QuestViewOrigin> viewOrigin);
    const Shared<QuestViewOrigin>& ViewOrigin() const { return _viewOrigin; }
    void OnReturnToPool() override;
    void OnClaimClicked();
    // Publishes the same request as the player's own click, but with IsTutor true, so that
    // receivers can tell the two apart.
    void TutorRedirectClicked() { RequestRedirect(true); }
    RectTransform& ClaimButtonRT() const { return RectTransform::Of(_claimButton->GetNode()); }

    // Passes on the origin's reward state together with this line, so a listener serving several
    // lines knows which one changed.
    Signal<Handle<QuestTaskWidget>, RewardItemState> RewardStateChanged;

private:
    void OnProgressChanged(int progress);
    void OnRewardStateChanged(RewardItemState state);
    void OnRedirectClicked() { RequestRedirect(false); }
    void RequestRedirect(bool isTutor);

    Handle<Text> _descriptionText;
    Handle<CurrencyRewardDisplayWidget> _rewardDisplayWidget;
    Handle<QuestTaskProgressWidget> _progressWidget;
    Handle<Button> _claimButton;
    Handle<Button> _redirectButton;

    // Shared with whoever supplied it; it is null until the first SetWidget, which OnReturnToPool
    // relies on.
    Shared<QuestViewOrigin> _viewOrigin;
};

struct QuestTaskGuestWidgetLayout {
    void Describe(Fields& fields);

    Handle<Node> HolderObject;
    Handle<Image> IconBackImage;
    Handle<Image> IconImage;
    Handle<Text> NameText;
    Handle<Text> SpeechText;
};

class QuestTaskGuestWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void SetData(const QuestGuestData& data, bool isLeftAlignment);

private:
    QuestTaskGuestWidgetLayout _leftLayout;
    QuestTaskGuestWidgetLayout _layoutRight;
};

} // namespace Source
