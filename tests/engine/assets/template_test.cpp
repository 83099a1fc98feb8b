/*
 * Builds node trees from JSON templates and checks what comes out: filled parameters, references
 * between nodes, clones, late loading and the texts of errors. `Lantern` has fields of several
 * kinds, and the fixture registers it and adds the template "Lamp", which most tests use or
 * change. Wrong templates must end in a `FormatError`, and several tests pin the part of its
 * message that leads an author to the file and node. The last test holds bundles to the same
 * outcome when their files nest or grow without reasonable bound.
 */
#include "engine/assets/bound_calls.h"
#include "engine/assets/lazy_template.h"
#include "engine/platform/bundle.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

class Lantern : public Component {
public:
    // The names given here are the keys that a template may use under "Lantern"; other keys are
    // refused. `Hook` must be given, while the remaining fields keep their defaults when left out.
    void Describe(Fields& fields) override {
        fields.Required("Hook", Hook);
        fields("Spare", Spare);
        fields("Label", Label);
        fields("Flame", Flame);
        fields("OnLit", OnLit);
        // Puts the method under a name, so that the text "Lantern.Dim(2)" in a template can be
        // bound to it.
        fields.Handler("Dim", &Lantern::Dim);
    }
    void Dim(int steps) { Dimmed += steps; }

    Handle<Node> Hook;
    Handle<Lantern> Spare;
    std::string Label;
    Color Flame;
    BoundCalls OnLit;
    // Tells which lantern a bound call reached, and with what argument.
    int Dimmed = 0;
};

class TemplateTest : public EngineTest {
protected:
    TemplateTest() {
        // A template names its components by class, so the class has to be in the table before
        // "Lamp" is built.
        Global<ClassTable>().Add<Lantern>();
        AddResource("Theme", R"({"Amber": "#FF8000"})");
        // "Lamp" shows the whole notation: `${Room}` is a parameter with the default "Hall",
        // `$Amber` comes from the theme, and `#Hook` refers to a node. The slot is where a user's
        // "Body" goes, and a node whose "When" is false is left out.
        AddResource("Lamp", R"json({
            "Params": {"Room": "Hall"},
            "Lantern": {"Hook": "#Hook", "Label": "${Room} lamp", "Flame": "$Amber", "OnLit": "Lantern.Dim(2)"},
            "Children": [{"Name": "Hook", "Slot": true}, {"Name": "Shade", "When": false}]})json");
    }
};

TEST_F(TemplateTest, ATemplateIsReusedWithArgumentsChangesAndABody) {
    // A keeps the default room and refers to B, which is declared after it. B gives its own room,
    // points `Spare` at a template instead of a node, scales the inner hook through "With" and
    // puts a moth into the slot.
    const Handle<Node> inn = Build(R"({"Children": [
        {"Name": "A", "Use": "Lamp", "Lantern": {"Spare": "#B"}},
        {"Name": "B", "Use": "Lamp", "Args": {"Room": "Attic"}, "Lantern": {"Spare": "@Lamp"},
         "With": {"Hook": {"Scale": 2}}, "Body": [{"Name": "Moth"}]}]})");
    const Handle<Lantern> a = inn->Find("A")->GetComponent<Lantern>(), b = a->Spare;

    EXPECT_EQ(a->Label + ", " + b->Label, "Hall lamp, Attic lamp");
    EXPECT_EQ(a->Flame.ToHexRgb(), "FF8000");
    // Both lamps have a hook, so a search from the root would give B the one of A.
    EXPECT_EQ(b->Hook, inn->Find("B/Hook")) << "a reference takes the nearest node of its name";
    EXPECT_EQ(b->Hook->LocalScale().y, 2);
    EXPECT_TRUE(b->Hook->Find("Moth"));
    EXPECT_FALSE(inn->Find("Shade"));
    EXPECT_FALSE(b->Spare->GetNode().IsActiveInHierarchy()) << "a loaded template is dormant";
}

TEST_F(TemplateTest, ACloneRefersToItsOwnPartsAndCallsItsOwnHandlers) {
    const Handle<Lantern> first = Instantiate(Resources().LoadTemplate<Lantern>("Lamp"));
    // Cloned from a clone that is in use, not from the template, so the references have to be
    // moved over once more.
    const Handle<Lantern> second = Instantiate(first);
    second->OnLit();
    // A field copied as it was would still point at the hook of `first`.
    EXPECT_EQ(second->Hook->Parent(), &second->GetNode());
    // The 2 is the argument written in the template; the untouched count of `first` shows that the
    // handler was bound anew.
    EXPECT_EQ(second->Dimmed, 2);
    EXPECT_EQ(first->Dimmed, 0);
}

TEST_F(TemplateTest, AMalformedTemplateNamesItsFileAndPlace) {
    // Pairs of a faulty template and a part of the message it must cause. Most faults lie in the
    // template itself, others in how it uses "Lamp".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Use": "Lamp", "Lantern": {"Colour": 1}})", "Lantern.Colour: unknown key"},
        {R"({"Children": [{"Name": "A", "Torch": {}}]})", "/A.Torch: unknown key or class"},
        {R"({"Lantern": {}})", "the required field \"Hook\" is missing"},
        {R"({"Lantern": {"Hook": "#Nail"}})", "Lantern.Hook: there is no node #Nail"},
        {R"({"Use": "Lamp", "Lantern": {"Spare": "#Hook"}})", "#Hook lacks the component"},
        {R"({"Use": "Lamp", "Lantern": {"OnLit": "Lantern.Snuff"}})", "has the handler Snuff"},
        {R"({"Use": "Lamp", "Args": {"Floor": 1}})", "Lamp has no parameter Floor"},
        {R"({"Use": "Lamp", "With": {"Wick": {}}})", "names no node Wick"},
        {R"({"Name": "$Nobody"})", "neither a parameter nor in the theme"},
        // What is never built is filled in all the same.
        {R"({"Children": [{"When": false, "Scale": "$Nobody"}]})", "neither a parameter nor in"},
        {R"({"Children": [{"When": "", "Children": [{"Name": "${Room"}]}]})", "a closing brace"},
        {R"({"Args": {"Room": "$Nobody"}})", "neither a parameter nor in the theme"},
        {R"({"Use": "Candle"})", "there is no template Candle"},
        {R"({"Name": )", "Not valid JSON"}};
    for (const auto& [json, message] : cases) {
        // `Build` puts the text into a file with a numbered name, and the message must begin with
        // that name.
        EXPECT_THAT([&] { Build(json); }, testing::ThrowsMessage<FormatError>(testing::AllOf(
                                              testing::ContainsRegex("^Built[0-9]+\\.json"),
                                              testing::HasSubstr(message))));
    }
    // A template that uses itself has no end; it must be refused, not expanded until the stack is
    // full.
    AddResource("Loop", R"({"Children": [{"Use": "Loop"}]})");
    EXPECT_THROW(Resources().LoadTemplate("Loop"), FormatError);
}

// The expander's errors name the node: its parents' names or places, the files it used on the way.
TEST_F(TemplateTest, AnExpansionErrorNamesTheWholeWayToItsNode) {
    AddResource("Shelf", R"({"Params": 1})");
    // A node without a name is given by its place, so `/A /0` is the first child of A. After `>`
    // comes the used file in which the fault lies, here "Shelf.json" with a number for its
    // "Params".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Children": [{"Name": "A", "Children": [{"Use": "Shelf"}]}]})",
         " /A /0 > Shelf.json: Params: expected an object"},
        {R"({"Children": [{"Name": "A", "Use": "Lamp", "Args": 1}]})",
         " /A.Args: expected an object"},
        {R"({"Children": [{"Name": "A", "With": 1}]})", " /A: With: expected an object"},
        {R"({"Use": "Lamp", "With": {"Hook": {"Children": 1}}})",
         " /Hook: expected an array of nodes"},
        {R"({"Children": [{"Name": "A", "Use": "Lamp", "Args": {"Floor": 1}}]})",
         " /A: Lamp has no parameter Floor"},
    };
    for (const auto& [json, whole] : cases) {
        EXPECT_THAT([&] { Build(json); }, testing::ThrowsMessage<FormatError>(testing::AllOf(
                                              testing::ContainsRegex("^Built[0-9]+\\.json /"),
                                              testing::EndsWith(whole))));
    }
}

// Names templates to be built when first used, as the settings do.
class LampRack : public Asset {
public:
    void Describe(Fields& fields) override { fields("Lamp", Lamp); }

    // Takes the template's name from the JSON; the conversion to a handle, or `Get`, builds it.
    LazyTemplate<Lantern> Lamp;
};

// A template named for later is built at its first use, and fails there as a `Handle` field fails
// at the load; a check of every file, as the content build makes, and a bundle build it with the
// asset.
TEST_F(TemplateTest, ATemplateNamedForLaterIsBuiltAtItsFirstUseAndFailsAsAtOnce) {
    Global<ClassTable>().Add<LampRack>();
    AddResource("Bare", "{}");
    AddResource("Broken", R"({"Lantern": {}})");
    AddResource("Rack", R"({"Class": "LampRack", "Lamp": "@Lamp"})");
    const Shared<LampRack> rack = Resources().Load<LampRack>("Rack");
    // The first use: the conversion builds the lamp.
    const Handle<Lantern> lamp = rack->Lamp;
    // The late build shares the template that a direct load gives, and does not make a second one.
    EXPECT_EQ(lamp, Resources().LoadTemplate<Lantern>("Lamp"));
    EXPECT_EQ(lamp->Label, "Hall lamp");

    const std::pair<const char*, const char*> faults[] = {
        {"@Candle", ".json: Lamp: there is no template @Candle"},
        {"@Bare", ".json: Lamp: @Bare lacks the component that this field needs"},
        {"@Broken", "the required field \"Hook\" is missing"}};
    // The same faults run both ways. When built at once, the load of the rack itself throws; when
    // built later, the load succeeds and the first `Get` throws.
    for (const bool isAtOnce : {false, true}) {
        Resources().BuildsLazyTemplatesAtOnce = isAtOnce;
        for (const auto& [named, message] : faults) {
            // The two modes need separate paths, so that neither can meet an asset loaded by the
            // other. `named + 1` steps over the "@".
            const std::string path = Format("{0}/{1}", isAtOnce ? "AtOnce" : "Later", named + 1);
            // Doubled braces come out of `Format` as single ones, so `{0}` is the one place that
            // is filled.
            AddResource(path, Format(R"({{"Class": "LampRack", "Lamp": "{0}"}})", named));
            const auto fails = testing::ThrowsMessage<FormatError>(testing::HasSubstr(message));
            if (isAtOnce) {
                EXPECT_THAT([&] { Resources().Load<LampRack>(path); }, fails) << named;
                continue;
            }
            const Shared<LampRack> later = Resources().Load<LampRack>(path);
            ASSERT_TRUE(later) << named;
            EXPECT_THAT([&] { later->Lamp.Get(); }, fails) << named;
            // A failed build must not be remembered as an empty lamp: asking again gives the same
            // error.
            EXPECT_THAT([&] { later->Lamp.Get(); }, fails) << named << ", asked again";
        }
    }
    // A downloaded bundle's, so that the check of its install sees every fault.
    auto files = std::make_shared<MemoryFileSource>();
    files->Files = {{"Rack.json", R"({"Class": "LampRack", "Lamp": "@Candle"})"}};
    Bundle bundle(files);
    // The lamp is not asked for here; loading the rack is enough to bring up the fault.
    EXPECT_THAT([&] { bundle.Load<LampRack>("Rack"); },
                testing::ThrowsMessage<FormatError>(testing::HasSubstr("no template @Candle")));
}

// A downloaded bundle's files may come from a stranger. A few small ones that nest in a long chain
// or double at every step would overflow the stack or take all memory: they fail as damaged.
TEST_F(TemplateTest, ABundleWhoseTemplatesNestOrDoubleWithoutEndIsRefused) {
    using Files = Map<std::string, std::string>;
    // Writes T0, T1 and so on, each naming the next through `step`, and an empty file as the last
    // one. The chain is complete, so its length or its growth is what has to be refused, not a
    // missing file.
    const auto chain = [](int count, const char* step) {
        Files files{{"Main.json", R"({"Use": "T0"})"}, {Format("T{0}.json", count), "{}"}};
        for (int i = 0; i < count; ++i) files.Set(Format("T{0}.json", i), Format(step, i + 1));
        return files;
    };
    // P0 is one word, and each later parameter holds the one before it twice. P60 would thus hold
    // 2 to the power of 60 words, from a file of a few kilobytes.
    const auto doubledParameters = [](const char* step) {
        std::string parameters = R"("P0": "Moth")";
        for (int i = 1; i <= 60; ++i) parameters += Format(step, i, i - 1);
        return Files{{"Main.json", Format(R"({{"Params": {{{0}}}, "Name": "$P60"}})", parameters)}};
    };
    struct Case {
        const char* What;
        Files Contents;
        // Lower for nodes, which would reach the bound only after many seconds.
        std::int64_t MostExpansion = INT64_MAX;
    };
    // Length and doubling are separate dangers: 5000 nested templates threaten the stack, while 40
    // templates that each use the next one twice ask for 2 to the power of 40 nodes.
    std::vector<Case> cases{
        {"a chain of templates", chain(5000, R"({{"Children": [{{"Use": "T{0}"}}]}})")},
        {"parameters that double", doubledParameters(R"(, "P{0}": ["$P{1}", "$P{1}"])")},
        {"texts that double", doubledParameters(R"(, "P{0}": "${{P{1}}}${{P{1}}}")")},
        {"theme values that name each other",
         Files{{"Theme.json", R"({"Hall": "$Attic", "Attic": "$Hall"})"},
               {"Main.json", R"({"Name": "$Hall"})"}}},
        {"templates that double",
         chain(40, R"({{"Children": [{{"Use": "T{0}"}}, {{"Use": "T{0}"}}]}})"), 1 << 16},
    };
    // Templates that name the next one, each loaded while the one before is linked.
    Files named{{"Main.json", R"({"Use": "Lamp", "Lantern": {"Spare": "@T0"}})"}};
    for (int i = 0; i < 20000; ++i) {
        named.Set(Format("T{0}.json", i),
                  Format(R"({{"Use": "Lamp", "Lantern": {{"Spare": "@T{0}"}}}})", i + 1));
    }
    cases.push_back({"a chain of templates that name each other", std::move(named)});
    for (const Case& test : cases) {
        auto source = std::make_shared<MemoryFileSource>();
        source->Files = test.Contents;
        Bundle bundle(source);
        if (test.MostExpansion != INT64_MAX) bundle.LimitExpansion(test.MostExpansion);
        // The fault has to surface as an ordinary error that a caller can catch, not as a crash.
        EXPECT_THROW(bundle.LoadTemplate("Main"), FormatError) << test.What;
    }
}

} // namespace
} // namespace Testing
