/*
 * Compiles a language's plural rules once, then turns a number into a key suffix by the position
 * of the rule that matches it.
 */
#include "ui/localization/pluralisation_forms.h"

#include <regex>

namespace Localization {

struct PluralisationForms::Expressions : List<std::regex> {};

PluralisationForms::PluralisationForms(std::string_view forms)
    : _expressions(std::make_unique<Expressions>()) {
    for (const std::string& form : Split(forms, ';')) _expressions->Add(std::regex(form));
}

PluralisationForms::~PluralisationForms() = default;

std::string PluralisationForms::GetPluralizedKey(const std::string& key,
                                                 const std::string& number) const {
    // The search accepts a match anywhere in the text: the expression "1" also matches "21" unless
    // it is anchored.
    const int form = _expressions->FindIndex(
        [&](const std::regex& expression) { return std::regex_search(number, expression); });
    return Format("{0}.pf{1}", key, form < 0 ? _expressions->Count() : form);
}

} // namespace Localization
