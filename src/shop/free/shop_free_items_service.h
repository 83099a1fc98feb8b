// The shop's free gems for joining the game's page on the social network and its community chat.
// Each item goes from not claimed, through claimable once the player has done it, to claimed; the
// thank-you window hands the gems over.
#pragma once

#include "core/services/service.h"
#include "state/model/rewards/reward_type.h"

namespace Source {

struct EventProgressLoaded;
struct EventRequestClaimShopFreeItem;
struct ShopFreeItemInfo;

class ShopFreeItemsService : public Service {
public:
    static constexpr const char* JoinFacebookRewardKey = "JoinFacebookReward";
    static constexpr const char* JoinDiscordRewardKey = "JoinDiscordReward";
    // Handled, but offered nowhere.
    static constexpr const char* LikeFacebookRewardKey = "LikeFacebookReward";

    void Init() override;
    void OnApplicationFocus(bool isFocused) override;
    void OnApplicationPause(bool isPaused) override;

    const List<Shared<ShopFreeItemInfo>>& Items() const { return _items; }

private:
    void OnProgressLoaded(const EventProgressLoaded& e);
    void OnClaimRequest(const EventRequestClaimShopFreeItem& e);
    void OnFacebookLoginChanged();
    void OnBackendFacebookLogin();
    void OnDiscordJoined();

    Shared<ShopFreeItemInfo> CreateItem(const std::string& key) const;
    Shared<ShopFreeItemInfo> FindItem(const std::string& key) const;
    RewardItemState StateOf(const std::string& key) const;
    void SetState(const std::string& key, RewardItemState state);
    void CheckRewards();
    void ShowWhenFree(const std::string& key);
    void ShowThankYouWindow(const std::string& key);
    void OnThankYouClosed();
    void PublishItems();

    List<Shared<ShopFreeItemInfo>> _items;
    std::string _claimedItemKey;
};

} // namespace Source
