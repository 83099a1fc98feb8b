#include "core/observables/event_variable.h"

namespace Source {

// The list is taken out before the first removal, which may run any code, this collection's too.
void Disposables::Dispose() {
    List<Action<>> removals = std::exchange(_removals, {});
    for (const Action<>& removal : removals.Std()) removal();
    removals.Clear();
    if (_removals.IsEmpty()) _removals = std::move(removals);
}

} // namespace Source
