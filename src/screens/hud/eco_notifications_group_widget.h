// Reports each game hour's income, spending and production in short lines.
#pragma once

#include "screens/hud/notice_column.h"
#include "world/model/building_roles.h"

namespace Source {

struct EventPassiveIncomeProduced;
struct EventPassiveSpendingProduced;
struct EventShowResourceFlow;

class EcoNotificationsGroupWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

private:
    void OnInit() override { _lines = Make<NoticeColumn>(_infoLinesRoot); }
    void OnEnable() override;
    void VClose(bool instantly) override;
    void OnIncomeProduced(const EventPassiveIncomeProduced& e);
    void OnSpendingProduced(const EventPassiveSpendingProduced& e);
    void OnResourceFlow(const EventShowResourceFlow& e);
    void ShowSpendingWidget();
    void ShowLine(const Handle<InfoLineWidget>& original, NoticeColumn::Writer write);

    Handle<InfoLineWidget> _incomeLineTemplate;
    Handle<InfoLineWidget> _spendingLineTemplate;
    Handle<InfoLineWidget> _beerProductionLineTemplate;
    Handle<InfoLineWidget> _breadProductionLineTemplate;
    Handle<Node> _infoLinesRoot;
    Shared<NoticeColumn> _lines;
    // Gathered over one frame, so that each kind gets a single line.
    Map<PeriodicMoneySpendingObjectType, float> _spendingLookup;
};

} // namespace Source
