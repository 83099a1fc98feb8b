// The lines of a bundle view that say what it gives, and its countdown.
#pragma once

#include "core/prelude.h"
#include "core/text/time_span_utils.h"
#include "engine/scene/component.h"
#include "state/model/rewards/reward_array.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

// One line of what an offer gives.
class AbstractBundleRewardView : public Component {
public:
    virtual void Set(const RewardArray& rewards) = 0;
};

// Shows the amount of the offer's first reward of one kind, or nothing when it has none.
class BundleRewardView : public AbstractBundleRewardView {
public:
    void Describe(Fields& fields) override;
    void Set(const RewardArray& rewards) override;

private:
    Handle<Text> _text;
    RewardType _rewardType{};
    // For resources only.
    ResourceType _resourceType{};
    std::string _pattern = "{0}";
};

// Counts down to the end of an offer, and says when it is over, on every tick after that.
class BundleTimer : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(int startUnixTime, int conditionTime);
    void Deinit();
    void Hide();

    Signal<> TimeIsOver;

protected:
    void OnDestroy() override { Deinit(); }

private:
    void OnTick(TimeSpan = {}, float = 0);

    static constexpr const char* _timerSpriteKey = "<sprite=4> ";
    Handle<Text> _timerText;
    // The text is made only when the whole seconds left or the language change.
    TimeSpanUtils::CountdownText _shown;
    int _startUnixTime = 0;
    // In seconds.
    int _conditionTime = 0;
};

} // namespace Source
