// A language's plural forms: one regular expression for each, tried in order on the number's text.
#pragma once

#include "core/prelude.h"

namespace Localization {

class PluralisationForms {
public:
    // `forms` holds the expressions, separated by ";".
    explicit PluralisationForms(std::string_view forms);
    ~PluralisationForms();

    // "<key>.pf<n>" for the first expression that matches; one past the last when none does.
    std::string GetPluralizedKey(const std::string& key, const std::string& number) const;

private:
    struct Expressions;
    std::unique_ptr<Expressions> _expressions;
};

} // namespace Localization
