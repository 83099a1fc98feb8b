/*
 * Works the inventory grid and the item window as a player would, mostly through scripted taps,
 * and compares what they show with the saved items and the coin balance. Stow puts a reward
 * straight into the inventory, a test then opens the grid and often the first item, and uses pass
 * through the confirmation window. Both windows work on the same shared items, so a change made in
 * one, or behind their backs, has to show in the other.
 */
#include "core/text/string_utils.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/rect_transform.h"
#include "features/inventory/inventory_cheat_bar.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/inventory/inventory_service.h"
#include "features/inventory/inventory_slot.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"
#include "screens/screen_test.h"
#include "state/model/rewards/reward_item_data.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"

namespace Testing {
namespace {

using GameState::IsShown;

// Returns the stored item, not the reward passed in, so for a kind already held it is the whole
// stack.
Shared<InventoryItem> Stow(const RewardDataEntity& reward) {
    Get::Service<InventoryService>()->AddItem(reward, "Test", false);
    return Get::Service<InventoryService>()->GetItem(reward);
}

// New and already seen items are mixed so that both looks of a tile appear. The window gets a list
// of its own that shares the items with the saved one.
const WindowSample InventorySample(PopupType::InventoryWindow, [] {
    Stow(SoftCurrencyRewardEntity(1250000));
    Stow(SoftCurrencyInHRewardEntity(3, 30))->SetIsNewItem(false);
    Stow(SoftCurrencyInHRewardEntity(1, 150));
    Stow(PetChestRewardEntity(2, RarityType::Rare))->SetIsNewItem(false);
    Stow(PetChestRewardEntity(1, RarityType::Epic));
    Stow(ResourceInHRewardEntity(4, 120, ResourceType::Beer))->SetIsNewItem(false);
    Stow(TokenRewardEntity(45, TokenType::Eagle))->SetIsNewItem(false);
    return Make<List<Shared<InventoryItem>>>(GameState::Progress().InventoryItems);
});

const WindowSample InventoryItemSample(PopupType::InventoryItemWindow,
                                       [] { return Stow(SoftCurrencyInHRewardEntity(3, 120)); });

class InventoryWindowsTest : public ScreenTest {
protected:
    static constexpr PopupType Grid = PopupType::InventoryWindow;
    static constexpr PopupType Details = PopupType::InventoryItemWindow;

    void SetUp() override { StartGame(); }

    void OpenGrid() { Play("tap InventoryButton \n until-window InventoryWindow"); }
    void OpenFirstItem() {
        OpenGrid();
        Play("tap InventoryWindow/Holder \n until-window InventoryItemWindow");
    }

    // The slots are collected afresh on each call, because the grid adds slots while it is open.
    static List<Handle<InventorySlot>> Slots() {
        return PartOf(Grid, "Items")->GetComponentsBelow<InventorySlot>();
    }
    // An empty slot has no texts and gives an empty string.
    static std::string InSlot(int index) { return Join(TextsIn(&Slots()[index]->GetNode()), "|"); }
    static List<Shared<InventoryItem>>& Items() { return GameState::Progress().InventoryItems; }
};

} // namespace

TEST_F(InventoryWindowsTest, TheGridHasWholeRowsForTheWindowAndForEveryItem) {
    OpenGrid();
    EXPECT_EQ(Slots().Count(), 16);
    // Each length of time is a stack of its own, so this makes 17 items. Rows hold four slots: 16
    // no longer suffice, the grid grows to 20 and 3 stay empty.
    for (int minutes = 1; minutes <= 17; ++minutes) Stow(SoftCurrencyInHRewardEntity(1, minutes));
    EXPECT_EQ(Slots().Count(), 20);
    EXPECT_EQ(Slots().CountIf([](const auto& slot) { return slot->IsEmpty(); }), 3);

    Step();
    const Handle<Draggable> tile = Slots()[8]->SnapObject();
    const float before = tile->GetNode().Position().y;
    // The pointer moves 300 up the screen, and the tile must travel with the grid and stay in its
    // slot, not be picked up.
    Play("drag 220 1100 220 800");
    EXPECT_GT(tile->GetNode().Position().y, before + 100) << "a drag on a tile scrolls the grid";
    EXPECT_EQ(Slots()[8]->SnapObject(), tile);
}

TEST_F(InventoryWindowsTest, ItemsTakeTheirOwnSlotOrTheFirstFreeOneAndEmptyItemsAreDropped) {
    // The coins get slot 5. The token wants it too and goes to slot 0, the first free one; 99 lies
    // outside the grid, so the pet chest takes slot 1.
    Stow(SoftCurrencyRewardEntity(11))->InventorySlotIndex = 5;
    Stow(TokenRewardEntity(22, TokenType::Eagle))->InventorySlotIndex = 5;
    Stow(PetChestRewardEntity(33, RarityType::Rare))->InventorySlotIndex = 99;
    Items().Add(Make<InventoryItem>());
    // This item asks for no slot and lands in slot 2. Slot 4 stays empty, which is why the joined
    // text below ends with a comma.
    Stow(SoftCurrencyInHRewardEntity(1250000, 60));
    OpenGrid();
    EXPECT_EQ(Join(List{InSlot(5), InSlot(0), InSlot(1), InSlot(4)}, ","), "11,22,33,");
    EXPECT_THAT(InSlot(2), testing::EndsWith("|1.25M")) << "a tile shortens a long amount";
    EXPECT_EQ(Items().Count(), 4);
}

TEST_F(InventoryWindowsTest, AnItemIsNewUntilItIsOpenedOrTheGridCloses) {
    const auto opened = Stow(SoftCurrencyRewardEntity(5));
    const auto other = Stow(TokenRewardEntity(5, TokenType::Eagle));
    OpenFirstItem();
    // Opening an item clears the mark of that item alone; its neighbour keeps its own until the
    // grid closes.
    EXPECT_FALSE(opened->IsNewItem());
    EXPECT_FALSE(Slots()[0]->GetNode().Find("New")->IsActiveSelf());
    EXPECT_TRUE(Slots()[1]->GetNode().Find("New")->IsActiveSelf());

    Play("back \n wait 0.5 \n tap InventoryWindow/Close \n wait 0.5");
    // Closing the grid counts as having seen the rest, and with nothing new left the badge goes
    // out as well.
    EXPECT_FALSE(other->IsNewItem());
    EXPECT_FALSE(
        Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::NewInventoryItem));
}

TEST_F(InventoryWindowsTest, CoinsArePaidAfterAConfirmationAndTheLastOfThemCloseTheWindow) {
    GameState::Hold(CurrencyType::Soft, 0);
    Stow(SoftCurrencyRewardEntity(5));
    OpenFirstItem();
    // More raises the chosen amount from 1 to 2. Refusing pays nothing and keeps the choice, so
    // the next confirmation still speaks of 2.
    Play("tap More \n tap Use \n until-window ConfirmWindow \n tap No \n wait 0.5");
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 0);

    Play("tap Use \n until-window ConfirmWindow \n expect-text You will receive 2");
    Play("expect-text " + Lang::Get("Location0.Name", ESheet::Locations) + ". Coins");
    Play("tap Yes \n wait 0.5");
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 2);
    // 5 - 2 leaves 3, and the chosen amount falls back to 1.
    EXPECT_EQ(Reading(Details, "AmountBar"), "1/3");
    EXPECT_EQ(Reading(Details, "Owned"), "3");
    EXPECT_EQ(InSlot(0), "3");

    // Most selects the remaining 3, so the balance reaches 2 + 3 = 5 and the used-up item closes
    // its window.
    Play("tap Most \n tap Use \n until-window ConfirmWindow \n tap Yes \n wait 0.5");
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 5);
    EXPECT_FALSE(IsShown(Details));
    EXPECT_TRUE(Slots()[0]->IsEmpty());

    // A large sum is written as the coin counters write it.
    Play("tap InventoryWindow/Close \n wait 0.5");
    Stow(SoftCurrencyRewardEntity(4446));
    OpenFirstItem();
    Play("tap Most \n tap Use \n until-window ConfirmWindow \n expect-text You will receive 4,446");
}

TEST_F(InventoryWindowsTest, TimeOfIncomePaysWhatTheConfirmationPromises) {
    GameState::Hold(CurrencyType::Soft, 0);
    Stow(SoftCurrencyInHRewardEntity(2, 120));
    OpenFirstItem();
    // Worked out before the use for two pieces of 120 minutes. It has to be above zero, or an inn
    // without income would pass the comparison without paying anything.
    const int promised = RewardArrayApplierService::GetHourlyBonusesValue(120, 2);
    ASSERT_GT(promised, 0);
    Play(Format("tap Most \n tap Use \n until-window ConfirmWindow \n expect-text {0}",
                StringUtils::GetNumberWithCommas(promised)));
    Play("tap Yes \n wait 0.5");
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), promised);
    EXPECT_TRUE(Items().IsEmpty());
}

TEST_F(InventoryWindowsTest, ATokenIsKeptAndClosesBothWindows) {
    const auto uses = RecordOnView<EventUseInventoryItem>();
    const auto token = Stow(TokenRewardEntity(7, TokenType::Eagle));
    OpenFirstItem();
    EXPECT_FALSE(IsVisible(Details, "AmountBar"));
    Play("tap Use \n wait 0.5");
    ASSERT_EQ(uses->Count(), 1);
    // The use is announced with amount 0 and takes nothing from the stack, so the token still
    // counts 7 afterwards.
    EXPECT_EQ(uses->First().Amount, 0);
    EXPECT_EQ(token->Amount(), 7);
    EXPECT_FALSE(IsShown(Grid) || IsShown(Details));
}

TEST_F(InventoryWindowsTest, AnItemThatLeavesWhileItsWindowIsOpenCannotBeUsed) {
    const auto uses = RecordOnView<EventUseInventoryItem>();
    Stow(SoftCurrencyRewardEntity(5));
    OpenFirstItem();
    // Takes the last five coins while the item window is still open; the tap that follows must not
    // publish a use for an item that is gone.
    Stow(SoftCurrencyRewardEntity(-5));
    Play("wait 0.1 \n tap Use \n wait 0.5");
    EXPECT_TRUE(uses->IsEmpty());
    EXPECT_FALSE(IsShown(Details));
}

TEST_F(InventoryWindowsTest, ProductionOfAnotherKindOfLocationOnlyExplainsItself) {
    Stow(ResourceInHRewardEntity(1, 60, ResourceType::Beer));
    OpenGrid();
    // Beer production has no use in the current inn, so the tap on the tile leads to an
    // explanation and the item window never opens.
    Play("tap InventoryWindow/Holder \n until-window InfoWindow \n expect-text brewery");
    EXPECT_FALSE(IsShown(Details));
}

TEST_F(InventoryWindowsTest, ATileThatMayMoveRemembersItsNewSlot) {
    const auto item = Stow(SoftCurrencyRewardEntity(5));
    OpenGrid();
    const auto tile = Slots()[0]->SnapObject().As<InventoryDraggableItem>();
    const PointerEvent drop{.Position =
                                RectTransform::Of(Slots()[6]->GetNode()).ScreenRect().Center()};
    // The drag handlers are called directly. The drop position, the middle of slot 6, decides
    // where the tile ends up.
    const auto dragTile = [&] { tile->OnBeginDrag(drop), tile->OnEndDrag(drop); };

    // The lock wins over IsDraggable: the tile stays in slot 0 until the lock is taken off.
    tile->IsDraggable = tile->IsLock = true;
    dragTile();
    EXPECT_EQ(item->InventorySlotIndex, 0);
    tile->IsLock = false;
    dragTile();
    EXPECT_EQ(item->InventorySlotIndex, 6);
}

TEST_F(InventoryWindowsTest, EveryKeptKindHasItsPicturesAndTexts) {
    Stow(SoftCurrencyRewardEntity(1));
    Stow(SoftCurrencyInHRewardEntity(1, 60));
    Stow(SupervisorRewardEntity(1, "Supervisor_Ned"));
    // The loops run over the enums themselves, so a newly added token, rarity or resource is
    // tested without a change here.
    for (const auto type : ValuesOf<TokenType>()) Stow(TokenRewardEntity(1, type));
    for (const auto type : ValuesOf<RarityType>()) Stow(PetChestRewardEntity(1, type));
    for (const auto type : ValuesOf<ResourceType>()) Stow(ResourceInHRewardEntity(1, 60, type));

    for (const Shared<InventoryItem>& item : Items()) {
        SCOPED_TRACE(item->FirstReward()->GetRewardSubType());
        const Shared<RewardItemData> data = item->FirstReward()->GetRewardItemData();
        EXPECT_TRUE(data->Icon && data->Background);
        Open(Details, item);
        // Looks for either character, so a text with a placeholder left unfilled, such as {0},
        // fails.
        EXPECT_EQ(Reading(Details, "Panel").find_first_of("#{"), std::string::npos)
            << Reading(Details, "Panel");
    }
}

TEST_F(InventoryWindowsTest, TheCheatBarIsHiddenAndAddsTheChosenKind) {
    OpenGrid();
    EXPECT_FALSE(IsVisible(Grid, "CheatButton") || IsVisible(Grid, "CheatPage"));
    const auto bar = PartOf(Grid, "CheatBar")->GetComponent<InventoryCheatBar>();
    // The button that opens the page is hidden here, so the page is switched on through its
    // component.
    bar->TogglePage();
    PartOf(Grid, "CheatKind")->GetComponent<Dropdown>()->SetValue(3);
    // Neither text is a usable amount. After both taps one stack with an amount of 1 is left, so
    // the -4 never reached the inventory.
    for (const char* typed : {"-4", ""}) {
        PartOf(Grid, "CheatAmount")->GetComponent<TextField>()->SetText(typed);
        Play("wait 0.1 \n tap CheatApply");
    }
    ASSERT_EQ(Items().Count(), 1);
    EXPECT_EQ(Items()[0]->Amount(), 1);
    EXPECT_EQ(Items()[0]->FirstReward()->As<ResourceInHRewardEntity>().ResourceType,
              ResourceType::Bread);
}

} // namespace Testing
