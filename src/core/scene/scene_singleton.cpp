/*
 * Writes the log messages for the singleton templates, which hand over only their type, a count or
 * the nodes concerned. Keeping the text here spares each instantiation its own copy.
 */
#include "core/scene/scene_singleton.h"

namespace Source::SingletonLog {

namespace {

std::string SeveralText(const std::type_info& type) {
    return Format("Something went really wrong - there should never be more than 1 {0}! Reopening "
                  "the scene might fix it. ",
                  FullTypeName(type));
}

} // namespace

void SeveralFound(const std::type_info& type) {
    Log::Error("[SceneSingleton] " + SeveralText(type));
}

void AlreadyExists(const std::type_info& type, int count) {
    Log::Warning(Format(
        "[SceneSingleton]: You trying to create instance of {0}, but it is already existing!",
        FullTypeName(type)));
    // Finding one existing object is worth a warning alone; from two upwards the error is logged
    // as well.
    if (count > 1) Log::Error("[SceneSingleton]: " + SeveralText(type));
}

void Duplicate(const std::type_info& type, const Node& dropped, const Node& kept) {
    Log::Warning(Format("Duplicate subclass of type {0}! eliminating {1} while preserving {2}",
                        FullTypeName(type), dropped.Name(), kept.Name()));
}

} // namespace Source::SingletonLog
