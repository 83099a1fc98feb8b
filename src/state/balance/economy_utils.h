// The game-wide balance assets, loaded by name and kept for the life of the process. A load that
// failed is remembered too, but for data that were there and could not be read: they are read
// again once they have been installed again.
#pragma once

#include "state/model/balance/economy_file.h"

namespace Source::EconomyUtils {

// Throws until the progress is published: only then is the content known to be installed.
Shared<EconomyFile> GetEconomyFile(const std::string& name);

// Empty when the asset is missing or of another class. By default it is named after its class.
template <class T> Shared<T> GetEconomy(const std::string& name = TypeName(typeid(T))) {
    return GetEconomyFile(name).template As<T>();
}

} // namespace Source::EconomyUtils
