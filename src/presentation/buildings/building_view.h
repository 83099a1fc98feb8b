// Stands for one building in the location's scene. It follows the building's view origin, drives
// the upgrade views below it, and offers anchors for signs and for the guests' entrance.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/scene/caching_object.h"
#include "presentation/model/building_view_origin.h"

namespace Source {

class BuildingStatesView;
class BuildingUpgradeView;
class BuildingViewHitbox;
class InteractableObjectView;

class IEntranceContainer {
public:
    virtual ~IEntranceContainer() = default;
    virtual void SetEntrancePoint(Handle<Node> point) = 0;
};

using BuildingSignsDictionary = SerializableDictionary<BuildingSignType, Handle<Node>>;

class BuildingView : public Component, public ICachingObject, public IEntranceContainer {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void CacheFromEditor() override;
    void AdoptStates(const BuildingStatesView& states);

    void SetOrigin(Shared<BuildingViewOrigin> origin);
    // None until the location loader has bound the view.
    const Shared<BuildingViewOrigin>& Origin() const { return _origin; }

    const List<Handle<BuildingUpgradeView>>& Upgrades() const { return _upgrades; }
    Handle<BuildingUpgradeView> GetUpgradeView(const std::string& id) const;
    // Game minutes.
    int PreworkingTime() const { return _preworkingTime; }
    void SetEntrancePoint(Handle<Node> point) override { GuestEntrancePoint = std::move(point); }

    void AddInteractableObjectView(Handle<InteractableObjectView> view);
    const List<Handle<InteractableObjectView>>& InteractableObjectViews() const {
        return _interactableObjectViews;
    }

    // The node's name unless the template gives another.
    std::string BuildingId;
    Handle<Node> GuestEntrancePoint;
    List<Handle<Node>> OpenStateObjects;
    List<Handle<Node>> ClosedStateObjects;
    List<Handle<Node>> DirtyStateObjects;
    BuildingSignsDictionary SignPositions;
    List<Handle<BuildingViewHitbox>> Hitboxes;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Register();
    void AnnounceChange() const;
    void OnUpgradeChanged(const std::string& upgradeId, int level);
    void OnStateChanged(BuildingState state);
    void OnDirtyChanged(bool isDirty);
    void OnOccupiedChanged(bool isOccupied);

    List<Handle<BuildingUpgradeView>> _upgrades;
    float _queueTimePercent = 1;
    int _preworkingTime = 30;

    Shared<BuildingViewOrigin> _origin;
    Map<std::string, Handle<BuildingUpgradeView>> _upgradesLookup;
    List<Handle<InteractableObjectView>> _interactableObjectViews;
};

} // namespace Source
