/*
 * Connects animator states to the props on the animator's node. Entering a state shows its set of
 * props through the node's activator, and leaving it hides that set unless the state is set up to
 * keep it. Without an activator on the node, nothing happens.
 */
#include "characters/animation/character_props.h"

namespace Source {

void EmployeePropsActivator::Describe(Fields& fields) { fields("_propsPairs", _propsPairs); }

void GuestPropsActivator::Describe(Fields& fields) { fields("_propsPairs", _propsPairs); }

void EmployeePropsAnimatorBehavior::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _propsToEnable, _disableOnStateExit);
}

void EmployeePropsAnimatorBehavior::OnStateEnter(Animator& animator) {
    if (const auto activator = animator.GetNode().GetComponent<EmployeePropsActivator>())
        activator->ShowProps(_propsToEnable);
}

void EmployeePropsAnimatorBehavior::OnStateExit(Animator& animator) {
    const auto activator = animator.GetNode().GetComponent<EmployeePropsActivator>();
    // Here the setting asks for hiding, while the guest version's asks for keeping, so the same
    // value means the opposite in the two.
    if (activator && _disableOnStateExit) activator->HideProps(_propsToEnable);
}

void GuestPropsAnimatorBehavior::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _propsToEnable, _keepPropsOnStateExit);
}

void GuestPropsAnimatorBehavior::OnStateEnter(Animator& animator) {
    if (const auto activator = animator.GetNode().GetComponent<GuestPropsActivator>())
        activator->ShowProps(_propsToEnable);
}

void GuestPropsAnimatorBehavior::OnStateExit(Animator& animator) {
    const auto activator = animator.GetNode().GetComponent<GuestPropsActivator>();
    if (activator && !_keepPropsOnStateExit) activator->HideProps(_propsToEnable);
}

} // namespace Source
