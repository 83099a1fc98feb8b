// What the application knows about itself and its device: `Outside<Application>()`. The host fills
// it in, answering as an Android device does, and a test may change any of it. To quit, ask
// `FrameLoop::Current().RequestQuit()`.
#pragma once

#include "engine/base/enum.h"
#include "engine/base/map.h"
#include "engine/base/time.h"

#include <string>
#include <string_view>

namespace Engine {

// The numbers appear in content manifests.
ENGINE_ENUM(RuntimePlatform, IOS = 8, Android = 11);
ENGINE_ENUM(NetworkReachability, NotReachable, ViaCarrierData, ViaLocalNetwork);
ENGINE_ENUM(SystemLanguage, Unknown, English, French, German, Italian, Japanese, Korean, Polish,
            Portuguese, Russian, Spanish);

inline constexpr const char* ApplicationVersion = "2.0.0";

struct Application {
    bool IsReachable() const { return Reachability != NetworkReachability::NotReachable; }
    // "en" of "en-US"; "iv" without a locale.
    std::string TwoLetterLanguage() const;
    SystemLanguage Language() const;
    // What stands before a fraction in the device's language.
    std::string DecimalSeparator() const;
    // What stands between groups of thousands in the device's language.
    std::string GroupSeparator() const;
    // A number written the English way ("1,234.5"), with the device language's separators.
    std::string LocalNumber(std::string_view number) const;
    // A price: the number as `LocalNumber` writes it, and the currency, a code or a symbol as the
    // store names it, on the side where the device's culture writes a currency. A no-break space
    // stands between them, so that a price never parts over two lines.
    std::string LocalPrice(std::string_view number, std::string_view currency) const;
    // A percentage: the number as `LocalNumber` writes it and the per cent sign, on the side and
    // with the space that the device's culture sets ("25%", "25 %" in French), never parted.
    std::string LocalPercent(std::string_view number) const;
    // The device's short date, a blank and its short clock time, of the time as it is given.
    std::string ShortDateAndTime(DateTime time) const;

    std::string Version = ApplicationVersion;
    std::string ProductName = "Harthold";
    std::string Identifier = "com.corvane.harthold";
    RuntimePlatform Platform = RuntimePlatform::Android;

    // The player's files. Neither folder ends in a slash.
    std::string DataFolder;
    // Read-only files that ship with the build; the packaged content is in "Preload/Android".
    std::string PackagedFolder;

    // Such as "en-US"; empty when the device names none.
    std::string Locale = "en-US";
    // The same from run to run.
    std::string DeviceId;
    std::string DeviceModel = "Desktop";
    std::string OperatingSystem = "Android";
    NetworkReachability Reachability = NetworkReachability::ViaLocalNetwork;

    // Set by the game and followed by the host, which paces its frames itself: a graphics card's
    // renderer still waits for the display's vsync, whatever the count, and the software renderer
    // has none.
    int TargetFrameRate = 60;
    int VSyncCount = 0;
    // Seconds without input until the screen may sleep; negative for never.
    int SleepTimeout = -1;
    // What a crash report tells about this run.
    Map<std::string, std::string> CrashMetadata;
};

} // namespace Engine
