// One thing that a tutorial step does. An action is made once and may be executed again.
#pragma once

#include "quests/model/tutorial_module_data.h"

namespace Source {

class ITutorialAction : public Object {
public:
    // Calls back once, possibly before it returns.
    virtual void Execute(Action<> onComplete) = 0;
    // Finishes at once, where the action has a way to.
    virtual void CheatExecute() {}
};

template <class T> class TutorialAction : public ITutorialAction {
public:
    using Record = T;
    explicit TutorialAction(Shared<T> data) : Data(std::move(data)) {}

protected:
    const Shared<T> Data;
};

// An action that is done as soon as it has acted.
template <class T> class InstantTutorialAction : public TutorialAction<T> {
public:
    using TutorialAction<T>::TutorialAction;
    void Execute(Action<> onComplete) final {
        Act();
        onComplete();
    }

private:
    virtual void Act() = 0;
};

// An action that keeps its callback until something has happened.
template <class T> class WaitingTutorialAction : public TutorialAction<T> {
public:
    using TutorialAction<T>::TutorialAction;
    void Execute(Action<> onComplete) final {
        _onComplete = std::move(onComplete);
        Begin();
    }

protected:
    // Only the first call after each `Begin` counts.
    void Finish() { std::exchange(_onComplete, {})(); }
    Action<> Finisher() { return {this, &WaitingTutorialAction::Finish}; }
    bool IsWaiting() const { return static_cast<bool>(_onComplete); }

private:
    virtual void Begin() = 0;

    Action<> _onComplete;
};

// Every lock of the tutorial is held under this one name, so that a stop can release them all.
const void* TutorialBlocker();

// The first of `Kinds` whose `Record` is exactly the class of `data`, made from `leading` and it.
template <class Base, class... Kinds, class Data, class... Leading>
Shared<Base> MakeKindFor(const Shared<Data>& data, const Leading&... leading) {
    if (!data) return nullptr;
    const Data& record = *data;
    Shared<Base> made;
    const auto tryKind = [&]<class Kind>() {
        if (typeid(record) != typeid(typename Kind::Record)) return;
        made = Make<Kind>(leading..., data.template As<typename Kind::Record>());
    };
    (tryKind.template operator()<Kinds>(), ...);
    return made;
}

namespace TutorialActionsFactory {
// None for a record of no known kind.
Shared<ITutorialAction> CreateTutorialAction(const Shared<TutorialActionData>& data);
} // namespace TutorialActionsFactory

} // namespace Source
