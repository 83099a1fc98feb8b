/*
 * Fills one class table from the lists that the subjects keep. The table is fetched once, and the
 * same reference passes through every subject's function in turn, so they all add to the current
 * process's table.
 */
#include "app/class_registration.h"

#include "core/prelude.h"
#include "engine/base/process.h"
#include "engine/data/class_table.h"

namespace Source {

// These are declared here and not in a header, so a definition must match in name, namespace and
// parameter, or the program will not link. A new subject needs both a declaration here and a call
// below: with the call left out everything still builds, but its classes never reach the table.
void RegisterCardsClasses(ClassTable& classes);
void RegisterCharactersClasses(ClassTable& classes);
void RegisterContentClasses(ClassTable& classes);
void RegisterCoreClasses(ClassTable& classes);
void RegisterEngineClasses(ClassTable& classes);
void RegisterEventsClasses(ClassTable& classes);
void RegisterFeaturesClasses(ClassTable& classes);
void RegisterMergeClasses(ClassTable& classes);
void RegisterOnlineClasses(ClassTable& classes);
void RegisterPresentationClasses(ClassTable& classes);
void RegisterQuestsClasses(ClassTable& classes);
void RegisterScreensClasses(ClassTable& classes);
void RegisterServicesClasses(ClassTable& classes);
void RegisterShopClasses(ClassTable& classes);
void RegisterStateClasses(ClassTable& classes);
void RegisterUiClasses(ClassTable& classes);
void RegisterWorldClasses(ClassTable& classes);

void RegisterClasses() {
    ClassTable& classes = Global<ClassTable>();
    RegisterCardsClasses(classes);
    RegisterCharactersClasses(classes);
    RegisterContentClasses(classes);
    RegisterCoreClasses(classes);
    RegisterEngineClasses(classes);
    RegisterEventsClasses(classes);
    RegisterFeaturesClasses(classes);
    RegisterMergeClasses(classes);
    RegisterOnlineClasses(classes);
    RegisterPresentationClasses(classes);
    RegisterQuestsClasses(classes);
    RegisterScreensClasses(classes);
    RegisterServicesClasses(classes);
    RegisterShopClasses(classes);
    RegisterStateClasses(classes);
    RegisterUiClasses(classes);
    RegisterWorldClasses(classes);
}

} // namespace Source
