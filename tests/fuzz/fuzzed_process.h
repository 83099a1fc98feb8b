// What the fuzzers share: a silent, headless process, and the rule that bad input may be refused
// with the engine's errors but must do nothing worse.
#pragma once

#include "app/game.h"
#include "core/prelude.h"
#include "engine/platform/deployment_settings.h"
#include "host/headless/headless_host.h"
#include "host/headless/virtual_clock.h"
#include "host/storage/temporary_folder.h"

namespace Testing {

using namespace Source;

class FuzzedProcess {
public:
    // The one process, launched on the first call.
    static const FuzzedProcess& Launched() {
        static const FuzzedProcess process;
        return process;
    }

    template <class Read> static int Feed(const std::uint8_t* data, std::size_t size, Read read) {
        Launched();
        try {
            read(std::string(reinterpret_cast<const char*>(data), size));
        } catch (const Error&) {
        }
        return 0;
    }

private:
    FuzzedProcess() {
        Log::SetSink([](LogLevel, std::string_view) {});
        LaunchGame();
    }

    Host::TemporaryFolder _folder;
    Host::TemporaryFolder _store;
    Host::HeadlessHost _host{{.DataFolder = _folder.Path(),
                              .StoreFolder = _store.Path(),
                              .Packaged = Host::Package::BesideProgram(),
                              .Settings = std::make_shared<DeploymentSettings>()},
                             std::make_shared<Host::VirtualClock>()};
};

} // namespace Testing

// Each fuzzer is a file of its own. The game launches before the first input, so that no input is
// timed with the launch.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Testing::FuzzedProcess::Launched();
    return 0;
}
