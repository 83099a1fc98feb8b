#include "content/model/cdn_setup.h"

#include "engine/data/codec.h"

namespace CDN::Data {

void DownloadableSetupData::Describe(Fields& fields) {
    fields("DataName", DataName);
    fields("Content", Content);
    fields("Path", Path);
    fields("Tag", Tag);
    fields("Version", Version);
    fields("ContentType", ContentType);
    fields("IsPreload", IsPreload);
    fields("Name", Name);
}

void ConfigABDownloadableSetupData::Describe(Fields& fields) {
    DownloadableSetupData::Describe(fields);
    ConfigABTarget::Describe(fields);
}

void ServerABDownloadableSetupData::Describe(Fields& fields) {
    DownloadableSetupData::Describe(fields);
    ServerABTarget::Describe(fields);
}

void CdnSetup::Describe(Fields& fields) {
    fields("PackMode", PackMode);
    fields("Domain", Domain);
    fields("GameFolder", GameFolder);
    fields("RequireAppVersion", RequireAppVersion);
    fields("GeneralVersion", GeneralVersion);
    fields("DownloadableSetupDatas", DownloadableSetupDatas);
    fields("ABTestsSetupDatas", ABTestsSetupDatas);
    fields("MinimalInstallationDate", MinimalInstallationDate);
    fields("ServerABTestsSetupDatas", ServerABTestsSetupDatas);
}

} // namespace CDN::Data
