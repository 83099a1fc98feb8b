/*
 * Gives each spawned guest or employee a pooled widget and takes it back when the character is
 * destroyed. Awake builds the pools before subscribing to spawns, so the handler finds them ready.
 */
#include "screens/world/character_world_widgets_container.h"

#include "characters/employees/employee_character.h"
#include "characters/guests/guest_character.h"
#include "characters/model/character_events.h"
#include "characters/views/guest_character_view.h"
#include "characters/views/staff_views.h"
#include "engine/data/codec.h"

namespace Source {

void CharacterWorldWidgetsContainer::Describe(Fields& fields) {
    fields.Required("Root", Root);
    fields.Required("GuestWidgetTemplate", GuestWidgetTemplate);
    fields.Required("EmployeeWidgetTemplate", EmployeeWidgetTemplate);
    fields.Required("SpeechBubbleWidgetTemplate", SpeechBubbleWidgetTemplate);
}

void CharacterWorldWidgetsContainer::Awake() {
    _guestWidgetsPool = {Root, GuestWidgetTemplate};
    _employeeWidgetsPool = {Root, EmployeeWidgetTemplate};
    // Shared, unlike the other two pools, because guest widgets and the handlers of open bubbles
    // hold it as well.
    _speechBubbleWidgetsPool =
        Make<UIPool<CharacterSpeechBubbleWidget>>(Root, SpeechBubbleWidgetTemplate);
    _subscription = ServiceEventBus::Subscribe<EventCharacterSpawned>(
        {this, &CharacterWorldWidgetsContainer::OnCharacterSpawned});
}

// The return is arranged together with the loan, so callers need only set the widget up. The
// handler keeps a reference to the pool, which therefore has to be a member and not a temporary.
template <class T>
Handle<T> CharacterWorldWidgetsContainer::Lend(UIPool<T>& pool, ICharacter& character) {
    const Handle<T> widget = pool.Get();
    character.OnNextDestroy.Add(this, [&pool, widget] { pool.Put(widget, false); });
    return widget;
}

void CharacterWorldWidgetsContainer::OnCharacterSpawned(const EventCharacterSpawned& e) {
    // A character of neither kind gets no widget.
    if (e.Character.As<GuestCharacter>())
        Lend(_guestWidgetsPool, *e.Character)
            ->Set(e.View.As<GuestCharacterView>(), _speechBubbleWidgetsPool);
    else if (e.Character.As<EmployeeCharacter>())
        Lend(_employeeWidgetsPool, *e.Character)->Set(e.View.As<EmployeeCharacterView>());
}

} // namespace Source
