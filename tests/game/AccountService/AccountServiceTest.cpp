// The account-service stand-in: its answers to each kind of request, accounts
// that outlive the program in a file without passwords, and the client's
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

const std::string REGISTER = "/PBEM_test/TarsunePC/register.php?";
const std::string LOGIN = "/PBEM_test/TarsunePC/login.php?";

class AccountServiceTest : public ::testing::Test {
protected:
    std::string contents() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    networktest::QuietLog quiet;
    testsupport::TemporaryDirectory folder{"AccountService"};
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
        AccountStore store(file);
        ASSERT_EQ(store.create("Ann", "ann@mail.example", "PlainSecret1"), AccountStore::Outcome::CREATED);
        ASSERT_EQ(store.create("Bob", "bob@mail.example", "PlainSecret1"), AccountStore::Outcome::CREATED);
    }
    const std::string text = contents();
    EXPECT_EQ(text.find("PlainSecret1"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Each account has a salt of its own: equal passwords, unequal lines.
    std::istringstream lines(text);
    std::string ann, bob, name, email, salt1, hash1, salt2, hash2;
    std::getline(lines, ann);
    std::getline(lines, bob);
    ASSERT_TRUE(AccountStore::parseLine(ann, name, email, salt1, hash1));
    ASSERT_TRUE(AccountStore::parseLine(bob, name, email, salt2, hash2));
    EXPECT_NE(salt1, salt2);
    EXPECT_NE(hash1, hash2);

    AccountStore reopened(file);
    EXPECT_EQ(reopened.check("Ann", "PlainSecret1"), AccountStore::Outcome::ACCEPTED);
    EXPECT_EQ(reopened.check("Bob", "PlainSecret2"), AccountStore::Outcome::REFUSED);
    EXPECT_FALSE(reopened.contains("Eve"));
    EXPECT_EQ(reopened.create("Ann", "x@mail.example", "y"), AccountStore::Outcome::NAME_TAKEN);
}

TEST_F(AccountServiceTest, AStoreThatCannotBeReadWholeIsRefusedAndKeptAsItIs) {
    {
        AccountStore store(file);
        ASSERT_EQ(store.create("Ann", "ann@mail.example", "one"), AccountStore::Outcome::CREATED);
    }
    const std::string whole = contents();
    ASSERT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1);
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {whole + "Eve\tnot an account\n", "line 2 is no account"},
        {whole + whole.substr(0, whole.size() / 2), "line 2 is no account"},
        {"\n" + whole, "line 1 is no account"},
        {whole + whole, "line 2 names \"Ann\" a second time"},
    };
    const std::string program = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneAccountService";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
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
        while (std::fgets(chunk, sizeof(chunk), run) != nullptr) {
            output += chunk;
        }
        const int status = ::pclose(run);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << output;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        EXPECT_EQ(output.find("Listening"), std::string::npos) << output;
        // Nothing of the file is lost.
        EXPECT_EQ(contents(), c.text);
    }
    fs::remove(file);
    fs::create_directories(file);
    EXPECT_THROW(AccountStore store(file), std::exception);
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << whole;
    AccountStore store(file);
    EXPECT_EQ(store.check("Ann", "one"), AccountStore::Outcome::ACCEPTED);
}

TEST_F(AccountServiceTest, AFailedWriteKeepsTheAccountsAsTheyWere) {
    AccountStore store(file);
    ASSERT_EQ(store.create("Ann", "ann@mail.example", "one"), AccountStore::Outcome::CREATED);
    const std::string before = contents();
    // A folder stands in the file's place, so the finished file cannot
    // replace it: the account is not kept.
    fs::rename(file, file + ".kept");
    fs::create_directories(fs::path(file) / "taken");
    const AccountStore::Outcome outcome = store.create("Bob", "bob@mail.example", "two");
    fs::remove_all(file);
    fs::rename(file + ".kept", file);
    EXPECT_EQ(outcome, AccountStore::Outcome::NOT_SAVED);
    EXPECT_FALSE(store.contains("Bob"));
    EXPECT_EQ(contents(), before);
}

TEST_F(AccountServiceTest, TheClientCreatesAnAccountAndLogsInOverHTTP) {
    networktest::ClockGuard clock;
    AccountStore store(file);
    AccountService service(store);
    service.start("127.0.0.1", 0);
    orvek::network::Network network;
    tarsune::network::Online online(network.getWebCommunicator());
    ASSERT_TRUE(online.setBaseURL("http://127.0.0.1:" + std::to_string(service.getPort())));
    online.createAccount("Ann", "p&ss=w+rd %", "ann+games@mail.example");
    online.createAccount("Ann", "other", "ann@mail.example");
    online.login("Ann", "p&ss=w+rd %");
    online.login("Ann", "p&ss=w+rd");
    struct Expected {
        unsigned int id;
        int code;
    };
    for (const Expected& e : {Expected{1, 0}, Expected{1, 1}, Expected{2, 0}, Expected{2, 2}}) {
        tarsune::network::Online::Response response;
        ASSERT_TRUE(networktest::waitUntil([&] {
            network.resetRunTime();
            response = online.getResponse();
            return static_cast<bool>(response);
        }));
        EXPECT_TRUE(response == e.id);
        EXPECT_EQ(response.getValue(), e.code) << response.getBody();
    }
    service.stop();
}

} // namespace
