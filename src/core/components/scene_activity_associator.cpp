/*
 * Switches on the partner of the first active watched node, or else a fallback, be it a node or a
 * particle system. The base class decides when, from its own enabling or from children that enter
 * and leave a shared set; the derived classes decide what. Nothing polls the watched nodes, so a
 * change among them shows at the next Activate.
 */
#include "core/components/scene_activity_associator.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/stage/particle_system.h"

namespace Source {

namespace {

// Only the first active watched node counts, even when nothing is paired with it.
template <class T>
Handle<T> PartnerOfFirstActive(const Map<Handle<Node>, Handle<T>>& pairs,
                               const Handle<T>& fallback) {
    for (const auto& [watched, partner] : pairs) {
        // With A off, B on without a partner and C on, the result is the fallback and not C's
        // partner.
        if (watched && watched->IsActiveInHierarchy()) return partner ? partner : fallback;
    }
    return fallback;
}

} // namespace

void SceneActivityAssociator::Describe(Fields& fields) { fields("WorksAsGroup", WorksAsGroup); }

void SceneActivityAssociator::OnEnable() {
    // Outside group mode the children still call in as well, so both sources can switch the
    // partner.
    if (!WorksAsGroup) Activate();
}

void SceneActivityAssociator::OnDisable() {
    if (!WorksAsGroup) Deactivate();
}

void SceneActivityAssociatorChild::Describe(Fields& fields) { fields("Parent", Parent); }

void SceneActivityAssociatorChild::OnLoaded() {
    if (!Parent) Parent = GetNode().GetComponentAbove<SceneActivityAssociator>();
}

void SceneActivityAssociatorChild::OnEnable() {
    if (!Parent) return;
    Parent->_activeChildren.Add(this);
    // Runs for each child that is enabled, not just the first, so the choice is made afresh every
    // time.
    Parent->Activate();
}

void SceneActivityAssociatorChild::OnDisable() {
    if (!Parent) return;
    Parent->_activeChildren.Remove(this);
    // The child is removed first, so that the last one to go finds the set empty. While others
    // remain, the earlier choice stands.
    if (Parent->_activeChildren.IsEmpty()) Parent->Deactivate();
}

void ActiveSceneObjectAssociator::Describe(Fields& fields) {
    SceneActivityAssociator::Describe(fields);
    HARTHOLD_FIELDS(fields, Pairs, FallbackObject);
}

void ActiveSceneObjectAssociator::Activate() {
    // Hiding has to come before showing: a node that serves several pairs, or is also the
    // fallback, would otherwise be switched off again.
    Deactivate();
    SetActiveSafe(PartnerOfFirstActive(Pairs, FallbackObject), true);
}

void ActiveSceneObjectAssociator::Deactivate() {
    for (const auto& pair : Pairs) SetActiveSafe(pair.Value, false);
    SetActiveSafe(FallbackObject, false);
}

void ActiveSceneObjectPSAssociator::Describe(Fields& fields) {
    SceneActivityAssociator::Describe(fields);
    HARTHOLD_FIELDS(fields, AllPS, Pairs, FallbackPS);
}

void ActiveSceneObjectPSAssociator::Activate() {
    Deactivate();
    if (const Handle<ParticleSystem> system = PartnerOfFirstActive(Pairs, FallbackPS))
        system->Play();
}

void ActiveSceneObjectPSAssociator::Deactivate() {
    // Goes by AllPS and not by Pairs, so a paired system has to be listed there too if it is to
    // stop.
    for (const Handle<ParticleSystem>& system : AllPS) {
        if (system) system->Stop();
    }
    if (FallbackPS) FallbackPS->Stop();
}

} // namespace Source
