#include "pack/texts.h"

#include "engine/platform/files.h"
#include "ui/localization/lang.h"

#include <regex>

namespace Pack {
namespace {

using Localization::ESheet;
using Localization::Lang;
using Localization::LanguageCode;

// The two lists beside the language folders.
constexpr const char* SameAsEnglishFile = "same_as_english.txt";
constexpr const char* UnfinishedFile = "unfinished.txt";
// Each language's glossary, whose table of rejected terms the texts are held to.
constexpr const char* GlossaryName = "README.md";
constexpr const char* RejectedTermsHeading = "## Rejected terms";

struct Entry {
    std::string Text;
    std::string File; // "DE/Cards/names.json"
};
using Sheet = Map<std::string, Entry>;

// A text that may read as in English: in the languages named (all when none are), one key of a
// sheet (a key ending in "*" stands for every key that begins so), or one text wherever it is.
struct Exemption {
    List<LanguageCode> Languages;
    std::string Title, Key;
    std::optional<std::string> Text;

    bool Covers(LanguageCode language, const std::string& title, const std::string& key,
                const std::string& text) const {
        if (!Languages.IsEmpty() && !Languages.Contains(language)) return false;
        if (Text) return *Text == text;
        if (Title != title) return false;
        return Key.ends_with('*') ? key.starts_with(Key.substr(0, Key.size() - 1)) : Key == key;
    }
};

struct Rules {
    List<Exemption> SameAsEnglish;
    // Languages whose missing texts are only reported, while their translation is under way.
    List<LanguageCode> Unfinished;
};

List<std::string> SheetTitles() {
    List<std::string> titles =
        ValuesOf<ESheet>().Select([](ESheet sheet) { return NameOf(sheet); });
    titles.Add("Predef");
    return titles;
}

bool IsSourcePath(const std::string& path) {
    if (path == SameAsEnglishFile || path == UnfinishedFile) return true;
    const List<std::string> parts = Split(path, '/');
    if (parts.Count() == 2 && parts[1] == GlossaryName)
        return ParseEnum<LanguageCode>(parts[0]).has_value();
    if (parts.Count() != 3 || !path.ends_with(".json")) return false;
    const std::optional<LanguageCode> language = ParseEnum<LanguageCode>(parts[0]);
    return language && Lang::IsLanguageAvailable(*language) && SheetTitles().Contains(parts[1]);
}

// Joins the files of one folder.
Sheet ReadSheet(const IFileSource& texts, LanguageCode language, const std::string& title,
                Faults& faults) {
    const std::string folder = Format("{0}/{1}/", language, title);
    Sheet sheet;
    for (const std::string& path : texts.Paths()) {
        if (!path.starts_with(folder)) continue;
        faults.Check("texts/" + path, [&] {
            const Json file = Json::Parse(texts.Read(path).value());
            for (const auto& [key, text] : file.GetMembers()) {
                if (sheet.TryAdd(key, {text.AsString(), path})) continue;
                faults.Add(Format("texts/{0}: {1}: the sheet has this key already", path, key));
            }
        });
    }
    return sheet;
}

// The lines of a list that are not blank or a comment, with their numbers.
List<std::pair<int, std::string>> ListLines(const std::string& text) {
    List<std::pair<int, std::string>> lines;
    int number = 0;
    for (const std::string& line : Split(text, '\n')) {
        ++number;
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && !trimmed.starts_with('#')) lines.Add({number, trimmed});
    }
    return lines;
}

// Whether only a comment follows.
bool EndsLine(const std::string& rest) {
    const std::string trimmed = Trim(rest);
    return trimmed.empty() || trimmed.starts_with('#');
}

std::optional<LanguageCode> TranslatedLanguage(const std::string& name) {
    const std::optional<LanguageCode> language = ParseEnum<LanguageCode>(name);
    if (!language || *language == LanguageCode::EN || !Lang::IsLanguageAvailable(*language))
        return std::nullopt;
    return language;
}

// "<languages> <Sheet>/<key>" or "<languages> "<text>"", where languages are "*" or "DE,FR".
std::optional<Exemption> ReadExemption(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    Exemption exemption;
    if (const std::string languages = line.substr(0, space); languages != "*") {
        for (const std::string& name : Split(languages, ',')) {
            const std::optional<LanguageCode> language = TranslatedLanguage(name);
            if (!language) return std::nullopt;
            exemption.Languages.Add(*language);
        }
    }
    const std::string what = Trim(line.substr(space + 1));
    if (what.starts_with('"')) {
        std::size_t close = 1;
        while (close < what.size() && what[close] != '"') close += what[close] == '\\' ? 2 : 1;
        if (close >= what.size() || !EndsLine(what.substr(close + 1))) return std::nullopt;
        exemption.Text = Json::Parse(what.substr(0, close + 1)).AsString();
        return exemption;
    }
    const std::size_t end = std::min(what.find_first_of(" \t"), what.size());
    const std::size_t slash = what.find('/');
    if (slash >= end || !EndsLine(what.substr(end))) return std::nullopt;
    exemption.Title = what.substr(0, slash);
    exemption.Key = what.substr(slash + 1, end - slash - 1);
    return exemption;
}

Rules ReadRules(const IFileSource& texts, Faults& faults) {
    Rules rules;
    const std::string sameAsEnglish = texts.Read(SameAsEnglishFile).value_or("");
    for (const auto& [number, line] : ListLines(sameAsEnglish)) {
        std::optional<Exemption> exemption;
        try {
            exemption = ReadExemption(line);
        } catch (const std::exception&) {
        }
        if (exemption) {
            rules.SameAsEnglish.Add(*exemption);
            continue;
        }
        faults.Add(Format("texts/{0}: line {1}: expected <languages> <Sheet>/<key> or "
                          "<languages> \"<text>\"",
                          SameAsEnglishFile, number));
    }
    const std::string unfinished = texts.Read(UnfinishedFile).value_or("");
    for (const auto& [number, line] : ListLines(unfinished)) {
        const std::string names = line.substr(0, line.find('#'));
        for (const std::string& name : Split(Replace(names, "\t", " "), ' ')) {
            if (name.empty()) continue;
            if (const std::optional<LanguageCode> language = TranslatedLanguage(name)) {
                rules.Unfinished.Add(*language);
                continue;
            }
            faults.Add(Format("texts/{0}: line {1}: {2} is no translated language", UnfinishedFile,
                              number, name));
        }
    }
    return rules;
}

// The key without its plural suffix when it names a plural form that English has.
std::optional<std::string> PluralBase(const Sheet& english, const std::string& key) {
    const std::size_t form = key.rfind(".pf");
    if (form == std::string::npos) return std::nullopt;
    const std::string base = key.substr(0, form);
    if (!english.Contains(base + ".pf0")) return std::nullopt;
    return base;
}

// A numbered placeholder without the way its number is written: a language may write a day as
// "2" where English writes "02", but it must show the same value.
std::string PlaceholderIndex(const std::string& mark) {
    static const std::regex numbered(R"(\{(\d+):[^{}]*\})");
    std::smatch match;
    return std::regex_match(mark, match, numbered) ? "{" + match[1].str() + "}" : mark;
}

// Placeholders, tags and line breaks, in order.
List<std::string> MarksOf(const std::string& text) {
    static const std::regex mark(R"(\{[^{}]*\}|<[^<>]*>|\n)");
    List<std::string> marks;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), mark);
         match != std::sregex_iterator(); ++match)
        marks.Add(match->str() == "\n" ? "\\n" : PlaceholderIndex(match->str()));
    return marks;
}

// What `marks` holds more often than `others`.
List<std::string> Surplus(const List<std::string>& marks, List<std::string> others) {
    List<std::string> surplus;
    for (const std::string& mark : marks) {
        if (!others.Remove(mark)) surplus.Add(mark);
    }
    return surplus;
}

bool HasWords(const std::string& text) {
    static const std::regex mark(R"(\{[^{}]*\}|<[^<>]*>)");
    static const std::regex word("[A-Za-z]{2}");
    return std::regex_search(std::regex_replace(text, mark, " "), word);
}

// A word that a language's texts must not use, but in the keys named.
struct RejectedTerm {
    std::u32string Term; // in lower case
    std::string Text, Use;
    List<std::string> AllowedKeys; // a key ending in "*" stands for every key that begins so

    bool Allows(const std::string& key) const {
        return AllowedKeys.Any([&](const std::string& allowed) {
            return allowed.ends_with('*') ? key.starts_with(allowed.substr(0, allowed.size() - 1))
                                          : allowed == key;
        });
    }
};

// "| a | b |" as its trimmed cells, or nothing for a line that is no table row.
std::optional<List<std::string>> TableCells(const std::string& line) {
    const std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || !trimmed.starts_with('|') || !trimmed.ends_with('|'))
        return std::nullopt;
    return Split(trimmed.substr(1, trimmed.size() - 2), '|').Select([](const std::string& cell) {
        return Trim(cell);
    });
}

bool IsRuleCell(const std::string& cell) {
    return !cell.empty() && cell.find_first_not_of("-:") == std::string::npos &&
           Contains(cell, "-");
}

// The table under "## Rejected terms" in a glossary: a heading row, a rule and one row a term,
// "| term (a note) | what to use | `Key`, `Prefix.*` |". A glossary without the section has none.
List<RejectedTerm> ReadRejectedTerms(const IFileSource& texts, LanguageCode language,
                                     Faults& faults) {
    const std::string path = Format("{0}/{1}", language, GlossaryName);
    const std::optional<std::string> glossary = texts.Read(path);
    if (!glossary) return {};
    const auto fault = [&](int number, const std::string& problem) {
        faults.Add(Format("texts/{0}: line {1}: {2}", path, number, problem));
    };
    List<RejectedTerm> terms;
    int number = 0, heading = 0, rows = 0;
    bool tableEnded = false;
    for (const std::string& line : Split(Replace(*glossary, "\r", ""), '\n')) {
        ++number;
        if (!heading) {
            if (Trim(line) == RejectedTermsHeading) heading = number;
            continue;
        }
        if (line.starts_with("#")) break;
        if (IsBlank(line)) {
            tableEnded = rows > 0;
            continue;
        }
        const std::optional<List<std::string>> cells = TableCells(line);
        if (!cells) {
            if (rows > 0) tableEnded = true;
            continue; // words about the table
        }
        if (tableEnded) {
            fault(number, "a second table under \"Rejected terms\"");
            continue;
        }
        ++rows;
        if (cells->Count() != 3) {
            fault(number, Format("expected 3 cells, | Rejected | Use | Except in |, not {0}",
                                 cells->Count()));
            continue;
        }
        if (rows == 1) {
            if ((*cells)[0] != "Rejected" || (*cells)[1] != "Use" || (*cells)[2] != "Except in")
                fault(number, "expected the heading row | Rejected | Use | Except in |");
            continue;
        }
        if (rows == 2) {
            if (!cells->All(IsRuleCell)) fault(number, "expected the rule |---|---|---|");
            continue;
        }
        RejectedTerm term;
        // What follows in parentheses is a note.
        term.Text = Trim((*cells)[0].substr(0, (*cells)[0].find('(')));
        term.Term = ToUtf32(ToLower(term.Text));
        term.Use = (*cells)[1];
        if (term.Text.empty() || term.Use.empty()) {
            fault(number, "a rejected term needs the term and what to use instead");
            continue;
        }
        bool keysRead = true;
        if (!(*cells)[2].empty()) {
            for (const std::string& listed : Split((*cells)[2], ',')) {
                std::string key = Trim(listed);
                if (key.size() > 2 && key.starts_with('`') && key.ends_with('`'))
                    key = key.substr(1, key.size() - 2);
                if (key.empty() || key.find_first_of("` ") != std::string::npos) {
                    fault(number, Format("expected keys such as `Tab.*`, `Settings.Tabs`, not {0}",
                                         Trim(listed)));
                    keysRead = false;
                    break;
                }
                term.AllowedKeys.Add(key);
            }
        }
        if (keysRead) terms.Add(term);
    }
    if (heading && rows < 2) fault(heading, "expected a table | Rejected | Use | Except in |");
    return terms;
}

// Whether the letter before `at` ends a word, so that a term found there begins one.
bool BeginsWord(const std::u32string& text, std::size_t at) {
    return at == 0 || !(IsLetter(text[at - 1]) || IsDigit(text[at - 1]));
}

// Japanese runs its words together, so a term is found anywhere in a text; elsewhere a term
// is the beginning of a word, so that a stem stands for all its endings.
bool UsesTerm(LanguageCode language, const std::string& text, const RejectedTerm& term) {
    static const std::regex mark(R"(\{[^{}]*\}|<[^<>]*>)");
    const std::u32string lower = ToUtf32(ToLower(std::regex_replace(text, mark, " ")));
    for (std::size_t at = lower.find(term.Term); at != std::u32string::npos;
         at = lower.find(term.Term, at + 1)) {
        if (language == LanguageCode::JA || BeginsWord(lower, at)) return true;
    }
    return false;
}

// Korean particles that take one form after a consonant and another after a vowel (을/를,
// 이/가, 으로/로 …), so that the number or name a placeholder stands for decides which is right.
// Either form may begin a longer ending (이에요, 로는, 이나).
const std::u32string& SoundDependentParticles() {
    static const std::u32string particles = U"을를이가은는과와으로나랑아야예";
    return particles;
}

// What may follow a placeholder and begins as such a particle does: a counter.
bool IsCounterWord(const std::u32string& rest) { return rest.starts_with(U"가지"); }

// The first sound-dependent particle written straight after a placeholder (tags between them
// aside), with the placeholder. "을(를)", which fits every word, passes.
std::optional<std::pair<std::string, std::string>>
ParticleAfterPlaceholder(const std::string& text) {
    static const std::regex placeholder(R"(\{[^{}]*\}((?:<[^<>]*>)*))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), placeholder);
         match != std::sregex_iterator(); ++match) {
        const std::u32string rest =
            ToUtf32(text.substr(static_cast<std::size_t>(match->position() + match->length())));
        if (rest.empty() || SoundDependentParticles().find(rest[0]) == std::u32string::npos)
            continue;
        if (IsCounterWord(rest)) continue;
        std::size_t end = 1;
        while (end < rest.size() && end < 3 && rest[end] >= U'가' && rest[end] <= U'힣') ++end;
        if (end < rest.size() && rest[end] == U'(') continue; // 을(를), 이(가)
        const std::string placeholderText = match->str().substr(0, match->str().find('}') + 1);
        return std::pair(placeholderText, ToUtf8(rest.substr(0, 1)));
    }
    return std::nullopt;
}

// Two spaces in a row are a slip, which the reader sees as a gap in the line; only the wider gap
// before an inline icon is set on purpose.
bool HasDoubleSpace(const std::string& text) {
    static const std::u32string spaces = U" \u00a0\u202f\u3000";
    const std::u32string letters = ToUtf32(text);
    for (std::size_t at = 1; at < letters.size(); ++at) {
        if (spaces.find(letters[at - 1]) == std::u32string::npos ||
            spaces.find(letters[at]) == std::u32string::npos)
            continue;
        const std::size_t after = letters.find_first_not_of(spaces, at);
        if (after != std::u32string::npos && letters.compare(after, 7, U"<sprite") == 0) continue;
        return true;
    }
    return false;
}

// What the typography of a language asks of every text, a placeholder standing for a number.
// Each fault found is a short sentence.
constexpr char32_t NoBreakSpace = U'\u00A0', NarrowNoBreakSpace = U'\u202F';

bool IsNoBreakSpace(char32_t character) {
    return character == NoBreakSpace || character == NarrowNoBreakSpace;
}

// The text with each tag left out and each placeholder as the digit it stands for, so that
// "{0} min" and "5 min" read alike.
std::u32string PlainText(const std::string& text) {
    static const std::regex tag(R"(<[^<>]*>)"), placeholder(R"(\{[^{}]*\})");
    return ToUtf32(std::regex_replace(std::regex_replace(text, tag, ""), placeholder, "0"));
}

// The units of time a number is written with, as each language abbreviates or spells them
// (in lower case), and the per cent sign.
const List<std::u32string>& UnitsOf(LanguageCode language) {
    static const Map<LanguageCode, List<std::u32string>> units = {
        {LanguageCode::EN,
         {U"s", U"sec", U"m", U"min", U"minute", U"minutes", U"h", U"hour", U"hours", U"d", U"day",
          U"days"}},
        {LanguageCode::DE,
         {U"s", U"sek", U"sekunden", U"min", U"minute", U"minuten", U"h", U"std", U"stunde",
          U"stunden", U"t", U"tag", U"tage", U"tagen"}},
        {LanguageCode::ES,
         {U"s", U"seg", U"segundos", U"min", U"minuto", U"minutos", U"h", U"hora", U"horas", U"d",
          U"día", U"días"}},
        {LanguageCode::FR,
         {U"s", U"seconde", U"secondes", U"min", U"minute", U"minutes", U"h", U"heure", U"heures",
          U"j", U"jour", U"jours"}},
        {LanguageCode::IT,
         {U"s", U"sec", U"secondi", U"min", U"minuto", U"minuti", U"h", U"ora", U"ore", U"g",
          U"giorno", U"giorni"}},
        {LanguageCode::PL,
         {U"s", U"sek", U"sekund", U"sekundy", U"min", U"minuta", U"minut", U"minuty", U"minutę",
          U"h", U"godz", U"godzina", U"godzin", U"godziny", U"godzinę", U"d", U"dzień", U"dni"}},
        {LanguageCode::PT_BR,
         {U"s", U"seg", U"segundos", U"min", U"minuto", U"minutos", U"h", U"hora", U"horas", U"d",
          U"dia", U"dias"}},
        {LanguageCode::RU,
         {U"с", U"сек", U"секунд", U"секунды", U"мин", U"минута", U"минут", U"минуты", U"минуту",
          U"ч", U"час", U"часа", U"часов", U"д", U"дн", U"день", U"дня", U"дней"}},
        {LanguageCode::KO, {U"초", U"분", U"시간", U"일"}},
    };
    static const List<std::u32string> none;
    const List<std::u32string>* found = units.Find(language);
    return found ? *found : none;
}

// "20 Min." must not break between "20" and "Min.": a number and its unit are joined by a
// no-break space wherever a space parts them.
void CheckNumbersAndUnits(LanguageCode language, const std::u32string& text,
                          List<std::string>& faults) {
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (text[at] != U' ' || !IsDigit(text[at - 1])) continue;
        if (text[at + 1] == U'%') {
            faults.Add("a space parts a number from \"%\": write a no-break space");
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && IsLetter(text[end])) ++end;
        const std::u32string word = ToUtf32(ToLower(ToUtf8(text.substr(at + 1, end - at - 1))));
        if (word.empty() || !UnitsOf(language).Contains(word)) continue;
        faults.Add(Format("a space parts a number from its unit \"{0}\", so a line may break "
                          "between them: write a no-break space",
                          ToUtf8(text.substr(at + 1, end - at - 1))));
    }
}

// A time of two parts reads as one, "2 h 10 min" or "2h 10m": a line never breaks between its
// hours and its minutes, so a no-break space parts them too.
void CheckTimePartsJoined(LanguageCode language, const std::u32string& text,
                          List<std::string>& faults) {
    for (std::size_t at = 2; at + 1 < text.size(); ++at) {
        if (text[at] != U' ' || !IsDigit(text[at + 1])) continue;
        const std::size_t end = text[at - 1] == U'.' ? at - 1 : at;
        std::size_t begin = end;
        while (begin > 0 && IsLetter(text[begin - 1])) --begin;
        std::size_t number = begin;
        if (number > 0 && IsNoBreakSpace(text[number - 1])) --number;
        if (begin == end || number == 0 || !IsDigit(text[number - 1])) continue;
        const std::u32string unit = text.substr(begin, end - begin);
        if (!UnitsOf(language).Contains(ToUtf32(ToLower(ToUtf8(unit))))) continue;
        faults.Add(Format("a space parts a time after its unit \"{0}\", so a line may break "
                          "inside it: write a no-break space",
                          ToUtf8(unit)));
    }
}

// The word for a level, in each of its forms (in lower case), where the language writes a space
// between it and the level's number. Japanese writes "レベル2" in one piece.
const List<std::u32string>& LevelWordsOf(LanguageCode language) {
    static const Map<LanguageCode, List<std::u32string>> words = {
        {LanguageCode::EN, {U"level"}},
        {LanguageCode::DE, {U"stufe", U"level"}},
        {LanguageCode::ES, {U"nivel"}},
        {LanguageCode::FR, {U"niveau"}},
        {LanguageCode::IT, {U"livello"}},
        {LanguageCode::PL, {U"poziom", U"poziomu", U"poziomie", U"poziomem"}},
        {LanguageCode::PT_BR, {U"nível"}},
        {LanguageCode::RU, {U"уровень", U"уровня", U"уровне", U"уровнем", U"уровню"}},
        {LanguageCode::KO, {U"레벨"}},
    };
    static const List<std::u32string> none;
    const List<std::u32string>* found = words.Find(language);
    return found ? *found : none;
}

// "level 2" reads as one name: a quest's toast broke "…al livello" from its "2", which stood
// alone on the next line. A no-break space parts the word from its number.
void CheckLevelsJoined(LanguageCode language, const std::u32string& text,
                       List<std::string>& faults) {
    for (std::size_t at = 1; at + 1 < text.size(); ++at) {
        if (text[at] != U' ' || !IsDigit(text[at + 1])) continue;
        std::size_t begin = at;
        while (begin > 0 && IsLetter(text[begin - 1])) --begin;
        const std::u32string word = text.substr(begin, at - begin);
        if (!LevelWordsOf(language).Contains(ToUtf32(ToLower(ToUtf8(word))))) continue;
        faults.Add(Format("a space parts \"{0}\" from its number, so a line may break between "
                          "them: write a no-break space",
                          ToUtf8(word)));
    }
}

// French sets a no-break space before ; : ! ? » and %, and after «, so that a line never begins
// with the sign. Two signs in a row ("?!") share one space, and a time "10:30" has none.
void CheckFrenchSpacing(const std::u32string& text, List<std::string>& faults) {
    static const std::u32string before = U";:!?»%", doubled = U";:!?";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t sign = text[at];
        if (sign == U'«') {
            if (at + 1 < text.size() && !IsNoBreakSpace(text[at + 1]))
                faults.Add("a no-break space goes after \"«\"");
            continue;
        }
        if (at == 0 || before.find(sign) == std::u32string::npos) continue;
        const char32_t previous = text[at - 1];
        if (IsNoBreakSpace(previous)) continue;
        if (doubled.find(sign) != std::u32string::npos &&
            doubled.find(previous) != std::u32string::npos)
            continue;
        if (sign == U':' && IsDigit(previous) && at + 1 < text.size() && IsDigit(text[at + 1]))
            continue;
        faults.Add(Format("a no-break space goes before \"{0}\"", ToUtf8(std::u32string(1, sign))));
    }
}

// Most of the languages part a number from the symbol of its unit, in a compact timer too
// ("3 h 10 min", never "3h 10min"), with a no-break space. English timers read "3h 10m", and
// Japanese and Korean write the unit straight after the number.
bool PartsNumberFromUnit(LanguageCode language) {
    return language != LanguageCode::EN && language != LanguageCode::JA &&
           language != LanguageCode::KO;
}

void CheckUnitsParted(LanguageCode language, const std::u32string& text,
                      List<std::string>& faults) {
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (!IsDigit(text[at - 1]) || !IsLetter(text[at])) continue;
        std::size_t end = at;
        while (end < text.size() && IsLetter(text[end])) ++end;
        const std::u32string word = text.substr(at, end - at);
        if (!UnitsOf(language).Contains(ToUtf32(ToLower(ToUtf8(word))))) continue;
        faults.Add(
            Format("a no-break space goes between a number and its unit \"{0}\"", ToUtf8(word)));
    }
}

// Japanese writes its punctuation full width, as its other texts do.
void CheckJapanesePunctuation(const std::u32string& text, List<std::string>& faults) {
    static const std::u32string halfWidth = U"!?:;,.", fullWidth = U"！？：；、。";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t which = halfWidth.find(text[at]);
        if (which == std::u32string::npos) continue;
        // A number such as "2.5" or a time "10:30" keeps its sign.
        if (at > 0 && at + 1 < text.size() && IsDigit(text[at - 1]) && IsDigit(text[at + 1]))
            continue;
        faults.Add(Format("a half-width \"{0}\": write \"{1}\"", ToUtf8(halfWidth.substr(which, 1)),
                          ToUtf8(fullWidth.substr(which, 1))));
    }
}

List<std::string> TypographyFaults(LanguageCode language, const std::string& text) {
    const std::u32string plain = PlainText(text);
    List<std::string> faults;
    if (Contains(text, "...")) faults.Add("three dots: write an ellipsis, \"…\"");
    if (HasDoubleSpace(text)) faults.Add("two spaces in a row");
    // English may quote with straight marks; every other language has its own.
    if (language != LanguageCode::EN && Contains(text, "\""))
        faults.Add("a straight double quote: write the language's own quotation marks");
    CheckNumbersAndUnits(language, plain, faults);
    CheckTimePartsJoined(language, plain, faults);
    CheckLevelsJoined(language, plain, faults);
    if (language == LanguageCode::FR) CheckFrenchSpacing(plain, faults);
    if (PartsNumberFromUnit(language)) CheckUnitsParted(language, plain, faults);
    if (language == LanguageCode::JA) CheckJapanesePunctuation(plain, faults);
    return faults;
}

class TranslationCheck {
public:
    TranslationCheck(const Rules& rules, LanguageCode language, const std::string& title,
                     const Sheet& english, int pluralForms, const List<RejectedTerm>& rejected,
                     Faults& faults)
        : _rules(rules), _language(language), _title(title), _english(english),
          _pluralForms(pluralForms), _rejected(rejected), _faults(faults) {}

    void Run(const Sheet& translated) {
        for (const auto& [key, original] : _english) {
            const std::optional<std::string> base = PluralBase(_english, key);
            if (!base) {
                Require(translated, key, original);
            } else if (key == *base + ".pf0") {
                for (int form = 0; form < _pluralForms; ++form)
                    Require(translated, Format("{0}.pf{1}", *base, form), original);
            }
        }
        for (const auto& [key, entry] : translated) {
            const Entry* original = OriginalOf(key);
            if (!original) {
                Fault(entry.File, key, "has no English original");
                continue;
            }
            CompareMarks(entry, key, *original);
            if (entry.Text == original->Text && HasWords(entry.Text) && !IsExempt(key, entry.Text))
                Fault(entry.File, key, "left in English");
            CheckWords(entry, key);
        }
    }

private:
    void Require(const Sheet& translated, const std::string& key, const Entry& original) {
        if (translated.Contains(key)) return;
        const std::string file = Format("{0}/{1}", _language, original.File.substr(3));
        const std::string fault = Format("texts/{0}: {1}: not translated", file, key);
        if (_rules.Unfinished.Contains(_language))
            _faults.Note(fault);
        else
            _faults.Add(fault);
    }

    // A language may have more plural forms than English: the last English one stands for them.
    const Entry* OriginalOf(const std::string& key) const {
        if (const Entry* original = _english.Find(key)) return original;
        const std::optional<std::string> base = PluralBase(_english, key);
        if (!base) return nullptr;
        const Entry* other = _english.Find(*base + ".pf1");
        return other ? other : _english.Find(*base + ".pf0");
    }

    void CompareMarks(const Entry& entry, const std::string& key, const Entry& original) {
        const List<std::string> marks = MarksOf(entry.Text);
        const List<std::string> originals = MarksOf(original.Text);
        const List<std::string> lacks = Surplus(originals, marks);
        const List<std::string> adds = Surplus(marks, originals);
        if (lacks.IsEmpty() && adds.IsEmpty()) return;
        List<std::string> differences;
        if (!lacks.IsEmpty()) differences.Add("lacks " + Join(lacks, " "));
        if (!adds.IsEmpty()) differences.Add("adds " + Join(adds, " "));
        Fault(entry.File, key,
              "placeholders and tags differ from English: " + Join(differences, ", "));
    }

    void CheckWords(const Entry& entry, const std::string& key) {
        for (const std::string& fault : TypographyFaults(_language, entry.Text))
            Fault(entry.File, key, fault);
        for (const RejectedTerm& term : _rejected) {
            if (term.Allows(key) || !UsesTerm(_language, entry.Text, term)) continue;
            Fault(entry.File, key,
                  Format("uses \"{0}\", which the glossary rejects: use {1}", term.Text, term.Use));
        }
        if (_language != LanguageCode::KO) return;
        if (const auto particle = ParticleAfterPlaceholder(entry.Text)) {
            Fault(entry.File, key,
                  Format("the particle \"{0}\" after {1} depends on the last sound of what "
                         "stands there: write a counter after it (\"{1}개로\") or a form that "
                         "fits every word (\"을(를)\", \"(으)로\")",
                         particle->second, particle->first));
        }
    }

    bool IsExempt(const std::string& key, const std::string& text) const {
        return _rules.SameAsEnglish.Any([&](const Exemption& exemption) {
            return exemption.Covers(_language, _title, key, text);
        });
    }

    void Fault(const std::string& file, const std::string& key, const std::string& problem) {
        _faults.Add(Format("texts/{0}: {1}: {2}", file, key, problem));
    }

    const Rules& _rules;
    LanguageCode _language;
    const std::string& _title;
    const Sheet& _english;
    int _pluralForms;
    const List<RejectedTerm>& _rejected;
    Faults& _faults;
};

// How many plural forms a language's texts have: one for each expression, and one for the
// numbers that match none.
int PluralFormsOf(const IFileSource& texts, LanguageCode language) {
    Faults reportedElsewhere;
    for (const LanguageCode source : {language, LanguageCode::EN}) {
        const Sheet predef = ReadSheet(texts, source, "Predef", reportedElsewhere);
        if (const Entry* forms = predef.Find("plural_forms"))
            return Split(forms->Text, ';').Count() + 1;
    }
    return 2;
}

std::string ToLanguageAsset(const Sheet& sheet) {
    Json entries = Json::MakeArray();
    for (const auto& [key, entry] : sheet)
        entries.Items().Add(Json::MakeObject({{"key", key}, {"value", entry.Text}}));
    return Json::MakeObject({{"Class", "LanguageAsset"}, {"Data", entries}}).ToString();
}

void PackSheet(const IFileSource& texts, const Rules& rules,
               const Map<LanguageCode, List<RejectedTerm>>& rejected, const std::string& title,
               MemoryFileSource& resources, Faults& faults) {
    const Sheet english = ReadSheet(texts, LanguageCode::EN, title, faults);
    for (const auto& [key, entry] : english) {
        for (const std::string& fault : TypographyFaults(LanguageCode::EN, entry.Text))
            faults.Add(Format("texts/{0}: {1}: {2}", entry.File, key, fault));
    }
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Sheet sheet = english;
        if (language != LanguageCode::EN) {
            const Sheet translated = ReadSheet(texts, language, title, faults);
            TranslationCheck(rules, language, title, english, PluralFormsOf(texts, language),
                             rejected.GetOr(language), faults)
                .Run(translated);
            // What a language lacks falls back to English.
            for (const auto& [key, entry] : translated) sheet.Set(key, entry);
        }
        resources.Files.Set(Format("Localization/{0}_{1}.json", language, title),
                            ToLanguageAsset(sheet));
    }
}

} // namespace

void PackTexts(const IFileSource& texts, MemoryFileSource& resources, Faults& faults) {
    for (const std::string& path : texts.Paths()) {
        if (IsSourcePath(path)) continue;
        faults.Add("texts/" + path + ": expected <language>/<Sheet>/<topic>.json");
    }
    const Rules rules = ReadRules(texts, faults);
    Map<LanguageCode, List<RejectedTerm>> rejected;
    for (const LanguageCode language : Lang::LanguageFilter())
        rejected.Set(language, ReadRejectedTerms(texts, language, faults));
    for (const std::string& title : SheetTitles())
        PackSheet(texts, rules, rejected, title, resources, faults);
}

void AddGlossaries(const std::string& textsFolder, MemoryFileSource& texts) {
    for (const LanguageCode language : ValuesOf<LanguageCode>()) {
        const std::string path = Format("{0}/{1}", language, GlossaryName);
        if (const std::optional<std::string> glossary =
                Files::Read(Files::Combine(textsFolder, path)))
            texts.Files.Set(path, *glossary);
    }
}

// A mention is "Sheet/Key".
bool HasText(const IFileSource& texts, const std::string& mention) {
    const std::size_t slash = mention.find('/');
    const std::string key = mention.substr(slash + 1);
    Faults reportedElsewhere;
    const auto holdsKey = [&](const std::string& title) {
        return ReadSheet(texts, LanguageCode::EN, title, reportedElsewhere).Contains(key);
    };
    return holdsKey(mention.substr(0, slash)) || holdsKey("Predef");
}

} // namespace Pack
