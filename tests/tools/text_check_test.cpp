/*
 * Runs Pack::PackTexts over translation sheets kept in memory and compares the faults it collects
 * with those expected. SampleTexts starts as a set of languages that passes, so whatever a test
 * finds comes from the change it made. Tests with a table of cases build a fresh set for each
 * case, to keep one case's edits out of the next. The others change the fixture's own set step by
 * step, and there the edits add up.
 */
#include "pack/texts.h"

#include <gmock/gmock.h>

namespace Testing {

using namespace Engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Two sheets in English, and every other language but German and Russian unfinished, so that
// each test speaks only of these two.
struct SampleTexts {
    SampleTexts() {
        // Each plural pattern stands for one form, and whatever matches none takes one more.
        // English and German have one pattern and so pf0 and pf1. Russian has two: 1 takes pf0, 3
        // takes pf1 and 5 takes pf2. The list of unfinished languages may spread over several
        // lines and carry comments.
        Texts.Files = {
            {"EN/Common/general.json", R"({"Go": "Go", "Coins": "{0} coins", "Pct": "{0}%"})"},
            {"EN/Cards/cats.json",
             R"({"Cat": "<b>Marmalade</b>\nthe cat", "Lives.pf0": "{0} life", "Lives.pf1": "{0} lives"})"},
            {"EN/Predef/plurals.json", R"({"plural_forms": "^1$"})"},
            {"DE/Predef/plurals.json", R"({"plural_forms": "^1$"})"},
            {"RU/Predef/plurals.json", R"({"plural_forms": "^1$;^[2-4]$"})"},
            {"unfinished.txt", "# still being translated\nFR IT ES\nPL PT_BR KO JA\n"},
        };
        // The sheets are written after the assignment above, which replaces the whole set of files
        // and would drop them. Pct reads the same in all three languages, which is no fault
        // because it has no words.
        Write(
            "DE", R"({"Go": "Los", "Coins": "{0} Münzen", "Pct": "{0}%"})",
            R"({"Cat": "<b>Marmelade</b>\ndie Katze", "Lives.pf0": "{0} Leben", "Lives.pf1": "{0} Leben"})");
        Write(
            "RU", R"({"Go": "Вперёд", "Coins": "{0} монет", "Pct": "{0}%"})",
            R"({"Cat": "<b>Мармелад</b>\nкот", "Lives.pf0": "{0} жизнь", "Lives.pf1": "{0} жизни", "Lives.pf2": "{0} жизней"})");
    }
    // Replaces both sheets of a language whole; keys that are not in the new text are gone. An
    // empty object leaves a sheet without keys.
    void Write(const std::string& language, const std::string& common, const std::string& cards) {
        Texts.Files.Set(language + "/Common/general.json", common);
        Texts.Files.Set(language + "/Cards/cats.json", cards);
    }
    // Works on the raw JSON, not on the parsed text: a line break is written there as a backslash
    // and an n, and a removed entry must take its comma along to keep the sheet readable.
    void Edit(const std::string& path, const std::string& from, const std::string& to) {
        Texts.Files.Set(path, Replace(Texts.Files.At(path), from, to));
    }
    // Starts from an empty list, so a second call after an edit reports the new state and not
    // both. The result stays in Found, where a test can still read the notes.
    std::vector<std::string> Faults() {
        Found = {};
        Pack::PackTexts(Texts, Resources, Found);
        return Found.All().Std();
    }

    MemoryFileSource Texts, Resources;
    Pack::Faults Found;
};

// The tests use Edit, Write and Faults of the inherited set directly, and may still create
// separate sets of their own.
class TextCheckTest : public testing::Test, protected SampleTexts {};

TEST_F(TextCheckTest, AWholeTranslationPassesAndUnfinishedLanguagesAreOnlyReported) {
    EXPECT_THAT(Faults(), IsEmpty());
    // French has no files here, yet the note names the sheet and key that it lacks, as English has
    // them. In an unfinished language a missing text is a note, not a fault.
    EXPECT_THAT(Found.Notes().Std(),
                testing::Contains(AllOf(HasSubstr("texts/FR/Cards/cats.json: Cat"),
                                        HasSubstr("not translated"))));
    // The finished languages are complete, so they must give no notes either.
    EXPECT_FALSE(Found.Notes().Any([](const std::string& note) {
        return note.starts_with("texts/DE") || note.starts_with("texts/RU");
    }));
}

TEST_F(TextCheckTest, EachFaultNamesTheLanguageTheFileAndTheKey) {
    struct Case {
        std::string Path, From, To, Fault;
    };
    // One case for each kind of fault: a missing key, a missing plural form, a key unknown to
    // English, placeholders or tags lost or swapped, and a text left as the English has it. Fault
    // is the complete message.
    const Case cases[] = {
        {"DE/Cards/cats.json", R"("Cat": "<b>Marmelade</b>\ndie Katze", )", "",
         "texts/DE/Cards/cats.json: Cat: not translated"},
        {"RU/Cards/cats.json", R"(, "Lives.pf2": "{0} жизней")", "",
         "texts/RU/Cards/cats.json: Lives.pf2: not translated"},
        {"DE/Common/general.json", R"("Go": "Los")", R"("Go": "Los", "Went": "Fort")",
         "texts/DE/Common/general.json: Went: has no English original"},
        {"DE/Common/general.json", "{0} Münzen", "Münzen",
         "texts/DE/Common/general.json: Coins: placeholders and tags differ from English: lacks "
         "{0}"},
        {"RU/Cards/cats.json", "{0} жизней", "{1} жизней",
         "texts/RU/Cards/cats.json: Lives.pf2: placeholders and tags differ from English: "
         "lacks {0}, adds {1}"},
        {"DE/Cards/cats.json", "<b>Marmelade</b>", "Marmelade",
         "texts/DE/Cards/cats.json: Cat: placeholders and tags differ from English: "
         "lacks <b> </b>"},
        {"DE/Common/general.json", "{0} Münzen", "{0} coins",
         "texts/DE/Common/general.json: Coins: left in English"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Fault);
        SampleTexts fresh;
        fresh.Edit(test.Path, test.From, test.To);
        // Compares whole messages and allows no second one, so an edit must cause exactly the
        // fault named.
        EXPECT_THAT(fresh.Faults(), ElementsAre(test.Fault));
    }
}

// Two spaces in a row, of any width, show as a gap in the line in every language, English too;
// only the gap before an inline icon is meant.
TEST_F(TextCheckTest, TwoSpacesInARowAreAFaultButBeforeAnIcon) {
    struct Case {
        std::string Path, From, To, Fault;
    };
    // An empty Fault marks a text that must pass. The pairs mix ordinary, no-break (U+00A0) and
    // ideographic (U+3000) spaces, and any two together count. A single no-break space passes, and
    // so does a space after a line break, as the break is not a space.
    const Case cases[] = {
        {"EN/Common/general.json", "{0} coins", "{0}  coins", "EN/Common/general.json: Coins"},
        {"DE/Common/general.json", "{0} Münzen", "{0} \u00a0Münzen",
         "DE/Common/general.json: Coins"},
        {"RU/Cards/cats.json", "{0} жизней", "{0}\u00a0\u00a0жизней",
         "RU/Cards/cats.json: Lives.pf2"},
        {"DE/Common/general.json", "{0} Münzen", "{0}\u3000 Münzen",
         "DE/Common/general.json: Coins"},
        {"DE/Common/general.json", "{0} Münzen", "{0}\u00a0Münzen", ""},
        {"DE/Cards/cats.json", R"(\ndie Katze)", R"(\n die Katze)", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.To);
        SampleTexts fresh;
        fresh.Edit(test.Path, test.From, test.To);
        if (test.Fault.empty())
            EXPECT_THAT(fresh.Faults(), IsEmpty());
        else
            EXPECT_THAT(fresh.Faults(),
                        ElementsAre("texts/" + test.Fault + ": two spaces in a row"));
    }
    // The icon goes into all three languages at once, since a tag in just one would be a fault for
    // differing from English.
    for (const char* language : {"EN", "DE", "RU"})
        Edit(Format("{0}/Common/general.json", language), "{0}", "{0}  <sprite=3>");
    EXPECT_THAT(Faults(), IsEmpty());
}

// A day that English writes "02" may read "2" in another language; the value is still the one.
TEST_F(TextCheckTest, APlaceholderMayWriteItsNumberInTheLanguagesOwnWay) {
    // Placeholders are compared by index without their format: {0:00} in English and {0} in German
    // are the same value.
    Edit("EN/Common/general.json", R"("{0} coins")", R"("{0:00} coins")");
    EXPECT_THAT(Faults(), IsEmpty());
    // A different index is still a fault, and the message names it as {1}, without the format.
    Edit("DE/Common/general.json", "{0} Münzen", "{1:00} Münzen");
    EXPECT_THAT(Faults(), ElementsAre(HasSubstr("Coins: placeholders and tags differ from "
                                                "English: lacks {0}, adds {1}")));
}

TEST_F(TextCheckTest, ALineBreakCountsAsMuchAsATag) {
    // The break gives way to a space, so the words stay the same and just the break is missing.
    Edit("DE/Cards/cats.json", R"(\ndie Katze)", " die Katze");
    EXPECT_THAT(Faults(), ElementsAre(HasSubstr("Cat: placeholders and tags differ from English: "
                                                "lacks \\n")));
}

TEST_F(TextCheckTest, AnUnfinishedLanguageStillFailsOnWhatItHas) {
    // The sheet has no Pct and French has no Cards sheet, neither of which is a fault in an
    // unfinished language. What is there gets checked: Coins lost its {0}, and Go equals the
    // English.
    Texts.Files.Set("FR/Common/general.json", R"({"Go": "Go", "Coins": "pièces"})");
    EXPECT_THAT(Faults(),
                testing::UnorderedElementsAre(HasSubstr("texts/FR/Common/general.json: Coins"),
                                              "texts/FR/Common/general.json: Go: left in English"));
}

TEST_F(TextCheckTest, TheAllowlistLetsAKeyOrATextStayAsInEnglish) {
    // Makes three texts equal to the English: Go in German and in Russian, and Cat in German.
    Edit("DE/Common/general.json", "Los", "Go");
    Edit("RU/Common/general.json", "Вперёд", "Go");
    Edit("DE/Cards/cats.json", "<b>Marmelade</b>\\ndie Katze", "<b>Marmalade</b>\\nthe cat");
    // An entry names languages, then either a key behind its sheet's folder or a quoted text,
    // where * stands for every language. The first entry covers Go in German alone, so the Russian
    // Go is still refused. In the quoted text the line break is written as \n.
    Texts.Files.Set("same_as_english.txt", "# why each may stay\n"
                                           "DE Common/Go   # a German word too\n"
                                           "* \"<b>Marmalade</b>\\nthe cat\" # a name\n");
    EXPECT_THAT(Faults(), ElementsAre("texts/RU/Common/general.json: Go: left in English"));

    // Languages may be joined by commas and a key may end in *, so Common/G* covers Go in both
    // languages and Cards/Cat the third text.
    Texts.Files.Set("same_as_english.txt", "DE,RU Common/G*\nDE Cards/Cat\n");
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(TextCheckTest, ATextWithoutWordsMayEqualTheEnglish) {
    // Signs, numbers, a lone x and one-letter units do not count as words, so all languages may
    // share them.
    for (const std::string& text : {"{0}%", "x2", "+{0}", "{0}\u00a0h\u00a0{1}\u00a0m"}) {
        SampleTexts fresh;
        const std::string sheet = R"({"T": ")" + text + R"("})";
        fresh.Texts.Files.Set("EN/Common/general.json", sheet);
        fresh.Write("DE", sheet, "{}");
        fresh.Write("RU", sheet, "{}");
        // English loses its Cards sheet's keys too; otherwise German and Russian would be at fault
        // for not translating them.
        fresh.Texts.Files.Set("EN/Cards/cats.json", "{}");
        EXPECT_THAT(fresh.Faults(), IsEmpty()) << text;
    }
}

TEST_F(TextCheckTest, AnAllowlistLineThatCannotBeReadIsAFault) {
    // The entry lacks its language, so it cannot be told from a malformed one and is refused with
    // its line number.
    Texts.Files.Set("same_as_english.txt", "Common/Go\n");
    EXPECT_THAT(Faults(), ElementsAre(HasSubstr("texts/same_as_english.txt: line 1")));
}

TEST_F(TextCheckTest, AKoreanParticleThatDependsOnTheNumberBeforeItIsRefused) {
    struct Case {
        std::string Text;
        bool Refused;
    };
    // Some Korean particles change with the sound before them: 3 is read with a final consonant
    // and takes 을, 2 ends in a vowel and takes 를. A placeholder's number is not known in advance,
    // so such a particle right after it is refused, even with a closing tag between. A counter
    // such as 개 fixes the sound, 을(를) gives both forms, and 에서, 의 and 도 do not change. 가지 is a
    // counter that merely begins like the particle 가.
    const Case cases[] = {
        {"{0}로 살까요?", true},      {"{0}를 쓸까요?", true},
        {"{0}이에요", true},          {"<b>{0}</b>가 남았어요", true},
        {"{0}은 충분해요", true},     {"{0}과 함께", true},
        {"{0}개로 살까요?", false},   {"{0}을(를) 더했어요", false},
        {"{0}(으)로 살까요?", false}, {"{0}에서 잡혀요", false},
        {"{0}의 값", false},          {"{0}도 {1}만", false},
        {"{0}가지 방법", false},      {"{0}%를 채우세요", false},
        {"{0} 이상", false},          {"{0}시간이 남았어요", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        SampleTexts fresh;
        // No Latin letters, so that German and Russian may read as the English does.
        fresh.Texts.Files.Set("EN/Common/general.json", R"({"T": ")" + test.Text + R"("})");
        fresh.Texts.Files.Set("EN/Cards/cats.json", "{}");
        for (const std::string language : {"DE", "RU", "KO"})
            fresh.Write(language, R"({"T": ")" + test.Text + R"("})", "{}");
        // German and Russian hold the same text without a fault, so the rule is Korean's alone.
        // The message must also point to the counter as the way out.
        if (test.Refused) {
            EXPECT_THAT(
                fresh.Faults(),
                ElementsAre(AllOf(HasSubstr("texts/KO/Common/general.json: T: the particle"),
                                  HasSubstr("counter"))));
        } else {
            EXPECT_THAT(fresh.Faults(), IsEmpty());
        }
    }
}

// Each case writes one text, with one placeholder, in one language; the others say only "{0}".
TEST_F(TextCheckTest, EachLanguagesTypographyIsHeldInEveryText) {
    // Faults holds a piece of each message expected; an empty list means that the text must pass.
    struct Case {
        std::string Language, Text;
        std::vector<std::string> Faults;
    };
    // French accepts either of these before its marks, the ordinary one and the narrow one.
    const std::string nbsp = "\u00A0", narrow = "\u202F";
    const std::string before = "a no-break space goes before ";
    // The passing texts mark the limits of the rules. In French ?! needs one space before the
    // pair, the colon of 10:30 needs none, and 2e and 3x are not numbers with units. English,
    // Korean and Japanese may write a compact timer such as 10m without a space, where the
    // European translations part number and unit by a no-break space. Japanese wants full-width
    // marks, but the point of 1.5 and the colon of 10:30 may stay.
    const Case cases[] = {
        {"FR", "Prêt" + nbsp + "? {0}" + narrow + "%", {}},
        {"FR", "«" + nbsp + "{0}" + nbsp + "» Quoi" + nbsp + "?! À 10:30" + nbsp + ";", {}},
        {"FR", "Prêt ? {0}", {before + "\"?\""}},
        {"FR", "Prêt! Gratuit: {0}%", {before + "\"!\"", before + "\":\"", before + "\"%\""}},
        {"FR", "« {0} »", {"a no-break space goes after \"«\"", before + "\"»\""}},
        {"FR", "{0}? Oui", {before + "\"?\""}},
        {"FR",
         "{0}h" + nbsp + "10min, 5j",
         {"its unit \"h\"", "its unit \"min\"", "its unit \"j\""}},
        {"FR", "{0}" + nbsp + "h" + nbsp + "10" + nbsp + "min, 2e étage, 3x", {}},
        // A compact timer parts number and unit as the language's other texts do.
        {"ES", "{0}d" + nbsp + "05h", {"its unit \"d\"", "its unit \"h\""}},
        {"ES", "{0}" + nbsp + "d" + nbsp + "05" + nbsp + "h, x2", {}},
        {"DE", "{0}T" + nbsp + "15min", {"its unit \"T\"", "its unit \"min\""}},
        {"DE", "{0}" + nbsp + "T" + nbsp + "15" + nbsp + "min, 3er-Pack", {}},
        {"IT", "{0}g" + nbsp + "20s", {"its unit \"g\"", "its unit \"s\""}},
        {"PL", "{0}d" + nbsp + "05h", {"its unit \"d\"", "its unit \"h\""}},
        {"PT_BR", "{0}min", {"its unit \"min\""}},
        {"RU", "{0}д" + nbsp + "11мин", {"its unit \"д\"", "its unit \"мин\""}},
        {"RU", "{0}" + nbsp + "д" + nbsp + "11" + nbsp + "мин", {}},
        {"EN", "{0}h" + nbsp + "10m", {}},
        {"KO", "{0}일" + nbsp + "5시간", {}},
        {"JA", "{0}日5時間", {}},
        {"EN", "Each video adds {0} minutes", {"its unit \"minutes\""}},
        {"EN", "\"{0}\" in 5" + nbsp + "min, minutes later", {}},
        {"DE", "Noch {0} Min.", {"its unit \"Min\""}},
        {"DE", "Noch {0}" + nbsp + "Min. für 3 Gäste", {}},
        {"RU", "Ещё {0} мин, 2 ч", {"its unit \"мин\"", "its unit \"ч\""}},
        // The two parts of a time are not parted over two lines either.
        {"PL", "{0}" + nbsp + "h 10" + nbsp + "min", {"a time after its unit \"h\""}},
        {"DE", "{0}" + nbsp + "Std. 10" + nbsp + "Min.", {"a time after its unit \"Std\""}},
        {"EN", "{0}m 10s", {"a time after its unit \"m\""}},
        {"KO", "{0}시간 10분", {"a time after its unit \"시간\""}},
        // Nor a level from its number.
        {"IT", "Migliora il letto al livello {0}", {"parts \"livello\" from its number"}},
        {"EN", "Level {0}, 2 levels", {"parts \"Level\" from its number"}},
        {"RU", "до уровня {0}", {"parts \"уровня\" from its number"}},
        {"KO", "레벨 {0}까지", {"parts \"레벨\" from its number"}},
        {"PL", "do poziomu" + nbsp + "{0}, Poziom" + nbsp + "3", {}},
        {"FR", "Niveau" + nbsp + "{0}, 2 niveaux", {}},
        {"JA", "レベル{0}に強化", {}},
        {"ES", "Un {0} %", {"a space parts a number from \"%\""}},
        {"KO", "{0} 분 남았어요", {"its unit \"분\""}},
        {"ES", "Espera... {0}", {"three dots"}},
        {"PT_BR", "\"{0}\"", {"a straight double quote"}},
        {"JA", "{0}です!", {"a half-width \"!\": write \"！\""}},
        {"JA", "{0}です！ 1.5倍、10:30。", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Language + " " + test.Text);
        SampleTexts fresh;
        // Built as a JSON value rather than joined by hand, because some of the texts contain
        // double quotes that need escaping.
        const auto sheet = [](const std::string& text) {
            return Json::MakeObject({{"T", text}}).ToString();
        };
        // A bare placeholder has no words, so the other languages may repeat it, and it matches
        // the one {0} in each case's text.
        fresh.Texts.Files.Set("EN/Common/general.json", sheet("{0}"));
        fresh.Texts.Files.Set("EN/Cards/cats.json", "{}");
        for (const std::string language : {"DE", "RU"}) fresh.Write(language, sheet("{0}"), "{}");
        // Must come after the sheets above: when the case is in English, German or Russian, it
        // replaces the one just written.
        fresh.Texts.Files.Set(test.Language + "/Common/general.json", sheet(test.Text));
        std::vector<testing::Matcher<std::string>> expected;
        for (const std::string& fault : test.Faults)
            expected.push_back(
                AllOf(HasSubstr("texts/" + test.Language + "/Common/general.json: T: "),
                      HasSubstr(fault)));
        // One message for each expected piece and none besides, in any order. With nothing
        // expected, there must be no faults.
        EXPECT_THAT(fresh.Faults(), testing::UnorderedElementsAreArray(expected));
    }
}

// A glossary that rejects a stem, with the keys where the word is right.
constexpr const char* GermanGlossary = "# Deutsch\n\n| English | Deutsch |\n|---|---|\n"
                                       "| cat | Katze |\n\n"
                                       "## Rejected terms\n\n"
                                       "Words that are always wrong here.\n\n"
                                       "| Rejected | Use | Except in |\n"
                                       "|---|---|---|\n"
                                       "| Marmelade (the cat's name) | Marmalade | `Li*` |\n"
                                       "| Los | Start | `Cat`, `Coins` |\n";

TEST_F(TextCheckTest, TheGlossarysRejectedTermsAreRefusedButInTheKeysItNames) {
    Texts.Files.Set("DE/README.md", GermanGlossary);
    // The remark in brackets is not part of the term, so the fault quotes Marmelade alone. The
    // first table of the glossary lies before the section and is not read as rejections, or Katze
    // would be refused too.
    EXPECT_THAT(Faults(), testing::UnorderedElementsAre(
                              "texts/DE/Cards/cats.json: Cat: uses \"Marmelade\", which the "
                              "glossary rejects: use Marmalade",
                              "texts/DE/Common/general.json: Go: uses \"Los\", which the glossary "
                              "rejects: use Start"));

    // In any case, at the start of a word, and in a key the table allows.
    Edit("DE/Cards/cats.json", "<b>Marmelade</b>", "<b>Die marmeladenkatze</b>");
    // Achtlos has los at its end and not at its start, so it passes.
    Edit("DE/Common/general.json", R"("Go": "Los")", R"("Go": "Achtlos")");
    // Lives.pf0 matches Li* in the table's last column, so the rejected word may stand there.
    Edit("DE/Cards/cats.json", R"("Lives.pf0": "{0} Leben")", R"("Lives.pf0": "{0} Marmelade")");
    // Only Cat is left: marmeladenkatze begins with the term in another case. The fault quotes the
    // term as the glossary writes it, not as the text does.
    EXPECT_THAT(Faults(), ElementsAre(HasSubstr("texts/DE/Cards/cats.json: Cat: uses "
                                                "\"Marmelade\"")));

    // Russian has no such section, so the same words pass there.
    Edit("DE/Cards/cats.json", "<b>Die marmeladenkatze</b>", "<b>Die Katze</b>");
    // Just the tagged word changes, so tags and line break still match the English, and the two
    // German terms are the one thing that could be refused.
    Edit("RU/Cards/cats.json", "<b>Мармелад</b>", "<b>Marmelade Los</b>");
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(TextCheckTest, JapaneseTermsAreFoundInsideWords) {
    Texts.Files.Set("EN/Common/general.json", R"({"Up": "Upgrade {0}"})");
    Texts.Files.Set("EN/Cards/cats.json", "{}");
    // Up differs from Upgrade, so these two are not taken for texts left in English.
    for (const std::string language : {"DE", "RU"}) Write(language, R"({"Up": "Up {0}"})", "{}");
    // Japanese writes no spaces between words, so the term follows を directly and must be found
    // there.
    Write("JA", R"({"Up": "{0}を改良する"})", "{}");
    // Here the term 량 is the second syllable of a word. Korean terms must begin a word, so this
    // passes.
    Write("KO", R"({"Up": "{0} 개량"})", "{}");
    const std::string table =
        "## Rejected terms\n\n| Rejected | Use | Except in |\n|---|---|---|\n";
    // An empty last cell means that no key is excepted.
    Texts.Files.Set("JA/README.md", table + "| 改良 | 強化 | |\n");
    Texts.Files.Set("KO/README.md", table + "| 량 | 업그레이드 | |\n");
    EXPECT_THAT(Faults(),
                ElementsAre(HasSubstr("texts/JA/Common/general.json: Up: uses \"改良\"")));
}

TEST_F(TextCheckTest, AMalformedRejectedTermsTableIsAFaultOfItsLine) {
    struct Case {
        std::string Table, Fault;
    };
    const Case cases[] = {
        {"| Rejected | Use |\n|---|---|---|\n", "line 3: expected 3 cells"},
        {"| Term | Use | Except in |\n|---|---|---|\n", "line 3: expected the heading row"},
        {"| Rejected | Use | Except in |\n| a | b | c |\n", "line 4: expected the rule"},
        {"| Rejected | Use | Except in |\n|---|---|---|\n| Los | | |\n",
         "line 5: a rejected term needs the term and what to use instead"},
        {"| Rejected | Use | Except in |\n|---|---|---|\n| Los | Start | `Go` `Went` |\n",
         "line 5: expected keys such as"},
        {"There are none yet.\n", "line 1: expected a table"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Fault);
        SampleTexts fresh;
        fresh.Texts.Files.Set("DE/README.md", "## Rejected terms\n\n" + test.Table);
        // Reading stops at one fault for each table; the texts themselves are sound, so nothing
        // else may appear.
        EXPECT_THAT(fresh.Faults(),
                    ElementsAre(AllOf(HasSubstr("texts/DE/README.md: " + test.Fault))));
    }
}

} // namespace Testing
