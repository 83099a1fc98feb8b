// Gives each guest and each employee a widget, from their spawning until they are destroyed.
#pragma once

#include "screens/world/character_world_widgets.h"

namespace Source {

class ICharacter;
struct EventCharacterSpawned;

// The component holds one pool per widget kind and a spawn handler that works with them; the
// templates are public so that Describe can fill them from data.
class CharacterWorldWidgetsContainer : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Node> Root;
    Handle<GuestCharacterWorldWidget> GuestWidgetTemplate;
    Handle<EmployeeCharacterWorldWidget> EmployeeWidgetTemplate;
    Handle<CharacterSpeechBubbleWidget> SpeechBubbleWidgetTemplate;

private:
    void Awake() override;
    // The subscription lasts until destruction, so disabling the component does not end it.
    void OnDestroy() override { ServiceEventBus::Unsubscribe(_subscription); }
    void OnCharacterSpawned(const EventCharacterSpawned& e);
    // One body serves both the guest and the employee pool, whose widget types differ.
    template <class T> Handle<T> Lend(UIPool<T>& pool, ICharacter& character);

    UIPool<GuestCharacterWorldWidget> _guestWidgetsPool;
    UIPool<EmployeeCharacterWorldWidget> _employeeWidgetsPool;
    GuestCharacterWorldWidget::BubblePool _speechBubbleWidgetsPool;
    SubscriptionToken _subscription;
};

} // namespace Source
