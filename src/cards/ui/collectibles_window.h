// The collectibles: a tab of challenges and a tab of the fish pool, every collectible with its
// count and timer. Its argument is a `CollectiblesWindowArgs`; it opens on the challenges.
#pragma once

#include "cards/collectibles/collectible_view_origins.h"
#include "core/pools/ui_pool.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class ScrollView;
class Text;
class Toggle;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class CollectibleChallengeWidget;
class CollectibleItemWidget;

class CollectiblesWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::CollectiblesWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // Lets go of every origin; the pools keep their widgets.
    void DeinitWidgets();

    List<Handle<CollectibleItemWidget>> ItemWidgets() const;
    List<Handle<CollectibleChallengeWidget>> ChallengeWidgets() const;
    bool IsFishPoolShown() const { return _isFishPoolShown; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void OnToggle(const Handle<Toggle>& toggle, bool isOn);
    void ShowTab(bool fishPool);

    Handle<Text> _titleText;
    Handle<Button> _closeButton;
    Handle<AudioSceneSpawner> _switchAudioSpawner;
    Handle<Toggle> _collectibleChallengesToggle, _collectibleItemsToggle;
    Handle<Node> _collectibleChallengesHolder, _collectibleItemsHolder;
    Handle<CollectibleChallengeWidget> _challengeTemplate;
    Handle<CollectibleItemWidget> _itemTemplate;
    Handle<ScrollView> _collectibleChallengesScrollView, _collectibleItemsScrollView;

    std::optional<UIPool<CollectibleItemWidget>> _itemPool;
    std::optional<UIPool<CollectibleChallengeWidget>> _challengePool;
    Handle<Toggle> _lastToggleSound;
    bool _isFishPoolShown = false;
};

} // namespace Source
