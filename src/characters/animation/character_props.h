// The things that characters hold, and the animator states that show them.
#pragma once

#include "core/prelude.h"
#include "core/scene/engine_object_extensions.h"
#include "engine/stage/animator.h"

namespace Source {

// Sets of flags, in which `None` is a flag like any other.
// clang-format off
ENGINE_ENUM(EmployeePropType,
    None = 1 << 0, Scissors = 1 << 1, Broom = 1 << 2, Pen = 1 << 3, CookAxe = 1 << 4,
    CookKnife = 1 << 5, CookPan = 1 << 6, CookSpoon = 1 << 7, BarRag = 1 << 8, BarCup = 1 << 9,
    CleaningTruck = 1 << 10, CatapultLever = 1 << 11, FishingRod = 1 << 12, HandFan = 1 << 13,
    CookKnifeVfx = 1 << 14, Sword = 1 << 15, BreweryBarrel = 1 << 16, Scroll = 1 << 17,
    Feather = 1 << 18, BakerShovel = 1 << 19, Dough = 1 << 20, Brush = 1 << 21, Palette = 1 << 22,
    Icecream = 1 << 23, IcecreamSpoon = 1 << 24, Jointer = 1 << 25, KayaksPaddle = 1 << 26,
    CleaningSweepVfx = 1 << 27, Popcorn = 1 << 28);

// The bits are separate from EmployeePropType's even where the names agree: Sword is 1 << 4 = 16
// here but 1 << 15 = 32768 there, so a value must not pass from one to the other through an int.
ENGINE_ENUM(GuestPropType,
    None = 1 << 0, BeerCup = 1 << 1, WineGlass = 1 << 2, ChikenLeg = 1 << 3, Sword = 1 << 4,
    FishingRod = 1 << 5, Cup = 1 << 6, SurfBoard = 1 << 7, KayaksPaddle = 1 << 8,
    Flippers_L = 1 << 9, Flippers_R = 1 << 10, Pen = 1 << 11, Letters = 1 << 12, Dart = 1 << 13,
    Crossbow = 1 << 14, Wings = 1 << 15, Tube = 1 << 16, Test_tube = 1 << 17, MagicWand = 1 << 18,
    OpenedBook = 1 << 19, AnimalFood = 1 << 20, Sponge = 1 << 21, AlchemySpoon = 1 << 22,
    ClosedBook = 1 << 23, ScrollList = 1 << 24);
// clang-format on

template <class Flags> struct PropsPair {
    // May combine several flags. At zero it is within every set, so ShowProps and HideProps act on
    // the prop whatever they are given.
    Flags Type{};
    Handle<Node> Prop;

    bool IsWithin(Flags props) const {
        // True when no flag of Type lies outside props. For a Type of CookPan | CookSpoon = 64 |
        // 128 = 192, asking for CookPan alone leaves 192 & ~64 = 128, so false; asking for both
        // leaves 0, so true.
        return (static_cast<int>(Type) & ~static_cast<int>(props)) == 0;
    }
    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Prop); }
};

using EmployeePropsPair = PropsPair<EmployeePropType>;
using GuestPropsPair = PropsPair<GuestPropType>;

// Sits on the animator's node.
template <class Flags> class PropsActivator : public Component {
public:
    // Hides all others.
    void ShowProps(Flags props) const {
        // If two pairs name the same node, the later one in the list decides whether it shows.
        for (const auto& pair : _propsPairs) SetActiveSafe(pair.Prop, pair.IsWithin(props));
    }
    void HideProps(Flags props) const {
        for (const auto& pair : _propsPairs) {
            // The same test as in ShowProps, so the same set hides just what that call showed;
            // other props keep their state.
            if (pair.IsWithin(props)) SetActiveSafe(pair.Prop, false);
        }
    }
    void HideAllProps() const {
        for (const auto& pair : _propsPairs) SetActiveSafe(pair.Prop, false);
    }

protected:
    List<PropsPair<Flags>> _propsPairs;
};

class EmployeePropsActivator : public PropsActivator<EmployeePropType> {
public:
    void Describe(Fields& fields) override;
};

class GuestPropsActivator : public PropsActivator<GuestPropType> {
public:
    void Describe(Fields& fields) override;
};

class EmployeePropsAnimatorBehavior : public StateBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;

private:
    // None is bit 0, not an empty set. With this default, entering the state hides each prop whose
    // Type has any other flag.
    EmployeePropType _propsToEnable = EmployeePropType::None;
    bool _disableOnStateExit = true;
};

class GuestPropsAnimatorBehavior : public StateBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;

private:
    GuestPropType _propsToEnable = GuestPropType::None;
    // Off by default, so a guest state hides its props on leaving, as an employee state does by
    // default.
    bool _keepPropsOnStateExit = false;
};

} // namespace Source
