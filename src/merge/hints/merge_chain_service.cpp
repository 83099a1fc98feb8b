/*
 * Board and order events feed piece sightings into the chain record, and a request event opens the
 * chain window from it. The record lies in the model of `MergeStorageService`; this service holds
 * just the economy, which `InitService` has to supply before a window can open. Sightings from
 * pieces and from order tasks meet in `Record`, which drops them while there is no model.
 */
#include "merge/hints/merge_chain_service.h"

#include "core/settings/settings_linker.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/windows/extras/merge_chain_window.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

std::string Lower(std::string text) {
    // Each character passes as `unsigned char`, since `std::tolower` is undefined for a negative
    // `char`.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void MergeChainService::Init() {
    Subscribe<EventMergeElementSpawned>([this](const EventMergeElementSpawned& e) {
        // A bubble holds another piece, so its spawn shows no level of a chain; `ShowChain` looks
        // inside it instead.
        if (e.Element && e.Element->ElementType() != MergeElementType::Bubble) Record(*e.Element);
    });
    Subscribe<EventMergeElementMerged>([this](const EventMergeElementMerged& e) {
        if (e.Element) Record(*e.Element);
    });
    Subscribe<EventMergeOrdersGenerated>([this](const EventMergeOrdersGenerated& e) {
        for (const auto& order : e.Orders)
            for (const auto& task : order->Economy.Tasks)
                RecordOrderTask(task.ItemType, task.Level);
    });
    SubscribeOnView(&MergeChainService::ShowChain);
}

void MergeChainService::InitService(Shared<MergeEconomy> economy) { _economy = std::move(economy); }

void MergeChainService::Record(const MergeElement& element) {
    const auto& storage = Get::Service<MergeStorageService>();
    if (storage->Model()) storage->TryAddElementToChain(element);
}

void MergeChainService::RecordOrderTask(MergeItemType itemType, int level) {
    // `Record` takes a piece, so one is made to carry the type and level, and it lasts just for
    // this call.
    Record(*MergeFactory::CreateItem(itemType, level));
}

void MergeChainService::ShowChain(const EventRequestShowMergeChainPopup& e) {
    Shared<MergeElement> element = e.Element;
    if (!element || !_economy || !Get::Service<MergeStorageService>()->Model()) return;
    if (element->ElementType() == MergeElementType::Bubble) {
        const auto bubble = element.As<IMergeSpawner>();
        const auto inside = bubble ? bubble->GetSpawnInfo() : std::nullopt;
        if (!inside) return;
        // From here on the piece inside stands for the bubble, at the bubble's own index, so the
        // chain, icons and title are those of the content.
        element = MergeFactory::CreateElement(*inside, element->Index);
    }
    const auto levels = _economy->GetElementEconomy(*element);
    // Only the first part is lowered; the clarifying type keeps its case. A type named `Item`
    // clarified by `Wood` gives "merge_item_title_Wood", and with no clarifying type the key ends
    // at the underscore.
    const std::string titleKey = Lower(Format("merge_{0}_title_", NameOf(element->ElementType()))) +
                                 element->ClarifyType().value_or("");
    PopupManager::Instance()->ShowPopup(
        PopupType::MergeChainWindow,
        MergeChainWindowArgs{
            .ChainData = Get::Service<MergeStorageService>()->GetOrCreateMergeChain(*element),
            .Icons = Get::Settings().MergeIconsSettings->GetChainIcons(*element),
            .SelectedLevel = element->Level,
            .TotalLevels = levels ? levels->LevelsCount() : 0,
            .TitleLocPair = LocalizationPair(titleKey, ESheet::Merge),
            .IsForceOpen = e.IsForceOpen});
}

} // namespace Source
