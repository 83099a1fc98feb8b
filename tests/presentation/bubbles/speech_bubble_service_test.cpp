/*
 * Checks which speech bubble a guest's attempt at a building leads to. Most tests hand the chooser
 * a building and a ready-made attempt, so no guest has to walk there, and read back the name of
 * the bubble, with an empty text for silence. The choice depends on live game state, so the tests
 * first buy, dirty or staff the buildings, and they edit the shared settings to steer chance. The
 * last two use the running game instead, with a spawned guest and with a restart.
 */
#include "characters/model/guest_action_result.h"
#include "core/settings/settings_linker.h"
#include "presentation/bubbles/speech_bubble_service.h"
#include "presentation/map_test.h"
#include "presentation/model/speech_bubble_events.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"

namespace Testing {

class SpeechBubbles : public MapTest {
protected:
    using enum GuestActionResult;

    static std::string Said(const std::string& buildingId, const GuestAttempt& attempt) {
        const auto bubble = SpeechBubbleService::ChooseBubble(BuildingNamed(buildingId), attempt);
        return bubble ? NameOf(bubble->SpeechBubbleType) : "";
    }
    // Gives a reference into the live settings, so a change made through it affects the next
    // choice. The type must have an entry, since the result of the search is used unchecked.
    static SpeechBubbleSettings& Entry(SpeechBubbleType type) {
        return *Get::Settings().SpeechBubblesSettings->SpeechBubbleIcons.Find(
            [&](const SpeechBubbleSettings& entry) { return entry.SpeechBubbleType == type; });
    }
};

TEST_F(SpeechBubbles, TheReceptionLooksForACleanRoomThatFitsTheParty) {
    const GuestAttempt pair{.Result = Success, .PartySize = 2};
    // This bubble must still appear below, which shows that it does not depend on chance.
    Entry(SpeechBubbleType::SuccesfullyRegistered).Probability = 0;
    EXPECT_EQ(Said("Reception", pair), "NoFreeRooms");
    Buy("Suite1");
    EXPECT_EQ(Said("Reception", pair), "SuccesfullyRegistered");
    BuildingNamed<RoomBuilding>("Suite1")->SetDirtyState(true);
    EXPECT_EQ(Said("Reception", pair), "RoomIsDirty");
    // A party of the default size still finds a room, so the dirty suite holds back only the pair
    // that needs it.
    EXPECT_EQ(Said("Reception", {.Result = Success}), "SuccesfullyRegistered");
}

TEST_F(SpeechBubbles, ComplaintsNameWhatThePlayerCanMend) {
    EXPECT_EQ(Said("Parking", {.Result = NoPlaceInQueue}), "NoParkingPlaces");
    EXPECT_EQ(Said("Reception", {.Result = NoPlaceInQueue}), "");
    EXPECT_EQ(Said("Nowhere", {.Result = Success}), "");

    Buy("Restaurant");
    const auto restaurant = BuildingNamed<ServiceBuilding>("Restaurant");
    restaurant->SetIsWorking(true);
    const GuestAttempt unserved{.Result = NoObjectToInteract,
                                .Actor = InteractableObjectActorType::Guest};
    EXPECT_EQ(Said("Restaurant", unserved), "NotEnoughWorkers");
    const Sprite cook = Get::Settings().IconSettings->EmployeeIcons.At(restaurant->ServiceType());
    EXPECT_EQ(SpeechBubbleService::ChooseBubble(restaurant, unserved)->Icon, cook);
    // The cook's icon goes on the bubble alone; the entry in the settings keeps its own.
    EXPECT_NE(Entry(SpeechBubbleType::NotEnoughWorkers).Icon, cook);

    // With a full staff the same attempt no longer gives a complaint about workers.
    restaurant->SetTargetEmployeesCount(restaurant->MaxEmployeeCount(), true);
    EXPECT_EQ(Said("Restaurant", unserved), "");
    EXPECT_EQ(Said("Restaurant",
                   {.Result = NoObjectToInteract, .Action = InteractableObjectActionType::Sleep}),
              "NotEnoughPlace");

    // Beer and bread have bubbles of their own; another resource, here fish, falls back to the
    // general one.
    for (const auto& [resource, said] : {std::pair{ResourceType::Beer, "NotEnoughBeer"},
                                         {ResourceType::Bread, "NotEnoughBread"},
                                         {ResourceType::Fish, "NotEnoughResource"}}) {
        restaurant->BuildingEconomy().ResourceConsumptionType = resource;
        EXPECT_EQ(Said("Restaurant", {.Result = NoResourceToInteract}), said);
    }
    restaurant->SetIsWorking(false);
    EXPECT_EQ(Said("Restaurant", {.Result = NoResourceToInteract}), "");
}

TEST_F(SpeechBubbles, PraiseComesByChanceAndQuicknessFirst) {
    // Three seconds still count as quick and 3.1 do not, so the two waits lie on either side of
    // the limit.
    const auto saidAfter = [](double seconds) {
        return Said("Restaurant", {.Result = Success, .QueueTime = TimeSpan::FromSeconds(seconds)});
    };
    Entry(SpeechBubbleType::ServicesAreQuick).Probability = 99;
    Entry(SpeechBubbleType::EnjoyingService).Probability = 50;
    int enjoyed = 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(saidAfter(3), "ServicesAreQuick");
        enjoyed += saidAfter(3.1) == "EnjoyingService";
    }
    // A setting of 99 hits every time, so chances count out of 99: 50 / 99 of 1000 rounds is about
    // 505. The margin of 60 is nearly four standard deviations, which keeps the test from failing
    // by bad luck.
    EXPECT_NEAR(enjoyed, 505, 60);

    Entry(SpeechBubbleType::ServicesAreQuick).Probability = 0;
    Entry(SpeechBubbleType::EnjoyingService).Probability = 99;
    EXPECT_EQ(saidAfter(0), "EnjoyingService");
}

TEST_F(SpeechBubbles, AnArrivingGuestSpeaks) {
    const auto bubbles = RecordOnView<EventSpeechBubbleTriggered>();
    Get::Service<GuestCharactersSpawnSystem>()->UnblockGuestAutoSpawn(this);
    ASSERT_TRUE(RunUntil([&] { return !bubbles->IsEmpty(); }, 120));
    EXPECT_TRUE(bubbles->First().GuestCharacterAi);
}

TEST_F(SpeechBubbles, TheCountOfTapsIsSaved) {
    Get::ViewVars().SpeechBubblesInteractable.SetValue(3);
    Restart();
    EXPECT_EQ(Get::ViewVars().SpeechBubblesInteractable.Value(), 3);
}

} // namespace Testing
