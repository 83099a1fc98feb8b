// harthold-backend: a stand-in of the game's backend on this machine. See docs/settings.md.
#include "backend/stand_in_server.h"
#include "engine/base/text.h"
#include "host/command_line.h"

#include <csignal>
#include <iostream>
#include <thread>

namespace {

// The values are text because the command line writes them; the port is parsed in Serve. An empty
// Mail means that the program is to serve.
struct Arguments {
    std::string State = "harthold-backend-state";
    std::string Address = "127.0.0.1";
    std::string Port = std::to_string(StandIn::DefaultPort);
    // Taken from Options, so that the two share one default.
    std::string Scope = StandIn::Options{}.Scope;
    std::string RequiredVersion;
    std::string LatestVersion;
    std::string Mail;
    std::string MailBody;
    std::string MailTo;
};

// Set by the signal handlers and polled by the loop in Serve. It is atomic because a handler may
// interrupt the loop or run on another thread.
std::atomic<bool> IsQuitting = false;

int Serve(const Arguments& arguments) {
    const auto port = Engine::ParseInt(arguments.Port);
    // Checked before the number goes into the settings. 0 passes and asks for a free port.
    if (!port || *port < 0 || *port > 65535)
        throw Engine::ArgumentError("--port wants a number from 0 to 65535");
    StandIn::ServerSettings settings;
    settings.Folder = arguments.State;
    settings.Address = arguments.Address;
    settings.Port = *port;
    settings.Routes.Scope = arguments.Scope;
    settings.Routes.RequiredVersion = arguments.RequiredVersion;
    settings.Routes.LatestVersion = arguments.LatestVersion;
    settings.Log = [](const std::string& line) { std::cerr << line << '\n'; };

    // With a subject given nothing is served: the letter goes straight into the state folder and
    // the run ends. An empty MailTo addresses every player.
    if (!arguments.Mail.empty()) {
        StandIn::Store store(settings.Folder);
        const std::lock_guard lock(store.Mutex);
        const auto now = StandIn::Server::MachineNow();
        // The time is stored as whole seconds since the Unix epoch, hence the division of the
        // ticks. A false result is reported as an unknown login.
        if (!store.AddMail(arguments.Mail, arguments.MailBody, arguments.MailTo,
                           (now.Ticks() - Engine::DateTime::UnixEpoch().Ticks()) /
                               Engine::TimeSpan::TicksPerSecond))
            throw Engine::ArgumentError("No player has the login " + arguments.MailTo);
        std::cerr << "The mail waits in " << settings.Folder << '\n';
        return 0;
    }

    StandIn::Server server(settings);
    // The address is asked of the server, since with port 0 the settings do not tell which port
    // was taken.
    std::cerr << "Serving " << server.Url() << " from " << settings.Folder << '\n';
    // Very little is allowed in a signal handler, so it just sets the flag. The loop sees it
    // within about 100 ms, and the return from Serve then destroys the server on the normal path.
    std::signal(SIGINT, [](int) { IsQuitting = true; });
    std::signal(SIGTERM, [](int) { IsQuitting = true; });
    while (!IsQuitting) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // The options are bound to the fields of arguments, which must therefore outlive Run; Serve
    // reads them once Run has filled them.
    Host::CommandLine line("harthold-backend",
                           "A stand-in of the game's backend, serving on loopback and keeping its "
                           "state as JSON files in one folder.");
    line.AddOption("--state", "DIR", arguments.State, "the folder of the state");
    line.AddOption("--address", "IP", arguments.Address, "where to listen; loopback by default");
    line.AddOption("--port", "N", arguments.Port, "the port, 8610 by default; 0 takes a free one");
    line.AddOption("--scope", "TEXT", arguments.Scope, "the scope that token requests must name");
    line.AddOption("--required-version", "VERSION", arguments.RequiredVersion,
                   "versions below this must update");
    line.AddOption("--latest-version", "VERSION", arguments.LatestVersion,
                   "the newest version; older ones are told of it");
    line.AddOption("--mail", "SUBJECT", arguments.Mail,
                   "leaves a mail in the state and ends, instead of serving");
    line.AddOption("--mail-body", "TEXT", arguments.MailBody, "the text of that mail");
    line.AddOption("--mail-to", "LOGIN", arguments.MailTo, "the player; every player without it");
    return line.Run(argc, argv, [&] { return Serve(arguments); });
}
