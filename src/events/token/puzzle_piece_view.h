// One cell of a token event's puzzle: a cover over the picture, with what is drawn over the cover.
#pragma once

#include "ui/elements/initable.h"

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Source {

class PuzzlePieceView : public IInitable {
public:
    void Describe(Fields& fields) override;
    // Without a list of its own, the cell's direct children are what is drawn over it.
    void OnLoaded() override;

    void Init() override;
    // Uncovers the picture beneath the cell.
    void Open();

    const Handle<Engine::Image>& Image() const { return _image; }

private:
    Handle<Engine::Image> _image;
    List<Handle<Node>> _additionalObjects;
};

} // namespace Source
