// The access point through which every part reaches the services and the other process-wide
// singletons. Each singleton's accessor is defined beside its type.
#pragma once

#include "core/services/service_locator.h"

namespace Engine {
class MainThread;
}

namespace Source {
class LocalizationUtils;
class SettingsLinker;
class TutorialCommonVars;
class ViewCommonVars;
} // namespace Source

namespace Source::Get {

// Empty unless a service of exactly this class is in the table.
template <class T> const Handle<T>& Service() { return ServiceLocator::Get<T>(); }

// In the order of the table, not of priority.
template <class T> List<Handle<T>> ServicesDerivedFrom() {
    return ServiceLocator::GetAllDerivedFrom<T>();
}

SettingsLinker& Settings();

ViewCommonVars& ViewVars();

TutorialCommonVars& TutorialVars();

Source::LocalizationUtils& LocalizationUtils();

// Take a copy on the main thread to post work back to it from another.
MainThread UiContext();

} // namespace Source::Get
