// Lists the owned supervisors that fit one building, with the building's own supervisor above
// them. Its argument is a `SelectSupervisorWindow::Args`.
#pragma once

#include "cards/model/supervisor_view_origin.h"
#include "core/pools/ui_pool.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class SupervisorWidget;

class SelectSupervisorWindow : public AbstractPopupBase {
public:
    using Args = SelectSupervisorWindowArgs;

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SelectSupervisorWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    // Takes these arguments for the next drawing, and draws nothing now.
    void UpdateArgs(Args args) { _args = std::move(args); }
    const Args& CurrentArgs() const { return _args; }
    const UIPool<SupervisorWidget>& ListWidgets() const { return _pool; }
    const Handle<SupervisorWidget>& AssignedSupervisorView() const {
        return _assignedSupervisorView;
    }

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;

    void Draw();
    void DetachCallbacks();
    void OnSupervisorsUpdated();
    void OnAssignationChanged(const Shared<Card>& card, bool isAssigned);
    void PublishChange(const Shared<Card>& card, bool isAssigned) const;

    Handle<Node> _noAssignedSupervisorContent;
    Handle<SupervisorWidget> _assignedSupervisorView;
    Handle<Node> _supervisorsRoot;
    Handle<SupervisorWidget> _supervisorTemplate;

    UIPool<SupervisorWidget> _pool;
    Args _args;
};

} // namespace Source
