/*
 * Sets and clears the tutorial's own lock on the stored board's elements; without a model both
 * methods do nothing.
 */
#include "merge/tutorial/merge_tutorial_service.h"

#include "merge/model/merge_element.h"
#include "merge/services/merge_storage_service.h"

namespace Source {
namespace {

// Missing, empty and whitespace-only text all count as blank, since all_of is true for an empty
// range.
bool IsBlank(const std::optional<std::string>& text) {
    return !text ||
           std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

void MergeTutorialService::SetElementsLocked(bool isLocked) {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model) return;
    model->ForEachCell(
        [&](const Shared<MergeElement>& element) { element->IsTutorialLocked = isLocked; });
}

List<Shared<MergeElement>>
MergeTutorialService::GetElementsForTutorial(const MergeSpawnData& data) {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model) return {};
    const bool anySubType = IsBlank(data.ClarifyType);
    // Two lists keep board order within each group; appending the locked one puts free pieces
    // first.
    List<Shared<MergeElement>> free, locked;
    model->ForEachCell([&](const Shared<MergeElement>& element) {
        if (element->ElementType() == MergeElementType::Empty || element->IsHidden) return;
        if (element->ElementType() != data.ElementType || element->Level != data.Level) return;
        if (!anySubType && element->ClarifyType() != data.ClarifyType) return;
        (element->IsLocked ? locked : free).Add(element);
    });
    free.AddRange(locked);
    // Lifts only the tutorial's lock: a piece with IsLocked set is returned but stays locked in
    // that sense.
    for (const auto& element : free) element->IsTutorialLocked = false;
    return free;
}

} // namespace Source
