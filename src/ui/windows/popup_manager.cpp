/*
 * Creates windows by type under `_canvas`, keeps them in `_popups` and follows them through their
 * show and close signals. Those signals maintain `_popupHistory`, whose last entry is the window
 * the back key addresses and whose input-locking entries keep the map locked. Each `Update`
 * handles the back key, then spends an idle frame on building one near window or loading one near
 * template.
 */
#include "ui/windows/popup_manager.h"

#include "core/storage/corvane_constants.h"
#include "engine/assets/asset_library.h"
#include "engine/drawing/pictures_ahead.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/input.h"
#include "presentation/input/input_service.h"
#include "quests/model/tutorial_common_vars.h"
#include "ui/windows/abstract_popup_base.h"

namespace Corvane::PopupSystem {

void PopupManager::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _canvas, WorldCanvas, ScreenCanvas);
    HARTHOLD_FIELDS(fields, _preloadedPopups, _preparedPopups, _nearPopups, _nearTemplates);
}

// A type whose window is still being created has a null entry, so a nested request gets an empty
// handle instead of starting a second load.
Handle<IPopup> PopupManager::GetPopupByType(PopupType type) {
    if (!_popups.Contains(type)) LoadPopup(type);
    return _popups.GetOr(type);
}

// A template that fails to load is logged, and fails again when its window is asked for.
void PopupManager::LoadTemplateOf(PopupType type) {
    Guarded([&] { Resources().LoadTemplate(Format(CorvaneConstants::PopupFormat, type)); });
}

void PopupManager::PreloadTemplates() {
    for (const PopupType type : _preloadedPopups) LoadTemplateOf(type);
    for (const PopupType type : _preparedPopups) {
        // Guarded one by one, so that a window that fails to build does not keep the rest from
        // being prepared.
        Guarded([&] {
            if (const auto popup = GetPopupByType(type).As<AbstractPopupBase>())
                RasteriseAhead(popup->GetNode());
        });
    }
}

// Only while nothing else is wanted: no window shows, no tutorial leads the player, and the last
// frame drawn rasterised nothing of its own (it took the last window's pictures for the
// background). The near windows first, then the near templates.
void PopupManager::PrepareNear() {
    const bool isDone =
        _nearPrepared >= _nearPopups.Count() && _nearTemplatesLoaded >= _nearTemplates.Count();
    if (isDone || HasPicturesWhenIdle() || HasPicturesAhead() ||
        Get::TutorialVars().IsTutorialActive.Value() || IsScreenTaken())
        return;
    // The counters advance before the work starts, so an entry that fails is passed over and not
    // tried again every frame. With 2 near windows and 3 templates, the work takes five idle
    // frames.
    if (_nearPrepared < _nearPopups.Count())
        PrepareNearPopup(_nearPopups[_nearPrepared++]);
    else
        LoadTemplateOf(_nearTemplates[_nearTemplatesLoaded++]);
}

void PopupManager::PrepareNearPopup(PopupType type) {
    Guarded([&] {
        if (const auto popup = GetPopupByType(type).As<AbstractPopupBase>()) {
            // Comes before the rasterising, which then finds the pictures that this step builds.
            popup->PrepareClosed();
            RasteriseWhenIdle(popup->GetNode());
        }
    });
}

void PopupManager::LoadPopup(PopupType type) {
    const auto original =
        Resources().LoadTemplate<AbstractPopupBase>(Format(CorvaneConstants::PopupFormat, type));
    // Leaves no entry in `_popups`, so the next request for the type tries to load it again.
    if (!original) return;
    // Taken first: a widget that asks for its own window while it wakes must not get a second one.
    _popups.Set(type, nullptr);
    const Handle<IPopup> popup = Instantiate(original, Handle<Node>(&_canvas->GetNode()));
    _popups.Set(type, popup);
    popup->OnClosePopup.Add(this, &PopupManager::RemoveFromHistory);
    popup->OnShowPopup.Add(this, &PopupManager::AddToHistory);
}

void PopupManager::ShowPopup(PopupType type) {
    const Handle<IPopup> popup = GetPopupByType(type);
    if (!popup) return;
    popup->Show();
    // `AddToHistory` may have listed the window during `Show`; the check keeps it from standing in
    // the history twice.
    if (!_popupHistory.Contains(popup)) _popupHistory.Add(popup);
}

void PopupManager::ShowPopup(PopupType type, PopupArgument args) {
    if (const Handle<IPopup> popup = GetPopupByType(type)) popup->Show(std::move(args));
}

void PopupManager::ShowPopupWithTimer(PopupType type, float timer, PopupArgument args) {
    if (const Handle<IPopup> popup = GetPopupByType(type))
        popup->ShowWithTimer(timer, std::move(args));
}

void PopupManager::HidePopupByType(PopupType type) {
    // Looks in `_popups` directly, because `GetPopupByType` would load a window just to hide it.
    if (const Handle<IPopup> popup = _popups.GetOr(type)) popup->Hide();
}

bool PopupManager::IsPopupShowed(PopupType type) const {
    const Handle<IPopup> popup = _popups.GetOr(type);
    return popup && popup->IsShowed();
}

bool PopupManager::IsAnyPopupShowed(const List<PopupType>& exceptionList) const {
    return _popups.Entries().Any([&](const auto& entry) {
        return !exceptionList.Contains(entry.Key) && IsPopupShowed(entry.Key);
    });
}

List<PopupType> PopupManager::OverTheScreen() {
    return {PopupType::IngameHud, PopupType::RewardClaimEffectsOverlay,
            PopupType::QuestCompletionNotificationPopup};
}

bool PopupManager::IsScreenTaken() const { return IsAnyPopupShowed(OverTheScreen()); }

List<Handle<IPopup>> PopupManager::GetIsBackPopups() const {
    return _popupHistory.Where([](const auto& popup) { return popup->IsBackButtonAvailable(); });
}

void PopupManager::CloseAllEscapables() {
    // Runs over the copy that `GetIsBackPopups` returns, since a window that closes is taken out
    // of `_popupHistory` by `RemoveFromHistory` while the loop may still be going.
    for (const Handle<IPopup>& popup : GetIsBackPopups()) popup->HandleCloseButton();
}

void PopupManager::CloseLastOpenedPopup() {
    if (!_popupHistory.IsEmpty()) _popupHistory.Last()->HandleCloseButton();
}

void PopupManager::OnBackButtonPress() {
    // Only the newest window is asked: if it does not answer the back key, the press does nothing,
    // even when an older window below it would.
    if (_popupHistory.IsEmpty() || !_popupHistory.Last()->IsBackButtonAvailable()) return;
    CloseLastOpenedPopup();
}

void PopupManager::OnDisable() {
    for (const Handle<IPopup>& popup : _popups.Values()) {
        // An entry is null while its window is being created.
        if (!popup) continue;
        popup->OnClosePopup.RemoveAllOf(this);
        popup->OnShowPopup.RemoveAllOf(this);
    }
}

void PopupManager::Update() {
    const TutorialCommonVars& tutorial = Get::TutorialVars();
    // During a tutorial the back key counts only while `IsWaitingOffScreen` is set.
    if (Input::WasBackPressed() &&
        (!tutorial.IsTutorialActive.Value() || tutorial.IsWaitingOffScreen))
        OnBackButtonPress();
    PrepareNear();
}

void PopupManager::AddToHistory(PopupType type) {
    _lastOpenPopupType = type;
    const Handle<IPopup> popup = _popups.At(type);
    // A show signal from a window that is neither open nor opening changes the last type but not
    // the history.
    if (!IsOpenOrOpening(popup->State())) return;
    // Removing first moves a window that is shown again to the end: with A and B listed, showing A
    // gives B, A. The map was locked when A was first listed, so the lock is not asked for again.
    const bool wasListed = _popupHistory.Remove(popup);
    _popupHistory.Add(popup);
    if (!wasListed && popup->IsLockInput()) SetMapInputLocked(true);
}

void PopupManager::RemoveFromHistory(PopupType type) {
    // A window announces its close even when it was closed already, so it may not be listed here;
    // the steps below then work on an unchanged history.
    _popupHistory.Remove(_popups.GetOr(type));
    // Closing one of two locking windows leaves the map locked; it is unlocked when no window left
    // in the history locks input.
    if (!_popupHistory.Any([](const auto& popup) { return popup->IsLockInput(); })) {
        SetMapInputLocked(false);
    }
    _lastOpenPopupType = _popupHistory.IsEmpty() ? PopupType::None : _popupHistory.Last()->Type();
    // Comes last because a listener can open the next window from here, as `PopupQueueService`
    // does; the history, the lock and the last type must be settled by then.
    OnClosePopup();
}

void PopupManager::SetMapInputLocked(bool isLocked) {
    const Handle<InputService>& input = Get::Service<InputService>();
    if (!input) return;
    isLocked ? input->LockInput(this) : input->UnlockInput(this);
}

} // namespace Corvane::PopupSystem
