// Remembered passwords: encrypted under a key that only this user may read,
// plain values of earlier files read and written back protected, and values
// that do not decrypt counted as empty.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Project.h"
#include "engine/Core/Validator.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/Core/PasswordProtection.h"
#include "game/Client/Core/SettingsWriter.h"
#include "tests/support/LoggerState.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tarsune::client::core::PasswordProtection;

class PasswordProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvek::core::Project::setAuthor("Orvek Studios");
        orvek::core::Project::setName("Tarsune");
        orvek::core::Project::setBranch("");
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
        fs::remove(PasswordProtection::getKeyPath());
    }
    void TearDown() override {
        home.reset();
        orvek::core::Project::setUserDataBasePath();
        orvek::core::Project::setUserDataPath();
    }

    static std::string read(const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    testsupport::LoggerState loggerState;
    std::unique_ptr<testsupport::TemporaryHome> home = std::make_unique<testsupport::TemporaryHome>("Passwords");
};

TEST_F(PasswordProtectionTest, ProtectedPasswordsComeBackAndNothingElseDoes) {
    const std::vector<std::string> passwords = {"s3cret", "", "a&b=c d%", std::string(300, 'x'), "\xC3\xA4\xC3\xB6"};
    for (const std::string& password : passwords) {
        SCOPED_TRACE(password);
        const std::string stored = PasswordProtection::protect(password);
        EXPECT_TRUE(PasswordProtection::isProtected(stored));
        EXPECT_TRUE(password.empty() || stored.find(password) == std::string::npos);
        std::string back;
        EXPECT_TRUE(PasswordProtection::unprotect(stored, back));
        EXPECT_EQ(back, password);
    }
    // Each protection has its own nonce.
    EXPECT_NE(PasswordProtection::protect("same"), PasswordProtection::protect("same"));
    struct stat status {};
    ASSERT_EQ(::stat(PasswordProtection::getKeyPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A plain value of an earlier file reads as it is.
    std::string plain;
    EXPECT_TRUE(PasswordProtection::unprotect("old plain", plain));
    EXPECT_EQ(plain, "old plain");

    // Damaged, cut, not base64, or under another key: empty.
    const std::string stored = PasswordProtection::protect("s3cret");
    // A character inside the ciphertext (the low bits of a padded last
    // group are not data).
    std::string flipped = stored;
    const std::size_t inside = PasswordProtection::TAG.size() + 20;
    flipped[inside] = flipped[inside] == 'A' ? 'B' : 'A';
    const std::vector<std::string> bad = {flipped, stored.substr(0, stored.size() - 4), PasswordProtection::TAG + "!!!!",
                                          PasswordProtection::TAG};
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        std::string back = "unchanged";
        EXPECT_FALSE(PasswordProtection::unprotect(value, back));
        EXPECT_EQ(back, "");
    }
    fs::remove(PasswordProtection::getKeyPath());
    std::string back;
    EXPECT_FALSE(PasswordProtection::unprotect(stored, back));
    // A new key is made; the old value stays unreadable.
    PasswordProtection::protect("x");
    EXPECT_FALSE(PasswordProtection::unprotect(stored, back));
}

TEST_F(PasswordProtectionTest, TheSettingsFileHoldsPasswordsOnlyProtected) {
    orvek::core::Validator validator;
    orvek::core::ConfigManager config("config");
    config.setValidator(&validator);
    tarsune::client::core::DefaultConfig defaults(config);
    defaults.setValidation();
    const std::string file = home->string() + "/Tarsune.xml";
    config.setFile(file);
    defaults.setDefaults();
    config.set("AccountPassword", "plain one");
    config.set("ServerPassword", "server one");
    ASSERT_TRUE(tarsune::client::core::SettingsWriter::write(config));
    const std::string text = read(file);
    EXPECT_EQ(text.find("plain one"), std::string::npos);
    EXPECT_EQ(text.find("server one"), std::string::npos);
    for (const char* key : PasswordProtection::PROTECTED_KEYS) {
        SCOPED_TRACE(key);
        const std::string value = config.get(key);
        ASSERT_TRUE(PasswordProtection::isProtected(value));
        EXPECT_NE(text.find(value), std::string::npos);
    }
    std::string back;
    ASSERT_TRUE(PasswordProtection::unprotect(config.get("AccountPassword"), back));
    EXPECT_EQ(back, "plain one");
    // Written again, a protected value stays as it is.
    const std::string before = config.get("AccountPassword");
    ASSERT_TRUE(tarsune::client::core::SettingsWriter::write(config));
    EXPECT_EQ(config.get("AccountPassword"), before);
}

} // namespace
