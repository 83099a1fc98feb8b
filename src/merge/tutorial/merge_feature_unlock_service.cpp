/*
 * Sets the unlocked flag from the saved model once progress is loaded, and passes each change on
 * to the model, the merge button and the event bus.
 */
#include "merge/tutorial/merge_feature_unlock_service.h"

#include "merge/model/merge_events.h"
#include "merge/services/merge_storage_service.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void MergeFeatureUnlockService::Init() {
    Subscribe<EventMergeProgressLoaded>([this] {
        const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
        // A board that was already opened counts as unlocked even if its saved flag is false.
        SetFeatureUnlocked(model && (model->IsUnlocked || model->IsOpened));
    });
}

void MergeFeatureUnlockService::SetFeatureUnlocked(bool isUnlocked) {
    _isUnlocked = isUnlocked;
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (model) model->IsUnlocked = isUnlocked;
    Get::ViewVars().IsMergeButtonAvailable.SetValue(isUnlocked);
    // Without a model the board counts as not yet opened, so the event still goes out.
    if (isUnlocked && (!model || !model->IsOpened)) Publish(EventMergeFeatureUnlocked{});
}

void MergeFeatureUnlockService::ResetMerge() {
    const bool wasUnlocked = _isUnlocked;
    _isUnlocked = false;
    SetFeatureUnlocked(wasUnlocked);
}

} // namespace Source
