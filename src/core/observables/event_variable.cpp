#include "core/observables/event_variable.h"

namespace Source {

void Disposables::Dispose() {
    for (ObservableDisposable& item : std::exchange(_items, {})) item.Dispose();
}

} // namespace Source
