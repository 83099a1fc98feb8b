/*
 * Turns a record into form fields by letting its describe function walk a `FormWriter`. For each
 * member the writer looks for the row of `FormTypes` with the same type and keeps the text that
 * row's function gives. Fields therefore come out in the order in which the describe function
 * names them, and a type without a row stops the whole conversion.
 */
#include "backend_client/records/form_fields.h"

namespace Corvane::Domain {

namespace {

// The text form of one member, or nothing for an absent one.
using FormText = std::optional<std::string> (*)(const void* value);

// `Type` is the address of the type's one `FieldTypeOf` object, so rows are told apart by address
// and not by name.
struct FormType {
    const Engine::FieldType* Type;
    FormText Text;
};

template <class T> FormType FormTypeOf(FormText text) { return {&Engine::FieldTypeOf<T>, text}; }

template <NamedEnum E> FormType EnumFormType() {
    return FormTypeOf<E>([](const void* value) -> std::optional<std::string> {
        return NameOf(*static_cast<const E*>(value));
    });
}

const std::array<FormType, 7>& FormTypes() {
    // A new type needs its own row here and a larger array size; an enumeration without a row is
    // refused even though the other enumerations pass.
    static const std::array<FormType, 7> types{
        FormTypeOf<WireText>(
            [](const void* value) { return *static_cast<const WireText*>(value); }),
        FormTypeOf<bool>([](const void* value) -> std::optional<std::string> {
            return *static_cast<const bool*>(value) ? "True" : "False";
        }),
        FormTypeOf<int>([](const void* value) -> std::optional<std::string> {
            return ToText(*static_cast<const int*>(value));
        }),
        FormTypeOf<std::int64_t>([](const void* value) -> std::optional<std::string> {
            return ToText(*static_cast<const std::int64_t*>(value));
        }),
        EnumFormType<Identity::ApplicationType>(),
        EnumFormType<Identity::Platform>(),
        EnumFormType<Identity::ProviderAccountType>(),
    };
    return types;
}

class FormWriter final : public Fields {
public:
    List<FormField> Result;

private:
    void Visit(const Field& field) override {
        for (const FormType& type : FormTypes()) {
            if (type.Type != &field.Type) continue;
            if (std::optional<std::string> text = type.Text(field.Value)) {
                Result.Add({std::string(field.Key), std::move(*text)});
            }
            // Returning also for an absent text matters: the type was found, and going on would
            // end in the throw below.
            return;
        }
        throw StateError(Format("The member {0} has no form for a form body", field.Key));
    }
};

} // namespace

List<FormField> Wire::FormFieldsOf(void* record, DescribeFunction describe) {
    FormWriter writer;
    describe(record, writer);
    return std::move(writer.Result);
}

} // namespace Corvane::Domain
