/*
 * Matches a garment's bones to a skeleton by node name and switches the sprites of its parts. The
 * skeleton's names are cached when it loads, and fitting looks each garment bone up in that cache,
 * so the cache has to be rebuilt after nodes are added or renamed.
 */
#include "characters/views/guest_character_skin.h"

#include "engine/stage/renderer.h"

namespace Source {

void SkinnedSprites::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Bones, _sprites); }

void SkinnedSprites::OnLoaded() {
    // Inactive nodes are included, so that SetDrawn also reaches sprites that are switched off at
    // load time. Sprites added later are not in the list.
    _sprites = GetNode().GetComponentsBelow<SpriteRenderer>(Inactive::Include);
}

void SkinnedSprites::SetDrawn(bool isDrawn) {
    for (const Handle<SpriteRenderer>& sprite : _sprites) sprite->SetEnabled(isDrawn);
}

bool SkinnedSprites::IsDrawn() const {
    // One sprite that is enabled on an active node is enough. An empty list counts as not drawn.
    return _sprites.Any([](const auto& sprite) { return sprite->IsActiveAndEnabled(); });
}

void SkeletonBonesDictionaryContainer::Describe(Fields& fields) {
    fields.Required("SkeletonRoot", SkeletonRoot);
    fields("SkeletonLookup", SkeletonLookup);
}

void SkeletonBonesDictionaryContainer::CacheSkeleton() {
    // Cleared first, so that a second pass does not collide with the names from the first.
    SkeletonLookup.Clear();
    AddBones(*SkeletonRoot);
}

void SkeletonBonesDictionaryContainer::AddBones(Node& bone) {
    SkeletonLookup.Add(bone.Name(), &bone);
    for (const Handle<Node>& child : bone.Children()) AddBones(*child);
}

void GuestCharacterSkin::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, HeadRenderer, BodyRenderer);
}

void GuestCharacterSkin::FitTo(const SkeletonBonesDictionaryContainer& migrator) {
    if (HeadRenderer) Fit(migrator, *HeadRenderer);
    if (BodyRenderer) Fit(migrator, *BodyRenderer);
}

void GuestCharacterSkin::Fit(const SkeletonBonesDictionaryContainer& migrator,
                             SkinnedSprites& renderer) {
    for (const Handle<Node>& bone : renderer.Bones) {
        const Handle<Node> namesake = migrator.SkeletonLookup.GetOr(bone->Name());
        if (!namesake) {
            Log::Error(Format("[View] bone {0} not found while fitting skinned part {1} from skin "
                              "{2} to {3}",
                              bone->Name(), renderer.GetNode().Name(), GetNode().Name(),
                              migrator.GetNode().Name()));
            // A bone without a namesake keeps its own pose, and the remaining bones are still
            // fitted.
            continue;
        }
        // These are poses relative to the parent, so the result does not depend on where the
        // garment or the skeleton stands in the world.
        bone->SetLocalPosition(namesake->LocalPosition());
        bone->SetLocalRotation(namesake->LocalRotation());
        bone->SetLocalScale(namesake->LocalScale());
    }
}

} // namespace Source
