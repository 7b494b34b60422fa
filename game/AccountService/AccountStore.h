#pragma once

#include <mutex>
#include <string>

struct sqlite3;

namespace tarsune::accountservice {

// The accounts of the account-service stand-in, kept in an SQLite database:
// one row per account with the name, the e-mail address, and the salt and
// the scrypt hash of the password. Each new account is one transaction of
// its own, written through the database's journal, so that a write cut
// short (a full disk, a killed service, a power loss) keeps every account
// written before it. Passwords are never stored or compared in the clear.
//
// A file of the older form (one line per account: the name, the e-mail
// address, and the salt and the hash in hexadecimal, joined by tabs) found
// at the path is moved into a new database once: the file is read whole or
// not at all, its accounts are written into a database beside it, the file
// is kept as "PATH.old" (or "PATH.old.2" ... when that is taken) and the
// database takes its place.
class AccountStore {
public:
    enum class Outcome { CREATED, NAME_TAKEN, ACCEPTED, REFUSED, NOT_SAVED };

    // Opens the database at the path, creating it (readable by its owner
    // alone) when there is none, and moves a file of the older form into it.
    // Throws, changing nothing, for a file it cannot take whole: one it
    // cannot open, a line that is no account, a name given twice, a damaged
    // database.
    explicit AccountStore(const std::string& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    Outcome create(const std::string& name, const std::string& email, const std::string& password);
    // ACCEPTED or REFUSED; an unknown name costs a hash as well.
    Outcome check(const std::string& name, const std::string& password);
    bool contains(const std::string& name);

    // Where the file of the older form was kept when this start moved its
    // accounts; empty otherwise.
    const std::string& getMovedFile() const { return movedFile; }

    // The line of an account in a file of the older form, or false for one
    // that is no account.
    static bool parseLine(const std::string& line, std::string& name, std::string& email, std::string& salt,
                          std::string& hash);
    // Whether the file at the path begins as an SQLite database does.
    static bool isDatabase(const std::string& path);

private:
    struct Account {
        std::string email;
        std::string salt;
        std::string hash;
    };

    static std::string derive(const std::string& password, const std::string& salt);
    bool find(const std::string& name, Account& account);
    void moveTextFile();

    std::string path;
    std::string movedFile;
    sqlite3* database = nullptr;
    std::mutex mutex;
};

} // namespace tarsune::accountservice
