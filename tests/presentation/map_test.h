// The real game without guests, with short ways to its map: the camera, taps on things, and the
// sounds they make.
#pragma once

#include "characters/guests/guest_characters_spawn_system.h"
#include "engine/widgets/input/input.h"
#include "host/headless/recording_device.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/input/input_service.h"
#include "screens/screen_test.h"
#include "world/model/events/building_events.h"

namespace Testing {

// A base for tests that need the map and not only a window. The static helpers look the services
// and views up at each call, so nothing goes stale when a test travels to another inn.
class MapTest : public ScreenTest {
protected:
    static constexpr Vec2 ScreenMiddle{540, 960};

    void SetUp() override {
        StartGame();
        Get::Service<GuestCharactersSpawnSystem>()->BlockGuestAutoSpawn(this);
        RunFor(2);
    }

    static GameCamera& MapCamera() { return *GameCamera::Instance(); }
    static InputService& MapInput() { return *Get::Service<InputService>(); }
    static Handle<BuildingView> ViewOf(const std::string& buildingId) {
        return Get::ViewVars().BuildingViews.At(buildingId);
    }
    static Vec2 OnScreen(Vec3 point) {
        const Vec3 projected = MapCamera().Camera->WorldToScreenPoint(point);
        return {projected.x, projected.y};
    }

    // The camera jumps, then half a second runs, so a screen point must be worked out after this
    // call and not before it.
    void LookAt(Vec3 point) {
        MapCamera().MoveToPosition(point, /*instantly=*/true, /*ignoreOffset=*/false);
        RunFor(0.5f);
    }
    // Press and release are fed in separate steps, so the game meets them one after the other. A
    // slip moves only the release point; left at zero, the tap ends where it began.
    void TapAt(Vec2 point, Vec2 slip = {}) {
        Input::Feed::Press(point);
        Step();
        Input::Feed::Release(point + slip);
        Step();
    }
    // It must be the next of its kind.
    void Buy(const std::string& buildingId) {
        // The balance is replaced by the exact price, not added to. The request carries the
        // economy id instead of the building's own, which is why the order of buying matters.
        SetCoins(BuildingNamed(buildingId)->PurchasePrice());
        ViewEventBus::Publish(
            EventRequestPurchaseBuilding{.EconomyId = BuildingNamed(buildingId)->EconomyId()});
    }
    int TimesPlayed(const std::string& clip) {
        return Device().Sounds.Where([&](const auto& sound) { return sound.Clip == clip; }).Count();
    }
};

} // namespace Testing
