// One supervisor card with its bonus, and where it serves; with the buttons to choose it or to
// take it out of its building.
#pragma once

#include "cards/model/supervisor_view_origin.h"
#include "cards/model/supervisor_widget_state.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class CardItemWidget;

// The card, and whether it is to serve.
using SupervisorAssignationChanged = Signal<Shared<Card>, bool>;

class SupervisorWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<SupervisorViewOrigin>& supervisor, SupervisorWidgetState state);
    const Shared<SupervisorViewOrigin>& Supervisor() const { return _supervisor; }
    void RemoveAllListeners() { OnSupervisorAssignationChanged.Clear(); }
    void PoolReset() override;

    SupervisorAssignationChanged OnSupervisorAssignationChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAssign() { Raise(true); }
    void OnUnassign() { Raise(false); }
    void Raise(bool isAssigned);

    Handle<CardItemWidget> _card;
    Handle<Text> _name, _title, _bonusDescription;
    Handle<Button> _assignButton, _unassignButton;
    Handle<Image> _tavernIcon;
    Handle<Text> _tavernName;

    Shared<SupervisorViewOrigin> _supervisor;
};

} // namespace Source
