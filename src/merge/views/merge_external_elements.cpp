/*
 * Keeps the places of external spawners as plain points and turns them back into views for a
 * preview. CacheFromEditor reads the points from the child views, and Preview creates one clone
 * per point.
 */
#include "merge/views/merge_external_elements.h"

#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/stage/renderer.h"

namespace Source {

void MergeExternalSpawnerView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Index, _iconImage);
}

void MergeExternalSpawnerView::Init(const MergeSpawnData& data, Sprite icon, int index) {
    Drop = data;
    Index = index;
    if (_iconImage) _iconImage->SetPicture(std::move(icon));
}

void MergeExternalElementsContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PointData, _views);
}

void MergeExternalElementsContainer::CacheFromEditor() {
    const auto found = GetNode().GetComponentsBelow<MergeExternalSpawnerView>(Inactive::Include);
    // With no views below, the saved points stay as they are instead of being overwritten by an
    // empty list.
    if (found.IsEmpty()) return;
    // Positions are copied before ClearPreview destroys the nodes they come from.
    PointData = found.Select([](const auto& view) { return view->GetNode().Position(); });
    if (_views.IsEmpty()) _views = found;
    ClearPreview();
}

void MergeExternalElementsContainer::ClearPreview() {
    // The list is emptied before the nodes are destroyed, so it never holds destroyed views; null
    // handles are skipped.
    for (const auto& view : std::exchange(_views, {})) {
        if (view) view->GetNode().Destroy();
    }
}

void MergeExternalElementsContainer::Preview() {
    // Clearing first keeps repeated previews from piling up clones.
    ClearPreview();
    const auto& prefabs = Get::Settings().Prefabs;
    const Handle<Node> original = prefabs ? prefabs->Gameplay.MergeExternalSpawner.Get() : nullptr;
    if (!original) return;
    for (const Vec3 point : PointData) {
        const Handle<Node> clone = Instantiate(original, point, Quat{}, &GetNode());
        if (const auto view = clone->GetComponent<MergeExternalSpawnerView>()) _views.Add(view);
    }
}

} // namespace Source
