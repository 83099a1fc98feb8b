/*
 * Holds the describe functions, the event identity and the comparison rules of the shared records.
 * Each `Check` picks its operator from the record's own `ComparisonType`, with the observed value
 * on the left, and hands whatever it does not support to one function that throws. Equality and
 * hash of `GameEventId` read the same two members, which is what lets the id serve as a key in
 * hashed containers.
 */
#include "backend_client/records/global.h"

#include <cmath>

namespace Corvane::Domain {

namespace {

// Must never return: the `default` branches that call it have no value to give back.
[[noreturn]] void RefuseComparison(Master::ComparisonType type, std::string_view valueType) {
    throw ArgumentError(
        Format("The comparison {0} does not apply to {1}", NameOf(type), valueType));
}

} // namespace

void Global::PropertyResult::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PropertyName, Error, Message);
}

void Global::ValidationResult::Describe(Fields& fields) {
    fields("Errors", Errors);
    // The flag is computed from `Errors` into a local that ends with the call, so no answer can
    // set it apart from the list.
    ReadOnly<bool> succeeded{Succeeded()};
    fields("Succeeded", succeeded);
}

void Worker::GameEventId::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ApplicationType, EventTypeId);
}

// Any member added to this comparison may also go into the hash, but the hash must never use one
// that is not compared here.
bool Worker::GameEventId::Equals(const GameEventId* other) const {
    if (!other) return false;
    if (other == this) return true;
    return ApplicationType == other->ApplicationType && EventTypeId == other->EventTypeId;
}

std::int32_t Worker::GameEventId::GetHashCode() const {
    const auto text =
        EventTypeId ? static_cast<std::uint32_t>(std::hash<std::string>()(*EventTypeId)) : 0u;
    // Unsigned arithmetic lets the product wrap without undefined behaviour. For Mossburrow (2)
    // and no event text the result is 2 * 397 ^ 0 = 794.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ApplicationType) * 397u ^ text);
}

// Flags have no order, so the four order comparisons throw just as `NotSet` does.
bool Master::BooleanConditionValue::Check(bool other) const {
    switch (ComparisonType) {
    case ComparisonType::Equal: return other == Value;
    case ComparisonType::NotEqual: return other != Value;
    default: RefuseComparison(ComparisonType, "a flag");
    }
}

bool Master::Int32ConditionValue::Check(int other) const {
    switch (ComparisonType) {
    case ComparisonType::Equal: return other == Value;
    case ComparisonType::NotEqual: return other != Value;
    case ComparisonType::GreaterThan: return other > Value;
    case ComparisonType::GreaterThanOrEqual: return other >= Value;
    case ComparisonType::LessThan: return other < Value;
    case ComparisonType::LessThanOrEqual: return other <= Value;
    default: RefuseComparison(ComparisonType, "a whole number");
    }
}

// Single precision throughout, so a NaN on either side fails every comparison.
bool Master::SingleConditionValue::Check(float other) const {
    switch (ComparisonType) {
    // Only `Equal` and `NotEqual` use the tolerance. With `Value` 1.0 and an observed 1.00005 the
    // gap is under 0.0001, so `Equal` holds, and `GreaterThan` holds as well.
    case ComparisonType::Equal: return std::fabs(Value - other) <= Tolerance;
    case ComparisonType::NotEqual: return std::fabs(Value - other) > Tolerance;
    case ComparisonType::GreaterThan: return other > Value;
    case ComparisonType::GreaterThanOrEqual: return other >= Value;
    case ComparisonType::LessThan: return other < Value;
    case ComparisonType::LessThanOrEqual: return other <= Value;
    default: RefuseComparison(ComparisonType, "a number");
    }
}

} // namespace Corvane::Domain
