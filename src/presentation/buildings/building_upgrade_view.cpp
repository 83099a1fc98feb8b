/*
 * Maps an upgrade's level to the scene nodes that show it. SetLevel hides the states, turns the
 * level into a state index, plays effects if that index rose, shows the matching nodes and then
 * signals OnLevelChanged, which the sound component listens to. A level of 0 or less shows only
 * the zero state and sends no signal. Effects stay off until Start has run. The last occupancy
 * received is kept, so that a later rise of the level can apply it.
 */
#include "presentation/buildings/building_upgrade_view.h"

#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/particle_system.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera_target.h"
#include "presentation/locations/node_naming.h"

namespace Source {

namespace {

// Shows the first `count` nodes and hides the rest.
void ShowFirst(const List<Handle<Node>>& nodes, int count) {
    // A count of 0 hides the whole list, and a count beyond its size shows all of it.
    for (int i = 0; i < nodes.Count(); ++i) SetActiveSafe(nodes[i], i < count);
}

bool IsAnyShown(const List<Handle<Node>>& nodes) {
    return nodes.Any([](const Handle<Node>& node) { return node && node->IsActiveSelf(); });
}

void RecordRenderers(const Handle<Node>& node, BuildingUpgradeViewCachedState& state) {
    if (!node) return;
    // Hidden nodes are included, since most states are normally not on show when this runs.
    for (const Handle<Renderer>& renderer : node->GetComponentsBelow<Renderer>(Inactive::Include)) {
        state.MeshRenderersData.Add({renderer, renderer->SharedMaterial});
    }
}

} // namespace

void UpgradeVisibleObjects::SetObjectsActive(bool isActive) const {
    for (const Handle<Node>& node : VisibleObjects) SetActiveSafe(node, isActive);
}

void UpgradeVisibleObjects::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, UpgradeLevel, VisibleObjects);
}

void BuildingUpgradeView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, _customCameraTarget, _customUpgradeCameraTarget, States,
                    StatesAdditive, AdditionalStates, CustomUpgradeVfxPoints,
                    CustomRoomOccupiedObjects, UpgradeVisibleObjects, _audioSceneSpawner,
                    _zeroState);
}

void BuildingUpgradeView::OnLoaded() {
    ShareNameWithNode(Id, GetNode());
    if (!_audioSceneSpawner) _audioSceneSpawner = GetNode().GetComponent<AudioSceneSpawner>();
}

void BuildingUpgradeView::Awake() {
    CacheRenderers();
    // Below an unbought building the view wakes only at the purchase, with its level already set.
    if (_currentStateIndex >= 0) return;
    ShowFirst(AdditionalStates, 0);
    HideLevelGroups();
}

void BuildingUpgradeView::CacheRenderers() {
    for (int i = 0; i < States.Count(); ++i) {
        BuildingUpgradeViewCachedState state;
        RecordRenderers(States[i], state);
        // Matches what ShowStates shows for a view that isn't additive: state 2 records its own
        // renderers and those of additional states 0, 1 and 2.
        for (int j = 0; j <= i && j < AdditionalStates.Count(); ++j) {
            RecordRenderers(AdditionalStates[j], state);
        }
        // Added even when the state's node is missing, so that entry i keeps belonging to state i.
        StatesCachedData.Add(std::move(state));
    }
}

void BuildingUpgradeView::SetLevel(int level) {
    ShowFirst(States, 0);
    SetActiveSafe(_zeroState, level <= 0);
    if (level <= 0) {
        _currentStateIndex = -1;
        return;
    }

    const int stateIndex = StateIndexOf(level);
    // Compares with the old index, so _currentStateIndex may change only after this block. Going
    // from level 1 to level 2 raises the index from 0 to 1 and plays the effects; setting the same
    // or a lower level plays none.
    if (stateIndex > _currentStateIndex) {
        if (_canPlayUpgradeFx) {
            PlayUpgradeVfx(stateIndex);
            PlayUpgradeSfx();
        }
        ShowOccupiedObjects(_isShowOccupiedObject);
    }
    _currentStateIndex = stateIndex;
    ShowStates(stateIndex);
    const auto* group =
        UpgradeVisibleObjects.Find([&](const auto& other) { return other.UpgradeLevel == level; });
    // Has to follow ShowStates, which may hide every level group and would switch this one off
    // again.
    if (group) group->SetObjectsActive(true);
    OnLevelChanged(level);
}

int BuildingUpgradeView::StateIndexOf(int level) const {
    // With three states, level 3 gives index 2, while level 5 is logged and also gives 2. With no
    // states the result is -1, which is never above the current index, so SetLevel plays no effect
    // for it.
    if (level <= States.Count()) return level - 1;
    const Handle<BuildingView> building = GetNode().GetComponentAbove<BuildingView>();
    Log::Error(Format("[View] Building '{0}': upgrade '{1}': State of upgrade level {2} was not "
                      "found. The highest available state ({3}) was used.",
                      building ? building->BuildingId : "", Id, level, States.Count()));
    return States.Count() - 1;
}

void BuildingUpgradeView::ShowStates(int stateIndex) const {
    if (StatesAdditive) return ShowFirst(States, stateIndex + 1);
    // The index is -1 when the view has no states at all, hence the check.
    if (States.HasIndex(stateIndex)) SetActiveSafe(States[stateIndex], true);
    if (AdditionalStates.IsEmpty()) return;
    ShowFirst(AdditionalStates, stateIndex + 1);
    HideLevelGroups();
}

void BuildingUpgradeView::HideLevelGroups() const {
    for (const auto& group : UpgradeVisibleObjects) group.SetObjectsActive(false);
}

Handle<GameCameraTarget> BuildingUpgradeView::GetCustomCameraTarget() const {
    const auto& perLevel = _customUpgradeCameraTarget;
    if (perLevel.IsEmpty()) return _customCameraTarget;
    // Index + 1 is the entry for the next level: with three entries, an unbought upgrade uses
    // entry 0 and level 1 uses entry 1. Level 3 would ask for entry 3 and is held at the last one,
    // 2.
    return perLevel[Clamp(_currentStateIndex + 1, 0, perLevel.Count() - 1)];
}

// An additive view has one custom point for each state; any other uses all of its points.
void BuildingUpgradeView::PlayUpgradeVfx(int stateInd) const {
    List<Handle<Node>> points = CustomUpgradeVfxPoints;
    if (points.IsEmpty() || (StatesAdditive && !points.HasIndex(stateInd))) {
        // Without a fitting custom point the effect appears at the state's own node. States is
        // indexed directly, so callers must pass the index of an existing state.
        points = {States[stateInd]};
    } else if (StatesAdditive) {
        points = {points[stateInd]};
    }
    for (const Handle<Node>& point : points) {
        if (point) SpawnUpgradeVfx(point->Position());
    }
}

void BuildingUpgradeView::SpawnUpgradeVfx(Vec3 position) {
    if (const Handle<SimpleVFX> effect = Get::Settings().Prefabs->Visual.FX_BuildingUpgrade) {
        ObjectPoolExtensions::Spawn(effect, position);
    }
}

void BuildingUpgradeView::PlayUpgradeSfx() const {
    if (_audioSceneSpawner) _audioSceneSpawner->PlaySound();
}

void BuildingUpgradeView::SetActiveVFX(bool isActive) const {
    // Emitters below hidden states are included, so they already have this setting when their
    // level is shown later.
    for (const auto& emitter : GetNode().GetComponentsBelow<ParticleSystem>(Inactive::Include)) {
        emitter->IsVisible = isActive;
    }
}

void BuildingUpgradeView::ShowCustomObjects(bool isOccupied) {
    // Stored before the early return: while no state is shown nothing changes on screen, but the
    // next rise in SetLevel applies the stored value.
    _isShowOccupiedObject = isOccupied;
    if (!IsAnyShown(States)) return;
    ShowOccupiedObjects(isOccupied && IsAnyShown(StatesAdditive ? AdditionalStates : States));
}

void BuildingUpgradeView::ShowOccupiedObjects(bool isShown) const {
    for (const Handle<Node>& node : CustomRoomOccupiedObjects) SetActiveSafe(node, isShown);
}

void BuildingUpgradeSoundView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _upgradeView, _audioSceneSpawner);
}

void BuildingUpgradeSoundView::OnLoaded() {
    if (!_upgradeView) _upgradeView = GetNode().GetComponent<BuildingUpgradeView>();
}

void BuildingUpgradeSoundView::OnEnable() {
    _upgradeView->OnLevelChanged.Add(this, &BuildingUpgradeSoundView::PlaySound);
    // The level may have been set before this component was enabled, and the signal only tells of
    // later changes.
    if (_upgradeView->CurrentStateIndex() >= 0) PlaySound();
}

void BuildingUpgradeSoundView::OnDisable() {
    if (_upgradeView) _upgradeView->OnLevelChanged.RemoveAllOf(this);
}

void BuildingUpgradeSoundView::PlaySound() {
    // The flag is set only after a sound was really started and is never cleared, so further
    // levels or enabling the component again stay silent.
    if (!_audioSceneSpawner || _isSoundFired) return;
    _audioSceneSpawner->PlaySound();
    _isSoundFired = true;
}

} // namespace Source
