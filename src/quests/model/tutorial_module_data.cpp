/*
 * Names the fields of the tutorial module records for the codec; a step marks its Actions as
 * required, and an action's name passes through a local string.
 */
#include "quests/model/tutorial_module_data.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialActionData::Describe(Fields& fields) {
    std::string name = AssetName();
    fields("Name", name);
    SetAssetName(std::move(name));
}

void TutorialModuleStepData::Describe(Fields& fields) { fields.Required("Actions", Actions); }

void TutorialModuleData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, TriggerData, Steps, NextModuleId, CompleteAdditionalModuleIds);
}

} // namespace Source
