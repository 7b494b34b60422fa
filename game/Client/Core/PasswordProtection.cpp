/*
 * Encrypts passwords into text for the settings file and turns that text back. protect() gets the
 * key, making it if need be, and joins a new nonce, the ciphertext and the tag into one base64
 * text; unprotect() cuts that text apart by the same fixed sizes and only ever reads the key. The
 * key file is the one thing that both share: a stored value can be read only as long as the key
 * that encrypted it is there.
 */
#include "game/Client/Core/PasswordProtection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/PendingFile.h"
#include "engine/Core/Project.h"

namespace tarsune::client::core {

namespace {

// AES-256 takes a key of 32 bytes. The nonce's 12 bytes are OpenSSL's default for GCM, which is
// why no call sets its length; another size would need one. Values already stored are cut apart by
// these sizes, so changing one makes them unreadable.
constexpr std::size_t KEY_SIZE = 32;
constexpr std::size_t NONCE_SIZE = 12;
constexpr std::size_t TAG_SIZE = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string toBase64(const std::string& bytes) {
    // Four characters for every three bytes begun, and one more for the zero byte that
    // EVP_EncodeBlock writes at the end: 36 bytes need 49, and the resize leaves 48.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool fromBase64(const std::string& text, std::string& bytes) {
    if (text.empty() || text.size() % 4 != 0) {
        return false;
    }
    bytes.assign(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return false;
    }
    // EVP_DecodeBlock counts the bytes that "=" stands for as decoded zeros, so they are taken off
    // by hand. "TQ==" decodes to 3 bytes, of which 2 are padding and 1 is kept.
    std::size_t padding = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        ++padding;
    }
    if (padding > 2) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return true;
}

// Reads the key; with make, creates it first when there is none.
bool readKey(bool make, std::string& key) {
    const std::string path = PasswordProtection::getKeyPath();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        key.assign(KEY_SIZE, '\0');
        const ssize_t got = ::read(descriptor, key.data(), KEY_SIZE);
        struct stat status {};
        // The mask picks the permission bits of group and others: 0600 gives 0 and passes, 0640
        // does not.
        const bool owned = ::fstat(descriptor, &status) == 0 && (status.st_mode & 077) == 0;
        ::close(descriptor);
        // A refused key file is left in place even with make set, since a new key would make every
        // value encrypted under the old one unreadable.
        if (got != static_cast<ssize_t>(KEY_SIZE) || !owned) {
            ORVEK_WARNING("The password key \"" + path + "\" is damaged or readable by others.");
            return false;
        }
        return true;
    }
    if (!make) {
        return false;
    }
    key.assign(KEY_SIZE, '\0');
    // Any result but 1 means that the buffer was not filled with random bytes and must not become
    // a key.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(KEY_SIZE)) != 1) {
        ORVEK_THROW("No random bytes for the password key.");
    }
    std::error_code error;
    // A failure here is not reported by itself; the isOpen() test below has to catch it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    orvek::core::PendingFile file(path, 0600);
    if (!file.isOpen()) {
        ORVEK_THROW("Cannot create the password key \"" + path + "\": " + std::strerror(errno));
    }
    file.write(key.data(), key.size());
    file.commit();
    return true;
}

} // namespace

const std::string PasswordProtection::TAG = "protected:";
const char* const PasswordProtection::PROTECTED_KEYS[2] = {"AccountPassword", "ServerPassword"};

std::string PasswordProtection::getKeyPath() { return orvek::core::Project::getUserDataPath() + "Config/PasswordKey"; }

// A value shorter than the tag compares as different and does not throw.
bool PasswordProtection::isProtected(const std::string& value) { return value.compare(0, TAG.size(), TAG) == 0; }

std::string PasswordProtection::protect(const std::string& password) {
    std::string key;
    if (!readKey(true, key)) {
        ORVEK_THROW("The password key cannot be used.");
    }
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one.
    // The same password therefore gives a different text each time, and stored texts cannot be
    // compared to see whether a password changed.
    std::string nonce(NONCE_SIZE, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(NONCE_SIZE)) != 1) {
        ORVEK_THROW("No random bytes for a password.");
    }
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // One cipher block of room to spare; GCM puts out as many bytes as it takes in, and the resize
    // below cuts the rest off.
    std::string cipher(password.size() + 16, '\0');
    std::string tag(TAG_SIZE, '\0');
    int length = 0;
    int final = 0;
    // The first failure ends the chain. The order is fixed, as the tag can be fetched only after
    // the final step.
    if (context == nullptr ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(nonce.data())) != 1 ||
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + length, &final) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TAG_SIZE), tag.data()) != 1) {
        ORVEK_THROW("The password could not be encrypted.");
    }
    cipher.resize(static_cast<std::size_t>(length + final));
    // unprotect() relies on this order. A password of 8 bytes gives 12 + 8 + 16 = 36 bytes, which
    // are 48 characters of base64 after the 10 of the tag.
    return TAG + toBase64(nonce + cipher + tag);
}

bool PasswordProtection::unprotect(const std::string& value, std::string& password) {
    // Cleared first so that each failure below leaves it empty. The two arguments must be
    // different strings, or this would wipe the value before it is read.
    password.clear();
    if (!isProtected(value)) {
        password = value;
        return true;
    }
    std::string bytes;
    std::string key;
    // The size test keeps the substr lengths below from wrapping round. The key is not made here,
    // since a new one could not decrypt an old value.
    if (!fromBase64(value.substr(TAG.size()), bytes) || bytes.size() < NONCE_SIZE + TAG_SIZE || !readKey(false, key)) {
        ORVEK_WARNING("A stored password cannot be read; it counts as empty.");
        return false;
    }
    const std::string nonce = bytes.substr(0, NONCE_SIZE);
    const std::string cipher = bytes.substr(NONCE_SIZE, bytes.size() - NONCE_SIZE - TAG_SIZE);
    std::string tag = bytes.substr(bytes.size() - TAG_SIZE);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string plain(cipher.size() + 16, '\0');
    int length = 0;
    int final = 0;
    // The tag must be set before the final step, which is the one that checks it. Until then the
    // decrypted bytes are unproven, so they stay in a local string and reach the caller only if
    // every step succeeded.
    const bool good =
        context != nullptr &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TAG_SIZE), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &final) == 1;
    if (!good) {
        ORVEK_WARNING("A stored password does not decrypt; it counts as empty.");
        return false;
    }
    plain.resize(static_cast<std::size_t>(length + final));
    password = plain;
    return true;
}

} // namespace tarsune::client::core
