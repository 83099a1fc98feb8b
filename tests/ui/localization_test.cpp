#include "core/settings/settings_linker.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/text.h"
#include "engine/widgets/text/fonts.h"
#include "pack/texts.h"
#include "ui/localization/localization_utils.h"
#include "ui/localization/pluralisation_forms.h"
#include "ui/ui_test.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace Testing {
namespace {

using LanguageChoiceTest = HostTest;

TEST_F(LanguageChoiceTest, TakesTheLastChoiceThenTheDeviceThenTheDefault) {
    using enum LanguageCode;
    const std::tuple<const char*, const char*, LanguageCode> cases[] = {
        {"RU", "de-DE", RU}, {"pt_br", "de-DE", PT_BR}, {"Elvish", "de-DE", EN},
        {"N", "de-DE", DE},  {"", "pt-PT", PT_BR},      {"", "nl-NL", EN},
        {"", "", EN}};
    for (const auto& [last, locale, expected] : cases) {
        Quit();
        RegisterClasses();
        Outside<IPreferences>().SetString("last_lang", last);
        Outside<Application>().Locale = locale;
        EXPECT_EQ(Lang::CurrLanguage(), expected) << last << " " << locale;
        EXPECT_EQ(Outside<IPreferences>().GetString("last_lang"), NameOf(expected));
    }
}

using LocalizationTest = UiTest;

TEST_F(LocalizationTest, ALookupFallsBackOnThePredefinedSheetAndThenOnTheKey) {
    EXPECT_EQ(Lang::Get("plural_forms", ESheet::Pets), "^1$");
    EXPECT_FALSE(Lang::Has("plural_forms", ESheet::Pets));
    EXPECT_TRUE(Lang::Has("ButtonOk"));
    EXPECT_EQ(Lang::Get("Nope", ESheet::Common), "#!#Nope#!#");
    EXPECT_EQ(Lang::Get("Nope", ESheet::Common, true), std::nullopt);
}

TEST_F(LocalizationTest, LabelsFollowASwitchAndTheLanguagesWrapAround) {
    const auto keyed =
        BuildAs<Text>(R"({"Use": "Text/Body", "Args": {"Key": "Common/ButtonYes"}})");
    const auto paired = BuildAs<Text>(R"({"Use": "Text/Body"})");
    const auto doomed =
        BuildAs<Text>(R"({"Use": "Text/Body", "Args": {"Key": "Common/ButtonYes"}})");
    LocalizationUtils& texts = Get::LocalizationUtils();
    texts.SetLocalizeText(paired, LocalizationPair("ButtonNo", ESheet::Common).WithPattern("{0}!"));
    texts.SetLocalizeText(doomed, {"ButtonNo", ESheet::Common});
    doomed->GetNode().Destroy();
    Step();
    EXPECT_EQ(paired->GetText(), "No!");

    texts.SwitchLanguage(-1);
    EXPECT_EQ(keyed->GetText(), "はい");
    EXPECT_EQ(paired->GetText(), "いいえ!");
    EXPECT_EQ(Fonts::FallbackFamily(), Get::Settings().VisualSettings->JP_main_fallback);
    texts.SwitchLanguage(+1);
    EXPECT_EQ(keyed->GetText(), "Yes");
    EXPECT_FALSE(Lang::SwitchLanguage(LanguageCode::EN));
    EXPECT_FALSE(Lang::SwitchLanguage(LanguageCode::N));
    EXPECT_TRUE(Lang::SwitchLanguage(LanguageCode::EN, true));
}

TEST_F(LocalizationTest, APluralKeyNamesTheFirstFormThatMatches) {
    EXPECT_EQ(Localization::PluralisationForms("^1$").GetPluralizedKey("Cat", "5"), "Cat.pf1");
    Lang::SwitchLanguage(LanguageCode::RU);
    for (const auto& [number, form] :
         {std::pair{1, 0}, {21, 0}, {3, 1}, {11, 2}, {12, 2}, {5, 2}}) {
        EXPECT_EQ(Lang::CurrPlForm().GetPluralizedKey("Cat", ToText(number)),
                  Format("Cat.pf{0}", form));
    }
}

// Where English calls an inn's building by the plain name of its kind, every language does so too:
// the quests, the card bonuses and the management window speak of the kind, so a building with a
// word of its own would have two names, as the Meadow Inn's bar once had in three languages.
TEST_F(LocalizationTest, ABuildingCalledByItsKindHasTheKindsNameInEveryLanguage) {
    Lang::SwitchLanguage(LanguageCode::EN, true);
    List<std::pair<std::string, std::string>> plain;
    for (const auto& [key, text] : *Lang::CurrEntrySheets().Find(NameOf(ESheet::Buildings))) {
        const std::size_t dot = key.find('.');
        if (dot == std::string::npos) continue;
        const std::string kind = key.substr(dot + 1);
        if (Lang::Get(kind, ESheet::Buildings, true) == text) plain.Add({key, kind});
    }
    ASSERT_GT(plain.Count(), 10);
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& [key, kind] : plain)
            EXPECT_EQ(Lang::Get(key, ESheet::Buildings), Lang::Get(kind, ESheet::Buildings))
                << NameOf(language) << ": " << key;
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// The count stands where no word has to agree with it: nothing but punctuation follows it.
void ExpectNothingAgreesWithTheCount(LanguageCode language, ESheet sheet, const char* key) {
    const std::string text = Lang::Get(key, sheet);
    const std::size_t count = text.find("{0}");
    ASSERT_NE(count, std::string::npos) << NameOf(language) << ": " << key;
    const std::string after = Trim(text.substr(count + 3));
    EXPECT_TRUE(after.empty() ||
                std::string_view(".,!?:;%-").find(after.front()) != std::string_view::npos)
        << NameOf(language) << ": " << key << " reads \"" << text << "\"";
}

// These texts are shown with a count but have no plural forms, so in German and Russian the count
// stands where no word has to agree with it: "Осколки карт: +{0}" reads right for every number,
// "+{0} осколков карт" wrongly for 1 to 4, and "{0} Juwelen" wrongly for 1. Shards and supervisor
// cards are counted so in every language whose nouns have a plural, since the content may hand out
// a single one: "+{0} fragmentos" read wrong for it. A ranking's rewards are headed by their
// places, the first place's too, so there every language writes "Top 1" and none "Les 1 premiers".
TEST_F(LocalizationTest, ACountIsFollowedByNoWordThatHasToAgreeWithIt) {
    const std::pair<ESheet, const char*> counted[] = {
        {ESheet::Interface, "PiggyBankWindow.Description_TurkeyBonus"},
        {ESheet::Interface, "VipCampaignWindow.BonusDescription"},
        {ESheet::Interface, "Gems.SpendGivenBackDescription"},
        {ESheet::Bundles, "Subscription.DailyBonus"},
        {ESheet::Bundles, "Subscription.IapGemsBonus"},
        {ESheet::Bundles, "Subscription.PiggyCashback"}};
    for (const LanguageCode language : {LanguageCode::DE, LanguageCode::RU}) {
        Lang::SwitchLanguage(language);
        for (const auto& [sheet, key] : counted)
            ExpectNothingAgreesWithTheCount(language, sheet, key);
    }
    const std::pair<ESheet, const char*> countedOne[] = {
        {ESheet::Interface, "StampCard.Shards"},
        {ESheet::Interface, "PetCard.Fragments"},
        {ESheet::Interface, "PiggyBankWindow.BonusAmount"},
        {ESheet::Interface, "Event.SupervisorCards"}};
    for (const LanguageCode language : Lang::LanguageFilter()) {
        // Japanese and Korean count with a counter word and give a noun no plural.
        if (language == LanguageCode::JA || language == LanguageCode::KO) continue;
        Lang::SwitchLanguage(language);
        for (const auto& [sheet, key] : countedOne)
            ExpectNothingAgreesWithTheCount(language, sheet, key);
    }
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language);
        ExpectNothingAgreesWithTheCount(language, ESheet::Interface, "Event.Top");
    }
}

// The words of a text, cut at everything that is neither a letter nor a hyphen.
List<std::string> WordsOf(std::string_view text) {
    List<std::string> words;
    std::u32string word;
    for (const char32_t character : ToUtf32(text) + U" ") {
        if (IsLetter(character) || character == U'-') {
            word += character;
        } else if (!word.empty()) {
            words.Add(ToUtf8(word));
            word.clear();
        }
    }
    return words;
}

// The merge board's panel writes one text under the names of all its pieces, chests and coins, the
// fish pool one under every catch, the management window one beside every building it has built
// and one beside the building that earns most, the supervisors' move and swap windows and an
// event's milestones one beside a card of either gender; a video offer's levels name the player's
// standing with its host; the notice of a lost key heads the list of whatever was lost with it, one
// item or several; the guild's line stands beside the one offer it grants, the end of the videos,
// which is no person. Such a text says nothing that agrees with the name, the card or the player,
// as "Huevo: Bloqueada… desbloquéala", "Krone: Hol es dir", "Lagosta: Pescado às sextas", "Cet
// intendant… Il" beside an intendante, "Старому другу", "Заменить смотрителя?" and "Perdus avec la
// clé :" over "votre auberge" did. Here each language's pronouns, demonstratives, role names and
// participles that these texts used, with the pronoun that an imperative takes.
TEST_F(LocalizationTest, ATextUnderNamesOfEitherGenderGivesThemNone) {
    using enum LanguageCode;
    const std::pair<LanguageCode, List<std::string>> gendered[] = {
        {DE, {"er", "Er", "es", "Es", "ihn", "Dieser", "dieser", "Aufseher", "Deiner"}},
        {ES,
         {"él", "ella", "Este", "este", "supervisor", "Bloqueada", "Bloqueado", "desbloquéala",
          "Construido", "Tuyo"}},
        {FR,
         {"il", "Il", "elle", "Cet", "cet", "intendant", "Verrouillé", "Verrouillée",
          "déverrouillez-le", "Récupérez-le", "Bâti", "Le", "Perdus"}},
        {IT,
         {"Questo", "questo", "quello", "supervisore", "Bloccato", "Bloccata", "sbloccalo",
          "Riscuotilo", "Costruito", "redditizio", "Persi", "Tuo"}},
        {PL, {"nim", "nadzorca", "nadzorcę", "Zablokowane", "dochodowe", "Twój"}},
        {PT_BR,
         {"Ele", "ele", "ela", "Este", "supervisor", "Bloqueada", "Bloqueado", "Pescado",
          "Construído", "lucrativo", "Perdido", "Seu"}},
        {RU,
         {"Этот", "Он", "он", "Нынешний", "новый", "Новичок", "Завсегдатай", "друг", "другу",
          "прибыльные", "Ваш", "Смотритель", "смотрителя"}}};
    List<std::pair<ESheet, std::string>> shared = {
        {ESheet::Merge, "merge_mechanic_locked"},
        {ESheet::Merge, "merge_interface_booster"},
        {ESheet::Interface, "Supervisors.MoveTitle"},
        {ESheet::Interface, "Supervisors.MoveDescription"},
        {ESheet::Interface, "Supervisors.SwapTitle"},
        {ESheet::Interface, "Supervisors.SwapDescription"},
        {ESheet::Interface, "Event.MilestonesWithReward"},
        {ESheet::Interface, "ManagementWindow.Buildings.Built"},
        {ESheet::Interface, "ManagementWindow.Stats.MostProfitable"},
        {ESheet::AdsBonus, "Level1"},
        {ESheet::AdsBonus, "Level2"},
        {ESheet::AdsBonus, "LevelMax"},
        {ESheet::AdsBonus, "Speech_RichGuy_LevelMax"},
        {ESheet::Collectibles, "Tooltip_Catch_Always"},
        {ESheet::Collectibles, "Tooltip_Catch_Seasonal"},
        {ESheet::Common, "Save.KeyLostDescription"},
        {ESheet::Interface, "Shop.Manager.Subscribed"}};
    for (int day = 1; day <= 7; ++day)
        shared.Add({ESheet::Collectibles, Format("Tooltip_Catch_Day{0}", day)});
    for (const auto& [language, words] : gendered) {
        Lang::SwitchLanguage(language, true);
        for (const auto& [sheet, key] : shared) {
            const std::string text = Lang::Get(key, sheet);
            for (const std::string& word : WordsOf(text))
                EXPECT_FALSE(words.Contains(word)) << NameOf(language) << ": " << key << " says \""
                                                   << word << "\" in \"" << text << "\"";
        }
    }
    Lang::SwitchLanguage(EN, true);
}

// A supervisor's or a rare visitor's card is titled by a role that, in these languages, agrees with
// the person on it: "Смотритель" and "Редкий гость" stood over Agnes and over the Countess alike.
// Every woman's card of a kind has one title and every man's another; where a language has a word
// of no gender for the visitors ("Seltener Besuch", "Visita rara", "gość"), both may share it.
TEST_F(LocalizationTest, ACardsRoleAgreesWithThePersonOnIt) {
    using enum LanguageCode;
    struct Kind {
        const char* What;
        List<int> Women, Men;
        List<LanguageCode> GenderedIn;
    };
    const Kind kinds[] = {
        {"supervisor",
         {94, 96, 98, 100, 102, 104, 106, 124, 126},
         {95, 97, 99, 101, 103, 105, 107, 125, 127},
         {DE, ES, FR, IT, PL, PT_BR, RU}},
        // The Countess, the Witch, the Skater, the Dancer, the Herbalist, the Painter, the Pilot
        // and the Queen; the Knight, the Bard, the Merchant and the King.
        {"rare visitor", {51, 58, 59, 60, 91, 92, 93, 114}, {41, 42, 43, 115}, {ES, FR, PT_BR, RU}},
    };
    const auto titleOf = [](int card) {
        return Lang::Get(Format("Card_Title_{0}", card), ESheet::Cards);
    };
    for (const Kind& kind : kinds) {
        for (const LanguageCode language : kind.GenderedIn) {
            Lang::SwitchLanguage(language, true);
            const std::string woman = titleOf(kind.Women[0]), man = titleOf(kind.Men[0]);
            EXPECT_NE(woman, man) << NameOf(language) << ": a " << kind.What;
            for (const int card : kind.Women)
                EXPECT_EQ(titleOf(card), woman) << NameOf(language) << ": card " << card;
            for (const int card : kind.Men)
                EXPECT_EQ(titleOf(card), man) << NameOf(language) << ": card " << card;
        }
    }
    Lang::SwitchLanguage(EN, true);
}

// English has one word for a quest, one for a quest book, one for a merge order and one for an
// event's ranking; so has every other language, the one its glossary gives. Whatever English text
// speaks of one of them, the translation says it with that word: here the part that each of its
// forms shares. The German naming windows put the rivals "auf der Tafel", the school's blackboard,
// beside the tab's "Rangliste".
TEST_F(LocalizationTest, EachLanguageCallsAQuestItsBookAnOrderAndTheRankingByOneWord) {
    struct Words {
        LanguageCode Language;
        std::string Quest, QuestBook, Order, Ranking;
    };
    using enum LanguageCode;
    const Words chosen[] = {{DE, "auftr", "auftragsb", "bestell", "rangliste"},
                            {FR, "quête", "livre des quêtes", "command", "classement"},
                            {IT, "mission", "delle missioni", "ordin", "classifica"},
                            {ES, "misi", "de misiones", "pedi", "ranking"},
                            {PL, "zada", "zadań", "zamówi", "ranking"},
                            {PT_BR, "miss", "de missões", "pedi", "ranking"},
                            {RU, "задани", "заданий", "заказ", "рейтинг"},
                            {JA, "クエスト", "クエストブック", "注文", "ランキング"},
                            {KO, "퀘스트", "퀘스트북", "주문", "순위"}};
    const std::regex quest(R"(\bquests?\b)"), questBook(R"(\bquest books?\b)"),
        order(R"(\borders?\b)"), ranking(R"(\b(?:leader)?boards?\b|\branking\b)");
    Lang::SwitchLanguage(EN);
    const Lang::Sheets english = Lang::CurrEntrySheets();
    int checked = 0;
    for (const Words& words : chosen) {
        Lang::SwitchLanguage(words.Language);
        const Lang::Sheets& translated = Lang::CurrEntrySheets();
        for (const auto& sheet : english.Entries()) {
            for (const auto& [key, original] : sheet.Value.Entries()) {
                const std::string text = ToLower(original);
                // Cards are ordered too, which is buying, not the guests' orders on the board.
                const bool isMerge = sheet.Key == "Merge" || Contains(ToLower(key), "merge");
                // The merge board and the reception's key board are no ranking.
                const bool isRanked =
                    !isMerge && !Contains(text, "merge board") && !Contains(text, "key board");
                const std::pair<const std::regex*, const std::string*> rules[] = {
                    {&quest, &words.Quest},
                    {&questBook, &words.QuestBook},
                    {isMerge ? &order : nullptr, &words.Order},
                    {isRanked ? &ranking : nullptr, &words.Ranking}};
                for (const auto& [rule, word] : rules) {
                    if (!rule || !std::regex_search(text, *rule)) continue;
                    ++checked;
                    const std::string said = ToLower(translated.At(sheet.Key).At(key));
                    EXPECT_NE(said.find(*word), std::string::npos)
                        << NameOf(words.Language) << ": " << sheet.Key << "/" << key << " says \""
                        << said << "\" where English says \"" << original << "\"";
                }
            }
        }
    }
    EXPECT_GT(checked, 9 * 8) << "the English texts no longer speak of quests and orders";
}

// Each event's place has one name in a language, wherever a text speaks of it: the notifications
// called the fishing resort a fishing village, the chocolate factory chocolate works and the school
// of magic an academy, in English and beside it in most translations, and the merge fair a merge
// event beside its window's title. Whatever English has called a place, every language, English
// too, says it with its one word: here the part that each of the word's forms shares.
TEST_F(LocalizationTest, EachLanguageCallsAnEventsPlaceByOneWord) {
    struct Words {
        LanguageCode Language;
        std::string Brewery, Resort, ChocolateFactory, School, MergeFair;
    };
    using enum LanguageCode;
    const Words chosen[] = {
        {EN, "brewery", "resort", "chocolate factory", "school", "merge fair"},
        {DE, "brauerei", "angelört", "schokoladenfabrik", "schule", "kombimarkt"},
        {ES, "cervecería", "refugio", "fábrica de chocolate", "escuela", "feria"},
        {FR, "brasserie", "village", "chocolaterie", "école", "foire aux fusions"},
        {IT, "birrifici", "villaggio", "cioccolateria", "scuol", "fiera delle fusioni"},
        {JA, "醸造所", "リゾート", "チョコレート工場", "学校", "マージ市"},
        {KO, "양조장", "리조트", "초콜릿 공장", "학교", "합치기 장터"},
        {PL, "browar", "przysta", "czekoladown", "szko", "jarmark"},
        {PT_BR, "cervejaria", "recanto", "fábrica de chocolate", "escola", "feira da combinação"},
        {RU, "пивовар", "курорт", "фабрик", "школ", "ярмарк"}};
    // Every name that English has given each place.
    const std::regex brewery(R"(\bbrewer(?:y|ies)\b)"),
        resort(R"(\bfishing (?:resort|village)s?\b|\bresorts?\b)"),
        chocolateFactory(R"(\bchocolate (?:factory|factories|works)\b)"),
        school(R"(\bschools?\b|\bacadem(?:y|ies)\b)"), mergeFair(R"(\bmerge (?:event|fair)s?\b)");
    Lang::SwitchLanguage(EN, true);
    const Lang::Sheets english = Lang::CurrEntrySheets();
    int checked = 0;
    for (const Words& words : chosen) {
        Lang::SwitchLanguage(words.Language, true);
        const Lang::Sheets& translated = Lang::CurrEntrySheets();
        const std::pair<const std::regex*, const std::string*> rules[] = {
            {&brewery, &words.Brewery},
            {&resort, &words.Resort},
            {&chocolateFactory, &words.ChocolateFactory},
            {&school, &words.School},
            {&mergeFair, &words.MergeFair}};
        for (const auto& [sheet, texts] : english) {
            for (const auto& [key, original] : texts) {
                // A building's name is a name of its own: the brewery's bar is a beer bar.
                const bool isName = (sheet == "Buildings" || sheet == "BuildingUpgrades") &&
                                    !key.ends_with(".Description");
                if (isName) continue;
                const std::string text = ToLower(original);
                for (const auto& [rule, word] : rules) {
                    if (!std::regex_search(text, *rule)) continue;
                    ++checked;
                    const std::string said = ToLower(translated.At(sheet).At(key));
                    EXPECT_NE(said.find(*word), std::string::npos)
                        << NameOf(words.Language) << ": " << sheet << "/" << key << " says \""
                        << said << "\" where English says \"" << original << "\"";
                }
            }
        }
    }
    EXPECT_GT(checked, 10 * 20) << "the texts no longer speak of the events' places";
    Lang::SwitchLanguage(EN, true);
}

// Where one window's texts say the same in English, they say the same in every language, or a
// reader takes the two words for two things: the Italian prestige button read "Serve" before its
// stars where the inns' locks read "Richiede". A few keys may part from their English twin, each
// for a reason of its own.
TEST_F(LocalizationTest, AWindowsTextsThatEnglishWritesAlikeReadAlikeInEveryLanguage) {
    const std::string_view parted[] = {
        "Calendar.Month.Short.",      // a month's short name is its long one cut
        "Shop.Menu.",                 // a shop's tab, shorter than its section's heading
        "PetCardsWindow.OrderButton", // the button's verb beside its label's noun
    };
    const auto isParted = [&](const std::string& key) {
        return Contains(key, ".pf") ||
               std::ranges::any_of(parted, [&](std::string_view p) { return key.starts_with(p); });
    };
    // Each window's texts, by their sheet and the first part of their key, grouped by the English.
    Lang::SwitchLanguage(LanguageCode::EN, true);
    const Lang::Sheets english = Lang::CurrEntrySheets();
    Map<std::string, List<std::pair<std::string, std::string>>> alike;
    for (const auto& [sheet, texts] : english) {
        for (const auto& [key, text] : texts) {
            const std::size_t dot = key.find('.');
            if (dot == std::string::npos || isParted(key)) continue;
            alike.GetOrAdd(sheet + "/" + key.substr(0, dot) + "\n" + text).Add({sheet, key});
        }
    }
    int checked = 0;
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        const Lang::Sheets& translated = Lang::CurrEntrySheets();
        for (const auto& keys : alike.Values()) {
            if (keys.Count() < 2) continue;
            ++checked;
            const auto& [firstSheet, firstKey] = keys[0];
            const std::string& first = translated.At(firstSheet).At(firstKey);
            for (const auto& [sheet, key] : keys)
                EXPECT_EQ(translated.At(sheet).At(key), first)
                    << NameOf(language) << ": " << sheet << "/" << key << " and " << firstKey
                    << " part where English writes both \"" << english.At(sheet).At(key) << "\"";
        }
    }
    EXPECT_GT(checked, 9 * 4) << "no window has two texts alike any more";
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// Two figures that English heads with a colon one under the other ("Holiday bonus: +{0} coins" over
// "Card shards: +{0}" in the holiday piggy bank) are headed alike in every language, with its colon
// or without: the Japanese and Korean bank read "祝日ボーナス：+{0}コイン" over
// "カードのかけら+{0}".
TEST_F(LocalizationTest, FiguresShownTogetherAreHeadedAlikeInEveryLanguage) {
    const std::pair<const char*, const char*> together[] = {
        {"PiggyBankWindow.Description_TurkeyBonus", "PiggyBankWindow.BonusAmount"}};
    const auto hasColon = [](const char* key) {
        const std::string text = Lang::Get(key, ESheet::Interface);
        return Contains(text, ":") || Contains(text, "：");
    };
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& [first, second] : together)
            EXPECT_EQ(hasColon(second), hasColon(first))
                << NameOf(language) << ": " << second << " and " << first << " are headed apart";
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// The save choice's two buttons answer one question ("Which one do you keep?"), so they are worded
// alike: both name a place or both say where from, or one reads as a place to take a save from
// and the other as the save kept, as the German "Aus der Cloud" beside "Dieses Gerät" and the
// Italian "Dal cloud" beside "Questo dispositivo" did. Here the words that begin a "from" or "in"
// in each language with prepositions.
TEST_F(LocalizationTest, TheSaveChoicesTwoButtonsAreWordedAlike) {
    using enum LanguageCode;
    const std::pair<LanguageCode, List<std::string>> placeWords[] = {
        {EN, {"In", "On", "From"}},
        {DE, {"Aus", "Von", "In", "Im", "Auf"}},
        {ES, {"En", "De", "Del", "Desde"}},
        {FR, {"Dans", "Sur", "Du", "De", "Depuis"}},
        {IT, {"Dal", "Da", "Nel", "Su", "Sul"}},
        {PL, {"W", "Na", "Z", "Ze"}},
        {PT_BR, {"Na", "No", "Neste", "Da", "Do", "Deste"}},
        {RU, {"В", "На", "Из", "С"}}};
    for (const auto& [language, words] : placeWords) {
        Lang::SwitchLanguage(language, true);
        const auto startsWithAPlace = [&](const char* key) {
            const List<std::string> first = WordsOf(Lang::Get(key, ESheet::Interface));
            return !first.IsEmpty() && words.Contains(first[0]);
        };
        EXPECT_EQ(startsWithAPlace("ChooseSave.UseCloud"), startsWithAPlace("ChooseSave.UseLocal"))
            << NameOf(language) << ": \"" << Lang::Get("ChooseSave.UseCloud", ESheet::Interface)
            << "\" beside \"" << Lang::Get("ChooseSave.UseLocal", ESheet::Interface) << "\"";
    }
    Lang::SwitchLanguage(EN, true);
}

// The settings' buttons for the social network's account say what the cloud save's buttons for the
// platform's account say, so a player reads both as signing in and out: the Spanish "Entrar" and
// "Salir" read as entering something and as leaving, "Salir" as the event's leave button does,
// beside the "Iniciar sesión" and "Cerrar sesión" of the cloud save. English follows the two
// accounts' own words ("Log in", "Sign in"), and Japanese does so too; French names the buttons
// with nouns ("Connexion") beside the cloud save's verbs ("Se connecter").
TEST_F(LocalizationTest, TheSettingsSignInButtonsReadAsTheCloudSavesDo) {
    using enum LanguageCode;
    const LanguageCode ownWords[] = {EN, JA, FR};
    for (const LanguageCode language : Lang::LanguageFilter()) {
        if (std::ranges::find(ownWords, language) != std::end(ownWords)) continue;
        Lang::SwitchLanguage(language, true);
        for (const auto& [settings, cloudSave] :
             {std::pair{"SettingsWindow.FB.Login", "CloudSaveSettings.SignIn"},
              {"SettingsWindow.FB.Logout", "CloudSaveSettings.SignOut"}})
            EXPECT_EQ(Lang::Get(settings, ESheet::Interface),
                      Lang::Get(cloudSave, ESheet::Interface))
                << NameOf(language) << ": " << settings << " beside " << cloudSave;
    }
    Lang::SwitchLanguage(EN, true);
}

// The merge board's bubble shows its countdown ("Bursts in 2h") beside the button that pops it, so
// the button names what the player does and not what the bubble does by itself: the Italian
// button read "Scoppia" over "Scoppia tra 2 h", the bubble's own bursting, and gave no hint that a
// tap pops it.
TEST_F(LocalizationTest, TheBubblesButtonIsNotWordedAsItsOwnBursting) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        const std::string button = Lang::Get("MergeWindow.Watch", ESheet::Merge);
        const std::string timer = Lang::Get("merge_interface_bubble_timer", ESheet::Merge);
        const List<std::string> buttonWords = WordsOf(ToLower(button));
        const List<std::string> timerWords = WordsOf(ToLower(timer));
        ASSERT_FALSE(buttonWords.IsEmpty() || timerWords.IsEmpty()) << NameOf(language);
        EXPECT_NE(buttonWords[0], timerWords[0])
            << NameOf(language) << ": the button \"" << button << "\" beside \"" << timer << "\"";
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// The host's advertisement is the video that the offers ask the player to watch, and its window
// calls it so. The English "film" had become "Film", "film", "filmato" and "ролик" there, beside
// the offers' "Video", "vidéo", "video" and "видео". Each language's word is its glossary's.
TEST_F(LocalizationTest, TheAdvertisementIsCalledTheVideoThatTheOffersAskFor) {
    const Map<LanguageCode, std::string> videos = {
        {LanguageCode::EN, "video"}, {LanguageCode::DE, "video"},  {LanguageCode::ES, "vídeo"},
        {LanguageCode::FR, "vidéo"}, {LanguageCode::IT, "video"},  {LanguageCode::JA, "動画"},
        {LanguageCode::KO, "영상"},  {LanguageCode::PL, "filmik"}, {LanguageCode::PT_BR, "vídeo"},
        {LanguageCode::RU, "видео"}};
    const std::pair<const char*, ESheet> texts[] = {{"Benefit_Regular_RichGuy", ESheet::AdsBonus},
                                                    {"VideoFailed", ESheet::AdsBonus},
                                                    {"Advertisement.Watching", ESheet::Interface},
                                                    {"Advertisement.Ended", ESheet::Interface}};
    for (const LanguageCode language : Lang::LanguageFilter()) {
        ASSERT_TRUE(videos.Contains(language)) << NameOf(language);
        Lang::SwitchLanguage(language, true);
        for (const auto& [key, sheet] : texts) {
            const std::string text = Lang::Get(key, sheet);
            EXPECT_TRUE(Contains(ToLower(text), videos.At(language)))
                << NameOf(language) << ": " << key << " reads \"" << text << "\", not \""
                << videos.At(language) << "\"";
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// English heads its windows in sentence case, as "Season pass", "Event calendar", "Daily stamps"
// and "Room chest" do: the piggy banks, the wheel and the merge board's windows alone were headed
// "Piggy Bank", "Lucky Wheel", "Merge Board". A capital inside a heading starts a sentence
// ("Welcome! A word on privacy") or one of these names.
TEST_F(LocalizationTest, EnglishHeadsItsWindowsInSentenceCase) {
    const List<std::string> names = {"Apple", "Christmas", "Halloween", "Harthold",  "New", "Year",
                                     "St",    "Patrick's", "Solvenday", "Valentine", "VIP"};
    Lang::SwitchLanguage(LanguageCode::EN, true);
    for (const ESheet sheet :
         {ESheet::AdsBonus, ESheet::Collectibles, ESheet::Common, ESheet::Interface,
          ESheet::InventoryItems, ESheet::Merge, ESheet::Prestige, ESheet::PushNotifications}) {
        for (const auto& [key, text] : *Lang::CurrEntrySheets().Find(NameOf(sheet))) {
            if (!Contains(key, "Title")) continue;
            const List<std::string> words = Split(text, ' ');
            List<std::string> capitals;
            for (int i = 1; i < words.Count(); ++i) {
                const std::string& word = words[i];
                const char last = words[i - 1].empty() ? ' ' : words[i - 1].back();
                const bool startsASentence = last == '.' || last == '!' || last == '?';
                if (!word.empty() && std::isupper(static_cast<unsigned char>(word[0])) &&
                    !startsASentence && !names.Contains(word))
                    capitals.Add(word);
            }
            EXPECT_TRUE(capitals.IsEmpty()) << key << " reads \"" << text << "\"";
        }
    }
}

// The button that sends a supervisor off their building is not worded as the price of what costs
// nothing: the English "Free" beside the shop's "Free" and the free part of a card read as "costs
// nothing", where the other languages free a supervisor with a verb of their own ("Liberar" beside
// "Gratis", "Снять" beside "Бесплатно").
TEST_F(LocalizationTest, TheSupervisorsUnassignButtonIsNotWordedAsAPrice) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        const std::string button = Lang::Get("Supervisors.Unassign", ESheet::Interface);
        for (const char* price : {"Shop.Menu.Free", "TripleRewardCard.Part.Free", "Pet_chest_free"})
            EXPECT_FALSE(EqualsIgnoreCase(button, Lang::Get(price, ESheet::Interface)))
                << NameOf(language) << ": the button \"" << button << "\" reads as " << price;
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// A quest's answer tells the guest what the player has just done for them, so it calls the upgrade
// the quest asked for by that upgrade's name and not by another upgrade's: the French and Italian
// answers to "Put 3 rugs or armchairs into single rooms" spoke of a "tapis" and a "tappeto", the
// carpet the player had not bought, and the lobby rug of the mountain lodge was a single room's
// "Läufer" and "коврик" in German and Russian. Here each answer with the upgrade its quest asks for
// and the other upgrade it could be taken for.
TEST_F(LocalizationTest, AQuestsAnswerCallsTheUpgradeItAskedForByItsName) {
    const std::array<const char*, 3> answers[] = {{"L0_b1.Answer", "Rug", "Carpet"},
                                                  {"L2_b1.Answer", "LobbyRug", "Rug"},
                                                  {"L3_b1.Answer", "Rug", "Carpet"}};
    // The words of a text between spaces, so that a name of several words is found whole.
    const auto spaced = [](const std::string& text) {
        std::string words = " ";
        for (const std::string& word : WordsOf(ToLower(text))) words += word + " ";
        return words;
    };
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& [answer, asked, other] : answers) {
            const std::string otherName = spaced(Lang::Get(other, ESheet::BuildingUpgrades));
            if (Contains(spaced(Lang::Get(asked, ESheet::BuildingUpgrades)), otherName)) continue;
            EXPECT_FALSE(Contains(spaced(Lang::Get(answer, ESheet::Questbook)), otherName))
                << NameOf(language) << ": " << answer << " reads \""
                << Lang::Get(answer, ESheet::Questbook) << "\", where its quest asks for the "
                << Lang::Get(asked, ESheet::BuildingUpgrades) << ", not the "
                << Lang::Get(other, ESheet::BuildingUpgrades);
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// A per cent sign after a count stands as the game writes every other percentage in that language,
// on a device of that language: "10 %" in German, Spanish, French and Russian, with a space that
// never parts the two, "10%" in the others. German texts wrote "{0}%" beside the cards' "+10 %".
TEST_F(LocalizationTest, APerCentSignStandsAsTheLanguagesOtherPercentagesDo) {
    using enum LanguageCode;
    const std::pair<LanguageCode, const char*> devices[] = {
        {EN, "en-US"}, {DE, "de-DE"}, {ES, "es-ES"}, {FR, "fr-FR"},    {IT, "it-IT"},
        {JA, "ja-JP"}, {KO, "ko-KR"}, {PL, "pl-PL"}, {PT_BR, "pt-BR"}, {RU, "ru-RU"}};
    const std::regex percent("\\{\\d\\}(?: |\xC2\xA0|\xE2\x80\xAF)*%");
    int checked = 0;
    for (const auto& [language, locale] : devices) {
        Outside<Application>().Locale = locale;
        const std::string written = Outside<Application>().LocalPercent("{0}");
        Lang::SwitchLanguage(language, true);
        for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
            for (const auto& [key, text] : sheet.Value.Entries()) {
                for (auto found = std::sregex_iterator(text.begin(), text.end(), percent);
                     found != std::sregex_iterator(); ++found) {
                    ++checked;
                    std::string sign = found->str();
                    sign[1] = '0';
                    EXPECT_EQ(sign, written) << NameOf(language) << ": " << sheet.Key << "/" << key
                                             << " reads \"" << text << "\"";
                }
            }
        }
    }
    EXPECT_GT(checked, 10 * 4) << "no text writes a percentage of its own any more";
    Lang::SwitchLanguage(EN, true);
}

// A building of an event's place is not called by the word for the whole place, or the texts that
// name the building read as about the place: the French and Italian chocolate kitchen was the
// "chocolaterie" and "cioccolateria" that every other text calls the chocolate factory, so its
// larder read as filled by the factory. Where English names a building after its place ("Brewery
// Bar"), the translation may do so too.
TEST_F(LocalizationTest, NoBuildingOfAnEventsPlaceIsCalledByThePlacesWord) {
    const char* prefixes[] = {"EventBrewery.", "EventFishing.", "EventChocolate.",
                              "EventWizardry."};
    const char* english[] = {"brewery", "resort", "chocolate factory", "school"};
    using enum LanguageCode;
    const std::pair<LanguageCode, std::array<const char*, 4>> words[] = {
        {DE, {"brauerei", "angelört", "schokoladenfabrik", "schule"}},
        {ES, {"cervecería", "refugio", "fábrica", "escuela"}},
        {FR, {"brasserie", "village", "chocolaterie", "école"}},
        {IT, {"birrifici", "villaggio", "cioccolateria", "scuol"}},
        {JA, {"醸造所", "リゾート", "工場", "学校"}},
        {KO, {"양조장", "리조트", "공장", "학교"}},
        {PL, {"browar", "przysta", "czekoladown", "szko"}},
        {PT_BR, {"cervejaria", "recanto", "fábrica", "escola"}},
        {RU, {"пивовар", "курорт", "фабрик", "школ"}}};
    Lang::SwitchLanguage(EN, true);
    const auto buildings = *Lang::CurrEntrySheets().Find(NameOf(ESheet::Buildings));
    int checked = 0;
    for (const auto& [language, word] : words) {
        Lang::SwitchLanguage(language, true);
        for (std::size_t place = 0; place < std::size(prefixes); ++place) {
            for (const auto& [key, original] : buildings) {
                if (!key.starts_with(prefixes[place]) || key.ends_with(".Description") ||
                    ToLower(original).find(english[place]) != std::string::npos)
                    continue;
                ++checked;
                const std::string name = Lang::Get(key, ESheet::Buildings);
                EXPECT_EQ(ToLower(name).find(word[place]), std::string::npos)
                    << NameOf(language) << ": " << key << " is called \"" << name
                    << "\", the word for the whole place";
            }
        }
    }
    EXPECT_GT(checked, 9 * 20) << "the events' places have no buildings of their own any more";
    Lang::SwitchLanguage(EN, true);
}

// The word that a colon parts from the placeholder at `placeholder` on one line, as "в" in
// "Работает в: {0}", or nothing where no colon stands right before it. A colon that ends a line
// heads a block shown below it, such as the folder a damaged save is kept in.
std::string WordBeforeColonOf(const std::u32string& text, std::size_t placeholder) {
    std::size_t end = placeholder;
    while (end > 0 && IsWhiteSpace(text[end - 1]) && text[end - 1] != U'\n') --end;
    if (end == 0 || (text[end - 1] != U':' && text[end - 1] != U'：')) return {};
    --end;
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && IsLetter(text[begin - 1])) --begin;
    return ToLower(ToUtf8(text.substr(begin, end - begin)));
}

// What the game fills in stands after a heading that reads whole, never after a preposition that a
// colon cuts off: the game cannot give the name the case that the preposition asks for, so
// "Работает в: Бар", "Pracuje w: Bar" and "Travaille à : Bar" read as a broken sentence, as the
// speakers' sheet says of "через: {0}"; the supervisor's workplace is now "Место работы: {0}".
// English, whose names take no case, writes "Works in: {0}"; Japanese and Korean put their
// particles after the noun. Here the prepositions of each language that could head a figure.
TEST_F(LocalizationTest, NoPlaceholderFollowsAPrepositionAndAColon) {
    using enum LanguageCode;
    const std::pair<LanguageCode, List<std::string>> prepositions[] = {
        {DE, {"in",   "im",  "an",  "am", "auf", "aus", "bei", "beim", "mit",  "für",
              "nach", "von", "vom", "zu", "zum", "zur", "ab",  "bis",  "seit", "um"}},
        {ES, {"en", "de", "del", "a", "al", "con", "para", "por", "desde", "hasta"}},
        {FR,
         {"à", "au", "aux", "en", "dans", "de", "du", "des", "pour", "par", "chez", "sur", "avec",
          "depuis", "dès"}},
        {IT,
         {"a", "al", "in", "nel", "nella", "da", "dal", "di", "del", "su", "sul", "per", "con",
          "tra", "fra"}},
        {PL, {"w", "we", "na", "do", "z", "ze", "za", "od", "po", "przy", "o", "u"}},
        {PT_BR,
         {"em", "no", "na", "de", "do", "da", "a", "ao", "por", "para", "com", "até", "desde"}},
        {RU,
         {"в", "во", "на", "с", "со", "к", "ко", "до", "через", "за", "по", "от", "из", "у", "о",
          "об", "для"}}};
    int checked = 0;
    for (const auto& [language, words] : prepositions) {
        Lang::SwitchLanguage(language, true);
        for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
            for (const auto& [key, text] : sheet.Value.Entries()) {
                const std::u32string characters = ToUtf32(text);
                for (std::size_t at = characters.find(U'{'); at != std::u32string::npos;
                     at = characters.find(U'{', at + 1)) {
                    const std::string word = WordBeforeColonOf(characters, at);
                    if (word.empty()) continue;
                    ++checked;
                    EXPECT_FALSE(words.Contains(word)) << NameOf(language) << ": " << sheet.Key
                                                       << "/" << key << " reads \"" << text << "\"";
                }
            }
        }
    }
    EXPECT_GT(checked, 7 * 10) << "no text heads a figure with a colon any more";
    Lang::SwitchLanguage(EN, true);
}

// Russian parts two words with the long dash, as its glossary asks and as its other texts do: an
// event's dates read "5 марта — 12 апр.", where they had the short dash of the other languages.
TEST_F(LocalizationTest, RussianPartsWordsWithTheLongDash) {
    Lang::SwitchLanguage(LanguageCode::RU, true);
    int checked = 0;
    for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
        for (const auto& [key, text] : sheet.Value.Entries()) {
            const std::u32string characters = ToUtf32(text);
            for (std::size_t at = 1; at + 1 < characters.size(); ++at) {
                if (!IsWhiteSpace(characters[at - 1]) || !IsWhiteSpace(characters[at + 1]))
                    continue;
                const char32_t dash = characters[at];
                if (dash != U'—' && dash != U'–' && dash != U'-') continue;
                ++checked;
                EXPECT_EQ(dash, U'—') << sheet.Key << "/" << key << " reads \"" << text << "\"";
            }
        }
    }
    EXPECT_GT(checked, 20) << "no Russian text has a dash any more";
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// The HUD's income a day is written as the building menus write their income an hour, which the
// game writes as the figure and then that language's "an hour": the figure first, and with the
// slash where the hour has one. Japanese and Korean showed "1日 +457" and "하루 +457" beside
// "45/時間" and "45/시간", where their players read a rate as "+457/日" and "+457/일".
TEST_F(LocalizationTest, AnIncomeADayIsWrittenAsTheIncomeAnHour) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        const std::string perHour = Lang::Get("SlashPerHour", ESheet::Common);
        for (const char* key : {"Hud.DailyBalance", "Timer.PerDay"}) {
            const std::string perDay = Lang::Get(key, ESheet::Interface);
            EXPECT_TRUE(perDay.starts_with("{0}")) << NameOf(language) << ": " << key << " reads \""
                                                   << perDay << "\" beside \"45" << perHour << "\"";
            EXPECT_EQ(perDay.starts_with("{0}/"), perHour.starts_with("/"))
                << NameOf(language) << ": " << key << " reads \"" << perDay << "\" beside \"45"
                << perHour << "\"";
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// A word borrowed with the letters of its own language keeps them in every text: English wrote
// "pinata" in the harvest festival's story and "piñata" in the landmark's bonus that the same
// festival leads to, where German, Spanish, French and Portuguese write "piñata" throughout.
TEST_F(LocalizationTest, ThePinataIsSpelledWithItsTildeWhereverTheWordIsBorrowed) {
    const std::regex withoutTilde(R"(\bpinatas?\b)");
    int checked = 0;
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& sheet : Lang::CurrEntrySheets().Entries()) {
            for (const auto& [key, text] : sheet.Value.Entries()) {
                const std::string words = ToLower(text);
                if (Contains(words, "piñata")) ++checked;
                EXPECT_FALSE(std::regex_search(words, withoutTilde))
                    << NameOf(language) << ": " << sheet.Key << "/" << key << " reads \"" << text
                    << "\"";
            }
        }
    }
    EXPECT_GT(checked, 4 * 4) << "the festival's piñata is gone from the texts";
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

TEST(TextPackingTest, MergesTopicsFillsGapsFromEnglishAndNamesEachFault) {
    MemoryFileSource texts, resources;
    texts.Files = {{"EN/Pets/cats.json", R"({"Cat": "Cat"})"},
                   {"EN/Pets/dogs.json", R"({"Dog": "Dog", "Cat": "Again"})"},
                   {"EN/Beasts/all.json", "{}"},
                   {"DE/Pets/all.json", R"({"Dog": "Hund"})"},
                   {"FR/Pets/all.json", R"({"Cow": "Vache"})"},
                   {"unfinished.txt", "DE FR IT ES PL PT_BR RU KO JA"}};
    Pack::Faults faults;
    Pack::PackTexts(texts, resources, faults);

    EXPECT_THAT(
        resources.Files.At("Localization/DE_Pets.json"),
        testing::HasSubstr(R"([{"key":"Cat","value":"Cat"},{"key":"Dog","value":"Hund"}])"));
    EXPECT_THAT(faults.All().Std(),
                testing::ElementsAre(testing::HasSubstr("EN/Beasts"),
                                     testing::HasSubstr("dogs.json: Cat"),
                                     testing::HasSubstr("FR/Pets/all.json: Cow")));
    EXPECT_TRUE(Pack::HasText(texts, "Pets/Dog"));
    EXPECT_FALSE(Pack::HasText(texts, "Cards/Dog"));
}

} // namespace
} // namespace Testing
