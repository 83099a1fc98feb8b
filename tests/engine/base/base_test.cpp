/*
 * Checks the ground layer of the engine: pointers, signals, containers, enumerations, number and
 * date conversions, patterns, log colours and rotations. The signal tests carry the most weight,
 * because listeners may change the list, or lose their owners, while a raise walks it. Signals and
 * maps are also run against plain lists through thousands of mixed steps, with fixed seeds so that
 * a failure repeats.
 */
#include "engine/base/random.h"
#include "support/engine_test.h"

#include <optional>
#include <random>

namespace Testing {
namespace {

using BaseTest = EngineTest;

struct Bell : Object {
    void Ring(int times) { Rings += times; }
    int Rings = 0;
};

// Has a negative value, a gap and a shifted bit on purpose: `Spring` follows -1 and is 0, `Late`
// is 8 and `Flag` is 16.
ENGINE_ENUM(Season, Unknown = -1, Spring, Winter = 7, Late, Flag = 1 << 4);

TEST_F(BaseTest, EmptyPointersAndBadLookupsThrow) {
    Shared<Bell> bell = Make<Bell>();
    const Handle<Bell> handle = bell;
    const List<Handle<Bell>> handles{handle};
    // Drops the one shared owner, so the bell is gone while the handle and its copy in the list
    // remain.
    bell = nullptr;

    EXPECT_FALSE(handle);
    EXPECT_TRUE(handles.Contains(handle)) << "a stale handle keeps its identity";
    EXPECT_THROW(handle->Ring(1), NullError);
    EXPECT_THROW(bell->Ring(1), NullError);
    EXPECT_THROW(handles[1], IndexError);
    EXPECT_THROW((Map<int, int>().At(1)), KeyError);
}

TEST_F(BaseTest, AListenerIsSkippedOnceItsOwnerIsGoneAndPinnedWhileItRuns) {
    Signal<int> signal;
    Shared<Bell> bell = Make<Bell>();
    int calls = 0;
    // The listener gives up the last owner of its own bell and then uses the bell. This works
    // because the raise holds the owner until the call returns; the second raise finds it gone and
    // skips the listener.
    signal.Add(bell, [&, self = bell.Get()](int times) {
        bell = nullptr;
        self->Ring(times);
        ++calls;
    });
    signal(1);
    signal(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.IsEmpty());
}

TEST_F(BaseTest, ListenersAreRemovedByMethodOrByToken) {
    Signal<int> signal;
    Bell bell, other;
    signal.Add(&bell, &Bell::Ring);
    // The same method is added twice, and the removal below takes out one of the two: the bell
    // rings once, by 2.
    signal.Add(&bell, &Bell::Ring);
    signal.Add(&other, &Bell::Ring);
    // A lambda cannot be named again for its removal, so the token stands for it. Were it still
    // called, it would add 100.
    const Action<int> token = signal.Add(this, [&] { bell.Ring(100); });

    signal.Remove(&bell, &Bell::Ring);
    signal.Remove(token);
    signal(2);
    EXPECT_EQ(bell.Rings, 2);
    EXPECT_EQ(other.Rings, 2);
}

// Changes made while a raise runs wait for the next one, and a copy of a signal keeps its own list.
TEST_F(BaseTest, ARaiseWalksTheListAsItWasWhenItBegan) {
    Signal<int> signal;
    Bell first, second, late;
    const Action<int> ringSecond(&second, &Bell::Ring);
    bool changes = true;
    signal.Add(this, [&](int times) {
        // Makes the changes in the first raise only. The flag is captured by reference, so the
        // copy's listener sees it cleared as well.
        if (std::exchange(changes, false)) {
            signal.Remove(ringSecond);
            signal.Add(&late, &Bell::Ring);
        }
        first.Ring(times);
    });
    signal.Add(ringSecond);
    // Taken before the first raise, so it holds the listener that the raise then removes.
    const Signal<int> copy = signal;
    EXPECT_TRUE(copy == signal);

    signal(1);
    EXPECT_EQ(second.Rings, 1) << "removed during the raise, and still called by it";
    EXPECT_EQ(late.Rings, 0) << "added during the raise, and called only by the next";
    EXPECT_FALSE(copy == signal);
    copy(10);
    EXPECT_EQ(second.Rings, 11) << "the copy kept the listener that the original lost";
    signal(100);
    // The three raises passed 1, 10 and 100, so the sum tells which of them reached a bell: 111 is
    // all three, and 11 is the first two.
    EXPECT_EQ(first.Rings, 111);
    EXPECT_EQ(second.Rings, 11);
    EXPECT_EQ(late.Rings, 100);
}

TEST_F(BaseTest, ListenersWhoseOwnersAreGoneAreSkippedAmongMany) {
    Signal<> signal;
    int calls = 0;
    List<Shared<Bell>> bells;
    for (int i = 0; i < 100; ++i) {
        bells.Add(Make<Bell>());
        signal.Add(bells.Last(), [&] { ++calls; });
    }
    for (int i = 0; i < 100; i += 2) bells[i] = nullptr;
    // These come after the listeners of lost owners and leave at once; a single one left behind
    // would show as a thousand calls.
    for (int i = 0; i < 100; ++i) signal.Add(this, [&] { calls += 1000; });
    signal.RemoveAllOf(this);

    signal();
    EXPECT_EQ(calls, 50);
    bells.Clear();
    // The entries may still be stored, but with their owners gone the signal has to count as
    // empty.
    EXPECT_TRUE(signal.IsEmpty());
}

// Owners leaving a long list are taken out of it together, later: until then the list must behave
// exactly as if each had been taken out at once. Random additions, removals and raises over up to a
// few hundred listeners of 60 owners, against a plain list.
TEST_F(BaseTest, ASignalIsTheListThatItsAdditionsAndRemovalsLeave) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 random(seed);
        const auto chance = [&](int below) {
            return std::uniform_int_distribution<int>(0, below - 1)(random);
        };
        std::vector<Bell> owners(60);
        Signal<> signal;
        std::optional<Signal<>> copy;
        // The model keeps the owner for removals by owner, the id to compare calls, and the token
        // to remove one entry.
        struct Entry {
            int Owner, Id;
            Action<> Token;
        };
        std::vector<Entry> model, copyModel;
        std::vector<int> calls;
        int nextId = 0;
        for (int step = 0; step < 3000; ++step) {
            // Of 20 equal chances, 9 add a listener, 5 remove all of one owner, 2 remove one by
            // its token, 1 takes a copy and 3 raise. With an empty model there is no token to
            // remove, and those 2 take a copy instead.
            const int kind = chance(20);
            const int owner = chance(static_cast<int>(owners.size()));
            if (kind < 9) {
                const int id = nextId++;
                const Action<> token =
                    signal.Add(&owners[owner], [&calls, id] { calls.push_back(id); });
                model.push_back({owner, id, token});
            } else if (kind < 14) {
                signal.RemoveAllOf(&owners[owner]);
                std::erase_if(model, [&](const Entry& entry) { return entry.Owner == owner; });
            } else if (kind < 16 && !model.empty()) {
                const auto taken = model.begin() + chance(static_cast<int>(model.size()));
                signal.Remove(taken->Token);
                model.erase(taken);
            } else if (kind < 17) {
                copy = signal;
                copyModel = model;
            } else {
                calls.clear();
                // One of the three raises goes to the copy, once there is one, and is compared
                // with the model saved along with it.
                Signal<>& raised = kind == 17 && copy ? *copy : signal;
                raised();
                std::vector<int> expected;
                for (const Entry& entry : &raised == &signal ? model : copyModel)
                    expected.push_back(entry.Id);
                ASSERT_EQ(calls, expected) << "seed " << seed << ", step " << step;
            }
            // Asked after every step, not just after raises, since emptiness has to be right while
            // lost entries wait to be taken out.
            ASSERT_EQ(signal.IsEmpty(), model.empty()) << "seed " << seed << ", step " << step;
        }
    }
}

// A raise asks for its listeners' memory a call or two ahead: short lists, and owners that are gone
// at those places, are still each called once, in order.
TEST_F(BaseTest, ARaiseCallsEachLivingListenerOnceInOrderWhateverTheLength) {
    for (int count = 0; count <= 5; ++count) {
        // -1 stands for no owner gone. With three listeners and 1 gone, the calls must read "02".
        for (int gone = -1; gone < count; ++gone) {
            Signal<> signal;
            std::string calls;
            List<Shared<Bell>> owners;
            for (int i = 0; i < count; ++i) {
                owners.Add(Make<Bell>());
                signal.Add(owners.Last(), [&calls, i] { calls += std::to_string(i); });
            }
            if (gone >= 0) owners[gone] = nullptr;
            std::string expected;
            for (int i = 0; i < count; ++i) {
                if (i != gone) expected += std::to_string(i);
            }
            signal();
            EXPECT_EQ(calls, expected) << count << " listeners, gone " << gone;
        }
    }
}

TEST_F(BaseTest, MapsKeepInsertionOrderThroughGrowthAndRemoval) {
    Map<int, int> map;
    List<int> expected;
    for (int key = 300; key > 0; key -= 3) {
        // Multiples of 1024 agree in their low ten bits, so a table that picks places by those
        // bits alone would put the keys together.
        map.Add(key * 1024, key);
        if (key % 2 == 0) expected.Add(key);
    }
    for (const int key : map.Values()) {
        if (key % 2 == 1) map.Remove(key * 1024);
    }
    EXPECT_EQ(map.Values(), expected);
    for (const int key : expected) EXPECT_EQ(map.At(key * 1024), key);
    // Key 3 was the last one added and is odd, so it was removed.
    EXPECT_FALSE(map.Contains(3 * 1024));
}

TEST_F(BaseTest, AMapFindsEveryKeyThroughMixedAdditionsAndRemovals) {
    Map<int, int> map;
    std::vector<int> inOrder;
    unsigned state = 7;
    for (int step = 0; step < 3000; ++step) {
        // A fixed generator gives the same steps on each run. The unsigned product wraps by rule,
        // and the key comes from the higher bits.
        state = state * 1103515245u + 12345u;
        // Just 40 keys exist, so a step often meets one that is present and removes it; the map
        // fills and empties around the same places again and again.
        const int key = static_cast<int>(state >> 16) % 40 * 4096;
        if (const auto found = std::ranges::find(inOrder, key); found != inOrder.end()) {
            map.Remove(key);
            inOrder.erase(found);
        } else {
            map.Add(key, step);
            inOrder.push_back(key);
        }
        ASSERT_EQ(map.Keys().Std(), inOrder) << "at step " << step;
        // Also asks for absent keys: a removal that breaks a search path hides other keys, and one
        // that leaves a trace finds too many.
        for (int other = 0; other < 40; ++other) {
            ASSERT_EQ(map.Contains(other * 4096), std::ranges::count(inOrder, other * 4096) > 0)
                << "at step " << step;
        }
    }
}

TEST_F(BaseTest, SortsAreStable) {
    List<std::string> words{"pear", "fig", "plum", "yam", "kiwi"};
    words.SortBy([](const std::string& word) { return word.size(); });
    // Words of equal length keep their order: "pear" stays before "plum" and "kiwi".
    EXPECT_EQ(Join(words, " "), "fig yam pear plum kiwi");
}

TEST_F(BaseTest, EnumerationsKnowGapsAndNegativeValues) {
    EXPECT_EQ(NameOf(Season::Late), "Late");
    EXPECT_EQ(NameOf(Season{0}), "Spring");
    // A value without a name is written as its number.
    EXPECT_EQ(NameOf(Season{3}), "3");
    EXPECT_EQ(ParseEnum<Season>("Flag"), Season{16});
    // Names are matched with their case, and a failure is an empty result, not an error.
    EXPECT_EQ(ParseEnum<Season>("spring"), std::nullopt);
}

TEST_F(BaseTest, FractionsBecomeWholeNumbersWithoutOverflow) {
    // The fraction is cut towards zero. Values out of range stop at the nearest limit and NaN
    // becomes 0, where a plain C++ cast would be undefined.
    EXPECT_EQ(ToInt(-2.9f), -2);
    EXPECT_EQ(ToInt(3e9f), INT32_MAX);
    EXPECT_EQ(ToLong(-1e30f), INT64_MIN);
    EXPECT_EQ(ToInt(std::nanf("")), 0);
    EXPECT_EQ(RoundToInt(2.5f), 2);
}

TEST_F(BaseTest, RandomRangesHoldTheirBounds) {
    Set<int> seen;
    // The upper bound is exclusive, so 5 must not turn up.
    for (int i = 0; i < 200; ++i) seen.Add(Random::Range(2, 5));
    EXPECT_THAT(seen.Items().Std(), testing::UnorderedElementsAre(2, 3, 4));
    // An empty range gives its bound back.
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_THAT(Random::NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
}

TEST_F(BaseTest, PatternsAreFilledOrRefused) {
    // `:00` pads to two digits, and the outer braces of `{{{2}}}` are text around the third
    // argument.
    EXPECT_EQ(Format("{1}:{0:00} {{{2}}}", 5, 0.1f, Season::Winter), "0.1:05 {Winter}");
    // One argument is given, so these are an index past it, a brace left open, a brace never
    // opened and a name in place of a number.
    for (const char* pattern : {"{1}", "{0", "}", "{x}"})
        EXPECT_THROW(Format(pattern, 1), FormatError);
    // Rounds to zero and must lose its minus.
    EXPECT_EQ(ToFixed(-0.004, 2), "0.00");
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseInt("12x"), std::nullopt);
}

TEST_F(BaseTest, DatesKeepTheirKindThroughText) {
    // The cases cover a time without a zone, one in UTC and one with an offset, fractions of up to
    // seven digits, and both ends of the range. Each has to come back letter for letter.
    for (const char* text : {"0001-01-01T00:00:00", "2024-02-29T23:59:59.1234567Z",
                             "2024-05-15T08:30:00.5+02:00", "9999-12-31T23:59:59.9999999"}) {
        EXPECT_EQ(DateTime::Parse(text)->ToIso8601(), text);
    }
    // 01:00 at five hours behind UTC is 06:00 in UTC.
    EXPECT_EQ(DateTime::Parse("2024-05-15T01:00-05:00")->ToUniversalTime(),
              DateTime(2024, 5, 15, 6));
    // A day that the year lacks, missing zeros, hour 24, a stray letter after the zone and an
    // empty text.
    for (const char* text : {"2023-02-29", "2024-1-1", "2024-01-01T24:00", "2024-01-01Zx", ""}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
    // February has no 31st, so the day is cut to its last one, the 29th in a leap year.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 5, 15).DayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentError);
    // The minus covers the whole span, and the fraction is written out to seven digits.
    EXPECT_EQ(TimeSpan::Parse("-1.02:03:04.5")->ToString(), "-1.02:03:04.5000000");
}

TEST_F(BaseTest, TheLogColoursItsTagsOnATerminalAndDropsThemElsewhere) {
    struct Case {
        std::string_view Message, Plain, Coloured;
    };
    // A terminal has no "end of this colour", so a closing tag resets everything and then sets
    // again what is still open: after the blue "c", the red returns for " d". Tags that are not
    // known or not closed stay as text in both forms.
    const Case cases[] = {
        {"<color=#FF00FF>Shop</color> opened", "Shop opened",
         "\x1b[0m\x1b[38;2;255;0;255mShop\x1b[0m opened\x1b[0m"},
        {"<color=yellow><b>Texts</b> loaded</color>", "Texts loaded",
         "\x1b[0m\x1b[38;2;255;235;4m\x1b[0m\x1b[1m\x1b[38;2;255;235;4mTexts"
         "\x1b[0m\x1b[38;2;255;235;4m loaded\x1b[0m\x1b[0m"},
        {"a <color=#FF0000>b <color=#0000FF>c</color> d</color>", "a b c d",
         "a \x1b[0m\x1b[38;2;255;0;0mb \x1b[0m\x1b[38;2;0;0;255mc\x1b[0m\x1b[38;2;255;0;0m d"
         "\x1b[0m\x1b[0m"},
        {"1 < 2 and <none> or <color=nope>", "1 < 2 and <none> or <color=nope>",
         "1 < 2 and <none> or <color=nope>"},
        {"unclosed <color=#00FF00", "unclosed <color=#00FF00", "unclosed <color=#00FF00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::Styled(c.Message, false), c.Plain) << c.Message;
        EXPECT_EQ(Log::Styled(c.Message, true), c.Coloured) << c.Message;
    }
}

TEST_F(BaseTest, RotationsAgreeWithTheirAngles) {
    const Quat turn = Quat::Euler({27, 45, 10});
    // Angles far from a quarter turn of pitch, where different angles would describe the same
    // rotation and the way back would be ambiguous.
    EXPECT_LT(Distance(turn.EulerAngles(), {27, 45, 10}), 1e-3f);
    EXPECT_LT(Distance(Quat::Euler({0, 90, 0}) * Vec3::Forward(), Vec3::Right()), 1e-5f);
    const Vec3 direction = Vec3{1, -2, -3}.Normalized();
    EXPECT_LT(Distance(Quat::LookRotation(direction) * Vec3::Forward(), direction), 1e-5f);
}

} // namespace
} // namespace Testing
