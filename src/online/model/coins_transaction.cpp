/*
 * Lists, record by record, the fields that the ledger's file keeps. The records nest: a
 * `CoinsTransaction` holds a `CoinsOperation` as its payload, and either may hold a `Delivery`. A
 * field missing from its list would be back at its default after a restart.
 */
#include "online/model/coins_transaction.h"

#include "online/model/enum_by_name.h"

namespace BackendApi {

void CoinsOperation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Coins, Source);
    auto operationType = EnumByName(OperationType);
    fields("OperationType", operationType);
    HARTHOLD_FIELDS(fields, Login, IsMadeElsewhere, MadeForUser, MovesTo, ReturnsTo, PutsBack);
}

void LoginBalance::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Login, Coins); }

// `Held` left out here, for one, would come back unknown, and a move of the share would lose its
// bound.
void GemShare::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Login, UserId, Coins, IsLeft, WaitsFor, PendingEarned, PendingSpent,
                    IsKeptWithLink, IsMarkedReachedOnlyByLink, HeldWhileRefused, IsGivenUpElsewhere,
                    Held, LastBalance, ReadAt, MadeAt, ReadAtWrite, MadeAtWrite, IsStandIn,
                    IsOnPlayersBackend, IsSeenAtSignUpOnly, OthersPart, IsReachedByNoLink, OwnPart,
                    UnlinkedAtWrite, SeenId);
    HARTHOLD_FIELDS(fields, IsPlayedHereOnly, IsMovedAtItsVerdict, IsTakenElsewhere, CarriedAway,
                    CarriedTo, IsLeftBySignOut, IsReadInRunOfUnlink);
}

void LoginLink::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Login, Account, IsLoginLost, IsAnsweredElsewhere, OwnUserHandedOverTo,
                    IsLeaveMarkToTakeBack, IsHandOverHeld, IsUnlinkedWhileRefused, UnlinkedThrough,
                    AnsweredFor, IsAnswerLost);
}

void UserToName::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, UserId, WaitsFor); }

void SwitchToMark::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Account, UserId, IsFollowed, IsWritten);
}

// The three ids must survive a restart: a spend asked again under a new id would be carried out
// twice.
void MovedOut::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, UserId, Coins, SeenId, Id, OffId, Unsettled, UnsettledId);
}

void Delivery::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Account, UserId); }

// `Id`, `Status` and `Payload` come from `ITransaction`, which has no `Describe` of its own, so a
// field added there must be listed here too.
void CoinsTransaction::Describe(Fields& fields) {
    fields("Id", Id);
    auto status = EnumByName(Status);
    fields("Status", status);
    HARTHOLD_FIELDS(fields, Payload, DeliveredTo);
}

} // namespace BackendApi
