// What the board's file and its payments share: the marks and counts of the payments that the
// settings keep. Only the files of this folder include it.
#pragma once

#include "merge/services/merge_storage_service.h"

namespace Source::Detail {

// The progress is written a moment after the board, so only the last few payments can be missing
// from it.
constexpr int MostUnsettledPayments = 100;
constexpr int MostPaymentGems = 1'000'000;
constexpr const char* SettledPaymentKey = "MergePaymentsSettled";
// Payments charged whose board has not been written since: "id:gems", separated by spaces.
constexpr const char* UnstoredPaymentsKey = "MergePaymentsUnstored";
// Whether a board of this install's reached the disk: its file is written once a board opens and
// never removed, so a start that finds the mark and no file has lost the board, with what it held
// and what was bought for it (a cleaner, or a backup put back without it). Kept in the settings,
// which no cloud copy replaces: a copy from a device that played a board tells nothing of the file
// of this one.
constexpr const char* IsBoardSavedKey = "IsBoardSaved";

void MarkBoardSaved(bool isSaved);
// Of the card chests that the board gave for nothing, how many the progress holds:
// "<the board's mark>:<count>".
constexpr const char* GivenChestsKey = "MergeCardChestsGiven";

int SettledPayment(const PlayerProgressData& progress);

// Only payments that the progress has charged, and never more of them than can be unsettled.
List<MergePayment> UnstoredPayments(const PlayerProgressData& progress);

// Every payment up to this one is charged and has its board written.
int SettledInFull(const PlayerProgressData& progress);

} // namespace Source::Detail
