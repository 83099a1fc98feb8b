#include "screens/hud/notice_column.h"

#include "core/scene/coroutine_helper.h"

namespace Source {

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

// A line that is fading out already is left to finish.
void NoticeColumn::Clear() {
    for (const Line& line : _closings.Keys()) line->Close(true);
}

void NoticeColumn::Release(const Line& line) {
    _closings.GetOr(line).Stop();
    _closings.Remove(line);
    line->OnEventLineClicked.Clear();
    _pool.Release(line);
}

} // namespace Source
