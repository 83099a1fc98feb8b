/*
 * Escape sets the leaving flag and the animator's parameter together, and releases the car to the
 * pool after a delay. While the flag is set, further calls do nothing, so one departure starts one
 * release.
 */
#include "presentation/vehicles/rich_guy_transport.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "engine/stage/animator.h"

namespace Source {

void RichGuyTransport::Describe(Fields& fields) {
    fields.Required("_animator", _animator);
    HARTHOLD_FIELDS(fields, _richGuySpawnDelay, _escapeReleaseDelay);
    fields.Required("_characterExitPos", _characterExitPos);
}

void RichGuyTransport::Escape() {
    if (_isLeaving || !IsActiveAndEnabled()) return;
    SetLeaving(true);
    CoroutineExtensions::After(this, _escapeReleaseDelay,
                               {this, [this] { ObjectPoolExtensions::Release(this); }});
}

// Also called with false on return to the pool, so that a reused car can escape again.
void RichGuyTransport::SetLeaving(bool isLeaving) {
    _isLeaving = isLeaving;
    _animator->SetBool("IsLeaving", isLeaving);
}

} // namespace Source
