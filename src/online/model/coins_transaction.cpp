#include "online/model/coins_transaction.h"

#include "online/model/enum_by_name.h"

namespace BackendApi {

void CoinsOperation::Describe(Fields& fields) {
    fields("Coins", Coins);
    fields("Source", Source);
    auto operationType = EnumByName(OperationType);
    fields("OperationType", operationType);
    fields("Login", Login);
    fields("IsMadeElsewhere", IsMadeElsewhere);
    fields("MadeForUser", MadeForUser);
    fields("MovesTo", MovesTo);
    fields("ReturnsTo", ReturnsTo);
    fields("PutsBack", PutsBack);
}

void LoginBalance::Describe(Fields& fields) {
    fields("Login", Login);
    fields("Coins", Coins);
}

void GemShare::Describe(Fields& fields) {
    fields("Login", Login);
    fields("UserId", UserId);
    fields("Coins", Coins);
    fields("IsLeft", IsLeft);
    fields("WaitsFor", WaitsFor);
    fields("PendingEarned", PendingEarned);
    fields("PendingSpent", PendingSpent);
    fields("IsKeptWithLink", IsKeptWithLink);
    fields("IsMarkedReachedOnlyByLink", IsMarkedReachedOnlyByLink);
    fields("HeldWhileRefused", HeldWhileRefused);
    fields("IsGivenUpElsewhere", IsGivenUpElsewhere);
    fields("Held", Held);
    fields("LastBalance", LastBalance);
    fields("ReadAt", ReadAt);
    fields("MadeAt", MadeAt);
    fields("ReadAtWrite", ReadAtWrite);
    fields("MadeAtWrite", MadeAtWrite);
    fields("IsStandIn", IsStandIn);
    fields("IsOnPlayersBackend", IsOnPlayersBackend);
    fields("IsSeenAtSignUpOnly", IsSeenAtSignUpOnly);
    fields("OthersPart", OthersPart);
    fields("IsReachedByNoLink", IsReachedByNoLink);
    fields("OwnPart", OwnPart);
    fields("UnlinkedAtWrite", UnlinkedAtWrite);
    fields("SeenId", SeenId);
    fields("IsPlayedHereOnly", IsPlayedHereOnly);
    fields("IsMovedAtItsVerdict", IsMovedAtItsVerdict);
    fields("IsTakenElsewhere", IsTakenElsewhere);
    fields("CarriedAway", CarriedAway);
    fields("CarriedTo", CarriedTo);
    fields("IsLeftBySignOut", IsLeftBySignOut);
}

void LoginLink::Describe(Fields& fields) {
    fields("Login", Login);
    fields("Account", Account);
    fields("IsLoginLost", IsLoginLost);
    fields("IsAnsweredElsewhere", IsAnsweredElsewhere);
    fields("OwnUserHandedOverTo", OwnUserHandedOverTo);
    fields("IsLeaveMarkToTakeBack", IsLeaveMarkToTakeBack);
    fields("IsHandOverHeld", IsHandOverHeld);
    fields("IsUnlinkedWhileRefused", IsUnlinkedWhileRefused);
}

void UserToName::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("WaitsFor", WaitsFor);
}

void SwitchToMark::Describe(Fields& fields) {
    fields("Account", Account);
    fields("UserId", UserId);
    fields("IsFollowed", IsFollowed);
    fields("IsWritten", IsWritten);
}

void MovedOut::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("Coins", Coins);
    fields("SeenId", SeenId);
    fields("Id", Id);
    fields("OffId", OffId);
    fields("Unsettled", Unsettled);
    fields("UnsettledId", UnsettledId);
}

void Delivery::Describe(Fields& fields) {
    fields("Account", Account);
    fields("UserId", UserId);
}

void CoinsTransaction::Describe(Fields& fields) {
    fields("Id", Id);
    auto status = EnumByName(Status);
    fields("Status", status);
    fields("Payload", Payload);
    fields("DeliveredTo", DeliveredTo);
}

} // namespace BackendApi
