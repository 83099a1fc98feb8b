// Access to the content that is installed: what is there, and the assets in its bundles.
#pragma once

#include "content/bundle_utils.h"
#include "core/services/service.h"

#include <typeinfo>

namespace Source {
class LocationView;
}

namespace CDN {

class LoadingContentService;

class ContentManagerService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    // Empty for an id that would lead out of the content folder.
    static std::string GetPrefabPath(const std::string& id);
    static std::string GetEconomyPath(const std::string& id);

    // Whether the location's files exist, in whatever version.
    bool CheckLocationContentIsLoad(const std::string& locationId, bool isEconomyOnly) const;
    // Moves whenever an item is installed: until it does, a location found without its files
    // stays so.
    int Installations() const;
    // The start location and all of the game-wide balance data.
    bool IsMinimalResourcesDownloaded() const;

    // The template, for the caller to instantiate. Empty when it is not installed.
    Handle<LocationView> LoadLocation(const std::string& locationId) const;
    void UnLoadLocation(const std::string& asset) const;
    // Empty when the asset is not installed or is of another class. Balance data of another class
    // are taken for damaged: they go, to be installed again.
    template <class T> Shared<T> GetEconomy(const std::string& name) const {
        const Shared<Described> asset =
            Utilities::BundleUtils::GetAsset(GetEconomyPath(name), name);
        Shared<T> economy = asset.template As<T>();
        if (asset && !economy) {
            const Described& found = *asset;
            DropEconomy(name, typeid(found), typeid(T));
        }
        return economy;
    }

private:
    void DropEconomy(const std::string& name, const std::type_info& found,
                     const std::type_info& wanted) const;

    Handle<LoadingContentService> _loadingContentService;
};

} // namespace CDN
