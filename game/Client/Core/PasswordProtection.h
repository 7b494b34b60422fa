#pragma once

#include <string>

namespace tarsune::client::core {

// Passwords that the settings file keeps: encrypted with AES-256-GCM under a
// random key of this user, made at first use and kept in a file that only
// the user may read ("Config/PasswordKey" in the per-user data). A protected
// value is the tag "protected:" followed by the base64 of the nonce, the
// ciphertext and the authentication tag; a value without the tag is a plain
// one from an earlier settings file.
class PasswordProtection {
public:
    static const std::string TAG;
    // The settings keys whose values are written only protected.
    static const char* const PROTECTED_KEYS[2];

    PasswordProtection() = delete;

    static bool isProtected(const std::string& value);
    // The protected form of the password; throws orvek::core::Exception
    // when the key cannot be read or made.
    static std::string protect(const std::string& password);
    // The password of a stored value: a plain value as it is, a protected
    // one decrypted; false, with the password empty and a warning, for one
    // that does not decrypt (another user's, another machine's, or damaged).
    static bool unprotect(const std::string& value, std::string& password);

    static std::string getKeyPath();
};

} // namespace tarsune::client::core
