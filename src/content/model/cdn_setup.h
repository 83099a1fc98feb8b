// What a content tool makes a manifest from. The running game reads none of it.
#pragma once

#include "content/model/manifest.h"

namespace CDN::Data {

ENGINE_ENUM(PackMode, Full, PreProd, Prod);

struct DownloadableSetupData {
    void Describe(Fields& fields);

    // The item's name without its extension.
    std::string DataName;
    // The path of the asset to pack.
    std::string Content;
    std::string Path;
    std::string Tag;
    int Version = 0;
    CdnContentType ContentType{};
    bool IsPreload = false;
    // For display only.
    std::string Name;
};

struct ConfigABDownloadableSetupData : DownloadableSetupData, ConfigABTarget {
    void Describe(Fields& fields);
};

struct ServerABDownloadableSetupData : DownloadableSetupData, ServerABTarget {
    void Describe(Fields& fields);
};

class CdnSetup : public Asset {
public:
    void Describe(Fields& fields) override;

    Data::PackMode PackMode{};
    std::string Domain;
    std::string GameFolder;
    std::string RequireAppVersion = "1.0";
    int GeneralVersion = 1;
    List<DownloadableSetupData> DownloadableSetupDatas;
    List<ConfigABDownloadableSetupData> ABTestsSetupDatas;
    std::optional<std::string> MinimalInstallationDate;
    List<ServerABDownloadableSetupData> ServerABTestsSetupDatas;
};

} // namespace CDN::Data
