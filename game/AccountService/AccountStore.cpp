#include "game/AccountService/AccountStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"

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

std::string toHex(const std::string& bytes) {
    static const char* const DIGITS = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 15]);
    }
    return text;
}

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

} // namespace

AccountStore::AccountStore(const std::string& path) : path(path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        ORVEK_THROW("The accounts file \"" + path + "\" cannot be looked at: " + error.message() + ".");
    }
    if (!exists) {
        return;
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        ORVEK_THROW("The accounts file \"" + path + "\" is not read: it is no file.");
    }
    // Every later save writes the whole file from what was read here: a
    // file read in part would lose the rest at the next new account.
    const std::string refused = "The accounts file \"" + path + "\" is not read: ";
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        ORVEK_THROW(refused + "it cannot be opened.");
    }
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

bool AccountStore::save() const {
    std::string text;
    for (const auto& [name, account] : accounts) {
        text += name + "\t" + account.email + "\t" + toHex(account.salt) + "\t" + toHex(account.hash) + "\n";
    }
    try {
        orvek::core::PendingFile file(path, 0600);
        if (!file.isOpen()) {
            ORVEK_THROW("Cannot create the accounts file beside \"" + path + "\".");
        }
        file.write(text.data(), text.size());
        file.commit();
    } catch (const std::exception& error) {
        ORVEK_WARNING(error.what());
        return false;
    }
    return true;
}

AccountStore::Outcome AccountStore::create(const std::string& name, const std::string& email,
                                           const std::string& password) {
    if (!isFieldText(name) || !isFieldText(email)) {
        return Outcome::REFUSED;
    }
    std::string salt(SALT_SIZE, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1) {
        ORVEK_WARNING("No random salt for a new account.");
        return Outcome::NOT_SAVED;
    }
    const std::string hash = derive(password, salt);
    std::lock_guard<std::mutex> lock(mutex);
    if (accounts.count(name) != 0) {
        return Outcome::NAME_TAKEN;
    }
    accounts[name] = Account{email, salt, hash};
    if (!save()) {
        accounts.erase(name);
        return Outcome::NOT_SAVED;
    }
    return Outcome::CREATED;
}

AccountStore::Outcome AccountStore::check(const std::string& name, const std::string& password) {
    Account account;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = accounts.find(name);
        if (found != accounts.end()) {
            account = found->second;
            known = true;
        }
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
    return accounts.count(name) != 0;
}

} // namespace tarsune::accountservice
