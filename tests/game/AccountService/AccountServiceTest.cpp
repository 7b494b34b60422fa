// The account-service stand-in: its answers to each kind of request, accounts
// that outlive the program in a database without passwords, and the client's
// requests over HTTP.

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "engine/Network/Network.h"
#include "game/AccountService/AccountService.h"
#include "game/AccountService/AccountStore.h"
#include "game/Network/Online.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tarsune::accountservice::AccountService;
using tarsune::accountservice::AccountStore;

// Both targets end in the question mark, so a case only has to append its query; one case cuts the
// mark off again to ask for the page without any query.
const std::string REGISTER = "/PBEM_test/TarsunePC/register.php?";
const std::string LOGIN = "/PBEM_test/TarsunePC/login.php?";

// An account as the older service wrote it, one line of its file: "Ann"
// with the password "one".
const std::string OLD_LINE = "Ann\tann@mail.example\t000102030405060708090a0b0c0d0e0f\t"
                             "b755dbd46ae50643e7894500184d7385763a66a74f889957531ba255b3f4f4f7\n";

// The rows the statement answers, each column's bytes.
std::vector<std::vector<std::string>> rows(const std::string& path, const char* statementText) {
    // The result stays empty when the database does not open or the statement does not compile, so
    // a caller must check the size before it indexes a row.
    std::vector<std::vector<std::string>> found;
    sqlite3* database = nullptr;
    // Opened read-only, so a look at the accounts can neither create a missing database nor change
    // one.
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, statementText, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, i));
                    // Salts and hashes are raw bytes that may hold a zero, so the string is built
                    // from pointer and length. SQLite answers a null pointer for NULL and for a
                    // blob of no bytes; both become an empty string.
                    row.emplace_back(bytes == nullptr ? "" : std::string(bytes, sqlite3_column_bytes(statement, i)));
                }
                found.push_back(row);
            }
        }
        // The statement goes before the connection, because sqlite3_close refuses to close while
        // one is still open. Finalizing a null statement does nothing, and the connection is
        // closed even after a failed open, since SQLite may hand out a handle then too.
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return found;
}

// GoogleTest builds a new fixture for each test, so no test sees the accounts of another. Here the
// account file is only a path inside the fixture's folder; nothing exists there until a test makes
// it.
class AccountServiceTest : public ::testing::Test {
protected:
    std::string contents() const { return contents(file); }
    // Read in binary, so the result can be compared byte for byte. A file that cannot be opened
    // gives an empty string rather than an error.
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    networktest::QuietLog quiet;
    testsupport::TemporaryDirectory folder{"AccountService"};
    // Declared after the folder because its initializer reads the folder's path, and members are
    // initialized in the order of their declaration.
    std::string file = (fs::path(folder.string()) / "accounts").string();
};

TEST_F(AccountServiceTest, AnswersEachRequestWithItsCode) {
    AccountStore store(file);
    AccountService service(store);
    struct Case {
        std::string target;
        std::string body;
        unsigned int status;
    };
    // The cases share one store and run in order: the first creates Ann, and the later ones rely
    // on her. The second differs in its e-mail address, so the name alone brings code 1. The
    // password is stored as "s cret", from "%20"; "s+cret" does not match it, so a plus does not
    // stand for a space. An unknown name gets the same answer as a wrong password.
    const std::vector<Case> cases = {
        {REGISTER + "login=Ann&password=s%20cret&email=ann%40mail.example", "0 The account was created.", 200},
        {REGISTER + "login=Ann&password=other&email=ann2%40mail.example", "1 The name is taken.", 200},
        {LOGIN + "login=Ann&password=s%20cret", "0 Welcome.", 200},
        {LOGIN + "login=Ann&password=s+cret", "2 Wrong name or password.", 200},
        {LOGIN + "login=Bob&password=s%20cret", "2 Wrong name or password.", 200},
        // Malformed requests.
        {LOGIN.substr(0, LOGIN.size() - 1), "3 The request is malformed.", 200},
        {LOGIN + "login=Ann&password", "3 The request is malformed.", 200},
        {LOGIN + "login=Ann&login=Bob&password=x", "3 The request is malformed.", 200},
        {LOGIN + "login=Ann&password=%zz", "3 The request is malformed.", 200},
        {LOGIN + "login=Ann&password=%4", "3 The request is malformed.", 200},
        {LOGIN + "login=An-n&password=x", "3 The name or the password is malformed.", 200},
        {LOGIN + "login=Ann&password=", "3 The name or the password is malformed.", 200},
        {LOGIN + "password=x", "3 The name or the password is malformed.", 200},
        {REGISTER + "login=Cid&password=x&email=Cid%40Mail.example", "3 The e-mail address is malformed.", 200},
        {"/PBEM_test/TarsunePC/other.php?login=Ann", "3 No such page.", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const AccountService::Answer answer = service.answer(c.target);
        // The result code is the first character of the body. A refusal by one of the two pages
        // still comes with status 200; the unknown page alone gives 404.
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(answer.status, c.status);
    }
    const AccountService::Answer page = service.answer("/reset_pass");
    EXPECT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find("Reset your password"), std::string::npos);
    EXPECT_EQ(service.answer("/reset_pass?login=Ann").status, 200u);
}

TEST_F(AccountServiceTest, AccountsOutliveTheProgramWithoutTheirPasswords) {
    {
        // The inner block destroys this store before the file is examined, so everything checked
        // below comes from the disk and not from the store's memory.
        AccountStore store(file);
        ASSERT_EQ(store.create("Ann", "ann@mail.example", "PlainSecret1"), AccountStore::Outcome::CREATED);
        ASSERT_EQ(store.create("Bob", "bob@mail.example", "PlainSecret1"), AccountStore::Outcome::CREATED);
    }
    EXPECT_TRUE(AccountStore::isDatabase(file));
    // In write-ahead mode SQLite keeps recent writes in the "-wal" file until they are moved to
    // the database, so both are searched. Where there is no such file, contents() gives an empty
    // string.
    for (const std::string& part : {file, file + "-wal"}) {
        EXPECT_EQ(contents(part).find("PlainSecret1"), std::string::npos) << part;
    }
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions: reading and writing for the
    // owner, nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Each account has a salt of its own: equal passwords, unequal rows.
    const auto accounts = rows(file, "SELECT name, salt, hash FROM accounts ORDER BY name");
    // An assertion, since the lines below index both rows.
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0][0], "Ann");
    EXPECT_EQ(accounts[1][0], "Bob");
    EXPECT_EQ(accounts[0][1].size(), 16u);
    EXPECT_EQ(accounts[0][2].size(), 32u);
    EXPECT_NE(accounts[0][1], accounts[1][1]);
    EXPECT_NE(accounts[0][2], accounts[1][2]);

    AccountStore reopened(file);
    EXPECT_EQ(reopened.check("Ann", "PlainSecret1"), AccountStore::Outcome::ACCEPTED);
    EXPECT_EQ(reopened.check("Bob", "PlainSecret2"), AccountStore::Outcome::REFUSED);
    EXPECT_FALSE(reopened.contains("Eve"));
    EXPECT_EQ(reopened.create("Ann", "x@mail.example", "y"), AccountStore::Outcome::NAME_TAKEN);
    // Names are values of their statements, never part of their text.
    EXPECT_EQ(reopened.create("x'); DROP TABLE accounts; --", "e@mail.example", "z"), AccountStore::Outcome::CREATED);
    // The name is found under its exact text and Bob is still there, so the quote in it ended no
    // literal and the table was not dropped.
    EXPECT_TRUE(reopened.contains("x'); DROP TABLE accounts; --"));
    EXPECT_TRUE(reopened.contains("Bob"));
}

TEST_F(AccountServiceTest, AStoreThatCannotBeReadWholeIsRefusedAndKeptAsItIs) {
    const std::string whole = OLD_LINE;
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {whole + "Eve\tnot an account\n", "line 2 is no account"},
        {whole + whole.substr(0, whole.size() / 2), "line 2 is no account"},
        {"\n" + whole, "line 1 is no account"},
        {whole + whole, "line 2 names \"Ann\" a second time"},
        {std::string("SQLite format 3") + '\0' + std::string(200, 'x'), "not a database"},
    };
    const std::string program = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneAccountService";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the store opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        try {
            AccountStore store(file);
            ADD_FAILURE() << "the store was read";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        // The program does not start on it; it says why.
        FILE* run = ::popen(("timeout 20 '" + program + "' --accounts '" + file + "' --port 0 2>&1").c_str(), "r");
        ASSERT_NE(run, nullptr);
        std::string output;
        char chunk[256];
        // Reads until the program's output ends. A program that did start would be ended by
        // timeout after 20 seconds with status 124, which fails the check for 1 below.
        while (std::fgets(chunk, sizeof(chunk), run) != nullptr) {
            output += chunk;
        }
        const int status = ::pclose(run);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        EXPECT_EQ(output.find("Listening"), std::string::npos) << output;
        // Nothing of the file is lost, and nothing was kept beside it.
        EXPECT_EQ(contents(), c.text);
        EXPECT_FALSE(fs::exists(file + ".old"));
    }
    // The last case's file has to go first, because a directory cannot be created where a regular
    // file stands.
    fs::remove(file);
    fs::create_directories(file);
    EXPECT_THROW(AccountStore store(file), std::exception);
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << whole;
    AccountStore store(file);
    // An old file whose lines are all valid is taken over: the account answers to its password,
    // and the old text is kept unchanged under ".old".
    EXPECT_EQ(store.check("Ann", "one"), AccountStore::Outcome::ACCEPTED);
    EXPECT_EQ(contents(file + ".old"), whole);
}

TEST_F(AccountServiceTest, AFailedWriteKeepsTheAccountsAsTheyWere) {
    AccountStore store(file);
    ASSERT_EQ(store.create("Ann", "ann@mail.example", "one"), AccountStore::Outcome::CREATED);
    // Another program holds the database for writing: the new account
    // cannot be written, and is not kept.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once, not at the first write, so the lock is already held
    // when the store tries to add Bob.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The outcome is kept and judged only after the rollback, so the lookups below run on a
    // database that is free again.
    const AccountStore::Outcome outcome = store.create("Bob", "bob@mail.example", "two");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(outcome, AccountStore::Outcome::NOT_SAVED);
    EXPECT_FALSE(store.contains("Bob"));
    EXPECT_TRUE(store.contains("Ann"));
    // Once it lets go, new accounts are written again.
    EXPECT_EQ(store.create("Bob", "bob@mail.example", "two"), AccountStore::Outcome::CREATED);
    // Counted through a separate connection: two rows mean that the refused try left no second Bob
    // behind.
    EXPECT_EQ(rows(file, "SELECT name FROM accounts ORDER BY name").size(), 2u);
}

TEST_F(AccountServiceTest, TheClientCreatesAnAccountAndLogsInOverHTTP) {
    networktest::ClockGuard clock;
    AccountStore store(file);
    AccountService service(store);
    // Port 0 lets the system pick a free port; getPort() tells which one, so it is asked only
    // after the start.
    service.start("127.0.0.1", 0);
    orvek::network::Network network;
    tarsune::network::Online online(network.getWebCommunicator());
    ASSERT_TRUE(online.setBaseURL("http://127.0.0.1:" + std::to_string(service.getPort())));
    // The password holds the characters that would split or change a query if they were sent
    // unescaped. The last login leaves out only the final space and percent sign and must be
    // refused.
    online.createAccount("Ann", "p&ss=w+rd %", "ann+games@mail.example");
    online.createAccount("Ann", "other", "ann@mail.example");
    online.login("Ann", "p&ss=w+rd %");
    online.login("Ann", "p&ss=w+rd");
    struct Expected {
        unsigned int id;
        int code;
    };
    // The answers are taken in the order of the requests: id 1 belongs to the two account
    // creations, id 2 to the two logins.
    for (const Expected& e : {Expected{1, 0}, Expected{1, 1}, Expected{2, 0}, Expected{2, 2}}) {
        tarsune::network::Online::Response response;
        ASSERT_TRUE(networktest::waitUntil([&] {
            network.resetRunTime();
            // Until an answer has arrived the response converts to false; the one that ends the
            // wait is kept for the checks below.
            response = online.getResponse();
            return static_cast<bool>(response);
        }));
        EXPECT_TRUE(response == e.id);
        EXPECT_EQ(response.getValue(), e.code) << response.getBody();
    }
    service.stop();
}

} // namespace
