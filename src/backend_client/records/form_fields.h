// The form body of the few requests that travel as "application/x-www-form-urlencoded": one field
// per member in declaration order, named as the member, holding its text form (whole numbers in
// decimal, "True" or "False", an enumeration by its name or else its number, text unchanged). An
// absent member gives no field.
#pragma once

#include "backend_client/records/global.h"

namespace Corvane::Domain {

struct FormField {
    std::string Name;
    std::string Value;
    bool operator==(const FormField&) const = default;
};

namespace Wire {
// Throws a StateError for a member of a type that forms do not carry.
List<FormField> FormFieldsOf(void* record, DescribeFunction describe);
} // namespace Wire

template <WireRecord T> List<FormField> ToFormFields(const T& record) {
    return Wire::FormFieldsOf(const_cast<T*>(&record), Engine::Codec<T>::Describe);
}

} // namespace Corvane::Domain
