// Facts and requests about energy, and about the resources that buildings make, store and use.
#pragma once

#include "core/events/event_base.h"
#include "state/model/currency_type.h"

namespace Source {

// Carries news of energy and resource objects, of amounts produced, spent or stored, and of
// requests to show them. Events about an object hold a shared handle to its interface, for which
// these forward declarations suffice; code that calls the object needs its full type. Events about
// amounts carry plain numbers instead.
class IEnergyConsumptingObject;
class IEnergyGeneratingObject;
class IResourceIncomeObject;
class IResourceSpendingObject;
class IResourceStorageObject;

struct EventConsumptingObjectUpdate : EventBase {
    Shared<IEnergyConsumptingObject> ConsumptingObject;
};

struct EventEnergyGeneratingObjectUpdate : EventBase {
    Shared<IEnergyGeneratingObject> EnergyObject;
};

struct EventRequestShowEnergyBuilding : EventBase {
    bool NeedShowConfirmPopup = false;
};

struct EventResourceIncomeObjectAdded : EventBase {
    Shared<IResourceIncomeObject> IncomeObject;
};

// Travels on the view bus. `IsCapped` tells that storage limited the amount.
struct EventResourceIncomeProduced : EventBase {
    // Qualified because the member has the name of its type; the events below that call the member
    // `Type` need no prefix.
    Source::ResourceType ResourceType{};
    float ResourceAmount = 0;
    bool IsCapped = false;
};

struct EventResourceSpendingObjectAdded : EventBase {
    Shared<IResourceSpendingObject> SpendingObject;
};

struct EventResourceSpendingProduced : EventBase {
    Source::ResourceType ResourceType{};
    float Amount = 0;
};

struct EventResourceStorageCapacityUpdate : EventBase {
    Shared<IResourceStorageObject> StorageObject;
};

struct EventResourceCapacityChanged : EventBase {
    ResourceType Type{};
    float Value = 0;
    float MaxValue = 0;
};

// Carries both amounts, so a receiver finds the change by subtracting: from 10 to 4 is -6.
struct EventResourceChanged : EventBase {
    ResourceType Type{};
    float Value = 0;
    float PreviousValue = 0;
    std::string LocationId;
};

// Has the same fields as EventResourceChanged but is a type of its own, which keeps sales apart
// from changes of the stock.
struct EventResourceSalesChanged : EventBase {
    ResourceType Type{};
    float Value = 0;
    float PreviousValue = 0;
    std::string LocationId;
};

struct EventShowResourceFlow : EventBase {
    ResourceType Type{};
    float ProducedAmount = 0;
    float StoredAmount = 0;
};

} // namespace Source
