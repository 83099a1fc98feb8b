/*
 * Builds one view object per collectible and per challenge once the progress has loaded, then
 * keeps them in step with the saved counts, the calendar and the claims. A catch raises the saved
 * count and its view copy; a claim pays the reward, takes the required catches off both and moves
 * the challenge on. After either, CheckRewards works out again which challenges can be claimed.
 * The calendar is plain arithmetic on a date, and its results are stored in the view objects at
 * load, when a window with countdowns opens and when the day changes while one is shown.
 */
#include "cards/collectibles/collectible_service.h"

#include "cards/card_service.h"
#include "cards/model/card_save_records.h"
#include "cards/model/collectible_events.h"
#include "cards/ui/collectibles_window.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

constexpr int SecondsPerWeek = 604'800;

// Monday 1 ... Sunday 7.
int WeekdayNumber(DateTime date) {
    // DayOfWeek counts Sunday as 0; as 7 it ends the week, so "days since Monday" is simply the
    // number minus 1.
    const int day = static_cast<int>(date.DayOfWeek());
    return day == 0 ? 7 : day;
}

// Without a level the count is 0, which an item with no catches meets too, so code that pays out
// has to check EconomyData first, as OnChallengeRewardClaim does.
int RequirementCount(const CollectibleChallengeViewOrigin& challenge,
                     const CollectibleItemViewOrigin& item) {
    return challenge.EconomyData ? challenge.EconomyData->GetRequirementCount(item.CollectibleId())
                                 : 0;
}

// Every item of the challenge's level is caught as often as the level asks.
bool IsFilled(const CollectibleChallengeViewOrigin& challenge) {
    return challenge.CollectibleItems.All([&](const auto& item) {
        return item->ItemsCount.Value() >= RequirementCount(challenge, *item);
    });
}

} // namespace

// Only the services and subscriptions are set up here. The items and challenges need the saved
// counts and levels, so they wait for EventProgressLoaded.
void CollectibleService::Init() {
    _progressSurfing = Get::Service<ProgressSurfingService>();
    _progressStorage = Get::Service<ProgressStorageService>();
    _statistics = Get::Service<Data::GameStatisticService>();
    Subscribe<EventProgressLoaded>(&CollectibleService::OnProgressLoaded);
    SubscribeOnView(&CollectibleService::OnCollectibleObtain);
    SubscribeOnView(&CollectibleService::OnChallengeRewardClaim);
    SubscribeOnView(&CollectibleService::OnRequestShowPopup);
}

// Creates the record on first use, for a save that has none yet. The reference belongs to the
// progress loaded at this moment, so fetch it anew for each operation instead of keeping it.
CollectiblesModel& CollectibleService::Model() {
    Shared<CollectiblesModel>& model = _progressSurfing->Progress()->CollectiblesModel;
    if (!model) model = Make<CollectiblesModel>();
    return *model;
}

// Counts weeks from RotationStart, the first being 1, and wraps them into the rotation. With a
// length of 4, a date 21 days after the start gives 1,814,400 / 604,800 = 3, plus 1 is week 4; its
// rest of 0 is turned back into 4. Seven days later week 5 leaves a rest of 1.
int CollectibleService::GetRotationWeekIndex(DateTime date) const {
    const auto seconds = static_cast<std::int32_t>(
        static_cast<std::int64_t>(std::trunc((date - RotationStart()).TotalSeconds())));
    const int week = static_cast<int>(std::floor(static_cast<float>(seconds) /
                                                 static_cast<float>(SecondsPerWeek))) +
                     1;
    // Keeps the modulo below from dividing by zero.
    const int length = std::max(_rotationLength, 1);
    const int rest = week % length;
    return rest == 0 ? length : rest;
}

bool CollectibleService::IsCollectibleAvailable(const CollectibleItemViewOrigin& collectible,
                                                std::optional<DateTime> dateTime) const {
    const DateTime date = dateTime.value_or(DateTime::Now());
    const int day = WeekdayNumber(date);
    // A week of -1 means that the item is not bound to one; the day below uses the same mark.
    if (collectible.AvailableWeek() != -1 &&
        collectible.AvailableWeek() != GetRotationWeekIndex(date)) {
        return false;
    }
    if (collectible.AvailableDay() != -1 && collectible.AvailableDay() != day) return false;
    // From Friday (5) to Sunday (7) nothing can be caught, even when the week and the day match.
    return day < 5;
}

float CollectibleService::GetCollectibleCountDownSeconds(
    const CollectibleItemViewOrigin& collectible) const {
    return GetCollectibleCountDownSeconds(collectible, DateTime::Now());
}

// Each branch picks a midnight, today's date plus whole days, and the result is the time left
// until then. That is why the stored countdowns need a new target only when the date changes.
float CollectibleService::GetCollectibleCountDownSeconds(
    const CollectibleItemViewOrigin& collectible, DateTime now) const {
    const int day = WeekdayNumber(now);
    const DateTime today = now.Date();
    const bool hasWeek = collectible.AvailableWeek() != -1;
    DateTime target;
    if (IsCollectibleAvailable(collectible, now)) {
        // A seasonal item runs until Friday 00:00: on Wednesday (3) that is 5 - 3 = 2 days on. The
        // others count to the coming midnight.
        target = hasWeek ? today.AddDays(5 - day) : today.AddDays(1);
    } else if (hasWeek) {
        const int current = GetRotationWeekIndex(now);
        // A week still to come in this rotation is simply the difference. One that has passed, or
        // the current one once its days are over, is reached through the next rotation: with a
        // length of 4, current week 3 and item week 1, that is 4 - 3 + 1 = 2 weeks.
        const int ahead = collectible.AvailableWeek() - current;
        const int weeks =
            ahead > 0 ? ahead : _rotationLength - current + collectible.AvailableWeek();
        // Steps back to this week's Monday first, so that whole weeks land on a Monday.
        target = today.AddDays(1 - day).AddDays(7.0 * weeks);
    } else if (collectible.AvailableDay() != -1) {
        // Adding 7 before the modulo keeps the result from going negative: on Thursday (4), an
        // item of Tuesday (2) gives (2 - 4 + 7) % 7 = 5 days.
        int days = (collectible.AvailableDay() - day + 7) % 7;
        // Zero would point at the midnight that has already passed and give a negative countdown.
        if (days == 0) days = 7;
        target = today.AddDays(days);
    } else {
        // Caught on every weekday: it comes back next Monday.
        target = today.AddDays(8 - day);
    }
    return static_cast<float>((target - now).TotalSeconds());
}

Shared<CollectibleItemViewOrigin>
CollectibleService::GetCollectibleItemViewOriginById(const std::string& id) const {
    return _items.GetOr(id);
}

List<Shared<CollectibleItemViewOrigin>>
CollectibleService::GetAvailableItemsFromPool(const List<std::string>& pool) const {
    return _items.Values().Where([&](const Shared<CollectibleItemViewOrigin>& item) {
        return pool.Contains(item->CollectibleId()) && item->IsAvailable.Value();
    });
}

// Asks the calendar about the given date instead of reading the stored IsAvailable, so it can
// answer for other days than today.
List<Shared<CollectibleItemViewOrigin>>
CollectibleService::GetWeeklyUniqueCollectibles(DateTime date) const {
    return _items.Values().Where([&](const Shared<CollectibleItemViewOrigin>& item) {
        return item->AvailableWeek() != -1 && IsCollectibleAvailable(*item, date);
    });
}

// Gives 0 for an unknown id and for a day on which the item cannot be caught. Only the calendar
// looks at the given date: the doubling inside DropChance depends on the offer active at the
// moment of the call.
float CollectibleService::GetCollectibleChanceForCustomDay(const std::string& id,
                                                           DateTime dateTime) const {
    const Shared<CollectibleItemViewOrigin> item = _items.GetOr(id);
    return item && IsCollectibleAvailable(*item, dateTime) ? item->DropChance() : 0;
}

// The handle is looked up on first need and kept; while there is no popup manager or no window it
// stays empty, so callers must check it.
Handle<CollectiblesWindow> CollectibleService::CollectiblesWindow() {
    if (!_window && PopupManager::Instance())
        _window = PopupManager::Instance()->GetPopupByType<Source::CollectiblesWindow>(
            PopupType::CollectiblesWindow);
    return _window;
}

void CollectibleService::OnProgressLoaded() {
    // On a repeated load the window's widgets are taken down before the view objects of the
    // previous progress are dropped.
    if (!_items.IsEmpty() || !_challenges.IsEmpty()) {
        if (const Handle<Source::CollectiblesWindow> window = CollectiblesWindow())
            window->DeinitWidgets();
        _items.Clear();
        _challenges.Clear();
    }

    const GlobalEconomy& economy = Get::GlobalEconomy();
    const auto length =
        ParseInt(economy.GetGameConstantValue("CollectiblesWeekRotationLength").value_or(""));
    if (!length || *length <= 0) {
        return Log::Error("The game constant CollectiblesWeekRotationLength is missing or not a "
                          "number: the collectibles stay empty");
    }
    // Has to be set before the items are built, because their availability and countdown are
    // worked out from it.
    _rotationLength = *length;

    CollectiblesModel& model = Model();
    const IconSettings& icons = *Get::Settings().IconSettings;
    // Items come before challenges, since SetLevel finds a challenge's items in this map.
    for (const Shared<CollectibleItemEconomyData>& data : economy.Collectibles) {
        const auto item = Make<CollectibleItemViewOrigin>(data);
        item->ItemsCount.SetValue(model.CollectibleItems.GetOr(data->CollectibleId, 0));
        item->IconSprite = IconOf(icons.CollectiblesIcons, data->CollectibleId);
        item->IsAvailable.SetValue(IsCollectibleAvailable(*item));
        item->TimerSeconds.SetValue(GetCollectibleCountDownSeconds(*item));
        _items.Set(data->CollectibleId, item);
    }
    for (const Shared<CollectibleChallengeEconomyData>& data : economy.CollectibleChallenges) {
        // A challenge without levels is left out, which also guarantees that the fallback below
        // finds a first level.
        if (data->Levels.IsEmpty()) continue;
        const int saved = model.CollectibleChallenges.GetOr(data->ChallengeId, 1);
        Shared<CollectibleChallengeLevelEconomy> level = data->Levels.FirstOrDefault(
            [saved](const auto& entry) { return entry->Level == saved; });
        if (!level) {
            // A level that the balance no longer has: the highest one below it, else the first.
            Log::Warning(
                Format("Collectible challenge {0} has no level {1}", data->ChallengeId, saved));
            // With levels 1, 2 and 3 and a saved level of 5, this ends on 3. With levels 2 and 3
            // and a saved level of 1 nothing fits, and the first one is used. The saved number
            // itself is not changed here.
            for (const auto& entry : data->Levels)
                if (entry->Level <= saved && (!level || entry->Level > level->Level)) level = entry;
            if (!level) level = data->Levels.First();
        }
        const auto challenge = Make<CollectibleChallengeViewOrigin>();
        challenge->ChallengeId = data->ChallengeId;
        SetLevel(*challenge, level);
        _challenges.Set(data->ChallengeId, challenge);
    }
    _lastDayOfMonth = DateTime::Now().Day();

    CheckRewards();
    CheckButton();
    // CheckRewards raises the mark only for challenges it has not announced before. This sets it
    // from the actual state, so that a reward left unclaimed in an earlier session is marked again
    // and a stale mark goes away.
    UINotificationService::SetNotificationStatus(
        UINotificationType::CollectibleChallengeRewardAvailable,
        _challenges.Values().Any([](const auto& c) { return c->IsRewardAvailable.Value(); }));
}

// Replaces the level and the items it asks for, but leaves IsRewardAvailable as it was: callers
// run CheckRewards afterwards.
void CollectibleService::SetLevel(CollectibleChallengeViewOrigin& challenge,
                                  const Shared<CollectibleChallengeLevelEconomy>& level) {
    challenge.EconomyData = level;
    challenge.CollectibleItems.Clear();
    for (const CollectibleChallengeItemRequirements& requirement : level->Requirements)
        if (const auto item = _items.GetOr(requirement.CollectibleId))
            challenge.CollectibleItems.Add(item);

    // The card preview is taken from the first reward entity alone, and only if that is a pet.
    const Shared<RewardDataEntity> first = level->Reward ? level->Reward->FirstOrNone() : nullptr;
    if (const auto pet = first.As<PetRewardEntity>()) {
        challenge.CardShardCount.SetValue(pet->Amount());
        const Shared<Card> card = Get::Service<CardService>()->FindCard(pet->CardType);
        challenge.CardViewOrigin.SetValue(card ? card->GetPetViewOrigin() : nullptr);
        challenge.ChallengeLevel.SetValue(level->Level);
    }
}

void CollectibleService::CheckRewards() {
    GeneralStatistic& statistic = *_statistics->GetGeneralStatistic();
    for (const Shared<CollectibleChallengeViewOrigin>& challenge : _challenges.Values()) {
        const bool isAvailable = IsFilled(*challenge);
        challenge->IsRewardAvailable.SetValue(isAvailable);
        if (!isAvailable) continue;
        // The flag is kept per challenge, not per level, and is not cleared here, so this method
        // raises the mark once per challenge. It is a reference into the statistic, so setting it
        // below changes the stored value.
        bool& flag = statistic.AvailableData.GetOrAdd("Challenge_" + challenge->ChallengeId);
        if (flag) continue;
        flag = true;
        UINotificationService::SetNotificationStatus(
            UINotificationType::CollectibleChallengeRewardAvailable, true);
    }
}

void CollectibleService::CheckButton() {
    Get::ViewVars().IsCollectiblesButtonAvailable.SetValue(
        _items.Values().Any([](const auto& item) { return item->ItemsCount.Value() > 0; }));
}

// The saved count is the source and the view copy follows it. A collectible that the balance does
// not list is still counted in the save, just not shown.
void CollectibleService::OnCollectibleObtain(const EventCollectibleObtain& e) {
    int& count = Model().CollectibleItems.GetOrAdd(e.CollectibleId);
    count += e.Count;
    _progressStorage->SaveProgress(false, false, "");
    if (const auto item = _items.GetOr(e.CollectibleId)) item->ItemsCount.SetValue(count);
    CheckRewards();
    CheckButton();
}

void CollectibleService::OnChallengeRewardClaim(const EventCollectibleChallengeRewardClaim& e) {
    const Shared<CollectibleChallengeViewOrigin> challenge = _challenges.GetOr(e.ChallengeId);
    if (!challenge || !challenge->EconomyData) {
        return Log::Error(Format("Collectible challenge {0} not found", e.ChallengeId));
    }
    // Only what was caught pays, once: a second request, as two taps that reach the game before
    // the button goes send, finds the catches taken by the first.
    if (!IsFilled(*challenge)) {
        return Log::Info(
            Format("The collectible challenge {0} has no reward to claim now", e.ChallengeId));
    }
    // Points into EconomyData, which SetLevel replaces further down, so the last use of it has to
    // come before that call.
    const CollectibleChallengeLevelEconomy& level = *challenge->EconomyData;
    GrantCountedClaim(Format("collectible/{0}/{1}", e.ChallengeId, e.Level), [&] {
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            level.Reward->GetArray(),
            Format("CollectibleService;{0};{1};", e.ChallengeId, e.Level));
    });

    CollectiblesModel& model = Model();
    // Save and view are lowered by the same amount, and the surplus stays with the player: 7
    // caught with 5 required leaves 2 towards the next level.
    for (const CollectibleChallengeItemRequirements& requirement : level.Requirements) {
        model.CollectibleItems.GetOrAdd(requirement.CollectibleId) -= requirement.Count;
        if (const auto item = _items.GetOr(requirement.CollectibleId))
            item->ItemsCount.SetValue(item->ItemsCount.Value() - requirement.Count);
    }
    Get::Service<AnalyticsService>()->Events->CollectionRewardClaim(e, {});

    const Shared<CollectibleChallengeEconomyData> data =
        Get::GlobalEconomy().CollectibleChallenges.FirstOrDefault(
            [&](const auto& entry) { return entry->ChallengeId == e.ChallengeId; });
    // Stays at the current level if the balance does not list the challenge, so the level then
    // does not move.
    int highest = level.Level;
    if (data)
        for (const auto& entry : data->Levels) highest = std::max(highest, entry->Level);
    // The top level repeats: with 3 as the highest, claiming level 3 gives min(4, 3) = 3, and it
    // can be filled and claimed again.
    const int next = std::min(level.Level + 1, highest);
    model.CollectibleChallenges.Set(e.ChallengeId, next);
    _progressStorage->SaveProgress(false, false, "");

    if (data) {
        if (const auto record = data->Levels.FirstOrDefault(
                [next](const auto& entry) { return entry->Level == next; }))
            SetLevel(*challenge, record);
    }
    // The surplus may already fill the new level, so availability is worked out again after the
    // switch.
    CheckRewards();
}

void CollectibleService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::CollectiblesWindow) return;
    const Handle<Source::CollectiblesWindow> window = CollectiblesWindow();
    if (!window) return;
    // The stored countdowns are brought up to date before the window gets the items.
    RefreshCalendar();
    window->Show(CollectiblesWindowArgs{.ItemViewOrigins = _items.Values(),
                                        .CollectibleChallengeViewOrigins = _challenges.Values()});
    UINotificationService::SetNotificationStatus(
        UINotificationType::CollectibleChallengeRewardAvailable, false);
}

void CollectibleService::Update(float deltaTime, float /*totalTime*/) {
    if (_items.IsEmpty() || !PopupManager::Instance()) return;
    const PopupManager& popups = *PopupManager::Instance();
    // Both windows count as one state, so going straight from one to the other does not look like
    // a new opening.
    const bool isWindowShown = popups.IsPopupShowed(PopupType::CollectiblesWindow) ||
                               popups.IsPopupShowed(PopupType::FishingLocationEventWindow);
    const bool hasOpened = isWindowShown && !_wasWindowShown;
    _wasWindowShown = isWindowShown;
    if (!isWindowShown) return;
    // The countdowns stood still while no window showed them.
    if (hasOpened) {
        // The refresh has just set exact values, so this frame's deltaTime must not be taken off
        // as well.
        RefreshCalendar();
        _lastDayOfMonth = DateTime::Now().Day();
        return;
    }
    for (const auto& item : _items.Values())
        item->TimerSeconds.SetValue(item->TimerSeconds.Value() - deltaTime);
    const int day = DateTime::Now().Day();
    // Availability can only switch at a midnight, so a new day is the moment to compute it again;
    // in between, the countdowns just run down.
    if (day != _lastDayOfMonth) RefreshCalendar();
    _lastDayOfMonth = day;
}

void CollectibleService::RefreshCalendar() {
    for (const auto& item : _items.Values()) {
        item->IsAvailable.SetValue(IsCollectibleAvailable(*item));
        item->TimerSeconds.SetValue(GetCollectibleCountDownSeconds(*item));
    }
}

} // namespace Source
