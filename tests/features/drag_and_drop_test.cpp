/*
 * Drives a draggable piece between two holders with simulated pointer input, one step of the game
 * after each action. While dragged, the piece hangs under the screen canvas; a drop puts it into
 * an empty holder or sends it back. The holders' snap and remove events go into one shared list,
 * so the tests can check which moves were announced and in what order.
 */
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/rect_transform.h"
#include "features/drag_and_drop/drag_holder.h"
#include "features/drag_and_drop/draggable.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class DragAndDropTest : public GameTest {
protected:
    static constexpr Vec2 Left{200, 900}, Right{800, 900}, Nowhere{500, 1300};

    void SetUp() override {
        StartGame();
        LeftHolder = AddHolder("left", Left);
        RightHolder = AddHolder("right", Right);
        Piece = AddBox(Left)->AddComponent<Draggable>();
        LeftHolder->Snap(Piece);
        // Putting the piece into the left holder has already been announced, so the list is
        // emptied before a test begins.
        Heard.Clear();
        Step();
    }

    static Handle<Node> AddBox(Vec2 at) {
        const auto box = Node::Create("Box", &PopupManager::Instance()->GetCanvas()->GetNode());
        RectTransform::Of(*box).SetAnchor(Anchor::Center);
        RectTransform::Of(*box).SetSize({160, 160});
        box->SetPosition({at.x, at.y, 0});
        box->AddComponent<Image>();
        return box;
    }

    Handle<DragHolder> AddHolder(const std::string& name, Vec2 at) {
        const auto holder = AddBox(at)->AddComponent<DragHolder>();
        holder->Holder = &holder->GetNode();
        // The name is captured by copy, because the string it refers to is gone once the caller's
        // statement ends.
        holder->OnSnap.Add(this, [this, name] { Heard.Add("into " + name); });
        holder->OnRemove.Add(this, [this, name] { Heard.Add("out of " + name); });
        return holder;
    }

    // Passes over the empty spot on the way, so the piece is seen in mid-drag even when it ends
    // where it began.
    void Drag(Vec2 from, Vec2 to) {
        Input::Feed::Press(from), Step();
        Input::Feed::Move(Nowhere), Step();
        EXPECT_EQ(Piece->GetNode().Parent(), &PopupManager::Instance()->ScreenCanvas->GetNode());
        Input::Feed::Move(to), Step();
        Input::Feed::Release(to), Step();
    }

    bool RestsIn(const Handle<DragHolder>& holder) const {
        return holder->SnapObject() == Piece && Piece->GetNode().Parent() == holder->Holder &&
               Piece->GetNode().LocalPosition() == Vec3{} && !Piece->IsDragged();
    }

    Handle<DragHolder> LeftHolder, RightHolder;
    Handle<Draggable> Piece;
    List<std::string> Heard;
};

} // namespace

TEST_F(DragAndDropTest, AnEmptyHolderTakesThePieceOver) {
    Drag(Left, Right);
    EXPECT_TRUE(RestsIn(RightHolder));
    EXPECT_TRUE(LeftHolder->IsEmpty());

    // The event is raised by hand, and the holder must let go of the piece in response.
    Piece->Destroyed(Piece);
    EXPECT_TRUE(RightHolder->IsEmpty());
    EXPECT_EQ(Join(Heard, ", "), "out of left, into right, out of right");
}

TEST_F(DragAndDropTest, AnyOtherDropSendsThePieceBackUnannounced) {
    RightHolder->Snap(AddBox(Right)->AddComponent<Draggable>());
    Heard.Clear();
    // An occupied holder, empty space and the piece's own holder, in turn.
    for (const Vec2 target : {Right, Nowhere, Left}) {
        Drag(Left, target);
        EXPECT_TRUE(RestsIn(LeftHolder));
    }
    EXPECT_TRUE(Heard.IsEmpty());
}

TEST_F(DragAndDropTest, APieceWithoutAHolderStaysWhereItIsDropped) {
    LeftHolder->Drop();
    // With the holder emptied and the last parent cleared, the piece has nowhere to return to.
    Piece->LastParent = nullptr;
    Drag(Left, Nowhere);
    EXPECT_LT(Distance(RectTransform::Of(Piece->GetNode()).ScreenRect().Center(), Nowhere), 0.1f);
    EXPECT_EQ(Join(Heard, ", "), "out of left");
}

TEST_F(DragAndDropTest, AReleaseEndsADragWhoseEndIsLost) {
    Input::Feed::Press(Nowhere), Step();
    // The pointer is pressed away from the piece and the drag is started by direct calls, with no
    // call to end it. The release must finish it at the last dragged position, the right holder,
    // not where the pointer is.
    Piece->OnBeginDrag({});
    Piece->OnDrag({.Position = Right});
    Input::Feed::Release(Nowhere), Step();
    EXPECT_TRUE(RestsIn(RightHolder));
}

} // namespace Testing
