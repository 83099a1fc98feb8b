#include "core/time/network_time_helper.h"
#include "engine/assets/asset_library.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/layout/stack.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/text.h"
#include "events/calendar/event_calendar_service.h"
#include "events/calendar/event_calendar_widgets.h"
#include "events/model/live_events.h"
#include "features/landmarks/landmark_upgrade.h"
#include "features/model/feature_save_records.h"
#include "features/piggy_bank/piggy_bank_notify_widget.h"
#include "features/piggy_bank/piggy_bank_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/mentor/mentor_dialog_widget.h"
#include "quests/windows/quest_task_widget.h"
#include "screens/management/landmark_panel.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "services/prompts/gdpr_window.h"
#include "shop/model/iap_item_info.h"
#include "shop/widgets/marketing_button_group.h"
#include "state/model/events/income_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/wallet/currency_system.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/saved_progress.h"
#include "support/text_lines.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/buildings/utility_buildings.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace Testing {
namespace {

constexpr float SizeTolerance = 0.01f;

// A label that the player can see must hold its text, shrunk at most as far as it may, and
// break only between words.
void ExpectEveryTextFits(const Node& root, LanguageCode language) {
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const Vec2 size = label->GetRect().Size();
        if (label->PlainText().empty() || size.x <= 0 || size.y <= 0) continue;
        EXPECT_TRUE(label->Fits())
            << NameOf(language) << ": " << label->GetNode().Path() << " holds \""
            << label->PlainText() << "\" in " << size.x << " x " << size.y << ", but needs "
            << label->Block().Size.x << " x " << label->Block().Size.y
            << (label->Block().HasCutWord ? " and cuts a word" : "");
    }
}

// The height that the template gives a label itself (a field of one line) or the row that it
// stands in; nothing where the height follows the content.
std::optional<float> GivenHeightOf(const Text& label) {
    const auto given = [](const Node& node) -> std::optional<float> {
        if (const auto* rect = node.GetComponent<RectTransform>().Get())
            if (const auto own = rect->OwnSize(Axis::Vertical)) return own;
        if (const auto* element = node.GetComponent<LayoutElement>().Get())
            return element->PreferredSize(Axis::Vertical);
        return std::nullopt;
    };
    if (const auto own = given(label.GetNode())) return own;
    const Handle<Node> parent = label.GetNode().Parent();
    if (parent && parent->GetComponent<Row>()) return given(*parent);
    return std::nullopt;
}

// A label in a field or a row whose template gives it a height of less than one line and a half
// at the size the label is written in is laid out for one line, and takes no second: there it
// could only shrink to hold two, and the line that wraps reads as two labels. A field near two
// lines high may be meant for two lines a little shrunk, and is left to the pictures too. Where the
// height follows the content, a label may be meant to wrap (the staff row's wage line is), and that
// is left to the pictures; so are breaks that the text writes itself.
void ExpectOneLineLabelsKeepToOneLine(const Node& root, LanguageCode language) {
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const std::string shown = label->PlainText();
        const std::optional<float> height = GivenHeightOf(*label);
        if (shown.empty() || !height || *height <= 0 || Contains(shown, "\n")) continue;
        if (*height >= 1.5f * LineHeight * label->FontSize()) continue;
        EXPECT_LE(label->Block().LineCount, 1)
            << NameOf(language) << ": " << label->GetNode().Path() << " takes "
            << label->Block().LineCount << " lines for \"" << shown << "\" where " << *height
            << " high is given for one line at " << label->FontSize();
    }
}

// The theme's small size is the least that a player is asked to read: no label is drawn below
// it, neither as it is written nor shrunk to fit nor scaled down. Icons among the letters and
// labels in the world, which grow and shrink with the camera, are left out.
void ExpectNoTextBelowSmallSize(const Node& root, LanguageCode language) {
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const Vec2 size = label->GetRect().Size();
        if (label->PlainText().empty() || size.x <= 0 || size.y <= 0) continue;
        const Canvas* canvas = Canvas::RootOf(label->GetNode());
        if (!canvas || canvas->Mode() != CanvasMode::Screen) continue;
        const float scale = label->GetRect().ToScreen().Up.Length() / canvas->ScaleFactor();
        float drawn = std::numeric_limits<float>::max();
        for (const PlacedCharacter& placed : label->Block().Characters) {
            const char32_t code = label->Content().Characters[placed.Index].Code;
            if (code != RichText::IconCharacter) drawn = std::min(drawn, placed.Size * scale);
        }
        if (drawn == std::numeric_limits<float>::max()) continue;
        EXPECT_GE(drawn + SizeTolerance, smallest)
            << NameOf(language) << ": " << label->GetNode().Path() << " draws \""
            << label->PlainText() << "\" at " << drawn << " in " << size.x << " x " << size.y
            << " (written at " << label->FontSize() << ")";
    }
}

// Where a label's letters lie on the screen, from the foot of their lowest line to the top of their
// highest; nothing when it shows none.
std::optional<Rect> InkOf(const Text& label) {
    const Rect& rect = label.GetRect().LocalRect();
    const Vec2 corner{rect.x, rect.Max().y};
    std::optional<Rect> ink;
    for (const PlacedCharacter& placed : label.Block().Characters) {
        const char32_t code = label.Content().Characters[placed.Index].Code;
        if (code == ' ' || code == U'\u00A0' || code == '\n') continue;
        const Rect cell{corner.x + placed.Position.x,
                        corner.y + placed.Position.y - placed.Size * LineDescent, placed.Advance,
                        placed.Size};
        if (!ink) {
            ink = cell;
            continue;
        }
        const Vec2 low{std::min(ink->x, cell.x), std::min(ink->y, cell.y)};
        const Vec2 high{std::max(ink->Max().x, cell.Max().x), std::max(ink->Max().y, cell.Max().y)};
        ink = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    }
    if (!ink) return std::nullopt;
    return label.GetRect().ToScreen().BoundsOf(*ink);
}

// What clips a label on the screen, and whether the player can scroll it into view along each
// axis.
struct Clip {
    std::string What;
    Rect Area;
    bool ScrollsHorizontally = false, ScrollsVertically = false;
};

// A label's letters on the screen and what clips them, the nearest first and the screen's edge
// last; nothing when it shows none or lies out of view: wholly outside a clip, or hidden by a
// widget above it.
struct SeenLabel {
    Rect Ink;
    List<Clip> Clips;

    // What of the letters the clips let through.
    Rect Shown() const {
        Rect shown = Ink;
        for (const Clip& clip : Clips) shown = shown.Intersection(clip.Area);
        return shown;
    }
};

constexpr float EdgeTolerance = 1;

std::optional<SeenLabel> SeenOf(const Text& label) {
    if (!label.IsActiveAndEnabled() || label.PlainText().empty()) return std::nullopt;
    const Canvas* canvas = Canvas::RootOf(label.GetNode());
    if (!canvas || canvas->Mode() != CanvasMode::Screen) return std::nullopt;
    const std::optional<Rect> ink = InkOf(label);
    if (!ink) return std::nullopt;
    if (label.GetColor().a <= 0) return std::nullopt;
    SeenLabel seen{.Ink = *ink};
    for (Handle<Node> above(&label.GetNode()); above; above = above->Parent()) {
        for (int i = 0; i < above->ComponentCount(); ++i) {
            const Component& component = above->ComponentAt(i);
            if (!component.HasKind(WidgetKind) || !component.IsActiveAndEnabled()) continue;
            Shading shading;
            static_cast<const Widget&>(component).Shade(shading);
            if (shading.Tint.a <= 0) return std::nullopt;
            if (!shading.Clip || above.Get() == &label.GetNode()) continue;
            const auto* scroll = dynamic_cast<const ScrollView*>(&component);
            seen.Clips.Add({above->Path(), *shading.Clip, scroll && scroll->IsHorizontal(),
                            scroll && scroll->IsVertical()});
        }
    }
    seen.Clips.Add({"the screen's edge", Rect{0, 0, Screen::Size().x, Screen::Size().y}});
    for (const Clip& clip : seen.Clips) {
        const Rect shown = ink->Intersection(clip.Area);
        if (shown.Width <= EdgeTolerance || shown.Height <= EdgeTolerance) return std::nullopt;
    }
    return seen;
}

// No letter that the player is shown is cut: neither by the edge of the screen nor by a mask,
// nor by a scroll view across the way it scrolls. A scroll view's window may cut what the player
// scrolls into view.
void ExpectNoTextCut(const Node& root, LanguageCode language) {
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const std::optional<SeenLabel> seen = SeenOf(*label);
        if (!seen) continue;
        // Each clip cuts what those nearer the label let through.
        Rect shown = seen->Ink;
        for (const Clip& clip : seen->Clips) {
            const bool cutsSides = shown.x < clip.Area.x - EdgeTolerance ||
                                   shown.Max().x > clip.Area.Max().x + EdgeTolerance;
            const bool cutsEnds = shown.y < clip.Area.y - EdgeTolerance ||
                                  shown.Max().y > clip.Area.Max().y + EdgeTolerance;
            EXPECT_FALSE((cutsSides && !clip.ScrollsHorizontally) ||
                         (cutsEnds && !clip.ScrollsVertically))
                << NameOf(language) << ": " << clip.What << " cuts " << label->GetNode().Path()
                << " \"" << label->PlainText() << "\"";
            shown = shown.Intersection(clip.Area);
        }
    }
}

// A label that stands in a framed box keeps its letters clear of the frame, by as much again as the
// frame is wide: a name that runs up to the border reads as cut, though nothing clips it. A label
// on a face of its own within the box, such as a tag on its corner or a button, stands on that
// face and not in the frame.
void ExpectNoTextOnAFrame(const Node& root, LanguageCode language) {
    const auto standsOnAFaceBelow = [](const Text& label, const Node& box) {
        for (Handle<Node> above(&label.GetNode()); above && above.Get() != &box;
             above = above->Parent()) {
            const Image* face = above->GetComponent<Image>().Get();
            if (face && face->IsActiveAndEnabled() && face->IsBox() && face->GetColor().a > 0)
                return true;
        }
        return false;
    };
    for (const Handle<Image>& frame : root.GetComponentsBelow<Image>(Inactive::Skip)) {
        if (!frame->IsActiveAndEnabled() || !frame->IsBox() || frame->Box().Border <= 0) continue;
        const Handle<Node> box = frame->GetNode().Parent();
        if (!box) continue;
        const Rect outer = frame->GetRect().ScreenRect();
        const float clear = 2 * frame->Box().Border * frame->GetRect().ToScreen().Up.Length();
        const Rect inner{outer.x + clear, outer.y + clear, outer.Width - 2 * clear,
                         outer.Height - 2 * clear};
        for (const Handle<Text>& label : box->GetComponentsBelow<Text>(Inactive::Skip)) {
            const std::optional<SeenLabel> seen = SeenOf(*label);
            if (!seen || standsOnAFaceBelow(*label, *box)) continue;
            const Rect ink = seen->Shown();
            if (!inner.Contains(ink.Center())) continue;
            EXPECT_TRUE(
                ink.x >= inner.x - EdgeTolerance && ink.Max().x <= inner.Max().x + EdgeTolerance &&
                ink.y >= inner.y - EdgeTolerance && ink.Max().y <= inner.Max().y + EdgeTolerance)
                << NameOf(language) << ": " << label->GetNode().Path() << " \""
                << label->PlainText() << "\" comes up to the frame of " << frame->GetNode().Path();
        }
    }
}

// The nodes below a root in the order they are drawn: a node before those below it and those
// after it.
void NumberInDrawingOrder(const Node& node, std::map<const Node*, int>& order) {
    order.emplace(&node, static_cast<int>(order.size()));
    for (int i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i).IsActiveSelf()) NumberInDrawingOrder(node.Child(i), order);
}

// No two texts that the player is shown lie over each other: a tag laid across a name hides
// its letters. A text that a plain face drawn after it covers (a button over the "full" note
// of a slot) is not shown.
void ExpectNoTextOverAnother(const Node& root, LanguageCode language) {
    constexpr float overlap = 2;
    std::map<const Node*, int> order;
    NumberInDrawingOrder(root, order);
    const List<Handle<Image>> images = root.GetComponentsBelow<Image>(Inactive::Skip);
    const auto isCovered = [&](const Text& label, const Rect& shown) {
        const auto placed = order.find(&label.GetNode());
        if (placed == order.end()) return false;
        const int at = placed->second;
        return images.Any([&](const Handle<Image>& face) {
            if (!face->IsActiveAndEnabled() || !face->IsBox() || face->GetColor().a < 1)
                return false;
            const auto drawn = order.find(&face->GetNode());
            if (drawn == order.end() || drawn->second <= at) return false;
            for (Handle<Node> above = label.GetNode().Parent(); above; above = above->Parent())
                if (above.Get() == &face->GetNode()) return false;
            const Rect covered = shown.Intersection(face->GetRect().ScreenRect());
            return covered.Width >= shown.Width - EdgeTolerance &&
                   covered.Height >= shown.Height - EdgeTolerance;
        });
    };
    List<std::pair<Handle<Text>, Rect>> shown;
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const std::optional<SeenLabel> seen = SeenOf(*label);
        if (seen && !isCovered(*label, seen->Shown())) shown.Add({label, seen->Shown()});
    }
    for (int i = 0; i < shown.Count(); ++i) {
        for (int j = i + 1; j < shown.Count(); ++j) {
            const Rect both = shown[i].second.Intersection(shown[j].second);
            EXPECT_FALSE(both.Width > overlap && both.Height > overlap)
                << NameOf(language) << ": " << shown[i].first->GetNode().Path() << " \""
                << shown[i].first->PlainText() << "\" lies over "
                << shown[j].first->GetNode().Path() << " \"" << shown[j].first->PlainText() << "\"";
        }
    }
}

// These games run without a store, so that nothing sold for money can be bought: no control that
// takes a tap shows such a price, which the tap could not pay. A pack says so instead.
void ExpectNoStorePriceToTap(const Node& root, LanguageCode language) {
    List<std::string> prices;
    for (const Shared<IAPItemInfo>& item : Get::ViewVars().IapItems.Value())
        prices.Add(item->LocalizePriceWithCurrencyCode());
    ASSERT_FALSE(prices.IsEmpty());
    for (const Handle<Button>& button : root.GetComponentsBelow<Button>(Inactive::Skip)) {
        if (!button->IsInteractable()) continue;
        for (const Handle<Text>& label :
             button->GetNode().GetComponentsBelow<Text>(Inactive::Skip)) {
            const std::string shown = label->PlainText();
            EXPECT_FALSE(prices.Any([&](const std::string& price) {
                return shown.find(price) != std::string::npos;
            })) << NameOf(language)
                << ": " << label->GetNode().Path() << " offers \"" << shown
                << "\" while the store sells nothing";
        }
    }
}

// A count of a thousand or more is grouped in thousands, as every other number the player reads:
// a prize of "250000" coins read beside the shop's "4,000". A figure right after another's
// marks is a part of that one ("1,500", "2.331,90", "09:30", "12/11/26"). A path the player is
// shown (where a damaged file was set aside) is no count: its folders' names may hold any digits.
void ExpectCountsGroupedInThousands(const Node& root, LanguageCode language) {
    static const std::regex ungrouped("(^|[^0-9.,:/\u00A0\u202F])[0-9]{4,}");
    static const std::regex path("[^\\s]*/[^\\s]*");
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        const std::string shown = label->PlainText();
        EXPECT_FALSE(std::regex_search(std::regex_replace(shown, path, " "), ungrouped))
            << NameOf(language) << ": " << label->GetNode().Path() << " reads \"" << shown << "\"";
    }
}

// The words of a text: runs of letters, where every byte of a multi-byte character counts as one.
List<std::string> WordsOf(std::string_view text) {
    List<std::string> words;
    std::string word;
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
            continue;
        }
        if (!word.empty()) words.Add(std::exchange(word, {}));
    }
    if (!word.empty()) words.Add(word);
    return words;
}

// The words of five letters or more that German texts use and neither English nor Russian ones do:
// a label that still shows one after a switch to Russian kept its German text.
std::set<std::string> OnlyGermanWords() {
    std::set<std::string> german, others;
    const auto collect = [](LanguageCode language, std::set<std::string>& into) {
        Lang::SwitchLanguage(language, true);
        for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
            for (const auto& entry : sheet.Value.Entries()) {
                for (const std::string& word : WordsOf(entry.Value)) {
                    if (word.size() >= 5) into.insert(word);
                }
            }
        }
    };
    collect(LanguageCode::EN, others);
    collect(LanguageCode::RU, others);
    collect(LanguageCode::DE, german);
    std::erase_if(german, [&](const std::string& word) { return others.contains(word); });
    return german;
}

void ExpectNoGermanLeft(const Node& root, const std::set<std::string>& german) {
    for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
        for (const std::string& word : WordsOf(label->PlainText())) {
            EXPECT_FALSE(german.contains(word))
                << label->GetNode().Path() << " still reads \"" << label->PlainText()
                << "\" after the switch to Russian";
        }
    }
}

// What the kits were asked for since the last call, but for what comes as the game runs on,
// whatever the window does: the crash log's line that each timed save writes, and the report of the
// inn's income as guests pay and the hours pass.
std::vector<std::string> ReportsButTheInnsOwn() {
    std::vector<std::string> calls = GameState::Kit().TakeCalls().Std();
    std::erase_if(calls, [](const std::string& call) {
        return call.starts_with("LogCrashLine(\"Save ") ||
               (call.starts_with("TrackTagEvent(\"CurrencyObtain\", \"Soft\"") &&
                (Contains(call, "\"Income;") || Contains(call, "\"PassiveIncome\"")));
    });
    return calls;
}

// HARTHOLD_SHOTS_WINDOWS="GreetingWindow ShopWindow" tests, and so pictures, only the windows
// named.
bool IsChosen(PopupType type) {
    const char* only = std::getenv("HARTHOLD_SHOTS_WINDOWS");
    return !only || Split(only, ' ').Contains(NameOf(type));
}

// A group of windows to a game, each in its turn over the inn as a start shows it, the HUD alone.
// A window that fails ends its own turn only.
class EveryWindow : public GameTest, public testing::WithParamInterface<WindowGroup> {
protected:
    // The windows of the group that are chosen.
    List<PopupType> ChosenWindows() const {
        List<PopupType> chosen;
        for (const PopupType type : GetParam())
            if (IsChosen(type)) chosen.Add(type);
        return chosen;
    }

    // Closes what the window before left open, and shows the HUD again if it closed, as a game
    // that began with this window would show it; gives the window of that type.
    Handle<AbstractPopupBase> BeginTurnOf(PopupType type) {
        const bool standsAsAtStart = RunUntil(
            [] {
                if (!OnlyTheHudShows()) return false;
                if (!GameState::IsShown(PopupType::IngameHud))
                    PopupManager::Instance()->ShowPopup(PopupType::IngameHud);
                return GameState::IsShown(PopupType::IngameHud);
            },
            5);
        EXPECT_TRUE(standsAsAtStart) << "another window stays open";
        const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
        EXPECT_TRUE(window) << "the template's root has no window";
        if (window) EXPECT_EQ(window->Type(), type);
        if (!standsAsAtStart || !window || window->Type() != type) return {};
        return window;
    }

    static void ExpectNoMissingText(const Node& root, LanguageCode language) {
        for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Include)) {
            EXPECT_THAT(label->GetText(), testing::Not(testing::HasSubstr("#!#")))
                << NameOf(language) << ": " << label->GetNode().Path();
        }
        // What the player sees has every figure filled in: no "{0}" or "{1:00}" is shown as
        // the translation writes it.
        static const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
        for (const Handle<Text>& label : root.GetComponentsBelow<Text>(Inactive::Skip)) {
            EXPECT_FALSE(std::regex_search(label->PlainText(), placeholder))
                << NameOf(language) << ": " << label->GetNode().Path() << " shows \""
                << label->PlainText() << "\"";
        }
    }

    void SavePictureWhenAsked(PopupType type, const std::string& face, LanguageCode language) {
        const char* folder = std::getenv("HARTHOLD_SHOTS");
        if (!folder) return;
        const char* only = std::getenv("HARTHOLD_SHOTS_LANGUAGES");
        if (only && std::string_view(only).find(NameOf(language)) == std::string_view::npos) return;
        std::filesystem::create_directories(folder);
        Play(Format("screenshot {0}/{1}_{2}.png", folder, WindowSample::NameOf(type, face),
                    language));
    }

    // Closes the window, and lets a failure through, unlike `Hide`.
    bool Close(AbstractPopupBase& window) {
        window.Close();
        return RunUntil([&] { return !window.IsShowed(); }, 5);
    }

    // Each face opened anew in each language, so that what the window writes itself is in that
    // language too.
    void ExpectEachFaceHoldsItsTexts(PopupType type) {
        const auto window = BeginTurnOf(type);
        ASSERT_TRUE(window);
        for (const std::string& face : WindowSample::EveryFaceOf(type)) {
            SCOPED_TRACE(WindowSample::NameOf(type, face));
            for (const LanguageCode language : Lang::LanguageFilter()) {
                Get::LocalizationUtils().SetLanguage(language);
                window->Show(WindowSample::ArgumentFor(type, face));
                ASSERT_TRUE(window->IsShowed()) << NameOf(language);
                RunFor(1);
                ExpectNoMissingText(window->Root(), language);
                ExpectEveryTextFits(window->Root(), language);
                ExpectOneLineLabelsKeepToOneLine(window->Root(), language);
                ExpectNoTextBelowSmallSize(window->Root(), language);
                ExpectNoTextCut(window->Root(), language);
                ExpectNoTextOnAFrame(window->Root(), language);
                ExpectNoTextOverAnother(window->Root(), language);
                ExpectNoStorePriceToTap(window->Root(), language);
                ExpectCountsGroupedInThousands(window->Root(), language);
                SavePictureWhenAsked(type, face, language);
                ASSERT_TRUE(Close(*window)) << NameOf(language);
            }
        }
    }

    // A switch shows an open window again. It stays open, and still answers each cause once:
    // nothing that it listens to (on the buses, on signals, on view variables) is heard twice,
    // and the switch itself reports nothing, since the window did not open again. A player who
    // then switches again reads the new language at once, in the window's own texts and in what
    // the services wrote for it ahead, in the language the game began in. Each face in turn.
    void ExpectEachFaceListensOnceThroughSwitches(PopupType type,
                                                  const std::set<std::string>& german) {
        const auto window = BeginTurnOf(type);
        ASSERT_TRUE(window);
        for (const std::string& face : WindowSample::EveryFaceOf(type)) {
            SCOPED_TRACE(WindowSample::NameOf(type, face));
            Get::LocalizationUtils().SetLanguage(LanguageCode::DE);
            window->Show(WindowSample::ArgumentFor(type, face));
            RunFor(1);

            const bool wasShown = window->IsShowed();
            ListenerRepeats& repeats = Global<ListenerRepeats>();
            repeats = {.IsWatching = true};
            GameState::Kit().TakeCalls();
            for (const LanguageCode language : {LanguageCode::RU, LanguageCode::DE}) {
                Get::LocalizationUtils().SetLanguage(language);
                RunFor(0.5f);
            }
            repeats.IsWatching = false;
            EXPECT_EQ(window->IsShowed(), wasShown) << "a switch closed it";
            EXPECT_THAT(repeats.Found, testing::IsEmpty()) << "listens twice";
            EXPECT_THAT(ReportsButTheInnsOwn(), testing::IsEmpty()) << "reports a switch";

            Get::LocalizationUtils().SetLanguage(LanguageCode::RU);
            RunFor(1);
            ExpectNoGermanLeft(window->Root(), german);
            if (window->IsShowed()) ASSERT_TRUE(Close(*window));
        }
    }
};

TEST_P(EveryWindow, OpensHoldsItsTextsAndCloses) {
    const List<PopupType> windows = ChosenWindows();
    if (windows.IsEmpty()) GTEST_SKIP() << "none of its windows is chosen";
    StartGame();
    for (const PopupType type : windows) {
        SCOPED_TRACE(NameOf(type));
        ExpectEachFaceHoldsItsTexts(type);
    }
}

TEST_P(EveryWindow, ListensOnceAndFollowsLanguageSwitchesWhileOpen) {
    const List<PopupType> windows = ChosenWindows();
    if (windows.IsEmpty()) GTEST_SKIP() << "none of its windows is chosen";
    Outside<Application>().Locale = "de-DE";
    StartGame();
    ASSERT_EQ(Lang::CurrLanguage(), LanguageCode::DE);
    static const std::set<std::string> german = OnlyGermanWords();
    for (const PopupType type : windows) {
        SCOPED_TRACE(NameOf(type));
        ExpectEachFaceListensOnceThroughSwitches(type, german);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, testing::ValuesIn(WindowGroups()),
                         [](const auto& group) { return GroupName(group.param); });

// The HUD hangs views of its own on what runs: the calendar's carousel a button for each running
// event, the offers' carousel one for each offer with a countdown, and side buttons and tags come
// with their features. The brewery's week runs here for the player of the second inn, so that
// they all show.
class TheHud : public GameTest {
protected:
    void SetUp() override {
        WritePreparedSave(Files::Combine(HARTHOLD_SOURCE_DIR, "tests/scenarios/second_inn.json"));
        SetUtcNow(DateTime(2026, 12, 29, 12, 0, 0, DateTimeKind::Utc));
        StartGame();
        GameState::Progress().PrestigeLevel = 1;
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }

    static Node& Hud() {
        return PopupManager::Instance()->GetPopupByType(PopupType::IngameHud)->Root();
    }

    // Closes what opens over the HUD.
    static void HideTheWindowsOverIt() {
        for (const PopupType type : ValuesOf<PopupType>()) {
            if (type != PopupType::IngameHud && GameState::IsShown(type))
                PopupManager::Instance()->HidePopupByType(type);
        }
    }

    bool ShowsOnlyTheHud() {
        return RunUntil(
            [] {
                HideTheWindowsOverIt();
                return !PopupManager::Instance()->IsAnyPopupShowed({PopupType::IngameHud}) &&
                       !Hud().GetComponentsBelow<EventCalendarCarouselButton>().IsEmpty();
            },
            120);
    }
};

// The HUD of a game begun in German, with all that it hangs, speaks Russian after a switch.
class TheGermanHud : public TheHud {
protected:
    void SetUp() override {
        Outside<Application>().Locale = "de-DE";
        TheHud::SetUp();
    }
};

TEST_F(TheGermanHud, FollowsALanguageSwitch) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(2);
    ASSERT_EQ(Lang::CurrLanguage(), LanguageCode::DE);
    const std::set<std::string> german = OnlyGermanWords();
    Get::LocalizationUtils().SetLanguage(LanguageCode::RU);
    RunFor(1.1f);
    ExpectNoGermanLeft(Hud(), german);
}

// The words of three letters or more that English texts use and the other language's do not.
std::set<std::string> EnglishWordsNotIn(LanguageCode other) {
    std::set<std::string> english, others;
    const auto collect = [](LanguageCode language, std::set<std::string>& into) {
        Lang::SwitchLanguage(language, true);
        for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
            for (const auto& entry : sheet.Value.Entries()) {
                for (const std::string& word : WordsOf(entry.Value)) {
                    if (word.size() >= 3) into.insert(word);
                }
            }
        }
    };
    collect(other, others);
    collect(LanguageCode::EN, english);
    std::erase_if(english, [&](const std::string& word) { return others.contains(word); });
    return english;
}

// A player who begins in English and switches in the settings reads the new language everywhere:
// on the HUD, on the inn's signs and bubbles in the world, and in what the HUD hangs.
// Switches from English to each of three languages, and looks at every text in the scene.
class TheEnglishHud : public TheHud {
protected:
    void ExpectNoEnglishLeftAfterSwitches() {
        for (const LanguageCode language : {LanguageCode::DE, LanguageCode::RU, LanguageCode::JA}) {
            const std::set<std::string> english = EnglishWordsNotIn(language);
            Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
            RunFor(1.1f);
            Get::LocalizationUtils().SetLanguage(language);
            RunFor(1.1f);
            for (const Handle<Text>& label : World::Current().FindAll<Text>()) {
                for (const std::string& word : WordsOf(label->PlainText())) {
                    EXPECT_FALSE(english.contains(word))
                        << NameOf(language) << ": " << label->GetNode().Path() << " still reads \""
                        << label->PlainText() << "\"";
                }
            }
        }
        Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
    }
};

// A player who begins in English and switches in the settings reads the new language everywhere:
// on the HUD, on the inn's signs and bubbles in the world, and in what the HUD hangs, in a regular
// inn and in an event's.
TEST_F(TheEnglishHud, EverythingOnScreenFollowsASwitchFromEnglish) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(2);
    ExpectNoEnglishLeftAfterSwitches();
    TravelTo("EventBrewery");
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(2);
    ExpectNoEnglishLeftAfterSwitches();
}

// The settings open over the shop or the quest book; both windows, and the HUD behind them, follow
// the switch made there.
TEST_F(TheEnglishHud, WindowsBehindTheSettingsFollowASwitchMadeThere) {
    for (const PopupType behind : {PopupType::ShopWindow, PopupType::QuestLogWindow}) {
        ASSERT_TRUE(ShowsOnlyTheHud());
        PopupManager::Instance()->ShowPopup(behind);
        RunFor(1);
        PopupManager::Instance()->ShowPopup(PopupType::SettingsWindow);
        RunFor(1);
        ASSERT_TRUE(GameState::IsShown(behind) && GameState::IsShown(PopupType::SettingsWindow));
        ExpectNoEnglishLeftAfterSwitches();
    }
}

TEST_F(TheHud, HoldsWhatItHangsAtTheSmallSizeInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(2);
    ASSERT_FALSE(Hud().GetComponentsBelow<OfferWithTimeButton>().IsEmpty());

    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(1.1f);
        const auto events = Hud().GetComponentsBelow<EventCalendarCarouselButton>();
        ASSERT_FALSE(events.IsEmpty()) << NameOf(language);
        EXPECT_FALSE(
            events[0]->GetNode().Find("Timer/Label")->GetComponent<Text>()->GetText().empty());
        ExpectEveryTextFits(Hud(), language);
        ExpectNoTextBelowSmallSize(Hud(), language);
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            HideTheWindowsOverIt();
            std::filesystem::create_directories(folder);
            Play(Format("screenshot {0}/IngameHud_Event_{1}.png", folder, language));
        }
    }
}

// A HUD button's name stays within the button in every language, without shrinking below the
// small size: its text fits a label that is no wider than the button.
TEST_F(TheHud, ButtonsHoldTheirNamesInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    List<Handle<Button>> named;
    for (const Handle<Button>& button : Hud().GetComponentsBelow<Button>(Inactive::Skip)) {
        const Handle<Node> label = button->GetNode().Find("Label");
        if (label && label->Parent().Get() == &button->GetNode() && label->GetComponent<Text>())
            named.Add(button);
    }
    ASSERT_GE(named.Count(), 5);

    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(1.1f);
        for (const Handle<Button>& button : named) {
            const Rect outer = button->GetRect().ScreenRect();
            const Handle<Text> label = button->GetNode().Find("Label")->GetComponent<Text>();
            if (label->PlainText().empty() || label->GetRect().Width() <= 0) continue;
            const Rect inner = label->GetRect().ScreenRect();
            const float ink = label->Block().Size.x * inner.Width / label->GetRect().Width();
            EXPECT_TRUE(label->Fits() &&
                        inner.Center().x - ink / 2 >= outer.Min().x - SizeTolerance &&
                        inner.Center().x + ink / 2 <= outer.Max().x + SizeTolerance)
                << NameOf(language) << ": " << label->GetNode().Path() << " draws \""
                << label->PlainText() << "\" " << ink << " wide on a button of " << outer.Width;
        }
        ExpectNoTextBelowSmallSize(Hud(), language);
    }
}

// The tag of a button in a carousel writes its time on one line, and the carousel's window and the
// screen show the whole tag.
void ExpectTheTagsTimeWhole(const Handle<Node>& button, LanguageCode language) {
    const Handle<Node> tag = button->Find("Timer");
    const Handle<Text> label = tag->Find("Label")->GetComponent<Text>();
    EXPECT_TRUE(label->Fits() && label->Block().LineCount == 1)
        << NameOf(language) << ": \"" << label->PlainText() << "\" takes "
        << label->Block().LineCount << " lines, " << label->Block().Size.x << " wide";
    const Rect shown = RectTransform::Of(*tag).ScreenRect();
    EXPECT_TRUE(shown.Min().x >= 0 && shown.Max().x <= Screen::Size().x)
        << NameOf(language) << ": the tag of \"" << label->PlainText() << "\" leaves the screen";
    int masks = 0;
    for (Handle<Node> above = button->Parent(); above; above = above->Parent()) {
        if (!above->GetComponent<Mask>()) continue;
        ++masks;
        const Rect window = RectTransform::Of(*above).ScreenRect();
        EXPECT_TRUE(window.Min().x <= shown.Min().x && shown.Max().x <= window.Max().x)
            << NameOf(language) << ": " << above->Path() << " cuts the tag of \""
            << label->PlainText() << "\"";
    }
    EXPECT_GT(masks, 0) << "the button is in no carousel";
}

// How much of a letter's size its body takes, from the foot of a digit or a kana to its top.
constexpr float LetterBody = 0.8f;

// How far in from a rounded box's end its outline's inner edge lies, at the height of letters
// whose body is that tall and sits in the middle of the box.
float RoundEndInset(float height, float radius, float border, float body) {
    const float round = std::min(radius, height / 2);
    const float inner = round - border;
    const float half = body / 2;
    if (half >= inner) return round;
    return round - std::sqrt(inner * inner - half * half);
}

// A tag wider than its button's face lies across the button's border: it is outlined as the
// button is, so that it reads as laid over the button rather than spilling through its edge
// ("1日11時間" and "1일 11시간" did), and its letters keep clear of its own outline.
void ExpectTheTagOutlinedWhereItCrossesTheBorder(const Handle<Node>& button,
                                                 LanguageCode language) {
    const Handle<Node> tag = button->Find("Timer");
    const RectTransform& plate = RectTransform::Of(*tag);
    const Rect shown = plate.ScreenRect();
    const float scale = shown.Width / plate.Width();
    const BoxStyle& face = button->GetComponent<Image>()->Box();
    const Rect outer = RectTransform::Of(*button).ScreenRect();
    const float inset = face.Border * scale;
    const BoxStyle& outline = tag->GetComponent<Image>()->Box();
    const Handle<Text> label = tag->Find("Label")->GetComponent<Text>();
    if (shown.Min().x < outer.Min().x + inset - SizeTolerance ||
        shown.Max().x > outer.Max().x - inset + SizeTolerance) {
        EXPECT_TRUE(outline.Border > 0 && outline.BorderColor == face.BorderColor)
            << NameOf(language) << ": the tag of \"" << label->PlainText() << "\" is "
            << shown.Width << " wide on a button of " << outer.Width
            << " and crosses its border without an outline";
    }
    const float ink = label->Block().Size.x * scale;
    EXPECT_LE(ink / 2 + (outline.Border + 2) * scale, shown.Width / 2 + SizeTolerance)
        << NameOf(language) << ": \"" << label->PlainText() << "\" touches its tag's edge";
    // A pill's ends are round, so the first and last letters meet the outline sooner there than
    // at the straight sides: "1日11時間" and "1일 11시간" ran into it at both ends.
    float drawn = 0;
    for (const PlacedCharacter& placed : label->Block().Characters)
        drawn = std::max(drawn, placed.Size);
    const float body = drawn * LetterBody * scale;
    const float roundEnd =
        RoundEndInset(shown.Height, outline.Radius * scale, outline.Border * scale, body);
    EXPECT_LE(ink / 2 + roundEnd, shown.Width / 2 + SizeTolerance)
        << NameOf(language) << ": \"" << label->PlainText() << "\" is " << ink
        << " wide and runs into the round ends of its tag, " << shown.Width << " wide";
}

// An offer's tag writes its time on one line, however long the hours and minutes are written.
TEST_F(TheHud, AnOffersTimeKeepsToOneLineInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    const Handle<OfferWithTimeButton> offer = Hud().GetComponentsBelow<OfferWithTimeButton>()[0];
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        for (const TimeSpan left : {TimeSpan::FromMinutes(23 * 60 + 58), TimeSpan::FromDays(3)}) {
            offer->SetData((DateTime::UtcNow() + left).Ticks(), {});
            RunFor(1.1f);
            ExpectTheTagsTimeWhole(Handle<Node>(&offer->GetNode()), language);
            ExpectTheTagOutlinedWhereItCrossesTheBorder(Handle<Node>(&offer->GetNode()), language);
            ExpectNoTextBelowSmallSize(*offer->GetNode().Find("Timer"), language);
        }
    }
}

// The VIP campaign's time is read at the small size too, and stays on the screen: it was set at
// 26 where the small size is 32 ("19 min 56 s", "01時間59分").
TEST_F(TheHud, TheVipCampaignsTimeIsWrittenAtTheSmallSize) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    AdsOfferService_VipCampaign& campaign = *Get::Service<AdsOfferService_VipCampaign>();
    for (const int left : {7199, 1199}) {
        campaign.SetVipCampaignLeftTime(0);
        campaign.ApplyBonus(static_cast<float>(left));
        for (const LanguageCode language : Lang::LanguageFilter()) {
            Get::LocalizationUtils().SetLanguage(language);
            RunFor(1.1f);
            const Handle<Node> tag = Hud().Find("VipButton/Timer");
            ASSERT_TRUE(tag && tag->IsActiveInHierarchy()) << "the campaign runs";
            ExpectNoTextBelowSmallSize(*tag, language);
            const Rect shown = RectTransform::Of(*tag).ScreenRect();
            EXPECT_TRUE(shown.Min().x >= 0 && shown.Max().x <= Screen::Size().x)
                << NameOf(language) << ": the VIP tag leaves the screen";
        }
    }
}

// So does a running event's tag below the calendar: "3d 21h" broke into two lines inside it.
TEST_F(TheHud, ARunningEventsTimeKeepsToOneLineInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(1.1f);
    const auto events = Hud().GetComponentsBelow<EventCalendarCarouselButton>();
    ASSERT_FALSE(events.IsEmpty());
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        for (const TimeSpan left : {TimeSpan::Of(3, 21, 0, 30), TimeSpan::Of(12, 11, 0, 30)}) {
            EventCalendarModel model = events[0]->Model();
            model.StartAt = DateTime::UtcNow();
            model.Duration = static_cast<int>(left.TotalSeconds());
            events[0]->SetData(model);
            RunFor(0.2f);
            ExpectTheTagsTimeWhole(Handle<Node>(&events[0]->GetNode()), language);
        }
    }
}

// The special event's button may write its words over two lines, but its time stays on one:
// "Koniec za 4d 11h" broke between the days and the hours.
TEST_F(TheHud, TheSpecialEventsTimeKeepsToOneLineInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    RunFor(1.1f);
    const Handle<Node> button = Hud().Find("SpecialEvent/SpecialEventButton");
    ASSERT_TRUE(button && button->IsActiveInHierarchy());
    const Handle<Text> label = button->Find("Time/Label")->GetComponent<Text>();
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(1.1f);
        const std::string pattern = Lang::Get("Brewery.EventEnds", ESheet::Interface);
        const std::size_t at = pattern.find("{0}");
        ASSERT_NE(at, std::string::npos) << NameOf(language);
        const std::size_t after = pattern.size() - at - 3;
        const std::string shown = label->PlainText();
        ASSERT_GT(shown.size(), at + after) << NameOf(language);
        const std::string time = shown.substr(at, shown.size() - at - after);
        EXPECT_EQ(LinesTakenBy(*label, time), 1)
            << NameOf(language) << ": \"" << shown << "\" breaks inside \"" << time << "\"";
    }
}

bool IsWithin(const Node& node, const Node& ancestor) {
    if (&node == &ancestor) return true;
    for (Handle<Node> at = node.Parent(); at; at = at->Parent()) {
        if (at.Get() == &ancestor) return true;
    }
    return false;
}

// The piggy bank's notice slides in where it hides none of the HUD's names, times and buttons,
// neither at rest nor on its way: it crossed the running event's button and lay over the hour's
// income toasts.
TEST_F(TheHud, ThePiggyBanksNoticeCoversNothing) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    ASSERT_TRUE(Get::ViewVars().IsMergeButtonAvailable.Value());
    GameState::Hold(CurrencyType::Soft, 100'000);
    GameState::Progress().PiggyBankModel->BankValue = 1000;
    Get::Service<PiggyBankService>()->UpdatePiggyAmountAfterPrestige();
    const Handle<Node> notice = Hud().Find("PiggyBankNotify");
    const auto expectClear = [&](LanguageCode language) {
        const Rect shown = RectTransform::Of(*notice).ScreenRect();
        const auto clear = [&](const Component& part, std::string_view what) {
            if (IsWithin(part.GetNode(), *notice)) return;
            const Rect rect = RectTransform::Of(part.GetNode()).ScreenRect();
            EXPECT_FALSE(rect.Width > 0 && rect.Height > 0 && shown.Overlaps(rect))
                << NameOf(language) << ": the notice covers " << what << " "
                << part.GetNode().Path();
        };
        for (const Handle<Text>& label : Hud().GetComponentsBelow<Text>(Inactive::Skip)) {
            if (!label->PlainText().empty()) clear(*label, label->PlainText());
        }
        for (const Handle<Button>& button : Hud().GetComponentsBelow<Button>(Inactive::Skip))
            clear(*button, "the button");
    };
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        ASSERT_TRUE(ShowsOnlyTheHud());
        ServiceEventBus::Publish(EventPassiveIncomeProduced{
            .IncomeLookup = {{typeid(RoomBuilding), 2331.9f}, {typeid(ParkingBuilding), 120}}});
        Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, -100, "Upgrade",
                                                       {"Test"}, CoinsOperationType::Spend);
        ASSERT_TRUE(notice->GetComponent<PiggyBankNotifyWidget>()->IsContentShown());
        for (int frame = 0; frame < 21; ++frame) {
            Step();
            expectClear(language);
        }
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            HideTheWindowsOverIt();
            RunFor(0.4f);
            std::filesystem::create_directories(folder);
            Play(Format("screenshot {0}/PiggyBankNotice_{1}.png", folder, language));
        }
        RunFor(3);
    }
}

// The landmark tab of a finished landmark shows its completion alone in every language, when the
// stars fall short again as after a prestige rank: the star lock lay across it, and the
// completion's words across the lock's and a step's.
class TheLandmarkTab : public GameTest {};

TEST_F(TheLandmarkTab, OfAFinishedLandmarkHoldsItsTextsInEveryLanguage) {
    StartGame();
    PopupManager::Instance()->ShowPopup(PopupType::ManagementWindow, std::string("Landmark"));
    RunFor(1);
    const auto window =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::ManagementWindow);
    window->Root().GetComponentsBelow<LandmarkPanel>()[0]->DebugFullUpgrade();
    const int steps = CurrentLandmarkOrigin()->Upgrades.Count();
    ASSERT_TRUE(RunUntil([&] { return CurrentLandmarkOrigin()->CurrentLevel.Value() == steps; }));
    Get::ViewVars().GlobalLocationStars.SetValue(0);

    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        window->Show(std::string("Landmark"));
        RunFor(1);
        ExpectEveryTextFits(window->Root(), language);
        ExpectNoTextCut(window->Root(), language);
        ExpectNoTextOverAnother(window->Root(), language);
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            std::filesystem::create_directories(folder);
            Play(Format("screenshot {0}/FinishedLandmark_{1}.png", folder, language));
        }
    }
}

// Every line that a character speaks, in the tutorials and in the quest books' stories, is read
// whole in the speech bubble that both windows share, and at the small size or larger, in every
// language.
class TheSpeechBubble : public GameTest {};

TEST_F(TheSpeechBubble, HoldsEveryLineAtTheSmallSizeInEveryLanguage) {
    StartGame();
    Lang::SwitchLanguage(LanguageCode::EN, true);
    List<LocalizationPair> lines;
    for (const ESheet sheet : {ESheet::Tutorials, ESheet::StoryQuests}) {
        for (const auto& entry : *Lang::CurrEntrySheets().Find(NameOf(sheet)))
            lines.Add({entry.Key, sheet});
    }
    ASSERT_GT(lines.Count(), 90);
    const auto window =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::TutorialWindow);
    window->Show({});
    RunFor(1);
    const Handle<MentorDialogWidget> bubble =
        window->Root().GetComponentsBelow<MentorDialogWidget>()[0];
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        for (const LocalizationPair& line : lines) {
            bubble->Say(MentorType::Baron, MentorEmotions::Happy, line);
            Step();
            ExpectEveryTextFits(bubble->GetNode(), language);
            ExpectNoTextBelowSmallSize(bubble->GetNode(), language);
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

// The calendar of a later player, in the fishing resort's week: a running event's name takes two
// lines beside its button in several languages ("Przystań Wędkarza", "Riposo del Pescatore"), and
// its date below them shrank to 31.5.
class TheEventCalendar : public GameTest {};

TEST_F(TheEventCalendar, WritesEveryEventsDateAtTheSmallSizeInEveryLanguage) {
    WritePreparedSave(Files::Combine(HARTHOLD_SOURCE_DIR, "tests/scenarios/later_landmarks.json"));
    StartGame();
    RunFor(3);
    const auto window =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::EventCalendarWindow);
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        CloseEventWindows();
        window->Show({});
        RunFor(1);
        ExpectEveryTextFits(window->Root(), language);
        ExpectNoTextBelowSmallSize(window->Root(), language);
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            std::filesystem::create_directories(folder);
            Play(Format("screenshot {0}/EventCalendarWindow_Later_{1}.png", folder, language));
        }
        window->Hide();
        RunFor(0.5f);
    }
}

// What the guests of every quest book ask, what is answered them, and every invitation to a new
// inn, are read whole in the quest log's lines beside their portraits, under the longest name and
// at the small size or larger, in every language. Rusty's invitation to the desert inn shrank to
// 29.75 in German, and Tilly's to Lavender Hill to 31.9 in French.
class TheQuestLog : public GameTest {};

TEST_F(TheQuestLog, HoldsEveryRequestAnswerAndInvitationInEveryLanguage) {
    StartGame();
    Lang::SwitchLanguage(LanguageCode::EN, true);
    List<std::string> left, right;
    for (const auto& entry : *Lang::CurrEntrySheets().Find(NameOf(ESheet::Questbook))) {
        if (entry.Key.ends_with(".Request") || entry.Key.ends_with(".Speech")) left.Add(entry.Key);
        if (entry.Key.ends_with(".Answer")) right.Add(entry.Key);
    }
    ASSERT_GT(left.Count(), 25);
    ASSERT_GT(right.Count(), 20);
    const auto window =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::QuestLogWindow);
    window->Show({});
    RunFor(1);
    const Handle<QuestTaskGuestWidget> line =
        window->Root().GetComponentsBelow<QuestTaskGuestWidget>()[0];
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        for (const auto& [keys, onLeft] : {std::pair{left, true}, std::pair{right, false}}) {
            for (const std::string& key : keys) {
                SCOPED_TRACE(key);
                line->SetData({.IconBackColorHash = "#929884",
                               .NameLocPair = {"Morgan", ESheet::Characters},
                               .SpeechLocPair = {key, ESheet::Questbook}},
                              onLeft);
                Step();
                ExpectEveryTextFits(line->GetNode(), language);
                ExpectNoTextBelowSmallSize(line->GetNode(), language);
            }
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

// The first window of a new game, on either platform: its title on the plaque, what it says of the
// use of data and its button are read at the small size or larger in every language. On an iPhone
// the title "Willkommen! Ein Wort zum Datenschutz" shrank to 29, as did the Spanish one, and the
// Russian and French ones to 29.9 and 31.7.
class TheConsentWindow
    : public GameTest,
      public testing::WithParamInterface<std::tuple<const char*, RuntimePlatform>> {
protected:
    TheConsentWindow() { HasConsented = false; }
};

TEST_P(TheConsentWindow, HoldsItsTextsAtTheSmallSizeOnAFreshDevice) {
    const auto& [locale, platform] = GetParam();
    Outside<Application>().Locale = locale;
    Outside<Application>().Platform = platform;
    Launch();
    RunFor(5);
    const List<Handle<GDPRWindow>> windows = World::Current().FindAll<GDPRWindow>();
    ASSERT_FALSE(windows.IsEmpty());
    const LanguageCode language = Lang::CurrLanguage();
    if (std::string_view(locale) != "en-US") ASSERT_NE(language, LanguageCode::EN);
    const Node& root = windows[0]->Root();
    ExpectEveryTextFits(root, language);
    ExpectNoTextBelowSmallSize(root, language);
    ExpectNoTextCut(root, language);
    if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
        std::filesystem::create_directories(folder);
        Play(Format("screenshot {0}/GDPRWindow_{1}_{2}.png", folder, platform, language));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TheConsentWindow,
    testing::Combine(testing::Values("en-US", "de-DE", "fr-FR", "it-IT", "es-ES", "pl-PL", "pt-BR",
                                     "ru-RU", "ko-KR", "ja-JP"),
                     testing::Values(RuntimePlatform::Android, RuntimePlatform::IOS)),
    [](const auto& info) {
        return Format("{0}On{1}", Replace(std::get<0>(info.param), "-", ""),
                      NameOf(std::get<1>(info.param)));
    });

// Every text drawn outside the windows while an inn plays, held in every language to fit and to
// stand at the small size or larger where it is drawn on the screen, and, in the world, unclipped.
// Each place is brought up as a player meets it: the lines of income that rise over the HUD, the
// timer over a new room's crate, and the tips chest's note at the reception, which the inn hangs
// after some hours. The HUD's carousels slide through their masks, and are held by their own tests.
TEST_F(TheHud, HoldsEveryTextOutsideTheWindowsInEveryLanguage) {
    ASSERT_TRUE(ShowsOnlyTheHud());
    const auto newRoom = [this] {
        GameState::Hold(CurrencyType::Soft, 1'000'000);
        Get::Service<BuildingsSystem>()->BuyBuilding("Room");
        RunFor(5);
    };
    const std::pair<const char*, std::function<void()>> places[] = {
        {"IncomeLines", [this] { RunFor(30); }},
        {"RoomCrate", newRoom},
        {"TipsChest", [this] { RunFor(600); }},
    };
    for (const auto& [place, bringUp] : places) {
        SCOPED_TRACE(place);
        bringUp();
        for (const LanguageCode language : Lang::LanguageFilter()) {
            Get::LocalizationUtils().SetLanguage(language);
            RunFor(1.1f);
            HideTheWindowsOverIt();
            Step();
            ExpectEveryTextFits(Hud(), language);
            ExpectNoTextBelowSmallSize(Hud(), language);
            for (const Handle<Canvas>& canvas : World::Current().FindAll<Canvas>()) {
                const Node& world = canvas->GetNode();
                if (world.Path().starts_with("Interface/")) continue;
                ExpectEveryTextFits(world, language);
                ExpectNoTextCut(world, language);
            }
            if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
                std::filesystem::create_directories(folder);
                Play(Format("screenshot {0}/Outside_{1}_{2}.png", folder, place, language));
            }
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

// A later player's event window writes every milestone's reward whole on its badge: the brewery's
// coin rewards of 4,000 and 20,000 ran over a badge of a fixed width.
TEST_F(TheHud, TheEventWindowWritesEveryMilestonesCountWholeInEveryLanguage) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        ASSERT_TRUE(ShowsOnlyTheHud());
        Get::LocalizationUtils().SetLanguage(language);
        for (const EventCalendarModel& model :
             Get::Service<EventCalendarService>()->GetCalendarEvents()) {
            if (!model.IsRunning()) continue;
            ViewEventBus::Publish(EventRequestShowEventWindow{
                .EventId = model.Id, .IsForce = false, .IsActive = true});
            RunFor(2);
            if (GameState::IsShown(PopupType::BreweryLocationEventWindow)) break;
            HideTheWindowsOverIt();
            RunFor(1);
        }
        const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(
            PopupType::BreweryLocationEventWindow);
        ASSERT_TRUE(window->IsShowed()) << NameOf(language);
        int counts = 0;
        for (const Handle<Text>& label : window->Root().GetComponentsBelow<Text>(Inactive::Skip)) {
            if (label->GetNode().Parent()->Name() != "Count") continue;
            ++counts;
            EXPECT_TRUE(label->Fits()) << NameOf(language) << ": \"" << label->PlainText() << "\"";
        }
        EXPECT_GT(counts, 3) << NameOf(language);
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            std::filesystem::create_directories(folder);
            Play(Format("screenshot {0}/BreweryLocationEventWindow_Later_{1}.png", folder,
                        language));
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

} // namespace
} // namespace Testing
