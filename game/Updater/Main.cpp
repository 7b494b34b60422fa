// The updater the client hands over to at start-up. There is no update
// service, so it only records what it was asked, finds that no update is
// available and starts the client again from its own folder with the client's
// arguments and "--no-update".
//
// Command line: "--read-cache", "--start=" and the client's file name,
// optionally "--terminal", then the client's own arguments.

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Core/Executable.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Process.h"
#include "engine/Core/Project.h"
#include "game/Core/Logs.h"
#include "game/Core/Version.h"

namespace {

using orvek::core::logger;

// What the updater was asked to do.
struct Request {
    bool readCache = false;
    bool terminal = false;
    bool hasStart = false;
    std::string start;
    std::vector<std::string> clientArguments;
};

// The updater's own options come first, each at most once; everything from
// the first other argument on belongs to the client.
Request parse(int argc, char** argv) {
    Request request;
    const std::string startPrefix = "--start=";
    int index = 1;
    for (; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--read-cache" && !request.readCache) {
            request.readCache = true;
        } else if (argument == "--terminal" && !request.terminal) {
            request.terminal = true;
        } else if (argument.compare(0, startPrefix.size(), startPrefix) == 0 && !request.hasStart) {
            request.hasStart = true;
            request.start = argument.substr(startPrefix.size());
        } else {
            break;
        }
    }
    for (; index < argc; ++index) {
        request.clientArguments.push_back(argv[index]);
    }
    return request;
}

// The client must be a plain file name in the updater's own folder: an
// argument never makes the updater start anything elsewhere.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The folder of this program, as it was started (a link is not followed).
std::filesystem::path ownFolder() {
    const std::string& path = orvek::core::Executable::getPath();
    if (path.find('/') != std::string::npos) {
        return std::filesystem::absolute(path).parent_path();
    }
    return std::filesystem::path(orvek::core::Executable::getSystemPath()).parent_path();
}

std::string join(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "\"" : " \"") + argument + "\"";
    }
    return text;
}

int run(int argc, char** argv) {
    const Request request = parse(argc, argv);

    logger.logInfo("Checking for updates ...");
    logger.logInfo(std::string("Read cache: ") + (request.readCache ? "yes" : "no") +
                   ", terminal: " + (request.terminal ? "yes" : "no") + ".");
    logger.logInfo("No update available.");

    if (!request.hasStart) {
        ORVEK_WARNING("No client to start.");
        return 1;
    }
    if (!isPlainFileName(request.start)) {
        ORVEK_WARNING("Invalid client file name \"" + request.start + "\".");
        return 1;
    }
    const std::filesystem::path client = ownFolder() / request.start;
    std::error_code error;
    if (!std::filesystem::is_regular_file(client, error)) {
        ORVEK_WARNING("Client \"" + client.string() + "\" not found.");
        return 1;
    }

    std::vector<std::string> command = {client.string()};
    command.insert(command.end(), request.clientArguments.begin(), request.clientArguments.end());
    command.push_back("--no-update");
    logger.logInfo("Starting " + join(command) + " ...");
    {
        // Not awaited: the client goes on alone once the updater has quit.
        orvek::core::Process process(command, orvek::core::Process::Context());
    }
    logger.logInfo("Quit.");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    orvek::core::Executable::setName("TarsuneUpdater");
    orvek::core::Executable::setPath(argc > 0 ? argv[0] : "TarsuneUpdater");
    try {
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");

        std::error_code error;
        std::filesystem::create_directories(tarsune::core::Logs::getDirectory(), error);
        // Two clients started at once start two updaters: each keeps its own log.
        logger.setOwnLogFile(tarsune::core::Logs::getUpdaterFile());

        const tarsune::core::Version& version = tarsune::core::Version::VERSION;
        logger.logInfo(orvek::core::Executable::getPath());
        logger.logInfo(orvek::core::Executable::getName() + " " + version.toString() + " (r" +
                       version.getRevision() + ", " + version.getDeploymentBranch() + ", " + version.getBuild() +
                       ")");
        std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        logger.logInfo("Arguments: " + join(arguments));
        return run(argc, argv);
    } catch (const std::exception& exception) {
        ORVEK_WARNING(std::string("Updater failed: ") + exception.what());
        return 1;
    }
}
