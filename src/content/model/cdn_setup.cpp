/*
 * Names the fields of the setup types for the codec. The two test setups describe their item part
 * first and their target part second, so that both appear in one record; a new field has to be
 * added to its type's list here.
 */
#include "content/model/cdn_setup.h"

#include "engine/data/codec.h"

namespace CDN::Data {

void DownloadableSetupData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DataName, Content, Path, Tag, Version, ContentType, IsPreload, Name);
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
    HARTHOLD_FIELDS(fields, PackMode, Domain, GameFolder, RequireAppVersion, GeneralVersion,
                    DownloadableSetupDatas, ABTestsSetupDatas, MinimalInstallationDate,
                    ServerABTestsSetupDatas);
}

} // namespace CDN::Data
