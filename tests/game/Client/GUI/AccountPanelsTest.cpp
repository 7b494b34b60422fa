// The login and create-account panels against the account-service stand-in
// program: checks of the fields, an account created and logged in with, the
// service's refusals shown with their texts, and a remembered password kept
// only protected.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Logger.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/TextBox.h"
#include "engine/Network/WebTransfer.h"
#include "engine/Video/Text.h"
#include "game/Client/Core/PasswordProtection.h"
#include "game/Client/GUI/Account/CreateAccountPanel.h"
#include "game/Client/GUI/Account/LoginPanel.h"
#include "game/Client/GUI/Menu/DirectConnectPanel.h"
#include "game/Client/GUI/Menu/GameBrowserPanel.h"
#include "game/Client/GUI/Menu/MenuHUD.h"
#include "game/Client/GUI/Menu/MenuPanel.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/MessagePanel.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Core/CommunicationEndpoint.h"
#include "tests/engine/Network/HttpStandIn.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

// Drives the login and create-account panels inside a client shell by sending their controls
// messages, then checks the resulting visibility, texts, settings and log records. One shell and
// one account service, run as a child process, are shared by the whole suite, so accounts,
// settings and box contents carry over from case to case. Requests go out when a button is
// activated, and their outcome is seen only while the shell runs frames, so a case presses, waits
// for a panel and then checks. Cases that need a bad service point the panels at a local one and
// put the address back on leaving.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using clientguitesting::Shell;
using orvek::gui::MessageType;
using tarsune::client::gui::menu::CreateAccountPanel;
using tarsune::client::gui::menu::LoginPanel;

// Binaries/TarsuneAccountService on a free loopback port, ended with the test.
class AccountServiceProgram {
public:
    // The program's output goes to a file beside the accounts, where its
    // first line names the port.
    explicit AccountServiceProgram(const std::string& accounts) {
        const std::string output = accounts + ".out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's descriptor 1 is opened on the file, with truncation, so a first line left by
        // an earlier run cannot be taken for this run's port.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string program = std::string(TARSUNE_BINARIES_DIR) + "/TarsuneAccountService";
        std::vector<std::string> words = {program, "--accounts", accounts, "--port", "0"};
        // posix_spawn wants mutable char pointers ending in a null pointer. They point into the
        // strings of words, so words must stay alive and unchanged until the spawn has returned.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        // The child gets this process's environment through environ. After a failed spawn the
        // value of child is not dependable, so it is set back to -1, which both the wait below and
        // the destructor test for.
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            child = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Waits for the port at most 3000 times 10 ms, about 30 seconds. The file is opened afresh
        // each round because the child may not have written yet. After a failed spawn the loop
        // does not run at all, and port stays 0 for the caller to check.
        for (int i = 0; i < 3000 && child > 0 && port == 0; ++i) {
            std::ifstream in(output);
            std::string line;
            if (std::getline(in, line)) {
                // A line "Listening on port 40123" sets port to 40123; a line that does not match
                // leaves it 0 and the loop goes on.
                std::sscanf(line.c_str(), "Listening on port %hu", &port);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~AccountServiceProgram() {
        // The guard matters: kill with a pid of -1 would signal every process this user may
        // signal. The waitpid after it blocks until the program has ended and reaps it, so no
        // zombie stays behind.
        if (child > 0) {
            ::kill(child, SIGTERM);
            int status = 0;
            ::waitpid(child, &status, 0);
        }
    }
    // A copy would hold the same pid and end the child a second time.
    AccountServiceProgram(const AccountServiceProgram&) = delete;
    AccountServiceProgram& operator=(const AccountServiceProgram&) = delete;

    pid_t child = -1;
    // 0 means that no port has been read.
    unsigned short port = 0;
};

// An account service that takes every connection and never answers.
class HangingService {
public:
    // Port 0 lets the system choose a free one, which base() reads back from the acceptor. The
    // first accept is queued before the thread starts, since io.run() returns at once when it has
    // no work.
    HangingService() : acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
        thread = std::thread([this] { io.run(); });
    }
    ~HangingService() {
        // An accept is always pending, so run() would not return by itself and join() would block
        // forever without the stop.
        io.stop();
        thread.join();
    }
    HangingService(const HangingService&) = delete;
    HangingService& operator=(const HangingService&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()); }

    // Counted on the service's thread and read by the test's, hence atomic.
    std::atomic<int> accepted{0};

private:
    // Queues one accept whose handler queues the next, so the service takes any number of
    // connections in turn. An error ends the chain.
    void accept() {
        auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io);
        acceptor.async_accept(*socket, [this, socket](const boost::system::error_code& error) {
            if (error) {
                return;
            }
            // Keeps the connection open. Without this the handler would drop the last reference,
            // the socket would close, and the client would see an ended connection instead of a
            // silent one.
            held.push_back(socket);
            ++accepted;
            accept();
        });
    }

    // Declared before the acceptor and the sockets so that it is built before them and destroyed
    // after them; both need a living io_context.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    // Touched only on the service's thread while that runs, and destroyed after the join, so it
    // needs no lock.
    std::vector<std::shared_ptr<boost::asio::ip::tcp::socket>> held;
    std::thread thread;
};

// Builds its shell, service and panels once for all cases, and hides only the panels after each. A
// case therefore types each field it relies on and puts back the settings it changes.
class AccountPanelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        // The accounts live in the shell's home directory, so the shell must have been created
        // first.
        service = new AccountServiceProgram(shell->home->string() + "/accounts");
        ASSERT_NE(service->port, 0);
        // Set before the panels are built, as a panel built earlier keeps the former address until
        // setBaseURL is called on it.
        shell->core->getConfigManager()->set("AccountService", "http://127.0.0.1:" + std::to_string(service->port));
        tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
        login = new LoginPanel(hud);
        create = new CreateAccountPanel(hud);
        // A plain panel takes the game browser's place: the login panel only has to show it after
        // a successful log-in, so no master server is involved.
        browser = new orvek::gui::Panel(*shell->gui, orvek::core::Vector(0.0f, 0.0f),
                                        orvek::core::Vector(200.0f, 100.0f), "Browser", nullptr);
        browser->setVisible(false, false);
        for (orvek::gui::Panel* panel : {static_cast<orvek::gui::Panel*>(login),
                                         static_cast<orvek::gui::Panel*>(create), browser}) {
            hud.addChild(panel);
            panel->center();
        }
        // The links the cases walk along: login opens create, a successful log-in opens browser,
        // and Cancel or a created account leads from create back to login.
        login->setCreateAccountPanel(create);
        login->setGameBrowserPanel(browser);
        create->setLoginPanel(login);
    }
    static void TearDownTestSuite() {
        // The client goes first, so the service is still there while the shell is taken down.
        delete shell;
        delete service;
        shell = nullptr;
    }
    void TearDown() override {
        for (orvek::gui::Panel* panel : {static_cast<orvek::gui::Panel*>(login),
                                         static_cast<orvek::gui::Panel*>(create), browser,
                                         static_cast<orvek::gui::Panel*>(shell->gui->getMessagePanel())}) {
            panel->setVisible(false, false);
        }
    }

    // Replaces the whole text and then reports the edit, on which the panels check their fields
    // again. It does not send VALUE_CHANGED; a case that needs that message sends it itself.
    static void type(orvek::gui::TextBox* box, const std::string& text) {
        box->setCaption(orvek::video::Text::fromPlainText(text));
        box->sendMessage(MessageType::TEXT_EDITED, nullptr);
    }
    // Sends the activation straight to the button, without mouse or focus. Whether the player
    // could press it is a separate check with isEnabled().
    static void press(orvek::gui::Button* button) { button->sendMessage(MessageType::ACTIVATED, nullptr); }
    // Runs the client until a message shows, for at most 30 seconds, and returns false if none
    // came. A message still open from before would satisfy it at once, so dismiss each one before
    // waiting for the next.
    static bool waitForMessage() {
        return shell->runUntil([] { return shell->gui->getMessagePanel()->isVisible(); }, std::chrono::seconds(30));
    }
    static std::string messageText() {
        return shell->gui->getMessagePanel()->getMessageLabel()->getCaption().toString();
    }
    static void dismiss() { press(shell->gui->getMessagePanel()->getOKButton()); }

    // Static because the suite's set-up is static; it also lets the lambdas below use these
    // without capturing anything.
    static Shell* shell;
    static AccountServiceProgram* service;
    static LoginPanel* login;
    static CreateAccountPanel* create;
    static orvek::gui::Panel* browser;
};

Shell* AccountPanelsTest::shell = nullptr;
AccountServiceProgram* AccountPanelsTest::service = nullptr;
LoginPanel* AccountPanelsTest::login = nullptr;
CreateAccountPanel* AccountPanelsTest::create = nullptr;
orvek::gui::Panel* AccountPanelsTest::browser = nullptr;

TEST_F(AccountPanelsTest, TheCreateAccountChecksNameFirst) {
    struct Case {
        std::string name, password, confirmation, email, verdict;
    };
    // Most rows break several rules at once, and the verdict shows which is checked first: name,
    // password, confirmation, then address. "Ann" fails with three characters where "Anna" passes,
    // and "pas" fails where "pass" passes. The two refused addresses differ from the accepted one
    // only in a capital letter and in a domain without a dot.
    const std::vector<Case> cases = {
        {"Ann", "pa", "x", "bad", "Messages/NameTooShort"},
        {"Anna", "pas", "x", "bad", "Messages/PasswordTooShort"},
        {"Anna", "pass", "Pass", "ann@mail.example", "Messages/PasswordsDoNotMatch"},
        {"Anna", "pass", "pass", "Ann@mail.example", "Messages/InvalidEmail"},
        {"Anna", "pass", "pass", "ann@localhost", "Messages/InvalidEmail"},
        {"Anna", "pass", "pass", "ann@mail.example", "Messages/EverythingOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(CreateAccountPanel::validate(c.name, c.password, c.confirmation, c.email), c.verdict);
    }
    login->setVisible(true, true);
    type(login->getNameBox(), "");
    EXPECT_FALSE(login->getLoginButton()->isEnabled());
    type(login->getNameBox(), "Cara_7");
    type(login->getPasswordBox(), "");
    EXPECT_FALSE(login->getLoginButton()->isEnabled());
    // One character is enough to log in, although a new account needs a password of at least four.
    type(login->getPasswordBox(), "k");
    EXPECT_TRUE(login->getLoginButton()->isEnabled());

    // The login panel hands its fields over; the confirmation and the
    // address start empty, so OK starts disabled and red.
    press(login->getCreateAccountButton());
    EXPECT_FALSE(login->isVisible());
    ASSERT_TRUE(create->isVisible());
    EXPECT_EQ(create->getNameBox()->getCaption(), "Cara_7");
    EXPECT_EQ(create->getConfirmPasswordBox()->getCaption(), "");
    EXPECT_FALSE(create->getOKButton()->isEnabled());
    // The "k" typed into the login panel came along as the password, and its length is judged
    // before the confirmation, so this is the text shown and not the one about passwords that
    // differ.
    EXPECT_EQ(create->getStatusLabel()->getCaption().toString(), shell->text("Messages/PasswordTooShort"));
    type(create->getPasswordBox(), "s3cret");
    type(create->getConfirmPasswordBox(), "s3cret");
    type(create->getEmailBox(), "cara@mail.example");
    EXPECT_TRUE(create->getOKButton()->isEnabled());
    EXPECT_EQ(create->getStatusLabel()->getCaption().toString(), shell->text("Messages/EverythingOK"));
    shell->frames(20);
    shell->screenshot("CreateAccountPanel");
    press(create->getCancelButton());
    EXPECT_TRUE(login->isVisible());
}

TEST_F(AccountPanelsTest, AnAccountIsCreatedAndLoggedInWithAndRefusalsShowTheirTexts) {
    orvek::core::logger.logInfo("mark");
    login->setVisible(true, true);
    type(login->getNameBox(), "Dora_1");
    // The space and the ampersand have to be encoded in form data, as does the plus sign in the
    // address below. The later log-in with the same password shows that they survive the way to
    // the service.
    type(login->getPasswordBox(), "Pa55 w&rd");
    press(login->getCreateAccountButton());
    type(create->getConfirmPasswordBox(), "Pa55 w&rd");
    type(create->getEmailBox(), "dora+games@mail.example");
    ASSERT_TRUE(create->getOKButton()->isEnabled());
    press(create->getOKButton());
    // Checked before any further frame runs: the press itself disables the button and shows the
    // status pane, which keeps a second request from being started meanwhile.
    EXPECT_FALSE(create->getOKButton()->isEnabled());
    EXPECT_TRUE(shell->gui->getStatusPane()->isVisible());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messageText(), shell->text("Messages/AccountCreated"));
    dismiss();
    EXPECT_TRUE(login->isVisible());

    // The same name again: the service's text for a taken name, back here.
    press(login->getCreateAccountButton());
    // Name and password are handed over again from the login panel, which still holds them. The
    // address is a new one, so only the name can be the reason for the refusal.
    type(create->getConfirmPasswordBox(), "Pa55 w&rd");
    type(create->getEmailBox(), "dora@mail.example");
    press(create->getOKButton());
    ASSERT_TRUE(waitForMessage());
    // A refusal is shown as the service's error number, a colon and the text stored under that
    // number.
    EXPECT_EQ(messageText(), "1: " + shell->text("Messages/OnlineError1"));
    dismiss();
    EXPECT_TRUE(create->isVisible());
    press(create->getCancelButton());

    // A wrong password, then the right one, which reaches the game browser.
    type(login->getPasswordBox(), "Pa55 w&r");
    press(login->getLoginButton());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messageText(), "2: " + shell->text("Messages/OnlineError2"));
    dismiss();
    ASSERT_TRUE(login->isVisible());
    type(login->getPasswordBox(), "Pa55 w&rd");
    press(login->getLoginButton());
    // The name is in the status pane as soon as the request starts, before the answer is in.
    EXPECT_EQ(shell->gui->getStatusPane()->getPlayerName(), "Dora_1");
    ASSERT_TRUE(shell->runUntil([] { return browser->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(shell->gui->getStatusPane()->isVisible());
    EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible());

    // No password in the log, plain or encoded.
    for (const std::string& record : orvek::core::logger.getRecords()) {
        EXPECT_EQ(record.find("Pa55"), std::string::npos) << record;
    }
}

TEST_F(AccountPanelsTest, AHangingServiceEndsEachRequestInTheNetworkErrorOnItsPanel) {
    // Both requests of the panels against a service that never answers: the
    // stall limit ends each, the player sees the network error and is back
    // on the panel that asked, which takes a new try.
    HangingService hanging;
    login->getOnline().setBaseURL(hanging.base());
    create->getOnline().setBaseURL(hanging.base());
    // The default limits and the stand-in come back however the case ends.
    struct Restore {
        // The second number is the stall limit, here one second, which keeps the case short.
        Restore() { orvek::network::WebTransfer::setTimeLimits(2, 1); }
        ~Restore() {
            orvek::network::WebTransfer::setTimeLimits(10, 30);
            const std::string service = shell->core->getConfigManager()->get("AccountService");
            login->getOnline().setBaseURL(service);
            create->getOnline().setBaseURL(service);
        }
    } restore;
    struct Case {
        std::string name;
        // Runs from opening the panel to pressing the button; the loop does the waiting and
        // checking for both cases alike.
        std::function<void()> request;
        orvek::gui::Panel* panel;
        orvek::gui::Button* button;
    };
    const std::vector<Case> cases = {
        {"log-in",
         [] {
             login->setVisible(true, true);
             type(login->getNameBox(), "Gwen_3");
             type(login->getPasswordBox(), "h4ng pw");
             press(login->getLoginButton());
         },
         login, login->getLoginButton()},
        {"account creation",
         [] {
             login->setVisible(true, true);
             type(login->getNameBox(), "Gwen_3");
             type(login->getPasswordBox(), "h4ng pw");
             // Opening the create panel this way fills in its name and password, so only the other
             // two fields are typed.
             press(login->getCreateAccountButton());
             type(create->getConfirmPasswordBox(), "h4ng pw");
             type(create->getEmailBox(), "gwen@mail.example");
             press(create->getOKButton());
         },
         create, create->getOKButton()},
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the request so that the measured time covers the whole stall.
        const auto start = std::chrono::steady_clock::now();
        c.request();
        ++requests;
        EXPECT_FALSE(c.button->isEnabled()) << "the request is under way";
        EXPECT_TRUE(shell->gui->getStatusPane()->isVisible());
        ASSERT_TRUE(waitForMessage());
        const auto waited = std::chrono::steady_clock::now() - start;
        // The lower bound leaves 100 ms of slack below the one-second limit and rules out a
        // request that failed at once, such as a refused connection. The upper bound lies well
        // below the default stall limit of 30 seconds, so a limit that was not applied shows up
        // here.
        EXPECT_GE(waited, std::chrono::milliseconds(900)) << "ended before the stall limit";
        EXPECT_LT(waited, std::chrono::seconds(10)) << "the stall limit of one second did not end it";
        // The count must match exactly, 1 after the log-in and 2 after the account creation, so a
        // silent retry would fail here too.
        EXPECT_EQ(hanging.accepted.load(), requests) << "the request never reached the service";
        // The message names the account service, not the game server.
        EXPECT_EQ(messageText(), shell->text("Messages/AccountServiceUnreachable"));
        EXPECT_NE(messageText(), shell->text("Messages/ServerUnreachable"));
        EXPECT_EQ(shell->gui->getMessagePanel()->getTitle()->getCaption().toString(),
                  shell->text("Messages/NetworkError"));
        EXPECT_FALSE(shell->gui->getStatusPane()->isVisible());
        EXPECT_FALSE(browser->isVisible());
        if (c.panel == create) {
            shell->frames(20);
            shell->screenshot("AccountServiceHangs");
        }
        dismiss();
        EXPECT_TRUE(c.panel->isVisible());
        EXPECT_TRUE(c.button->isEnabled()) << "a new try is open";
        for (const std::string& record : orvek::core::logger.getRecords()) {
            EXPECT_EQ(record.find("h4ng"), std::string::npos) << record;
        }
    }
    // The second case ends on the create panel; Cancel leaves it before the addresses are put
    // back.
    press(create->getCancelButton());
}

// A service that answers with more than a reply may hold was reached: the
// player is told that its reply was refused as too large, not that it could
// not be reached.
TEST_F(AccountPanelsTest, AReplyTooLargeIsToldAsSuch) {
    // Hides the fixture's service of the same name within this case. It is declared before
    // restore, so it outlives the moment the login panel is pointed back at the real program.
    networktest::HttpStandIn service;
    service.setAnswer(networktest::HttpStandIn::Answer::ENDLESS);
    login->getOnline().setBaseURL(service.base());
    struct Restore {
        ~Restore() { login->getOnline().setBaseURL(shell->core->getConfigManager()->get("AccountService")); }
    } restore;
    login->setVisible(true, true);
    type(login->getNameBox(), "Gwen_3");
    type(login->getPasswordBox(), "big pw");
    press(login->getLoginButton());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messageText(), shell->text("Messages/AccountServiceReplyTooLarge"));
    EXPECT_EQ(shell->gui->getMessagePanel()->getTitle()->getCaption().toString(), shell->text("Messages/NetworkError"));
    shell->frames(20);
    shell->screenshot("AccountReplyTooLarge");
    dismiss();
    EXPECT_TRUE(login->isVisible());
}

TEST_F(AccountPanelsTest, TheMenusOwnLogInLeadsToTheGameBrowser) {
    tarsune::client::gui::menu::MenuHUD& hud = *shell->gui->getMenuScreen()->getHUD();
    tarsune::client::gui::menu::MenuPanel& menu = *hud.getMenuPanel();
    // The HUD hands these out under a more general type, while the case needs the fields and
    // buttons of the concrete panels. These are the menu's own panels, not the two built by the
    // fixture.
    auto* ownLogin = dynamic_cast<LoginPanel*>(hud.getLoginPanel());
    auto* ownCreate = dynamic_cast<CreateAccountPanel*>(hud.getCreateAccountPanel());
    ASSERT_NE(ownLogin, nullptr);
    ASSERT_NE(ownCreate, nullptr);
    ASSERT_NE(hud.getGameBrowserPanel(), nullptr);
    // No master server listens there: the browser reports it unreachable.
    shell->core->getConfigManager()->set("MasterServer", "127.0.0.1:1");
    // The menu was built before the case moved the service to the stand-in.
    const std::string service = shell->core->getConfigManager()->get("AccountService");
    ownLogin->getOnline().setBaseURL(service);
    ownCreate->getOnline().setBaseURL(service);

    menu.setVisible(true, true);
    press(menu.getMultiplayerButton());
    ASSERT_TRUE(ownLogin->isVisible());
    type(ownLogin->getNameBox(), "Fenna");
    type(ownLogin->getPasswordBox(), "f3nna pw");
    press(ownLogin->getCreateAccountButton());
    ASSERT_TRUE(ownCreate->isVisible());
    type(ownCreate->getConfirmPasswordBox(), "f3nna pw");
    type(ownCreate->getEmailBox(), "fenna@mail.example");
    press(ownCreate->getOKButton());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messageText(), shell->text("Messages/AccountCreated"));
    dismiss();
    ASSERT_TRUE(ownLogin->isVisible());
    // Name and password are not typed again: the login panel still holds them after the trip
    // through account creation.
    press(ownLogin->getLoginButton());
    // The real game browser, hiding the fixture's plain panel of the same name for the rest of
    // this case.
    tarsune::client::gui::menu::GameBrowserPanel& browser = *hud.getGameBrowserPanel();
    ASSERT_TRUE(shell->runUntil([&] { return browser.isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(ownLogin->isVisible());
    EXPECT_FALSE(shell->gui->getMessagePanel()->isVisible());
    EXPECT_FALSE(menu.isVisible());
    // The browser must have taken over as the GUI's communicator by the time it is visible.
    EXPECT_EQ(shell->gui->getCommunicator(), &browser);
    // The failed contact with the master server is reported some frames later, so the text is
    // waited for and not checked at once.
    ASSERT_TRUE(shell->runUntil([&] {
        return browser.getStatusLabel()->getCaption().toString() == shell->text("Messages/MasterServerUnreachable");
    }));
    // Its Cancel leads to the main menu.
    press(browser.getCancelButton());
    EXPECT_FALSE(browser.isVisible());
    EXPECT_TRUE(menu.isVisible());
    // The shell is shared, so the setting goes back to the regular master server for the cases
    // that follow.
    shell->core->getConfigManager()->set("MasterServer", tarsune::core::CommunicationEndpoint::getMasterServer());
}

TEST_F(AccountPanelsTest, ARememberedPasswordIsKeptOnlyProtected) {
    orvek::core::ConfigManager& settings = *shell->core->getConfigManager();
    login->setVisible(true, true);
    settings.set("RememberAccountPassword", false);
    type(login->getPasswordBox(), "n0t kept");
    // Sent by hand, since type() reports only the edit; with remembering switched off, this
    // message must not store the password.
    login->getPasswordBox()->sendMessage(MessageType::VALUE_CHANGED, nullptr);
    EXPECT_EQ(settings.get("AccountPassword"), "");

    settings.set("RememberAccountPassword", true);
    type(login->getNameBox(), "Erin");
    login->getNameBox()->sendMessage(MessageType::VALUE_CHANGED, nullptr);
    type(login->getPasswordBox(), "kept s3cret");
    login->getPasswordBox()->sendMessage(MessageType::VALUE_CHANGED, nullptr);
    shell->frames(20);
    shell->screenshot("LoginPanel");
    // The settings file is read right after this, so it has to hold the new values by the time the
    // panel is hidden.
    login->setVisible(false, true);
    const std::string stored = settings.get("AccountPassword");
    EXPECT_TRUE(tarsune::client::core::PasswordProtection::isProtected(stored));
    std::ifstream in(shell->home->string() + "/Tarsune.xml");
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str().find("kept s3cret"), std::string::npos);
    // Finding the name proves that the file was written with this panel's values. Without it, the
    // missing password above could simply mean an empty or absent file.
    EXPECT_NE(file.str().find("Erin"), std::string::npos);

    // A new panel reads the password back; a plain value of an earlier file
    // is read as the password and kept protected from then on.
    LoginPanel again(*shell->gui->getMenuScreen()->getHUD());
    // Comes from the stored setting alone, as nothing was typed into this panel; it shows that the
    // protection can be undone to the exact text.
    EXPECT_EQ(again.getPassword(), "kept s3cret");
    settings.set("AccountPassword", "plain old");
    LoginPanel old(*shell->gui->getMenuScreen()->getHUD());
    EXPECT_EQ(old.getPassword(), "plain old");
    // Building the panel was enough to replace the plain value in the settings; no edit or log-in
    // was needed.
    EXPECT_TRUE(tarsune::client::core::PasswordProtection::isProtected(settings.get("AccountPassword")));
    // Leaves nothing remembered in the shared settings for panels built later.
    settings.set("RememberAccountPassword", false);
    settings.set("AccountPassword", "");
}

} // namespace
