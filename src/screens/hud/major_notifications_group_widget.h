// Tells that employees have resigned. A tap on a notice leads to the staff of that service.
#pragma once

#include "screens/hud/notice_column.h"

namespace Source {

struct EventEmployeesResigned;

class MajorNotificationsGroupWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

private:
    void OnInit() override { _lines = Make<NoticeColumn>(_root); }
    void OnEnable() override;
    void OnEmployeesResigned(const EventEmployeesResigned& e);

    Handle<Node> _root;
    Handle<InfoLineWidget> _resignNotificationTemplate;
    Shared<NoticeColumn> _lines;
};

} // namespace Source
