// The script of a tutorial module, one file in "Tutorials/Modules/"; see docs/tutorial.md.
#pragma once

#include "core/prelude.h"

namespace Source {

// The base of the records that say what an action does.
class TutorialActionData : public Asset {
public:
    // A record that is written inside its module takes its asset name from "Name".
    void Describe(Fields& fields) override;
};

// The base of the records that say when a module starts by itself.
class TutorialTriggerData : public Asset {};

struct TutorialModuleStepData {
    void Describe(Fields& fields);

    // They start together, and the step ends with the last of them.
    List<Shared<TutorialActionData>> Actions;
};

class TutorialModuleData : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::string& Id() const { return AssetName(); }

    Shared<TutorialTriggerData> TriggerData;
    List<TutorialModuleStepData> Steps;
    std::string NextModuleId;
    // Only the last module of a chain is recorded, unless another lists it here.
    List<std::string> CompleteAdditionalModuleIds;
};

} // namespace Source
