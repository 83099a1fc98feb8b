// Each of these moves a tutorial element onto one entry of a list that a window builds as it opens.
#pragma once

#include "engine/widgets/rect_transform.h"
#include "ui/widgets/tutorial_refresh_element.h"

namespace Source {

class TutorialElement;

class TutorialListElement : public TutorialRefreshElement {
public:
    void Describe(Fields& fields) override;

protected:
    // The entries in use, also while their window is still hidden.
    template <class T> List<Handle<T>> Entries() const {
        return _contentParent->GetComponentsBelow<T>(Inactive::Include)
            .Where([](const auto& entry) { return entry->GetNode().IsActiveSelf(); });
    }
    // Stays where it is, and gives none, when the list is too short.
    template <class T>
    Handle<T> MoveInto(const List<Handle<T>>& entries, Keep keep = Keep::LocalPose) {
        if (!entries.HasIndex(_index)) return nullptr;
        GetNode().SetParent(&entries[_index]->GetNode(), keep);
        return entries[_index];
    }
    int Index() const { return _index; }
    RectTransform& OwnRect() const {
        return _rectTransform ? *_rectTransform : RectTransform::Of(GetNode());
    }

private:
    Handle<RectTransform> _rectTransform;
    Handle<Node> _contentParent;
    int _index = 0;
};

// Over the travel or buy button of a regular location.
class TutorialElementLocationsParentHelper : public TutorialListElement {
public:
    void Refresh() override;
};

// Over the hand-in button of an order; a tap through the tutorial hands the order in.
class TutorialElementMergeOrderParentHelper : public TutorialListElement {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    Handle<TutorialElement> _tutorialElement;
};

// Over the claim button of a task.
class TutorialElementQuestsParentHelper : public TutorialListElement {
public:
    void Refresh() override;
};

class TutorialElementUpgradeParentHelper : public TutorialListElement {
public:
    void Refresh() override;
};

} // namespace Source
