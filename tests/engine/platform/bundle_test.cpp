/*
 * Opens zipped bundles written to the test's data folder and checks what a good one gives and that
 * a bad one gives null. The content is a small set of files in memory, zipped anew by the tests,
 * which may damage the bytes before they are opened.
 */
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "support/host_test.h"

namespace Testing {

class BundleTest : public HostTest {
protected:
    BundleTest() {
        Content.Files = {{"Inn.json", R"({"Children": [{"Name": "Cook", "Use": "Inn/Kitchen"}]})"},
                         {"Inn/Kitchen.json", R"({"Children": [{"Name": "Stove"}]})"},
                         {"Empty.txt", ""}};
    }

    Shared<Bundle> OpenBytes(const std::string& bytes) {
        Files::Write(DataPath("inn.stowpak"), bytes);
        return Bundle::Open(DataPath("inn.stowpak"));
    }

    MemoryFileSource Content;
};

TEST_F(BundleTest, LoadsItsOwnFilesFallsBackOnTheResourcesAndTakesItsTemplatesAlong) {
    Shared<Bundle> bundle = OpenBytes(Zip(Content));
    // Cook is built from a second template, Inn/Kitchen, so finding Cook/Stove shows that a
    // template's reference is resolved within the bundle too.
    const Handle<Node> inn = bundle->LoadTemplate("Inn");
    EXPECT_TRUE(inn->Find("Cook/Stove"));
    EXPECT_EQ(bundle->ReadFile("Empty.txt"), "");
    // Content holds no such scene, so it has to come from the game's resources.
    EXPECT_TRUE(bundle->LoadJson("Scenes/Gameplay"));

    // This was the last reference; the bundle's templates go with it and the handle turns false.
    bundle = nullptr;
    EXPECT_FALSE(inn);
}

TEST_F(BundleTest, AMissingOrDamagedFileGivesNoBundle) {
    const std::string sound = Zip(Content);
    EXPECT_FALSE(Bundle::Open(DataPath("missing.stowpak")));
    EXPECT_FALSE(OpenBytes(""));
    EXPECT_FALSE(OpenBytes("<html>Not found</html>"));
    EXPECT_FALSE(OpenBytes(sound.substr(0, sound.size() / 2)));
    // The new word is as long as the old, so sizes and offsets still fit and only the content is
    // wrong.
    EXPECT_FALSE(OpenBytes(Replace(sound, "Stove", "Stone")));
    EXPECT_EQ(Logged.Count("Cannot open the bundle"), 4);
}

} // namespace Testing
