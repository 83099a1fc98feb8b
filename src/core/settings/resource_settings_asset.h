// The base of a settings asset that loads itself from the built-in resources, by its class name.
#pragma once

#include "core/prelude.h"
#include "engine/assets/asset_library.h"
#include "engine/base/process.h"

namespace Source {

template <class T> class ResourceSettingsAsset : public Asset {
public:
    static std::string FileName() { return TypeName(typeid(T)); }

    // Empty while the resource is missing.
    static const Shared<T>& GetAsset() {
        Shared<T>& asset = Global<Loaded>().Asset;
        if (!asset) asset = Resources().Load<T>(FileName());
        return asset;
    }

private:
    struct Loaded {
        Shared<T> Asset;
    };
};

} // namespace Source
