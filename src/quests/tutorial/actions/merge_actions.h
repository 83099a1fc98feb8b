// The tutorial actions of the merge board. While one of them waits, the whole board is frozen but
// for the pieces that it points at, and a hand over the board shows what to do with them.
#pragma once

#include "core/events/buses.h"
#include "quests/model/tutorial_action_data.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

class MergeElement;
class MergeElementBaseView;
class MergeInputService;
class MergeTutorialService;
class MergeTutorialWindow;
class MergeWindow;
struct MergeTutorialWindowData;

class TutorialAction_MergeBase : public TutorialAction<TutorialActionData_MergeBase> {
public:
    using TutorialAction::TutorialAction;
    void Execute(Action<> onComplete) final;

protected:
    // Called at once by `Execute`.
    virtual void Subscribe() {}
    // Called in the first frame in which the board's window is found shown.
    virtual void ShowPointer() {}
    // Called as the action ends.
    virtual void Unsubscribe() {}

    // Ends the action: frees the board, takes the hand away and calls back.
    void CompleteAction();
    template <class E, class F> void Listen(F handler) {
        _tokens.Add(ServiceEventBus::Subscribe(Action<E>(this, std::move(handler))));
    }
    // The pieces to point at; each of them is freed from the freeze.
    List<Shared<MergeElement>> FindElements() const;
    Handle<MergeElementBaseView> ViewOf(const MergeElement& element) const;
    void ShowHand(const MergeTutorialWindowData& data) const;
    static bool IsPiece(const MergeElement& element, MergeElementType type,
                        const std::string& clarifyType, int level);

    Handle<MergeTutorialService> _tutorialService;
    Handle<MergeWindow> _mergeWindow;

private:
    Routine WaitForBoard(bool isClosing);
    void OnBoardClosed();
    void Release();
    void OnTutorialActive(bool isActive);

    Subscriptions _tokens;
    Action<> _onComplete;
    RoutineHandle _pointing;
};

// Shows a drag from one of two equal pieces to the other, until two of them are merged.
class TutorialAction_MergeElements final : public TutorialAction_MergeBase {
public:
    using Record = TutorialActionData_MergeElements;
    explicit TutorialAction_MergeElements(Shared<Record> data)
        : TutorialAction_MergeBase(std::move(data)) {}

private:
    void Subscribe() override;
    void ShowPointer() override;
    void Unsubscribe() override;
    void OnDragStartEnd(const Shared<MergeElement>& element, bool isDragStart);

    Handle<MergeInputService> _inputService;
    Handle<MergeTutorialWindow> _tutorialWindow;
    List<Handle<MergeElementBaseView>> _views;
};

// Points at a piece until it is tapped.
class TutorialAction_MergeSelect final : public TutorialAction_MergeBase {
public:
    using Record = TutorialActionData_MergeSelect;
    explicit TutorialAction_MergeSelect(Shared<Record> data)
        : TutorialAction_MergeBase(std::move(data)) {}

private:
    void Subscribe() override;
    void ShowPointer() override;
};

// Points at a spawner until it drops the piece that the record names.
class TutorialAction_MergeSpawn final : public TutorialAction_MergeBase {
public:
    using Record = TutorialActionData_MergeSpawn;
    explicit TutorialAction_MergeSpawn(Shared<Record> data)
        : TutorialAction_MergeBase(data), _spawn(std::move(data)) {}

private:
    void Subscribe() override;
    void ShowPointer() override;

    const Shared<Record> _spawn;
};

class TutorialAction_ModifyMergeEnergy final
    : public InstantTutorialAction<TutorialActionData_ModifyMergeEnergy> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

} // namespace Source
