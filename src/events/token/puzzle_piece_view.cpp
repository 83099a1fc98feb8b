/*
 * Finds the cell's cover image on its own node, shows it at Init and hides it with the objects
 * over it at Open.
 */
#include "events/token/puzzle_piece_view.h"

#include "engine/scene/node.h"
#include "engine/widgets/image.h"

namespace Source {

void PuzzlePieceView::Describe(Fields& fields) {
    IInitable::Describe(fields);
    fields("_additionalObjects", _additionalObjects);
}

void PuzzlePieceView::OnLoaded() {
    if (_additionalObjects.IsEmpty()) _additionalObjects = GetNode().Children();
}

void PuzzlePieceView::Init() {
    _image = GetNode().GetComponent<Engine::Image>();
    if (_image) _image->SetEnabled(true);
}

// Without Init before it, Open has no image to hide.
void PuzzlePieceView::Open() {
    for (const auto& node : _additionalObjects) {
        if (node) node->SetActive(false);
    }
    if (_image) _image->SetEnabled(false);
}

} // namespace Source
