/*
 * Checks the host's in-place volume ramp, Host::ScaleTowards, against a slow reference that
 * handles one frame at a time. Both get the same samples, step and starting loudness, and must
 * agree on each sample and on the loudness they end with, which both pass back through the left
 * and right references.
 */
#include "host/desktop/speakers.h"

#include <gtest/gtest.h>

#include <vector>

namespace Testing {
namespace {

// Sample by sample, as the loudness is heard: each frame moves it and then scales by it.
void ScaleEachFrame(std::vector<std::int16_t>& samples, int channels, float step, float& left,
                    float& right, float targetLeft, float targetRight) {
    // A trailing part of a frame would be left unscaled.
    for (std::size_t frame = 0; frame + channels <= samples.size(); frame += channels) {
        // Moving before scaling means that a fade from 0 with step 0.01 already scales its first
        // frame by about 0.01.
        left = Engine::MoveTowards(left, targetLeft, step);
        right = Engine::MoveTowards(right, targetRight, step);
        for (int channel = 0; channel < channels; ++channel) {
            // A lone channel takes the mean of both sides, so 0.25 and 0.75 give 0.5; so do the
            // third and fourth of four channels.
            const float factor = channel == 0 && channels > 1 ? left
                                 : channel == 1               ? right
                                                              : (left + right) / 2;
            std::int16_t& sample = samples[frame + static_cast<std::size_t>(channel)];
            sample = static_cast<std::int16_t>(static_cast<float>(sample) * factor);
        }
    }
}

TEST(SpeakersGain, ScalesEverySampleAsARampFrameByFrameWould) {
    struct Case {
        const char* Name;
        int Channels;
        float Left, Right, TargetLeft, TargetRight;
    };
    const Case cases[] = {
        {"full and steady", 2, 1, 1, 1, 1},
        {"silent and steady", 2, 0, 0, 0, 0},
        {"steady, one side quieter", 2, 1, 0.5f, 1, 0.5f},
        {"steady, both sides alike", 2, 0.63f, 0.63f, 0.63f, 0.63f},
        {"fading to a loudness alike on both sides", 2, 0.2f, 0.7f, 0.5f, 0.5f},
        {"fading in, done within the buffer", 2, 0, 0, 1, 1},
        {"fading out, done within the buffer", 2, 1, 1, 0, 0},
        {"one side still moving after the other is done", 2, 0.3f, 0, 0.3f, 1},
        {"moving the whole buffer", 2, 0, 0, 1, 1},
        {"one channel, steady", 1, 0.25f, 0.75f, 0.25f, 0.75f},
        {"one channel, moving", 1, 0, 1, 1, 0},
        {"four channels, steady", 4, 0.5f, 1, 0.5f, 1},
        {"four channels, moving", 4, 1, 0.2f, 0.6f, 0.2f},
    };
    // At 0.01 a frame, a fade from 0 to 1 ends after about 100 frames; at 0.001 it only reaches
    // about 0.3.
    constexpr int frames = 300;
    for (const Case& test : cases) {
        // A step that reaches the target within the buffer, but for the one that must not.
        const float step = std::string(test.Name) == "moving the whole buffer" ? 0.001f : 0.01f;
        std::vector<std::int16_t> expected(frames * test.Channels), scaled;
        // Spreads the samples over both signs, starting with -32768 and then -24849.
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<std::int16_t>((static_cast<int>(i) * 7919) % 65536 - 32768);
        // Copied before the reference overwrites its input.
        scaled = expected;
        float expectedLeft = test.Left, expectedRight = test.Right;
        ScaleEachFrame(expected, test.Channels, step, expectedLeft, expectedRight, test.TargetLeft,
                       test.TargetRight);
        float left = test.Left, right = test.Right;
        Host::ScaleTowards(scaled.data(), frames, test.Channels, step, left, right, test.TargetLeft,
                           test.TargetRight);
        EXPECT_EQ(scaled, expected) << test.Name;
        // Compared exactly, without a tolerance, so rounding must match too.
        EXPECT_EQ(left, expectedLeft) << test.Name;
        EXPECT_EQ(right, expectedRight) << test.Name;
    }
}

} // namespace
} // namespace Testing
