#include "game/AccountService/AccountStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"

namespace tarsune::accountservice {

namespace {

constexpr std::size_t SALT_SIZE = 16;
constexpr std::size_t HASH_SIZE = 32;
// scrypt's cost: 2^14 rounds of 8 blocks, about 16 MB and a few tens of
// milliseconds a hash.
constexpr std::uint64_t SCRYPT_N = 1u << 14;
constexpr std::uint64_t SCRYPT_R = 8;
constexpr std::uint64_t SCRYPT_P = 1;
constexpr std::uint64_t SCRYPT_MEMORY = 64u * 1024u * 1024u;

bool fromHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool isFieldText(const std::string& text) {
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0') {
            return false;
        }
    }
    return !text.empty();
}

// How long a write waits for the database while another program holds it.
constexpr int BUSY_MILLISECONDS = 1000;

const char* const CREATE_TABLE = "CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY NOT NULL, "
                                 "email TEXT NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL)";

// One prepared statement; its values are bound, never written into its text.
class Statement {
public:
    Statement(sqlite3* database, const char* text) : database(database) {
        if (sqlite3_prepare_v2(database, text, -1, &statement, nullptr) != SQLITE_OK) {
            ORVEK_THROW(std::string("The accounts database refuses a statement: ") + sqlite3_errmsg(database));
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindText(int index, const std::string& text) {
        check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void bindBlob(int index, const std::string& bytes) {
        check(sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }
    // SQLITE_ROW, SQLITE_DONE or the error.
    int step() { return sqlite3_step(statement); }
    std::string column(int index) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, index));
        const int size = sqlite3_column_bytes(statement, index);
        return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
    }

private:
    void check(int result) {
        if (result != SQLITE_OK) {
            ORVEK_THROW(std::string("The accounts database refuses a value: ") + sqlite3_errmsg(database));
        }
    }

    sqlite3* database;
    sqlite3_stmt* statement = nullptr;
};

// Runs a statement of fixed text that answers no rows it needs; throws with
// what goes before the database's own reason.
void execute(sqlite3* database, const char* text, const std::string& failure) {
    char* message = nullptr;
    if (sqlite3_exec(database, text, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message != nullptr ? message : sqlite3_errmsg(database);
        sqlite3_free(message);
        ORVEK_THROW(failure + reason + ".");
    }
}

// The single text answer of a statement of fixed text.
std::string query(sqlite3* database, const char* text) {
    Statement statement(database, text);
    if (statement.step() != SQLITE_ROW) {
        ORVEK_THROW(std::string("The accounts database does not answer: ") + sqlite3_errmsg(database));
    }
    return statement.column(0);
}

// Creates an empty file that its owner alone reads and writes, unless one
// is there; SQLite takes an empty file for an empty database and gives its
// journals the file's permission bits.
void createOwnFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        ORVEK_THROW("The accounts file \"" + path + "\" cannot be created: " + std::strerror(errno) + ".");
    }
    ::close(descriptor);
}

sqlite3* openDatabase(const std::string& path) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string reason = database != nullptr ? sqlite3_errmsg(database) : "no memory";
        sqlite3_close(database);
        ORVEK_THROW("The accounts database \"" + path + "\" cannot be opened: " + reason + ".");
    }
    sqlite3_busy_timeout(database, BUSY_MILLISECONDS);
    sqlite3_extended_result_codes(database, 0);
    return database;
}

void syncFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

AccountStore::AccountStore(const std::string& path) : path(path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        ORVEK_THROW("The accounts file \"" + path + "\" cannot be looked at: " + error.message() + ".");
    }
    if (exists && !std::filesystem::is_regular_file(path, error)) {
        ORVEK_THROW("The accounts file \"" + path + "\" is not read: it is no file.");
    }
    if (!exists) {
        createOwnFile(path);
    } else if (!isDatabase(path) && std::filesystem::file_size(path, error) != 0) {
        moveTextFile();
    }
    database = openDatabase(path);
    try {
        const std::string refused = "The accounts database \"" + path + "\" cannot be used: ";
        if (query(database, "PRAGMA quick_check") != "ok") {
            ORVEK_THROW(refused + "it is damaged.");
        }
        // The write-ahead journal: a new account is one append, and a write
        // cut short is rolled back at the next open.
        if (query(database, "PRAGMA journal_mode=WAL") != "wal") {
            ORVEK_THROW(refused + "it keeps no write-ahead journal.");
        }
        execute(database, "PRAGMA synchronous=FULL", refused);
        execute(database, CREATE_TABLE, refused);
    } catch (...) {
        sqlite3_close(database);
        throw;
    }
}

AccountStore::~AccountStore() { sqlite3_close(database); }

bool AccountStore::isDatabase(const std::string& path) {
    static const char HEADER[] = "SQLite format 3";
    std::ifstream file(path, std::ios::binary);
    char bytes[sizeof(HEADER)] = {};
    file.read(bytes, sizeof(bytes));
    return file.gcount() == static_cast<std::streamsize>(sizeof(bytes)) && std::memcmp(bytes, HEADER, sizeof(HEADER)) == 0;
}

void AccountStore::moveTextFile() {
    // The accounts are taken whole or not at all: the file stays as it is
    // until a database holds every one of them.
    const std::string refused = "The accounts file \"" + path + "\" is not read: ";
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        ORVEK_THROW(refused + "it cannot be opened.");
    }
    std::map<std::string, Account> accounts;
    std::string line;
    unsigned int number = 0;
    while (std::getline(file, line)) {
        ++number;
        std::string name, email, salt, hash;
        if (!parseLine(line, name, email, salt, hash)) {
            ORVEK_THROW(refused + "line " + std::to_string(number) + " is no account.");
        }
        if (!accounts.emplace(name, Account{email, salt, hash}).second) {
            ORVEK_THROW(refused + "line " + std::to_string(number) + " names \"" + name + "\" a second time.");
        }
    }
    if (file.bad()) {
        ORVEK_THROW(refused + "reading it failed after line " + std::to_string(number) + ".");
    }
    file.close();

    const std::string fresh = path + ".new-database";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(fresh + suffix, ignored);
    }
    createOwnFile(fresh);
    sqlite3* moved = openDatabase(fresh);
    try {
        const std::string failed = "The accounts of \"" + path + "\" cannot be moved into a database: ";
        execute(moved, "PRAGMA synchronous=FULL", failed);
        execute(moved, CREATE_TABLE, failed);
        execute(moved, "BEGIN IMMEDIATE", failed);
        for (const auto& [name, account] : accounts) {
            Statement row(moved, "INSERT INTO accounts (name, email, salt, hash) VALUES (?1, ?2, ?3, ?4)");
            row.bindText(1, name);
            row.bindText(2, account.email);
            row.bindBlob(3, account.salt);
            row.bindBlob(4, account.hash);
            if (row.step() != SQLITE_DONE) {
                ORVEK_THROW(failed + sqlite3_errmsg(moved) + ".");
            }
        }
        execute(moved, "COMMIT", failed);
    } catch (...) {
        sqlite3_close(moved);
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        std::filesystem::remove(fresh + "-journal", ignored);
        throw;
    }
    sqlite3_close(moved);

    // The old file keeps its bytes under a name of its own, then the
    // database takes its place.
    std::string kept;
    for (unsigned int number = 1;; ++number) {
        kept = path + ".old" + (number == 1 ? std::string() : "." + std::to_string(number));
        if (::link(path.c_str(), kept.c_str()) == 0) {
            break;
        }
        if (errno == EEXIST) {
            continue;
        }
        std::error_code copyError;
        if (std::filesystem::copy_file(path, kept, std::filesystem::copy_options::none, copyError)) {
            break;
        }
        if (copyError == std::errc::file_exists) {
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        ORVEK_THROW("The accounts file \"" + path + "\" cannot be kept as \"" + kept + "\": " + copyError.message() +
                    ".");
    }
    syncFolder(path);
    std::error_code renameError;
    std::filesystem::rename(fresh, path, renameError);
    if (renameError) {
        std::filesystem::remove(fresh, renameError);
        ORVEK_THROW("The accounts database cannot take the place of \"" + path + "\".");
    }
    syncFolder(path);
    movedFile = kept;
    orvek::core::logger.logInfo("The " + std::to_string(accounts.size()) + " accounts of \"" + path +
                                "\" were moved into a database; the file is kept as \"" + kept + "\".");
}

bool AccountStore::parseLine(const std::string& line, std::string& name, std::string& email, std::string& salt,
                             std::string& hash) {
    std::istringstream fields(line);
    std::string saltText, hashText, extra;
    if (!std::getline(fields, name, '\t') || !std::getline(fields, email, '\t') ||
        !std::getline(fields, saltText, '\t') || !std::getline(fields, hashText, '\t') ||
        std::getline(fields, extra, '\t')) {
        return false;
    }
    return isFieldText(name) && isFieldText(email) && fromHex(saltText, salt) && salt.size() == SALT_SIZE &&
           fromHex(hashText, hash) && hash.size() == HASH_SIZE;
}

std::string AccountStore::derive(const std::string& password, const std::string& salt) {
    std::string key(HASH_SIZE, '\0');
    if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size(), SCRYPT_N, SCRYPT_R, SCRYPT_P, SCRYPT_MEMORY,
                       reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1) {
        ORVEK_THROW("The password could not be hashed.");
    }
    return key;
}

bool AccountStore::find(const std::string& name, Account& account) {
    Statement select(database, "SELECT email, salt, hash FROM accounts WHERE name = ?1");
    select.bindText(1, name);
    const int result = select.step();
    if (result == SQLITE_ROW) {
        account = Account{select.column(0), select.column(1), select.column(2)};
        return account.salt.size() == SALT_SIZE && account.hash.size() == HASH_SIZE;
    }
    if (result != SQLITE_DONE) {
        ORVEK_THROW(std::string("The accounts database cannot be read: ") + sqlite3_errmsg(database));
    }
    return false;
}

AccountStore::Outcome AccountStore::create(const std::string& name, const std::string& email,
                                           const std::string& password) {
    if (!isFieldText(name) || !isFieldText(email)) {
        return Outcome::REFUSED;
    }
    {
        // A taken name costs no hash.
        std::lock_guard<std::mutex> lock(mutex);
        Account account;
        if (find(name, account)) {
            return Outcome::NAME_TAKEN;
        }
    }
    std::string salt(SALT_SIZE, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1) {
        ORVEK_WARNING("No random salt for a new account.");
        return Outcome::NOT_SAVED;
    }
    const std::string hash = derive(password, salt);
    std::lock_guard<std::mutex> lock(mutex);
    // One statement, one transaction: the row is in the database once it
    // is answered, or not at all.
    Statement insert(database, "INSERT INTO accounts (name, email, salt, hash) VALUES (?1, ?2, ?3, ?4)");
    insert.bindText(1, name);
    insert.bindText(2, email);
    insert.bindBlob(3, salt);
    insert.bindBlob(4, hash);
    const int result = insert.step();
    if (result == SQLITE_DONE) {
        return Outcome::CREATED;
    }
    if (result == SQLITE_CONSTRAINT) {
        return Outcome::NAME_TAKEN;
    }
    ORVEK_WARNING(std::string("The account could not be saved: ") + sqlite3_errmsg(database) + ".");
    return Outcome::NOT_SAVED;
}

AccountStore::Outcome AccountStore::check(const std::string& name, const std::string& password) {
    Account account;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        known = find(name, account);
    }
    if (!known) {
        // As long as for a known name, so that the time tells nothing.
        account.salt.assign(SALT_SIZE, '\0');
        account.hash.assign(HASH_SIZE, '\0');
    }
    const std::string hash = derive(password, account.salt);
    const bool same = CRYPTO_memcmp(hash.data(), account.hash.data(), HASH_SIZE) == 0;
    return known && same ? Outcome::ACCEPTED : Outcome::REFUSED;
}

bool AccountStore::contains(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    Account account;
    return find(name, account);
}

} // namespace tarsune::accountservice
