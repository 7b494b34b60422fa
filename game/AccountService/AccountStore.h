#pragma once

#include <map>
#include <mutex>
#include <string>

namespace tarsune::accountservice {

// The accounts of the account-service stand-in, kept in a file of their own:
// one line per account with the name, the e-mail address, and the salt and
// the scrypt hash of the password, both in hexadecimal. The file is written
// beside its place and renamed over it, so a failed write keeps the accounts
// as they were. Passwords are never stored or compared in the clear.
class AccountStore {
public:
    enum class Outcome { CREATED, NAME_TAKEN, ACCEPTED, REFUSED, NOT_SAVED };

    // Reads the file when it exists. Throws, reading nothing, for a file it
    // cannot read whole: one it cannot open, a line that is no account, a
    // name given twice, a failed read.
    explicit AccountStore(const std::string& path);

    Outcome create(const std::string& name, const std::string& email, const std::string& password);
    // ACCEPTED or REFUSED; an unknown name costs a hash as well.
    Outcome check(const std::string& name, const std::string& password);
    bool contains(const std::string& name);

    // The line of an account, or false for one that is no account.
    static bool parseLine(const std::string& line, std::string& name, std::string& email, std::string& salt,
                          std::string& hash);

private:
    struct Account {
        std::string email;
        std::string salt;
        std::string hash;
    };

    static std::string derive(const std::string& password, const std::string& salt);
    bool save() const;

    std::string path;
    std::map<std::string, Account> accounts;
    std::mutex mutex;
};

} // namespace tarsune::accountservice
