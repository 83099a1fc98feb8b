/*
 * Takes lines from a pool and brings them back. Show opens a line and schedules its closing, and
 * the end of that closing leads to Release, which drops whatever was tied to the line.
 */
#include "screens/hud/notice_column.h"

#include "core/scene/coroutine_helper.h"
#include "ui/localization/lang.h"

namespace Source {

NoticeColumn::NoticeColumn(Handle<Node> root) : _pool(std::move(root)) {
    Lang::OnSuccessSwitch().Add(this, [this] { WriteAgain(); });
}

NoticeColumn::Line NoticeColumn::Take(const Line& original) {
    const Line line = _pool.Spawn(original);
    line->Init();
    line->GetNode().SetAsLastSibling();
    return line;
}

void NoticeColumn::Show(const Line& line, float seconds) {
    line->Open();
    line->OnNextEndClose.Add(this, [this, line] { Release(line); });
    _closings.Set(line, CoroutineHelper::After(seconds, {line, [line] { line->Close(); }}));
}

void NoticeColumn::Show(const Line& line, float seconds, Writer write) {
    line->SetText(write());
    _writers.Set(line, std::move(write));
    Show(line, seconds);
}

void NoticeColumn::WriteAgain() {
    // Only lines shown with a writer are here; the others keep their text.
    for (const auto& [line, write] : _writers) line->SetText(write());
}

// A line that is fading out already is left to finish.
void NoticeColumn::Clear() {
    for (const Line& line : _closings.Keys()) line->Close(true);
}

void NoticeColumn::Release(const Line& line) {
    // A line closed early still has its timer pending, which would otherwise close it during its
    // next use.
    _closings.GetOr(line).Stop();
    _closings.Remove(line);
    _writers.Remove(line);
    // Otherwise a reused line would still answer taps for its former notice.
    line->OnEventLineClicked.Clear();
    _pool.Release(line);
}

} // namespace Source
