/*
 * Exercises a dictionary that announces its changes, a dictionary that is stored as JSON, and an
 * integer property that calculates in place. The dictionary tests share a fixture whose handler
 * turns each announcement into a short text in Heard, so one joined string shows which changes
 * were told, in what order and with which values. The handler must be subscribed before the
 * changes that a test wants to see.
 */
#include "core/collections/serializable_dictionary.h"
#include "core/observables/observable_dictionary.h"
#include "core/observables/properties.h"
#include "support/engine_test.h"

namespace Testing {

class ObservableDictionaryTest : public EngineTest {
protected:
    Action<std::string, float> Recorder() {
        // The key is looked up while the announcement runs, so " gone" proves that a removal is
        // finished before it is told.
        return {this, [this](const std::string& key, float value) {
                    Heard.Add(
                        Format("{0}={1}{2}", key, value, Table.ContainsKey(key) ? "" : " gone"));
                }};
    }

    ObservableDictionary<std::string, float> Table;
    List<std::string> Heard;
};

TEST_F(ObservableDictionaryTest, AnnouncesEachChangeAfterStoringIt) {
    Table.Add("a", 1);
    Table.Add("b", 2);
    // With true the present entries are replayed first, which gives "a=1, b=2" before any change.
    Table.Subscribe(Recorder(), true);
    // Writing an equal value is still announced.
    Table.Set("a", 1);
    Table.Remove("a");
    Table.Set("a", 3);
    Table.ForceUpdate("b");

    EXPECT_EQ(Join(Heard, ", "), "a=1, b=2, a=1, a=0 gone, a=3, b=2");
    // Removing "a" and setting it again puts it behind "b".
    EXPECT_EQ(Join(Table.Keys(), ""), "ba");
}

TEST_F(ObservableDictionaryTest, RefusalsAndPairRemovalsAreSilent) {
    Table.Add("a", NAN);
    Table.Subscribe(Recorder(), false);

    EXPECT_THROW(Table.Add("a", 2), ArgumentError);
    EXPECT_THROW(Table.At("b"), ArgumentError);
    EXPECT_FALSE(Table.Remove("b"));
    EXPECT_FALSE(Table.ForceUpdate("b"));
    EXPECT_FALSE(Table.Remove(decltype(Table)::Pair{"a", 2}));
    // Removing a pair compares the value too, and NAN must match NAN here, which a plain float ==
    // would deny.
    EXPECT_TRUE(Table.Remove(decltype(Table)::Pair{"a", NAN}));
    EXPECT_TRUE(Heard.IsEmpty());
}

TEST_F(ObservableDictionaryTest, AWalkSeesTheEntriesItBeganWith) {
    Table.Add("a", 1);
    Table.Add("b", 2);
    std::string walked;
    for (const auto& [key, value] : Table) {
        // "b" is removed during the first pass, yet the walk still reaches it.
        Table.Remove("b");
        walked += key;
    }
    EXPECT_EQ(walked, "ab");
}

TEST(SerializableDictionaryTest, LoadsBothStoredFormsAndIgnoresMismatchedArrays) {
    const auto load = FromJsonText<StringIntDictionary>;
    const StringIntDictionary expected{{"a", 3}, {"b", 2}};

    // A repeated key takes its later value, so "a" ends as 3.
    EXPECT_TRUE(load(R"({"m_keys": ["a", "b", "a"], "m_values": [1, 2, 3]})") == expected);
    EXPECT_TRUE(load(R"({"a": 3, "b": 2})") == expected);
    EXPECT_TRUE(load(ToJsonText(expected)) == expected);
    EXPECT_TRUE(load(R"({"m_keys": ["a", "b"], "m_values": [1, 2, 3]})").IsEmpty());
}

using PropertyTest = EngineTest;

TEST_F(PropertyTest, NotifiesOnEveryWriteAndCalculatesInPlace) {
    using Corvane::Utils::Properties::IntProperty;
    IntProperty a(5);
    const IntProperty b(2);
    List<int> heard;
    a.OnValueChangedWithRaise({this, [&](int value) { heard.Add(value); }});

    a.SetValue(5);
    // The operator writes 5 - 2 = 3 into a and returns a itself; the next line makes it 7.
    EXPECT_EQ(&(a - b.Value()), &a);
    a + 4;

    EXPECT_THAT(heard.Std(), testing::ElementsAre(5, 5, 3, 7));
}

} // namespace Testing
