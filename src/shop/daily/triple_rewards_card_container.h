// The picture of one triple reward card, with a slot for each of its parts: a cover while the part
// is closed, and the button that opens it, by a video or a purchase.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class TripleRewardsCardViewOrigin;

struct TripleCardRewardPart {
    void Describe(Fields& fields);

    Handle<Node> Container;
    Handle<Button> RVButtonObject;
    Handle<Button> IAPButtonObject;
    Handle<Text> IAPPriceText;
    // Says that the part before must be opened first.
    Handle<Node> UnlockInfo;
};

class TripleRewardsCardContainer : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(const Shared<TripleRewardsCardViewOrigin>& viewOrigin);
    // Shows every part as opened, for a card that is not running.
    void InitPreviewState();
    void UpdateInfo(const List<std::string>& list);
    void OnPressButton(const std::string& viewOriginId, const std::string& partId);

protected:
    void OnDestroy() override;

private:
    List<TripleCardRewardPart> _parts;
    Shared<TripleRewardsCardViewOrigin> _viewOrigin;
};

} // namespace Source
