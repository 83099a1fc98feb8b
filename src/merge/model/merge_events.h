// The merge board's event records. Views publish requests and pointer input on the view bus; the
// board's services publish facts on the service bus, and pieces publish a few on the view bus.
#pragma once

#include "core/events/event_base.h"
#include "merge/model/merge_element_type.h"

namespace Source {

class IMergeSpawner;
class MergeChest;
class MergeExternalSpawnerView;
class MergeElement;
class MergeModel;

// A box or chest that gave its last piece, or a bubble whose life ended. View bus.
struct EventMergeElementDriedUp : EventBase {
    Shared<MergeElement> Element;
};

// A bubble that gems or an advertisement popped. View bus.
struct EventMergeBubblePop : EventBase {
    Shared<IMergeSpawner> Element;
    GridPosition Position;
};

// The board was loaded, created or reset. Service bus.
struct EventMergeProgressLoaded : EventBase {};

// A piece was put on the board; `IsEnergySpent` only for a spawn by double tap. Service bus.
struct EventMergeElementSpawned : EventBase {
    Shared<MergeElement> Element;
    bool IsEnergySpent = false;
};

// The merged piece, at its new level. Service bus.
struct EventMergeElementMerged : EventBase {
    Shared<MergeElement> Element;
};

struct EventMergeElementRemoved : EventBase {};
struct EventMergeElementRestored : EventBase {};

struct EventMergeElementSelected : EventBase {
    Shared<MergeElement> Element;
};

// The board window showed (with the model) or closed. Service bus.
struct EventMergeFeatureShowed : EventBase {
    Shared<MergeModel> Model;
    bool IsFeatureShowed = false;
};

struct EventMergeFeatureUnlocked : EventBase {};
struct EventUpdateMergeHint : EventBase {};
struct EventMergeShopItemsExpired : EventBase {};

// Energy. The amount and the countdown go out on the service bus on every change.
struct EventOnEnergyValueChanged : EventBase {
    int CurrentValue = 0;
};
struct EventOnEnergyTimerChanged : EventBase {
    std::optional<std::string> TimerText;
};
// Asks for the offer of energy. View bus.
struct EventRequestAddMergeEnergy : EventBase {};
// Takes one point of energy off, without a check. Nothing publishes it.
struct EventMergeEnergySpent : EventBase {};

// Requests of the board's views. View bus.
struct EventRequestShowMergeChainPopup : EventBase {
    Shared<MergeElement> Element;
    bool IsForceOpen = false;
};
struct EventRequestCompleteMergeOrder : EventBase {
    int OrderId = 0;
};
struct EventRequestOpenMergeShop : EventBase {};
struct EventRequestClaimMergeQueueReward : EventBase {};
struct EventRequestTrashMergeElement : EventBase {};
struct EventRequestRestoreMergeElement : EventBase {};
struct EventRequestSpeedUpMergeElement : EventBase {};
struct EventRequestWatchAdMergeElement : EventBase {};
struct EventRequestOpenMergeElement : EventBase {};
struct EventRequestClaimMergeElement : EventBase {
    Shared<MergeElement> Element;
};
struct EventRequestRefreshMergeShopItems : EventBase {};
struct EventRequestSpeedUpMergeChest : EventBase {
    Shared<Source::MergeChest> MergeChest;
};

// A spawner mark in the location was tapped. Service bus.
struct EventMergeExternalElementClicked : EventBase {
    Handle<MergeExternalSpawnerView> View;
};

// Pointer input on the field's cells and pieces. View bus.
struct EventMergeInput : EventBase {
    GridPosition Position;
};
struct EventMergeInputCellClicked : EventMergeInput {};
struct EventMergeInputCellEntered : EventMergeInput {};
struct EventMergeInputDropOnCell : EventMergeInput {};
struct EventMergeInputElementClicked : EventMergeInput {};
struct EventMergeInputElementDragStart : EventMergeInput {};
struct EventMergeInputElementDrag : EventMergeInput {};
struct EventMergeInputElementDragEnd : EventMergeInput {};

} // namespace Source
