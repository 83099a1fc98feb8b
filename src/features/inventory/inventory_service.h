// Pays a reward: the kinds that the player may keep for later go into the saved inventory, and all
// others are applied at once.
#pragma once

#include "core/services/service.h"
#include "state/model/rewards/reward_type.h"
#include "ui/model/popup_type.h"

namespace Source {

struct InventoryItem;
class ProgressStorageService;
class RewardDataEntity;
struct EventUseInventoryItem;

class InventoryService : public Service {
public:
    void Init() override;

    // Whether `AddItem` keeps a reward of this kind as an item rather than applying it.
    static bool IsKeptForLater(RewardType type);
    // Tells the player that what they just got waits in the inventory, with a way there.
    static void SayItWaitsHere(const char* descriptionKey);

    // A negative amount spends. `source` matters only for a reward that is applied at once.
    void AddItem(const RewardDataEntity& data, const std::string& source, bool showEffect);
    // The item on which that reward would stack, whatever its amount; or empty.
    Shared<InventoryItem> GetItem(const RewardDataEntity& dataEntity);
    void RemoveItem(Shared<InventoryItem> item);
    void UseInventoryItem(const EventUseInventoryItem& sender);

    void ShowPopup(PopupType popupType);
    void RefreshPopup();

private:
    List<Shared<InventoryItem>>& Items() const;
    void Store(const Shared<RewardDataEntity>& reward);
    void Stack(const Shared<InventoryItem>& item, int amount);
    void Discard(const Shared<InventoryItem>& item);

    Handle<ProgressStorageService> _storage;
};

} // namespace Source
