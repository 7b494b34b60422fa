#pragma once

#include <string>

namespace orvek::core {

// The running product's author, name and branch, and the per-user data
// directory made from them:
//   base + author + "/" + name [+ " " + branch] + "/"
// The base is the user's data folder ($XDG_DATA_HOME, else $HOME/.local/share)
// followed by one "/". Static only; set on the main thread at start-up, then
// only read.
class Project {
public:
    Project() = delete;

    static const std::string& getAuthor();
    static const std::string& getBranch();
    static const std::string& getName();
    // Each setter stores the name and recomputes the per-user data directory.
    static void setAuthor(const std::string& author);
    static void setBranch(const std::string& branch);
    static void setName(const std::string& name);

    // The per-user data directory; empty until one of the setters has run.
    static const std::string& getUserDataPath();
    static void setUserDataPath();

    // The user's data folder and one "/"; asked of the environment on first use.
    static const std::string& getUserDataBasePath();
    // Asks the environment for the user's data folder and creates it when
    // missing; throws orvek::core::Exception when there is none or it cannot be
    // created, leaving the stored base as it was.
    static void setUserDataBasePath();

private:
    static std::string author;
    static std::string branch;
    static std::string name;
    static std::string userDataBasePath;
    static std::string userDataPath;
};

} // namespace orvek::core
