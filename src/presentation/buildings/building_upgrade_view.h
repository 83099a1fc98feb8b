// Shows the scene objects of one upgrade's current level, and celebrates a rise of the level.
#pragma once

#include "core/prelude.h"
#include "core/scene/caching_object.h"
#include "engine/scene/node.h"

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class GameCameraTarget;

// Objects that belong to exactly one level.
struct UpgradeVisibleObjects {
    int UpgradeLevel = 0;
    List<Handle<Node>> VisibleObjects;

    void SetObjectsActive(bool isActive) const;
    void Describe(Fields& fields);
};

struct MeshRendererCachedData {
    Handle<Renderer> MeshRenderer;
    Shared<Material> DefaultMaterial;
};

// What the highlighting tints and restores while one state is shown.
struct BuildingUpgradeViewCachedState {
    List<MeshRendererCachedData> MeshRenderersData;
};

class BuildingUpgradeView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // 0 is "not bought".
    void SetLevel(int level);
    // -1 while nothing is bought.
    int CurrentStateIndex() const { return _currentStateIndex; }
    // That of the next level when there is one for each level; may be none.
    Handle<GameCameraTarget> GetCustomCameraTarget() const;

    void PlayUpgradeVfx(int stateInd) const;
    void PlayUpgradeSfx() const;
    static void SpawnUpgradeVfx(Vec3 position);
    const Handle<AudioSceneSpawner>& PurchaseSoundSpawner() const { return _audioSceneSpawner; }
    void SetActiveVFX(bool isActive) const;

    void ShowCustomObjects(bool isOccupied);
    void ShowOccupiedObjects(bool isShown) const;

    // The node's name unless the template gives another.
    std::string Id;
    // Entry i shows level i + 1.
    List<Handle<Node>> States;
    // Every state up to the current one is shown.
    bool StatesAdditive = false;
    // Without `StatesAdditive`: entry i is shown from state i on.
    List<Handle<Node>> AdditionalStates;
    List<Handle<Node>> CustomUpgradeVfxPoints;
    List<Handle<Node>> CustomRoomOccupiedObjects;
    List<Source::UpgradeVisibleObjects> UpgradeVisibleObjects;
    // One for each state, recorded when the view wakes.
    List<BuildingUpgradeViewCachedState> StatesCachedData;

    // For levels above 0.
    Signal<int> OnLevelChanged;

private:
    void Awake() override;
    void Start() override { _canPlayUpgradeFx = true; }
    void CacheRenderers();
    int StateIndexOf(int level) const;
    void ShowStates(int stateIndex) const;
    void HideLevelGroups() const;

    Handle<GameCameraTarget> _customCameraTarget;
    List<Handle<GameCameraTarget>> _customUpgradeCameraTarget;
    Handle<AudioSceneSpawner> _audioSceneSpawner;
    Handle<Node> _zeroState;

    int _currentStateIndex = -1;
    bool _isShowOccupiedObject = false;
    // The levels restored while the location loads appear in silence.
    bool _canPlayUpgradeFx = false;
};

// Plays a sound once, as soon as the upgrade on its node has been bought.
class BuildingUpgradeSoundView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void PlaySound();

    Handle<BuildingUpgradeView> _upgradeView;
    Handle<AudioSceneSpawner> _audioSceneSpawner;
    bool _isSoundFired = false;
};

} // namespace Source
