// A product as the platform's store reports it.
#pragma once

#include <string>

namespace Engine {

struct Product {
    std::string Id;
    std::string TransactionId;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
};

} // namespace Engine
