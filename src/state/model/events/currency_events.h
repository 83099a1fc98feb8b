// Facts and requests about the wallet and the event tokens.
#pragma once

#include "backend_client/model/coins_operation_type.h"
#include "core/events/event_base.h"
#include "state/model/currency_type.h"
#include "state/model/token_type.h"

namespace Source {

// The fields after the amounts are the change's tags for analytics and the coins ledger.
struct EventCurrencyChanged : EventBase {
    CurrencyType Type{};
    float Value = 0;
    float PreviousValue = 0;
    std::string ResourceEventType;
    List<std::string> ResourceEventItemIds;
    bool Validated = false;
    std::string Source;
    Corvane::Domain::CoinsOperationType Operation{};
    bool IsLazyTrack = false;
    bool IgnoreFennowTrack = false;
    // The gems ledger's id for this change, chosen by the caller so that a change recorded again
    // after a restart is known as the same one; empty for a new id.
    std::string TransactionId;
    // An earn of gems that the gems ledger hears of only once a write of the progress that holds
    // it has reached the disk, as `EventGemEarnWritten`: a game ended before has neither the gems
    // nor what earned them, and one ended after settles it at the next start, under its id.
    bool WaitsForWrite = false;
    // The gems ledger's account that the change was made for, when a record of a cloud copy
    // names it; empty for the account whose gems are shown.
    std::string Account;
    // Of such a record: the backend user of that account when the change was made; 0 when not
    // known.
    std::int64_t UserId = 0;

    float Delta() const { return Value - PreviousValue; }
};

// The earn of gems that `Change` announced waiting for its write is on disk now: the gems ledger
// records it, under the id that it carries.
struct EventGemEarnWritten : EventBase {
    EventCurrencyChanged Change;
};

// A purchase for gems whose record a write on disk holds is charged now, or one is void: its record
// went with the progress before it reached the disk, or no purchase can have made it. Goods that
// the purchase keeps in a file of their own, written before its record, wait for this.
struct EventGemPurchaseSettled : EventBase {
    std::string Id;
    bool IsCharged = false;
    // What the purchase's record owes (see `CurrencySystem::OweOnceCharged`).
    List<std::string> Owed;
};

struct EventRequestNotEnoughCurrency : EventBase {
    Source::CurrencyType CurrencyType{};
    int CurrencyLacking = 0;
    std::string OpenFrom;
    std::string Source;
};

struct EventTokenApplied : EventBase {
    TokenType Type{};
};

struct EventTokenChanged : EventBase {
    TokenType Type{};
    float Value = 0;
    float PreviousValue = 0;

    float Delta() const { return Value - PreviousValue; }
};

} // namespace Source
