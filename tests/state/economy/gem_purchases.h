// The purchases for gems outside the merge board, each as the player makes it, with the gems kept
// by the backend stand-in: what each prepares, how it is bought, and where the progress keeps what
// it gives.
#pragma once

#include "support/backend_game_test.h"
#include "support/file_steps.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// The kinds that `GemsOnTheBackend::PurchaseOf` knows.
extern const char* const GemPurchaseKinds[10];

class GemsOnTheBackend : public BackendGameTest {
protected:
    static constexpr int Gems = 1000;

    void HoldOnTheBackend(int gems);
    // Says yes to the question of a purchase; while `IsSaleOptional`, only if one is asked, and
    // the shop that a lack of gems opens instead is closed.
    void Confirm();
    // The members of the progress, as its file writes them, that hold what one kind of purchase
    // gives: "Outer/Inner" names a member of a member.
    static std::string Goods(const List<std::string>& keys);
    // The player is told that the progress is not saved, and goes on.
    void TellSavesFail();

    struct Purchase {
        // The members of the progress that hold what it gives.
        List<std::string> Goods;
        std::function<void()> Prepare;
        std::function<void()> Buy;
        // Whether each start undoes what `Prepare` did, which lives in the economy or the board.
        bool IsPreparedAtEachStart = false;
        // For goods that the progress's members cannot tell apart, such as coins, which the inn's
        // income moves meanwhile: how many times they were given.
        std::function<int()> Given = nullptr;
        // How many times the installation's data count it bought, for the offers that open on
        // it: as many times as the progress holds it.
        std::function<int()> Counted = nullptr;
    };
    Purchase PurchaseOf(const std::string& kind);
    static std::string GoodsOf(const Purchase& purchase);
    static void ExpectGivenAtMostOnce(const Purchase& purchase);

    // Starts the game out of reach of the backend on the folder that `putBack` leaves, as the
    // start after a kill, for a few seconds: the changes of files that the start made, with the
    // folder as it stood before them in `before`, to put back as a second kill leaves it.
    std::vector<NotingDisk::Step> StartNoted(const std::function<void()>& putBack,
                                             std::optional<FolderAtStep>& before);

    bool IsSaleOptional = false;
};

} // namespace Testing
