/*
 * Plays the particles on spawning; a fade stops them and releases the view after a delay.
 */
#include "features/bonuses/epic_service_item_view.h"

#include "core/pools/object_pool_extensions.h"
#include "engine/stage/particle_system.h"

namespace Source {

void EpicServiceItemView::Describe(Fields& fields) { fields.Required("_particles", _particles); }

void EpicServiceItemView::OnSpawnFromPool() {
    // A release still pending from an earlier fade would take the respawned view away.
    CoroutineHelper::Stop(_release);
    _particles->Play();
}

void EpicServiceItemView::Fade() {
    _particles->Stop();
    _release = CoroutineHelper::After(FadeSeconds,
                                      {this, [this] { ObjectPoolExtensions::Release(this); }});
}

} // namespace Source
