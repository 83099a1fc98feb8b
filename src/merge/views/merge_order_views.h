// The cards of the guests' orders: the guest, a view per wanted item, and on the cards of the
// orders window the rewards and a button that hands the order in.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "merge/model/merge_order.h"

namespace Engine {
class AlphaGroup;
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Source {

class MergeOrderTaskView : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(const Shared<MergeOrderTaskViewOrigin>& origin);
    void Deinit();
    bool IsCompleteShown() const;

private:
    void OnCompletedChanged(bool isCompleted);
    void OnInfoClicked();

    Handle<Image> _icon;
    Handle<Node> _completeIcon;
    Handle<Button> _infoButton;
    Handle<Image> _backImage;
    Color _normalColor, _completeColor;
    Shared<MergeOrderTaskViewOrigin> _origin;
};

class MergeRewardView : public Component {
public:
    void Describe(Fields& fields) override;
    void Init(const MergeRewardItemData& data);

private:
    Handle<Image> _iconImage;
    Handle<Engine::Text> _countText;
};

class MergeOrderView : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

    virtual void Init(const Shared<MergeOrder>& order);
    virtual void Deinit();
    virtual void SetLayoutToCount(int count);
    void OnCompleteClicked();
    // Shortcuts for laying out one to five tasks while a card is designed.
    void SetLayout1() { SetLayoutToCount(1); }
    void SetLayout2() { SetLayoutToCount(2); }
    void SetLayout3() { SetLayoutToCount(3); }
    void SetLayout4() { SetLayoutToCount(4); }
    void SetLayout5() { SetLayoutToCount(5); }
    int OrderId() const { return _origin ? _origin->OrderId : 0; }
    const Shared<MergeOrderViewOrigin>& Origin() const { return _origin; }

    Handle<RectTransform> CardRect;

protected:
    void OnEnable() override;

    Handle<Image> _guestIconImage;
    // Shown on the board's cards while the order can be handed in, so that the player sees it.
    Handle<Node> _readyMark;
    Handle<Engine::Text> _guestNameText;
    List<Handle<MergeOrderTaskView>> _tasks;
    Handle<Engine::Text> _debugText;
    Shared<MergeOrderViewOrigin> _origin;

private:
    void ShowReadyMark(bool isReady) { _readyMark->SetActive(isReady); }
};

class MergeOrderViewRewarded : public MergeOrderView {
public:
    void Describe(Fields& fields) override;

    void Init(const Shared<MergeOrder>& order) override;
    void Deinit() override;
    void SetLayoutToCount(int count) override;
    const Handle<Button>& CompleteButton() const { return _completeButton; }

    Handle<AlphaGroup> FadeGroup;
    Handle<RectTransform> CompleteButtonRect;

private:
    void OnReadyChanged(bool isReady);

    Handle<Button> _completeButton;
    Handle<Node> _rowTop, _rowBot;
    List<Handle<MergeRewardView>> _rewards;
};

} // namespace Source
