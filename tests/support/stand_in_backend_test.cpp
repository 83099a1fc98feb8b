// The stand-in as the tests stop and resume it, on a machine where other tests start servers of
// their own all the time.
#include "support/stand_in_backend.h"

#include "host/headless/virtual_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// 0 when the socket connects or binds, else its error.
int ErrorOf(int port, bool isBind) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    const int result =
        isBind ? bind(socket, at, sizeof address) : connect(socket, at, sizeof address);
    const int error = result == 0 ? 0 : errno;
    close(socket);
    return error;
}

// While it is stopped, its port refuses connections and is no other server's to take: a test's
// game whose backend is down met another test's stand-in there, which refused its login, and the
// game gave the login up. Resumed, it answers on the same port.
TEST(StandInBackendTest, AStoppedBackendRefusesOnAPortThatNoOtherServerTakes) {
    Engine::DeploymentSettings settings;
    StandInBackend backend(settings, std::make_shared<Host::VirtualClock>());
    const int port = backend->Port();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(Engine::Format("stopped {0} times", round + 1));
        backend.Stop();
        EXPECT_EQ(ErrorOf(port, false), ECONNREFUSED);
        EXPECT_EQ(ErrorOf(port, true), EADDRINUSE) << "another server can take the port";
        backend.Resume();
        EXPECT_EQ(backend->Port(), port);
        EXPECT_EQ(ErrorOf(port, false), 0);
    }
    backend.Restart();
    EXPECT_EQ(backend->Port(), port);
    EXPECT_EQ(ErrorOf(port, false), 0);
}

// The proxy of the model test of the gems reads and changes the store on its own threads, told of
// each exchange, while the test restarts the backend: a restart deleted the server under such a
// change, and the test crashed. A restart now waits for the change in progress, and the change
// after it meets the server started again, with the store that the first one left.
TEST(StandInBackendTest, ARestartWaitsForAChangeMadeOnAnotherThread) {
    Engine::DeploymentSettings settings;
    StandInBackend backend(settings, std::make_shared<Host::VirtualClock>());
    std::promise<void> changing;
    std::atomic<bool> isChanged = false;
    std::thread other([&] {
        backend->Change([&](StandIn::Store& store) {
            changing.set_value();
            // Long enough for the restart to come in the middle of it.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            store.AddMail("Kept", "A change made while the backend restarts", "", 0);
            isChanged = true;
        });
    });
    changing.get_future().wait();
    backend.Restart();
    const bool isChangedBeforeTheRestart = isChanged;
    other.join();
    EXPECT_TRUE(isChangedBeforeTheRestart) << "the server was ended under a change in progress";
    int mails = 0;
    backend->Change([&](StandIn::Store& store) { mails = store.MailBook.Letters.Count(); });
    EXPECT_EQ(mails, 1);
}

} // namespace
} // namespace Testing
