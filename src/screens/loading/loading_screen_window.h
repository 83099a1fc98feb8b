// Covers the game while a location is loaded or replaced, and shows how far a download has come.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

struct EventContentLoadFileProgressChanged;
struct EventContentLoadProgressChanged;

class LoadingScreenWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::LoadingScreenWindow; }
    bool IsTopMost() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnProgressChanged(const EventContentLoadProgressChanged& e);
    void OnFileProgressChanged(const EventContentLoadFileProgressChanged& e);

    Handle<Node> _downloadPanel;
    Handle<Text> _totalProgressText, _fileProgressText;
};

} // namespace Source
