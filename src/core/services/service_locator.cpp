/*
 * Creates the services from the table and drives them through their life cycle. `Init` creates
 * them and runs every `PreInit`, then waits for the lock counter to read 0. Only then does each
 * service get its `Init`, and the ticker is hooked up to pass on awake, start, frame, pause, focus
 * and quit. All of this shares one global `LocatorState`, whose call order runs from the highest
 * priority to the lowest.
 */
#include "core/services/service_locator.h"

#include "core/services/service.h"
#include "core/services/service_ticker.h"
#include "engine/base/clock.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

constexpr std::string_view StartScene = "Gameplay";

struct LocatorState {
    List<Shared<Service>> InCallOrder;
    // Those of them that may still have something to do in a frame, in the same order.
    std::vector<Shared<Service>> Updating;
    // False means that `Updating` is out of date and must be filled again from `InCallOrder`.
    bool IsUpdatingListed = false;
    List<Handle<Object>> Registered;
    EventVariable<int> LockInteger;
    bool IsInited = false;
};

LocatorState& Locator() { return Global<LocatorState>(); }

template <class... Args, class... Given>
void WalkServices(void (Service::*step)(Args...), Given&&... args) {
    // The arguments are passed on as they are, not forwarded, because every service in the walk
    // needs them intact.
    for (const Shared<Service>& service : Locator().InCallOrder.Std()) ((*service).*step)(args...);
}

void CreateServices(const ServiceTable& table) {
    List<std::pair<int, Shared<Service>>> created;
    for (const ServiceTable::Entry& entry : table.Entries()) {
        created.Add({entry.Priority, entry.Create()});
        // Registered in the order of the table; the sorting below affects the call order alone.
        Locator().Registered.Add(created.Last().second);
    }
    // Negated so that an ascending sort puts the highest first: 10, 0 and -5 become -10, 0 and 5.
    created.SortBy([](const auto& entry) { return -entry.first; });
    Locator().InCallOrder = created.Select([](const auto& entry) { return entry.second; });
    Locator().IsUpdatingListed = false;
}

void HookTicker(const Handle<ServiceTicker>& ticker) {
    ticker->OnAwake.Add([] { ServiceLocator::OnAwake(); });
    ticker->OnStart.Add([] { ServiceLocator::OnStart(); });
    ticker->OnTick.Add([](float delta, float time) { ServiceLocator::OnUpdate(delta, time); });
    ticker->OnAppQuit.Add([] { ServiceLocator::OnApplicationQuit(); });
    ticker->OnAppPause.Add([](bool isPaused) { ServiceLocator::OnApplicationPause(isPaused); });
    ticker->OnAppFocus.Add([](bool isFocused) { ServiceLocator::OnApplicationFocus(isFocused); });
}

void CheckStartInitSession(int lockCount) {
    // While the counter is not 0 the flag is left alone. Once set, it keeps a counter that rises
    // and falls back to 0 later from running `Init` a second time.
    if (lockCount != 0 || std::exchange(Locator().IsInited, true)) return;
    const Stopwatch stopwatch;
    WalkServices(&Service::Init);
    Log::Info("---> Init Locator :" + stopwatch.Elapsed().ToString());
    // Hooked up after the walk, so that no frame or start call from the ticker reaches a service
    // before its `Init`.
    ServiceTicker::SubscribeOnInstance(
        [](const Handle<ServiceTicker>& ticker) { HookTicker(ticker); });
}

} // namespace

void ServiceLocator::Init(const ServiceTable& table) {
    // In any other scene no services are created.
    if (World::Current().ActiveSceneName() != StartScene) return;

    Stopwatch stopwatch;
    CreateServices(table);
    Log::Info("---> Service Locator :" + stopwatch.Elapsed().ToString());

    stopwatch.Restart();
    EventVariable<int>& lockInteger = Locator().LockInteger;
    WalkServices(&Service::PreInit, lockInteger);
    Log::Info("---> PreInit Locator :" + stopwatch.Elapsed().ToString());

    // Added after every `PreInit`, so that a counter raised and lowered again during that walk
    // cannot start `Init` while some services are still waiting for their `PreInit`.
    lockInteger.AddListener([](int lockCount) { CheckStartInitSession(lockCount); }, true);
    // If no service took a lock, the counter never changed and would report nothing, so the check
    // is set off by hand.
    lockInteger.ForceEvent();
}

void ServiceLocator::OnAwake() { WalkServices(&Service::OnAwake); }

void ServiceLocator::OnStart() {
    // Runs ahead of the services, so that their `OnStart` comes after the font update.
    Source::Get::LocalizationUtils().UpdateFontJP_KR();
    WalkServices(&Service::OnStart);
}

// Most services have nothing to do each frame, and are passed over once they have said so: after
// each frame, those that said so leave the list that the next one walks. The list holds its
// services, so that services made anew during the walk end it without freeing the one running.
void ServiceLocator::OnUpdate(float delta, float totalTime) {
    LocatorState& locator = Locator();
    std::vector<Shared<Service>>& updating = locator.Updating;
    // The first frame after the services are created starts with all of them, since none has yet
    // shown that it has nothing to do.
    if (!std::exchange(locator.IsUpdatingListed, true)) updating = locator.InCallOrder.Std();
    bool hasQuiet = false;
    for (std::size_t i = 0; i < updating.size() && locator.IsUpdatingListed; ++i) {
        Service& service = *updating[i];
        if (!service._updatesNothing) service.Update(delta, totalTime);
        hasQuiet |= service._updatesNothing;
    }
    // If the services were replaced during the walk, the old list is left as it is; the next frame
    // overwrites it.
    if (!hasQuiet || !locator.IsUpdatingListed) return;
    std::erase_if(updating,
                  [](const Shared<Service>& service) { return service->_updatesNothing; });
}

void ServiceLocator::OnApplicationFocus(bool isFocused) {
    WalkServices(&Service::OnApplicationFocus, isFocused);
}

void ServiceLocator::OnApplicationPause(bool isPaused) {
    WalkServices(&Service::OnApplicationPause, isPaused);
}

void ServiceLocator::OnApplicationQuit() { WalkServices(&Service::OnApplicationQuit); }

const List<Handle<Object>>& ServiceLocator::Registered() { return Locator().Registered; }

} // namespace Source
